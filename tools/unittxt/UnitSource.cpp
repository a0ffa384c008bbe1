/*
 * Reads an indented text line by line and turns each element into a table record whose VAZBA
 * points to the element above it. A stack of open elements supplies that parent, and counters per
 * ID.DB key supply the IDs. The header is updated in LHC.DB at once, while the other rows wait in
 * memory until the whole source has passed its checks. They are then inserted table by table, and
 * the last IDs go to ID.DB at the end. A mistake in a line is thrown with its line number.
 */
#include "UnitSource.h"

#include <cctype>
#include <memory>
#include <set>
#include <stdexcept>

#include "TableSource.h"
#include "db/TableFile.h"
#include "store/Ovr98Sample.h"

namespace unittxt {
namespace {

[[noreturn]] void Fail(size_t line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

// An element kind: its word, its table file, its ID.DB key ("" when its rows
// take no ID) and the kinds it may stand under.
struct TKind {
  const char* Word;
  const char* File;
  const char* IdKey;
  std::vector<std::string> Parents;
  const char* Designation = nullptr;  // the column no two siblings may share
};

// POSKOZ has an empty key, so its rows get no ID; that works because no kind names it as a parent.
// A kind with children needs a key, or its children could not tell their parents apart. The list
// is static, so WriteUnit may keep a pointer to an entry.
const std::vector<TKind>& Kinds() {
  static const std::vector<TKind> kinds = {
      {"ODDELENI", "ODDELENI.DB", "ODDELENI", {"LHC"}, "ODD"},
      {"DILEC", "DILEC.DB", "DILEC", {"ODDELENI"}, "DIL"},
      {"POROST", "POROST.DB", "POROST", {"DILEC"}, "POR"},
      {"POR_POZN", "POR_POZN.DB", "POR_POZN", {"POROST"}},
      {"PREKRYV", "PREKRYV.DB", "PREKRYV", {"POROST"}},
      {"ZvlSt", "ZvlSt.DB", "ZVL_STAT", {"POROST"}},
      {"BEZLESI", "BEZLESI.DB", "BEZLESI", {"POROST"}, "BZL"},
      {"JINE_POZ", "JINE_POZ.DB", "JINE_POZ", {"POROST"}},
      {"OST_POZ", "OST_POZ.DB", "OST_POZ", {"POROST"}},
      {"PS", "PS.DB", "PS", {"POROST"}, "PSK"},
      {"PS_POZN", "PS_POZN.DB", "PS_POZN", {"PS"}},
      {"ETAZ", "ETAZ.DB", "ETAZ", {"PS"}, "ETAZ"},
      {"DREVINA", "DREVINA.DB", "DREVINA", {"ETAZ"}},
      {"NAVRH", "NAVRH.DB", "NAVRH", {"ETAZ"}},
      {"POSKOZ", "POSKOZ.DB", "", {"DREVINA"}},
  };
  return kinds;
}

struct TPair {
  std::string Name, Value;
};

// The column=value pairs after the element's word.
std::vector<TPair> Pairs(const std::string& text, size_t from, size_t line) {
  std::vector<TPair> out;
  size_t i = from;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= text.size()) break;
    // The name must run straight up to its "=". "ODD =1" fails because the blank comes before the
    // "=".
    size_t eq = text.find('=', i);
    size_t blank = text.find_first_of(" \t", i);
    if (eq == std::string::npos || (blank != std::string::npos && blank < eq))
      Fail(line, "expected COLUMN=VALUE at \"" + text.substr(i, blank == std::string::npos ? blank : blank - i) + "\"");
    TPair p;
    p.Name = text.substr(i, eq - i);
    if (p.Name.empty()) Fail(line, "a value without a column name");
    i = eq + 1;
    if (i < text.size() && text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        // A doubled quote stands for one and the text goes on; a single one ends it. "a""b" gives
        // a"b.
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            p.Value += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        p.Value += text[i++];
      }
      if (!closed) Fail(line, "the text of " + p.Name + " has no closing quote");
      if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        Fail(line, "a blank must follow the quoted text of " + p.Name);
    } else {
      // An unquoted value runs to the next blank. It may be empty (ODD=) and keeps any further
      // "=": A=b=c gives the value b=c.
      size_t end = text.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = text.size();
      p.Value = text.substr(i, end - i);
      i = end;
    }
    out.push_back(p);
  }
  return out;
}

// Rows waiting for insertion. Lines[i] is the source line of Rows[i], so the two vectors must grow
// together.
struct TTableRows {
  std::unique_ptr<db::TableFile> File;
  std::vector<db::Record> Rows;
  std::vector<size_t> Lines;
};

// Compares byte by byte, ignoring case; both names must end at the same place. The casts are
// needed because toupper is undefined for negative char values.
bool SameName(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// Columns that are not named keep what the row already held, which preserves the header's other
// values. A column named twice takes the last value.
void SetColumns(TTableRows& table, db::Record& row, const std::vector<TPair>& pairs, size_t line) {
  for (const TPair& p : pairs) {
    const int f = table.File->FindField(p.Name);
    if (f < 0) Fail(line, "the table " + table.File->Path() + " has no column " + p.Name);
    // The table's own spelling is checked, so ID and VAZBA are refused in whatever case the source
    // writes them.
    const std::string& name = table.File->Fields()[size_t(f)].name;
    if (SameName(name, "ID") || SameName(name, "VAZBA"))
      Fail(line, "ID and VAZBA are given by the tool");
    row[size_t(f)] = dbtxt::ParseFieldValue(table.File->Fields()[size_t(f)], p.Value, line);
  }
}

struct TOpenElement {
  int Level;
  std::string Word;
  double Id;
};

}  // namespace

