/*
 * Rewrites TAB_HS from the management sets held in memory. The rows are built in a working copy
 * that is emptied, filled and then copied back as a whole, so a failure on the way leaves the
 * original rows in place. The kColumns table drives the column check, the filling and the list
 * returned by TabHsColumns, which keeps the three in step.
 */
#include "store/TabHsRewrite.h"

#include "codelists/ManagementSets.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/TableRoutines.h"

namespace {

using TSetter = void (*)(db::TField&, const TCisHs&);
struct TColumnSource {
  const char* Column;
  TSetter Set;
};

// Each column named here must exist in TAB_HS, or the rewrite stops before a copy is made. Some
// names differ from their source: POD_MEL_DR is filled from MZD and SEST_DTO from JdeDoSestavDTO.
const TColumnSource kColumns[] = {
    {"CISLO_HS", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.CISLO_HS); }},
    {"NAZEV_HS", [](db::TField& f, const TCisHs& r) { f.SetAsString(r.NAZEV_HS); }},
    {"OBMYTI", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.OBMYTI); }},
    {"OBN_DOBA", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.OBN_DOBA); }},
    {"POC_OBNOVY", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.GetPOC_OBNOVY()); }},
    {"POC_PROR", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.POC_PROR); }},
    {"POC_MYTKLID", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.POC_MYTKLID); }},
    {"POD_MEL_DR", [](db::TField& f, const TCisHs& r) { f.SetAsInteger(r.MZD); }},
    {"ODVOZ_TEZ", [](db::TField& f, const TCisHs& r) { f.SetAsString(r.ODVOZ_TEZ); }},
    {"SEST_DTO", [](db::TField& f, const TCisHs& r) { f.SetAsString(r.JdeDoSestavDTO); }},
    {"PovTezPod80", [](db::TField& f, const TCisHs& r) { f.SetAsString(r.PovolenaTezbaPod80DleObmyti); }},
};

// Adds a missing column through the module's query on the management-set
// database; a failure is left to the column check that follows.
void AddIfMissing(TOvr98& module, const char* column, const char* statement) {
  db::TTable& hs = module.TB_HS;
  if (!hs.Active()) hs.Open();
  if (hs.FindField(column)) return;
  // The table is closed for the statement and opened again even after a failure, so the check that
  // follows sees the columns it really has.
  hs.Close();
  try {
    module.Querydotaz.Close();
    module.Querydotaz.SQL.Clear();
    module.Querydotaz.SQL.Add(statement);
    module.Querydotaz.ExecSQL();
  } catch (const std::exception&) {
  }
  hs.Open();
}

void OpenQuietly(db::TTable* table) {
  if (!table || table->Active()) return;
  try {
    table->Open();
  } catch (const std::exception&) {
  }
}

}  // namespace

std::vector<std::string> TabHsColumns() {
  std::vector<std::string> names;
  for (const TColumnSource& c : kColumns) names.push_back(c.Column);
  return names;
}

// codeListHs may be null or the module's own TB_HS. Failures inside the try end in a message and
// false, not in an exception, and both tables are then opened again if possible.
bool RewriteTabHs(TOvr98& module, TCisHsMN& sets, db::TTable* codeListHs) {
  if (codeListHs) codeListHs->Close();
  module.TB_HS.Close();
  bool replaced = false;
  std::string path;
  bool copied = false;
  try {
    // These two columns are added to the original table, not to the copy, so they remain even if
    // the rewrite fails later.
    AddIfMissing(module, "SEST_DTO", "ALTER TABLE TAB_HS ADD SEST_DTO CHAR(2)");
    AddIfMissing(module, "PovTezPod80", "ALTER TABLE TAB_HS ADD PovTezPod80 CHAR(1)");
    for (const TColumnSource& c : kColumns)
      if (!module.TB_HS.FindField(c.Column)) throw std::runtime_error(std::string("TAB_HS lacks ") + c.Column);
    path = module.TB_HS.TablePath();
    module.TB_HS.Close();
    const std::string copy = CopyTableToExeDir(path);
    // From here until the copy is filled, a failure must discard it; the flag tells the handler
    // below that there is something to delete.
    copied = true;
    {
      // The inner block ends the work table's life before its files are copied back.
      db::TTable work;
      work.SetTableName(copy);
      work.Exclusive = true;
      work.EmptyTable();
      work.Open();
      for (TElement* e : sets.Prvky()) {
        // Elements of another type are skipped and get no row.
        auto* row = dynamic_cast<TCisHs*>(e);
        if (!row) continue;
        work.Append();
        for (const TColumnSource& c : kColumns) c.Set(work.FieldByName(c.Column), *row);
        work.Post();
      }
      work.Close();
    }
    copied = false;  // the copy is consumed (put in place, or kept and reported)
    // A failed copy back returns false instead of throwing, after its own message, and the copy is
    // kept for the user; that is why the flag is cleared first.
    replaced = CopyTableBackFromExeDir(path);
  } catch (const std::exception&) {
    if (copied) {
      try {
        DiscardExeDirCopy(path);
      } catch (const std::exception&) {
      }
    }
  }
  OpenQuietly(&module.TB_HS);
  // When both are the same table, one attempt to open it is enough.
  if (codeListHs != &module.TB_HS) OpenQuietly(codeListHs);
  if (!replaced) rtl::ShowMessage(" TAB_HS ponechána původní.");
  return replaced;
}
