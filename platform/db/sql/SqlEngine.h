#pragma once
// The engines behind TQuery and the SQL databases: local SQL over the table
// files (SQLite with a virtual-table module), SQLite database files and
// PostgreSQL servers. Texts cross this boundary in code page 1250.
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "db/Aliases.h"
#include "db/TableFile.h"
#include "db/Value.h"

struct sqlite3;

namespace db::detail {

struct SqlParam {
  std::string name;
  Value value;
};

struct SqlResult {
  bool hasRows = false;  // the statement gives rows (a SELECT)
  std::vector<FieldDef> columns;
  std::vector<Record> rows;
  int64_t rowsAffected = 0;
};

// A memory table holding the rows of a result.
std::unique_ptr<TableFile> ResultTable(const std::string& name, const SqlResult& result);
// The same, taking the result's rows.
std::unique_ptr<TableFile> ResultTable(const std::string& name, SqlResult&& result);

// Runs one statement over the tables of `folder` (tables named by quoted
// paths need no folder). ALTER TABLE restructures the table file.
SqlResult RunLocalSql(const std::string& sql, const std::string& folder, const std::vector<SqlParam>& params);

// A result's values made to fit the fields of their columns (a field not
// known from the declared type chosen by the values); distinct column names.
void FitColumns(std::vector<FieldDef>& defs, const std::vector<bool>& declared, std::vector<Record>& rows);
void NameColumns(std::vector<FieldDef>& columns);
// The same for one value of a column whose field is known, and the text
// field's size after the longest text of its column.
void FitValue(const FieldDef& def, Value& v, size_t& longest);
void FitSize(FieldDef& def, size_t longest);

// What local SQL gives for "SELECT * FROM '<table>' ORDER BY <keys>", read
// from the table file without the engine: the same columns and values, the
// rows in the same order.
SqlResult SortedTableRows(const std::string& table, const std::vector<std::string>& keys);
// The same for "SELECT DISTINCT <column> FROM '<table>'".
SqlResult DistinctTableValues(const std::string& table, const std::string& column);

// A connection to an SQL database. Nothing is committed by itself: the
// first statement opens a transaction that lasts until Commit or Rollback;
// closing the connection rolls back what was not committed.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlResult Execute(const std::string& sql, const std::vector<SqlParam>& params) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// `owner`: the alias name; a table qualified with it ("DAZ.T_LHC") is the
// table of this database file. `readOnly`: the file is only read (opened
// read-only, never made); else it is made when missing. Either way the
// connection is defensive and does not trust the file's schema, and a
// library older than 3.31 is refused.
std::unique_ptr<SqlConnection> OpenSqliteDatabase(const std::string& path, const std::string& owner = {},
                                                  bool readOnly = false);
// A table qualified with the alias name is looked up in the alias's schema
// when the alias names one (else the server resolves the qualifier).
std::unique_ptr<SqlConnection> OpenPostgres(const AliasInfo& alias, const std::string& user, const std::string& password);

// Shared by the two SQLite engines: runs one statement (normalized, code
// page 1250) on `db`. ResolveTable is asked for every table the statement
// names that the database lacks; an error raised inside a callback of the
// database is kept in `pending` and raised in place of the engine's message.
struct SqliteHooks {
  virtual ~SqliteHooks() = default;
  virtual bool ResolveTable(const std::string& name) { return false; }
  std::exception_ptr pending;
};
SqlResult RunSqlite(sqlite3* db, const std::string& sql, const std::vector<SqlParam>& params, SqliteHooks& hooks);

// Client libraries (SQLite, libpq) loaded on first use and kept to the end of
// the process: the first of `names` that loads, null with `error` saying why
// when none does; a function of it, null with `error` set (when it is still
// empty) when the library lacks it. `what` names the library in `error`.
void* OpenClientLibrary(std::initializer_list<const char*> names, const char* what, std::string& error);
void* ClientFunction(void* library, const char* name, const char* what, std::string& error);

// The message of a failed statement: the engine's text and the statement.
std::string StatementError(const std::string& message, const std::string& sql);

}  // namespace db::detail
