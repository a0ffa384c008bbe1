#pragma once
// Paradox tables written as text. One statement a line; "#" starts a comment
// line. The header names the fields, the key and the indexes, "rows" starts
// the rows, one a line, the values in field order separated by "|":
//
//   # Zdroj: where the content comes from (required, at least once)
//   field KOD A 3                a field: name, Paradox type letter, size
//   field POPIS A 40             (A needs a size; S I N $ L D need none)
//   key 1                        the first n fields form the primary key
//   index LT;PLO                 a secondary index over fields (name: the
//   index NAZEV Nazev            fields joined, or given after the fields)
//   rows
//   SM | smrk ztepilý | 1
//
// A dBase table (a target ending in ".dbf") has neither key nor indexes and
// two field types: C (text, a size from 1 to 254) and N (number, a width from
// 1 to 20 and the digits after the point: "field PLOCHA N 10 4").
//
// Blanks around a value are dropped; an empty value is a null. "\|" stands
// for "|" and "\\" for "\" inside a text. Numbers use "." as the point, a
// logical is T or F, a date is YYYY-MM-DD. Texts of the source are UTF-8 and
// are stored in code page 1250. Every fault is reported as "line N: ...".
#include <cstdint>
#include <string>
#include <vector>

#include "db/TableFile.h"

namespace dbtxt {

// The creation time the sample-data tools give their tables (1 January 2021),
// so that a build writes the same bytes every time.
constexpr uint32_t kSampleDataTime = 1609459200;

struct TTableSource {
  std::vector<db::FieldDef> Fields;
  int KeyFields = 0;
  std::vector<db::IndexDef> Indexes;  // secondary indexes
  std::vector<db::Record> Rows;
  std::string Source;  // the text of the first "# Zdroj:" line
};

// Parses a source; std::runtime_error("line N: ...") for a malformed one.
// `dbase`: the source of a dBase table.
TTableSource ParseTableSource(const std::vector<std::string>& lines, bool dbase = false);

// A value of a field from its text (as in a row); "line N: ..." when it does not fit.
db::Value ParseFieldValue(const db::FieldDef& field, const std::string& text, size_t line);

// Whether a target path names a dBase table (ends in ".dbf", any case).
bool IsDBaseTarget(const std::string& path);

// Writes the table (replacing one of that name) with its rows and indexes.
// A row whose key is already there fails with "row N: ...".
void WriteTable(const TTableSource& source, const std::string& path);

}  // namespace dbtxt
