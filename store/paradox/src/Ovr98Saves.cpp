// Saves of the 1998 data module that write several tables: each runs all or
// nothing through the save journal of the data directory, and the module
// tells the user of an unfinished save it finds when it opens a directory.
#include <optional>

#include "db/DeferredFlush.h"
#include "db/SaveJournal.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "store/TableRoutines.h"

namespace {

// The data tables a save of a division writes.
std::vector<db::TTable*> DataTablesOf(TOvr98& m) {
  return {&m.TB_LHC,  &m.TB_ODD,      &m.TB_DL,       &m.TB_Porost, &m.TB_SK,    &m.TB_ETAZ,    &m.TB_DR,
          &m.TB_NAVRH, &m.Tb_navrh1,   &m.TB_TEZOB,    &m.TB_ZAL,    &m.TB_Pror,  &m.Tb_Poskoz,  &m.TB_POR_POZN,
          &m.TB_PS_POZN, &m.TB_PREKRYV1, &m.Tb_ZvlSt, &m.Tb_BZL, &m.Tb_jine, &m.Tb_OST, &m.TB_ID};
}

}  // namespace

void ReportUnfinishedSave(const db::TRecovery& r) {
  const std::string unit = r.unit.empty() ? std::string("dat") : r.unit;
  switch (r.result) {
    case db::TRecoveryResult::RolledBack:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno; data byla vrácena do stavu před uložením.");
      break;
    case db::TRecoveryResult::Changed:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a tabulky byly od té doby změněny; data zůstala, jak jsou.\n"
                       "Soubor " + r.journal + " ponechte pro kontrolu dat.");
      break;
    case db::TRecoveryResult::Failed:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a data se nepodařilo vrátit do stavu před uložením.\n"
                       "Soubor " + r.journal + " ponechte pro kontrolu dat.");
      break;
    default: break;
  }
}

void TOvr98::FlushDataTables() {
  // A row a writer left in edit state is posted here, not when the module closes.
  for (db::TTable* t : DataTablesOf(*this)) PostIfEditing(*t);
  for (db::TTable* t : DataTablesOf(*this))
    if (t->Active()) t->FlushBuffers();
}

void TOvr98::CancelDataTableEdits() {
  // The rows being edited go with the rest of the save.
  for (db::TTable* t : DataTablesOf(*this)) {
    try {
      if (t->State() == db::dsEdit || t->State() == db::dsInsert) t->Cancel();
    } catch (const std::exception&) {
      // The table is opened anew when its file is put back.
    }
  }
}

bool TOvr98::SaveAllOrNothing(const std::string& unit, const std::function<bool()>& save) {
  if (db::TSaveJournal::Active()) {
    bool ok = save();
    if (ok) FlushDataTables();
    return ok;
  }
  auto reportFailure = [&](const std::string& detail) {
    rtl::ShowMessage("Uložení " + unit + " se nezdařilo; data zůstala ve stavu před uložením." +
                     (detail.empty() ? std::string() : "\n" + detail));
  };
  std::optional<db::TSaveJournal> journal;
  try {
    journal.emplace(DataDirectory(), unit);
  } catch (const std::exception& e) {
    reportFailure(e.what());
    return false;
  }
  bool ok = false;
  std::string detail;
  // Each table is written once, at the end of the save.
  std::optional<db::TDeferredFlushes> flushes(std::in_place);
  try {
    ok = save();
    flushes->Finish();
  } catch (...) {
    flushes.reset();
    // The caller reports what the writer raised; the tables go back first.
    CancelDataTableEdits();
    try {
      journal->RollBack();
    } catch (...) {
      // The journal stays for the next opening of the directory.
    }
    throw;
  }
  try {
    if (ok) FlushDataTables();
    if (ok) journal->Commit();
  } catch (const std::exception& e) {
    ok = false;
    detail = e.what();
  }
  if (ok) return true;
  CancelDataTableEdits();
  try {
    journal->RollBack();
  } catch (const std::exception& e) {
    detail += (detail.empty() ? "" : "\n") + std::string(e.what());
  }
  reportFailure(detail);
  return false;
}
