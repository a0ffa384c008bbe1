#pragma once
// Saves that write several tables of one data directory (a division, a row
// of a copy list) run all or nothing through the directory's save journal
// (db/SaveJournal.h), and an unfinished save found when a directory is
// opened is told to the user.
#include <functional>
#include <string>
#include <vector>

#include "db/Table.h"

namespace db {
struct TRecovery;
}

// Runs a save of `unit` (as the user knows it: "oddělení 2") in
// `dataDirectory`: `save` writes its rows (each table written once, at the
// end), then every table of `tables` posts and writes what it holds. A save
// that returns false (its writer has told the user) or raises (the error
// passed on to the caller) is put back as before; one whose write fails is
// put back and reported. True only when every table is on disk. Inside another save it
// only writes: the outer save decides.
bool SaveAllOrNothing(const std::string& dataDirectory, const std::string& unit, const std::vector<db::TTable*>& tables,
                      const std::function<bool()>& save);

// Tells the user what opening a directory found of an unfinished save; the
// data modules install it (db::SetUnfinishedSaveReporter).
void ReportUnfinishedSave(const db::TRecovery& r);
