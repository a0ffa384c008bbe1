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
#include "rtl/Files.h"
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

// A number that is no finite one (a NaN or an infinity): as an ID or a link
// it names no row, so a row holding it belongs nowhere.
bool NotFinite(TKey key) {
  constexpr TKey kExponent = 0x7ff0000000000000;
  return key < kBlank && (key & kExponent) == kExponent;
}

// The ID of a key as the user reads it.
std::string ShownId(TKey key) {
  if (key >= kFirstText && key - kFirstText < Texts().texts.size()) return Texts().texts[key - kFirstText];
  double number = 0;
  std::memcpy(&number, &key, sizeof number);
  return rtl::FloatToStr(number);
}

// The keys of the row at `pos` of a file.
void ReadKeys(const db::TableFile& file, int idField, int linkField, int64_t pos, TKey& id, TKey& link) {
  // A table without IDs gives every row a blank one: its rows are told apart by nothing.
  id = idField >= 0 ? KeyOf(file.Get(pos, idField)) : kBlank;
  link = linkField >= 0 ? KeyOf(file.Get(pos, linkField)) : kNowhere;
}

// The IDs and links of one table file as it stood at a change count.
//
// The IDs of the rows read at once are held sorted; the rows the file
// changes since are followed beside them: a row added counts for its ID, a
// row removed is counted off (among those added, or struck out of those read
// at once). The rows whose VAZBA is no finite number are counted.
struct TTableIds {
  uint64_t serial = 0, changes = 0;
  uint64_t used = 0;  // when it was last asked for
  int idField = -1, linkField = -1;
  bool numberIds = false;        // the ID column is a Number column
  std::vector<TKey> ids, links;  // of each row, by position
  size_t linksNotFinite = 0;     // rows whose VAZBA is no finite number

  std::vector<TKey> readIds;                      // the ID of each row read at once, sorted
  std::unordered_map<TKey, int32_t> addedRows;    // rows of each ID added since
  std::unordered_map<TKey, uint32_t> struckRows;  // rows of each ID read at once and struck out since

  uint32_t RowsOf(TKey id) const {
    auto [first, last] = std::equal_range(readIds.begin(), readIds.end(), id);
    int64_t rows = last - first;
    if (rows > 0 && !struckRows.empty())
      if (auto struck = struckRows.find(id); struck != struckRows.end()) rows -= struck->second;
    if (!addedRows.empty())
      if (auto added = addedRows.find(id); added != addedRows.end()) rows += added->second;
    return uint32_t(rows);
  }
  // The rows of the file, read at once.
  void ReadAll(const db::TableFile& file) {
    const size_t rows = ids.size();
    linksNotFinite = 0;
    for (size_t pos = 0; pos < rows; ++pos) {
      Read(file, int64_t(pos), ids[pos], links[pos]);
      linksNotFinite += NotFinite(links[pos]);
    }
    readIds = ids;
    std::sort(readIds.begin(), readIds.end());
    addedRows.clear();
    struckRows.clear();
  }
  void Read(const db::TableFile& file, int64_t pos, TKey& id, TKey& link) const {
    ReadKeys(file, idField, linkField, pos, id, link);
  }
  void Add(TKey id, TKey link) {
    ++addedRows[id];
    linksNotFinite += NotFinite(link);
  }
  void Remove(TKey id, TKey link) {
    linksNotFinite -= NotFinite(link);
    // Rows of one ID count alike: one added since is counted off first.
    if (auto added = addedRows.find(id); added != addedRows.end()) {
      if (--added->second == 0) addedRows.erase(added);
      return;
    }
    ++struckRows[id];
  }
};

using TFileState = std::vector<std::pair<uint64_t, uint64_t>>;  // serial and change count of each table

struct TCache {
  // The tables read last: the six of a module, or of two modules at once.
  std::vector<std::unique_ptr<TTableIds>> tables;
  uint64_t clock = 0;
  // What was found for each division (by its ID and number) while the
  // files walked stood as `verdictsFor`.
  TFileState verdictsFor;
  std::unordered_map<std::string, std::string> verdicts;
  // Where the last walk's ranges ended in each table file (by serial): the
  // next division's mostly begin there, as they follow in the table.
  std::unordered_map<uint64_t, int64_t> ends;
};
constexpr size_t kTablesKept = 12;

