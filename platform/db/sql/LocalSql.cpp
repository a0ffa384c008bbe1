// Local SQL over the table files: every table a statement names becomes a
// virtual table of an in-memory SQLite database, reading and writing through
// the table file the session shares with the open data sets. ALTER TABLE is
// carried out by restructuring the table file.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "../src/FieldValues.h"
#include "SqlEngine.h"
#include "SqliteLibrary.h"
#include "SqlText.h"
#include "db/Errors.h"
#include "db/Session.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db::detail {

namespace {

bool IsPathLike(const std::string& name) {
  return name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
         !rtl::ExtractFileExt(name).empty();
}

// The file of a table named in a statement: a path (relative ones in the
// folder), or a table name in the folder (.DB, else .DBF).
std::string ResolveTablePath(const std::string& name, const std::string& folder) {
  std::string n = rtl::Trim(name);
  bool absolute = !n.empty() && (rtl::IsPathSeparator(n[0]) || (n.size() > 1 && n[1] == ':'));
  std::string path = (absolute || folder.empty()) ? n : rtl::IncludeTrailingPathDelimiter(folder) + n;
  if (!IsPathLike(n) || rtl::ExtractFileExt(n).empty()) {
    if (rtl::FileExists(path + ".DB")) return path + ".DB";
    if (rtl::FileExists(path + ".DBF")) return path + ".DBF";
    throw EDatabaseError("Table does not exist: " + name + (folder.empty() ? "" : ".\nFolder: " + folder), DbError::TableNotFound);
  }
  if (!rtl::FileExists(path)) throw EDatabaseError("Table does not exist.\nTable: " + path, DbError::TableNotFound);
  return path;
}

// ---- collation -------------------------------------------------------------

// Texts of the tables sort as the Czech collation sorts them; texts that it
// takes for equal are told apart by their bytes, so "=" stays exact.
int CompareCzechText(const std::string& x, const std::string& y) {
  int c = rtl::AnsiCompareStr(x, y);
  if (c == 0) c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Whether a text is made of the digits 0 to 9 alone.
bool OnlyDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int CompareCzech(void*, int la, const void* a, int lb, const void* b) {
  const std::string_view x(static_cast<const char*>(a), size_t(la)), y(static_cast<const char*>(b), size_t(lb));
  // Texts of digits alone (division and compartment numbers, the most
  // common keys) sort by their bytes under the Czech rules too: the digits
  // weigh in their own order and a text that begins another comes first.
  if (OnlyDigits(x) && OnlyDigits(y)) {
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  return CompareCzechText(rtl::Utf8ToCp1250(std::string_view(static_cast<const char*>(a), size_t(la))),
                          rtl::Utf8ToCp1250(std::string_view(static_cast<const char*>(b), size_t(lb))));
}

// ---- the virtual-table module --------------------------------------------

struct Engine;

// The lookup key of a value: numbers (and numeric texts of number columns)
// by their value, texts by their bytes. Empty when the value cannot be
// looked up (the scan then gives every row).
std::optional<std::string> LookupKey(bool numericColumn, const Value& v) {
  if (v.IsNull()) return std::nullopt;
  if (numericColumn) {
    try {
      double d = v.AsFloat();
      return "n" + std::to_string(d);
    } catch (const Exception&) {
      return std::nullopt;
    }
  }
  if (v.kind() != Value::Kind::Text) return std::nullopt;
  return "t" + v.AsText();
}

bool NumericField(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Short: case FieldType::Long: case FieldType::AutoInc: case FieldType::Number:
    case FieldType::Currency: case FieldType::BCD: return true;
    default: return false;
  }
}

struct VTab : sqlite3_vtab {
  Engine* engine = nullptr;
  std::string path;
  std::shared_ptr<TableHandle> handle;
  // The rows as the last scan saw them; rowid k is row k - 1. Rows deleted
  // by the running statement are empty.
  std::vector<std::optional<Record>> rows;
  bool fresh = false;
  uint64_t seenChanges = 0;
  int64_t deleted = 0;  // rows deleted since the scan (to find the others)
  bool written = false;
  // The columns the statement's scans may read (bit c for column c, bit 63
  // for every column from the 64th on), and those the rows of the last scan
  // hold: a statement that only reads keeps the columns it reads.
  uint64_t used = 0;
  uint64_t held = ~uint64_t(0);
  bool Holds(int col) const { return (held >> std::min(col, 63)) & 1; }
  // A statement that only reads and reads whole rows reads each row when a
  // column of it is first asked for (a lookup's scan reads the rows it
  // finds); read[k]: row k is read (the others are empty records). Its
  // scan covers the table's `lazyCount` rows, and `rows` and `read` grow
  // as far as the scan has come, never sized by the count in advance.
  bool lazy = false;
  size_t lazyCount = 0;
  std::vector<bool> read;
  // The row not read whose one column was last given alone: a scan that
  // tests one column of a row and moves on reads only that column.
  size_t peeked = ~size_t(0);
  // The rows a scan goes through.
  size_t Count() const { return lazy ? lazyCount : rows.size(); }
  // Row k of a lazy scan given its place (an empty record, not read).
  void Reach(size_t k) {
    if (k < rows.size()) return;
    rows.resize(k + 1, Record());
    read.resize(k + 1, false);
  }
  // Row k whole (read now if it was not).
  const Record& Whole(size_t k) {
    if (lazy) Reach(k);
    Record& r = *rows[k];
    if (lazy && !read[k]) {
      r = File().Read(int64_t(k));
      read[k] = true;
    }
    return r;
  }
  // The value of column `col` of row k as the whole row gives it.
  Value At(size_t k, int col) {
    if (lazy && (k >= read.size() || !read[k])) return File().Get(int64_t(k), col);
    const Record& r = *rows[k];
    return size_t(col) < r.size() ? r[size_t(col)] : Value();
  }
  // Per column: the rows of each lookup key (built on first use).
  std::map<int, std::unordered_map<std::string, std::vector<size_t>>> lookups;

  TableFile& File() const { return *handle->file; }
};

struct Cursor : sqlite3_vtab_cursor {
  size_t at = 0;
  const std::vector<size_t>* only = nullptr;  // the rows of a lookup, else every row
  size_t k = 0;
  bool none = false;  // a lookup that found nothing
};

struct Engine : SqliteHooks {
  sqlite3* db = nullptr;
  std::string folder;
  std::vector<std::string> paths;  // the files of the virtual tables, by the number in their arguments
  std::vector<VTab*> tabs;
  // The statement only reads (a SELECT).
  bool readOnly = false;

  bool ResolveTable(const std::string& name) override;
};

int Fail(sqlite3_vtab* tab, Engine* engine) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (engine) engine->pending = std::current_exception();
    if (tab) {
      Sqlite3().sqlite3_free(tab->zErrMsg);
      tab->zErrMsg = Sqlite3().sqlite3_mprintf("%s", rtl::Cp1250ToUtf8(e.what()).c_str());
    }
  } catch (...) {
    if (engine) engine->pending = std::current_exception();
  }
  return SQLITE_ERROR;
}

