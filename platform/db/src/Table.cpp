/*
 * A data set over one table, either a file shared through the session or the rows of an SQL query
 * held in memory. Opening finds the database by name, opens it if needed, takes a handle and
 * attaches the table to the database; closing undoes this in reverse. Work on the table as a
 * whole, such as creating, emptying or indexing it, uses the open file when there is one and
 * otherwise mostly borrows a handle for the moment. Writes to disk go through FlushBuffers, which
 * a TDeferredFlushes on the same thread turns into a mark, so that many tables are written
 * together when the outermost one finishes.
 */
#include "db/Table.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "FieldValues.h"
#include "FileIO.h"
#include "MemoryTable.h"
#include "../sql/SqlEngine.h"
#include "db/Aliases.h"
#include "db/DeferredFlush.h"
#include "db/Session.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db {

const TClassInfo& TTable::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTable>("TTable", &TDataSet::StaticClass(), "DBTables")
      .prop("DatabaseName", &TTable::GetDatabaseName, &TTable::SetDatabaseName)
      .prop("TableName", &TTable::GetTableName, &TTable::SetTableName)
      .prop("IndexName", &TTable::GetIndexName, &TTable::SetIndexName)
      .prop("IndexFieldNames", &TTable::GetIndexFieldNames, &TTable::SetIndexFieldNames)
      .field("ReadOnly", &TTable::ReadOnly)
      .field("Exclusive", &TTable::Exclusive);
  return info;
}

TTable::TTable(TSession* session) : session_(session ? session : &Session()) {}

TTable::~TTable() {
  try {
    // Closed here because the handle and the link to the database are members of this class and
    // would be gone by the time the base destructor runs.
    Close();
  } catch (...) {
    // A handler failing while the table goes away changes nothing.
  }
}

void TTable::SetDatabaseName(const std::string& name) {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  databaseName_ = name;
}

void TTable::SetTableName(const std::string& name) {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
  tableName_ = name;
}

// An index name and a list of index fields exclude each other, so each setter clears the other.
// Unlike the names of table and database, both may change while the table is open.
void TTable::SetIndexName(const std::string& name) {
  indexName_ = name;
  indexFieldNames_.clear();
  IndexChanged();
}

void TTable::SetIndexFieldNames(const std::string& names) {
  indexFieldNames_ = names;
  indexName_.clear();
  IndexChanged();
}

// Looked up by name on each call, so it may be null or change between calls. The member database_
// is the one the table was opened with and is set only while it is open.
TDatabase* TTable::Database() const { return databaseName_.empty() ? nullptr : session_->FindDatabase(databaseName_); }

// The folder comes from a database of the session, else from the database name taken as a
// directory, else from a Paradox alias. With the database name "C:\Data" and the table "orders",
// the result is "C:\Data\orders.DB". A table name that holds a folder itself is used as it is,
// whatever the database.
std::string TTable::TablePath() const {
  if (tableName_.empty()) throw EDatabaseError(Name + ": Missing TableName property", DbError::TableNotFound);
  std::string name = tableName_;
  if (rtl::ExtractFileExt(name).empty()) name += TableType == ttDBase ? ".DBF" : (TableType == ttASCII ? ".TXT" : ".DB");
  bool hasFolder = std::any_of(name.begin(), name.end(), [](char c) { return c == '\\' || c == '/'; });
  if (databaseName_.empty() || hasFolder) return name;
  std::string folder;
  AliasInfo alias;
  if (TDatabase* db = Database()) folder = db->Directory();
  else if (rtl::DirectoryExists(databaseName_)) folder = databaseName_;
  else if (FindAlias(databaseName_, alias) && alias.kind == AliasKind::Paradox && !alias.path.empty()) folder = alias.path;
  else throw EDatabaseError("Unknown database: " + databaseName_, DbError::UnknownDatabase);
  return rtl::IncludeTrailingPathDelimiter(folder) + name;
}

// A missing table name or an unknown database counts as not existing; other exceptions pass
// through.
bool TTable::Exists() const {
  try {
    return rtl::FileExists(TablePath());
  } catch (const EDatabaseError&) {
    return false;
  }
}

