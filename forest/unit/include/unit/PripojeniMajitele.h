#pragma once
// The returns attachment of a forest unit: the returns table and the column
// mappings of the returns and of the owners' code list.
#include <memory>

#include "forest/ForestElement.h"
#include "forest/TableMapping.h"

namespace db {
class TTable;
}

class TPripojeniMajitele : public TObecnyLesniPrvek {
  SX_CLASS(TPripojeniMajitele)
 public:
  TPripojeniMajitele();
  ~TPripojeniMajitele() override;
  std::unique_ptr<db::TTable> TabulkaNavratu;
  TLesniStringListElement* SloupceNavratu = nullptr;    // child
  TLesniStringListElement* SloupceCiselniku = nullptr;  // child
};

// A table of the data store as the column mappings read it (the returns
// table, the owners' code list).
class TDbMappedTable : public TMappedTable {
 public:
  explicit TDbMappedTable(db::TTable& table) : table_(table) {}
  std::string TableName() override;
  void Open() override;
  void Close() override;
  void AddIndex(const std::string& name, const std::string& fields) override;
  void DeleteIndex(const std::string& name) override;
  void SetIndexName(const std::string& name) override;
  void SetKey() override;
  bool GotoKey() override;
  bool HasField(const std::string& field) override;
  std::string FieldText(const std::string& field) override;
  void SetFieldText(const std::string& field, const std::string& text) override;

 private:
  db::TTable& table_;
};