std::string Quoted(const std::string& utf8) { return QuoteName(utf8); }

std::string DeclaredType(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Alpha: return "CHAR(" + std::to_string(f.size) + ") COLLATE CZECH";
    case FieldType::Memo: case FieldType::FmtMemo: return "CLOB COLLATE CZECH";
    case FieldType::Short: return "SMALLINT";
    case FieldType::Long: case FieldType::AutoInc: return "INTEGER";
    case FieldType::Number: return "FLOAT";
    case FieldType::Currency: return "MONEY";
    case FieldType::BCD: return "NUMERIC";
    case FieldType::Logical: return "BOOLEAN";
    case FieldType::Date: return "DATE";
    case FieldType::Time: return "TIME";
    case FieldType::Timestamp: return "TIMESTAMP";
    default: return "BLOB";
  }
}

int Connect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** err) {
  auto* engine = static_cast<Engine*>(aux);
  auto tab = std::make_unique<VTab>();
  tab->engine = engine;
  try {
    size_t k = argc > 3 ? size_t(std::atoi(argv[3])) : engine->paths.size();
    if (k >= engine->paths.size()) throw EDatabaseError("Local SQL: no table for a virtual table");
    tab->path = engine->paths[k];
    if (engine->readOnly) {
      // A statement that only reads opens its tables for reading: read
      // through a window, never held whole.
      tab->handle = Session().AcquireTable(tab->path, OpenMode::ReadOnly);
    } else {
      try {
        tab->handle = Session().AcquireTable(tab->path, OpenMode::Shared);
      } catch (const ELockError&) {
        throw;
      } catch (const EDatabaseError&) {
        // A table in a read-only folder can still be read.
        tab->handle = Session().AcquireTable(tab->path, OpenMode::ReadOnly);
      }
    }
    std::string decl = "CREATE TABLE x(";
    const auto& fields = tab->File().Fields();
    for (size_t i = 0; i < fields.size(); ++i)
      decl += (i ? ", " : "") + Quoted(rtl::Cp1250ToUtf8(fields[i].name)) + " " + DeclaredType(fields[i]);
    decl += ")";
    int rc = Sqlite3().sqlite3_declare_vtab(db, decl.c_str());
    if (rc != SQLITE_OK) throw EDatabaseError("Local SQL cannot use the table.\nTable: " + tab->path);
  } catch (...) {
    if (tab->handle) Session().ReleaseTable(tab->handle);
    Fail(nullptr, engine);
    try {
      throw;
    } catch (const std::exception& e) {
      *err = Sqlite3().sqlite3_mprintf("%s", rtl::Cp1250ToUtf8(e.what()).c_str());
    } catch (...) {
    }
    return SQLITE_ERROR;
  }
  engine->tabs.push_back(tab.get());
  *out = tab.release();
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* v) {
  auto* tab = static_cast<VTab*>(v);
  auto& tabs = tab->engine->tabs;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), tab), tabs.end());
  try {
    if (tab->written && tab->handle) tab->File().Flush();
  } catch (...) {
    Fail(nullptr, tab->engine);
  }
  if (tab->handle) Session().ReleaseTable(tab->handle);
  delete tab;
  return SQLITE_OK;
}

// An equality on a column ("O.ID = D.VAZBA" in a join, "VAZBA = 11") is
// served by a lookup of the rows with that value; SQLite checks every row it
// gets again, so the lookup only has to be generous.
int BestIndex(sqlite3_vtab* v, sqlite3_index_info* info) {
  auto* tab = static_cast<VTab*>(v);
  double n = double(tab->File().RecordCount()) + 1;
  tab->used |= info->colUsed;
  info->idxNum = -1;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ || c.iColumn < 0) continue;
    info->idxNum = c.iColumn;
    tab->used |= uint64_t(1) << std::min(c.iColumn, 63);
    info->aConstraintUsage[i].argvIndex = 1;
    info->aConstraintUsage[i].omit = 0;
    info->estimatedCost = 10 + n / 100;
    info->estimatedRows = 10;
    return SQLITE_OK;
  }
  info->estimatedCost = n;
  info->estimatedRows = sqlite3_int64(n);
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
  *out = new Cursor();
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* c) {
  delete static_cast<Cursor*>(c);
  return SQLITE_OK;
}

