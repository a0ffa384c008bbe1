#pragma once
// Conversions between field values and table columns.
#include <string>

#include "db/DataSet.h"

namespace db::detail {

// A value converted to what column `def` stores; EConvertError when a text
// does not read as the column's type.
Value ToColumn(const FieldDef& def, const Value& v, const std::string& fieldName);
// The text of a value as the engine renders a field of `type`.
std::string Render(TFieldType type, const Value& v);
// Whether a stored value matches a searched one for Locate.
bool MatchesForLocate(TFieldType type, const TableFile& file, int column, const Value& stored, const Value& wanted,
                      unsigned options);
// Field names joined by ";" as a list.
std::vector<std::string> SplitNames(const std::string& names);

}  // namespace db::detail
