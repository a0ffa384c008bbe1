#pragma once
// Saves that write several tables of one data directory (a division, a row
// of a copy list, a whole unit stored by a routine) run all or nothing
// through the directory's save journal (db/SaveJournal.h), and an unfinished
// save found when a directory is opened is told to the user.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/SaveJournal.h"
#include "db/Table.h"

namespace db {
class TDeferredFlushes;
}  // namespace db

// Runs a save of `unit` (as the user knows it: "oddělení 2") in
// `dataDirectory`: `save` writes its rows (each table written once, at the
// end), then every table of `tables` posts and writes what it holds. A save
// that returns false (its writer has told the user) or raises (the error
// passed on to the caller) is put back as before; one whose write fails is
// put back and reported. True only when every table is on disk.
// Inside another save it only writes, and the outer save decides: a save
// taken in that returns false or raises (an error other than the end of the
// program) marks the outer save failed, naming `unit` and why, and gives
// false; the outer save then tells the user once.
bool SaveAllOrNothing(const std::string& dataDirectory, const std::string& unit, const std::vector<db::TTable*>& tables,
                      const std::function<bool()>& save);

// What a writer shows when a part of its save cannot be written
// ("Chyba při ukládání : …", `e` what failed): inside a save taken into an
// outer one nothing is shown, the outer save's message gives the reason.
void ReportSaveError(const std::string& message, const std::exception& e);

// The save of a routine that stores a whole unit into one data directory:
// emptying, header and every division's save are taken into it. Started
// before anything of the directory is written, ended by Commit; a routine
// that ends otherwise (a division's save failed, an error raised, the
// object destroyed uncommitted) puts the tables back as they were when the
// save started, and a failed division is told to the user in one message:
// "Uložení oddělení N se nezdařilo; data zůstala ve stavu před uložením."
// with the reason. Structure changes of the tables go before the start.
// The tables' flushes are held for the whole save: each table written by
// the divisions is written once, at the commit; a table that cannot be
// written there fails the save as a whole ("Uložení dat se nezdařilo; …").
class TUnitSave {
 public:
  // EDatabaseError, nothing written, when the save cannot start (the
  // journal cannot be written, another program's save is under way).
  TUnitSave(const std::string& dataDirectory, std::vector<db::TTable*> tables);
  ~TUnitSave();
  TUnitSave(const TUnitSave&) = delete;
  TUnitSave& operator=(const TUnitSave&) = delete;

  // Whether a division's save taken in has failed (the routine stops).
  bool Failed() const;
  // Every table posted and on disk: true. Otherwise the tables are put back
  // and the user told (false).
  bool Commit();
  // Puts the tables back as they were when the save started; a failed
  // division is told to the user.
  void RollBack();

 private:
  std::vector<db::TTable*> tables_;
  std::unique_ptr<db::TSaveJournal> journal_;
  std::unique_ptr<db::TDeferredFlushes> flushes_;
  bool done_ = false;
};

// A routine that saves a unit division by division into one data directory
// (Ordimar's copy of all data): each division's save (SaveAllOrNothing)
// inside it is all or nothing, stays when a later one fails, and is told as
// any save. A division's save succeeds once its commit record is on the
// disk in the routine's journal: from then on it is saved, and should the
// routine be cut short the next opening of the directory writes it into the
// tables from the journal. The tables reach the disk once, at End (the
// routine's checkpoint).
class TRoutineSave {
 public:
  // Starts the routine's journal, with the parts it means to write (each
  // division's copy by the words its save is named by, those the routine
  // refuses marked), so that a routine cut short is told part by part at the
  // next opening; when it cannot be started (another program's save under
  // way, a journal left there that cannot be put back) the user is told, as
  // a save that fails to start, and Started() is false.
  TRoutineSave(const std::string& dataDirectory, const std::string& unit,
               const std::vector<db::TRoutinePart>& parts = {});
  // End() when not reached.
  ~TRoutineSave();
  TRoutineSave(const TRoutineSave&) = delete;
  TRoutineSave& operator=(const TRoutineSave&) = delete;

  bool Started() const { return routine_ != nullptr; }
  // Every table the divisions wrote reaches the disk and the journal goes:
  // true. False when that fails: the user is told that the saved divisions
  // are written into the tables at the next opening of the directory (the
  // journal stays for it).
  bool End();

 private:
  std::string unit_;
  std::unique_ptr<db::TSaveRoutine> routine_;
};

// Tells the user what opening a directory found of an unfinished save; every
// program installs it at its start (db::SetUnfinishedSaveReporter), before
// anything opens a data directory. A routine cut short that named its parts
// is told part by part: those whole in the tables, those it refused and
// those missing, to be done again.
void ReportUnfinishedSave(const db::TRecovery& r);