void Skip(VTab* tab, Cursor* cur) {
  if (tab->lazy) {
    // Rows of a lazy scan are never deleted by the statement.
    if (cur->only) cur->at = cur->k < cur->only->size() ? (*cur->only)[cur->k] : tab->Count();
    if (cur->at < tab->Count()) tab->Reach(cur->at);
    return;
  }
  if (cur->only) {
    while (cur->k < cur->only->size() && !tab->rows[(*cur->only)[cur->k]]) ++cur->k;
    cur->at = cur->k < cur->only->size() ? (*cur->only)[cur->k] : tab->rows.size();
    return;
  }
  while (cur->at < tab->rows.size() && !tab->rows[cur->at]) ++cur->at;
}

Value FromSqlite(sqlite3_value* v);

int Filter(sqlite3_vtab_cursor* c, int idxNum, const char*, int argc, sqlite3_value** argv) {
  auto* cur = static_cast<Cursor*>(c);
  auto* tab = static_cast<VTab*>(c->pVtab);
  try {
    const TableFile& f = tab->File();
    uint64_t held = tab->engine->readOnly ? tab->used : ~uint64_t(0);
    // Every column read: the whole rows, read as such.
    if (f.FieldCount() < 64 && held == (held | ((uint64_t(1) << f.FieldCount()) - 1))) held = ~uint64_t(0);
    if (!tab->fresh || f.ChangeCount() != tab->seenChanges || (held & ~tab->held)) {
      // The rows are held as they are read: what a table's header counts
      // sizes nothing in advance.
      tab->rows.clear();
      tab->lookups.clear();
      tab->held = held;
      tab->lazy = false;
      tab->lazyCount = 0;
      tab->read.clear();
      tab->peeked = ~size_t(0);
      if (held == ~uint64_t(0) && tab->engine->readOnly) {
        // Read when first asked for.
        tab->lazyCount = size_t(f.RecordCount());
        tab->lazy = true;
      } else if (held == ~uint64_t(0)) {
        for (int64_t i = 0; i < f.RecordCount(); ++i) tab->rows.emplace_back(f.Read(i));
      } else {
        // Only the columns read, each as the whole row would give it; a row
        // ends with the last column read (the others are never asked of it).
        std::vector<int> columns;
        for (int c = 0; c < f.FieldCount(); ++c)
          if (tab->Holds(c)) columns.push_back(c);
        const size_t width = columns.empty() ? 0 : size_t(columns.back()) + 1;
        for (int64_t i = 0; i < f.RecordCount(); ++i) {
          Record& r = tab->rows.emplace_back(Record(width)).value();
          for (int c : columns) r[size_t(c)] = f.Get(i, c);
        }
      }
      tab->fresh = true;
      tab->seenChanges = f.ChangeCount();
      tab->deleted = 0;
    }
    cur->at = 0;
    cur->k = 0;
    cur->only = nullptr;
    FieldType type = idxNum >= 0 && idxNum < f.FieldCount() ? f.Fields()[size_t(idxNum)].type : FieldType::Blob;
    bool numeric = NumericField(FieldDef{"", type, 0, 0});
    if (argc == 1 && (numeric || type == FieldType::Alpha)) {
      if (auto key = LookupKey(numeric, FromSqlite(argv[0]))) {
        auto [it, made] = tab->lookups.try_emplace(idxNum);
        if (made)
          for (size_t r = 0; r < tab->Count(); ++r)
            if (tab->lazy || tab->rows[r])
              if (auto k = LookupKey(numeric, tab->At(r, idxNum))) it->second[*k].push_back(r);
        static const std::vector<size_t> kNone;
        auto hit = it->second.find(*key);
        cur->only = hit == it->second.end() ? &kNone : &hit->second;
      } else if (Sqlite3().sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        static const std::vector<size_t> kNone;
        cur->only = &kNone;  // nothing equals null
      }
    }
    Skip(tab, cur);
    return SQLITE_OK;
  } catch (...) {
    return Fail(tab, tab->engine);
  }
}

int Next(sqlite3_vtab_cursor* c) {
  auto* cur = static_cast<Cursor*>(c);
  if (cur->only) ++cur->k;
  else ++cur->at;
  Skip(static_cast<VTab*>(c->pVtab), cur);
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* c) {
  auto* cur = static_cast<Cursor*>(c);
  return cur->at >= static_cast<VTab*>(c->pVtab)->Count();
}