// Rows of an SQL database are a copy in memory, so such a table is always read-only. While the
// table is closed, only its own ReadOnly counts.
bool TTable::ReadOnlyView() const {
  return ReadOnly || (database_ && (database_->ReadOnly || database_->IsSQLBased()));
}

std::shared_ptr<TableHandle> TTable::OpenHandle() {
  if (TableType == ttASCII) throw EDatabaseError(Name + ": ASCII tables are not supported", DbError::General);
  TDatabase* db = Database();
  // Opened before the path is built: the alias's folder is filled in by Open, and TablePath asks
  // for it.
  if (db && !db->Connected()) db->Open();
  if (db && db->IsSQLBased()) return OpenSqlTable(*db);
  std::string path = TablePath();
  // Exclusive wins over ReadOnly when both are set.
  OpenMode mode = Exclusive ? OpenMode::Exclusive : ((ReadOnly || (db && db->ReadOnly)) ? OpenMode::ReadOnly : OpenMode::Shared);
  auto h = session_->AcquireTable(path, mode);
  // Linked only after the table was acquired, so a failed opening leaves nothing attached.
  database_ = db;
  if (db) db->AttachDataSet(this);
  return h;
}

void TTable::CloseHandle() {
  // Detached first, because releasing may write and throw; the database then no longer lists a
  // table whose handle is gone.
  if (database_) database_->DetachDataSet(this);
  database_ = nullptr;
  session_->ReleaseTable(handle_);
}

namespace {

// Turns field names into positions, in the order they are named: with the fields Id, Name, City,
// the names City and Id give 2, 0. Case is ignored, and an unknown name or an empty list throws.
std::vector<int> Columns(const std::vector<FieldDef>& fields, const std::string& names, const std::string& table) {
  std::vector<int> cols;
  for (const std::string& n : detail::SplitNames(names)) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldDef& d) { return rtl::AnsiSameText(d.name, n); });
    if (it == fields.end()) throw EDatabaseError("Field '" + n + "' not found.\nTable: " + table, DbError::FieldNotFound);
    cols.push_back(int(it - fields.begin()));
  }
  if (cols.empty()) throw EDatabaseError("An index needs fields.\nTable: " + table, DbError::InvalidOperation);
  return cols;
}

IndexDef SecondaryIndex(const std::string& name, const std::vector<int>& cols, unsigned options) {
  IndexDef d;
  d.name = name;
  d.fields = cols;
  d.caseInsensitive = options & ixCaseInsensitive;
  d.descending = options & ixDescending;
  d.unique = options & ixUnique;
  return d;
}

// Returns how many fields the key has. Positions 0, 1 give 2; 1, 0 and 0, 2 both throw, since a
// key is stored only as a count of leading fields.
int LeadingKey(const std::vector<int>& cols, const std::string& table) {
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i] != int(i))
      throw EDatabaseError("The fields of a primary index must be the leading fields of the table.\nTable: " + table,
                           DbError::InvalidOperation);
  return int(cols.size());
}

}  // namespace

// A table of an SQL database: its rows as they stand when the table opens,
// read inside the connection's transaction; the index fields order them
// (and link them to a master) through an index of the rows in memory.
std::shared_ptr<TableHandle> TTable::OpenSqlTable(TDatabase& db) {
  if (tableName_.empty()) throw EDatabaseError(Name + ": Missing TableName property", DbError::TableNotFound);
  detail::SqlResult rows = db.Connection()->Execute("select * from " + tableName_, {});
  // This handle is not entered in the session, so two tables open on the same SQL table each have
  // their own rows.
  auto h = std::make_shared<TableHandle>();
  h->file = detail::ResultTable(tableName_, rows);
  if (!indexFieldNames_.empty())
    h->file->AddIndex(SecondaryIndex(indexFieldNames_, Columns(h->file->Fields(), indexFieldNames_, tableName_), 0));
  database_ = &db;
  db.AttachDataSet(this);
  return h;
}

