#include "store/TableRoutines.h"

#include "Ovr98RowSupport.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "db/Table.h"
#include "db/TableFile.h"
#include "framework/TextFunctions.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace {

// The copy of a table in the working folder, with the extension given.
std::string ExeDirCopy(const std::string& tablePath, const std::string& ext) {
  return ExeDirCopyFolder() + rtl::ChangeFileExt(rtl::ExtractFileName(tablePath), ext);
}

}  // namespace

namespace {

// The holders of counters, innermost first.
THeldIds* heldIds = nullptr;

THeldIds* HolderOf(const db::TTable& idTable) {
  for (THeldIds* h = heldIds; h; h = h->Outer())
    if (&h->Table() == &idTable) return h;
  return nullptr;
}

// The counter table on the row of the key, made (with ID 0) when missing.
void GoToCounter(db::TTable& idTable, const std::string& key) {
  if (!idTable.Active()) idTable.Open();
  PostIfEditing(idTable);
  if (!idTable.Locate("Tabulka", {db::Value::Text(key)})) {
    idTable.Append();
    idTable.FieldByName("Tabulka").SetAsString(key);
    idTable.FieldByName("ID").SetAsInteger(0);
    idTable.Post();
  }
}

void StoreCounter(db::TTable& idTable, double value) {
  idTable.Edit();
  idTable.FieldByName("ID").SetAsFloat(value);
  idTable.Post();
  idTable.FlushBuffers();
}

}  // namespace

THeldIds::THeldIds(db::TTable& idTable) : ids_(idTable), outer_(heldIds) { heldIds = this; }

THeldIds::~THeldIds() {
  try {
    Finish();
  } catch (const std::exception&) {
    // Left unwritten; the caller's own error path has already spoken.
  }
  heldIds = outer_;
}

void THeldIds::Finish() {
  for (auto& [key, counter] : counters_) {
    if (!counter.Moved) continue;
    GoToCounter(ids_, key);
    StoreCounter(ids_, counter.Value);
    counter.Moved = false;
  }
}

double THeldIds::Next(std::string_view key) {
  uint64_t packed = 0;
  std::memcpy(&packed, key.data(), std::min(key.size(), sizeof packed));
  TCounter* counter = nullptr;
  for (const TKnown& k : known_)
    if (k.Key == packed && k.Size == key.size()) {
      counter = k.Counter;
      break;
    }
  if (!counter) {
    const std::string name(key);
    auto found = counters_.find(name);
    if (found == counters_.end()) {
      GoToCounter(ids_, name);
      found = counters_.emplace(name, TCounter{ids_.FieldByName("ID").AsFloat(), false}).first;
    }
    counter = &found->second;
    if (key.size() <= sizeof packed) known_.push_back({packed, key.size(), counter});
  }
  counter->Value += 1;
  counter->Moved = true;
  return counter->Value;
}

double TakeNextID(db::TTable& idTable, std::string_view tableName) {
  const std::string_view key = tableName.substr(0, 8);
  if (THeldIds* held = HolderOf(idTable)) return held->Next(key);
  GoToCounter(idTable, std::string(key));
  const double next = idTable.FieldByName("ID").AsFloat() + 1;
  StoreCounter(idTable, next);
  return next;
}

namespace {

// What a column of a table file is to the conditions below.
enum class TKeyColumn : uint8_t { Other, Link, Id };  // Link: VAZBA

// The kinds of the file's columns, by column: worked out once for each file
// object, whose columns stay as they were when it was opened (its indexes
// may change, and are read on every use).
const std::vector<TKeyColumn>& KeyColumnsOf(const db::TableFile& file) {
  struct TKept {
    uint64_t Serial = 0;
    std::vector<TKeyColumn> Kinds;
  };
  thread_local std::array<TKept, 64> kept;
  TKept& k = kept[file.Serial() % kept.size()];
  if (k.Serial != file.Serial() || k.Kinds.size() != file.Fields().size()) {
    k.Serial = 0;
    k.Kinds.clear();
    for (const db::FieldDef& f : file.Fields())
      k.Kinds.push_back(rtl::SameText(f.name, "VAZBA") ? TKeyColumn::Link
                        : rtl::SameText(f.name, "ID")  ? TKeyColumn::Id
                                                       : TKeyColumn::Other);
    k.Serial = file.Serial();
  }
  return k.Kinds;
}

// True when every index of the keyed table (its columns' kinds given) orders
// the rows by VAZBA and ID alone: a new row then sits in the same place, in
// the table and its indexes, whether it is posted blank and filled
// afterwards or posted once, filled.
bool OrderedByLinkAndId(const db::TableFile& file, const std::vector<TKeyColumn>& kinds) {
  for (const db::IndexDef& index : file.Indexes())
    for (int f : index.fields)
      if (kinds[size_t(f)] == TKeyColumn::Other) return false;
  return true;
}

// True when the keyed table's key is led by VAZBA and every row of it has a
// lower VAZBA than the row being inserted (or it has no rows): the new row
// then sorts after every row, whatever else of its key it holds, and stays
// the last row while no other row is added; posted blank and filled
// afterwards, it would be filled in place there.
bool AfterEveryRow(db::TDataSet& dataSet, const db::TableFile& file, const std::vector<TKeyColumn>& kinds) {
  if (kinds[0] != TKeyColumn::Link) return false;
  thread_local rowio::TFieldPlaces links;
  const db::Value link = rowio::KeptField(links, dataSet, "VAZBA").Value();
  if (link.IsNull()) return false;
  const int64_t rows = file.RecordCount();
  return rows == 0 || file.CompareField(0, file.Get(rows - 1, 0), link) < 0;
}

// True when every column of every index of the keyed table but ID holds a
// value in the row being inserted: with the ID given, the new row's place in
// the table and its indexes is then fixed, and stays so while the writer
// keeps those values and adds no other row first; posted blank and filled
// afterwards, it would be filled in place there.
bool IndexedByFilledColumns(const db::TDataSet& dataSet, const db::TableFile& file,
                            const std::vector<TKeyColumn>& kinds) {
  for (const db::IndexDef& index : file.Indexes())
    for (int f : index.fields) {
      if (kinds[size_t(f)] == TKeyColumn::Id) continue;
      const db::TField* field = dataSet.FindField(file.Fields()[size_t(f)].name);
      if (!field || field->IsNull()) return false;
    }
  return true;
}

}  // namespace

