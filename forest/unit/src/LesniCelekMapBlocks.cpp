// The map blocks of a forest unit: the block folders below the map folder,
// each with its area table DET.BLK\P0110.DBF. The division-to-block list and
// the map-block index are read from the caches of the unit-list entry's
// auxiliary folder, else built from the area tables and cached; without an
// entry or a map folder both are empty.
#include "unit/MapBlocks.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/Table.h"
#include "forest/ElementSetFiles.h"
#include "framework/FileElements.h"
#include "framework/NerionClasses.h"
#include "framework/RefusedRows.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"
#include "unit/LesniCelek.h"

namespace {

// Finds the area tables below the map folder and turns them into two lookups: a sorted list of
// division=block folder, and an index of row elements by division, compartment, stand and group.
// Both are made on first request: the getter returns what is in memory, else a loader tries the
// cache file, else a builder reads the tables and writes a cache. The index builder passes its
// rows through a scratch table to get them in key order, and the compaction that follows depends
// on that order. The unit holds the finished index as a child element, along with an element copy
// of the list.
const char* const kMapBlockUnit = "LesniCelek";

// The area tables below the folder, in the order the folder tree lists them,
// each with its block folder (two levels above the file).
struct TAreaTable {
  std::string File;
  std::string Block;
};

// Walks the tree depth first. A child that is no file element is skipped with all below it, while
// a file element is searched further whether or not it matched.
void CollectAreaTables(TElement* element, std::vector<TAreaTable>& found) {
  auto* entity = dynamic_cast<TEntity*>(element);
  if (!entity) return;
  for (TElement* child : entity->Items()) {
    auto* file = dynamic_cast<TFileElement*>(child);
    if (!file) continue;
    // The upper-case name lets p0110.dbf match too; the cast keeps out a folder that happens to
    // bear this name.
    if (!dynamic_cast<TDirectoryElement*>(file) && file->GetUpperName() == "P0110.DBF") {
      const std::string path = file->GetFileName();
      // The delimiter has to come off before the next ExtractFilePath, or that would return the
      // same folder again. For D:\MAPY\B1\DET.BLK\P0110.DBF this gives D:\MAPY\B1\DET.BLK, and
      // Block becomes D:\MAPY\B1.
      const std::string detBlk = rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(path));
      found.push_back({path, rtl::ExcludeTrailingPathDelimiter(rtl::ExtractFilePath(detBlk))});
    }
    CollectAreaTables(child, found);
  }
}

// The tree lives just for this call; the result holds copied strings, so it stays valid
// afterwards.
std::vector<TAreaTable> AreaTablesBelow(const std::string& folder) {
  std::vector<TAreaTable> found;
  TDirectoryElement tree;
  tree.SetFileName(rtl::ExcludeTrailingPathDelimiter(folder));
  CollectAreaTables(&tree, found);
  return found;
}

// Pads with zeros on the left, so 7 becomes 0007 and the row names built from it line up.
std::string FourDigits(int32_t odd) { return PadLeft(std::to_string(odd), 4, '0'); }

}  // namespace

const TClassInfo& TOddDilPorSkABlokMapy::StaticClass() {
  using T = TOddDilPorSkABlokMapy;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TOddDilPorSkABlokMapy", &TObecnyLesniPrvek::StaticClass(), kMapBlockUnit)
          .field("SOdd", &T::SOdd)
          .field("SDil", &T::SDil)
          .field("SPor", &T::SPor)
          .field("SPsk", &T::SPsk)
          .field("SDirLuvenau", &T::SDirLuvenau)
          .field("SDirQavu", &T::SDirQavu);
  return info;
}

TOddDilPorSkABlokMapyMN::TOddDilPorSkABlokMapyMN() {
  SetElementClass(TOddDilPorSkABlokMapy::StaticClass());
  // CompactMapBlockIndex writes the same text, followed by a blank, at the front of the row names.
  PredponaName = "OddSkBlMap";
}

const TClassInfo& TOddDilPorSkABlokMapyMN::StaticClass() {
  return rtl::PlainClassInfo<TOddDilPorSkABlokMapyMN>("TOddDilPorSkABlokMapyMN", TLesniMnozina::StaticClass(),
                                                     kMapBlockUnit);
}

void RegisterMapBlockClasses() {
  RegisterElementClass(TOddDilPorSkABlokMapy::StaticClass());
  RegisterElementClass(TOddDilPorSkABlokMapyMN::StaticClass());
}

// ---------------------------------------------------------------- division to block