// Field names and keys are resolved before the file is created, so a wrong definition throws while
// nothing has been written.
void TTable::CreateTable() {
  CheckInactiveForTable();
  std::string path = TablePath();
  session_->CheckTableFree(path);
  std::vector<FieldDef> fields;
  for (const TFieldDef& d : FieldDefs.Items()) fields.push_back(FieldDefOf(d.Name, d.DataType, d.Size));
  CreateOptions options;
  bool dbf = TableFile::FormatOf(path) == TableFormat::DBase;
  std::vector<IndexDef> secondary;
  for (const TIndexDef& ix : IndexDefs.Items()) {
    std::vector<int> cols = Columns(fields, ix.Fields, path);
    if (ix.Options & ixPrimary) {
      // A primary index is passed over for dBase; elsewhere it becomes the key count and not an
      // index of its own.
      if (!dbf) options.keyFieldCount = LeadingKey(cols, path);
    } else {
      secondary.push_back(SecondaryIndex(ix.Name, cols, ix.Options));
    }
  }
  auto file = TableFile::Create(path, fields, options);
  for (const IndexDef& d : secondary) file->AddIndex(d);
  file->Flush();
}

void TTable::CheckInactiveForTable() const {
  if (Active()) throw EDatabaseError(Name + ": Cannot perform this operation on an open dataset", DbError::InvalidOperation);
}

void TTable::DeleteTable() {
  CheckInactiveForTable();
  std::string path = TablePath();
  session_->CheckTableFree(path);
  if (!TableFile::DeleteTable(path)) throw EDatabaseError("Table does not exist.\nTable: " + path, DbError::TableNotFound);
}

void TTable::EmptyTable() {
  TDatabase* db = Database();
  if (db && db->Connected() && db->IsSQLBased()) {
    // A deletion of every row inside the connection's transaction.
    if (tableName_.empty()) throw EDatabaseError(Name + ": Missing TableName property", DbError::TableNotFound);
    bool wasActive = Active();
    // The open rows are a copy from the time of opening, so the table is closed and read again to
    // show the deletion. It stays closed if the statement throws.
    if (wasActive) Close();
    db->Connection()->Execute("DELETE FROM " + tableName_, {});
    if (wasActive) Open();
    return;
  }
  if (Active()) {
    // An edit in progress is settled before the rows go, and First moves the cursor off a row that
    // no longer exists.
    CheckBrowseMode();
    if (!CanModify())
      throw EDatabaseError(Name + ": Cannot modify a read-only dataset.\nTable: " + File()->Path(), DbError::ReadOnly);
    File()->Empty();
    First();
    return;
  }
  auto h = session_->AcquireTable(TablePath(), Exclusive ? OpenMode::Exclusive : OpenMode::Shared);
  h->file->Empty();
  // Written here explicitly, since ReleaseTable writes only for the last holder and another data
  // set may have the table open.
  h->file->Flush();
  session_->ReleaseTable(h);
}

void TTable::AddIndex(const std::string& name, const std::string& fields, unsigned options) {
  if (!(options & ixPrimary)) {
    if (Active()) {
      File()->AddIndex(SecondaryIndex(name, Columns(File()->Fields(), fields, File()->Path()), options));
      return;
    }
    auto h = session_->AcquireTable(TablePath(), Exclusive ? OpenMode::Exclusive : OpenMode::Shared);
    h->file->AddIndex(SecondaryIndex(name, Columns(h->file->Fields(), fields, h->file->Path()), options));
    h->file->Flush();
    session_->ReleaseTable(h);
    return;
  }
  // A new primary key: the table is written again in key order. The rows are
  // checked in memory first, so a duplicate key leaves the table as it was.
  CheckInactiveForTable();
  std::string path = TablePath();
  // The file is opened below without the session, so its holders have to be ruled out here.
  session_->CheckTableFree(path);
  std::vector<FieldDef> defs;
  std::vector<IndexDef> secondary;
  std::unique_ptr<TableFile> sorted;
  int keyCount;
  {
    // The block ends the exclusive opening before Create writes to the same path. Definitions,
    // secondary indexes and rows are kept outside it, because the new file is built from them
    // alone.
    auto file = TableFile::Open(path, OpenMode::Exclusive);
    if (file->Format() != TableFormat::Paradox)
      throw EDatabaseError("Only Paradox tables have a primary index.\nTable: " + path, DbError::InvalidOperation);
    defs = file->Fields();
    keyCount = LeadingKey(Columns(defs, fields, path), path);
    for (const IndexDef& d : file->Indexes())
      if (!d.primary) secondary.push_back(d);
    sorted = detail::CreateMemoryTable(path, defs, keyCount);
    // Inserting places each row by its key, so reading the memory table from 0 upwards gives key
    // order.
    for (int64_t i = 0; i < file->RecordCount(); ++i) sorted->Insert(file->Read(i));
  }
  CreateOptions create;
  create.keyFieldCount = keyCount;
  auto file = TableFile::Create(path, defs, create);
  for (int64_t i = 0; i < sorted->RecordCount(); ++i) file->Insert(sorted->Read(i));
  for (const IndexDef& d : secondary) file->AddIndex(d);
  file->Flush();
}

