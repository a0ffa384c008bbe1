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
// A routine that saves many divisions one after another (Ordimar's copy of
// all data) runs them inside one journal (TSaveRoutine), as a log written
// ahead of the tables: each division's save keeps the bytes its writes
// write (and the bytes overwritten by those made before its commit record
// is on the disk), and ends with a commit record; the one flush of the
// journal that carries it is the division's commit. That flush runs while
// the routine goes on with the next division's rows; the routine waits for
// it before it writes the journal or a table again, and one that fails
// stops the routine, writing nothing more. Its writes are then
// kept in memory, not made in the files (the journal holds them already),
// and every read of the files in the process reads them as those writes
// leave them. The memory is bounded (a few megabytes): a division that
// starts with more kept first makes them in the files, not synced, and the
// routine's end (its checkpoint) makes the rest. So each byte of the tables
// is written about once, and they reach the disk once, at the checkpoint;
// only then is the journal removed. The next program that opens the directory after a
// routine cut short writes the committed divisions into the tables again
// from the journal and puts back the one that was not committed: each
// division is there whole or not at all, and the divisions before it stay.
// A routine that names at its start the parts it means to write (the
// divisions of the source, those it refuses marked) keeps them in its
// journal, so that the next opening tells which are whole in the tables,
// which were refused and which are missing.
//
// The writer holds an exclusive lock on the journal while the save (or the
// routine) runs, so a journal that is locked belongs to a save under way in
// another program.
//
// The journal names each file by its bare name within its own folder, and a
// save writes no file of any other folder: a data directory copied, moved or
// received from someone else puts back only its own files. A journal that
// names anything else, or that no save could have written, is refused and
// left where it is.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/Errors.h"

namespace db {

inline constexpr const char* kSaveJournalName = "SXJOURNAL.JNL";
// Bounds the writer keeps and recovery checks: the journal's size (more than
// all the tables of a unit hold), the files one save may touch, and the
// bytes one record of before-images holds.
inline constexpr uint64_t kMaxJournalBytes = uint64_t(4) << 30;
inline constexpr size_t kMaxJournalFiles = 4096;
inline constexpr uint32_t kMaxImageBytes = 1u << 20;

class TDeferredFlushes;

// A part a routine means to write (a division of the source), by the words
// its division's save is named by ("kopie oddělení 7"), and where it stands:
// still to be written (missing, when the routine was cut short), left out
// by the routine (refused), or whole in the tables.
enum class TPartState : uint8_t { Pending, Refused, Written };
struct TRoutinePart {
  std::string words;
  TPartState state = TPartState::Pending;
  bool operator==(const TRoutinePart&) const = default;
};

class TSaveJournal {
 public:
  // Starts a save of `unit` (the words the user knows it by: "oddělení 2")
  // in the data directory `directory` (either separator). A save already
  // under way in the process takes this one in when it is a save of the same
  // folder (however spelled): the outer save decides; a save of another
  // folder fails, and so does the outer one. Inside a routine of the same
  // folder (TSaveRoutine) with no save under way, the save is a division of
  // the routine. EDatabaseError, nothing written, when the journal cannot be
  // written, another program's save of the directory is under way, or a
  // journal left there cannot be put back.
  TSaveJournal(const std::string& directory, const std::string& unit);
  // A save not committed is put back as it was before (errors dropped).
  ~TSaveJournal();
  TSaveJournal(const TSaveJournal&) = delete;
  TSaveJournal& operator=(const TSaveJournal&) = delete;

  // Every file the save changed is flushed to the disk, then the journal is
  // removed. EDatabaseError, the files put back as before the save, when a
  // write of the save failed (even one its writer recovered from) or the
  // flush fails. An inner save only notes that it finished. A division of a
  // routine is committed instead: its commit record is written (unless the
  // append of its last writes carried it) and reaches the disk before any
  // later write of the routine, and the tables wait for the routine's
  // checkpoint; from then on it is saved, whatever comes after, unless that
  // flush fails (the routine then stops, and the next opening finds the
  // division whole or absent).
  void Commit();
  // Writes what `flushes` holds (TDeferredFlushes::Finish), then commits: in
  // a routine the journal's one append of those writes carries the
  // division's commit record, so a division synced once. No write of the
  // save may come after it.
  void Commit(TDeferredFlushes& flushes);
  // Puts every file the save changed back as it was, and reopens the tables
  // of the process that have any of them open, without writing what they
  // held. A file whose bytes and size are as before the save is left as it
  // stands (flushed, never opened for writing). An inner save marks the
  // outer one failed. A division of a routine is put back alone (committed
  // or not), the divisions before it stay. EPutBackFailed when a file
  // cannot be put back (the journal stays for the next opening).
  void RollBack();
  // Whether a write of the save has failed so far.
  bool Failed() const;
  // Whether a save is under way in the process (between the divisions of a
  // routine none is).
  static bool Active();