std::map<std::string, int> WriteUnit(const std::vector<std::string>& lines, const std::string& dataDirectory) {
  CreateDataTables98(dataDirectory);
  const std::string dir = dataDirectory + "/";
  std::map<std::string, TTableRows> tables;
  auto tableOf = [&](const std::string& file) -> TTableRows& {
    // References into a std::map stay valid when other entries are added, so callers may hold one
    // while further tables are opened.
    TTableRows& t = tables[file];
    if (!t.File) t.File = db::TableFile::Open(dir + file);
    return t;
  };
  std::map<std::string, double> lastId;
  // The chain from level 0 down to the latest element, each entry one level deeper than the one
  // before.
  std::vector<TOpenElement> path;
  std::set<std::string> designations;
  bool header = false;
  std::string source;

  for (size_t n = 0; n < lines.size(); ++n) {
    const size_t line = n + 1;
    std::string text = lines[n];
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first word or hide a
    // leading "#".
    if (n == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    size_t indent = 0;
    while (indent < text.size() && text[indent] == ' ') ++indent;
    // Tested before blank lines are skipped, so a line holding just a tab is refused too.
    if (indent < text.size() && text[indent] == '\t') Fail(line, "indent with blanks, not tabs");
    if (text.find_first_not_of(" \t\r", indent) == std::string::npos) continue;
    if (text[indent] == '#') {
      size_t b = text.find_first_not_of(' ', indent + 1);
      // The first such comment with something after the colon counts. Later code checks only that
      // it is not empty.
      if (source.empty() && b != std::string::npos && text.compare(b, 6, "Zdroj:") == 0) source = text.substr(b + 6);
      continue;
    }
    size_t wordEnd = text.find_first_of(" \t\r", indent);
    if (wordEnd == std::string::npos) wordEnd = text.size();
    const std::string word = text.substr(indent, wordEnd - indent);
    const std::vector<TPair> pairs = Pairs(text, wordEnd, line);

    if (word == "LHC") {
      if (header || indent != 0) Fail(line, "the unit header LHC comes once, first and not indented");
      header = true;
      TTableRows& lhc = tableOf("LHC.DB");
      db::Record row = lhc.File->Read(0);
      SetColumns(lhc, row, pairs, line);
      lhc.File->Update(0, row);
      continue;
    }
    if (!header) Fail(line, "the unit header LHC must come first");
    if (indent % 2 != 0) Fail(line, "indent by two blanks a level");
    const int level = static_cast<int>(indent / 2);
    const TKind* kind = nullptr;
    for (const TKind& k : Kinds())
      if (word == k.Word) kind = &k;
    if (!kind) Fail(line, "unknown element \"" + word + "\"");
    while (!path.empty() && path.back().Level >= level) path.pop_back();
    // With siblings and deeper elements popped, the top of the stack is the parent. A NAVRH at
    // indent 10 is level 5: it pops a DREVINA of level 5 and finds the ETAZ of level 4.
    const std::string parentWord = path.empty() ? std::string("LHC") : path.back().Word;
    const int parentLevel = path.empty() ? -1 : path.back().Level;
    if (level != parentLevel + 1) Fail(line, "the element is indented too deep");
    bool allowed = false;
    for (const std::string& p : kind->Parents) allowed = allowed || p == parentWord;
    if (!allowed) Fail(line, word + " cannot stand under " + parentWord);
    const double parentId = path.empty() ? 1 : path.back().Id;
    if (kind->Designation) {
      std::string value;
      for (const TPair& p : pairs)
        if (SameName(p.Name, kind->Designation)) value = p.Value;
      // The key holds the parent's ID, so the same designation may recur under another parent:
      // "DILEC/2.000000/POROST/1". Values are compared as text, so 1 and 01 differ, and two
      // siblings that both omit the column collide.
      const std::string sibling = parentWord + "/" + std::to_string(parentId) + "/" + word + "/" + value;
      if (!designations.insert(sibling).second)
        Fail(line, word + " " + kind->Designation + "=" + value + " is given twice under one element");
    }

    TTableRows& table = tableOf(kind->File);
    db::Record row(size_t(table.File->FieldCount()));
    SetColumns(table, row, pairs, line);
    const int vazba = table.File->FindField("VAZBA");
    // Each table in Kinds must have a VAZBA column, and an ID column where it has a key, since the
    // index is used as found.
    row[size_t(vazba)] = db::Value::Float(parentId);
    double id = 0;
    if (*kind->IdKey) {
      // A new counter starts at 0, so the first element of a table gets ID 1.
      id = ++lastId[kind->IdKey];
      row[size_t(table.File->FindField("ID"))] = db::Value::Float(id);
    }
    table.Rows.push_back(std::move(row));
    table.Lines.push_back(line);
    path.push_back({level, word, id});
  }
  if (!header) throw std::runtime_error("the source has no unit header LHC");
  if (source.empty()) throw std::runtime_error("the source does not name where its content comes from (# Zdroj: ...)");

  std::map<std::string, int> counts;
  for (auto& [file, table] : tables) {
    for (size_t i = 0; i < table.Rows.size(); ++i) {
      try {
        // Insertion errors know nothing of the source, so the stored line number is added here.
        table.File->Insert(table.Rows[i]);
      } catch (const std::exception& e) {
        Fail(table.Lines[i], e.what());
      }
    }
    table.File->Flush();
    // This counts the records in the table, so LHC.DB includes its header record. Tables the
    // source never used are missing from the result.
    counts[file] = static_cast<int>(table.File->RecordCount());
  }
  auto ids = db::TableFile::Open(dir + "ID.DB");
  for (const auto& [key, id] : lastId) ids->Insert({db::Value::Text(key), db::Value::Float(id)});
  ids->Flush();
  return counts;
}

}  // namespace unittxt
