#include "store/SaveAllOrNothing.h"

#include <optional>

#include "db/DeferredFlush.h"
#include "db/Errors.h"
#include "db/SaveJournal.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "store/Ovr98.h"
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

// The outer save under way in the process (a save of SaveAllOrNothing or a
// TUnitSave) and the first save taken into it that failed.
struct TOuterSave {
  bool failed = false;
  std::string unit;    // the failed save's unit: "oddělení 19"
  std::string reason;  // why, in the user's words ("" when the writer told nothing)
};
TOuterSave* g_outer = nullptr;
// The saves taken in that are running (their writers' messages go to the outer save).
int g_innerDepth = 0;
// What a writer of the inner save running reported.
std::string g_innerReason;

void NoteInnerFailure(const std::string& unit, const std::string& reason) {
  if (!g_outer || g_outer->failed) return;
  g_outer->failed = true;
  g_outer->unit = unit;
  g_outer->reason = reason.empty() ? g_innerReason : reason;
}

// The one message of a failed save; `putBack` false when the tables could not
// be put back (the journal then stays for the next opening of the directory).
void TellSaveFailed(const std::string& unit, const std::string& reason, bool putBack) {
  rtl::ShowMessage("Uložení " + unit +
                   (putBack ? std::string(" se nezdařilo; data zůstala ve stavu před uložením.")
                            : std::string(" se nezdařilo a data se nepodařilo vrátit do stavu před uložením.")) +
                   (reason.empty() ? std::string() : "\n" + reason));
}

// Runs a save taken into the outer one: its failure is the outer save's.
// Inside a unit save the flushes are held (TUnitSave): a table flushed here
// is only marked, and written once at the unit's commit.
bool SaveTakenIn(const std::string& unit, const std::vector<db::TTable*>& tables, const std::function<bool()>& save) {
  if (!g_outer) {
    bool ok = save();
    if (ok) PostAndFlush(tables);
    return ok;
  }
  ++g_innerDepth;
  g_innerReason.clear();
  bool ok = false;
  try {
    ok = save();
    if (ok) PostAndFlush(tables);
  } catch (const EOvr98Terminated&) {
    --g_innerDepth;
    throw;
  } catch (const std::exception& e) {
    ok = false;
    NoteInnerFailure(unit, rtl::ErrorMessage(e));
  } catch (...) {
    --g_innerDepth;
    throw;
  }
  --g_innerDepth;
  if (!ok) NoteInnerFailure(unit, "");
  return ok;
}

// Makes `record` the outer save of the process while it lives.
class TOuterScope {
 public:
  explicit TOuterScope(TOuterSave& record) : previous_(g_outer) { g_outer = &record; }
  ~TOuterScope() { g_outer = previous_; }
  TOuterScope(const TOuterScope&) = delete;
  TOuterScope& operator=(const TOuterScope&) = delete;

 private:
  TOuterSave* previous_;
};

}  // namespace

void ReportSaveError(const std::string& message, const std::exception& e) {
  if (g_outer && g_innerDepth > 0) {
    if (g_innerReason.empty()) g_innerReason = rtl::ErrorMessage(e);
    return;
  }
  rtl::ShowMessage(message);
}

bool SaveAllOrNothing(const std::string& dataDirectory, const std::string& unit, const std::vector<db::TTable*>& tables,
                      const std::function<bool()>& save) {
  if (db::TSaveJournal::Active()) return SaveTakenIn(unit, tables, save);
  auto reportFailure = [&](const std::string& detail) { TellSaveFailed(unit, detail, true); };
  std::optional<db::TSaveJournal> journal;
  try {
    journal.emplace(dataDirectory, unit);
  } catch (const std::exception& e) {
    reportFailure(rtl::ErrorMessage(e));
    return false;
  }
  TOuterSave inner;
  TOuterScope scope(inner);
  // The tables put back as before the save; what went wrong doing so, if
  // anything (the journal then stays for the next opening of the directory).
  auto rollBack = [&]() -> std::string {
    CancelEdits(tables);
    try {
      journal->RollBack();
    } catch (const std::exception& e) {
      return rtl::ErrorMessage(e);
    }
    return "";
  };
  bool ok = false;
  // Each table is written once, at the end of the save.
  std::optional<db::TDeferredFlushes> flushes(std::in_place);
  try {
    ok = save() && !inner.failed;
  } catch (...) {
    // What the writer raised goes to the caller; the tables go back first.
    flushes.reset();
    rollBack();
    throw;
  }
  std::string detail;
  try {
    if (ok) {
      // Rows left in edit state are posted, and every table written once,
      // in the hold of the save's last writes (TSaveJournal::Commit).
      PostAndFlush(tables);
      journal->Commit(*flushes);
      return true;
    }
    flushes->Finish();
  } catch (const std::exception& e) {
    // A write failed: the save fails, whatever the writer thought of it.
    ok = false;
    detail = rtl::ErrorMessage(e);
  }
  const std::string rollBackFailure = rollBack();
  if (inner.failed) {
    // A save taken in failed: it is the one named.
    TellSaveFailed(inner.unit, inner.reason.empty() ? detail : inner.reason, rollBackFailure.empty());
  } else if (!detail.empty() || !rollBackFailure.empty()) {
    // A writer that returned false has told the user already.
    TellSaveFailed(unit, detail.empty() ? rollBackFailure : detail, rollBackFailure.empty());
  }
  return false;
}

