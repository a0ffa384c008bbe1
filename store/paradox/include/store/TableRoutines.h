#pragma once
// Table routines shared by the data modules and the forest-unit library: the
// ID counter, posting a pending row, and the working copy of a table in the
// program folder on which structure changes run.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TDataSet;
class TTable;
}  // namespace db

// Gives the current row of `dataSet` the next ID of `tableName` from the
// counter table (one row per table name, opened when closed; a missing row is
// created with ID 0), stores it in the counter too, posts and flushes both.
// While a THeldIds of the counter table lives, the counters stay in memory
// after their first use and ID.DB is written at Finish.
void AssignNextID(db::TTable& idTable, db::TDataSet& dataSet, std::string_view tableName);
// The next ID of `tableName` as AssignNextID counts it, taken from the counter
// (held or stored at once) without touching any row of data.
double TakeNextID(db::TTable& idTable, std::string_view tableName);
// For a row being inserted into `dataSet` whose table orders its rows by
// VAZBA and ID alone (its key and every index): gives it the next ID of
// `tableName` and leaves it unposted, to be posted once when it is filled;
// the row then sits where a row posted blank and filled afterwards would,
// in the table and its indexes. With `filledFirst` (the row is filled and
// posted before any other row is added to its table, and keeps the values
// its columns hold now) also for a keyed table led by VAZBA whose rows all
// have a lower VAZBA than the new row (or that has none): the row, blank or
// filled, goes after every row of it; and for a keyed table every column of
// whose indexes but ID holds a value already: the row, blank or filled, has
// the same place. False, nothing done, for any other table.
bool GiveNextIDUnposted(db::TTable& idTable, db::TDataSet& dataSet, std::string_view tableName,
                        bool filledFirst = false);

// The counters of a counter table held while many rows are added at once (a
// division being saved): each is read from the table once, and those that
// moved are written back by Finish (or, errors unheard, when it goes). The
// rows get the IDs AssignNextID gives them one by one, and the counter table
// ends with the same values.
class THeldIds {
 public:
  explicit THeldIds(db::TTable& idTable);
  ~THeldIds();
  THeldIds(const THeldIds&) = delete;
  THeldIds& operator=(const THeldIds&) = delete;
  // Writes back the counters that moved; an error of the table goes to the
  // caller.
  void Finish();
  db::TTable& Table() const { return ids_; }
  THeldIds* Outer() const { return outer_; }

 private:
  friend void AssignNextID(db::TTable&, db::TDataSet&, std::string_view);
  friend double TakeNextID(db::TTable&, std::string_view);
  // The counter of `key` (at most 8 characters) moved on by one (read from
  // the table at first use).
  double Next(std::string_view key);
  struct TCounter {
    double Value = 0;
    bool Moved = false;
  };
  db::TTable& ids_;
  THeldIds* outer_;
  std::map<std::string, TCounter> counters_;
  // The counters used so far, by their keys' characters packed into a
  // number (a counter stays where it is in the map): found again without a
  // search of the map.
  struct TKnown {
    uint64_t Key;
    size_t Size;
    TCounter* Counter;
  };
  std::vector<TKnown> known_;
};
// Posts the data set when it is being edited or inserted into.
void PostIfEditing(db::TDataSet& dataSet);
// The folder of the working copies: the program folder when it can be
// written, else a folder of the user's home folder.
std::string ExeDirCopyFolder();
// Copies a table with every file of its family (indexes, memos, validity
// checks) into the working folder under the same base name; returns the
// copy's path (.db).
std::string CopyTableToExeDir(const std::string& tablePath);
// Puts the working copy's family in place of the table's (written beside it
// and renamed over it, so that a failure leaves the table as it was), then
// deletes the copy. A copy-back that fails is reported ("Tabulku … nelze
// obnovit z kopie …"), leaves the table as it was, keeps the copy and gives
// false.
bool CopyTableBackFromExeDir(const std::string& tablePath);
// The message of a failed copy-back.
std::string CopyBackFailedText(const std::string& tablePath);
// Deletes the working copy of a table.
void DiscardExeDirCopy(const std::string& tablePath);
