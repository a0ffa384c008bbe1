#pragma once
// Helpers shared by the table tests.
#include <gtest/gtest.h>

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

// A row and whether the table knows it, just stored, as stored as given.
struct StoredCase {
  db::Record row;
  bool known;
};

// Stores each case's row in `t` and checks what StoredAsGiven says of it;
// a row known so reads back as given, kind and value. `raw` is the room
// StoredAsGiven works in, as the caller keeps it.
template <size_t N>
void ExpectStoredAsGiven(db::TableFile& t, const StoredCase (&cases)[N], std::string& raw) {
  db::Record row;
  for (const StoredCase& c : cases) {
    const int64_t pos = t.Insert(c.row);
    EXPECT_EQ(t.StoredAsGiven(pos, c.row, raw), c.known) << pos;
    if (c.known) {
      t.ReadInto(pos, row);
      for (size_t i = 0; i < row.size(); ++i) EXPECT_TRUE(row[i].kind() == c.row[i].kind() && row[i] == c.row[i]) << pos;
    }
  }
}

// A Czech text in code page 1250 ("Žluťoučký kůň").
inline std::string Czech() { return "\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2"; }

}  // namespace dbtest