TStringList* TLesniCelek::GetOddeleniABlokMapy() {
  if (!oddeleniABlokMapy_) LoadDivisionBlockList();
  // Still null when the unit has no list entry. The empty list is then kept, so callers never get
  // null and later calls do not try the load again.
  if (!oddeleniABlokMapy_) {
    oddeleniABlokMapy_ = std::make_unique<TStringList>();
    oddeleniABlokMapy_->Sorted = true;
  }
  return oddeleniABlokMapy_.get();
}

std::string TLesniCelek::GetDivisionMapFolder(int32_t number) {
  TStringList* list = GetOddeleniABlokMapy();
  const std::string plain = std::to_string(number);
  // The names in the list are the ODDELENI texts of the tables, so the number is looked up in its
  // plain form first and then as DivisionListText writes it. An empty result means that neither is
  // listed.
  if (list->IndexOfName(plain) >= 0) return list->Values(plain);
  const std::string padded = DivisionListText(plain);
  if (list->IndexOfName(padded) >= 0) return list->Values(padded);
  return {};
}

// The element is a snapshot, not a view of the list, so this has to run after each load or build.
// With no list it just removes the old element.
void TLesniCelek::KeepDivisionBlockListCopy() {
  if (TElement* old = FindByName("OddeleniABlokMapy_elem")) FreeElement(old);
  if (!oddeleniABlokMapy_) return;
  TStringListElement* copy = StringListToElement(oddeleniABlokMapy_.get());
  copy->SetName("OddeleniABlokMapy_elem");
  SetNextElement(copy);
}

void TLesniCelek::LoadDivisionBlockList() {
  if (!PolozkaSeznamuCelku) return;  // no auxiliary folder: the list stays empty
  LoadNameValueCache(oddeleniABlokMapy_, rtl::IncludeTrailingPathDelimiter(EntryFolder()) + "OddBlMap.QAV", true);
  if (oddeleniABlokMapy_) KeepDivisionBlockListCopy();
  else BuildDivisionBlockList();
}

// Replaces the list in memory at once. Without a map folder it stays empty and no cache is
// written.
void TLesniCelek::BuildDivisionBlockList() {
  oddeleniABlokMapy_ = std::make_unique<TStringList>();
  oddeleniABlokMapy_->Sorted = true;
  if (TElement* old = FindByName("OddeleniABlokMapy_elem")) FreeElement(old);
  const std::string folder = GetAdresarMapy();
  if (folder.empty()) return;
  TStringList& list = *oddeleniABlokMapy_;
  TRefusedRows refused;  // the divisions of two blocks, told once
  for (const TAreaTable& area : AreaTablesBelow(folder)) {
    db::TTable table;
    table.SetTableName(area.File);
    try {
      table.Open();
    } catch (const std::exception&) {
      // A table that does not open is passed over without a message; its divisions are missing
      // from the list unless another table has them.
      continue;
    }
    for (table.First(); !table.Eof(); table.Next()) {
      const std::string odd = table.FieldByName("ODDELENI").AsString();
      // The first block found for a division wins. With division 12 in B1 and then in B2, the list
      // keeps B1 and the clash is reported; a repeat within B1 passes silently.
      if (list.IndexOfName(odd) < 0) list.Add(odd + "=" + area.Block);
      else if (const std::string listed = list.Values(odd); listed != area.Block)
        TellRefused("Oddeleni " + odd + " je zároveň v bloku " + area.Block + " i v bloku " + listed);
    }
    table.Close();
  }
  SaveStringListCache(oddeleniABlokMapy_.get(), rtl::IncludeTrailingPathDelimiter(EntryFolder()) + "OddBlMap.QAV");
  KeepDivisionBlockListCopy();
}

// ---------------------------------------------------------------- the map-block index

TOddDilPorSkABlokMapyMN* TLesniCelek::GetOddDilPorSkABlokMapy() {
  // The pointer does not own the index, the unit's child list does. The IndexOf test notices when
  // the element has been removed from the unit in the meantime.
  if (mapBlockIndex_ && IndexOf(mapBlockIndex_) >= 0) return mapBlockIndex_;
  mapBlockIndex_ = nullptr;
  LoadMapBlockIndex();
  if (!mapBlockIndex_) {
    // Without an entry: an empty index of the unit's own.
    mapBlockIndex_ = new TOddDilPorSkABlokMapyMN;
    mapBlockIndex_->SetName("OddDilPorSkABlokMapy");
    SetNextElement(mapBlockIndex_);
  }
  return mapBlockIndex_;
}

