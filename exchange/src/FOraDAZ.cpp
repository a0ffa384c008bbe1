/*
 * Gives the program its access to the DAZ_ORAC database: connecting, creating the tables, looking
 * up names in the code tables and checking that a unit key is still free. Lookups on a form's
 * queries start with UseDaz, which closes the query, points it at DAZ_ORAC and clears its text; a
 * TSqlStatement then writes the new select or count into it. The Find methods share Qu_Cisel and
 * the helper DazCodeName, so each call discards the previous result. All but the C_KU lookup also
 * filter by VLHC_ID, which has to hold the current unit before they are called.
 */
#include "exchange/FOraDAZ.h"

#include <exception>

#include "exchange/LHPDatabase.h"
#include "exchange/SqlStatement.h"
#include "framework/Utilities.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

namespace {

// Kinds: int INTEGER, dec NUMERIC(15,2), dec3 NUMERIC(15,3), num NUMERIC,
// text VARCHAR, date DATE. Each plan table is unique on the row's place in
// the plan (a second row for the same place is refused and logged by the
// writer); the stand's place includes its owner code, a species row's its
// share. HIST_LHC is read by its digits, so it is a text column.
const char* const kDazSchema[] = {
    "CREATE TABLE T_LHC (LHC_KOD INTEGER, LHC_ID INTEGER, LHP_OD DATE, LHP_DO DATE, LHC_NAZ VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_ID))",
    "CREATE TABLE T_ODD (LHC_ID INTEGER, ODD INTEGER, UNIQUE (LHC_ID, ODD))",
    "CREATE TABLE T_DIL (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, UNIQUE (LHC_ID, ODD, DIL))",
    "CREATE TABLE T_POR (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, ORG_UR1 INTEGER, "
    "ORG_UR2 INTEGER, ORG_UR3 INTEGER, PAS_OHR VARCHAR, LES_OBL VARCHAR, SDR_POR VARCHAR, OLH INTEGER, "
    "POR_TEXT VARCHAR, HIST_ROZD VARCHAR, HIST_LHC VARCHAR, HIST_LHPOD VARCHAR, "
    "UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD))",
    "CREATE TABLE T_KATEG (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PORADI INTEGER, "
    "KATEGORIE VARCHAR, KAT_SPEC INTEGER, UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PORADI))",
    "CREATE TABLE T_ZVS (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, ZVL_STATUT NUMERIC)",
    "CREATE TABLE T_PSK (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PSK VARCHAR, "
    "PSK_P0 NUMERIC(15,2), PSK_V NUMERIC(15,2), PSK_P NUMERIC(15,2), KVAL_P INTEGER, LES_URAD INTEGER, SLT VARCHAR, "
    "LT VARCHAR, TER_TYP NUMERIC, PRIB_VZD INTEGER, HOSP_ZP INTEGER, PSK_TEXT VARCHAR, KU_KOD INTEGER, "
    "UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK))",
    "CREATE TABLE T_ETAZ (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PSK VARCHAR, "
    "ETAZ VARCHAR, ETAZ_PS NUMERIC(15,2), ETAZ_PP NUMERIC(15,2), HS INTEGER, OBMYTI INTEGER, OBN_DOBA INTEGER, "
    "POC_OBNOVY INTEGER, MZD INTEGER, VEK INTEGER, ZAKM INTEGER, HOSP_TV VARCHAR, M_Z_ZASOBY INTEGER, "
    "PRO_P NUMERIC(15,2), PRO_NAL NUMERIC, PRO_POC INTEGER, TV_P NUMERIC(15,2), TV_NAL NUMERIC, TV_POC INTEGER, "
    "TO_P NUMERIC(15,2), TO_NAL NUMERIC, TO_DUVOD NUMERIC, TO_ZPUSOB NUMERIC, TVYB_P NUMERIC(15,2), TVYB_NAL NUMERIC, "
    "ZAL_DRUH VARCHAR, ZAL_P NUMERIC(15,2), M_TEZ_PROC INTEGER, ODVOZ_TEZ VARCHAR, "
    "UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ))",
    "CREATE TABLE T_DREVIN (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PSK VARCHAR, "
    "ETAZ VARCHAR, DR_ZKR VARCHAR, PROC_SOUS INTEGER, DR_PUVOD VARCHAR, ZDR_REP VARCHAR, ZAST INTEGER, VYSKA INTEGER, "
    "TLOUSTKA INTEGER, BON_R INTEGER, BON_A INTEGER, GEN_KLAS VARCHAR, VYB_STR INTEGER, DR_ZAS_HA INTEGER, "
    "DR_ZAS_CEL INTEGER, DR_CBP INTEGER, DR_CPP INTEGER, DR_PMP INTEGER, HMOT NUMERIC(15,3), IMISE VARCHAR, "
    "DR_KVAL VARCHAR, DR_TV INTEGER, DR_TO INTEGER, DR_TVYB INTEGER, DR_ZAS_TAB INTEGER, HK INTEGER, "
    "UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS))",
    "CREATE TABLE T_POSKOZ (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PSK VARCHAR, "
    "ETAZ VARCHAR, DR_ZKR VARCHAR, PROC_SOUS INTEGER, POSKOZ_D INTEGER, POSKOZ_R INTEGER, "
    "UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, DR_ZKR, PROC_SOUS, POSKOZ_D))",
    "CREATE TABLE T_ZAL_DR (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, PSK VARCHAR, "
    "ETAZ VARCHAR, ZAL_DR VARCHAR, ZAL_DR_P INTEGER, UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, PSK, ETAZ, ZAL_DR))",
    "CREATE TABLE T_BZL (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, BZL INTEGER, "
    "KU_KOD INTEGER, LES_URAD INTEGER, BZL_P0 NUMERIC(15,2), BZL_V NUMERIC(15,2), BZL_P NUMERIC(15,2), "
    "KVAL_P INTEGER, BZL_VYUZ VARCHAR, BZL_DRUH VARCHAR, UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, BZL))",
    "CREATE TABLE T_JP (LHC_ID INTEGER, ODD INTEGER, DIL VARCHAR, POR VARCHAR, MAJ_KOD NUMERIC, JP INTEGER, "
    "KU_KOD INTEGER, LES_URAD INTEGER, JP_P0 NUMERIC(15,2), JP_V NUMERIC(15,2), JP_P NUMERIC(15,2), KVAL_P INTEGER, "
    "JP_VYUZ VARCHAR, JP_DRUH VARCHAR, UNIQUE (LHC_ID, ODD, DIL, POR, MAJ_KOD, JP))",
    "CREATE TABLE C_054 (LHC_ID INTEGER, KOD INTEGER, JMENO VARCHAR)",
    "CREATE TABLE C_MAJ (LHC_ID INTEGER, MAJ_KOD NUMERIC, MAJ_DRUH INTEGER, MAJ_NAZ VARCHAR)",
    "CREATE TABLE C_ORG_UR (KOD INTEGER, LHC_ID INTEGER, PORADI INTEGER, POPIS VARCHAR)",
    "CREATE TABLE C_KU (KOD INTEGER, POPIS VARCHAR)",
};

// The name that ties queries to their connection: the constructor presets DAZ_Database with it and
// UseDaz gives it to each query it prepares, so both sides must keep using this one constant.
const char* const kDazOrac = "DAZ_ORAC";

// One code lookup on Qu_Cisel: the first row's `nameField`, or "-" + shown
// + "-" when there is none. A key that is empty matches nothing.
std::string DazCodeName(db::TQuery& query, const TSqlStatement& where, bool anyKeyEmpty, const char* nameField,
                        const std::string& shown) {
  // Runs before the key test, so the shared query is left closed and cleared even when the lookup
  // stops early on an empty key.
  TFOraDAZ::UseDaz(query);
  // An empty key is answered without asking the database. The caller still gets text in the usual
  // form, for example "--" when the shown code is an empty string.
  if (anyKeyEmpty) return "-" + shown + "-";
  where.ToSelect(query);
  query.Open();
  query.First();
  // Eof straight after First means that no row matched. Code 7 without a row comes back as "-7-",
  // which marks it as a bare code and not a name. If several rows match, the first one counts.
  std::string name = query.Eof() ? "-" + shown + "-" : query.FieldByName(nameField).AsString();
  query.Close();
  return name;
}

// Emptiness is judged by the conversion to an SQL number, not by the length of the string: a key
// is empty exactly when ToSqlNumber turns it into null.
bool DazKeyEmpty(const std::string& code) { return ToSqlNumber(code) == "null"; }

}  // namespace

