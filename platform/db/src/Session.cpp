/*
 * Keeps the tables that are open and the databases that data sets reach them through. A session
 * maps a normalised path to a weak reference, so data sets naming the same file share one handle
 * and the last to let go closes it. A database enters itself in its session when built and leaves
 * when destroyed; opening it settles either a folder or an SQL connection. Data sets attach to the
 * database while they are open, which lets closing or destroying it reach them. Names are checked
 * at opening and renaming, so that one session has at most one connected database per name.
 */
#include "db/Session.h"

#include <algorithm>

#include "../sql/SqlEngine.h"
#include "db/Aliases.h"
#include "db/Query.h"
#include "db/SaveJournal.h"
#include "db/Table.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db {

const TClassInfo& TSession::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSession>("TSession", &TObject::StaticClass(), "DBTables")
      .field("SessionName", &TSession::SessionName);
  return info;
}

// The default session, built on first use; tables and databases given a null session fall back to
// it.
TSession& Session() {
  static TSession session;
  return session;
}

TSession::~TSession() {
  // The owned databases go first: their destructors still take themselves out of databases_. Those
  // left belong to others and may outlive the session, so their pointer back is cleared and their
  // destructors then skip that step.
  aliasDatabases_.clear();
  for (TDatabase* d : databases_) d->session_ = nullptr;
}

void TSession::AddPassword(const std::string& password) {
  // The db:: prefix is needed, as a bare name would find the member and call itself. Neither
  // function is told the session, so the passwords are not kept per session.
  db::RemovePassword(password);
  db::AddPassword(password);
}

void TSession::RemovePassword(const std::string& password) { db::RemovePassword(password); }

// An open database wins over a closed one of the same name: with a closed "Main" listed before an
// open "Main", the second is returned. If all the matches are closed, the first listed is
// returned; without a match, null.
TDatabase* TSession::FindDatabase(std::string_view name) const {
  TDatabase* found = nullptr;
  for (TDatabase* d : databases_)
    if (rtl::AnsiSameText(d->GetDatabaseName(), name) && (!found || d->Connected())) found = d;
  return found;
}

// Gives different spellings of one file the same key: "Orders" and "orders.db" in the same folder
// both end in "orders.db". The key only serves the lookup in tables_; files are opened with the
// path as given.
std::string TSession::TableKey(const std::string& path) {
  // The keys of the paths seen since the last change; at most a few thousand
  // are kept, however many paths a run names.
  constexpr size_t kMostKeys = 4096;
  // The count is read before the key is worked out, so a change that comes in between empties the
  // cache on the next call.
  const uint64_t changed = rtl::EntriesChanged();
  if (keys_.entriesChanged != changed || keys_.byPath.size() >= kMostKeys) {
    keys_.byPath.clear();
    keys_.entriesChanged = changed;
  }
  auto known = keys_.byPath.find(path);
  if (known != keys_.byPath.end()) return known->second;
  std::string p = path;
  if (rtl::ExtractFileExt(p).empty()) p += ".DB";
  std::string key = rtl::AnsiLowerCase(rtl::LocalPath(p));
  keys_.byPath.emplace(path, key);
  return key;
}

// Returns the handle that other holders of the path already have, or opens the file. Exclusive
// excludes in both directions: it is refused while anyone holds the table, and its holder keeps
// all others out. A ReadOnly request may join a Shared entry and then gets the writable file, so a
// reader's own restriction has to be kept by the data set.
std::shared_ptr<TableHandle> TSession::AcquireTable(const std::string& path, OpenMode mode) {
  std::string key = TableKey(path);
  auto it = tables_.find(key);
  if (it != tables_.end()) {
    if (auto h = it->second.handle.lock()) {
      if (mode == OpenMode::Exclusive || it->second.mode == OpenMode::Exclusive)
        throw ELockError("Table is busy.\nTable: " + path);
      if (mode == OpenMode::Shared && it->second.mode == OpenMode::ReadOnly) {
        // A writer joins readers: the table is opened again for writing.
        h->file = TableFile::Open(path, OpenMode::Shared);
        // The holders keep the same handle but now have another file object behind it; the higher
        // generation marks that. If the opening above throws, file, mode and generation stay as
        // they were.
        ++h->generation;
        it->second.mode = OpenMode::Shared;
      }
      return h;
    }
    // The last holder went without ReleaseTable, so the entry is stale and the file is opened
    // afresh.
    tables_.erase(it);
  }
  auto h = std::make_shared<TableHandle>();
  h->file = TableFile::Open(path, mode);
  // Entered only after the file has opened, so a failed opening leaves no entry behind.
  tables_[key] = {h, mode};
  return h;
}