void SetSqlResult(sqlite3_context* ctx, const Value& v) {
  std::string s;
  switch (v.kind()) {
    case Value::Kind::Null: Sqlite3().sqlite3_result_null(ctx); return;
    case Value::Kind::Integer: Sqlite3().sqlite3_result_int64(ctx, v.AsInteger()); return;
    case Value::Kind::Boolean: Sqlite3().sqlite3_result_int(ctx, v.AsBoolean() ? 1 : 0); return;
    case Value::Kind::Float: Sqlite3().sqlite3_result_double(ctx, v.AsFloat()); return;
    case Value::Kind::Bytes:
      s = v.AsText();
      Sqlite3().sqlite3_result_blob64(ctx, s.data(), s.size(), SQLITE_TRANSIENT);
      return;
    case Value::Kind::Text: s = rtl::Cp1250ToUtf8(v.AsText()); break;
    case Value::Kind::Date: s = IsoDate(v.AsDateTime()); break;
    case Value::Kind::Time: s = IsoTime(v.AsDateTime()); break;
    case Value::Kind::DateTime: s = IsoDateTime(v.AsDateTime()); break;
  }
  Sqlite3().sqlite3_result_text64(ctx, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Column(sqlite3_vtab_cursor* c, sqlite3_context* ctx, int col) {
  auto* cur = static_cast<Cursor*>(c);
  auto* tab = static_cast<VTab*>(c->pVtab);
  if (col >= 0 && !tab->Holds(col)) {
    // A column the scan did not say it reads (rows of a statement that only
    // reads stand at their positions).
    try {
      SetSqlResult(ctx, col < tab->File().FieldCount() ? tab->File().Get(int64_t(cur->at), col) : Value());
    } catch (...) {
      return Fail(tab, tab->engine);
    }
    return SQLITE_OK;
  }
  const Record* r;
  try {
    if (tab->lazy && !tab->read[cur->at] && tab->peeked != cur->at && col >= 0) {
      tab->peeked = cur->at;
      SetSqlResult(ctx, col < tab->File().FieldCount() ? tab->File().Get(int64_t(cur->at), col) : Value());
      return SQLITE_OK;
    }
    r = &tab->Whole(cur->at);
  } catch (...) {
    return Fail(tab, tab->engine);
  }
  SetSqlResult(ctx, size_t(col) < r->size() ? (*r)[size_t(col)] : Value());
  return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* c, sqlite3_int64* rowid) {
  *rowid = sqlite3_int64(static_cast<Cursor*>(c)->at) + 1;
  return SQLITE_OK;
}

Value FromSqlite(sqlite3_value* v) {
  switch (Sqlite3().sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return Value::Int(Sqlite3().sqlite3_value_int64(v));
    case SQLITE_FLOAT: return Value::Float(Sqlite3().sqlite3_value_double(v));
    case SQLITE_TEXT:
      return Value::Text(rtl::Utf8ToCp1250(std::string_view(reinterpret_cast<const char*>(Sqlite3().sqlite3_value_text(v)),
                                                            size_t(Sqlite3().sqlite3_value_bytes(v)))));
    default: return Value();
  }
}

// A value of the statement converted for a column of the table.
Value ToField(const FieldDef& def, sqlite3_value* v) {
  Value raw;
  switch (Sqlite3().sqlite3_value_type(v)) {
    case SQLITE_INTEGER: raw = Value::Int(Sqlite3().sqlite3_value_int64(v)); break;
    case SQLITE_FLOAT: raw = Value::Float(Sqlite3().sqlite3_value_double(v)); break;
    case SQLITE_BLOB: {
      const char* p = static_cast<const char*>(Sqlite3().sqlite3_value_blob(v));
      raw = Value::Bytes(std::string(p ? p : "", size_t(Sqlite3().sqlite3_value_bytes(v))));
      break;
    }
    case SQLITE_TEXT: {
      std::string t = rtl::Utf8ToCp1250(std::string_view(reinterpret_cast<const char*>(Sqlite3().sqlite3_value_text(v)),
                                                         size_t(Sqlite3().sqlite3_value_bytes(v))));
      double d = 0;
      bool dated = def.type == FieldType::Date || def.type == FieldType::Time || def.type == FieldType::Timestamp;
      if (dated && ParseIsoDateTime(t, d))
        raw = def.type == FieldType::Date ? Value::Date(d) : (def.type == FieldType::Time ? Value::Time(d) : Value::DateTime(d));
      else
        raw = Value::Text(std::move(t));
      break;
    }
    default: return Value();
  }
  if (def.type == FieldType::Logical && raw.kind() == Value::Kind::Integer) raw = Value::Bool(raw.AsInteger() != 0);
  return ToColumn(def, raw, def.name);
}

// The position of a row of the last scan in the table now: where it was,
// less the rows deleted before it, or else searched for.
int64_t FindRow(VTab* tab, size_t k) {
  const TableFile& f = tab->File();
  const Record& want = tab->Whole(k);
  for (int64_t guess : {int64_t(k) - tab->deleted, int64_t(k)})
    if (guess >= 0 && guess < f.RecordCount() && f.Read(guess) == want) return guess;
  for (int64_t i = 0; i < f.RecordCount(); ++i)
    if (f.Read(i) == want) return i;
  throw EDatabaseError("Record not found.\nTable: " + tab->path, DbError::RecordNotFound);
}

int Update(sqlite3_vtab* v, int argc, sqlite3_value** argv, sqlite3_int64* rowid) {
  auto* tab = static_cast<VTab*>(v);
  try {
    TableFile& f = tab->File();
    if (f.IsReadOnly()) throw EDatabaseError("Table is read only.\nTable: " + tab->path, DbError::ReadOnly);
    tab->written = true;
    if (argc == 1) {
      size_t k = size_t(Sqlite3().sqlite3_value_int64(argv[0]) - 1);
      if (k >= tab->rows.size() || !tab->rows[k]) return SQLITE_OK;
      f.Delete(FindRow(tab, k));
      tab->rows[k].reset();
      ++tab->deleted;
      tab->seenChanges = f.ChangeCount();
      return SQLITE_OK;
    }
    Record r;
    for (int i = 0; i < f.FieldCount(); ++i) r.push_back(ToField(f.Fields()[size_t(i)], argv[i + 2]));
    if (Sqlite3().sqlite3_value_type(argv[0]) == SQLITE_NULL) {
      f.Insert(r);
      *rowid = sqlite3_int64(tab->rows.size() + 1);
      tab->fresh = false;
      tab->lookups.clear();
      return SQLITE_OK;
    }
    size_t k = size_t(Sqlite3().sqlite3_value_int64(argv[0]) - 1);
    if (Sqlite3().sqlite3_value_int64(argv[1]) != Sqlite3().sqlite3_value_int64(argv[0]))
      throw EDatabaseError("Local SQL cannot change a row number.\nTable: " + tab->path, DbError::InvalidOperation);
    if (k >= tab->rows.size() || !tab->rows[k]) return SQLITE_OK;
    int64_t pos = FindRow(tab, k);
    f.Update(pos, r);
    tab->rows[k] = std::move(r);
    if (tab->lazy) tab->read[k] = true;
    tab->lookups.clear();
    tab->seenChanges = f.ChangeCount();
    return SQLITE_OK;
  } catch (...) {
    return Fail(tab, tab->engine);
  }
}

sqlite3_module Module() {
  sqlite3_module m{};
  m.iVersion = 1;
  m.xCreate = Connect;
  m.xConnect = Connect;
  m.xBestIndex = BestIndex;
  m.xDisconnect = Disconnect;
  m.xDestroy = Disconnect;
  m.xOpen = Open;
  m.xClose = Close;
  m.xFilter = Filter;
  m.xNext = Next;
  m.xEof = Eof;
  m.xColumn = Column;
  m.xRowid = Rowid;
  m.xUpdate = Update;
  return m;
}

const sqlite3_module kModule = Module();

bool Engine::ResolveTable(const std::string& name) {
  std::string path = ResolveTablePath(name, folder);
  paths.push_back(path);
  std::string sql = "CREATE VIRTUAL TABLE temp." + Quoted(rtl::Cp1250ToUtf8(name)) + " USING sxtable(" +
                    std::to_string(paths.size() - 1) + ")";
  pending = nullptr;
  char* err = nullptr;
  if (Sqlite3().sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    Sqlite3().sqlite3_free(err);
    if (pending) std::rethrow_exception(pending);
    throw EDatabaseError(rtl::Utf8ToCp1250(msg) + ".\nTable: " + path);
  }
  return true;
}

struct Database {
  Engine engine;
  Database() {
    if (Sqlite3().sqlite3_open_v2(":memory:", &engine.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      Sqlite3().sqlite3_close(engine.db);
      throw EDatabaseError("Local SQL cannot start");
    }
    Sqlite3().sqlite3_create_collation(engine.db, "CZECH", SQLITE_UTF8, nullptr, CompareCzech);
    Sqlite3().sqlite3_create_module(engine.db, "sxtable", &kModule, &engine);
  }
  ~Database() { Sqlite3().sqlite3_close(engine.db); }
};

// ---- ALTER TABLE ---------------------------------------------------------

struct Lexer {
  std::string_view s;
  size_t i = 0;
  void Blanks() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool AtEnd() {
    Blanks();
    return i >= s.size() || s[i] == ';';
  }
  // A name, a quoted name or a quoted path.
  std::string Name() {
    Blanks();
    if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
      char q = s[i++];
      std::string out;
      while (i < s.size()) {
        if (s[i] == q) {
          if (i + 1 < s.size() && s[i + 1] == q) { out += q; i += 2; continue; }
          ++i;
          return out;
        }
        out += s[i++];
      }
      throw EDatabaseError("Unterminated quoted name", DbError::InvalidOperation);
    }
    size_t b = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' || s[i] == '.' ||
                            static_cast<unsigned char>(s[i]) >= 0x80))
      ++i;
    return std::string(s.substr(b, i - b));
  }
  bool Keyword(const char* word) {
    Blanks();
    size_t save = i;
    std::string w = Name();
    if (rtl::SameText(w, word)) return true;
    i = save;
    return false;
  }
  // The text up to the next comma outside parentheses.
  std::string UpToComma() {
    int depth = 0;
    size_t b = i;
    while (i < s.size() && s[i] != ';' && !(depth == 0 && s[i] == ',')) {
      if (s[i] == '(') ++depth;
      if (s[i] == ')') --depth;
      ++i;
    }
    return rtl::Trim(s.substr(b, i - b));
  }
};