const TClassInfo& TFOraDAZ::StaticClass() {
  // Built on the first call and kept until the program ends, so later calls return the same
  // object.
  static const TClassInfo info =
      rtl::ClassBuilder<TFOraDAZ>("TFOraDAZ", &TElement::StaticClass(), "FOraDAZ").field("VLHC_ID", &TFOraDAZ::VLHC_ID);
  return info;
}

TFOraDAZ::TFOraDAZ() {
  PresetLHPConnection(DAZ_Database, kDazOrac);
  // Set after the preset, so that DAZ is the alias that remains whatever the preset put there.
  DAZ_Database.AliasName = "DAZ";
  struct QueryLine {
    db::TQuery* query;
    const char* name;
    const char* database;
  };
  // An empty third entry means that no database name is assigned here. The other queries are bound
  // at once, either to DAZ_ORAC or to LHP_ORAC.
  const QueryLine queries[] = {
      {&Qu_ODD, "Qu_ODD", kDazOrac},          {&Qu_DIL, "Qu_DIL", kDazOrac},
      {&Qu_Cisel, "Qu_Cisel", kDazOrac},      {&QuNact, "QuNact", "LHP_ORAC"},
      {&QuPorost, "QuPorost", "LHP_ORAC"},    {&QuPrekryv, "QuPrekryv", "LHP_ORAC"},
      {&QuPorost_Skup, "QuPorost_Skup", "LHP_ORAC"}, {&QuEtaz, "QuEtaz", "LHP_ORAC"},
      {&QuDrevina, "QuDrevina", "LHP_ORAC"},  {&QuSkody, "QuSkody", "LHP_ORAC"},
      {&QuDrev_Zales, "QuDrev_Zales", "LHP_ORAC"}, {&QuBezlesi, "QuBezlesi", "LHP_ORAC"},
      {&QuJine_Poz, "QuJine_Poz", "LHP_ORAC"}, {&Query1, "Query1", "LHP_ORAC"},
      {&QuZvl_ST, "QuZvl_ST", ""},            {&QuLHC, "QuLHC", ""},
      {&QU_DREVINA, "QU_DREVINA", ""},        {&QuDotHS, "QuDotHS", ""},
      {&QuMojeMap, "QuMojeMap", ""},          {&QuKtgZvlSt, "QuKtgZvlSt", ""},
  };
  for (const QueryLine& q : queries) {
    q.query->Name = q.name;
    if (*q.database) q.query->SetDatabaseName(q.database);
    // Each query starts with the same list of units as its text. Code that reuses one has to clear
    // SQL first, as UseDaz does, because Add would only append to these two lines.
    q.query->SQL.Add("select * from LHC");
    q.query->SQL.Add("order by LHC_KOD , LHC_KOD_ID");
  }
}

