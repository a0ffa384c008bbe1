#pragma once
// Records of old fixed-record plan files for the tests: a 160-character line
// built from field values, description records of 801 bytes, and the same
// records as a dBase table written through our own table code.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "db/TableFile.h"
#include "store/UnivStareLHP.h"

namespace oldplan {

using Fields = std::map<int, std::string>;

// A record: each value at its field's position, cut or padded with blanks to
// the field's length; blanks elsewhere.
inline std::string Record(const Fields& fields) {
  std::string line(TUnivStareLHP::kRecordLength, ' ');
  for (const auto& [n, value] : fields) {
    std::string v = value.substr(0, static_cast<size_t>(TUnivStareLHP::FieldLength(n)));
    line.replace(static_cast<size_t>(TUnivStareLHP::FieldPosition(n) - 1), v.size(), v);
  }
  return line;
}

// One species record of division 12, compartment A: 2.50 ha, age 50, SM.
inline const Fields kSpecies = {{1, "ABCDE"}, {2, "1"},      {3, "23"},  {4, "45"},     {5, "6"},    {6, "04"},  {7, "012"},
                                {8, "A"},     {9, "10"},     {10, "205"}, {13, "2"},    {14, "b"},   {16, "  1"}, {17, "0250"},
                                {18, "050"},  {19, "045"},   {20, "10010"}, {21, "3K1"}, {22, "09"}, {23, "SM "}, {24, "060"},
                                {25, "0150"}, {26, "25"},    {27, "30"},  {28, "28"},   {30, "0300"}, {31, "  3"}, {32, "00750"},
                                {37, "4"},    {38, "21"},    {43, "10"},  {44, "00075"}, {45, "B"},  {46, "2"},  {59, "1"},
                                {60, "05"},   {61, "1"},     {62, "3"},   {64, "07"}};

// Fields of `base` replaced or added by `changes`.
inline Fields With(Fields base, const Fields& changes) {
  for (const auto& [n, v] : changes) base[n] = v;
  return base;
}

// Lines joined with CR LF; `lastEnd` false leaves the last line without one.
inline std::string Lines(const std::vector<std::string>& lines, bool lastEnd = true) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() || lastEnd ? "\r\n" : "");
  return out;
}

// One description record: line 1 "        012A" (division 12, compartment A)
// and lines 2 ... 9 "<tag> line <k>".
inline std::string TlhRecord(int odd, char dil, const std::string& tag) {
  std::string bytes;
  for (int k = 1; k <= 9; ++k) {
    char head[16];
    std::snprintf(head, sizeof head, "        %03d%c", odd, dil);
    std::string text = k == 1 ? std::string(head) : tag + " line " + std::to_string(k);
    std::string line(kTlhLineBytes, '\0');
    line[0] = static_cast<char>(text.size());
    line.replace(1, text.size(), text);
    bytes += line;
  }
  return bytes;
}

// The records as a dBase table with the text columns D1 ... D65.
inline void WriteDbf(const std::string& path, const std::vector<Fields>& records) {
  std::vector<db::FieldDef> defs;
  for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n) {
    db::FieldDef d;
    d.name = "D" + std::to_string(n);
    d.type = db::FieldType::Alpha;
    d.size = TUnivStareLHP::FieldLength(n);
    defs.push_back(d);
  }
  auto table = db::TableFile::Create(path, defs);
  for (const Fields& r : records) {
    db::Record row;
    std::string line = Record(r);
    for (int n = 1; n <= TUnivStareLHP::kFieldCount; ++n)
      row.push_back(db::Value::Text(line.substr(static_cast<size_t>(TUnivStareLHP::FieldPosition(n) - 1),
                                                static_cast<size_t>(TUnivStareLHP::FieldLength(n)))));
    table->Insert(row);
  }
}

}  // namespace oldplan