void TTable::DeleteIndex(const std::string& name) {
  if (Active()) {
    File()->DeleteIndex(name);
    // The table must not go on naming the index just deleted. If the order by field names cannot
    // be kept without it either, the handler below falls back to no chosen index.
    if (rtl::AnsiSameText(name, indexName_)) indexName_.clear();
    try {
      IndexChanged();
    } catch (const EDatabaseError&) {
      indexName_.clear();
      indexFieldNames_.clear();
      IndexChanged();
    }
    return;
  }
  auto h = session_->AcquireTable(TablePath(), Exclusive ? OpenMode::Exclusive : OpenMode::Shared);
  h->file->DeleteIndex(name);
  h->file->Flush();
  session_->ReleaseTable(h);
}

// Appends the source's rows, matching fields by name; target fields the source lacks are not set.
// With batCopy the table is first created from the source's data fields, without indexes. If a row
// fails, those posted before it stay.
void TTable::BatchMove(TDataSet& source, TBatchMode mode) {
  if (mode == batCopy) {
    CheckInactiveForTable();
    FieldDefs.Clear();
    IndexDefs.Clear();
    for (int i = 0; i < source.FieldCount(); ++i) {
      TField& f = source.Fields(i);
      // Only stored fields are copied; calculated and lookup fields have no column to go to.
      if (f.FieldKind == fkData) FieldDefs.Add(f.FieldName, f.DataType, f.Size);
    }
    CreateTable();
  }
  bool wasActive = Active();
  Open();
  source.DisableControls();
  // The source is walked from its first row, so its place is noted and restored while its controls
  // are still off.
  TBookmark mark = source.GetBookmark();
  try {
    std::vector<std::pair<TField*, TField*>> pairs;
    for (int i = 0; i < FieldCount(); ++i)
      if (TField* s = source.FindField(Fields(i).FieldName)) pairs.emplace_back(&Fields(i), s);
    for (source.First(); !source.Eof(); source.Next()) {
      Append();
      for (auto& [to, from] : pairs) to->SetValue(from->Value());
      Post();
    }
    if (mark && source.BookmarkValid(mark)) source.GotoBookmark(mark);
  } catch (...) {
    source.EnableControls();
    // A table that was closed before the call is closed again, on failure as on success.
    if (!wasActive) Close();
    throw;
  }
  source.EnableControls();
  FlushBuffers();
  if (!wasActive) Close();
}

namespace {

// The tables marked while flushes are held, each once; a table closed in the
// meantime was written when its file went away.
struct TFlushHold {
  // How many TDeferredFlushes are unfinished on this thread; flushes are held while it is above 0.
  int depth = 0;
  uint64_t round = 1;  // grows whenever the tables marked are taken to be written
  // Weak, so a mark neither keeps a table open nor hides from ReleaseTable that it has the last
  // holder.
  std::vector<std::weak_ptr<TableHandle>> marked;
};

TFlushHold& FlushHold() {
  // One hold per thread: deferring on one thread does not delay the flushes of another.
  static thread_local TFlushHold hold;
  return hold;
}

void MarkForFlush(const std::shared_ptr<TableHandle>& handle) {
  TFlushHold& hold = FlushHold();
  // The handle knows whether it is among the tables of this round already.
  if (handle->flushHold == &hold && handle->flushRound == hold.round) return;
  hold.marked.push_back(handle);
  handle->flushHold = &hold;
  handle->flushRound = hold.round;
}

}  // namespace

