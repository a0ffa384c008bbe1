#pragma once
// The save journal: makes a save that writes several files of one data
// directory all or nothing. While a save runs, every write of a file (table,
// index, memo) first keeps the bytes it overwrites in SXJOURNAL.JNL beside
// the tables, flushed to the disk before the write; a file the save creates,
// grows or cuts is noted with its size. The save ends by flushing every file
// it changed and removing the journal. A save that fails puts the files back
// from the journal at once; a save cut short by the end of its process is
// put back by the next program that opens the directory. The journal is a
// file of our own, which programs reading the tables ignore.
//
// The writer holds an exclusive lock on the journal while the save runs, so
// a journal that is locked belongs to a save under way in another program.
#include <functional>
#include <string>
#include <vector>

namespace db {

inline constexpr const char* kSaveJournalName = "SXJOURNAL.JNL";

class TSaveJournal {
 public:
  // Starts a save of `unit` (the words the user knows it by: "oddělení 2")
  // in the data directory `directory` (either separator). A save already
  // under way in the process takes this one in: the outer save decides.
  // EDatabaseError, nothing written, when the journal cannot be written or
  // another program's save of the directory is under way.
  TSaveJournal(const std::string& directory, const std::string& unit);
  // A save not committed is put back as it was before (errors dropped).
  ~TSaveJournal();
  TSaveJournal(const TSaveJournal&) = delete;
  TSaveJournal& operator=(const TSaveJournal&) = delete;

  // Every file the save changed is flushed to the disk, then the journal is
  // removed. EDatabaseError, the files put back as before the save, when a
  // write of the save failed (even one its writer recovered from) or the
  // flush fails. An inner save only notes that it finished.
  void Commit();
  // Puts every file the save changed back as it was, and reopens the tables
  // of the process that have any of them open, without writing what they
  // held. An inner save marks the outer one failed.
  void RollBack();
  // Whether a write of the save has failed so far.
  bool Failed() const;
  // Whether a save is under way in the process.
  static bool Active();

 private:
  bool outer_ = false;
  bool done_ = false;
};

enum class TRecoveryResult {
  Nothing,     // no journal, or an empty one
  RolledBack,  // the files of the unfinished save were put back
  InUse,       // the save is still under way in another program
  Changed,     // the files were written after the save stopped: left as they are
  Failed,      // putting the files back failed; the journal stays
};

struct TRecovery {
  TRecoveryResult result = TRecoveryResult::Nothing;
  std::string unit;     // as the save named it
  std::string journal;  // the journal's path
};

// Finds an unfinished save in `directory` and puts its files back when its
// writer is gone and the files are as the save left them.
TRecovery RecoverUnfinishedSave(const std::string& directory);

// Opening a data directory (a database of a folder) checks it for an
// unfinished save; the data store installs what tells the user of the
// outcome, once per outcome and directory in a run.
void SetUnfinishedSaveReporter(std::function<void(const TRecovery&)> reporter);
void CheckUnfinishedSave(const std::string& directory);

}  // namespace db
