#include "store/SaveAllOrNothing.h"

#include <optional>

#include "db/DeferredFlush.h"
#include "db/SaveJournal.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "store/TableRoutines.h"

namespace {

// Posts the rows a writer left in edit state (here, not when the module
// closes), then writes what every table holds.
void PostAndFlush(const std::vector<db::TTable*>& tables) {
  for (db::TTable* t : tables) PostIfEditing(*t);
  for (db::TTable* t : tables)
    if (t->Active()) t->FlushBuffers();
}

// The rows being edited go with the rest of the save.
void CancelEdits(const std::vector<db::TTable*>& tables) {
  for (db::TTable* t : tables) {
    try {
      if (t->State() == db::dsEdit || t->State() == db::dsInsert) t->Cancel();
    } catch (const std::exception&) {
      // The table is opened anew when its file is put back.
    }
  }
}

}  // namespace

bool SaveAllOrNothing(const std::string& dataDirectory, const std::string& unit, const std::vector<db::TTable*>& tables,
                      const std::function<bool()>& save) {
  if (db::TSaveJournal::Active()) {
    bool ok = save();
    if (ok) PostAndFlush(tables);
    return ok;
  }
  auto reportFailure = [&](const std::string& detail) {
    rtl::ShowMessage("Uložení " + unit + " se nezdařilo; data zůstala ve stavu před uložením." +
                     (detail.empty() ? std::string() : "\n" + detail));
  };
  std::optional<db::TSaveJournal> journal;
  try {
    journal.emplace(dataDirectory, unit);
  } catch (const std::exception& e) {
    reportFailure(e.what());
    return false;
  }
  // The tables put back as before the save; what went wrong doing so, if
  // anything (the journal then stays for the next opening of the directory).
  auto rollBack = [&]() -> std::string {
    CancelEdits(tables);
    try {
      journal->RollBack();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  };
  bool ok = false;
  // Each table is written once, at the end of the save.
  std::optional<db::TDeferredFlushes> flushes(std::in_place);
  try {
    ok = save();
  } catch (...) {
    // What the writer raised goes to the caller; the tables go back first.
    flushes.reset();
    rollBack();
    throw;
  }
  std::string detail;
  try {
    flushes->Finish();
    if (ok) {
      PostAndFlush(tables);
      journal->Commit();
      return true;
    }
  } catch (const std::exception& e) {
    // A write failed: the save fails, whatever the writer thought of it.
    ok = false;
    detail = e.what();
  }
  const std::string rollBackFailure = rollBack();
  if (!rollBackFailure.empty()) detail += (detail.empty() ? "" : "\n") + rollBackFailure;
  // A writer that returned false has told the user already.
  if (!detail.empty()) reportFailure(detail);
  return false;
}

void ReportUnfinishedSave(const db::TRecovery& r) {
  const std::string unit = r.unit.empty() ? std::string("dat") : r.unit;
  const std::string keep = "\nSoubor " + rtl::Utf8ToCp1250(r.journal) + " ponechte pro kontrolu dat.";
  switch (r.result) {
    case db::TRecoveryResult::RolledBack:
      rtl::ShowMessage("Poslední uložení " + unit + " nebylo dokončeno; data byla vrácena do stavu před uložením.");
      break;
    case db::TRecoveryResult::Changed:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a tabulky byly od té doby změněny; data zůstala, jak jsou." + keep);
      break;
    case db::TRecoveryResult::Failed:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a data se nepodařilo vrátit do stavu před uložením." + keep);
      break;
    case db::TRecoveryResult::Refused:
      rtl::ShowMessage("V adresáři dat leží soubor " + rtl::Utf8ToCp1250(r.journal) +
                       ", podle kterého nelze data vrátit do stavu před uložením; data zůstala, jak jsou. "
                       "Dokud tam soubor je, uložení do tohoto adresáře se odmítají. Soubor ponechte pro kontrolu dat.");
      break;
    default: break;
  }
}