// dBase tables store integers and floats as N fields.
FieldDef ForDbf(FieldDef d) {
  switch (d.type) {
    case FieldType::Short: d.type = FieldType::Number; d.size = 6; d.decimals = 0; break;
    case FieldType::Long: d.type = FieldType::Number; d.size = 11; d.decimals = 0; break;
    case FieldType::Number: case FieldType::Currency: d.type = FieldType::Number; d.size = 20; d.decimals = 4; break;
    default: break;
  }
  return d;
}

SqlResult RunAlter(const std::string& sql, const std::string& folder) {
  Lexer lx{sql};
  if (!lx.Keyword("ALTER") || !lx.Keyword("TABLE"))
    throw EDatabaseError(StatementError("Invalid ALTER TABLE statement", sql), DbError::InvalidOperation);
  std::string name = lx.Name();
  if (name.empty()) throw EDatabaseError(StatementError("ALTER TABLE names no table", sql), DbError::InvalidOperation);
  std::string path = ResolveTablePath(name, folder);
  Session().CheckTableFree(path);
  std::vector<FieldDef> fields;
  int keyCount = 0;
  {
    auto file = TableFile::Open(path, OpenMode::Exclusive);
    fields = file->Fields();
    keyCount = file->KeyFieldCount();
  }
  bool dbf = TableFile::FormatOf(path) == TableFormat::DBase;
  std::vector<std::string> sources;
  for (const FieldDef& f : fields) sources.push_back(f.name);
  auto find = [&](const std::string& n) {
    for (size_t k = 0; k < fields.size(); ++k)
      if (rtl::AnsiSameText(fields[k].name, n)) return int(k);
    return -1;
  };
  bool any = false;
  for (;;) {
    if (lx.AtEnd()) break;
    if (any) {
      lx.Blanks();
      if (lx.i >= lx.s.size() || lx.s[lx.i] != ',')
        throw EDatabaseError(StatementError("Invalid ALTER TABLE clause", sql), DbError::InvalidOperation);
      ++lx.i;
    }
    any = true;
    if (lx.Keyword("ADD")) {
      lx.Keyword("COLUMN");
      std::string col = lx.Name();
      std::string type = lx.UpToComma();
      FieldDef def;
      if (col.empty() || !ParseColumnType(type, def))
        throw EDatabaseError(StatementError("Invalid column type: " + type, sql), DbError::InvalidOperation);
      if (find(col) >= 0)
        throw EDatabaseError(StatementError("Duplicate field name: " + col + ".\nTable: " + path, sql), DbError::DuplicateField);
      def.name = col;
      fields.push_back(dbf ? ForDbf(def) : def);
      sources.emplace_back();
    } else if (lx.Keyword("DROP")) {
      lx.Keyword("COLUMN");
      std::string col = lx.Name();
      int k = find(col);
      if (k < 0) throw EDatabaseError(StatementError("Field '" + col + "' not found.\nTable: " + path, sql), DbError::FieldNotFound);
      if (k < keyCount)
        throw EDatabaseError(StatementError("A key field cannot be dropped: " + col + ".\nTable: " + path, sql), DbError::InvalidOperation);
      fields.erase(fields.begin() + k);
      sources.erase(sources.begin() + k);
    } else {
      throw EDatabaseError(StatementError("Invalid ALTER TABLE clause", sql), DbError::InvalidOperation);
    }
  }
  if (!any) throw EDatabaseError(StatementError("ALTER TABLE without a clause", sql), DbError::InvalidOperation);
  if (fields.empty()) throw EDatabaseError(StatementError("A table needs at least one field.\nTable: " + path, sql), DbError::InvalidOperation);
  TableFile::Restructure(path, fields, sources);
  return {};
}

}  // namespace

