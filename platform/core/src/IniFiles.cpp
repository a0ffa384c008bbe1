#include "rtl/IniFiles.h"

#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace rtl {
namespace {

// One line of the file as the reader sees it.
struct Line {
  enum Kind { Other, Header, Entry } kind = Other;
  std::string name;   // section name of a header, key of an entry (trimmed)
  std::string value;  // value of an entry (trimmed)
};

Line Parse(const std::string& text) {
  Line l;
  std::string t = Trim(text);
  if (t.empty() || t[0] == ';') return l;
  if (t[0] == '[') {
    size_t close = t.find(']');
    l.kind = Line::Header;
    l.name = Trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return l;
  }
  l.kind = Line::Entry;
  size_t eq = t.find('=');
  if (eq == std::string::npos) {
    l.name = t;  // a key without "=" has an empty value
  } else {
    l.name = Trim(std::string_view(t).substr(0, eq));
    l.value = Trim(std::string_view(t).substr(eq + 1));
  }
  return l;
}

std::string Unquote(std::string v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

struct Parsed {
  std::vector<std::string> text;
  std::vector<Line> lines;
  bool loaded = false;
  bool unreadable = false;  // there, but could not be read: never written over
  // A link, a special file, or a file larger than a settings file can be:
  // neither read nor written; `refusal` says why.
  bool refused = false;
  std::string refusal;
  std::string bytes;  // the file as read
};

Parsed Load(const std::string& fileName) {
  Parsed p;
  if (EntryKindAt(LocalPath(fileName)) == EntryKind::None) return p;
  // The read names its refusal (a link, a special file, a file too large).
  if (!ReadFileBytes(fileName, p.bytes, kWholeFileBound, &p.refusal)) {
    p.refused = !p.refusal.empty();
    p.unreadable = true;
    return p;
  }
  SplitTextLines(p.bytes, p.text);
  p.loaded = true;
  p.lines.reserve(p.text.size());
  for (const auto& t : p.text) p.lines.push_back(Parse(t));
  return p;
}

// The line range [begin, end) of the first section of that name; false when none.
bool FindSection(const Parsed& p, std::string_view section, size_t& begin, size_t& end) {
  for (size_t i = 0; i < p.lines.size(); ++i) {
    if (p.lines[i].kind != Line::Header || !AnsiSameText(p.lines[i].name, section)) continue;
    begin = i + 1;
    end = begin;
    while (end < p.lines.size() && p.lines[end].kind != Line::Header) ++end;
    return true;
  }
  return false;
}

Parsed LoadForWrite(const std::string& fileName) {
  Parsed p = Load(fileName);
  if (p.refused) throw Exception(p.refusal);
  if (p.unreadable) throw Exception("Unable to write to " + fileName);
  return p;
}

// Writes the lines; a file that already holds these very bytes is left as
// it is.
void Save(const std::string& fileName, const Parsed& p) {
  const std::string bytes = JoinTextLines(p.text);
  if (p.loaded && bytes == p.bytes) return;
  if (!WriteFileBytes(fileName, bytes)) throw Exception("Unable to write to " + fileName);
}

// A line break or another control character (a tab aside) would make the
// text new lines of the file: new keys or sections.
bool HoldsControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
  return false;
}

}  // namespace

std::string ControlCharacterInIniText(std::string_view fileName) {
  return Utf8ToCp1250("Do souboru \"") + std::string(fileName) +
         Utf8ToCp1250("\" nebylo nic zapsáno: sekce, klíč nebo hodnota obsahuje řídicí znak (například konec řádku).");
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident, std::string_view def) const {
  Parsed p = Load(fileName_);
  size_t b, e;
  if (!FindSection(p, section, b, e)) return std::string(def);
  for (size_t i = b; i < e; ++i)
    if (p.lines[i].kind == Line::Entry && AnsiSameText(p.lines[i].name, ident)) return Unquote(p.lines[i].value);
  return std::string(def);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
  int32_t v;
  return TryStrToInt(ReadString(section, ident, ""), v) ? v : def;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  Parsed p = Load(fileName_);
  size_t b, e;
  if (!FindSection(p, section, b, e)) return keys;
  for (size_t i = b; i < e; ++i) {
    if (p.lines[i].kind != Line::Entry) continue;
    bool seen = false;
    for (const auto& k : keys) seen = seen || AnsiSameText(k, p.lines[i].name);
    if (!seen) keys.push_back(p.lines[i].name);
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> result;
  std::vector<std::string> keys;
  Parsed p = Load(fileName_);
  size_t b, e;
  if (!FindSection(p, section, b, e)) return result;
  for (size_t i = b; i < e; ++i) {
    if (p.lines[i].kind != Line::Entry) continue;
    bool seen = false;
    for (const auto& k : keys) seen = seen || AnsiSameText(k, p.lines[i].name);
    if (seen) continue;
    keys.push_back(p.lines[i].name);
    result.push_back(p.lines[i].name + "=" + Unquote(p.lines[i].value));
  }
  return result;
}

bool TIniFile::SectionExists(std::string_view section) const {
  Parsed p = Load(fileName_);
  size_t b, e;
  return FindSection(p, section, b, e);
}

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  if (HoldsControlCharacter(section) || HoldsControlCharacter(ident) || HoldsControlCharacter(value))
    throw Exception(ControlCharacterInIniText(fileName_));
  Parsed p = LoadForWrite(fileName_);
  std::string entry = std::string(ident) + "=" + std::string(value);
  size_t b, e;
  if (!FindSection(p, section, b, e)) {
    p.text.push_back("[" + std::string(section) + "]");
    p.text.push_back(entry);
    Save(fileName_, p);
    return;
  }
  size_t last = b;  // after the last non-blank line of the section
  for (size_t i = b; i < e; ++i) {
    if (p.lines[i].kind == Line::Entry && AnsiSameText(p.lines[i].name, ident)) {
      // The key keeps the spelling it has in the file.
      p.text[i] = p.lines[i].name + "=" + std::string(value);
      Save(fileName_, p);
      return;
    }
    if (!Trim(p.text[i]).empty()) last = i + 1;
  }
  p.text.insert(p.text.begin() + static_cast<std::ptrdiff_t>(last), entry);
  Save(fileName_, p);
}

bool TToldIniWrites::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  try {
    ini_.WriteString(section, ident, value);
    return true;
  } catch (const Exception& e) {
    if (!told_) ShowMessage(e.Message());
    told_ = true;
    return false;
  }
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TIniFile::EraseSection(std::string_view section) {
  Parsed p = LoadForWrite(fileName_);
  if (!p.loaded) return;
  std::vector<std::string> kept;
  bool erasing = false, changed = false;
  for (size_t i = 0; i < p.text.size(); ++i) {
    if (p.lines[i].kind == Line::Header) erasing = AnsiSameText(p.lines[i].name, section);
    if (erasing) changed = true;
    else kept.push_back(p.text[i]);
  }
  if (!changed) return;
  p.text = std::move(kept);
  Save(fileName_, p);
}

}  // namespace rtl
