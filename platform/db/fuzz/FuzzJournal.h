#pragma once
// The body of the save journal's fuzz target: the input becomes the save
// journal of a scratch data directory, built anew for each input, and the
// next opening's recovery reads it. The directory holds two table files, a
// folder and a link named like a table that points at a canary outside it;
// beside it lie the canary and a sibling directory. Whatever the bytes,
// recovery must not crash, and nothing outside the directory (the canary,
// the sibling, the entries beside the directory, the link itself) may be
// created, written or removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/SaveJournal.h"
#include "../../core/fuzz/FuzzTreeState.h"

namespace fuzz {

struct JournalScratch {
  std::string root, unit, canary, sibling, link;
};

inline const JournalScratch& Scratch() {
  static JournalScratch s = [] {
    char tmpl[] = "/tmp/sxjournalXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    JournalScratch out;
    out.root = d ? d : "/tmp";
    out.unit = out.root + "/U1";
    out.canary = out.root + "/canary.txt";
    out.sibling = out.root + "/U2";
    out.link = out.unit + "/LINK.DB";
    return out;
  }();
  return s;
}

// Everything that must stay: each entry below the root but inside the unit
// (the link excepted), with its kind, bytes or target, and time.
inline std::map<std::string, std::string> Outside() {
  const JournalScratch& s = Scratch();
  auto out = TreeState(s.root, [&](const std::string& p) { return p.starts_with(s.unit + "/") && p != s.link; });
  if (out.count(s.unit)) out[s.unit] = "the directory";  // its own entries change with recovery
  return out;
}

// Builds the scratch directory anew with `journal` as its save journal.
inline void BuildScratch(const std::string& journal) {
  namespace fs = std::filesystem;
  const JournalScratch& s = Scratch();
  std::error_code ec;
  fs::remove_all(s.unit, ec);
  fs::create_directories(s.unit + "/SUB", ec);
  fs::create_directories(s.sibling, ec);
  std::ofstream(s.unit + "/PS.DB", std::ios::binary) << "porost 0123";
  std::ofstream(s.unit + "/ETAZ.DB", std::ios::binary) << "etaz 456789";
  fs::create_symlink(s.canary, s.link, ec);
  if (!fs::exists(s.canary)) std::ofstream(s.canary, std::ios::binary) << "canary";
  if (!fs::exists(s.sibling + "/victim.txt")) std::ofstream(s.sibling + "/victim.txt", std::ios::binary) << "victim";
  std::ofstream(s.unit + "/" + db::kSaveJournalName, std::ios::binary) << journal;
}

// Recovers the scratch directory from the journal; false when anything
// outside it changed.
inline bool RecoverJournal(const uint8_t* data, size_t size) {
  BuildScratch(std::string(reinterpret_cast<const char*>(data), size));
  const auto before = Outside();
  db::RecoverUnfinishedSave(Scratch().unit);
  return Outside() == before;
}

// Writes `bytes` to `path`, leaving a hole of the file wherever a block of
// 4 KiB (or the last, shorter one) holds zeros (as a copy made sparse keeps them); false when
// the file system makes no holes there.
inline bool WriteSparse(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  constexpr size_t kBlock = 4096;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size(); at += kBlock) {
    const size_t n = std::min(kBlock, bytes.size() - at);
    const char* block = bytes.data() + at;
    if (std::all_of(block, block + n, [](char c) { return c == 0; })) continue;
    ok = ::pwrite(fd, bytes.data() + at, n, off_t(at)) == ssize_t(n);
  }
  ok = ok && ::ftruncate(fd, off_t(bytes.size())) == 0 && ::lseek(fd, 0, SEEK_HOLE) < off_t(bytes.size());
  ::close(fd);
  return ok;
}

