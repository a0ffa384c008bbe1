// SQLite: running a statement with bound parameters and collecting its rows,
// and SQLite database files as SQL databases; the loader of the client
// libraries (SQLite here, libpq) on first use.
#include <dlfcn.h>

#include <algorithm>
#include <atomic>

#include "../src/MemoryTable.h"
#include "SqlEngine.h"
#include "SqliteLibrary.h"
#include "SqlText.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db::detail {

void* OpenClientLibrary(std::initializer_list<const char*> names, const char* what, std::string& error) {
  const char* why = nullptr;
  for (const char* name : names) {
    if (void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return h;
    if (!why) why = dlerror();
  }
  error = std::string(what) + " cannot be loaded";
  if (why) error += std::string(" (") + why + ")";
  return nullptr;
}

void* ClientFunction(void* library, const char* name, const char* what, std::string& error) {
  void* f = dlsym(library, name);
  if (!f && error.empty()) error = std::string(what) + " has no " + name;
  return f;
}

const SqliteLibrary& Sqlite3() {
  static const SqliteLibrary lib = [] {
    SqliteLibrary l;
    const char* what = "the SQLite library (libsqlite3)";
    if (void* h = OpenClientLibrary({"libsqlite3.so.0", "libsqlite3.so"}, what, l.error)) {
#define SX_SQLITE_LOAD(f) l.f = reinterpret_cast<decltype(&::f)>(ClientFunction(h, #f, what, l.error));
      SX_SQLITE_FUNCTIONS(SX_SQLITE_LOAD)
#undef SX_SQLITE_LOAD
    }
    return l;
  }();
  if (!lib.error.empty()) throw EDatabaseError("SQL is not available: " + lib.error + ".");
  return lib;
}

std::string StatementError(const std::string& message, const std::string& sql) {
  return message + "\nStatement: " + rtl::Trim(sql);
}

namespace {

std::atomic<int64_t> g_rowBound{TSqlStatementBounds{}.Rows};
std::atomic<int64_t> g_stepBound{TSqlStatementBounds{}.Steps};
std::atomic<int64_t> g_byteBound{TSqlStatementBounds{}.Bytes};

// SQLite's machine is watched every so many steps.
constexpr int kStepsPerWatch = 10000;

// The steps one statement has made; the statement ends once they pass the bound.
struct StepWatch {
  int64_t bound = 0;
  int64_t made = 0;
  bool ended = false;
};

int WatchSteps(void* p) {
  auto* watch = static_cast<StepWatch*>(p);
  watch->made += kStepsPerWatch;
  watch->ended = watch->made > watch->bound;
  return watch->ended ? 1 : 0;
}

// The watch on a connection while one statement runs.
struct StepWatchScope {
  sqlite3* db;
  StepWatch watch;
  StepWatchScope(sqlite3* d, int64_t bound) : db(d) {
    watch.bound = bound;
    Sqlite3().sqlite3_progress_handler(db, kStepsPerWatch, WatchSteps, &watch);
  }
  ~StepWatchScope() { Sqlite3().sqlite3_progress_handler(db, 0, nullptr, nullptr); }
  StepWatchScope(const StepWatchScope&) = delete;
  StepWatchScope& operator=(const StepWatchScope&) = delete;
};

struct Statement {
  sqlite3_stmt* st = nullptr;
  ~Statement() { Sqlite3().sqlite3_finalize(st); }
};

void Bind(sqlite3_stmt* st, int k, const Value& v) {
  std::string s;
  switch (v.kind()) {
    case Value::Kind::Null: Sqlite3().sqlite3_bind_null(st, k); return;
    case Value::Kind::Integer: Sqlite3().sqlite3_bind_int64(st, k, v.AsInteger()); return;
    case Value::Kind::Boolean: Sqlite3().sqlite3_bind_int(st, k, v.AsBoolean() ? 1 : 0); return;
    case Value::Kind::Float: Sqlite3().sqlite3_bind_double(st, k, v.AsFloat()); return;
    case Value::Kind::Bytes:
      s = v.AsText();
      Sqlite3().sqlite3_bind_blob64(st, k, s.data(), s.size(), SQLITE_TRANSIENT);
      return;
    case Value::Kind::Text: s = rtl::Cp1250ToUtf8(v.AsText()); break;
    case Value::Kind::Date: s = IsoDate(v.AsDateTime()); break;
    case Value::Kind::Time: s = IsoTime(v.AsDateTime()); break;
    case Value::Kind::DateTime: s = IsoDateTime(v.AsDateTime()); break;
  }
  Sqlite3().sqlite3_bind_text64(st, k, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

Value ColumnValue(sqlite3_stmt* st, int c) {
  switch (Sqlite3().sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return Value::Int(Sqlite3().sqlite3_column_int64(st, c));
    case SQLITE_FLOAT: return Value::Float(Sqlite3().sqlite3_column_double(st, c));
    case SQLITE_TEXT: {
      const char* p = reinterpret_cast<const char*>(Sqlite3().sqlite3_column_text(st, c));
      return Value::Text(rtl::Utf8ToCp1250(std::string_view(p, size_t(Sqlite3().sqlite3_column_bytes(st, c)))));
    }
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(Sqlite3().sqlite3_column_blob(st, c));
      return Value::Bytes(std::string(p ? p : "", size_t(Sqlite3().sqlite3_column_bytes(st, c))));
    }
    default: return Value();
  }
}

}  // namespace

// A value made to fit the field of its column; `longest` grows to the
// longest text of the column.
void FitValue(const FieldDef& def, Value& v, size_t& longest) {
  if (v.IsNull()) return;
  double d = 0;
  switch (def.type) {
    case FieldType::Alpha: case FieldType::Memo: case FieldType::FmtMemo:
      if (v.kind() != Value::Kind::Text) v = Value::Text(v.AsText());
      longest = std::max(longest, v.Chars()->size());
      break;
    case FieldType::Short: case FieldType::Long: case FieldType::AutoInc:
      if (v.kind() == Value::Kind::Float) v = Value::Int(int64_t(v.AsFloat()));
      else if (v.kind() == Value::Kind::Text) {
        try { v = Value::Int(v.AsInteger()); } catch (const Exception&) {}
      }
      break;
    case FieldType::Number: case FieldType::Currency: case FieldType::BCD:
      // A float stays as it is.
      if (v.kind() == Value::Kind::Float) break;
      try { v = Value::Float(v.AsFloat()); } catch (const Exception&) {}
      break;
    case FieldType::Logical:
      if (v.kind() == Value::Kind::Integer) v = Value::Bool(v.AsInteger() != 0);
      else if (v.kind() == Value::Kind::Text) v = Value::Bool(rtl::SameText(v.AsText(), "t") || rtl::SameText(v.AsText(), "true") || v.AsText() == "1");
      break;
    case FieldType::Date:
      if (v.kind() == Value::Kind::Text && ParseIsoDateTime(v.AsText(), d)) v = Value::Date(d);
      break;
    case FieldType::Time:
      if (v.kind() == Value::Kind::Text && ParseIsoDateTime(v.AsText(), d)) v = Value::Time(d);
      break;
    case FieldType::Timestamp:
      if (v.kind() == Value::Kind::Text && ParseIsoDateTime(v.AsText(), d)) v = Value::DateTime(d);
      break;
    default: break;
  }
}

// A text field as long as the longest text of its column (a memo beyond 255).
void FitSize(FieldDef& def, size_t longest) {
  if (def.type == FieldType::Alpha && int(longest) > def.size) {
    if (longest > 255) {
      def.type = FieldType::Memo;
      def.size = 1;
    } else {
      def.size = int(longest);
    }
  }
}

// The columns' values made to fit their fields, row by row: each row is
// gone through once for all its columns, not once a column.
void FitColumns(std::vector<FieldDef>& defs, const std::vector<bool>& declared, std::vector<Record>& rows) {
  const size_t n = defs.size();
  // A field not known from the declaration is chosen by the values.
  std::vector<size_t> chosen;
  for (size_t c = 0; c < n; ++c)
    if (!declared[c]) chosen.push_back(c);
  if (!chosen.empty()) {
    std::vector<bool> anyFloat(n), anyText(n), anyBlob(n);
    for (const Record& r : rows)
      for (size_t c : chosen) {
        switch (r[c].kind()) {
          case Value::Kind::Float: anyFloat[c] = true; break;
          case Value::Kind::Text: anyText[c] = true; break;
          case Value::Kind::Bytes: anyBlob[c] = true; break;
          default: break;
        }
      }
    for (size_t c : chosen) {
      FieldDef& def = defs[c];
      if (anyBlob[c]) def.type = FieldType::Blob;
      else if (anyText[c]) def.type = FieldType::Alpha;
      else if (anyFloat[c]) def.type = FieldType::Number;
      else def.type = FieldType::Long;
      def.size = def.type == FieldType::Alpha ? 1 : 0;
    }
  }
  std::vector<size_t> longest(n, 0);
  for (Record& r : rows)
    for (size_t c = 0; c < n; ++c) FitValue(defs[c], r[c], longest[c]);
  for (size_t c = 0; c < n; ++c) FitSize(defs[c], longest[c]);
}

std::unique_ptr<TableFile> ResultTable(const std::string& name, const SqlResult& result) {
  auto table = CreateMemoryTable(name, result.columns, 0);
  for (const Record& r : result.rows) table->Insert(r);
  return table;
}

std::unique_ptr<TableFile> ResultTable(const std::string& name, SqlResult&& result) {
  return CreateMemoryTable(name, result.columns, std::move(result.rows));
}

// Distinct names for the columns of a result ("ID", "ID_1" ...).
void NameColumns(std::vector<FieldDef>& columns) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name.empty()) columns[i].name = "COLUMN" + std::to_string(i + 1);
    std::string base = columns[i].name;
    for (int n = 1;; ++n) {
      bool clash = false;
      for (size_t j = 0; j < i; ++j)
        if (rtl::AnsiSameText(columns[j].name, columns[i].name)) clash = true;
      if (!clash) break;
      columns[i].name = base + "_" + std::to_string(n);
    }
  }
}