void TLesniCelek::LoadMapBlockIndex() {
  if (!PolozkaSeznamuCelku) return;
  const std::string folder = rtl::IncludeTrailingPathDelimiter(EntryFolder());
  // Blanks and letter case in the property do not matter for the comparisons below; a missing
  // property gives an empty type, which matches neither cache.
  const std::string mapType = rtl::AnsiUpperCase(
      RemoveSpaces(PolozkaSeznamuCelku->HasProperty("TypMapyLHP_St_SC") ? PolozkaSeznamuCelku->GetPropValue("TypMapyLHP_St_SC")
                                                                         : std::string()));
  auto tryCache = [&](const char* file, const char* type) {
    if (mapType != type || !rtl::FileExists(folder + file)) return false;
    // The guard frees the loaded element if it turns out to be of another class; once the cast
    // succeeds, release hands it over to the unit.
    std::unique_ptr<TOwnerEntity> loaded(LoadQavFile(folder + file, false, UnitEntryFileClasses(file)));
    auto* index = dynamic_cast<TOddDilPorSkABlokMapyMN*>(loaded.get());
    if (!index) return false;
    loaded.release();
    // The old index goes before the new one takes its name, so a search by name finds just one.
    if (TElement* old = FindByName("OddDilPorSkABlokMapy")) FreeElement(old);
    index->SetName("OddDilPorSkABlokMapy");
    SetNextElement(index);
    mapBlockIndex_ = index;
    return true;
  };
  if (tryCache("OddSkBlMap.QAV", "NERION")) return;
  if (tryCache("OddSkBlMapTP.QAV", "LUVENA")) return;
  // Reached when the type matches neither cache, or when the matching file is absent or holds
  // another class.
  BuildMapBlockIndex();
}

void TLesniCelek::BuildMapBlockIndex() {
  if (!PolozkaSeznamuCelku) return;
  const std::string aux = rtl::IncludeTrailingPathDelimiter(EntryFolder());
  // The rows of all area tables, put in key order by a scratch table.
  const std::string scratch = aux + "OddBlMap.DB";
  db::TTable sorted;
  sorted.SetTableName(scratch);
  sorted.TableType = db::ttParadox;
  sorted.Exclusive = true;
  sorted.FieldDefs.Add("ODD", db::ftInteger);
  sorted.FieldDefs.Add("DIL", db::ftString, 2);
  sorted.FieldDefs.Add("POR", db::ftString, 2);
  sorted.FieldDefs.Add("PSK", db::ftString, 20);
  sorted.FieldDefs.Add("DIRGIS", db::ftString, 255);
  // The running number ends the primary key and makes each row unique. Two rows alike in all other
  // key fields are both accepted, as ID 1 and ID 2, where the key would otherwise refuse the
  // second.
  sorted.FieldDefs.Add("ID", db::ftInteger);
  sorted.FieldDefs.Add("DIRQAV", db::ftString, 255);
  sorted.IndexDefs.Add("ccc", "ODD;DIL;POR;PSK;DIRGIS;ID", db::ixPrimary);
  sorted.CreateTable();
  sorted.Exclusive = false;
  sorted.Open();

  if (TElement* old = FindByName("OddDilPorSkABlokMapy")) FreeElement(old);
  // The pointer may refer to the element just freed, so it is cleared until the new index is
  // attached.
  mapBlockIndex_ = nullptr;
  auto index = std::make_unique<TOddDilPorSkABlokMapyMN>();

  const std::string folder = GetAdresarMapy();
  int32_t counter = 0;
  TRefusedRows refused;  // the tables and rows that cannot be taken, told once
  if (!folder.empty()) {
    for (const TAreaTable& area : AreaTablesBelow(folder)) {
      db::TQuery query;
      const std::string from = "from " + db::SqlLiteral(area.File);
      // Tells which of the two queries succeeded. If the one with DILEC fails, the table is asked
      // again without that column.
      bool withCompartment = true;
      try {
        query.SQL.Add("SELECT distinct ODDELENI,DILEC,POROST,SKUPINA");
        query.SQL.Add(from);
        query.Open();
      } catch (const std::exception&) {
        withCompartment = false;
        try {
          query.Close();
          // SQL gathers lines, so the failed query must be cleared before the second is added.
          query.SQL.Clear();
          query.SQL.Add("SELECT distinct ODDELENI,POROST,SKUPINA");
          query.SQL.Add(from);
          query.Open();
        } catch (const std::exception&) {
          TellRefused("Nelze otevrit P0110.");
          continue;
        }
      }
      for (query.First(); !query.Eof(); query.Next()) {
        const std::string odd = query.FieldByName("ODDELENI").AsString();
        // Without DILEC the stand moves into the compartment's place and the stand becomes a dash:
        // division 12, stand a, group 3 gives DIL a, POR - and PSK 3, and the row name 0012a-3.
        const std::string dil = withCompartment ? query.FieldByName("DILEC").AsString() : query.FieldByName("POROST").AsString();
        const std::string por = withCompartment ? query.FieldByName("POROST").AsString() : std::string("-");
        const std::string psk = query.FieldByName("SKUPINA").AsString();
        try {
          sorted.Append();
          sorted.FieldByName("ODD").SetAsInteger(query.FieldByName("ODDELENI").AsInteger());
          sorted.FieldByName("DIL").SetAsString(dil);
          sorted.FieldByName("POR").SetAsString(por);
          sorted.FieldByName("PSK").SetAsString(RemoveSpaces(psk));
          sorted.FieldByName("DIRGIS").SetAsString(area.Block);
          sorted.FieldByName("ID").SetAsInteger(++counter);
          sorted.Post();
        } catch (const std::exception&) {
          // Drops the half-filled record so that the loop can append the next one; one bad row
          // costs just itself.
          sorted.Cancel();
          TellRefused("Nejdou uložit data z P0110 - ODD=" + odd + " Dil=" + dil + " Por=" + por + " PSK=" + psk);
        }
      }
      query.Close();
    }
    // Read back in primary key order, so all rows of a division stand together whichever area
    // table they came from.
    for (sorted.First(); !sorted.Eof(); sorted.Next()) {
      auto* row = new TOddDilPorSkABlokMapy;
      row->SOdd = sorted.FieldByName("ODD").AsInteger();
      row->SDil = sorted.FieldByName("DIL").AsString();
      row->SPor = sorted.FieldByName("POR").AsString();
      row->SPsk = sorted.FieldByName("PSK").AsString();
      row->SDirLuvenau = sorted.FieldByName("DIRGIS").AsString();
      row->SetName(FourDigits(row->SOdd) + row->SDil + row->SPor + row->SPsk);
      index->SetNextElement(row);
    }
  }
  sorted.Close();
  // The scratch table must be closed before its file can go. The primary index beside it is tried
  // with both spellings of the extension, for file systems that tell case apart.
  rtl::DeleteFile(scratch);
  for (const char* sibling : {".PX", ".px"}) rtl::DeleteFile(rtl::ChangeFileExt(scratch, sibling));

  index->SetName("OddDilPorSkABlokMapy");
  mapBlockIndex_ = index.release();
  SetNextElement(mapBlockIndex_);
  // Without a map folder the unit keeps an empty index and no cache is written.
  if (folder.empty()) return;
  // Compacted before saving, so the cache holds the shortened rows.
  CompactMapBlockIndex();
  SaveQavFile(mapBlockIndex_, aux + "OddSkBlMapTP.QAV", 0);
}