TCache& Cache() {
  static TCache cache;
  return cache;
}

void ReadIds(const db::TableFile& file, TTableIds& out) {
  out.idField = file.FindField("ID");
  out.linkField = file.FindField("VAZBA");
  out.numberIds = out.idField >= 0 && file.Fields()[size_t(out.idField)].type == db::FieldType::Number;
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

// The refusal up to what it means for the reading program (Ending).
std::string Refusal(size_t level, TKey id, const std::string& division) {
  std::string text = std::string("Tabulka ") + kLinkedTableNames[level] + " obsahuje více řádků ";
  text += id == kBlank ? std::string("bez ID") : "se stejným ID " + ShownId(id);
  return text + " (oddělení " + division + ")";
}

TDivisionReading g_reading = TDivisionReading::TakeOver;
uint64_t g_refused = 0;

// What the refusal means for the program that reads the division.
const char* Ending(TDivisionReading reading) {
  switch (reading) {
    case TDivisionReading::Open: return "; oddělení nelze otevřít.";
    case TDivisionReading::Check: return "; oddělení nelze zkontrolovat.";
    case TDivisionReading::Process: return "; oddělení nelze zpracovat.";
    case TDivisionReading::TakeOver: break;
  }
  return "; data nelze převzít.";
}

// The file name of a table, as the refusals name it.
std::string TableName(const db::TDataSet& table) {
  return table.File() ? rtl::ExtractFileName(table.File()->Path()) : std::string();
}

// A row as the user finds it in a table: its number and its keys.
std::string RowRef(int64_t pos, TKey id, TKey link) {
  return "řádek " + std::to_string(pos + 1) + " (ID " + (id == kBlank ? std::string() : ShownId(id)) + ", VAZBA " +
         (link == kBlank || link == kNowhere ? std::string() : ShownId(link)) + ")";
}

// A row whose ID or VAZBA (`what`) is no finite number.
std::string NotFiniteRefusal(const std::string& table, const std::string& row, const char* what,
                             const std::string& division) {
  return "Tabulka " + table + " obsahuje " + row + ", jehož " + what + " není konečné číslo (oddělení " + division + ")";
}

// A table the walk goes through, the rows under each parent found as the
// table's own link finds them: the rows a reader or a copy takes under that
// parent, moving the table as it does.
struct TWalked {
  TWalked(db::TTable* t, const TTableIds* i) : table(t), ids(i) {}
  db::TTable* table;
  const TTableIds* ids;  // of a followed table; none for a table of rows without children
  int64_t near = -1;     // where the last range ended (the next mostly begins there)
  std::vector<std::pair<int64_t, int64_t>> met;  // the places of the rows under each parent
};

// The first place met under two parents, -1 when each row was met once.
int64_t MetTwice(TWalked& w) {
  std::sort(w.met.begin(), w.met.end());
  int64_t end = 0;
  for (const auto& [first, last] : w.met) {
    if (first < end) return first;
    end = std::max(end, last);
  }
  return -1;
}

// The ID of the row at `pos` as its column gives it: a Number column's is the
// number its key keeps (a blank none), and the row is not read again.
db::Value IdValue(const TTableIds& t, const db::TableFile& file, size_t pos) {
  if (t.numberIds) {
    const TKey key = t.ids[pos];
    if (key == kBlank) return {};
    double number = 0;
    std::memcpy(&number, &key, sizeof number);
    return db::Value::Float(number);
  }
  return t.idField >= 0 ? file.Get(int64_t(pos), t.idField) : db::Value();
}

// Link values in the order the tables sort them (numbers as CompareNumbers
// orders them, then texts): walked so, the ranges of one table follow each
// other and each is found a few rows from where the last ended.
bool InLinkOrder(const db::Value& a, const db::Value& b) {
  const bool numberA = a.IsNumber(), numberB = b.IsNumber();
  if (numberA != numberB) return numberA;
  if (numberA) return db::CompareNumbers(a.AsFloat(), b.AsFloat()) < 0;
  return a.AsText() < b.AsText();
}

// The division's rows level by level, through the tables' own links: each
// row met once and its ID its own (a finite number), until a row breaks it.
std::string Walk(const TLinkedTables& tables, const std::array<const TTableIds*, 6>& ids, const TLeafTables& leaves,
                 const db::Value& divisionIdValue, TKey divisionId, TKey divisionLink, int64_t divisionRow,
                 const std::string& division) {
  for (TKey key : {divisionId, divisionLink})
    if (NotFinite(key))
      return NotFiniteRefusal(kLinkedTableNames[0], RowRef(divisionRow, divisionId, divisionLink),
                              key == divisionId ? "ID" : "VAZBA", division);
  if (ids[0]->RowsOf(divisionId) > 1) return Refusal(0, divisionId, division);
  // A row whose VAZBA is no finite number is under no row, and may be any division's.
  for (size_t level = 1; level < ids.size(); ++level)
    if (const TTableIds& t = *ids[level]; t.linksNotFinite > 0)
      for (size_t pos = 0; pos < t.links.size(); ++pos)
        if (NotFinite(t.links[pos]))
          return NotFiniteRefusal(kLinkedTableNames[level], RowRef(int64_t(pos), t.ids[pos], t.links[pos]), "VAZBA",
                                  division);
  std::vector<db::Value> parents{divisionIdValue}, children;
  std::vector<db::Value> link(1);
  // Level 6 holds only the rows under the species rows.
  for (size_t level = 1; level <= ids.size() && !parents.empty(); ++level) {
    std::vector<TWalked> walked;
    if (level < ids.size()) walked.emplace_back(tables[level], ids[level]);
    for (db::TTable* leaf : leaves[level - 1]) walked.emplace_back(leaf, nullptr);
    std::unordered_map<uint64_t, int64_t>& ends = Cache().ends;
    for (TWalked& w : walked)
      if (auto end = ends.find(w.table->File()->Serial()); end != ends.end()) w.near = end->second;
    children.clear();
    for (const db::Value& parent : parents) {
      link[0] = parent;
      for (TWalked& w : walked) {
        const auto [first, last] = w.table->PlacesUnder(link, w.near);
        w.near = last;
        if (first == last) continue;
        w.met.emplace_back(first, last);
        if (!w.ids) continue;
        const db::TableFile& file = *w.table->File();
        for (int64_t place = first; place < last; ++place) {
          const auto pos = size_t(w.table->RowOfPlace(place));
          const TKey id = w.ids->ids[pos];
          if (NotFinite(id))
            return NotFiniteRefusal(kLinkedTableNames[level], RowRef(int64_t(pos), id, w.ids->links[pos]), "ID",
                                    division);
          if (w.ids->RowsOf(id) > 1) return Refusal(level, id, division);
          children.push_back(IdValue(*w.ids, file, pos));
        }
      }
    }
    // Whatever the links compare, no row is taken under two parents.
    for (TWalked& w : walked)
      if (const int64_t place = MetTwice(w); place >= 0) {
        const int64_t pos = w.table->RowOfPlace(place);
        const db::TableFile& file = *w.table->File();
        TKey id = 0, rowLink = 0;
        ReadKeys(file, file.FindField("ID"), file.FindField("VAZBA"), pos, id, rowLink);
        return "Tabulka " + TableName(*w.table) + " obsahuje " + RowRef(pos, id, rowLink) +
               ", který patří pod více řádků tabulky " + kLinkedTableNames[level - 1] + " (oddělení " + division + ")";
      }
    for (const TWalked& w : walked) ends[w.table->File()->Serial()] = w.near;
    std::sort(children.begin(), children.end(), InLinkOrder);
    parents.swap(children);
  }
  return {};
}

bool TellIfRefused(const std::string& refusal) {
  if (refusal.empty()) return true;
  ++g_refused;
  TellRefused(refusal);
  return false;
}

}  // namespace