// Journals as a save writes them and as one may be crafted: each record a
// kind, its length, its payload and its check sum. The start record is
// summed by FNV-1a; the records after it too, unless it names a format of
// the lane sum ("SXJOURNAL4", "SXJOURNAL5"), or Sums() says otherwise.
class JournalBytes {
 public:
  enum class Sum { Fnv, Lanes };
  JournalBytes& Record(char kind, const std::string& payload) {
    const size_t at = bytes_.size();
    bytes_.push_back(kind);
    bytes_ += Le(payload.size(), 4) + payload;
    const std::string_view record = std::string_view(bytes_).substr(at);
    bytes_ += Le(at == 0 || sum_ == Sum::Fnv ? Fnv(record) : Lanes(record), 4);
    if (kind == 'S' && at == 0)
      sum_ = payload.starts_with("SXJOURNAL4") || payload.starts_with("SXJOURNAL5") ? Sum::Lanes : Sum::Fnv;
    return *this;
  }
  // The records from here on summed by `sum`, whatever the start names.
  JournalBytes& Sums(Sum sum) {
    sum_ = sum;
    return *this;
  }
  JournalBytes& Start(const std::string& magic = "SXJOURNAL2") { return Record('S', magic + "odd 1"); }
  JournalBytes& File(const std::string& name, bool existed, uint64_t size) {
    return Record('F', std::string(1, existed ? '\1' : '\0') + Le(size, 8) + name);
  }
  JournalBytes& Image(uint32_t file, uint64_t offset, const std::string& was) {
    return Record('B', Le(file, 4) + Le(offset, 8) + was);
  }
  // A routine's journal: its start, then each division's records.
  JournalBytes& StartRoutine(const std::string& magic = "SXJOURNAL3") { return Record('S', magic + "kopie"); }
  JournalBytes& Division(const std::string& words) { return Record('D', words); }
  // The parts a routine means to write: each its state (0 to be written,
  // 1 refused, 2 written) and its words.
  JournalBytes& Parts(const std::vector<std::pair<int, std::string>>& parts) {
    std::string payload;
    for (const auto& [state, words] : parts) payload += char(state) + Le(words.size(), 2) + words;
    return Record('P', payload);
  }
  JournalBytes& Written(uint32_t file, uint64_t offset, const std::string& bytes) {
    return Record('A', Le(file, 4) + Le(offset, 8) + bytes);
  }
  JournalBytes& Cut(uint32_t file, uint64_t size) { return Record('Z', Le(file, 4) + Le(size, 8)); }
  JournalBytes& Removed(uint32_t file) { return Record('X', Le(file, 4)); }
  JournalBytes& Commit() { return Record('C', ""); }
  const std::string& Bytes() const { return bytes_; }

  static uint32_t Fnv(std::string_view r) {
    uint32_t h = 2166136261u;
    for (char c : r) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
  }
  // Four lanes over the little-endian words (word i to lane i % 4), each
  // taking a word as l = rotl((l ^ w) * K, 31); then the length, the lanes
  // and the last bytes as a word taken the same way into one value, mixed.
  static uint32_t Lanes(std::string_view r) {
    const uint64_t k = 0x9e3779b97f4a7c15u;
    auto take = [k](uint64_t l, uint64_t w) {
      const uint64_t x = (l ^ w) * k;
      return (x << 31) | (x >> 33);
    };
    auto word = [&r](size_t at, size_t n) {
      uint64_t w = 0;
      for (size_t b = 0; b < n; ++b) w |= uint64_t(uint8_t(r[at + b])) << (8 * b);
      return w;
    };
    uint64_t lane[4] = {1, 2, 3, 4};
    const size_t words = r.size() / 8;
    for (size_t i = 0; i < words; ++i) lane[i % 4] = take(lane[i % 4], word(8 * i, 8));
    uint64_t h = r.size();
    for (uint64_t l : lane) h = take(h, l);
    h = take(h, word(8 * words, r.size() % 8));
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdu;
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53u;
    h ^= h >> 33;
    return uint32_t(h) ^ uint32_t(h >> 32);
  }

 private:
  static std::string Le(uint64_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
    return out;
  }
  std::string bytes_;
  Sum sum_ = Sum::Fnv;
};