// Merges a division lying wholly in one block into a single row with stars for compartment, stand
// and group. Division 12 with stands a and b in B1 ends as "OddSkBlMap 0012***", while division 13
// spread over B1 and B2 keeps all its rows. Expects the rows of a division to be adjacent.
void TLesniCelek::CompactMapBlockIndex() {
  if (!mapBlockIndex_) return;
  // A copy of the child list, so that freeing elements of the index does not disturb the loop.
  std::vector<TElement*> rows = mapBlockIndex_->Prvky();
  for (TElement* e : rows) {
    auto* row = static_cast<TOddDilPorSkABlokMapy*>(e);
    row->SetName("OddSkBlMap " + FourDigits(row->SOdd) + row->SDil + row->SPor + row->SPsk);
  }
  size_t i = 0;
  while (i < rows.size()) {
    auto* first = static_cast<TOddDilPorSkABlokMapy*>(rows[i]);
    size_t end = i + 1;
    bool oneBlock = true;
    // Finds the end of the division's run and checks each block against the first row's. A
    // division with one row leaves at once with oneBlock still true, so it gets the stars too.
    while (end < rows.size() && static_cast<TOddDilPorSkABlokMapy*>(rows[end])->SOdd == first->SOdd) {
      if (static_cast<TOddDilPorSkABlokMapy*>(rows[end])->SDirLuvenau != first->SDirLuvenau) oneBlock = false;
      ++end;
    }
    if (!oneBlock) {
      i = end;
      continue;
    }
    first->SDil = first->SPor = first->SPsk = "*";
    first->SetName("OddSkBlMap " + FourDigits(first->SOdd) + "***");
    for (size_t k = i + 1; k < end; ++k) mapBlockIndex_->FreeElement(rows[k]);
    // The freed pointers must leave the copy as well. With division 12 at 0 to 2 and 13 at 3, the
    // erase takes out 1 and 2, 13 moves to 1, and the increment lands on it.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i + 1), rows.begin() + static_cast<std::ptrdiff_t>(end));
    ++i;
  }
}