void SetDivisionReading(TDivisionReading reading) { g_reading = reading; }

uint64_t DivisionsRefused() { return g_refused; }

std::string RepeatedIdRefusal(const TLinkedTables& tables, const TLeafTables& leaves) {
  std::array<const TTableIds*, 6> ids{};
  TFileState state;
  for (size_t i = 0; i < tables.size(); ++i) {
    ids[i] = &IdsOf(*tables[i]);
    state.emplace_back(ids[i]->serial, ids[i]->changes);
  }
  for (const auto& level : leaves)
    for (db::TTable* leaf : level) {
      if (!leaf->Active()) leaf->Open();
      state.emplace_back(leaf->File()->Serial(), leaf->File()->ChangeCount());
    }
  db::TTable& divisions = *tables[0];
  db::TField* idField = divisions.FindField("ID");
  if (!idField || divisions.Eof()) return {};
  const db::Value divisionIdValue = idField->Value();
  const TKey divisionId = KeyOf(divisionIdValue);
  db::TField* linkField = divisions.FindField("VAZBA");
  const TKey divisionLink = linkField ? KeyOf(linkField->Value()) : kNowhere;
  db::TField* oddField = divisions.FindField("ODD");
  const std::string division = oddField ? oddField->AsString() : std::string();
  TCache& cache = Cache();
  if (cache.verdictsFor != state) {
    cache.verdicts.clear();
    cache.verdictsFor = state;
  }
  if (cache.ends.size() > 4 * kTablesKept) cache.ends.clear();  // of files long closed
  const std::string asked = std::to_string(divisionId) + '\x01' + std::to_string(divisionLink) + '\x01' + division;
  auto known = cache.verdicts.find(asked);
  if (known == cache.verdicts.end())
    known = cache.verdicts
                .emplace(asked, Walk(tables, ids, leaves, divisionIdValue, divisionId, divisionLink,
                                     divisions.RecNo() - 1, division))
                .first;
  return known->second.empty() ? std::string() : known->second + Ending(g_reading);
}