SqlResult RunSqlite(sqlite3* db, const std::string& sql, const std::vector<SqlParam>& params, SqliteHooks& hooks) {
  if (!TrailingStatements(sql).empty())
    throw EDatabaseError(StatementError("Only one statement can be run at a time", sql), DbError::InvalidOperation);
  std::vector<std::string> names;
  std::string text = ReplaceParamMarkers(sql, names, [](int k) { return "?" + std::to_string(k); });
  std::string utf8 = rtl::Cp1250ToUtf8(text);
  Statement st;
  std::vector<std::string> resolved;
  for (;;) {
    hooks.pending = nullptr;
    int rc = Sqlite3().sqlite3_prepare_v2(db, utf8.c_str(), int(utf8.size()), &st.st, nullptr);
    if (rc == SQLITE_OK) break;
    if (hooks.pending) std::rethrow_exception(hooks.pending);
    std::string msg = Sqlite3().sqlite3_errmsg(db);
    const std::string noTable = "no such table: ";
    if (msg.rfind(noTable, 0) == 0) {
      std::string name = rtl::Utf8ToCp1250(msg.substr(noTable.size()));
      bool again = std::find(resolved.begin(), resolved.end(), name) != resolved.end();
      if (!again && hooks.ResolveTable(name)) {
        resolved.push_back(name);
        continue;
      }
      throw EDatabaseError(StatementError("Table does not exist: " + name, sql), DbError::TableNotFound);
    }
    throw EDatabaseError(StatementError(rtl::Utf8ToCp1250(msg), sql));
  }
  if (!st.st) throw EDatabaseError(StatementError("Empty statement", sql), DbError::InvalidOperation);
  for (size_t k = 0; k < names.size(); ++k) {
    auto it = std::find_if(params.begin(), params.end(), [&](const SqlParam& p) { return rtl::AnsiSameText(p.name, names[k]); });
    if (it == params.end())
      throw EDatabaseError(StatementError("No value for parameter '" + names[k] + "'", sql), DbError::InvalidOperation);
    Bind(st.st, int(k) + 1, it->value);
  }
  SqlResult result;
  int n = Sqlite3().sqlite3_column_count(st.st);
  result.hasRows = n > 0;
  std::vector<bool> declared(size_t(n), false);
  for (int c = 0; c < n; ++c) {
    FieldDef def;
    const char* nm = Sqlite3().sqlite3_column_name(st.st, c);
    def.name = rtl::Utf8ToCp1250(nm ? nm : "");
    const char* decl = Sqlite3().sqlite3_column_decltype(st.st, c);
    declared[size_t(c)] = decl && FieldFromDeclaredType(decl, def);
    result.columns.push_back(def);
  }
  // A statement that runs past its steps, or gathers more rows or bytes
  // than its bounds (a view over a query that never ends, rows of huge
  // values), is ended and told.
  const int64_t rowBound = g_rowBound.load();
  const int64_t byteBound = g_byteBound.load();
  int64_t bytes = 0;
  // No one value may pass the bound either: SQLite refuses to make it
  // (a zeroblob is never spelled out).
  Sqlite3().sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(std::clamp<int64_t>(byteBound, 1, INT32_MAX)));
  auto ended = [&](int64_t bound, const char* what) {
    return EDatabaseError(StatementError(rtl::Utf8ToCp1250("Dotaz byl ukončen: vrátil více než ") +
                                             std::to_string(bound) + rtl::Utf8ToCp1250(what) +
                                             rtl::Utf8ToCp1250(", víc, než dotaz nad daty smí. Data databáze "
                                                               "nejsou v pořádku."),
                                         sql),
                          DbError::General);
  };
  StepWatchScope steps(db, g_stepBound.load());
  for (;;) {
    hooks.pending = nullptr;
    int rc = Sqlite3().sqlite3_step(st.st);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      if (hooks.pending) std::rethrow_exception(hooks.pending);
      if (rc == SQLITE_TOOBIG) throw ended(byteBound, " bajtů");
      if (steps.watch.ended)
        throw EDatabaseError(StatementError(rtl::Utf8ToCp1250("Dotaz byl ukončen: běžel déle, než dotaz nad daty smí (více než ") +
                                                std::to_string(steps.watch.bound) +
                                                rtl::Utf8ToCp1250(" kroků). Data databáze nejsou v pořádku."),
                                            sql),
                             DbError::General);
      throw EDatabaseError(StatementError(rtl::Utf8ToCp1250(Sqlite3().sqlite3_errmsg(db)), sql));
    }
    if (int64_t(result.rows.size()) >= rowBound) throw ended(rowBound, " řádků");
    // A value's size is known before its bytes are fetched.
    for (int c = 0; c < n; ++c) {
      const int type = Sqlite3().sqlite3_column_type(st.st, c);
      if (type == SQLITE_TEXT || type == SQLITE_BLOB) bytes += Sqlite3().sqlite3_column_bytes(st.st, c);
    }
    if (bytes > byteBound) throw ended(byteBound, " bajtů");
    Record r;
    r.reserve(size_t(n));
    for (int c = 0; c < n; ++c) r.push_back(ColumnValue(st.st, c));
    result.rows.push_back(std::move(r));
  }
  FitColumns(result.columns, declared, result.rows);
  NameColumns(result.columns);
  result.rowsAffected = result.hasRows ? int64_t(result.rows.size()) : Sqlite3().sqlite3_changes64(db);
  return result;
}

