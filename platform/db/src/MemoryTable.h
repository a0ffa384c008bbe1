#pragma once
// A table held in memory with the interface of the table files: rows in key
// order when the first fields form a primary key, else in write order.
#include <memory>
#include <vector>

#include "db/TableFile.h"

namespace db::detail {

std::unique_ptr<TableFile> CreateMemoryTable(const std::string& name, const std::vector<FieldDef>& fields,
                                             int keyFieldCount);
// A table without a key that holds `rows` in their order, each sized to the
// fields, as inserting them in turn makes it; the rows are taken, not copied.
std::unique_ptr<TableFile> CreateMemoryTable(const std::string& name, const std::vector<FieldDef>& fields,
                                             std::vector<Record>&& rows);

}  // namespace db::detail
