// The IDs of the linked tables of a division (see the header).
#include "store/LinkedRowIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/Table.h"
#include "db/TableFile.h"
#include "framework/RefusedRows.h"
#include "rtl/Numbers.h"
#include "store/Ovr97.h"
#include "store/Ovr98.h"

namespace {

constexpr std::array<const char*, 6> kLinkedTableNames = {"ODDELENI.DB", "DILEC.DB", "POROST.DB",
                                                          "PS.DB",       "ETAZ.DB",  "DREVINA.DB"};

// An ID or a VAZBA as the links compare them: a null or an empty text is
// blank, a number (or a text that reads as one) is its value, any other text
// is itself. A number is kept as the bits of its value (-0 as 0, every NaN
// as one); the patterns no number keeps that way stand for the rest.
using TKey = uint64_t;
constexpr TKey kBlank = 0xfff8000000000001;    // null or empty
constexpr TKey kNowhere = 0xfff8000000000002;  // the VAZBA of a table without that column: under no row
constexpr TKey kUnread = 0xfff8000000000003;   // a row added since the table was read, read at the end
constexpr TKey kStruck = 0xfff8000000000004;   // the ID of a row read at once and struck out since
constexpr TKey kFirstText = 0xfff9000000000000;

// The texts met as IDs or links, each with the key it was given.
struct TTexts {
  std::unordered_map<std::string, TKey> keys;
  std::vector<std::string> texts;
};
TTexts& Texts() {
  static TTexts texts;
  return texts;
}

TKey KeyOf(const db::Value& value) {
  if (value.IsNull()) return kBlank;
  if (const std::string* chars = value.Chars(); chars && chars->empty()) return kBlank;
  double number = 0;
  try {
    number = value.AsFloat();
  } catch (const std::exception&) {
    TTexts& t = Texts();
    auto [it, added] = t.keys.try_emplace(value.AsText(), kFirstText + t.texts.size());
    if (added) t.texts.push_back(it->first);
    return it->second;
  }
  if (number == 0) number = 0;  // -0 links as 0
  if (std::isnan(number)) number = std::numeric_limits<double>::quiet_NaN();
  TKey key = 0;
  std::memcpy(&key, &number, sizeof key);
  return key;
}

// The ID of a key as the user reads it.
std::string ShownId(TKey key) {
  if (key >= kFirstText && key - kFirstText < Texts().texts.size()) return Texts().texts[key - kFirstText];
  double number = 0;
  std::memcpy(&number, &key, sizeof number);
  return rtl::FloatToStr(number);
}

// The IDs and links of one table file as it stood at a change count.
//
// The rows read at once are held in sorted vectors: the IDs, one per row,
// and each VAZBA with the ID of each row under it. The rows the file changes
// since are followed in small maps beside them: a row added goes into them,
// a row removed from them or, when it was read at once, is struck out of the
// sorted ones (its ID counted among those struck, its pair marked).
// Rows under one VAZBA are met newest first: those added since, the last
// added first, then those read at once from the last row of the file up.
struct TTableIds {
  uint64_t serial = 0, changes = 0;
  uint64_t used = 0;  // when it was last asked for
  int idField = -1, linkField = -1;
  std::vector<TKey> ids, links;  // of each row, by position

  // A row under a VAZBA; a row struck out keeps its place with kStruck.
  struct TUnder {
    TKey link, id;
  };
  std::vector<TKey> readIds;      // the ID of each row, sorted
  std::vector<TUnder> readUnder;  // by VAZBA, then the later row first
  std::unordered_map<TKey, int32_t> addedRows;  // rows of each ID added since minus those removed
  std::unordered_map<TKey, uint32_t> struckRows;  // rows of each ID read at once and struck out since
  std::unordered_multimap<TKey, TKey> addedUnder;  // each VAZBA with the ID of each row added since