TFOraDAZ::~TFOraDAZ() = default;

// Returns the same query, not a copy. The change of database lasts: Query1 starts on LHP_ORAC, but
// once AskFreeDazUnitKey has used it, it stays on DAZ_ORAC until its name is set again.
db::TQuery& TFOraDAZ::UseDaz(db::TQuery& query) {
  // Closing comes first because a dataset has to be inactive when its database name changes.
  query.Close();
  query.SetDatabaseName(kDazOrac);
  query.SQL.Clear();
  query.LogText.Clear();
  return query;
}

// The unit is part of the key, as the same KOD can occur under several LHC_ID values in C_054.
std::string TFOraDAZ::FindOLH_nazev(const std::string& code) {
  TSqlStatement where("C_054");
  where.Num("LHC_ID", VLHC_ID);
  where.Num("KOD", code);
  return DazCodeName(Qu_Cisel, where, DazKeyEmpty(VLHC_ID) || DazKeyEmpty(code), "JMENO", code);
}

// All three keys must be filled, but only majKod is shown when nothing is found: majKod 15 with
// majDruh 2 and no row gives "-15-".
std::string TFOraDAZ::FindMAJ_NAZ(const std::string& majKod, const std::string& majDruh) {
  TSqlStatement where("C_MAJ");
  where.Num("LHC_ID", VLHC_ID);
  where.Num("MAJ_KOD", majKod);
  where.Num("MAJ_DRUH", majDruh);
  return DazCodeName(Qu_Cisel, where, DazKeyEmpty(VLHC_ID) || DazKeyEmpty(majKod) || DazKeyEmpty(majDruh), "MAJ_NAZ",
                     majKod);
}

// The level comes first in the parameters and is compared with PORADI, the code with KOD. Both are
// plain strings, so swapped arguments would still compile and search for the wrong row.
std::string TFOraDAZ::FindORG_UROVEN_nazev(const std::string& level, const std::string& code) {
  TSqlStatement where("C_ORG_UR");
  where.Num("KOD", code);
  where.Num("LHC_ID", VLHC_ID);
  where.Num("PORADI", level);
  return DazCodeName(Qu_Cisel, where, DazKeyEmpty(VLHC_ID) || DazKeyEmpty(code) || DazKeyEmpty(level), "POPIS", code);
}

