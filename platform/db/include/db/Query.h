#pragma once
// Queries: an SQL statement over the tables of a folder (local SQL) or on an
// SQL database, with bound parameters. A query that gives rows is read like a
// table: fields, navigation, bookmarks and Locate work on its rows.
//
// DatabaseName chooses where the statement runs:
//   - empty: local SQL; tables are quoted file paths ('C:\data\P0110.DBF');
//   - a database of the session, or an alias of the settings file: its folder
//     (local SQL over the tables named in the statement), or its SQL database;
//   - a folder.
// Parameters are written ":name" in the statement and given through
// ParamByName; a value never becomes part of the statement's text.
#include <string>
#include <vector>

#include "db/DataSet.h"
#include "rtl/StringList.h"

namespace db {

class TDatabase;
class TSession;

class TParam {
 public:
  std::string Name;
  db::Value Value;

  bool IsNull() const { return Value.IsNull(); }
  void Clear() { Value = db::Value(); }
  // An empty text is an empty text, not null (Clear gives null).
  void SetAsString(const std::string& v) { Value = db::Value::Text(v); }
  void SetAsInteger(int64_t v) { Value = db::Value::Int(v); }
  void SetAsFloat(double v) { Value = db::Value::Float(v); }
  void SetAsBoolean(bool v) { Value = db::Value::Bool(v); }
  // Day counts, as TField's date values.
  void SetAsDate(double days) { Value = db::Value::Date(days); }
  void SetAsDateTime(double days) { Value = db::Value::DateTime(days); }
};

class TParams {
 public:
  int Count() const { return int(items_.size()); }
  TParam& operator[](int i) { return items_.at(size_t(i)); }
  const TParam& operator[](int i) const { return items_.at(size_t(i)); }
  // Without regard to case; nullptr when none.
  TParam* FindParam(std::string_view name);
  // The parameter of that name, added when missing.
  TParam& ParamByName(std::string_view name);
  void Clear() { items_.clear(); }

 private:
  std::vector<TParam> items_;
};

class TQuery : public TDataSet {
  SX_CLASS(TQuery)
 public:
  explicit TQuery(TSession* session = nullptr);
  ~TQuery() override;

  // Changed only on a closed query.
  std::string GetDatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  TStringList SQL;
  TParams Params;
  TParam& ParamByName(std::string_view name) { return Params.ParamByName(name); }
  // The statement as the error log shows it, with its values written in
  // (the statement itself holds only parameter markers); empty: the log
  // shows SQL. Never run.
  TStringList LogText;

  // Runs a statement that gives no rows (INSERT, UPDATE, DELETE, ALTER,
  // CREATE ...). Errors raise EDatabaseError with the engine's message.
  void ExecSQL();
  // Rows changed by the last ExecSQL (rows read by the last Open).
  int64_t RowsAffected() const { return rowsAffected_; }
  // The database the query runs on (nullptr for local SQL on a folder).
  TDatabase* Database() const;

 protected:
  std::shared_ptr<TableHandle> OpenHandle() override;
  void CloseHandle() override;
  bool ReadOnlyView() const override { return true; }

 private:
  friend class TDatabase;
  struct Run;
  Run Execute();
  TSession* session_;
  TDatabase* database_ = nullptr;  // the database of the open query
  std::string databaseName_;
  int64_t rowsAffected_ = 0;
};

// Rows local SQL gives for a statement over one table file, worked out from
// the file without the SQL engine: a read-only data set.
class TTableFileRows : public TDataSet {
 public:
  ~TTableFileRows() override;
  // Changed only on a closed data set.
  std::string TablePath;

 protected:
  void CloseHandle() override {}
  bool ReadOnlyView() const override { return true; }
};

// The rows local SQL gives for "SELECT * FROM '<TablePath>' ORDER BY
// <SortKeys>" (the same columns, values and order; rows equal on every key
// keep the table's order). Opening raises EDatabaseError where the
// statement would fail: no such table, no such column.
class TSortedTableRows : public TTableFileRows {
  SX_CLASS(TSortedTableRows)
 public:
  // Changed only on a closed data set.
  std::vector<std::string> SortKeys;

 protected:
  std::shared_ptr<TableHandle> OpenHandle() override;
};

// The rows local SQL gives for "SELECT DISTINCT <Column> FROM '<TablePath>'"
// (the column's values each once, as the column's collation tells values
// equal, in the order of their first rows). Opening raises EDatabaseError
// where the statement would fail: no such table, no such column.
class TDistinctTableValues : public TTableFileRows {
  SX_CLASS(TDistinctTableValues)
 public:
  // Changed only on a closed data set.
  std::string Column;

 protected:
  std::shared_ptr<TableHandle> OpenHandle() override;
};

// Runs the query's statement; a failure is appended to the error log
// (ChybyORA.TXT) and swallowed: an empty line, a line "****", and the lines
// of the query's LogText, or of the statement as it stands without one. Returns whether the statement succeeded.
bool ExecSQLWithLog(TQuery& query);
// What one statement run on SQLite (a database file, local SQL over the
// table files) may take: the rows its result gathers and the bytes of their
// texts and blobs, and the steps of SQLite's machine, which bound the time
// it runs and what it builds up in memory and temporary files. A statement
// past any ends with a message (EDatabaseError); a query over a view that
// never ends, or rows of huge values, cannot hold the program. Settable (a
// test lowers them).
struct TSqlStatementBounds {
  int64_t Rows = 5000000;
  int64_t Steps = 1000000000;
  int64_t Bytes = int64_t(512) << 20;
};
TSqlStatementBounds SqlStatementBounds();
void SetSqlStatementBounds(TSqlStatementBounds bounds);

// The error log: ChybyORA.TXT in the program's folder, or in the home folder
// when the program's folder cannot be written; settable.
std::string SqlErrorLogFile();
void SetSqlErrorLogFile(std::string path);

}  // namespace db
