#pragma once
// Helpers shared by the table tests.
#include <string>
#include <vector>

#include "db/TableFile.h"

namespace dbtest {

inline db::FieldDef F(const char* name, db::FieldType type, int size = 0, int decimals = 0) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = size;
  f.decimals = decimals;
  return f;
}

// Options of a table whose first n fields are the primary key.
inline db::CreateOptions Keyed(int n) {
  db::CreateOptions o;
  o.keyFieldCount = n;
  return o;
}

// Reads row `pos` into `row` (which may hold another row already) and
// compares it with the values Get gives one by one, kind and value: the first
// field that differs, empty when none does.
inline std::string ReadIntoMismatch(const db::TableFile& t, int64_t pos, db::Record& row) {
  t.ReadInto(pos, row);
  if (row.size() != size_t(t.FieldCount())) return "row " + std::to_string(pos) + ": " + std::to_string(row.size()) + " values";
  for (int f = 0; f < t.FieldCount(); ++f) {
    db::Value v = t.Get(pos, f);
    if (row[size_t(f)].kind() != v.kind() || !(row[size_t(f)] == v))
      return "row " + std::to_string(pos) + ", field " + t.Fields()[size_t(f)].name;
  }
  return {};
}

// A Czech text in code page 1250 ("Žluťoučký kůň").
inline std::string Czech() { return "\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2"; }

}  // namespace dbtest
