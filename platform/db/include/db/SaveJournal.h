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
//
// The journal names each file by its bare name within its own folder, and a
// save writes no file of any other folder: a data directory copied, moved or
// received from someone else puts back only its own files. A journal that
// names anything else, or that no save could have written, is refused and
// left where it is.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace db {

inline constexpr const char* kSaveJournalName = "SXJOURNAL.JNL";
// Bounds the writer keeps and recovery checks: the journal's size (more than
// all the tables of a unit hold), the files one save may touch, and the
// bytes one record of before-images holds.
inline constexpr uint64_t kMaxJournalBytes = uint64_t(4) << 30;
inline constexpr size_t kMaxJournalFiles = 4096;
inline constexpr uint32_t kMaxImageBytes = 1u << 20;

class TSaveJournal {
 public:
  // Starts a save of `unit` (the words the user knows it by: "oddělení 2")
  // in the data directory `directory` (either separator). A save already
  // under way in the process takes this one in when it is a save of the same
  // folder (however spelled): the outer save decides; a save of another
  // folder fails, and so does the outer one. EDatabaseError, nothing
  // written, when the journal cannot be written, another program's save of
  // the directory is under way, or a journal left there cannot be put back.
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
  Refused,     // the journal is not one a save of this folder wrote: nothing touched, it stays
};

struct TRecovery {
  TRecoveryResult result = TRecoveryResult::Nothing;
  std::string unit;     // as the save named it
  std::string journal;  // the journal's path (for a refusal, the file refused)
};

// Finds an unfinished save in `directory` and puts its files back when its
// writer is gone and the files are as the save left them. Only regular files
// of that folder are touched, by the names the journal gives; a journal that
// breaks a rule of the writer is refused, touching nothing.
TRecovery RecoverUnfinishedSave(const std::string& directory);

// Opening a data directory (a database of a folder) checks it for an
// unfinished save; the data store installs what tells the user of the
// outcome, once per outcome and directory in a run.
void SetUnfinishedSaveReporter(std::function<void(const TRecovery&)> reporter);
TRecovery CheckUnfinishedSave(const std::string& directory);

}  // namespace db