// The caller's handle is empty afterwards, even when the write fails and the error is passed on.
// With other holders left, nothing is written here.
void TSession::ReleaseTable(std::shared_ptr<TableHandle>& handle) {
  // The last holder closes the table: what it holds unwritten is written
  // here, where a failure can be reported. A table whose write failed is
  // not written again when its file object goes.
  if (handle && handle.use_count() == 1 && handle->file) {
    try {
      handle->file->Flush();
    } catch (...) {
      handle->file->Abandon();
      std::shared_ptr<TableHandle> gone = std::move(handle);
      gone.reset();
      for (auto it = tables_.begin(); it != tables_.end();) {
        if (it->second.handle.expired()) it = tables_.erase(it);
        else ++it;
      }
      throw;
    }
  }
  handle.reset();
  // An entry expires only once the handle above is reset, so the sweep follows it. It visits the
  // whole map and also drops entries whose holders went without coming here.
  for (auto it = tables_.begin(); it != tables_.end();) {
    if (it->second.handle.expired()) it = tables_.erase(it);
    else ++it;
  }
}

void TSession::ReopenTables(const std::function<bool(const std::string& nativePath)>& which) {
  // Files were put back under the tables: some may have gone or come anew.
  rtl::NoteEntriesChanged();
  for (auto& [key, entry] : tables_) {
    std::shared_ptr<TableHandle> h = entry.handle.lock();
    if (!h || !h->file || h->file->Format() == TableFormat::Memory || !which(rtl::LocalPath(h->file->Path()))) continue;
    // Abandoned before the reopening, so that changes still held from the old file cannot be
    // written over the files put back.
    h->file->Abandon();
    try {
      h->file = TableFile::Open(h->file->Path(), entry.mode);
    } catch (...) {
      // Left as it is, dropped: the data sets see the rows it held until
      // they close, and nothing of it is written.
    }
    ++h->generation;
  }
}

// Only a check: it reserves nothing and knows just the tables opened through this session. An
// expired entry counts as free.
void TSession::CheckTableFree(const std::string& path) {
  auto it = tables_.find(TableKey(path));
  if (it != tables_.end() && !it->second.handle.expired()) throw ELockError("Table is busy.\nTable: " + path);
}

// Finds or builds the database the session itself owns for an alias. It is returned unopened, and
// the pointer stays good until the session goes, since the vector holds pointers and not the
// objects.
TDatabase* TSession::AliasDatabase(const std::string& alias) {
  for (auto& d : aliasDatabases_)
    if (rtl::AnsiSameText(d->GetDatabaseName(), alias)) return d.get();
  auto d = std::make_unique<TDatabase>(this);
  d->SetDatabaseName(alias);
  d->AliasName = alias;
  d->KeepConnection = true;
  aliasDatabases_.push_back(std::move(d));
  return aliasDatabases_.back().get();
}

// ---- databases -----------------------------------------------------------

const TClassInfo& TDatabase::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TDatabase>("TDatabase", &TObject::StaticClass(), "DBTables")
      .prop("DatabaseName", &TDatabase::GetDatabaseName, &TDatabase::SetDatabaseName)
      .field("AliasName", &TDatabase::AliasName)
      .field("DriverName", &TDatabase::DriverName)
      .field("SessionName", &TDatabase::SessionName)
      .field("KeepConnection", &TDatabase::KeepConnection)
      .field("LoginPrompt", &TDatabase::LoginPrompt)
      .field("ReadOnly", &TDatabase::ReadOnly)
      .prop("Connected", &TDatabase::Connected, &TDatabase::SetConnected);
  return info;
}

TDatabase::TDatabase(TSession* session) : session_(session ? session : &Session()) {
  session_->databases_.push_back(this);
}