// ---- SQLite database files ------------------------------------------------

namespace {

// The oldest library that keeps a file's schema from being trusted
// (SQLITE_DBCONFIG_TRUSTED_SCHEMA); defensive mode is older.
constexpr int kOldestSqlite = 3031000;

class SqliteConnection final : public SqlConnection {
 public:
  SqliteConnection(const std::string& path, const std::string& owner, bool readOnly) : path_(path), owner_(owner) {
    if (Sqlite3().sqlite3_libversion_number() < kOldestSqlite)
      throw EDatabaseError(rtl::Utf8ToCp1250("Knihovna SQLite v systému je starší než verze 3.31 a neumí databázový "
                                             "soubor otevřít bezpečně; databáze nebyla otevřena.") +
                           "\nFile: " + path);
    std::string native = rtl::LocalPath(path);
    // A database that is only read is opened read-only: a missing file is
    // not made by a read. One opened for changes is made when missing.
    if (!readOnly) {
      std::string folder = rtl::ExtractFilePath(native);
      if (!folder.empty()) rtl::ForceDirectories(folder);
    }
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = Sqlite3().sqlite3_open_v2(native.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) Refuse(db_ ? Sqlite3().sqlite3_errmsg(db_) : nullptr);
    Sqlite3().sqlite3_busy_timeout(db_, 5000);
    // The file may come from elsewhere: its schema cannot be changed behind
    // SQLite's back (defensive), and its views and triggers call no function
    // that reaches beyond the database (its schema is not trusted).
    int defensive = 0, trusted = 1;
    if (Sqlite3().sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK || defensive != 1 ||
        Sqlite3().sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trusted) != SQLITE_OK || trusted != 0)
      Refuse("the connection cannot be made defensive");
  }
  ~SqliteConnection() override {
    if (!Sqlite3().sqlite3_get_autocommit(db_)) Sqlite3().sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Sqlite3().sqlite3_close(db_);
  }

