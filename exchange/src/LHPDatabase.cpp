/*
 * Sets up the tables of a plan database and connects the program to one. ConnectLHPDatabase asks
 * the user for an alias and login until a connection opens or the dialog is dismissed, then hands
 * the open database to PrepareEmbeddedLHPDatabase. That step acts only on a writable SQLite
 * database holding none of the plan's tables, and has CreateLHPSchema run the CREATE statements
 * and load the terrain types. The statement list and the table name list are separate and must
 * agree, since one makes the tables and the other is how an existing plan is recognised.
 * PresetLHPConnection only fills in connection settings and opens nothing.
 */
#include "exchange/LHPDatabase.h"

#include <exception>
#include <filesystem>

#include "db/Aliases.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/TableFile.h"
#include "exchange/SqlStatement.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Files.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"

namespace {

// Kinds: int INTEGER, dec NUMERIC(15,2), num NUMERIC, text VARCHAR, date DATE.
// The unique keys name a row's place in the plan: a second row for the same
// place is refused (and logged by the writer).
const char* const kLHPSchema[] = {
    "CREATE TABLE LHC (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, LHP_OD DATE, LHP_DO DATE, LHC_NAZ VARCHAR, "
    "UKVR_KOD VARCHAR, ETAT_TO INTEGER, ETAT_TC INTEGER, NAHRANO DATE, PUVOD_DAT VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID))",
    "CREATE TABLE MAJETEK (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, MAJ_KOD NUMERIC, MAJ_DRUH INTEGER, MAJ_NAZ VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, MAJ_KOD))",
    "CREATE TABLE POROST (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "MAJ_KOD NUMERIC, LES_OBL VARCHAR, PAS_OHR VARCHAR, OLH VARCHAR, OR_UR1_KOD INTEGER, OR_UR2_KOD INTEGER, "
    "OR_UR3_KOD INTEGER, HIST_ROZD VARCHAR, SDR_POR VARCHAR, POR_TEXT VARCHAR, HIST_LHC INTEGER, HIST_LHPOD DATE, "
    "KATEG_ST VARCHAR, DRUH_UZIV_ST INTEGER, TER_SK_POR_ST VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR))",
    "CREATE TABLE PREKRYV (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "KATEG_URC INTEGER, KATEGORIE VARCHAR, UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, KATEG_URC))",
    "CREATE TABLE POROST_SKUP (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, "
    "POR VARCHAR, PSK VARCHAR, KVAL_P INTEGER, LES_URAD INTEGER, SLT VARCHAR, TER_TYP NUMERIC, PSK_P0 NUMERIC(15,2), "
    "PSK_V NUMERIC(15,2), PSK_P NUMERIC(15,2), LT VARCHAR, PRIB_VZD INTEGER, PSK_TEXT VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK))",
    "CREATE TABLE PS_V_KU (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "PSK VARCHAR, KU_KOD INTEGER, UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, KU_KOD))",
    "CREATE TABLE ETAZ (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "PSK VARCHAR, ETAZ VARCHAR, HOSP_TV VARCHAR, ETAZ_PS NUMERIC(15,2), ETAZ_PP NUMERIC(15,2), VEK INTEGER, "
    "ZAKM INTEGER, HS INTEGER, OBMYTI INTEGER, OBN_DOBA INTEGER, PRO_P NUMERIC(15,2), PRO_NAL VARCHAR, PRO_POC INTEGER, "
    "TV_P NUMERIC(15,2), TV_NAL VARCHAR, TV_POC INTEGER, TO_P NUMERIC(15,2), TO_DUVOD NUMERIC, TO_NAL VARCHAR, "
    "TVYB_P NUMERIC(15,2), TVYB_NAL VARCHAR, ZP_TEZ_ST INTEGER, TER_TYP_ST INTEGER, NALEH_ST INTEGER, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ))",
    "CREATE TABLE DREVINA (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "PSK VARCHAR, ETAZ VARCHAR, DR_ZKR VARCHAR, DR_ID INTEGER, DR_PUVOD VARCHAR, IMISE VARCHAR, GEN_KLAS VARCHAR, "
    "VYB_STR INTEGER, ZAST INTEGER, VYSKA INTEGER, TLOUSTKA INTEGER, BON_R INTEGER, BON_A INTEGER, DR_ZAS_HA INTEGER, "
    "DR_ZAS_CEL INTEGER, DR_KVAL VARCHAR, DR_TV INTEGER, DR_TO INTEGER, PODIL_TN INTEGER, OBJ_SOUSI INTEGER, "
    "PROC_SOUSI INTEGER, UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ID))",
    "CREATE TABLE DREV_ZALES (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, "
    "POR VARCHAR, PSK VARCHAR, ETAZ VARCHAR, ZAL_ID INTEGER, ZAL_DR VARCHAR, ZAL_DRUH NUMERIC, ZAL_P NUMERIC(15,2), "
    "ZAL_DR_P INTEGER, UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, ZAL_ID))",
    "CREATE TABLE SKODY (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "PSK VARCHAR, ETAZ VARCHAR, DR_ZKR VARCHAR, DR_ID INTEGER, POSKOZ_D INTEGER, POSKOZ_R INTEGER, POSKOZ_ST INTEGER, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, DR_ID, POSKOZ_D))",
    "CREATE TABLE BEZLESI (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "BZL INTEGER, BZL_ID INTEGER, KVAL_P INTEGER, KU_KOD INTEGER, BZL_P0 NUMERIC(15,2), BZL_V NUMERIC(15,2), "
    "BZL_P NUMERIC(15,2), BZL_DRUH VARCHAR, BZL_VYUZ VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, BZL_ID))",
    "CREATE TABLE JINE_POZ (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, POR VARCHAR, "
    "JP INTEGER, JP_ID INTEGER, KU_KOD INTEGER, MAJ_KOD NUMERIC, KVAL_P INTEGER, DRUH_POZ NUMERIC, LES_URAD INTEGER, "
    "JP_P0 NUMERIC(15,2), JP_V NUMERIC(15,2), JP_P NUMERIC(15,2), JP_DRUH VARCHAR, JP_VYUZ VARCHAR, "
    "UNIQUE (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, JP_ID))",
    // Parts of cadastral parcels of other land; no statement of ours reads
    // or writes its columns beyond the key.
    "CREATE TABLE PARC_PL_JP (LHC_KOD INTEGER, LHC_KOD_ID INTEGER, ODD INTEGER, ODD_ID INTEGER, DIL VARCHAR, "
    "POR VARCHAR, JP INTEGER, KU_KOD INTEGER, PAR_CIS VARCHAR, PAR_P NUMERIC(15,2))",
    "CREATE TABLE TER_TYPY (TER_TYP NUMERIC, TER_TYP_NAZ VARCHAR)",
};

}  // namespace