bool GiveNextIDUnposted(db::TTable& idTable, db::TDataSet& dataSet, std::string_view tableName, bool filledFirst) {
  // Only a table with a primary key places its rows by their values.
  const db::TableFile* file = dataSet.File();
  if (!file || file->KeyFieldCount() <= 0) return false;
  const std::vector<TKeyColumn>& kinds = KeyColumnsOf(*file);
  if (!OrderedByLinkAndId(*file, kinds) &&
      !(filledFirst && (AfterEveryRow(dataSet, *file, kinds) || IndexedByFilledColumns(dataSet, *file, kinds))))
    return false;
  if (dataSet.State() != db::dsEdit && dataSet.State() != db::dsInsert) dataSet.Edit();
  thread_local rowio::TFieldPlaces ids;
  rowio::KeptField(ids, dataSet, "ID").SetAsFloat(TakeNextID(idTable, tableName));
  return true;
}

void AssignNextID(db::TTable& idTable, db::TDataSet& dataSet, std::string_view tableName) {
  const double next = TakeNextID(idTable, tableName);
  if (dataSet.State() != db::dsEdit && dataSet.State() != db::dsInsert) dataSet.Edit();
  thread_local rowio::TFieldPlaces ids;
  rowio::KeptField(ids, dataSet, "ID").SetAsFloat(next);
  dataSet.Post();
  rowio::FlushIfTable(dataSet);
  if (dataSet.IsEmpty())
    rtl::ShowMessage("Po přidání ID nejsou v tabulce \"" + dataSet.Name + " žádné řádky.");
}

void PostIfEditing(db::TDataSet& dataSet) {
  if (dataSet.State() == db::dsEdit || dataSet.State() == db::dsInsert) dataSet.Post();
}

std::string ExeDirCopyFolder() {
  std::string app = AppFolder();
  if (::access(rtl::LocalPath(app).c_str(), W_OK) == 0) return app;
  const char* home = std::getenv("HOME");
  std::string folder = std::string(home ? home : "/tmp") + "/.silvarex/kopie/";
  rtl::ForceDirectories(folder);
  return folder;
}

std::string CopyTableToExeDir(const std::string& tablePath) {
  std::string copy = ExeDirCopy(tablePath, ".db");
  db::TableFile::CopyFamily(tablePath, copy);
  return copy;
}

std::string CopyBackFailedText(const std::string& tablePath) {
  return "Tabulku \"" + tablePath + "\" nelze obnovit z kopie \"" + ExeDirCopy(tablePath, ".db") +
         "\". Kopie zůstala zachována.";
}

bool CopyTableBackFromExeDir(const std::string& tablePath) {
  std::string copy = ExeDirCopy(tablePath, ".db");
  try {
    // The whole family goes back at once or not at all.
    db::TableFile::CopyFamily(copy, tablePath);
  } catch (const std::exception&) {
    rtl::ShowMessage(CopyBackFailedText(tablePath));
    return false;
  }
  // The table is complete again; a copy that cannot be deleted is overwritten
  // by the next working copy.
  try {
    db::TableFile::DeleteTable(copy);
  } catch (const std::exception&) {
  }
  return true;
}

void DiscardExeDirCopy(const std::string& tablePath) { db::TableFile::DeleteTable(ExeDirCopy(tablePath, ".db")); }
