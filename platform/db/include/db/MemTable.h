#pragma once
// A table held in memory with the interface of the file tables: FieldDefs
// and IndexDefs (a primary index on the leading fields keeps key order),
// secondary indexes, ranges, master links and events.
#include "db/DataSet.h"

namespace db {

class TMemTable : public TDataSet {
  SX_CLASS(TMemTable)
 public:
  TMemTable() = default;
  ~TMemTable() override;

  std::string IndexName;
  std::string IndexFieldNames;

  // Creates the table from FieldDefs and IndexDefs, dropping earlier rows.
  // Opening a table that was never created creates it.
  void CreateTable();
  void EmptyTable();
  void AddIndex(const std::string& name, const std::string& fields, unsigned options = 0);
  // Adds rows to a closed table in one go (it is created first if it was
  // not), each value made to fit its field as assigning it to the field
  // would, rows placed in key order; without the events of appending one by
  // one. A row with a key already present raises EKeyViolation, the rows
  // before it staying in.
  void AddRows(const std::vector<Record>& rows);

 protected:
  std::shared_ptr<TableHandle> OpenHandle() override;
  void CloseHandle() override {}
  std::string ActiveIndexName() const override { return IndexName; }
  std::string ActiveIndexFields() const override { return IndexFieldNames; }

 private:
  std::shared_ptr<TableHandle> table_;
};

}  // namespace db