  uint32_t RowsOf(TKey id) const {
    auto [first, last] = std::equal_range(readIds.begin(), readIds.end(), id);
    int64_t rows = last - first;
    if (rows > 0 && !struckRows.empty())
      if (auto struck = struckRows.find(id); struck != struckRows.end()) rows -= struck->second;
    if (!addedRows.empty())
      if (auto added = addedRows.find(id); added != addedRows.end()) rows += added->second;
    return uint32_t(rows);
  }
  // The rows read at once under a VAZBA.
  std::pair<std::vector<TUnder>::const_iterator, std::vector<TUnder>::const_iterator> ReadUnder(TKey link) const {
    auto first = std::lower_bound(readUnder.begin(), readUnder.end(), link,
                                  [](const TUnder& u, TKey k) { return u.link < k; });
    auto last = first;
    while (last != readUnder.end() && last->link == link) ++last;
    return {first, last};
  }
  // Calls `child` with the ID of each row under a VAZBA, newest first, until it returns false.
  template <class F>
  bool ForEachUnder(TKey link, F&& child) const {
    if (!addedUnder.empty()) {
      auto [first, last] = addedUnder.equal_range(link);
      for (auto it = first; it != last; ++it)
        if (!child(it->second)) return false;
    }
    auto [first, last] = ReadUnder(link);
    for (auto it = first; it != last; ++it)
      if (it->id != kStruck && !child(it->id)) return false;
    return true;
  }
  // The rows of the file, read at once.
  void ReadAll(const db::TableFile& file) {
    const size_t rows = ids.size();
    for (size_t pos = 0; pos < rows; ++pos) Read(file, int64_t(pos), ids[pos], links[pos]);
    // By VAZBA, the later row first: the rows from the last up, in an order
    // that keeps rows of one VAZBA as they come.
    readUnder.resize(rows);
    for (size_t pos = 0; pos < rows; ++pos) readUnder[pos] = {links[rows - 1 - pos], ids[rows - 1 - pos]};
    std::stable_sort(readUnder.begin(), readUnder.end(), [](const TUnder& a, const TUnder& b) { return a.link < b.link; });
    readIds = ids;
    std::sort(readIds.begin(), readIds.end());
    addedRows.clear();
    struckRows.clear();
    addedUnder.clear();
  }
  // The keys of the row at `pos` of the file.
  void Read(const db::TableFile& file, int64_t pos, TKey& id, TKey& link) const {
    // A table without IDs gives every row a blank one: its rows are told apart by nothing.
    id = idField >= 0 ? KeyOf(file.Get(pos, idField)) : kBlank;
    link = linkField >= 0 ? KeyOf(file.Get(pos, linkField)) : kNowhere;
  }
  void Add(TKey id, TKey link) {
    ++addedRows[id];
    addedUnder.emplace(link, id);
  }
  void Remove(TKey id, TKey link) {
    auto [first, last] = addedUnder.equal_range(link);
    for (auto it = first; it != last; ++it)
      if (it->second == id) {
        addedUnder.erase(it);
        if (auto added = addedRows.find(id); added != addedRows.end() && --added->second == 0) addedRows.erase(added);
        return;
      }
    auto [readFirst, readLast] = ReadUnder(link);
    for (auto it = readFirst; it != readLast; ++it)
      if (it->id == id) {
        readUnder[size_t(it - readUnder.cbegin())].id = kStruck;
        if (std::binary_search(readIds.begin(), readIds.end(), id)) ++struckRows[id];
        return;
      }
  }
};

using TFileState = std::array<std::pair<uint64_t, uint64_t>, 6>;  // serial and change count of each table

struct TCache {
  // The tables read last: the six of a module, or of two modules at once.
  std::vector<std::unique_ptr<TTableIds>> tables;
  uint64_t clock = 0;
  // What was found for each division (by its ID and number) while the six
  // files stood as `verdictsFor`.
  TFileState verdictsFor{};
  std::unordered_map<std::string, std::string> verdicts;
};
constexpr size_t kTablesKept = 12;

TCache& Cache() {
  static TCache cache;
  return cache;
}

void ReadIds(const db::TableFile& file, TTableIds& out) {
  out.idField = file.FindField("ID");
  out.linkField = file.FindField("VAZBA");
  const int64_t rows = file.RecordCount();
  out.ids.resize(size_t(rows));
  out.links.resize(size_t(rows));
  out.ReadAll(file);
  out.changes = file.ChangeCount();
}

// Brings the IDs up to the file's changes since they were read, row by row
// as the file tells them; false (the IDs then to be read anew) where it
// cannot tell them all.
bool FollowChanges(const db::TableFile& file, TTableIds& t) {
  std::vector<db::TableFile::RowChange> changes;
  if (!file.ChangesSince(t.changes, changes)) return false;
  for (size_t i = 0; i < changes.size(); ++i) {
    const db::TableFile::RowChange& c = changes[i];
    if (c.pos < 0) return false;
    const auto pos = size_t(c.pos);
    if (!c.inserted && i + 1 < changes.size() && changes[i + 1].inserted && changes[i + 1].pos == c.pos &&
        changes[i + 1].change == c.change) {
      // A row changed where it stands (as most rows a save writes): read again, nothing moved.
      if (pos >= t.ids.size()) return false;
      if (t.ids[pos] != kUnread) t.Remove(t.ids[pos], t.links[pos]);
      t.ids[pos] = t.links[pos] = kUnread;
      ++i;
      continue;
    }
    if (c.inserted) {
      if (pos > t.ids.size()) return false;
      t.ids.insert(t.ids.begin() + ptrdiff_t(pos), kUnread);
      t.links.insert(t.links.begin() + ptrdiff_t(pos), kUnread);
    } else {
      if (pos >= t.ids.size()) return false;
      if (t.ids[pos] != kUnread) t.Remove(t.ids[pos], t.links[pos]);
      t.ids.erase(t.ids.begin() + ptrdiff_t(pos));
      t.links.erase(t.links.begin() + ptrdiff_t(pos));
    }
  }
  if (t.ids.size() != size_t(file.RecordCount())) return false;
  for (size_t pos = 0; pos < t.ids.size(); ++pos)
    if (t.ids[pos] == kUnread) {
      t.Read(file, int64_t(pos), t.ids[pos], t.links[pos]);
      t.Add(t.ids[pos], t.links[pos]);
    }
  t.changes = file.ChangeCount();
  return true;
}

const TTableIds& IdsOf(db::TTable& table) {
  if (!table.Active()) table.Open();
  const db::TableFile& file = *table.File();
  const uint64_t serial = file.Serial();
  TCache& cache = Cache();
  auto kept = cache.tables.end();
  for (auto it = cache.tables.begin(); it != cache.tables.end(); ++it)
    if ((*it)->serial == serial) kept = it;
  if (kept != cache.tables.end()) {
    if ((*kept)->changes == file.ChangeCount() || FollowChanges(file, **kept)) {
      (*kept)->used = ++cache.clock;
      return **kept;
    }
    cache.tables.erase(kept);
  } else if (cache.tables.size() >= kTablesKept) {
    auto oldest = cache.tables.begin();
    for (auto it = cache.tables.begin(); it != cache.tables.end(); ++it)
      if ((*it)->used < (*oldest)->used) oldest = it;
    cache.tables.erase(oldest);
  }
  auto fresh = std::make_unique<TTableIds>();
  fresh->serial = serial;
  fresh->used = ++cache.clock;
  ReadIds(file, *fresh);
  cache.tables.push_back(std::move(fresh));
  return *cache.tables.back();
}

std::string Refusal(size_t level, TKey id, const std::string& division) {
  std::string text = std::string("Tabulka ") + kLinkedTableNames[level] + " obsahuje více řádků ";
  text += id == kBlank ? std::string("bez ID") : "se stejným ID " + ShownId(id);
  return text + " (oddělení " + division + "); data nelze převzít.";
}

// The division's rows level by level: each row is met once, its ID being
// its own, until one is met whose ID is not.
std::string Walk(const std::array<const TTableIds*, 6>& ids, TKey divisionId, const std::string& division) {
  if (ids[0]->RowsOf(divisionId) > 1) return Refusal(0, divisionId, division);
  std::vector<TKey> parents{divisionId}, children;
  for (size_t level = 1; level < ids.size() && !parents.empty(); ++level) {
    const TTableIds& table = *ids[level];
    children.clear();
    for (TKey parent : parents) {
      TKey repeated = 0;
      const bool own = table.ForEachUnder(parent, [&](TKey id) {
        if (table.RowsOf(id) > 1) {
          repeated = id;
          return false;
        }
        children.push_back(id);
        return true;
      });
      if (!own) return Refusal(level, repeated, division);
    }
    parents.swap(children);
  }
  return {};
}

bool TellIfRefused(const std::string& refusal) {
  if (refusal.empty()) return true;
  TellRefused(refusal);
  return false;
}

}  // namespace

