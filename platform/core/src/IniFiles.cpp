#include "rtl/IniFiles.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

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

// The first section of each name: its lines [begin, end) and the first
// line of each key in it (names upper-cased, as AnsiSameText compares).
struct Section {
  size_t begin = 0, end = 0;
  std::unordered_map<std::string, size_t> keys;
};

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
  std::unordered_map<std::string, Section> sections;

  void Index() {
    sections.clear();
    Section* current = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].kind == Line::Header) {
        auto [at, added] = sections.try_emplace(AnsiUpperCase(lines[i].name));
        current = added ? &at->second : nullptr;
        if (current) current->begin = current->end = i + 1;
        continue;
      }
      if (!current) continue;
      current->end = i + 1;
      if (lines[i].kind == Line::Entry) current->keys.try_emplace(AnsiUpperCase(lines[i].name), i);
    }
  }
  const Section* Find(std::string_view section) const {
    auto at = sections.find(AnsiUpperCase(section));
    return at == sections.end() ? nullptr : &at->second;
  }
};

// What tells a file's bytes changed on disk: its identity, size and time.
struct DiskStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  int64_t mtimeNs = 0, ctimeNs = 0;
  bool operator==(const DiskStamp&) const = default;
};

bool StampOf(const std::string& fileName, DiskStamp& stamp) {
  struct stat st;
  if (::lstat(LocalPath(fileName).c_str(), &st) != 0) return false;
  stamp.dev = st.st_dev;
  stamp.ino = st.st_ino;
  stamp.size = st.st_size;
  stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.ctimeNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

// The parsed form of the files read lately, kept while the file on disk
// stays as it was read: the many single-key reads of a start parse a
// settings file once. A write through TIniFile drops the file's entry.
struct CachedFile {
  DiskStamp stamp;
  std::shared_ptr<const Parsed> parsed;
};
std::mutex g_cacheMutex;
std::map<std::pair<std::string, int64_t>, CachedFile> g_cache;  // by file name and bound
constexpr size_t kCachedFiles = 16;

void Forget(const std::string& fileName) {
  std::lock_guard lock(g_cacheMutex);
  for (auto it = g_cache.begin(); it != g_cache.end();)
    it = it->first.first == fileName ? g_cache.erase(it) : std::next(it);
}

std::shared_ptr<const Parsed> ParseFile(const std::string& fileName, int64_t bound) {
  auto p = std::make_shared<Parsed>();
  if (EntryKindAt(LocalPath(fileName)) == EntryKind::None) return p;
  // The read names its refusal (a link, a special file, a file too large).
  if (!ReadFileBytes(fileName, p->bytes, bound, &p->refusal)) {
    p->refused = !p->refusal.empty();
    p->unreadable = true;
    return p;
  }
  SplitTextLines(p->bytes, p->text);
  p->loaded = true;
  p->lines.reserve(p->text.size());
  for (const auto& t : p->text) p->lines.push_back(Parse(t));
  p->Index();
  return p;
}

std::shared_ptr<const Parsed> Load(const std::string& fileName, int64_t bound) {
  DiskStamp before;
  const bool there = StampOf(fileName, before);
  const auto key = std::make_pair(fileName, bound);
  if (there) {
    std::lock_guard lock(g_cacheMutex);
    auto at = g_cache.find(key);
    if (at != g_cache.end() && at->second.stamp == before) return at->second.parsed;
  }
  std::shared_ptr<const Parsed> p = ParseFile(fileName, bound);
  DiskStamp after;
  // Kept only when the file stood still while it was read.
  if (there && (p->loaded || p->refused) && StampOf(fileName, after) && after == before) {
    std::lock_guard lock(g_cacheMutex);
    if (g_cache.size() >= kCachedFiles) g_cache.clear();
    g_cache[key] = {before, p};
  }
  return p;
}

Parsed LoadForWrite(const std::string& fileName, int64_t bound) {
  Parsed p = *Load(fileName, bound);
  if (p.refused) throw Exception(p.refusal);
  if (p.unreadable)
    throw Exception(Utf8ToCp1250("Soubor \"") + ShownPath(fileName) +
                    Utf8ToCp1250("\" nelze přečíst; nic do něj nebylo zapsáno."));
  return p;
}

// Writes the lines; a file that already holds these very bytes is left as
// it is.
void Save(const std::string& fileName, const Parsed& p) {
  const std::string bytes = JoinTextLines(p.text);
  if (p.loaded && bytes == p.bytes) return;
  Forget(fileName);
  const bool written = WriteFileBytes(fileName, bytes);
  Forget(fileName);
  if (!written) throw Exception(FileNotWrittenText(fileName));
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
  const auto p = Load(fileName_, bound_);
  const Section* s = p->Find(section);
  if (!s) return std::string(def);
  auto at = s->keys.find(AnsiUpperCase(ident));
  return at == s->keys.end() ? std::string(def) : Unquote(p->lines[at->second].value);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
  int32_t v;
  return TryStrToInt(ReadString(section, ident, ""), v) ? v : def;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const auto p = Load(fileName_, bound_);
  const Section* s = p->Find(section);
  if (!s) return keys;
  // A key's first line is the one its map holds.
  for (size_t i = s->begin; i < s->end; ++i)
    if (p->lines[i].kind == Line::Entry && s->keys.at(AnsiUpperCase(p->lines[i].name)) == i)
      keys.push_back(p->lines[i].name);
  return keys;
}

std::vector<std::string> TIniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> result;
  const auto p = Load(fileName_, bound_);
  const Section* s = p->Find(section);
  if (!s) return result;
  for (size_t i = s->begin; i < s->end; ++i)
    if (p->lines[i].kind == Line::Entry && s->keys.at(AnsiUpperCase(p->lines[i].name)) == i)
      result.push_back(p->lines[i].name + "=" + Unquote(p->lines[i].value));
  return result;
}

bool TIniFile::SectionExists(std::string_view section) const { return Load(fileName_, bound_)->Find(section) != nullptr; }

void TIniFile::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
  if (HoldsControlCharacter(section) || HoldsControlCharacter(ident) || HoldsControlCharacter(value))
    throw Exception(ControlCharacterInIniText(fileName_));
  Parsed p = LoadForWrite(fileName_, bound_);
  std::string entry = std::string(ident) + "=" + std::string(value);
  const Section* s = p.Find(section);
  if (!s) {
    p.text.push_back("[" + std::string(section) + "]");
    p.text.push_back(entry);
    Save(fileName_, p);
    return;
  }
  if (auto at = s->keys.find(AnsiUpperCase(ident)); at != s->keys.end()) {
    // The key keeps the spelling it has in the file.
    p.text[at->second] = p.lines[at->second].name + "=" + std::string(value);
    Save(fileName_, p);
    return;
  }
  size_t last = s->begin;  // after the last non-blank line of the section
  for (size_t i = s->begin; i < s->end; ++i)
    if (!Trim(p.text[i]).empty()) last = i + 1;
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
  Parsed p = LoadForWrite(fileName_, bound_);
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