// ---- a whole table sorted, without the engine ---------------------------

namespace {

// A value of the table as local SQL gives it back: what the virtual table
// hands SQLite (SetSqlResult) read again as a result column (ColumnValue).
Value AsSqlGivesIt(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return Value();
    case Value::Kind::Integer: return Value::Int(v.AsInteger());
    case Value::Kind::Boolean: return Value::Int(v.AsBoolean() ? 1 : 0);
    case Value::Kind::Float: return std::isnan(v.AsFloat()) ? Value() : Value::Float(v.AsFloat());
    case Value::Kind::Bytes: return Value::Bytes(v.AsText());
    case Value::Kind::Text: {
      // Plain ASCII comes back as it went; other bytes go through UTF-8.
      const std::string& s = *v.Chars();
      if (std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return v;
      return Value::Text(rtl::Utf8ToCp1250(rtl::Cp1250ToUtf8(s)));
    }
    case Value::Kind::Date: return Value::Text(IsoDate(v.AsDateTime()));
    case Value::Kind::Time: return Value::Text(IsoTime(v.AsDateTime()));
    case Value::Kind::DateTime: return Value::Text(IsoDateTime(v.AsDateTime()));
  }
  return Value();
}

// Two texts of a column in SQLite's order: by the Czech collation, else by
// the bytes of their UTF-8.
int CompareSqlText(const std::string& x, const std::string& y, bool czech) {
  if (x == y) return 0;
  if (czech) return CompareCzechText(x, y);
  const int c = rtl::Cp1250ToUtf8(x).compare(rtl::Cp1250ToUtf8(y));
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// SQLite's order of two result values of a column: nulls, numbers by value,
// texts (by the column's collation: Czech for text columns, else the bytes
// of their UTF-8), blobs by their bytes.
int CompareAsSql(const Value& a, const Value& b, bool czech) {
  auto rank = [](const Value& v) {
    switch (v.kind()) {
      case Value::Kind::Null: return 0;
      case Value::Kind::Integer: case Value::Kind::Float: return 1;
      case Value::Kind::Text: return 2;
      default: return 3;
    }
  };
  const int ra = rank(a), rb = rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: return 0;
    case 1: {
      if (a.kind() == Value::Kind::Integer && b.kind() == Value::Kind::Integer) {
        const int64_t x = a.AsInteger(), y = b.AsInteger();
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      // Exact for every integer against a double.
      const long double x = a.kind() == Value::Kind::Integer ? (long double)a.AsInteger() : (long double)a.AsFloat();
      const long double y = b.kind() == Value::Kind::Integer ? (long double)b.AsInteger() : (long double)b.AsFloat();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: return CompareSqlText(*a.Chars(), *b.Chars(), czech);
    default: {
      const int c = a.AsText().compare(b.AsText());
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
}

// The table as local SQL opens it for reading: read-only, through a window
// (a table the session holds open for writing is read as it holds it).
std::shared_ptr<TableHandle> AcquireToRead(const std::string& path) {
  return Session().AcquireTable(path, OpenMode::ReadOnly);
}

// The columns local SQL cannot tell apart make the table unusable to it.
void CheckDistinctNames(const std::vector<FieldDef>& fields, const std::string& path) {
  for (size_t i = 0; i < fields.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (rtl::AnsiSameText(fields[i].name, fields[j].name))
        throw EDatabaseError("Local SQL cannot use the table.\nTable: " + path);
}

// A table column as the declared type of the virtual table's column gives
// it: the result's field, whether the type was understood, and whether the
// column compares by the Czech collation.
struct TSqlColumn {
  FieldDef def;
  bool declared = false;
  bool czech = false;
};
TSqlColumn SqlColumnOf(const FieldDef& field) {
  TSqlColumn c;
  std::string decl = DeclaredType(field);
  const size_t collate = decl.find(" COLLATE ");
  c.czech = collate != std::string::npos;
  if (c.czech) decl.resize(collate);
  c.def.name = field.name;
  c.declared = FieldFromDeclaredType(decl, c.def);
  return c;
}

// The place of the column named `name` (without regard to case).
size_t ColumnOf(const std::vector<FieldDef>& fields, const std::string& name, const std::string& path) {
  auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& d) { return rtl::AnsiSameText(d.name, name); });
  if (it == fields.end()) throw EDatabaseError("no such column: " + name + ".\nTable: " + path, DbError::FieldNotFound);
  return size_t(it - fields.begin());
}

}  // namespace

SqlResult SortedTableRows(const std::string& table, const std::vector<std::string>& keys) {
  const std::string path = ResolveTablePath(table, "");
  std::shared_ptr<TableHandle> handle = AcquireToRead(path);
  SqlResult result;
  std::vector<bool> declared;
  std::vector<bool> czech;
  bool allDeclared = true;
  std::vector<size_t> longest;  // of the texts of each column
  try {
    const TableFile& f = *handle->file;
    const std::vector<FieldDef>& fields = f.Fields();
    CheckDistinctNames(fields, path);
    result.hasRows = true;
    for (const FieldDef& field : fields) {
      TSqlColumn c = SqlColumnOf(field);
      czech.push_back(c.czech);
      declared.push_back(c.declared);
      result.columns.push_back(std::move(c.def));
    }
    std::vector<size_t> keyColumns;
    for (const std::string& key : keys) keyColumns.push_back(ColumnOf(fields, key, path));
    allDeclared = std::find(declared.begin(), declared.end(), false) == declared.end();
    const size_t nk = keyColumns.size();
    // The key values of each row as SQL gives them (before they are made to
    // fit their fields), row after row: keyValues[i * nk + n] is key n of row
    // i. Both grow with the rows read, never sized by the header's count.
    std::vector<Value> keyValues;
    longest.assign(fields.size(), 0);
    std::vector<Record> rows;
    for (int64_t i = 0; i < f.RecordCount(); ++i) {
      // Each row read as it stands and each value made as SQL gives it, in
      // place: a text of plain ASCII (most of them) comes back unchanged.
      Record r;
      f.ReadInto(i, r);
      r.resize(fields.size());
      for (Value& v : r) {
        switch (v.kind()) {
          case Value::Kind::Null: case Value::Kind::Integer: continue;
          case Value::Kind::Float:
            if (!std::isnan(v.AsFloat())) continue;
            break;
          case Value::Kind::Text: {
            const std::string& text = *v.Chars();
            if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
              continue;
            break;
          }
          default: break;
        }
        v = AsSqlGivesIt(v);
      }
      for (size_t k : keyColumns) keyValues.push_back(r[k]);
      // Each value made to fit its field while the row is at hand.
      if (allDeclared)
        for (size_t c = 0; c < r.size(); ++c) FitValue(result.columns[c], r[c], longest[c]);
      rows.push_back(std::move(r));
    }
    const size_t count = rows.size();
    // A key value in a form quick to compare: its rank in SQLite's order of
    // kinds, a number, and a text by its place among the column's distinct
    // texts in the column's order (two texts compare as their places do, and
    // the texts themselves are compared once per distinct pair).
    struct Key {
      uint8_t rank = 0;  // nulls, numbers, texts, blobs
      bool integer = false;
      uint32_t place = 0;
      int64_t i = 0;
      double d = 0;
    };
    std::vector<Key> keyOf(keyValues.size());
    for (size_t n = 0; n < nk; ++n) {
      const size_t k = keyColumns[n];
      std::unordered_map<std::string_view, uint32_t> known;
      std::vector<const std::string*> distinct;
      for (size_t i = 0; i < count; ++i) {
        const Value& v = keyValues[i * nk + n];
        Key& key = keyOf[i * nk + n];
        switch (v.kind()) {
          case Value::Kind::Null: key.rank = 0; break;
          case Value::Kind::Integer: key.rank = 1, key.integer = true, key.i = v.AsInteger(); break;
          case Value::Kind::Float: key.rank = 1, key.d = v.AsFloat(); break;
          case Value::Kind::Text: {
            key.rank = 2;
            // The text of the row before (rows often come in order) is not looked up again.
            const Value* above = i > 0 ? &keyValues[(i - 1) * nk + n] : nullptr;
            if (above && above->kind() == Value::Kind::Text && *above->Chars() == *v.Chars()) {
              key.place = keyOf[(i - 1) * nk + n].place;
              break;
            }
            auto [at, added] = known.emplace(*v.Chars(), uint32_t(distinct.size()));
            if (added) distinct.push_back(v.Chars());
            key.place = at->second;
            break;
          }
          default: key.rank = 3; break;
        }
      }
      std::vector<uint32_t> sorted(distinct.size());
      for (size_t d = 0; d < sorted.size(); ++d) sorted[d] = uint32_t(d);
      std::sort(sorted.begin(), sorted.end(),
                [&](uint32_t x, uint32_t y) { return CompareSqlText(*distinct[x], *distinct[y], czech[k]) < 0; });
      // Texts the order takes for equal share a place.
      std::vector<uint32_t> placeOf(distinct.size());
      uint32_t place = 0;
      for (size_t d = 0; d < sorted.size(); ++d) {
        if (d > 0 && CompareSqlText(*distinct[sorted[d - 1]], *distinct[sorted[d]], czech[k]) != 0) ++place;
        placeOf[sorted[d]] = place;
      }
      for (size_t i = 0; i < count; ++i) {
        Key& key = keyOf[i * nk + n];
        if (key.rank == 2) key.place = placeOf[key.place];
      }
    }
    // SQLite's sorter keeps rows equal on every key in the order they were
    // read (a merge that takes the earlier row first on a tie): a stable sort.
    std::vector<uint32_t> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = uint32_t(i);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
      const Key* a = &keyOf[size_t(x) * nk];
      const Key* b = &keyOf[size_t(y) * nk];
      for (size_t n = 0; n < nk; ++n) {
        if (a[n].rank != b[n].rank) return a[n].rank < b[n].rank;
        switch (a[n].rank) {
          case 1:
            if (a[n].integer && b[n].integer) {
              if (a[n].i != b[n].i) return a[n].i < b[n].i;
            } else {
              // Exact for every integer against a double.
              const long double p = a[n].integer ? (long double)a[n].i : (long double)a[n].d;
              const long double q = b[n].integer ? (long double)b[n].i : (long double)b[n].d;
              if (p != q) return p < q;
            }
            break;
          case 2:
            if (a[n].place != b[n].place) return a[n].place < b[n].place;
            break;
          case 3:
            if (int c = CompareAsSql(keyValues[size_t(x) * nk + n], keyValues[size_t(y) * nk + n], false)) return c < 0;
            break;
          default: break;
        }
      }
      return false;
    });
    result.rows.reserve(count);
    for (uint32_t i : order) result.rows.push_back(std::move(rows[i]));
  } catch (...) {
    Session().ReleaseTable(handle);
    throw;
  }
  Session().ReleaseTable(handle);
  if (allDeclared) {
    for (size_t c = 0; c < result.columns.size(); ++c) FitSize(result.columns[c], longest[c]);
  } else {
    FitColumns(result.columns, declared, result.rows);
  }
  NameColumns(result.columns);
  result.rowsAffected = int64_t(result.rows.size());
  return result;
}

SqlResult DistinctTableValues(const std::string& table, const std::string& column) {
  const std::string path = ResolveTablePath(table, "");
  std::shared_ptr<TableHandle> handle = AcquireToRead(path);
  SqlResult result;
  bool declared = false;
  try {
    const TableFile& f = *handle->file;
    CheckDistinctNames(f.Fields(), path);
    const size_t k = ColumnOf(f.Fields(), column, path);
    TSqlColumn c = SqlColumnOf(f.Fields()[k]);
    const bool czech = c.czech;
    declared = c.declared;
    result.hasRows = true;
    result.columns.push_back(std::move(c.def));
    // A value equal byte for byte to one met before is passed over at once;
    // another one is compared as SQL compares the column's values.
    std::unordered_set<std::string> met;
    std::string bytes;
    auto before = [czech](const Value& a, const Value& b) { return CompareAsSql(a, b, czech) < 0; };
    std::set<Value, decltype(before)> distinct(before);
    for (int64_t i = 0, count = f.RecordCount(); i < count; ++i) {
      Value v = AsSqlGivesIt(f.Get(i, int(k)));
      // As SQL gives them, values are nulls, numbers of both kinds, texts and blobs.
      bytes.assign(1, char(v.kind()));
      if (const std::string* chars = v.Chars()) {
        bytes += *chars;
      } else if (v.kind() == Value::Kind::Integer) {
        const int64_t n = v.AsInteger();
        bytes.append(reinterpret_cast<const char*>(&n), sizeof n);
      } else if (v.kind() == Value::Kind::Float) {
        const double d = v.AsFloat();
        bytes.append(reinterpret_cast<const char*>(&d), sizeof d);
      }
      if (!met.insert(bytes).second || !distinct.insert(v).second) continue;
      result.rows.push_back(Record{std::move(v)});
    }
  } catch (...) {
    Session().ReleaseTable(handle);
    throw;
  }
  Session().ReleaseTable(handle);
  FitColumns(result.columns, {declared}, result.rows);
  NameColumns(result.columns);
  result.rowsAffected = int64_t(result.rows.size());
  return result;
}

SqlResult RunLocalSql(const std::string& sql, const std::string& folder, const std::vector<SqlParam>& params) {
  std::string text = NormalizeDialect(sql);
  if (FirstKeyword(text) == "ALTER") return RunAlter(text, folder);
  Database database;
  database.engine.folder = folder;
  database.engine.readOnly = FirstKeyword(text) == "SELECT";
  SqlResult result = RunSqlite(database.engine.db, text, params, database.engine);
  for (VTab* t : database.engine.tabs)
    if (t->written) t->File().Flush();
  return result;
}

}  // namespace db::detail