// ---- The save of a whole unit

namespace {
TOuterSave g_unitSave;
}  // namespace

TUnitSave::TUnitSave(const std::string& dataDirectory, std::vector<db::TTable*> tables) : tables_(std::move(tables)) {
  if (g_outer) throw db::EDatabaseError("A save of the directory is already under way.");
  journal_ = std::make_unique<db::TSaveJournal>(dataDirectory, "dat");
  flushes_ = std::make_unique<db::TDeferredFlushes>();
  g_unitSave = TOuterSave{};
  g_outer = &g_unitSave;
}

TUnitSave::~TUnitSave() {
  try {
    RollBack();
  } catch (...) {
    // The journal stays for the next opening of the directory.
  }
}

bool TUnitSave::Failed() const { return !done_ && g_unitSave.failed; }

bool TUnitSave::Commit() {
  if (done_) return false;
  if (g_unitSave.failed) {
    RollBack();
    return false;
  }
  try {
    PostAndFlush(tables_);
    // Every table the divisions wrote, once.
    journal_->Commit(*flushes_);
  } catch (const std::exception& e) {
    // The tables could not all be written: the save fails as a whole.
    g_unitSave.failed = true;
    g_unitSave.unit = "dat";
    g_unitSave.reason = rtl::ErrorMessage(e);
    RollBack();
    return false;
  }
  done_ = true;
  g_outer = nullptr;
  return true;
}

void TUnitSave::RollBack() {
  if (done_) return;
  done_ = true;
  g_outer = nullptr;
  CancelEdits(tables_);
  // The held flushes end first (their tables are put back with the rest).
  try {
    if (flushes_) flushes_->Finish();
  } catch (const std::exception&) {
    // The journal puts the tables back all the same.
  }
  flushes_.reset();
  std::string failure;
  try {
    journal_->RollBack();
  } catch (const std::exception& e) {
    failure = rtl::ErrorMessage(e);
  }
  if (g_unitSave.failed)
    TellSaveFailed(g_unitSave.unit, g_unitSave.reason + (failure.empty() || g_unitSave.reason.empty() ? "" : "\n") + failure,
                   failure.empty());
  else if (!failure.empty())
    TellSaveFailed("dat", failure, false);
}

// ---- A routine of division saves

TRoutineSave::TRoutineSave(const std::string& dataDirectory, const std::string& unit,
                           const std::vector<db::TRoutinePart>& parts)
    : unit_(unit) {
  try {
    routine_ = std::make_unique<db::TSaveRoutine>(dataDirectory, unit, parts);
  } catch (const std::exception& e) {
    TellSaveFailed(unit, rtl::ErrorMessage(e), true);
  }
}

TRoutineSave::~TRoutineSave() { End(); }

bool TRoutineSave::End() {
  if (!routine_) return false;
  std::unique_ptr<db::TSaveRoutine> routine = std::move(routine_);
  try {
    routine->End();
    return true;
  } catch (const std::exception& e) {
    rtl::ShowMessage("Uložení " + unit_ +
                     " se nepodařilo dokončit: tabulky nelze zapsat na disk. Uložená data se do nich zapíší "
                     "při příštím otevření adresáře dat ze souboru " + std::string(db::kSaveJournalName) +
                     ", který v adresáři ponechte.\n" + rtl::ErrorMessage(e));
    return false;
  }
}

namespace {

// The saves of a routine written into the tables, as the user knows them:
// "kopie oddělení 1" or "kopie oddělení 1 až kopie oddělení 6".
std::string SavesText(const std::vector<std::string>& saves) {
  if (saves.empty()) return "";
  return saves.size() == 1 ? saves.front() : saves.front() + " až " + saves.back();
}

// The files a recovery wrote, with their sizes: " Zapsány byly soubory
// "POROST.DB" (12288 bajtů), ...".
std::string FilesText(const std::vector<db::TRecoveredFile>& files) {
  std::string out;
  for (const db::TRecoveredFile& f : files)
    out += (out.empty() ? " Zapsány byly soubory: \"" : ", \"") + rtl::Utf8ToCp1250(f.name) + "\" (" +
           std::to_string(f.size) + " bajtů)";
  return out.empty() ? out : out + ".";
}

// The parts of a routine in one state, as the user reads them: each run of
// parts one after another in the routine's order as "kopie oddělení 1 až
// kopie oddělení 12", a screenful of runs at most and the parts after them
// counted ("… a dalších 40"); empty when none.
std::string PartsText(const std::vector<db::TRoutinePart>& parts, db::TPartState state) {
  constexpr size_t kRunsShown = 20;
  std::string out;
  size_t runs = 0, more = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].state != state) continue;
    const size_t first = i;
    while (i + 1 < parts.size() && parts[i + 1].state == state) ++i;
    if (runs++ < kRunsShown)
      out += (out.empty() ? "" : ", ") + parts[first].words + (i > first ? " až " + parts[i].words : "");
    else
      more += i - first + 1;
  }
  return more > 0 ? out + " a dalších " + std::to_string(more) : out;
}