namespace {
// A table of rows without children, when the module has it: a closed table
// of the data directory is opened, as the readers open it; a special-status
// table is read only while open.
void AddLeaf(std::vector<db::TTable*>& level, db::TTable& table, bool openIt = true) {
  if (table.Active() || (openIt && table.Exists())) level.push_back(&table);
}
TLeafTables LeavesOf(TOvr98& m) {
  TLeafTables leaves;
  for (db::TTable* t : {&m.TB_POR_POZN, &m.TB_PREKRYV1, &m.Tb_BZL, &m.Tb_jine, &m.Tb_OST}) AddLeaf(leaves[2], *t);
  AddLeaf(leaves[2], m.Tb_ZvlSt, false);
  AddLeaf(leaves[3], m.TB_PS_POZN);
  AddLeaf(leaves[4], m.Tb_navrh1);
  AddLeaf(leaves[5], m.Tb_Poskoz);
  return leaves;
}
TLeafTables LeavesOf(TOvr& m) {
  TLeafTables leaves;
  for (db::TTable* t : {&m.Tb_jine, &m.Tb_ost}) AddLeaf(leaves[0], *t);
  for (db::TTable* t : {&m.TB_POR_POZN, &m.TB_PREKRYV, &m.Tb_BZL}) AddLeaf(leaves[2], *t);
  AddLeaf(leaves[3], m.TB_PS_POZN);
  AddLeaf(leaves[4], m.Tb_navrh1);
  AddLeaf(leaves[5], m.Tb_Poskoz);
  return leaves;
}
// The linked tables of either layout's module, as they are named alike.
template <class Module>
std::string RefusalOf(Module& m) {
  return RepeatedIdRefusal({&m.TB_ODD, &m.TB_DL, &m.TB_Porost, &m.TB_SK, &m.TB_ETAZ, &m.TB_DR}, LeavesOf(m));
}
}  // namespace

std::string RepeatedIdRefusal(TOvr98& m) { return RefusalOf(m); }
bool DivisionRowsHaveOwnIds(TOvr98& m) { return TellIfRefused(RefusalOf(m)); }
bool DivisionRowsHaveOwnIds(TOvr& m) { return TellIfRefused(RefusalOf(m)); }
