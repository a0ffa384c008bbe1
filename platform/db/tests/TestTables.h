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

// A Czech text in code page 1250 ("Žluťoučký kůň").
inline std::string Czech() { return "\x8Elu\x9Do\x75\xE8k\xFD k\xF9\xF2"; }

}  // namespace dbtest