  SqlResult Execute(const std::string& sql, const std::vector<SqlParam>& params) override {
    std::string text = NormalizeDialect(ReplaceOwnerQualifier(sql, owner_, ""));
    // A transaction begins with the first statement that may write. A query
    // read before that holds no lock once its rows are read, so that another
    // connection to the file (a second window, the target of a copy) can
    // commit meanwhile; the file allows one writer, and readers inside an
    // open transaction would keep it from committing.
    if (Sqlite3().sqlite3_get_autocommit(db_) && !ReadsOnly(text)) Exec("BEGIN");
    SqliteHooks hooks;
    return RunSqlite(db_, text, params, hooks);
  }
  void Commit() override {
    if (!Sqlite3().sqlite3_get_autocommit(db_)) Exec("COMMIT");
  }
  void Rollback() override {
    if (!Sqlite3().sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  }

 private:
  [[noreturn]] void Refuse(const char* why) {
    std::string msg = why ? why : "out of memory";
    Sqlite3().sqlite3_close(db_);
    db_ = nullptr;
    throw EDatabaseError("Cannot open the database file: " + rtl::Utf8ToCp1250(msg) + ".\nFile: " + path_);
  }
  static bool ReadsOnly(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n(");
    return i != std::string::npos && text.size() - i >= 6 && rtl::AnsiSameText(text.substr(i, 6), "SELECT");
  }
  void Exec(const char* sql) {
    char* err = nullptr;
    if (Sqlite3().sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "error";
      Sqlite3().sqlite3_free(err);
      throw EDatabaseError(rtl::Utf8ToCp1250(msg) + ".\nFile: " + path_);
    }
  }
  std::string path_, owner_;
  sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqliteDatabase(const std::string& path, const std::string& owner, bool readOnly) {
  return std::make_unique<SqliteConnection>(path, owner, readOnly);
}

}  // namespace db::detail

namespace db {

TSqlStatementBounds SqlStatementBounds() {
  return {detail::g_rowBound.load(), detail::g_stepBound.load(), detail::g_byteBound.load()};
}

void SetSqlStatementBounds(TSqlStatementBounds bounds) {
  detail::g_rowBound = bounds.Rows;
  detail::g_stepBound = bounds.Steps;
  detail::g_byteBound = bounds.Bytes;
}

}  // namespace db
