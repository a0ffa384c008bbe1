#pragma once
// Per-stand code-list tables for the tests: the key columns first, forming
// the primary index (a running ID is added as the last key column), then
// text columns. ODDELENI is an integer column as in the protection tables,
// ODD a text column as in the stand-category table.
#include <memory>
#include <string>
#include <vector>

#include "db/MemTable.h"

inline std::unique_ptr<db::TMemTable> MakeStandTable(const std::vector<std::string>& keys,
                                                     const std::vector<std::string>& columns,
                                                     const std::vector<std::vector<std::string>>& rows) {
  auto table = std::make_unique<db::TMemTable>();
  std::string index;
  for (const std::string& key : keys) {
    table->FieldDefs.Add(key, key == "ODDELENI" ? db::ftInteger : db::ftString, key == "ODDELENI" ? 0 : 20);
    index += key + ";";
  }
  table->FieldDefs.Add("ID", db::ftInteger);
  index += "ID";
  for (const std::string& column : columns) table->FieldDefs.Add(column, db::ftString, 80);
  table->IndexDefs.Add("", index, db::ixPrimary);
  table->Open();
  int id = 1;
  for (const auto& row : rows) {
    table->Append();
    for (size_t i = 0; i < keys.size() && i < row.size(); ++i) table->FieldByName(keys[i]).SetAsString(row[i]);
    table->FieldByName("ID").SetAsInteger(id++);
    for (size_t i = 0; i < columns.size() && keys.size() + i < row.size(); ++i)
      table->FieldByName(columns[i]).SetAsString(row[keys.size() + i]);
    table->Post();
  }
  return table;
}

// The keys of the protection tables and of the stand-category table.
inline const std::vector<std::string>& ElementTableKeys() {
  static const std::vector<std::string> keys{"ODDELENI", "DILEC", "POROST", "PSKBzlJp"};
  return keys;
}
inline const std::vector<std::string>& StandTableKeys() {
  static const std::vector<std::string> keys{"ODDELENI", "DILEC", "POROST"};
  return keys;
}
inline const std::vector<std::string>& Ktg1TableKeys() {
  static const std::vector<std::string> keys{"ODD", "DIL", "POR"};
  return keys;
}