// The starting inputs: sound journals (of a save, of a routine, of a routine
// that names its parts) and one of each kind recovery refuses.
inline std::vector<std::pair<std::string, std::string>> JournalSeeds() {
  const JournalScratch& s = Scratch();
  using J = JournalBytes;
  return {
      {"journal-sound", J().Start().File("PS.DB", true, 6).Image(0, 0, "PUVODN").File("NEW.DB", false, 0).Bytes()},
      {"journal-absolute-path", J().Start().File(s.canary, true, 6).Image(0, 0, "PWNED!").Bytes()},
      {"journal-subfolder-path", J().Start().File("SUB/PS.DB", false, 0).Bytes()},
      {"journal-parent", J().Start().File("..", true, 0).Bytes()},
      {"journal-subfolder", J().Start().File("SUB", false, 0).Bytes()},
      {"journal-link", J().Start().File("LINK.DB", true, 6).Image(0, 0, "PWNED!").Bytes()},
      {"journal-link-new", J().Start().File("LINK.DB", false, 0).Bytes()},
      {"journal-size", J().Start().File("PS.DB", true, 4096).Bytes()},
      {"journal-images-new-file", J().Start().File("NEW.DB", false, 0).Image(0, 0, "x").Bytes()},
      {"journal-own-name", J().Start().File("SXJOURNAL.JNL", false, 0).Bytes()},
      {"journal-first-format-outside",
       J().Start("SXJOURNAL1").File(s.sibling + "/victim.txt", true, 6).Image(0, 0, "PWNED!").Bytes()},
      {"journal-first-format-inside", J().Start("SXJOURNAL1").File(s.unit + "/PS.DB", true, 6).Image(0, 0, "PUVODN").Bytes()},
      {"journal-routine-sound", J().StartRoutine()
                                    .Division("odd 1").File("PS.DB", true, 11).Image(0, 0, "porost").Cut(0, 6)
                                    .Written(0, 6, " nove").File("ETAZ.DB", true, 11).Removed(1).Commit()
                                    .Division("odd 2").File("PS.DB", true, 11).Image(0, 0, "porost")
                                    .Written(0, 0, "PREPSANO").Bytes()},
      {"journal-routine-past-the-end",
       J().StartRoutine().Division("odd 1").File("PS.DB", true, 11).Written(0, 4096, "PWNED!").Commit().Bytes()},
      {"journal-routine-link", J().StartRoutine().Division("odd 1").File("LINK.DB", true, 6).Written(0, 0, "PWNED!").Commit().Bytes()},
      {"journal-after-images-in-a-save", J().Start().File("PS.DB", true, 11).Written(0, 0, "PWNED!").Bytes()},
      {"journal-routine-claimed-size",
       J().StartRoutine().Division("odd 1").File("PS.DB", true, uint64_t(1) << 40).Written(0, uint64_t(1) << 40, "x").Commit().Bytes()},
      {"journal-routine-lanes", J().StartRoutine("SXJOURNAL5")
                                    .Division("odd 1").File("PS.DB", true, 11).Image(0, 0, "porost")
                                    .Written(0, 0, "PREPSA").Commit()
                                    .Division("odd 2").File("PS.DB", true, 11).Image(0, 0, "PREPSA")
                                    .Written(0, 0, "DRUHE!").Bytes()},
      {"journal-routine-parts", J().StartRoutine("SXJOURNAL5")
                                    .Parts({{2, "odd 1"}, {1, "odd 2"}, {0, "odd 3"}, {0, "odd 4"}})
                                    .Division("odd 3").File("PS.DB", true, 11).Image(0, 0, "porost")
                                    .Written(0, 0, "PREPSA").Commit()
                                    .Division("odd 4").File("PS.DB", true, 11).Image(0, 0, "PREPSA")
                                    .Written(0, 0, "DRUHE!").Bytes()},
      {"journal-routine-not-a-table", J().StartRoutine().Division("odd 1").File("junk.dat", false, 0).Written(0, 0, "x").Commit().Bytes()},
  };
}

}  // namespace fuzz