// The vector is built from kLHPSchema on the first call and shared afterwards, so callers get a
// reference that stays valid for the life of the program. std::begin and std::end take the array's
// size, so a new statement needs no count changed here.
const std::vector<std::string>& LHPSchemaStatements() {
  static const std::vector<std::string> statements(std::begin(kLHPSchema), std::end(kLHPSchema));
  return statements;
}

// These names must be kept in step with kLHPSchema by hand, and in upper case, because
// HoldsPlanTables compares them with upper(name). A table created there but missing here would not
// count as a sign that the database already holds a plan.
const std::vector<std::string>& LHPSchemaTables() {
  static const std::vector<std::string> tables = {"LHC",     "MAJETEK", "POROST",     "PREKRYV", "POROST_SKUP",
                                                  "PS_V_KU", "ETAZ",    "DREVINA",    "DREV_ZALES", "SKODY",
                                                  "BEZLESI", "JINE_POZ", "PARC_PL_JP", "TER_TYPY"};
  return tables;
}

// Opens the database if needed, creates the tables, fills TER_TYPY and commits once at the end.
// The statements have no IF NOT EXISTS, so one existing table of the same name makes the run fail
// with an exception; the caller has to check beforehand and clean up afterwards, as
// PrepareEmbeddedLHPDatabase does.
void CreateLHPSchema(db::TDatabase& database, const std::string& codeListFolder) {
  if (!database.Connected()) database.Open();
  for (const std::string& statement : LHPSchemaStatements()) {
    // A fresh query for each statement keeps its SQL list to that one CREATE TABLE; a shared one
    // would have to be cleared between passes.
    db::TQuery query;
    query.SetDatabaseName(database.GetDatabaseName());
    query.SQL.Add(statement);
    query.ExecSQL();
  }
  // The terrain types the writer looks a stand group's type up in.
  const std::string terrainTypes = rtl::IncludeTrailingPathDelimiter(codeListFolder) + "CIS_TETY.DB";
  // The code list is optional: with an empty folder name or no such file, TER_TYPY is still
  // created but stays empty.
  if (!codeListFolder.empty() && rtl::FileExists(terrainTypes)) {
    auto file = db::TableFile::Open(terrainTypes, db::OpenMode::ReadOnly);
    const int code = file->FindField("Kod"), name = file->FindField("POPIS");
    // Testing code in the loop condition means that a file without the "Kod" column gives no
    // passes at all, rather than a read from a negative field index.
    for (int64_t i = 0; code >= 0 && i < file->RecordCount(); ++i) {
      const db::Value kod = file->Get(i, code);
      // A row without a code could not be looked up, so it is skipped. TER_TYPY has no unique key,
      // so a code that occurs twice in the file is inserted twice.
      if (kod.IsNull()) continue;
      TSqlStatement row("TER_TYPY");
      row.Int("TER_TYP", kod.AsInteger());
      // The description may be missing where the code may not: without a "POPIS" column the row is
      // still written, with an empty text.
      row.Text("TER_TYP_NAZ", name >= 0 ? file->Get(i, name).AsText() : std::string(), true);
      db::TQuery query;
      query.SetDatabaseName(database.GetDatabaseName());
      row.ToInsert(query);
      query.ExecSQL();
    }
  }
  // Tables and terrain types are committed together, after the last insert. An exception on the
  // way here skips the commit, which is what lets the caller undo the work by closing the
  // connection.
  database.Commit();
}