std::string RepeatedIdRefusal(const TLinkedTables& tables) {
  std::array<const TTableIds*, 6> ids{};
  TFileState state{};
  for (size_t i = 0; i < tables.size(); ++i) {
    ids[i] = &IdsOf(*tables[i]);
    state[i] = {ids[i]->serial, ids[i]->changes};
  }
  db::TTable& divisions = *tables[0];
  db::TField* idField = divisions.FindField("ID");
  if (!idField || divisions.Eof()) return {};
  const TKey divisionId = KeyOf(idField->Value());
  db::TField* oddField = divisions.FindField("ODD");
  const std::string division = oddField ? oddField->AsString() : std::string();
  TCache& cache = Cache();
  if (cache.verdictsFor != state) {
    cache.verdicts.clear();
    cache.verdictsFor = state;
  }
  const std::string asked = std::to_string(divisionId) + '\x01' + division;
  auto known = cache.verdicts.find(asked);
  if (known != cache.verdicts.end()) return known->second;
  std::string refusal = Walk(ids, divisionId, division);
  cache.verdicts.emplace(asked, refusal);
  return refusal;
}

namespace {
// The linked tables of either layout's module, as they are named alike.
template <class Module>
std::string RefusalOf(Module& m) {
  return RepeatedIdRefusal({&m.TB_ODD, &m.TB_DL, &m.TB_Porost, &m.TB_SK, &m.TB_ETAZ, &m.TB_DR});
}
}  // namespace

std::string RepeatedIdRefusal(TOvr98& m) { return RefusalOf(m); }
bool DivisionRowsHaveOwnIds(TOvr98& m) { return TellIfRefused(RefusalOf(m)); }
bool DivisionRowsHaveOwnIds(TOvr& m) { return TellIfRefused(RefusalOf(m)); }