// C_KU has no LHC_ID column, so this lookup does not depend on the unit and works while VLHC_ID is
// still empty.
std::string TFOraDAZ::FindNazevKatastru(const std::string& code) {
  TSqlStatement where("C_KU");
  where.Num("KOD", code);
  return DazCodeName(Qu_Cisel, where, DazKeyEmpty(code), "POPIS", code);
}

// The literals are copied into strings once, and callers share that one list by reference.
const std::vector<std::string>& DazSchemaStatements() {
  static const std::vector<std::string> statements(std::begin(kDazSchema), std::end(kDazSchema));
  return statements;
}

// Kept by hand in step with kDazSchema: both hold the same 17 tables in the same order, so a table
// added to one has to be added to the other.
const std::vector<std::string>& DazSchemaTables() {
  static const std::vector<std::string> tables = {"T_LHC",   "T_ODD",    "T_DIL",    "T_POR",    "T_KATEG",
                                                  "T_ZVS",   "T_PSK",    "T_ETAZ",   "T_DREVIN", "T_POSKOZ",
                                                  "T_ZAL_DR", "T_BZL",   "T_JP",     "C_054",    "C_MAJ",
                                                  "C_ORG_UR", "C_KU"};
  return tables;
}

// Expects a database without these tables, since the statements are plain CREATE TABLE. An
// exception from one of them leaves the loop before the commit.
void CreateDazSchema(db::TDatabase& database) {
  if (!database.Connected()) database.Open();
  for (const std::string& statement : DazSchemaStatements()) {
    db::TQuery query;
    // The query finds its connection by name, so the database must already carry its name when it
    // is passed in.
    query.SetDatabaseName(database.GetDatabaseName());
    query.SQL.Add(statement);
    query.ExecSQL();
  }
  database.Commit();
}

bool ConnectEnterpriseDatabase(TFOraDAZ& form, db::TDatabase& database, const std::string& userName,
                               const std::string& alias) {
  // An open connection is accepted as it is; its alias and parameters are not touched.
  if (database.Connected()) return true;
  // The login request would start from the caller's user name and alias;
  // it is filled with the fixed login and confirmed without being shown.
  (void)form;
  (void)userName;
  (void)alias;
  database.AliasName = "DAZ";
  // Parameters of an earlier attempt are dropped, so a retry does not pile up duplicate lines.
  database.Params.Clear();
  database.Params.Add("SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT");
  database.Params.Add("USER NAME=DAZ");
  database.Params.Add("PASSWORD=ZUH");
  try {
    database.Open();
  } catch (const std::exception& e) {
    // The error goes to the application's handler and does not leave this function. Control then
    // reaches the Connected test, which decides the message and the result.
    Application().HandleException(nullptr, e);
  }
  if (!database.Connected()) rtl::ShowMessage("Databázi nelze připojit. Zkuste to znovu.");
  return database.Connected();
}

bool ExecEnterpriseSQLWithLog(db::TQuery& query) { return db::ExecSQLWithLog(query); }

std::string DazUnitExistsMessage(const std::string& lhcKod, const std::string& lhcId) {
  return "Nelze zkopírovat. LHC_KOD \"" + lhcKod + "\", LHC_KOD_ID \"" + lhcId + "\" již existuje. Zadej znovu.";
}

// Repeats until the key is free or the asker returns false. A true result only says that no such
// row existed at the time of the count; the unique key on T_LHC is what refuses a later duplicate.
bool AskFreeDazUnitKey(TFOraDAZ& form, const TDazUnitKeyAsker& ask, std::string& lhcKod, std::string& lhcId) {
  for (;;) {
    if (!ask(lhcKod, lhcId)) return false;
    TSqlStatement where("T_LHC");
    where.Num("LHC_KOD", lhcKod);
    where.Num("LHC_ID", lhcId);
    db::TQuery& q = TFOraDAZ::UseDaz(form.Query1);
    where.ToCount(q);
    q.Open();
    // The count has to be read before Close, since the result row is gone afterwards.
    int64_t n = q.Fields(0).AsInteger();
    q.Close();
    if (n == 0) return true;
    // The loop then asks again with the refused key still in both strings.
    rtl::ShowMessage(DazUnitExistsMessage(lhcKod, lhcId));
  }
}
