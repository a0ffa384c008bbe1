#pragma once
// The engine session: table passwords, the databases (aliases of a folder of
// tables) and the table files open in the process.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/DataSet.h"
#include "rtl/StringList.h"

namespace db {

class TDatabase;
class TQuery;
namespace detail {
class SqlConnection;
}

class TSession : public TObject {
  SX_CLASS(TSession)
 public:
  TSession() = default;
  ~TSession() override;

  std::string SessionName = "Default";

  // Passwords of encrypted Paradox tables, for every table opened afterwards.
  // A password is held once however often it is added.
  void AddPassword(const std::string& password);
  void RemovePassword(const std::string& password);

  // Databases by name, without regard to case.
  TDatabase* FindDatabase(std::string_view name) const;
  const std::vector<TDatabase*>& Databases() const { return databases_; }

  // The table file at `path` for a data set; one file object per table for
  // the whole process. ELockError when the wanted mode conflicts with the
  // data sets that hold the table already.
  std::shared_ptr<TableHandle> AcquireTable(const std::string& path, OpenMode mode);
  // Forgets tables no data set holds any more (they are closed).
  void ReleaseTable(std::shared_ptr<TableHandle>& handle);
  // Closes the shared file of a table so that its files may be replaced;
  // ELockError while a data set holds it.
  void CheckTableFree(const std::string& path);
  // Opens anew the tables whose native path `which` names, dropping what
  // their file objects held unwritten (their files were put back under
  // them); the data sets holding them read the rows afresh.
  void ReopenTables(const std::function<bool(const std::string& nativePath)>& which);

  // The database a query opens when it names an SQL alias directly (the
  // session keeps it connected until it goes away).
  TDatabase* AliasDatabase(const std::string& alias);

 private:
  friend class TDatabase;
  std::vector<std::unique_ptr<TDatabase>> aliasDatabases_;
  struct Entry {
    std::weak_ptr<TableHandle> handle;
    OpenMode mode = OpenMode::Shared;
  };
  // The key of the table a path names: its file's native path, resolved in
  // its folder, in lower case. A path resolved once keeps its key while no
  // entry of a folder has been made, removed or renamed since (a copy that
  // closes and reopens its views per row does not look the table up again).
  std::string TableKey(const std::string& path);
  struct ResolvedKeys {
    uint64_t entriesChanged = 0;  // rtl::EntriesChanged() when the keys were resolved
    std::unordered_map<std::string, std::string> byPath;
  };
  ResolvedKeys keys_;
  std::vector<TDatabase*> databases_;
  std::map<std::string, Entry> tables_;
};

// The session of the program.
TSession& Session();

// A database: a name that tables and queries use as their DatabaseName,
// standing for the folder of its parameter line "PATH=...", or, when its
// AliasName names an SQL alias, for an SQL database (an SQLite file or a
// PostgreSQL server; the lines "USER NAME=" and "PASSWORD=" log in).
class TDatabase : public TObject {
  SX_CLASS(TDatabase)
 public:
  explicit TDatabase(TSession* session = nullptr);
  ~TDatabase() override;

  std::string GetDatabaseName() const { return databaseName_; }
  // Renaming is refused while connected (close it first).
  void SetDatabaseName(const std::string& name);
  // Renames the database, connected or not; a connected one stays connected
  // and its open tables take the new name where they stand (rows, position,
  // state and range kept: the folder is the same). Refused, nothing renamed,
  // when another connected database of the session has the name.
  void Rename(const std::string& name);
  std::string AliasName;
  std::string DriverName = "STANDARD";
  std::string SessionName = "Default";
  TStringList Params;
  bool KeepConnection = true;
  bool LoginPrompt = false;
  // The database is only read: an SQLite file is opened read-only, and a
  // missing one is not made (set before connecting).
  bool ReadOnly = false;

  // Connecting checks that no other connected database of the session has
  // the same name; an SQL database is connected to its server.
  void Open();
  // Closes every data set of the database, then disconnects.
  void Close();
  bool Connected() const { return connected_; }
  void SetConnected(bool value) { value ? Open() : Close(); }
  // The folder of the PATH= parameter line, else of the alias.
  std::string Directory() const;
  // Whether the database stands for an SQL database (known once connected).
  bool IsSQLBased() const { return sql_ != nullptr; }

  // Transactions of an SQL database. Nothing is committed by itself:
  // statements run outside a started transaction stay uncommitted too, and
  // closing the database rolls back what was not committed. One transaction
  // at a time: starting a second raises EDatabaseError.
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }
  // The connection of an SQL database (nullptr for a folder of tables).
  detail::SqlConnection* Connection() const { return sql_.get(); }
  void CloseDataSets();
  const std::vector<TDataSet*>& DataSets() const { return dataSets_; }
  TSession& GetSession() const { return *session_; }

 private:
  friend class TTable;
  friend class TQuery;
  friend class TSession;
  void AttachDataSet(TDataSet* dataSet);
  void DetachDataSet(TDataSet* dataSet);
  // EDatabaseError when another connected database of the session has the name.
  void CheckNameFree(const std::string& name) const;
  TSession* session_;
  std::string databaseName_;
  bool connected_ = false;
  std::vector<TDataSet*> dataSets_;
  std::unique_ptr<detail::SqlConnection> sql_;
  std::string aliasFolder_;
  bool inTransaction_ = false;
};

}  // namespace db
