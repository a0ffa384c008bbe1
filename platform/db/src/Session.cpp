#include "db/Session.h"

#include <algorithm>

#include "db/Table.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace db {

const TClassInfo& TSession::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSession>("TSession", &TObject::StaticClass(), "DBTables")
      .field("SessionName", &TSession::SessionName);
  return info;
}

TSession& Session() {
  static TSession session;
  return session;
}

TSession::~TSession() {
  for (TDatabase* d : databases_) d->session_ = nullptr;
}

void TSession::AddPassword(const std::string& password) {
  db::RemovePassword(password);
  db::AddPassword(password);
}

void TSession::RemovePassword(const std::string& password) { db::RemovePassword(password); }

TDatabase* TSession::FindDatabase(std::string_view name) const {
  TDatabase* found = nullptr;
  for (TDatabase* d : databases_)
    if (rtl::AnsiSameText(d->GetDatabaseName(), name) && (!found || d->Connected())) found = d;
  return found;
}

std::string TSession::TableKey(const std::string& path) {
  std::string p = path;
  if (rtl::ExtractFileExt(p).empty()) p += ".DB";
  return rtl::AnsiLowerCase(rtl::LocalPath(p));
}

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
        ++h->generation;
        it->second.mode = OpenMode::Shared;
      }
      return h;
    }
    tables_.erase(it);
  }
  auto h = std::make_shared<TableHandle>();
  h->file = TableFile::Open(path, mode);
  tables_[key] = {h, mode};
  return h;
}

void TSession::ReleaseTable(std::shared_ptr<TableHandle>& handle) {
  handle.reset();
  for (auto it = tables_.begin(); it != tables_.end();) {
    if (it->second.handle.expired()) it = tables_.erase(it);
    else ++it;
  }
}

void TSession::CheckTableFree(const std::string& path) {
  auto it = tables_.find(TableKey(path));
  if (it != tables_.end() && !it->second.handle.expired()) throw ELockError("Table is busy.\nTable: " + path);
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
  for (TDataSet* ds : dataSets_)
    if (auto* t = dynamic_cast<TTable*>(ds)) t->database_ = nullptr;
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

void TDatabase::Open() {
  if (connected_) return;
  if (databaseName_.empty()) throw EDatabaseError("Database name missing", DbError::UnknownDatabase);
  if (!DriverName.empty() && !rtl::SameText(DriverName, "STANDARD"))
    throw EDatabaseError("Driver not available: " + DriverName + ".\nDatabase: " + databaseName_, DbError::General);
  for (TDatabase* d : session_->databases_)
    if (d != this && d->connected_ && rtl::AnsiSameText(d->databaseName_, databaseName_))
      throw EDatabaseError("Duplicate database name '" + databaseName_ + "'", DbError::DuplicateDatabase);
  connected_ = true;
}

void TDatabase::Close() {
  CloseDataSets();
  connected_ = false;
}

void TDatabase::CloseDataSets() {
  std::vector<TDataSet*> sets = dataSets_;
  for (TDataSet* ds : sets) ds->Close();
}

std::string TDatabase::Directory() const { return Params.Values("PATH"); }

void TDatabase::AttachDataSet(TDataSet* dataSet) {
  if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end()) dataSets_.push_back(dataSet);
}

void TDatabase::DetachDataSet(TDataSet* dataSet) {
  dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

}  // namespace db