// What a routine cut short that named its parts left, part by part.
std::string RoutinePartsText(const db::TRecovery& r, const std::string& unit) {
  auto sentence = [&r](db::TPartState state, const std::string& opening) {
    const std::string parts = PartsText(r.parts, state);
    return parts.empty() ? parts : opening + parts + ".";
  };
  return "Poslední uložení " + unit + " nebylo dokončeno." +
         sentence(db::TPartState::Written, " V tabulkách jsou celá uložení: ") +
         sentence(db::TPartState::Refused, " Odmítnuta byla uložení: ") +
         sentence(db::TPartState::Pending, " Chybí uložení, která je třeba provést znovu: ") +
         (r.putBack.empty() ? std::string() : " Data uložení " + r.putBack + " byla vrácena do stavu před ním.") +
         FilesText(r.files);
}

// Why a journal was refused, as the user is told it ("" when no saves of
// the folder could have written it).
std::string RefusalText(const db::TRecovery& r) {
  const std::string file = "\"" + rtl::Utf8ToCp1250(r.file) + "\"";
  switch (r.refusal) {
    case db::TRefusal::Hole: return "jeho záznamy leží v místě, kde soubor nemá zapsaná data";
    case db::TRefusal::Grows: return "zvětšil by soubor " + file + " o víc bajtů, než kolik jich pro něj obsahuje";
    case db::TRefusal::NotATable: return "jmenuje soubor " + file + ", který není souborem tabulky";
    case db::TRefusal::NotAFile:
      return "soubor " + file + " není obyčejný soubor adresáře dat (je to odkaz, složka nebo jiný druh souboru)";
    case db::TRefusal::Linked:
      return "soubor " + file + " má více názvů (pevných odkazů), zápis do něj by změnil i soubor jinde na disku";
    case db::TRefusal::LongWords: return "jeho popis uložení je delší, než jaký uložení zapisují";
    case db::TRefusal::Damaged: break;
  }
  return "";
}

}  // namespace

void ReportUnfinishedSave(const db::TRecovery& r) {
  const std::string unit = r.unit.empty() ? std::string("dat") : r.unit;
  const std::string keep = "\nSoubor " + rtl::Utf8ToCp1250(r.journal) + " ponechte pro kontrolu dat.";
  if ((r.result == db::TRecoveryResult::RolledBack || r.result == db::TRecoveryResult::Replayed) && !r.parts.empty()) {
    rtl::ShowMessage(RoutinePartsText(r, unit));
    return;
  }
  switch (r.result) {
    case db::TRecoveryResult::RolledBack:
      rtl::ShowMessage("Poslední uložení " + unit + " nebylo dokončeno; data byla vrácena do stavu před uložením.");
      break;
    case db::TRecoveryResult::Replayed:
      rtl::ShowMessage("Poslední uložení " + unit + " nebylo dokončeno; dokončená uložení (" + SavesText(r.replayed) +
                       ") byla zapsána do tabulek" +
                       (r.putBack.empty() ? std::string(".")
                                          : ", data uložení " + r.putBack + " byla vrácena do stavu před ním.") +
                       FilesText(r.files));
      break;
    case db::TRecoveryResult::Changed:
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a tabulky byly od té doby změněny; data zůstala, jak jsou." + keep);
      break;
    case db::TRecoveryResult::Failed:
      if (!r.replayed.empty()) {
        rtl::ShowMessage("Poslední uložení " + unit + " nebylo dokončeno a dokončená uložení (" + SavesText(r.replayed) +
                         ") se nepodařilo zapsat do tabulek. Zapíší se při příštím otevření adresáře dat; soubor " +
                         rtl::Utf8ToCp1250(r.journal) + " do té doby ponechte.");
        break;
      }
      rtl::ShowMessage("Poslední uložení " + unit +
                       " nebylo dokončeno a data se nepodařilo vrátit do stavu před uložením." + keep);
      break;
    case db::TRecoveryResult::Refused: {
      const std::string why = RefusalText(r);
      rtl::ShowMessage("V adresáři dat leží soubor " + rtl::Utf8ToCp1250(r.journal) +
                       ", podle kterého nelze data vrátit do stavu před uložením" + (why.empty() ? "" : " (" + why + ")") +
                       "; data zůstala, jak jsou. "
                       "Dokud tam soubor je, uložení do tohoto adresáře se odmítají. Soubor ponechte pro kontrolu dat.");
      break;
    }
    default: break;
  }
}
