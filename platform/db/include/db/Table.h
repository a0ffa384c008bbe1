#pragma once
// A table of a database folder, or a table file named by its full path, or a
// table of an SQL database (its DatabaseName names a connected SQL database):
// its rows are read when it opens and shown read-only; EmptyTable deletes
// every row inside the connection's transaction; Exclusive is accepted.
#include <string>

#include "db/DataSet.h"

namespace db {

class TDatabase;
class TSession;

enum TTableType { ttDefault, ttParadox, ttDBase, ttASCII };

enum TBatchMode { batAppend, batCopy };

class TTable : public TDataSet {
  SX_CLASS(TTable)
 public:
  explicit TTable(TSession* session = nullptr);
  ~TTable() override;

  // An alias (a database of the session, or a folder), or empty when
  // TableName is a full path. Changed only on a closed table.
  std::string GetDatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  // A file name with or without extension, in any letter case, or a full path.
  std::string GetTableName() const { return tableName_; }
  void SetTableName(const std::string& name);
  TTableType TableType = ttDefault;
  bool ReadOnly = false;
  bool Exclusive = false;

  // The active index by name ("" for the primary key) or by its fields
  // ("Vazba;N_Druh_vykonu;ID"); setting one clears the other. The field list
  // may name the leading fields of an index.
  std::string GetIndexName() const { return indexName_; }
  void SetIndexName(const std::string& name);
  std::string GetIndexFieldNames() const { return indexFieldNames_; }
  void SetIndexFieldNames(const std::string& names);

  // The path of the table file (folder of the database and table name,
  // extension added by the table type).
  std::string TablePath() const;
  bool Exists() const;
  TDatabase* Database() const;

  // Creates the table from FieldDefs and IndexDefs, replacing an existing
  // one; a primary index must name the leading fields.
  void CreateTable();
  // Deletes the closed table's files.
  void DeleteTable();
  // Removes every row (the table may be open or closed).
  void EmptyTable();
  // A primary index rebuilds the table with that key (refused with
  // EKeyViolation, the table unchanged, when rows share a key).
  void AddIndex(const std::string& name, const std::string& fields, unsigned options = 0);
  void DeleteIndex(const std::string& name);
  // Copies the rows of `source` (fields matched by name); batCopy first
  // creates this table with the source's fields.
  void BatchMove(TDataSet& source, TBatchMode mode);
  // Writes the posted changes of the table to disk now.
  void FlushBuffers();
  // Reads the index definitions of the table file.
  void UpdateIndexDefs();
  void UpdateFieldDefs();

 protected:
  std::shared_ptr<TableHandle> OpenHandle() override;
  void CloseHandle() override;
  bool ReadOnlyView() const override;
  std::string ActiveIndexName() const override { return indexName_; }
  std::string ActiveIndexFields() const override { return indexFieldNames_; }

 private:
  friend class TDatabase;
  void CheckInactiveForTable() const;
  std::shared_ptr<TableHandle> OpenSqlTable(TDatabase& db);
  TSession* session_;
  TDatabase* database_ = nullptr;  // the database the open table belongs to
  std::string databaseName_, tableName_, indexName_, indexFieldNames_;
};

}  // namespace db