TDatabase::~TDatabase() {
  try {
    Close();
  } catch (...) {
    // Closing the data sets of a database that goes away must not throw out of a destructor.
  }
  // Sets still attached after a failed Close lose their pointer here, so that closing them later
  // does not call into a destroyed database.
  for (TDataSet* ds : dataSets_) {
    if (auto* t = dynamic_cast<TTable*>(ds)) t->database_ = nullptr;
    if (auto* q = dynamic_cast<TQuery*>(ds)) q->database_ = nullptr;
  }
  if (session_) {
    auto& v = session_->databases_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
}

void TDatabase::SetDatabaseName(const std::string& name) {
  if (connected_)
    throw EDatabaseError("Cannot perform this operation on an open database", DbError::InvalidOperation);
  databaseName_ = name;
}

void TDatabase::CheckNameFree(const std::string& name) const {
  for (const TDatabase* d : session_->databases_)
    if (d != this && d->connected_ && rtl::AnsiSameText(d->databaseName_, name))
      throw EDatabaseError("Duplicate database name '" + name + "'", DbError::DuplicateDatabase);
}

// Works on an open database too, where the plain setter refuses. The attached tables get the new
// name written straight into their field, because their own setter throws while they are open.
void TDatabase::Rename(const std::string& name) {
  if (!connected_) {
    SetDatabaseName(name);
    return;
  }
  if (name.empty()) throw EDatabaseError("Database name missing", DbError::UnknownDatabase);
  CheckNameFree(name);
  for (TDataSet* ds : dataSets_)
    if (auto* t = dynamic_cast<TTable*>(ds)) t->databaseName_ = name;
  databaseName_ = name;
}

// The checks come before anything is connected, so a bad alias, driver or name leaves the database
// closed. DriverName is looked at only when the alias is not an SQL one.
void TDatabase::Open() {
  if (connected_) return;
  if (databaseName_.empty()) throw EDatabaseError("Database name missing", DbError::UnknownDatabase);
  AliasInfo alias;
  bool hasAlias = !AliasName.empty() && FindAlias(AliasName, alias);
  if (!AliasName.empty() && !hasAlias)
    throw EDatabaseError("Unknown alias: " + AliasName + ".\nDatabase: " + databaseName_, DbError::UnknownDatabase);
  bool sql = hasAlias && alias.IsSql();
  if (!sql && !DriverName.empty() && !rtl::SameText(DriverName, "STANDARD"))
    throw EDatabaseError("Driver not available: " + DriverName + ".\nDatabase: " + databaseName_, DbError::General);
  CheckNameFree(databaseName_);
  if (sql) {
    // The test is for the entry and not for its value: an entry present but empty still overrides
    // the alias.
    std::string user = Params.IndexOfName("USER NAME") >= 0 ? Params.Values("USER NAME") : alias.user;
    std::string password = Params.IndexOfName("PASSWORD") >= 0 ? Params.Values("PASSWORD") : alias.password;
    sql_ = alias.kind == AliasKind::SQLite ? detail::OpenSqliteDatabase(alias.path, alias.name, ReadOnly)
                                           : detail::OpenPostgres(alias, user, password);
  } else {
    aliasFolder_ = hasAlias ? alias.path : std::string();
  }
  inTransaction_ = false;
  connected_ = true;
  // A save another program left unfinished in the folder is put back first.
  if (!sql) CheckUnfinishedSave(Directory());
}

void TDatabase::Close() {
  // The data sets close while the connection still exists; only then is it dropped.
  CloseDataSets();
  sql_.reset();  // what was not committed is rolled back
  inTransaction_ = false;
  connected_ = false;
}

// Opens the database if needed, then only sets the flag; no statement is sent to the connection.
void TDatabase::StartTransaction() {
  if (!connected_) Open();
  if (!sql_)
    throw EDatabaseError("Transactions need an SQL database.\nDatabase: " + databaseName_, DbError::InvalidOperation);
  if (inTransaction_)
    throw EDatabaseError("A transaction is already active.\nDatabase: " + databaseName_, DbError::InvalidOperation);
  inTransaction_ = true;
}

void TDatabase::Commit() {
  if (!sql_) throw EDatabaseError("Transactions need an SQL database.\nDatabase: " + databaseName_, DbError::InvalidOperation);
  sql_->Commit();
  // Cleared after the commit, so a commit that throws leaves the transaction marked active and
  // Rollback can follow. Rollback clears the flag first, so it counts as over even if the call
  // fails.
  inTransaction_ = false;
}

void TDatabase::Rollback() {
  if (!sql_) throw EDatabaseError("Transactions need an SQL database.\nDatabase: " + databaseName_, DbError::InvalidOperation);
  inTransaction_ = false;
  sql_->Rollback();
}

void TDatabase::CloseDataSets() {
  // A copy is walked, because a table that closes detaches itself and so changes dataSets_ during
  // the loop.
  std::vector<TDataSet*> sets = dataSets_;
  for (TDataSet* ds : sets) ds->Close();
}

// A PATH parameter wins over the alias's folder, which is known only once Open has run.
std::string TDatabase::Directory() const {
  std::string path = Params.Values("PATH");
  return path.empty() ? aliasFolder_ : path;
}

void TDatabase::AttachDataSet(TDataSet* dataSet) {
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end()) dataSets_.push_back(dataSet);
}

void TDatabase::DetachDataSet(TDataSet* dataSet) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

}  // namespace db
