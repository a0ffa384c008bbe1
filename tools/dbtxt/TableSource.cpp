/*
 * Turns the text form of a table into an in-memory TTableSource and writes that to a table file.
 * ParseTableSource goes through the lines once, first as header statements and, after "rows", as
 * data, where each cell goes through ParseFieldValue with the field definition of its column.
 * Because of that the fields must be known before the first row. Malformed input ends in an
 * exception from the first fault found, so no partly filled result is returned. WriteTable then
 * relies on the checks already made and adds only the row number to errors from the insert.
 */
#include "TableSource.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "rtl/CodePage.h"

namespace dbtxt {
namespace {

// Never returns, so callers use it as the last statement of a branch and may rely on the checked
// condition afterwards.
[[noreturn]] void Fail(size_t line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

// Carriage return counts as a blank, so lines that keep the CR of a CR LF end parse the same as
// others.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A run of blanks separates once and no empty word is produced. For text that is not blank the
// result has at least one word, which lets the parser look at w[0] without a check.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
  return out;
}

// The cells of a row: split at "|" not preceded by "\", with "\|" and "\\" undone.
std::vector<std::string> Cells(const std::string& s, size_t line) {
  std::vector<std::string> out;
  std::string cell;
  for (size_t i = 0; i < s.size(); ++i) {
    // Escapes are handled before the separator test, so an escaped "|" goes into the cell and does
    // not end it.
    if (s[i] == '\\') {
      if (i + 1 < s.size() && (s[i + 1] == '|' || s[i + 1] == '\\')) {
        cell += s[++i];
        continue;
      }
      Fail(line, "a \"\\\" must be followed by \"|\" or \"\\\"");
    }
    if (s[i] == '|') {
      out.push_back(Trim(cell));
      cell.clear();
      continue;
    }
    cell += s[i];
  }
  // The last cell is added even when empty: n separators give n + 1 cells. "SM | smrk |" gives
  // "SM", "smrk" and "", so a null in the last column still needs its separator.
  out.push_back(Trim(cell));
  return out;
}

bool ParseInteger(const std::string& text, long long& out) {
  if (text.empty()) return false;
  // strtoll reports overflow only through errno and never clears it, so an old value would make a
  // good number fail. The test of end refuses text with a rest, such as "12x".
  errno = 0;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == 0;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  // strtod also takes "inf", "nan" and hexadecimal forms; the character test keeps them out. What
  // passes it but is no number, such as "1e" or "--1", fails on end below.
  for (char c : text)
    if (!(c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E' || (c >= '0' && c <= '9'))) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end && *end == 0;
}

}  // namespace

db::Value ParseFieldValue(const db::FieldDef& field, const std::string& text, size_t line) {
  if (text.empty()) return db::Value();
  auto bad = [&](const char* what) { Fail(line, "field " + field.name + ": \"" + text + "\" is not " + what); };
  switch (field.type) {
    case db::FieldType::Alpha: {
      // \x01 marks each character that cannot be converted, so finding it afterwards means that
      // the conversion failed.
      std::string stored = rtl::Utf8ToCp1250(text, '\x01');
      if (stored.find('\x01') != std::string::npos)
        Fail(line, "field " + field.name + ": \"" + text + "\" is not UTF-8 or has a character outside code page 1250");
      // The size is compared after conversion because it counts stored bytes: "smrk ztepilý" is 13
      // bytes in UTF-8 but 12 in code page 1250 and fits an A 12 field.
      if (static_cast<int>(stored.size()) > field.size)
        Fail(line, "field " + field.name + ": \"" + text + "\" is longer than " + std::to_string(field.size));
      return db::Value::Text(stored);
    }
    case db::FieldType::Short:
    case db::FieldType::Long: {
      long long v = 0;
      if (!ParseInteger(text, v)) bad("a whole number");
      // The range is symmetric, so -32768 is refused for a Short just as 32768 is.
      const long long limit = field.type == db::FieldType::Short ? 32767 : 2147483647;
      if (v > limit || v < -limit) Fail(line, "field " + field.name + ": " + text + " is out of range");
      return db::Value::Int(v);
    }
    case db::FieldType::Number:
    case db::FieldType::Currency: {
      double v = 0;
      if (!ParseNumber(text, v)) bad("a number");
      return db::Value::Float(v);
    }
    case db::FieldType::Logical:
      if (text == "T") return db::Value::Bool(true);
      if (text == "F") return db::Value::Bool(false);
      bad("T or F");
      // Not reached, since bad throws; the lambda is not marked as non-returning, and the return
      // keeps the case from running on into the next one.
      return db::Value();
    case db::FieldType::Date: {
      int y = 0, m = 0, d = 0;
      char tail = 0;
      // Exactly three conversions must succeed. In "2021-1-1xx", which also has ten characters,
      // the tail takes an "x", the count becomes 4 and the text is refused.
      if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || m < 1 ||
          m > 12 || d < 1 || d > 31)
        bad("a date YYYY-MM-DD");
      return db::Value::Date(db::EncodeDate(y, m, d));
    }
    default:
      Fail(line, "field " + field.name + ": the type cannot be written from text");
  }
}

bool IsDBaseTarget(const std::string& path) {
  // Without this test the subtraction below would wrap around for a shorter path.
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".dbf";
}

namespace {

// A field of a dBase table: NAME C SIZE or NAME N WIDTH DECIMALS.
db::FieldDef DBaseField(const std::vector<std::string>& w, size_t line) {
  // Expects at least three words, which ParseTableSource has checked; the word count is tested
  // before w[3] and w[4] are read.
  db::FieldDef f;
  f.name = w[1];
  if (f.name.size() > 10) Fail(line, "the dBase field name " + f.name + " is longer than 10");
  long long size = 0, decimals = 0;
  if (w[2] == "C") {
    if (w.size() != 4 || !ParseInteger(w[3], size) || size < 1 || size > 254)
      Fail(line, "a C field needs a size from 1 to 254");
    f.type = db::FieldType::Alpha;
  } else if (w[2] == "N") {
    // Decimals leave room for the point and one digit before it: width 10 allows up to 8, while "N
    // 3 2" is refused. The decimals must be given even when they are 0.
    if (w.size() != 5 || !ParseInteger(w[3], size) || !ParseInteger(w[4], decimals) || size < 1 || size > 20 ||
        decimals < 0 || (decimals > 0 && decimals > size - 2))
      Fail(line, "an N field needs a width from 1 to 20 and the digits after the point");
    f.type = db::FieldType::Number;
    f.decimals = static_cast<int>(decimals);
  } else {
    Fail(line, "a dBase field is of the type C or N");
  }
  f.size = static_cast<int>(size);
  return f;
}

}  // namespace

TTableSource ParseTableSource(const std::vector<std::string>& lines, bool dbase) {
  TTableSource out;
  bool inRows = false;
  bool keyGiven = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const size_t line = n + 1;
    std::string text = lines[n];
    if (n == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) continue;
    if (trimmed[0] == '#') {
      const std::string body = Trim(trimmed.substr(1));
      // An empty "Zdroj:" line leaves Source empty, so a later one can still fill it.
      if (out.Source.empty() && body.compare(0, 6, "Zdroj:") == 0) out.Source = Trim(body.substr(6));
      continue;
    }
    // From here on every line that is neither blank nor a comment is data, even one that begins
    // with "field" or "key".
    if (inRows) {
      std::vector<std::string> cells = Cells(trimmed, line);
      if (cells.size() != out.Fields.size())
        Fail(line, "the row has " + std::to_string(cells.size()) + " values, the table " +
                       std::to_string(out.Fields.size()) + " fields");
      db::Record row;
      for (size_t i = 0; i < cells.size(); ++i) row.push_back(ParseFieldValue(out.Fields[i], cells[i], line));
      out.Rows.push_back(std::move(row));
      continue;
    }
    std::vector<std::string> w = Words(trimmed);
    if (w[0] == "field") {
      // The key counts fields and an index holds their positions, so the list must be complete
      // first. keyGiven is needed because "key 0" is valid and leaves KeyFields at 0.
      if (keyGiven || !out.Indexes.empty()) Fail(line, "fields come before the key and the indexes");
      if (w.size() < 3 || w.size() > (dbase ? 5u : 4u)) Fail(line, "expected: field NAME TYPE [SIZE]");
      if (dbase) {
        const db::FieldDef f = DBaseField(w, line);
        for (const db::FieldDef& other : out.Fields)
          if (other.name == f.name) Fail(line, "the field " + f.name + " is named twice");
        out.Fields.push_back(f);
        continue;
      }
      db::FieldDef f;
      f.name = w[1];
      if (f.name.size() > 25) Fail(line, "the field name " + f.name + " is longer than 25");
      for (const db::FieldDef& other : out.Fields)
        if (other.name == f.name) Fail(line, "the field " + f.name + " is named twice");
      if (w[2].size() != 1 || !db::ParadoxTypeFromLetter(w[2][0], f.type))
        Fail(line, "unknown field type \"" + w[2] + "\"");
      // These are the types ParseFieldValue can convert; others are refused at the field's own
      // line, before any row is read.
      const bool sized = f.type == db::FieldType::Alpha;
      const bool plain = f.type == db::FieldType::Short || f.type == db::FieldType::Long ||
                         f.type == db::FieldType::Number || f.type == db::FieldType::Currency ||
                         f.type == db::FieldType::Logical || f.type == db::FieldType::Date;
      if (!sized && !plain) Fail(line, "the type \"" + w[2] + "\" cannot be written from text");
      if (sized) {
        long long size = 0;
        if (w.size() != 4 || !ParseInteger(w[3], size) || size < 1 || size > 255)
          Fail(line, "an A field needs a size from 1 to 255");
        f.size = static_cast<int>(size);
      } else if (w.size() != 3) {
        Fail(line, "a " + w[2] + " field takes no size");
      }
      out.Fields.push_back(f);
    } else if (dbase && (w[0] == "key" || w[0] == "index")) {
      Fail(line, "a dBase table has neither key nor indexes");
    } else if (w[0] == "key") {
      long long k = 0;
      if (keyGiven) Fail(line, "the key is given twice");
      if (w.size() != 2 || !ParseInteger(w[1], k) || k < 0 || k > static_cast<long long>(out.Fields.size()))
        Fail(line, "expected: key N, N at most the number of fields");
      out.KeyFields = static_cast<int>(k);
      keyGiven = true;
    } else if (w[0] == "index") {
      if (w.size() < 2 || w.size() > 3) Fail(line, "expected: index FIELD[;FIELD...] [NAME]");
      db::IndexDef index;
      std::string joined;
      size_t from = 0;
      // With "LT;PLO" the passes take "LT" (from 0) and "PLO" (from 3), then from is 7 and the
      // loop ends. The "<=" gives a trailing ";" one more pass with an empty name, which is
      // reported as unknown.
      while (from <= w[1].size()) {
        size_t to = w[1].find(';', from);
        if (to == std::string::npos) to = w[1].size();
        const std::string name = w[1].substr(from, to - from);
        int found = -1;
        for (size_t i = 0; i < out.Fields.size(); ++i)
          if (out.Fields[i].name == name) found = static_cast<int>(i);
        if (found < 0) Fail(line, "the index names an unknown field \"" + name + "\"");
        index.fields.push_back(found);
        joined += name;
        from = to + 1;
      }
      // A given name wins; otherwise "PLO" is named PLO and "LT;PLO" is named iLTPLO. The
      // duplicate test below uses this final name, so a given name can also clash with a derived
      // one.
      index.name = w.size() == 3 ? w[2] : index.fields.size() == 1 ? joined : "i" + joined;
      for (const db::IndexDef& other : out.Indexes)
        if (other.name == index.name) Fail(line, "the index " + index.name + " is named twice");
      out.Indexes.push_back(index);
    } else if (w[0] == "rows") {
      if (w.size() != 1) Fail(line, "\"rows\" stands alone");
      if (out.Fields.empty()) Fail(line, "the table has no fields");
      inRows = true;
    } else {
      Fail(line, "unknown statement \"" + w[0] + "\"");
    }
  }
  // Both checks wait for the end of the input and so name no line. A "rows" line with nothing
  // after it is accepted and gives a table without rows.
  if (!inRows) throw std::runtime_error("the source has no \"rows\" line");
  if (out.Source.empty()) throw std::runtime_error("the source does not name where its content comes from (# Zdroj: ...)");
  return out;
}

void WriteTable(const TTableSource& source, const std::string& path) {
  db::CreateOptions options;
  options.keyFieldCount = source.KeyFields;
  auto file = db::TableFile::Create(path, source.Fields, options);
  // Indexes are added while the table is still empty, before the first insert.
  for (const db::IndexDef& index : source.Indexes) file->AddIndex(index);
  for (size_t i = 0; i < source.Rows.size(); ++i) {
    try {
      file->Insert(source.Rows[i]);
    } catch (const std::exception& e) {
      // The number counts data rows from 1, not source lines. The exception leaves the function
      // before Flush.
      throw std::runtime_error("row " + std::to_string(i + 1) + ": " + e.what());
    }
  }
  file->Flush();
}

}  // namespace dbtxt
