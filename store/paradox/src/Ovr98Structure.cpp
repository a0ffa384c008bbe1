// Structure operations of the 1998 data module: columns that later versions
// added are added in place, on a working copy of the table whose files are
// put back only once every statement has run; missing protection tables and
// the special-status table are created.
#include <functional>

#include "db/Errors.h"
#include "db/SqlNames.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "store/Ovr98.h"
#include "store/TableRoutines.h"

namespace {

// A column clause: "ADD <column> <type>" for each column, joined by ", ";
// a column without a type is an INTEGER (a colour twin).
std::string AddClause(const std::vector<std::string>& columns) {
  // A space inside the entry is the sign that it carries its own type: "LVS INTEGER" becomes "ADD
  // LVS INTEGER", while "ODD_br" becomes "ADD ODD_br INTEGER". Two entries give "ADD A CHAR(1),
  // ADD A_br INTEGER". An empty list gives an empty clause.
  std::string clause;
  for (const std::string& c : columns) {
    if (!clause.empty()) clause += ", ";
    clause += "ADD " + c + (c.find(' ') == std::string::npos ? " INTEGER" : "");
  }
  return clause;
}

// A copy-back that failed was reported and left the table as it was; the
// structure step stops there, keeping the altered copy.
[[noreturn]] void ThrowCopyKept(const std::string& tablePath) {
  throw Exception(CopyBackFailedText(tablePath));
}

// Turns a step that may throw into a yes or no. The exception's text is dropped, so a caller that
// wants the user to know must show its own message. Only exceptions derived from std::exception
// are caught.
template <class F>
bool SucceedsStructureStep(F f) {
  try {
    f();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The protection columns of stand groups and land elements; the first pair
// holds PLT, which the set without PLT leaves out.
std::vector<std::string> ProtectionColumns(bool withPlt) {
  // Entries carry the column name, one space and the type. The prefix test "PLT " and the cut at
  // the first space below both depend on that form.
  std::vector<std::string> codes = {"PLT CHAR(5)",      "EVL_KOD CHAR(25)", "PO_KOD INTEGER",   "CHKO_KOD INTEGER",
                                    "CHKO_Z_KOD INTEGER", "NP_KOD INTEGER", "NP_Z_KOD INTEGER", "NPP_KOD CHAR(25)",
                                    "NPR_KOD CHAR(25)", "PP_KOD INTEGER",   "PR_KOD INTEGER",   "SCHU_KOD INTEGER"};
  std::vector<std::string> out;
  for (const std::string& c : codes)
    if (withPlt || c.rfind("PLT ", 0) != 0) out.push_back(c);
  // The twins follow all the codes and have no type, so AddClause makes them INTEGER: "EVL_KOD
  // CHAR(25)" yields "EVL_KOD_BR". With PLT the result has 24 entries, without it 22.
  for (const std::string& c : codes)
    if (withPlt || c.rfind("PLT ", 0) != 0) out.push_back(c.substr(0, c.find(' ')) + "_BR");
  return out;
}

}  // namespace

// ---- The copy step and the statements by name ----

std::string TOvr98::OwnFilePath(const db::TTable& table) const {
  return DataDirectory() + "\\" + table.GetTableName();
}

// Opens a closed table to look at its fields and leaves it open. A table that cannot be opened
// therefore throws here instead of counting as lacking the column.
bool TOvr98::Lacks(db::TTable& table, const char* field) {
  if (!table.Active()) table.Open();
  return table.FindField(field) == nullptr;
}

// Replaces whatever the query held. The strings are lines of one single statement, not separate
// statements, so a caller that splits a clause must put the commas in itself.
void TOvr98::RunOnQuery(db::TQuery& query, const std::vector<std::string>& lines) {
  query.Close();
  query.SQL.Clear();
  for (const std::string& line : lines) query.SQL.Add(line);
  query.ExecSQL();
}

// The copy is addressed by its path, written as an SQL literal, so the statement cannot reach the
// table's own file. The clause lines follow the ALTER TABLE line as they are. It runs on
// QueryDataDotaz and overwrites its text.
void TOvr98::AlterCopy(const std::string& copy, const std::vector<std::string>& clause) {
  std::vector<std::string> lines = {"ALTER TABLE " + db::SqlLiteral(copy)};
  lines.insert(lines.end(), clause.begin(), clause.end());
  RunOnQuery(QueryDataDotaz, lines);
}

// Frame for the structure changes made on a copy: close, copy out, run the body, copy back,
// reopen. The body must address only the path it is given. On success the table is open again, but
// its cursor position is lost, so callers that need the row must find it again themselves.
void TOvr98::OnCopy(db::TTable& table, const std::function<void(const std::string&)>& body) {
  table.Close();
  std::string own = OwnFilePath(table);
  // This call stands before the try block: if copying out throws, there is no altered copy to
  // discard and the table stays closed for the caller to deal with.
  CestaKopie = CopyTableToExeDir(own);
  try {
    body(CestaKopie);
  } catch (...) {
    // The table's own files are untouched: only the working copy was altered.
    DiscardExeDirCopy(own);
    // Reopening is only attempted. A second error here must not replace the one that made the body
    // fail, which is passed on next.
    SucceedsStructureStep([&] { table.Open(); });
    throw;
  }
  // Here the working copy is not discarded, unlike after a failed body: it holds the finished
  // alteration. The table is reopened on its own files before the exception leaves.
  if (!CopyTableBackFromExeDir(own)) {
    SucceedsStructureStep([&] { table.Open(); });
    ThrowCopyKept(own);
  }
  table.Open();
}

// The whole clause runs as one ALTER TABLE, so several columns cost one round of copying.
void TOvr98::AddOnCopy(db::TTable& table, const std::string& clause) {
  OnCopy(table, [&](const std::string& copy) { AlterCopy(copy, {clause}); });
}

// Alters the table under its name in the database, without a working copy. The table object serves
// only to release the file before and reopen it after, so the statement must name that same table.
void TOvr98::AlterByName(db::TQuery& query, db::TTable& table, const std::string& statement) {
  table.Close();
  try {
    RunOnQuery(query, {statement});
  } catch (...) {
    SucceedsStructureStep([&] { table.Open(); });
    throw;
  }
  table.Open();
}

// Only the statement's errors are swallowed. A table that cannot be reopened afterwards still
// throws, since the Open stands outside the guarded step.
bool TOvr98::AlterByNameIgnoringErrors(db::TQuery& query, db::TTable& table, const std::string& statement) {
  table.Close();
  bool ok = SucceedsStructureStep([&] { RunOnQuery(query, {statement}); });
  table.Open();
  return ok;
}

// ---- Additions by test of one column ----

void TOvr98::AddColumnsStareOzn() {
  // StareOzn alone is tested and answers for its twin too, as one statement adds both.
  if (Lacks(TB_SK, "StareOzn")) AddOnCopy(TB_SK, "ADD StareOzn CHAR(25), ADD StareOzn_br INTEGER");
}

void TOvr98::AddColumnsCilHS() {
  if (Lacks(TB_SK, "CIL_HS")) AddOnCopy(TB_SK, "ADD CIL_HS INTEGER, ADD CIL_HS_br INTEGER");
}

void TOvr98::AddColumnLho() {
  if (!Lacks(TB_LHC, "LHO")) return;
  // The copy step closes the table, so a row still being edited is posted first, and its ID is
  // kept to find the row again.
  PostIfEditing(TB_LHC);
  // An empty table gives a null value, and the Locate at the end is then skipped.
  const db::Value row = TB_LHC.IsEmpty() ? db::Value() : TB_LHC.FieldByName("ID").Value();
  if (!SucceedsStructureStep([&] { AddOnCopy(TB_LHC, "ADD LHO CHAR(1)"); }))
    rtl::ShowMessage("Nejde přidat LHO do tabulky LHC");
  // A copy step that threw may have left the table closed, so it is opened once more. If that
  // fails too, the method ends quietly after the message already shown.
  if (!TB_LHC.Active()) SucceedsStructureStep([&] { TB_LHC.Open(); });
  if (TB_LHC.Active() && !row.IsNull()) TB_LHC.Locate("ID", {row});
}

void TOvr98::AddColumnsFace() {
  // FACE answers for all five columns of this clause.
  if (Lacks(TB_SK, "FACE"))
    AddOnCopy(TB_SK, "ADD FACE CHAR(1), ADD BOTANLOK CHAR(10), ADD ZOOLLOK CHAR(10), ADD StupPrir CHAR(3), "
                     "ADD TYPMANAG char(12)");
}

void TOvr98::AddColumnsPrirStan() {
  if (Lacks(TB_SK, "PrirStan"))
    AddOnCopy(TB_SK, AddClause({"PrirStan CHAR(10)", "Biotop CHAR(10)", "RSO CHAR(6)", "Revize CHAR(10)",
                                "Prioritni CHAR(4)", "Rok_Sum INTEGER", "StupPriroz CHAR(3)"}));
  // KodLokDruh has a test of its own, so a table that already has PrirStan can still receive it.
  if (Lacks(TB_SK, "KodLokDruh")) AddOnCopy(TB_SK, "ADD KodLokDruh CHAR(10)");
}

void TOvr98::UpgradeEtazTable() {
  const char* columns[][2] = {
      {"TBH_P", "FLOAT"}, {"TBH_P_br", "integer"}, {"ProcentoTBH", "integer"}, {"ProcentoTBH_br", "integer"}};
  // Each column is tested and added by itself, with its own round of copying, so a table that has
  // only some of the four is completed with the rest.
  for (const auto& c : columns)
    if (Lacks(TB_ETAZ, c[0])) AddOnCopy(TB_ETAZ, std::string("ADD ") + c[0] + " " + c[1]);
}

void TOvr98::AddColumnProcHs() {
  // The current storey row is found again by its ID after the table reopens.
  bool wasOpen = TB_ETAZ.Active();
  // The row is remembered only if TB_DL is open and has rows as well; otherwise the table is
  // reopened without returning to a row.
  bool remember = wasOpen && TB_DL.Active() && !TB_DL.IsEmpty() && !TB_ETAZ.IsEmpty();
  db::Value row = remember ? TB_ETAZ.FieldByName("ID").Value() : db::Value();
  if (wasOpen) PostIfEditing(TB_ETAZ);
  try {
    AddOnCopy(TB_ETAZ, "ADD PROC_HS INTEGER");
  } catch (const std::exception&) {
    rtl::ShowMessage("Do tabulky etaz nelze přidat kolonku PROC_HS.");
  }
  // The caller gets the table back as it was found: closed if it was closed, because the copy step
  // leaves it open.
  if (!wasOpen) {
    TB_ETAZ.Close();
    return;
  }
  if (!TB_ETAZ.Active()) TB_ETAZ.Open();
  if (remember) {
    // The row found again is put into edit state. UpgradeBeforeSave counts on this and cancels
    // that edit before it alters the table further.
    if (TB_ETAZ.Locate("ID", {row})) TB_ETAZ.Edit();
  }
}

void TOvr98::UpgradeBeforeSave() {
  // Only an open ETAZ is looked at, and the four columns of UpgradeEtazTable are added here only
  // together with a missing PROC_HS. The twin columns below are checked in either case.
  if (TB_ETAZ.Active() && TB_ETAZ.FindField("PROC_HS") == nullptr) {
    AddColumnProcHs();
    // The storey row it stood on was posted before; the save edits it anew.
    if (TB_ETAZ.State() == db::dsEdit) TB_ETAZ.Cancel();
    UpgradeEtazTable();
  }
  UpgradeBrColumns();
}

void TOvr98::UpgradePsTable() {
  // The table is held as a pointer to member, so the list can name components without an object;
  // this->*l.table resolves it in the loop. One tested column answers for all columns of its line.
  struct Line { db::TTable TOvr98::*table; const char* tested; std::vector<std::string> columns; };
  const std::vector<std::string> lvs = {"LVS INTEGER", "LVS_BR INTEGER"};
  const Line lines[] = {
      {&TOvr98::TB_SK, "LVS", lvs},
      {&TOvr98::TB_SK, "PLT", ProtectionColumns(true)},
      {&TOvr98::Tb_BZL, "LVS", lvs},
      {&TOvr98::Tb_BZL, "PLT", ProtectionColumns(true)},
      {&TOvr98::Tb_BZL, "LT", {"LT CHAR(5)", "LT_BR integer"}},
      {&TOvr98::Tb_BZL, "SLT", {"SLT CHAR(3)", "SLT_BR integer"}},
      {&TOvr98::Tb_jine, "LVS", lvs},
      {&TOvr98::Tb_jine, "EVL_KOD", ProtectionColumns(false)},
      {&TOvr98::Tb_jine, "LT", {"LT CHAR(5)", "LT_BR integer"}},
      {&TOvr98::Tb_OST, "EVL_KOD", ProtectionColumns(false)},
  };
  // Each line that applies makes its own round of copying: a Tb_BZL lacking all four tested
  // columns goes through four. The LT line there becomes "ADD LT CHAR(5), ADD LT_BR integer".
  for (const Line& l : lines) {
    db::TTable& t = this->*l.table;
    if (Lacks(t, l.tested)) AddOnCopy(t, AddClause(l.columns));
  }
}

void TOvr98::UpgradeBrColumns() {
  using Cols = std::vector<std::string>;
  // Adds without testing. Each call needs a condition before it, because adding a column that
  // already exists makes the statement fail.
  auto twins = [&](db::TTable& t, const Cols& columns) { AddOnCopy(t, AddClause(columns)); };

  if (Lacks(TB_ODD, "ODD_br")) twins(TB_ODD, {"ODD_br"});
  if (Lacks(TB_DL, "DIL_br")) twins(TB_DL, {"DIL_br"});
  // This pair and the next exist only when VerzeProSRZDolbeny is set. "Vyb_Les CHAR(1)" brings its
  // type, while "BezPrir" has none and becomes an INTEGER.
  if (VerzeProSRZDolbeny && Lacks(TB_Porost, "Vyb_Les")) twins(TB_Porost, {"Vyb_Les CHAR(1)", "BezPrir"});
  if (VerzeProSRZDolbeny && Lacks(TB_DR, "TVyb"))
    twins(TB_DR, {"TVyb", "TL8_16", "TL16_24", "TL24_36", "TL36_52", "TL52_72", "TL72_plus"});
  // POR_br in TB_Porost decides for four tables: the twins of Tb_BZL, Tb_OST and Tb_jine are added
  // on the strength of this one test.
  if (Lacks(TB_Porost, "POR_br")) {
    twins(TB_Porost, {"POR_br", "KATEGORIE_br", "PAS_OHR_br", "LES_OBL_br", "KAT_SPEC_br", "ZVL_STATUT_br",
                      "MAJ_KOD_br", "OLH_br", "MAJ_DRUH_br", "KTG_STR_br", "ORG_UROVEN1_br", "ORG_UROVEN2_br",
                      "ORG_UROVEN3_br", "SDR_POR_br", "DRUH_POZ_br"});
    twins(Tb_BZL, {"BZL_br", "MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br", "LES_URAD_br", "BZL_P0_br", "BZL_P_br",
                   "BZL_V_br", "KVAL_P_br", "DRUH_POZ_br", "BZL_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br",
                   "BZL_DRUH_br", "VYUZITI_br"});
    twins(Tb_OST, {"OST_br", "MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br", "LES_URAD_br", "OST_P0_br", "OST_P_br",
                   "OST_V_br", "KVAL_P_br", "DRUH_POZ_br", "OST_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br",
                   "VYUZITI_br"});
    twins(Tb_jine, {"JP_br", "JP_PUPFL_br", "MAJ_KOD_br", "MAJ_DRUH_br", "KU_KOD_br", "LES_URAD_br", "JP_P0_br",
                    "JP_P_br", "JP_V_br", "KVAL_P_br", "DRUH_POZ_br", "JP_VYUZ_br", "POT_VLAST_br", "SKUPPARC_br",
                    "JP_DRUH_br", "VYUZITI_br"});
  }
  if (Lacks(TB_SK, "PSK_br"))
    twins(TB_SK, {"PSK_br", "PSK_P_br", "MAJ_KOD_br", "KU_KOD_br", "LES_URAD_br", "LT_br", "SLT_br", "PRIB_VZD_br",
                  "HOSP_TVAR_br", "HOSP_ZP_br", "TER_TYP_br", "Terenni_skupina_br", "Uzivatel_br", "OLH_br",
                  "PSK_P0_br", "PSK_V_br", "KVAL_P_br", "POT_VLAST_br", "SKUPPARC_br", "DAN_br"});
  // ETAZ_br likewise decides for the whole block: storeys, TB_DR, the proposals, Tb_Poskoz,
  // TB_PREKRYV1 and the special-status table.
  if (Lacks(TB_ETAZ, "ETAZ_br")) {
    twins(TB_ETAZ, {"ETAZ_br", "HS_br", "ETAZ_PP_br", "ETAZ_PS_br", "OBMYTI_br", "OBN_DOBA_br", "POC_OBNOVY_br",
                    "HOSP_ZP_br", "VEK_br", "ZAKM_br", "Metoda_zjisteni_zasoby_br", "Rok_zjisteni_zasoby_br",
                    "MZD_br", "TO_ZPUSOB_br", "HOSP_TV_br", "EKOL_HOD_br", "PROC_HS_br", "ZAL_P_TAX_br"});
    twins(TB_DR, {"DR_ZKR_br", "ZAST_br", "VYSKA_br", "TLOUSTKA_br", "Vi_br", "ZAS_TAB_HA_br", "DR_ZAS_HA_br",
                  "DR_ZAS_CELK_br", "POCET_KMENU_br", "VYCETNI_ZAKLADNA_br", "BON_A_br", "BON_R_br", "GEN_KLAS_br",
                  "PLOCHA_DREVINY_br", "IMISE_br", "DR_KVAL_br", "PROC_SOUS_br", "VYB_STR_br", "PUVOD_DR_br",
                  "POC_JEHL_br", "STAV_ZPRAC_br"});
    // The five components over NAVRH.DB share its file: all are closed while it changes.
    db::TTable* proposals[] = {&TB_TEZOB, &TB_NAVRH, &TB_Pror, &TB_ZAL, &Tb_navrh1};
    for (db::TTable* t : proposals) t->Close();
    try {
      twins(Tb_navrh1, {"N_Druh_vykonu_br", "N_Zkratka_dreviny_br", "N_Nalehavost_br", "N_Objem_br", "N_Plocha_br",
                        "N_Procento_br", "N_ObjemHa_br", "Pocet_Zasahu_br", "Duvod_br", "Druh_br"});
    } catch (...) {
      // Each component is reopened in a step of its own, so one that fails does not keep the
      // others closed, and the first error still reaches the caller.
      for (db::TTable* t : proposals) SucceedsStructureStep([&] { t->Open(); });
      throw;
    }
    for (db::TTable* t : proposals) t->Open();
    twins(Tb_Poskoz, {"Druh_poskozeni_br", "Stupen_poskozeni_br"});
    twins(TB_PREKRYV1, {"Ktg_str_br"});
    // The special-status table: created when its file is missing; an existing
    // table gets the twin when it lacks it, and keeps its rows whatever happens.
    if (!rtl::FileExists(Tb_ZvlSt.TablePath())) {
      // The new table already has the ZVL_STATUT twin among its fields, so this branch needs no
      // ALTER. A failed creation shows its own message, and the guarded Open lets the upgrade go
      // on.
      CreateZvlStTable();
      SucceedsStructureStep([&] { Tb_ZvlSt.Open(); });
    } else {
      SucceedsStructureStep([&] {
        if (Lacks(Tb_ZvlSt, "ZVL_STATUT_br")) twins(Tb_ZvlSt, {"ZVL_STATUT_br"});
      });
    }
  }
  if (Lacks(TB_POR_POZN, "Poznamka_br")) twins(TB_POR_POZN, {"POZNAMKA_br"});
  if (Lacks(TB_PS_POZN, "Poznamka_br")) twins(TB_PS_POZN, {"Poznamka_br"});
}

// ---- UpgradeTables ----

// Adds a column and its twin to ETAZ with two statements on one copy; the
// marker shows how far it came. False after the message when a step failed.
bool TOvr98::UpgradeEtazColumnPair(const char* column, const char* first, const char* second, const char* shown) {
  // A column already present counts as success, so UpgradeTables goes on to its next step. The
  // twin is not tested separately.
  if (!Lacks(TB_ETAZ, column)) return true;
  try {
    // The marker is set before each action, so the message names the action that failed: an error
    // while the second statement runs shows CC10.
    marker_ = "CC1";
    TB_ETAZ.Close();
    marker_ = "CC2";
    std::string own = OwnFilePath(TB_ETAZ);
    CestaKopie = CopyTableToExeDir(own);
    marker_ = "CC3";
    try {
      marker_ = std::string("\"") + shown + "\" CC6";
      // The first statement goes through AlterCopy as a whole; the second is put together line by
      // line so that the marker can move between its parts.
      AlterCopy(CestaKopie, {first});
      marker_ = "CC7";
      QueryDataDotaz.SQL.Clear();
      marker_ = "CC8";
      QueryDataDotaz.SQL.Add("ALTER TABLE " + db::SqlLiteral(CestaKopie));
      marker_ = "CC9";
      QueryDataDotaz.SQL.Add(second);
      marker_ = "CC10";
      QueryDataDotaz.ExecSQL();
    } catch (...) {
      // Only errors between copying out and copying back discard the copy. A failed copy-back
      // keeps it, and the outer handler then reports CC11.
      DiscardExeDirCopy(own);
      throw;
    }
    marker_ = "CC11";
    if (!CopyTableBackFromExeDir(own)) ThrowCopyKept(own);
    marker_ = "CC12";
    TB_ETAZ.Open();
    marker_ = "CC13";
  } catch (const std::exception&) {
    rtl::ShowMessage("Nemohu otevřít tabulku ETAZ.DB chyba " + marker_);
    // The table was closed at the start, so one attempt is made to give it back open. The false
    // result ends UpgradeTables in any case.
    SucceedsStructureStep([&] { TB_ETAZ.Open(); });
    return false;
  }
  return true;
}

// Steps 16, 18 and 19: the land tables' telephone, use, inventory number and
// the widening of their use column to 70 characters.
void TOvr98::UpgradeTextTable(db::TTable& table, const char* vyuz, bool mngRezim) {
  if (Lacks(table, "CISLO_TEL")) AddOnCopy(table, "ADD CISLO_TEL CHAR(80)");
  if (Lacks(table, "Vyuziti")) AddOnCopy(table, "ADD Vyuziti CHAR(2)");
  if (Lacks(table, "INV_CIS")) AddOnCopy(table, "ADD INV_CIS CHAR(6), ADD INV_CIS_br INTEGER");
  // A table without this column gives a null pointer, and the widening is skipped. Once widened,
  // the size is 70 and the test fails, so the copy is not made again on the next run.
  db::TField* use = table.FindField(vyuz);
  if (use && use->Size < 70) {
    std::string col = vyuz, pom = col + "_pom";
    // A failed widening leaves the table's own files as they were.
    SucceedsStructureStep([&] {
      // The column is dropped and added again under its own name, so its values wait in a helper
      // column meanwhile. For BZL_VYUZ: add BZL_VYUZ_pom, fill it, drop BZL_VYUZ, add it with 70
      // characters, fill it back, drop BZL_VYUZ_pom. The order matters: dropping before the first
      // UPDATE would lose the values. All six statements work on one copy.
      OnCopy(table, [&](const std::string& copy) {
        AlterCopy(copy, {"add " + pom + " char(70)"});
        RunOnQuery(QueryDataDotaz, {"UPDATE " + db::SqlLiteral(copy) + " SET " + pom + " = " + col});
        AlterCopy(copy, {"drop column " + col});
        AlterCopy(copy, {"add column " + col + " char(70)"});
        RunOnQuery(QueryDataDotaz, {"UPDATE " + db::SqlLiteral(copy) + " SET " + col + " = " + pom});
        AlterCopy(copy, {"drop column " + pom});
      });
    });
    if (!table.Active()) SucceedsStructureStep([&] { table.Open(); });
  }
  if (mngRezim && VerzeProNarodniPark && Lacks(table, "MNG_REZIM"))
    AddOnCopy(table, "ADD MNG_REZIM CHAR(4), ADD MNG_REZIM_br INTEGER");
}

void TOvr98::UpgradeTables() {
  // 1-3: PS.
  TB_SK.Open();
  // A failure here is passed over; step 15 tries the same statement again.
  if (Lacks(TB_SK, "CISLO_TEL")) AlterByNameIgnoringErrors(QueryDataDotaz, TB_SK, "ALTER TABLE PS ADD CISLO_TEL CHAR(80)");
  struct ByName { const char* column; const char* statement; const char* clause; };
  const ByName psColumns[] = {
      {"TXTNEPIS", "ALTER TABLE PS ADD TXTNEPIS CHAR(255) ", "ADD TXTNEPIS CHAR(255)"},
      {"TXTNEPIS_br", "ALTER TABLE PS ADD TXTNEPIS_br INTEGER", "ADD TXTNEPIS_br INTEGER"},
      {"PocCasti", "ALTER TABLE PS ADD PocCasti INTEGER", "ADD PocCasti INTEGER"},
  };
  // The direct statement is tried first and the copy only if it fails. An error on the copy is not
  // caught, so it ends UpgradeTables with an exception.
  for (const ByName& b : psColumns)
    if (Lacks(TB_SK, b.column) && !AlterByNameIgnoringErrors(QueryDataDotaz, TB_SK, b.statement))
      AddOnCopy(TB_SK, b.clause);
  if (VerzeProNarodniPark && Lacks(TB_SK, "MNG_REZIM")) AddOnCopy(TB_SK, "ADD MNG_REZIM CHAR(4), ADD MNG_REZIM_br INTEGER");

  // 4: an ETAZ that cannot be opened gets PROC_HS on a copy.
  if (!SucceedsStructureStep([&] { TB_ETAZ.Open(); })) {
    // Starts empty, so a message without a marker means that copying out had already failed.
    marker_.clear();
    try {
      std::string own = OwnFilePath(TB_ETAZ);
      CestaKopie = CopyTableToExeDir(own);
      marker_ = "BB3";
      try {
        QueryDataDotaz.Close();
        QueryDataDotaz.SQL.Clear();
        QueryDataDotaz.SQL.Add("ALTER TABLE " + db::SqlLiteral(CestaKopie));
        marker_ = "BB4";
        QueryDataDotaz.SQL.Add("ADD PROC_HS INTEGER");
        marker_ = "BB5";
        QueryDataDotaz.ExecSQL();
      } catch (...) {
        DiscardExeDirCopy(own);
        throw;
      }
      marker_ = "BB6";
      if (!CopyTableBackFromExeDir(own)) ThrowCopyKept(own);
      marker_ = "BB7";
      TB_ETAZ.Open();
      marker_ = "BB8";
    } catch (const std::exception&) {
      rtl::ShowMessage("Nemohu otevřít tabulku ETAZ.DB. Chyba na " + marker_);
      // Without an open ETAZ none of the later steps is run.
      return;
    }
  }
  // 5, 6.
  UpgradeEtazTable();
  // If ETAZ still does not open, PROC_HS is added under the table's name, without a copy, and the
  // opening is repeated. When either fails, the upgrade ends after the message.
  if (!SucceedsStructureStep([&] { TB_ETAZ.Open(); })) {
    if (!SucceedsStructureStep([&] {
          RunOnQuery(QueryDataDotaz, {"ALTER TABLE ETAZ", "ADD PROC_HS INTEGER"});
          TB_ETAZ.Open();
        })) {
      rtl::ShowMessage("Nemohu otevřít k tabulku ETAZ.DB");
      return;
    }
  }
  // 7, 8.
  if (!UpgradeEtazColumnPair("KVAL_HS", "ADD KVAL_HS INTEGER", "ADD KVAL_HS_BR INTEGER", "ADD KVAL_HS INTEGER"))
    return;
  if (!UpgradeEtazColumnPair("EtVedle", "ADD EtVedle CHAR(1)", "ADD EtVedle_BR INTEGER", "ADD EtVedle INTEGER"))
    return;
  // 9.
  if (VerzeProLomavsko && Lacks(TB_SK, "TYPMANAG")) AddOnCopy(TB_SK, "ADD TYPMANAG char(12)");
  // 10: the park's structure column takes the values of EKOL_HOD.
  if (VerzeProNarodniPark && Lacks(TB_ETAZ, "STR_VRS")) {
    // Column and values are made on the same copy, so a failed update does not leave the table
    // with an unfilled STR_VRS. The missing STR_VRS also decides for the two columns of TB_Porost.
    OnCopy(TB_ETAZ, [&](const std::string& copy) {
      AlterCopy(copy, {"ADD STR_VRS char(3)"});
      RunOnQuery(QueryDataDotaz, {"update " + db::SqlLiteral(copy), "set STR_VRS=EKOL_HOD"});
    });
    // Both strings belong to one ALTER TABLE; the comma at the end of the first separates the two
    // additions.
    OnCopy(TB_Porost, [&](const std::string& copy) { AlterCopy(copy, {"ADD ZONACE CHAR(3),", "ADD CISLO_ZONY INTEGER"}); });
  }
  // 11.
  TB_DR.Open();
  if (Lacks(TB_DR, "GEN_PUVOD"))
    OnCopy(TB_DR, [&](const std::string& copy) {
      AlterCopy(copy, {" ADD GEN_PUVOD INTEGER , ADD GEN_PUVOD_OBLAST CHAR(10) , ADD RS_KLON INTEGER , ",
                       " ADD GEN_PUVOD_br INTEGER , ADD GEN_PUVOD_OBLAST_br INTEGER , ADD RS_KLON_br INTEGER "});
    });
  // 12.
  for (db::TTable* t : {&TB_Pror, &TB_TEZOB, &TB_NAVRH, &TB_ZAL, &Tb_navrh1, &Tb_Poskoz, &TB_LHC}) t->Open();
  // KU_DATUM answers for all four columns.
  if (Lacks(TB_LHC, "KU_DATUM"))
    AddOnCopy(TB_LHC, "ADD LHC_KOD_ID INTEGER, ADD KU_DATUM DATE, ADD LHC_IND_TV INTEGER, ADD LHC_IND_TO INTEGER");
  // 13.
  for (db::TTable* t : {&TB_ODD, &TB_DL, &TB_Porost}) t->Open();
  if (Lacks(TB_Porost, "LES_PODOBL")) AddOnCopy(TB_Porost, "ADD LES_PODOBL CHAR(4), ADD LES_PODOBL_br INTEGER ");
  // 14.
  for (db::TTable* t : {&TB_POR_POZN, &TB_PS_POZN, &TB_PREKRYV1}) t->Open();
  if (!rtl::FileExists(Tb_ZvlSt.TablePath())) CreateZvlStTable();
  SucceedsStructureStep([&] { Tb_ZvlSt.Open(); });
  // A table just created by CreateZvlStTable also comes through here, as its field list has no
  // IZVL_STAT. If the table could not be opened, the step is skipped and the upgrade goes on.
  if (Tb_ZvlSt.Active() && Tb_ZvlSt.FindField("IZVL_STAT") == nullptr) {
    Tb_ZvlSt.Close();
    SucceedsStructureStep([&] { RunOnQuery(QueryDataDotaz, {"ALTER TABLE ZvlSt ADD IZVL_STAT integer"}); });
    SucceedsStructureStep([&] { Tb_ZvlSt.Open(); });
  }
  // 15, 16.
  Tb_BZL.Open();
  TB_SK.Open();
  if (Lacks(TB_SK, "CISLO_TEL")) AlterByNameIgnoringErrors(QueryDataDotaz, TB_SK, "ALTER TABLE PS ADD CISLO_TEL CHAR(80)");
  UpgradeTextTable(Tb_BZL, "BZL_VYUZ", true);
  // 17, 18.
  if (!SucceedsStructureStep([&] { Tb_jine.Open(); })) {
    // Success includes the reopening at the end of the copy step. If the column was added but the
    // table still does not open, this message is not shown and Kategorie is tried next.
    if (SucceedsStructureStep([&] { AddOnCopy(Tb_jine, "ADD Vyuziti CHAR(2)"); }))
      rtl::ShowMessage("V tabulce jiné vyplňte kolonku Vyuziti.Použijte program Opravy.");
    if (!SucceedsStructureStep([&] { Tb_jine.Open(); })) {
      // Last attempt: neither this addition nor the Open after it is guarded, so a failure leaves
      // UpgradeTables as an exception.
      AddOnCopy(Tb_jine, "ADD Kategorie CHAR(14)");
      rtl::ShowMessage("V tabulce jiné vyplňte kolonku Kategorie. Použijte program Opravy.");
      Tb_jine.Open();
    }
  }
  UpgradeTextTable(Tb_jine, "JP_VYUZ", true);
  // 19.
  Tb_OST.Open();
  // With false, Tb_OST gets no MNG_REZIM, even when VerzeProNarodniPark is set.
  UpgradeTextTable(Tb_OST, "OST_VYUZ", false);
  // 20.
  TB_ID.Open();
  UpgradePsTable();
}

// ---- Management-set tables ----

void TOvr98::AddColumnsKatastry() {
  // Unlike Lacks, this does not open the table: a closed KATASTRY is left alone.
  if (TB_KATAStry.Active() && TB_KATAStry.FindField("ORP") == nullptr)
    AlterByNameIgnoringErrors(Querydotaz, TB_KATAStry, "ALTER TABLE KATASTRY ADD ORP INTEGER");
}

void TOvr98::AddColumnsTabHs() {
  if (!TB_HS.Active()) return;
  // An error with ODVOZ_TEZ goes to the caller, and SEST_DTO is then not tried; an error with
  // SEST_DTO itself is passed over.
  if (TB_HS.FindField("ODVOZ_TEZ") == nullptr) AlterByName(Querydotaz, TB_HS, "ALTER TABLE TAB_HS ADD ODVOZ_TEZ CHAR(1)");
  if (TB_HS.FindField("SEST_DTO") == nullptr)
    AlterByNameIgnoringErrors(Querydotaz, TB_HS, "ALTER TABLE TAB_HS ADD SEST_DTO CHAR(2)");
}

// A table that cannot be opened is created with its primary index "ccc"; a
// file that exists (damaged or locked) is never replaced.
void TOvr98::CreateProtectionTable(db::TTable& table, const std::vector<db::FieldDef>& fields, const std::string& key,
                                   const std::string& file) {
  try {
    table.Close();
    // The exception goes to the handler below, so an existing file leads to the same message as a
    // failed creation. Callers get no result; they can only see whether the table is open.
    if (rtl::FileExists(table.TablePath())) throw Exception("the table exists");
    table.FieldDefs.Clear();
    table.IndexDefs.Clear();
    for (const db::FieldDef& f : fields) {
      db::TFieldType type = db::FieldTypeOf(f);
      // Only string fields pass on their size; the other types get 0.
      table.FieldDefs.Add(f.name, type, type == db::ftString ? f.size : 0);
    }
    table.CreateTable();
    table.Close();
    // Adding the primary index needs exclusive use of the table, and that is set while the table
    // is closed. It is taken back before the final Open, and in the handler too, so that a later
    // Open is not exclusive.
    table.Exclusive = true;
    table.AddIndex("ccc", key, db::ixPrimary);
    table.Exclusive = false;
    table.Open();
  } catch (const std::exception&) {
    table.Exclusive = false;
    rtl::ShowMessage("nemuzu vytvorit tabulku \"" + file + "\"");
  }
}

namespace {

using FT = db::FieldType;
db::FieldDef Col(const char* name, FT type, int size = 0) { return db::FieldDef{name, type, size, 0}; }

// The five key fields come first and in the order of kStandProtectionKey, because a Paradox
// primary key must consist of the leading fields. A further field, like the optional zone, belongs
// after them.
std::vector<db::FieldDef> StandProtectionFields(const char* code, const char* zone = nullptr) {
  std::vector<db::FieldDef> f = {Col("ODDELENI", FT::Long), Col("DILEC", FT::Alpha, 1), Col("POROST", FT::Alpha, 1),
                                 Col("PSKBzlJP", FT::Alpha, 12), Col("ID", FT::Long), Col(code, FT::Number)};
  if (zone) f.push_back(Col(zone, FT::Long));
  f.push_back(Col("NAZEV", FT::Alpha, 30));
  f.push_back(Col("TEXT", FT::Alpha, 50));
  return f;
}

const char kStandProtectionKey[] = "ODDELENI;DILEC;POROST;PSKBzlJp;ID";

}  // namespace

// The seven tables from here to PorSCHU differ only in their code column, and CHKO and NP add a
// zone column. A change in StandProtectionFields therefore changes all nine.
void TOvr98::CreatePorPOTable() { CreateProtectionTable(Tb_PorPO, StandProtectionFields("PO_KOD"), kStandProtectionKey, "PorPO.DB"); }
void TOvr98::CreatePorPPTable() { CreateProtectionTable(Tb_PorPP, StandProtectionFields("PP_KOD"), kStandProtectionKey, "PorPP.DB"); }
void TOvr98::CreatePorPRTable() { CreateProtectionTable(Tb_PorPR, StandProtectionFields("PR_KOD"), kStandProtectionKey, "PorPR.DB"); }
void TOvr98::CreatePorNPRTable() { CreateProtectionTable(Tb_PorNPR, StandProtectionFields("NPR_KOD"), kStandProtectionKey, "PorNPR.DB"); }
void TOvr98::CreatePorNPPTable() { CreateProtectionTable(Tb_PorNPP, StandProtectionFields("NPP_KOD"), kStandProtectionKey, "PorNPP.DB"); }
void TOvr98::CreatePorEVLTable() { CreateProtectionTable(Tb_PorEVL, StandProtectionFields("EVL_KOD"), kStandProtectionKey, "PorEVL.DB"); }
void TOvr98::CreatePorSCHUTable() { CreateProtectionTable(Tb_PorSCHU, StandProtectionFields("SCHU_KOD"), kStandProtectionKey, "PorSCHU.DB"); }
void TOvr98::CreatePorCHKOTable() {
  CreateProtectionTable(Tb_PorCHKO, StandProtectionFields("CHKO_KOD", "CHKO_Z_KOD"), kStandProtectionKey, "PorCHKO.DB");
}
void TOvr98::CreatePorNPTable() {
  CreateProtectionTable(Tb_PorNP, StandProtectionFields("NP_KOD", "NP_Z_KOD"), kStandProtectionKey, "PorNP.DB");
}
// Has no PSKBzlJP field, so its key is made of four fields, again the leading ones.
void TOvr98::CreatePorZvlTable() {
  CreateProtectionTable(Tb_PorZvl,
                        {Col("ODDELENI", FT::Long), Col("DILEC", FT::Alpha, 1), Col("POROST", FT::Alpha, 1),
                         Col("ID", FT::Long), Col("ZVL_KOD", FT::Number), Col("TEXT", FT::Alpha, 50)},
                        "ODDELENI;DILEC;POROST;ID", "PorZvl.DB");
}
void TOvr98::CreatePorKtgTable() {
  CreateProtectionTable(TB_PorKtg,
                        {Col("ODDELENI", FT::Long), Col("DILEC", FT::Alpha, 1), Col("POROST", FT::Alpha, 1),
                         Col("ID", FT::Long), Col("KTG", FT::Alpha, 4), Col("TEXT", FT::Alpha, 50)},
                        "ODDELENI;DILEC;POROST;ID", "PorKtg.DB");
}
// Columns added here reach only newly created tables; existing ones get theirs in UpgradeTables
// and UpgradeBrColumns.
void TOvr98::CreateZvlStTable() {
  CreateProtectionTable(Tb_ZvlSt,
                        {Col("VAZBA", FT::Number), Col("ID", FT::Number), Col("ZVL_STATUT", FT::Alpha, 4),
                         Col("ZVL_STATUT_BR", FT::Long)},
                        "VAZBA;ID", "ZvlSt.DB");
}
// Keyed by the code alone, so each SCHU_KOD can occur once.
void TOvr98::CreateCisSchuTable() {
  CreateProtectionTable(Tb_cisSchu,
                        {Col("SCHU_KOD", FT::Number), Col("SCHU_NAZEV", FT::Alpha, 50), Col("SCHU_SML", FT::Alpha, 50),
                         Col("SCHU_POPIS", FT::Alpha, 255)},
                        "SCHU_KOD", "CisSchu.DB");
}

// Ok is the result for the caller, which must stop the conversion itself when it is false; asking
// the application to terminate does not replace that check. ETAZ stays open either way.
void TOvr98::CheckTargetHasPodilEt(bool& Ok) {
  Application().ProcessMessages();
  TB_ETAZ.Open();
  Ok = TB_ETAZ.FindField("PODIL_ET") != nullptr;
  if (!Ok) {
    rtl::ShowMessage("Data do kterých by se mělo ukládat nejsou kompatibilní s silvarex2011. Převod se neprovede.");
    Application().Terminate();
  }
}