 private:
  bool outer_ = false;
  bool done_ = false;
};

// A save whose files could not all be put back as before it: File() is the
// name (in the save's folder) of the file that could not be restored, ""
// when the journal itself could not be read back. The journal stays, and
// the next opening of the directory puts the files back.
class EPutBackFailed : public EDatabaseError {
 public:
  EPutBackFailed(std::string message, std::string file) : EDatabaseError(std::move(message)), file_(std::move(file)) {}
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

// For tests: the next put-back of the file named (no folder: "PS.DB") cannot
// open it for writing, as if the user could no longer write it.
void FailPutBackOf(const std::string& fileName);
// For tests: the next sync of a routine's journal after a division's commit
// fails, as a disk that could not take the division's records.
void FailNextCommitSync();

// A routine that saves many divisions of one data directory one after
// another, each a save of its own (TSaveJournal) that stays when a later one
// fails. The journal is started with the routine and lives until End, its
// checkpoint: every file the divisions changed reaches the disk, then the
// journal is removed and its lock released. A write of the directory between
// two divisions (a table's columns added) is made after a checkpoint of its
// own, outside the journal. The journal is also checkpointed between
// divisions once it holds kCheckpointBytes.
class TSaveRoutine {
 public:
  // `unit` the routine's words ("kopie všech dat"); `parts` the parts it
  // means to write, in its order, kept in the journal when they fit in one
  // of its records (kMaxImageBytes; words cut to the length a division's
  // are). A division committed marks the first part still to be written
  // under its words. EDatabaseError (or ELockError), nothing written, as
  // TSaveJournal's constructor, and when a save is under way in the process.
  TSaveRoutine(const std::string& directory, const std::string& unit,
               const std::vector<TRoutinePart>& parts = {});
  // End() when not reached (errors dropped: the journal then stays).
  ~TSaveRoutine();
  TSaveRoutine(const TSaveRoutine&) = delete;
  TSaveRoutine& operator=(const TSaveRoutine&) = delete;

  // The checkpoint. EDatabaseError when a file cannot be flushed or the
  // journal removed, or a division could not be put back: the journal stays
  // (unlocked), and the next opening of the directory writes the committed
  // divisions from it; nothing committed is lost.
  void End();
  // Whether a routine is under way in the process.
  static bool Active();

 private:
  bool done_ = false;
};

// The journal of a routine is checkpointed between divisions once it is
// this long: what a recovery replays stays bounded.
inline constexpr uint64_t kCheckpointBytes = uint64_t(256) << 20;
// The memory a routine keeps its divisions' writes in: when a division
// starts with more kept, they are made in the files, not synced (the
// journal holds them until the checkpoint), and the memory serves the
// divisions after. Each byte of a file is still written about once: the
// writes that come again to the same place come mostly within a few
// divisions. Kept small, as each fresh page of memory costs the system a
// fault (tens of microseconds where the machine is virtual), more than the
// writes it saves.
inline constexpr size_t kKeptWriteBytes = size_t(2) << 20;

enum class TRecoveryResult {
  Nothing,     // no journal, or an empty one
  RolledBack,  // the files of the unfinished save were put back
  Replayed,    // the committed divisions of an unfinished routine were written into the files
               // (and its division not committed, if any, put back)
  InUse,       // the save is still under way in another program
  Changed,     // the files were written after the save stopped: left as they are
  Failed,      // putting the files back failed; the journal stays
  Refused,     // the journal is not one a save of this folder wrote: nothing touched, it stays
};

// Why a journal was refused.
enum class TRefusal {
  Damaged,    // no save of this folder could have written it (or it names anything outside it)
  Hole,       // records lie where the journal's file holds no data (a sparse file)
  Grows,      // it would make `file` longer than the bytes it holds for it
  NotATable,  // it names `file`, which is no file of a table
  NotAFile,   // `file` is a link, a folder or another entry, not a plain file
  Linked,     // `file` has more than one name (hard links): a write would reach the others
  LongWords,  // its words are longer than any save writes
};

// A file that recovery wrote, by its name in the folder, and its size after.
struct TRecoveredFile {
  std::string name;
  uint64_t size = 0;
  bool operator==(const TRecoveredFile&) const = default;
};

struct TRecovery {
  TRecoveryResult result = TRecoveryResult::Nothing;
  std::string unit;     // as the save (or the routine) named it
  std::string journal;  // the journal's path (for a refusal, the file refused)
  // Of a routine's journal: the committed divisions (to be) written into
  // the files, and the division put back (empty when none), by their words.
  std::vector<std::string> replayed;
  std::string putBack;
  // Of a routine's journal that names its parts, recovered (RolledBack,
  // Replayed, also when no division had written anything yet): every part
  // in the routine's order, Written those whole in the tables now, Refused
  // those it left out, Pending those missing.
  std::vector<TRoutinePart> parts;
  // Of a recovery done (RolledBack, Replayed): the files written or put
  // back that stand in the folder after it, by name.
  std::vector<TRecoveredFile> files;
  // Of a refusal: why, and the file of the folder concerned (its bare name,
  // where the reason has one).
  TRefusal refusal = TRefusal::Damaged;
  std::string file;
};

// Finds an unfinished save in `directory` and puts its files back when its
// writer is gone and the files are as the save left them (a routine's
// committed divisions are written again, its division not committed put
// back). Only the files of tables of that folder are touched, each a regular
// file of one name, by the names the journal gives, and none grows past the
// bytes it has and those the journal holds for it; a journal that breaks a
// rule of the writer is refused, touching nothing, and the refusal says why.
// Cut short again (the process ended, the disk full), it leaves the journal,
// and the next opening does it anew.
TRecovery RecoverUnfinishedSave(const std::string& directory);

// Opening a data directory (a database of a folder) checks it for an
// unfinished save; the data store installs what tells the user of the
// outcome, once per outcome and directory in a run.
void SetUnfinishedSaveReporter(std::function<void(const TRecovery&)> reporter);
TRecovery CheckUnfinishedSave(const std::string& directory);

}  // namespace db