// Joined without a separator, so it relies on AppFolder() ending in one. The result itself has no
// trailing delimiter; CreateLHPSchema adds it.
std::string LHPCodeListFolder() { return AppFolder() + "CISELNIK"; }

namespace {

// Whether the connected SQLite database holds a table of the plan.
bool HoldsPlanTables(db::TDatabase& database) {
  std::string names;
  // Builds a quoted list for the IN clause: the first pass gives 'LHC', the second appends
  // ,'MAJETEK', and so on. The names are constants without quotes in them, so no escaping is
  // needed.
  for (const std::string& table : LHPSchemaTables()) names += (names.empty() ? "'" : ",'") + table + "'";
  db::TQuery query;
  query.SetDatabaseName(database.GetDatabaseName());
  // SQLite keeps a table's name in the letter case it was created with, hence upper(name): a table
  // made as "porost" is found as POROST.
  query.SQL.Add("select count(*) from sqlite_master where type='table' and upper(name) in (" + names + ")");
  query.Open();
  // One matching table is enough. A database with only some of the plan's tables therefore counts
  // as holding a plan and is not added to.
  const bool holds = query.Fields(0).AsInteger() > 0;
  query.Close();
  return holds;
}

}  // namespace

// Returns true only when the tables were created by this call. False is no error: it means there
// was nothing to do, because the alias is unknown or not SQLite, the database is read-only, or
// plan tables are already there. Failures come out as exceptions.
bool PrepareEmbeddedLHPDatabase(db::TDatabase& database, const std::string& codeListFolder, TStatusControl* progress) {
  db::AliasInfo alias;
  // This has to come before HoldsPlanTables, whose query reads sqlite_master, a table that only
  // SQLite has.
  if (!db::FindAlias(database.AliasName, alias) || alias.kind != db::AliasKind::SQLite) return false;
  // A database that is only read is read as it is.
  if (database.ReadOnly) return false;
  if (!database.Connected()) database.Open();
  if (HoldsPlanTables(database)) return false;
  ShowStatusText("V databázi LHP zakládám tabulky plánu", progress);
  try {
    CreateLHPSchema(database, codeListFolder);
  } catch (...) {
    // Closing rolls back what was made of the schema; a file the connection
    // left empty is no database of anyone's.
    database.Close();
    std::error_code ec;
    const std::string file = rtl::LocalPath(alias.path);
    // Only a file of zero bytes is deleted, so a database that already had other content survives
    // a failed set-up. With the error_code overloads a file that cannot be examined raises no
    // second exception here; the condition is simply false and the original one is rethrown below.
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec)
      rtl::DeleteFile(file);
    throw;
  }
  ShowStatusText("Tabulky plánu v databázi LHP založeny", progress);
  return true;
}