TDeferredFlushes::TDeferredFlushes() { ++FlushHold().depth; }

TDeferredFlushes::~TDeferredFlushes() {
  try {
    Finish();
  } catch (...) {
    // Reported by Finish() when the writer reaches it.
  }
}

bool TDeferredFlushes::Active() { return FlushHold().depth > 0; }

// Nested objects count down: going from 2 to 1 writes nothing, going from 1 to 0 writes all the
// marked tables. A caller who wants to hear of failures calls this before the destructor does.
void TDeferredFlushes::Finish() {
  if (finished_) return;
  // Set before any work, so the destructor does not run a failed Finish a second time.
  finished_ = true;
  TFlushHold& hold = FlushHold();
  if (--hold.depth > 0) return;
  // Taken out of the hold and the round moved on before the first write, so a table marked from
  // here on belongs to the next round.
  std::vector<std::weak_ptr<TableHandle>> marked = std::move(hold.marked);
  hold.marked.clear();
  ++hold.round;
  std::exception_ptr first;
  // In a save, the tables' writes are held until every table has asked for
  // its own: the journal then reaches the disk once, before any of them.
  detail::HeldWrites held;
  for (const auto& m : marked) {
    std::shared_ptr<TableHandle> h = m.lock();
    if (!h || !h->file) continue;
    try {
      h->file->Flush();
    } catch (...) {
      // One failure does not keep the remaining tables from their Flush; the first one is reported
      // after the loop.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  held.Write();
  // The second step per table comes only after the held writes have gone out. The handles are
  // locked anew, since only weak references were kept.
  for (const auto& m : marked)
    if (std::shared_ptr<TableHandle> h = m.lock(); h && h->file) h->file->FlushWritten();
}

// While flushes are deferred the table is only marked, and a write error then appears in Finish
// and not here. Otherwise it takes the same steps as Finish, for one table.
void TTable::FlushBuffers() {
  if (!Active()) throw EDatabaseError(Name + ": Cannot perform this operation on a closed dataset", DbError::InvalidOperation);
  if (TDeferredFlushes::Active()) {
    MarkForFlush(handle_);
    return;
  }
  detail::HeldWrites held;
  File()->Flush();
  held.Write();
  File()->FlushWritten();
}

void TTable::UpdateIndexDefs() {
  // A closed table is borrowed read-only for the reading and given back at the end; this throws if
  // another holder has it exclusively.
  std::shared_ptr<TableHandle> h = Active() ? handle_ : session_->AcquireTable(TablePath(), OpenMode::ReadOnly);
  const TableFile& f = *h->file;
  IndexDefs.Clear();
  for (const IndexDef& d : f.Indexes()) {
    std::string names;
    // Positions become names again, joined by semicolons: 2, 0 over Id, Name, City gives
    // "City;Id".
    for (int c : d.fields) names += (names.empty() ? "" : ";") + f.Fields()[size_t(c)].name;
    unsigned o = 0;
    // A primary index is also reported as unique, whether or not its own flag says so.
    if (d.primary) o |= ixPrimary | ixUnique;
    if (d.unique) o |= ixUnique;
    if (d.caseInsensitive) o |= ixCaseInsensitive;
    if (d.descending) o |= ixDescending;
    IndexDefs.Add(d.name, names, o);
  }
  if (!Active()) session_->ReleaseTable(h);
}

void TTable::UpdateFieldDefs() {
  std::shared_ptr<TableHandle> h = Active() ? handle_ : session_->AcquireTable(TablePath(), OpenMode::ReadOnly);
  FieldDefs.Clear();
  // A size is passed on only for Alpha and Bytes fields; the other types get 0, whatever size the
  // file's definition holds.
  for (const FieldDef& d : h->file->Fields())
    FieldDefs.Items().push_back({d.name, FieldTypeOf(d), (d.type == FieldType::Alpha || d.type == FieldType::Bytes) ? d.size : 0, false});
  if (!Active()) session_->ReleaseTable(h);
}

}  // namespace db
