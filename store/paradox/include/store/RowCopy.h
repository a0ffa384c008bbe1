#pragma once
// Copying one row between two tables of possibly different ages: the values
// go by field position where the names agree, else by name; columns the
// target lacks can be added to it (ALTER TABLE ... ADD) after a question.
// Ordimar and the main data program both copy rows this way.
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "rtl/Exception.h"

namespace db {
class TQuery;
class TTable;
}  // namespace db

// A row that could not be copied although the target has every column (a
// value that does not convert); the inserted row was discarded.
class ERowCopyError : public Exception {
 public:
  using Exception::Exception;
};

// KopirujRadek inside a save (db::TSaveJournal) found columns the target
// lacks: a table's structure never changes inside a save, so nothing is
// asked or added there; the row is discarded and this raised. The caller
// lets its save be put back, repairs the columns (DoplnChybejiciSloupce)
// and starts its copy again.
class EMissingColumns : public Exception {
 public:
  EMissingColumns(db::TTable& source, db::TTable& target, db::TQuery* query, std::vector<std::string> messages)
      : Exception(messages.empty() ? std::string() : messages.front()),
        Source(&source), Target(&target), Query(query), Messages(std::move(messages)) {}
  db::TTable* Source;
  db::TTable* Target;
  db::TQuery* Query;
  std::vector<std::string> Messages;  // "V tabulce … chybí sloupec …", in field order
};

// The missing columns outside any save: the messages shown, the question
// "Mám doplnit chybějící sloupečky do tabulky …?" asked, and on yes the
// columns added (DoplnSloupce). False when the user refuses.
bool DoplnChybejiciSloupce(const EMissingColumns& missing);

// The SQL type text of a column added for a source field of `type`; `dataSize`
// is the field's data size (a string's width plus one).
std::string NazevTypuPole(db::TFieldType type, int dataSize = 0);
std::string NazevTypuPole(const db::TField& field);

// The table name an SQL statement addresses `table` by: the file name without
// its extension when that is a plain name, else the quoted path.
std::string SqlTableName(const db::TTable& table);

// Inserts a new row into Target holding the values of Source's current row
// and leaves Target in insert state; true when done. A missing column is
// reported ("V tabulce … chybí sloupec …") and the question "Mám doplnit
// chybějící sloupečky do tabulky …?" asked: yes adds the columns
// (DoplnSloupce) and starts again; no discards the row and gives false (the
// caller ends the program); inside a save EMissingColumns is raised
// instead. Values that do not convert while no column is
// missing discard the row and raise ERowCopyError. `query` runs the ALTER
// statements (pointed at the target's database); none: a query of its own.
bool KopirujRadek(db::TTable& Source, db::TTable& Target, db::TQuery* query = nullptr);

// Adds to Target every column of Source it lacks, the last missing one
// first, one ALTER TABLE statement per column; the target is closed before
// each statement and opened again after it.
void DoplnSloupce(db::TTable& Source, db::TTable& Target, db::TQuery* query = nullptr);

// Opens both tables and appends every row of Source to Target, each copied
// by KopirujRadek and posted; true when all rows are stored. When the user
// refuses to add a missing column the half-inserted row is already
// discarded: nothing more is appended, "Chybějící sloupečky nebyly
// doplněny. Kopírování řádků bylo přerušeno." is shown and false returned,
// so that the calling dialog stays open.
bool CopyAllRows(db::TTable& Source, db::TTable& Target, db::TQuery* query = nullptr);