// Gives the connection its starting values without opening it. ConnectLHPDatabase later replaces
// the alias and all of Params with what the user enters, but leaves the database name, LoginPrompt
// and SessionName as set here.
void PresetLHPConnection(db::TDatabase& database, const std::string& databaseName) {
  database.SetDatabaseName(databaseName);
  database.AliasName = "LHP";
  database.LoginPrompt = false;
  database.SessionName = "Default";
  // Params is a list that Add appends to, so without clearing it a repeated call would leave the
  // old entries in front of the new ones.
  database.Params.Clear();
  database.Params.Add("SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT");
  database.Params.Add("USER NAME=LHP");
  database.Params.Add("PASSWORD=zuh");
}

// Returns true with the database open and, where needed, its tables created; false when the user
// gave up or the set-up failed. A database that is already connected is accepted at once, without
// a dialog and without a check for plan tables.
bool ConnectLHPDatabase(db::TDatabase* database, const std::string& userName, const std::string& alias,
                        TStatusControl* progress) {
  if (database->Connected()) return true;
  rtl::DialogRequest request;
  request.kind = rtl::DialogRequest::Kind::Login;
  request.Caption = "Vyběr database LHP :";
  request.Text = request.Caption;
  request.UserName = userName;
  request.Alias = alias;
  for (;;) {
    rtl::DialogAnswer answer;
    // Any answer but OK leaves the loop with the database still unconnected, which the test after
    // the loop turns into false.
    if (rtl::UserInteraction().AskFor(request, answer) != rtl::mrOk) break;
    database->AliasName = answer.Alias;
    database->Params.Clear();
    database->Params.Add("SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT");
    database->Params.Add("USER NAME=" + answer.UserName);
    database->Params.Add("PASSWORD=" + answer.Password);
    try {
      database->Open();
    } catch (const std::exception& e) {
      // The error is shown and goes no further, so a failed login leads to another attempt instead
      // of ending the call. Whether it worked is then read from Connected().
      Application().HandleException(nullptr, e);
    }
    if (database->Connected()) break;
    rtl::ShowMessage("Databázi nelze připojit. Zkuste to znovu.");
    // The next attempt starts from what was typed, the password empty again.
    request.UserName = answer.UserName;
    request.Alias = answer.Alias;
  }
  if (!database->Connected()) return false;
  try {
    // The result is ignored on purpose of the contract: false only says that no tables had to be
    // made, and the connection is just as usable.
    PrepareEmbeddedLHPDatabase(*database, LHPCodeListFolder(), progress);
  } catch (const std::exception& e) {
    Application().HandleException(nullptr, e);
    // The set-up closes the database itself when creating the schema fails, but an error in the
    // earlier check for plan tables leaves it open. Closing it here makes a false result mean
    // unconnected in both cases.
    if (database->Connected()) database->Close();
    return false;
  }
  return true;
}
