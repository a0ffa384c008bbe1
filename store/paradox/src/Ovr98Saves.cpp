// Saves of the 1998 data module that write several tables, all or nothing;
// what the data tables hold of cell colours.
#include <memory>
#include <set>

#include "db/TableFile.h"
#include "rtl/Files.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/SaveAllOrNothing.h"

// The order is fixed because RowChanges results are compared position by position. Several entries
// are views of the same file, such as those of NAVRH, so code that works on files must skip
// repeats.
std::vector<db::TTable*> TOvr98::DataTables() {
  return {&TB_LHC,   &TB_ODD,     &TB_DL,      &TB_Porost,  &TB_SK,       &TB_ETAZ,   &TB_DR,
          &TB_NAVRH, &Tb_navrh1,  &TB_TEZOB,   &TB_ZAL,     &TB_Pror,     &Tb_Poskoz, &TB_POR_POZN,
          &TB_PS_POZN, &TB_PREKRYV1, &Tb_ZvlSt, &Tb_BZL,   &Tb_jine,     &Tb_OST,    &TB_ID};
}

// A closed table still gets an entry, (0, 0), so that positions match between two snapshots.
TOvr98::TRowChanges TOvr98::RowChanges() {
  TRowChanges out;
  for (db::TTable* table : DataTables()) {
    const db::TableFile* file = table->Active() ? table->File() : nullptr;
    out.emplace_back(file ? file->Serial() : 0, file ? file->ChangeCount() : 0);
  }
  return out;
}

// With (7, 3) before, (7, 5) now means changed; (9, 0) is a fresh opening without changes and (9,
// 2) one with changes. A table closed now has serial 0 and is passed over.
bool TOvr98::RowsChangedSince(const TRowChanges& before) {
  const TRowChanges now = RowChanges();
  for (size_t i = 0; i < now.size() && i < before.size(); ++i) {
    const auto [serial, changes] = now[i];
    // A table opened since counts its changes from its opening.
    if (serial != 0 && (serial == before[i].first ? changes != before[i].second : changes != 0)) return true;
  }
  return false;
}

// Returns the file name without extension and the number of coloured rows, for files that have
// such rows. Each file is opened separately and read-only, so the cursors of the module's tables
// stay where they are.
std::vector<std::pair<std::string, int64_t>> TOvr98::ColouredRows() {
  std::vector<std::pair<std::string, int64_t>> out;
  std::set<std::string> seen;
  for (db::TTable* table : DataTables()) {
    const std::string path = table->TablePath();
    // Paths are compared in upper case, so a file reached through several views is counted once.
    if (!seen.insert(rtl::AnsiUpperCase(path)).second || !rtl::FileExists(path)) continue;
    std::unique_ptr<db::TableFile> file = db::TableFile::Open(path, db::OpenMode::ReadOnly);
    std::vector<int> twins;
    for (int i = 0; i < file->FieldCount(); ++i) {
      const std::string& name = file->Fields()[i].name;
      if (name.size() > 3 && rtl::AnsiUpperCase(name.substr(name.size() - 3)) == "_BR") twins.push_back(i);
    }
    if (twins.empty()) continue;
    int64_t rows = 0;
    db::Record row;
    for (int64_t r = 0; r < file->RecordCount(); ++r) {
      file->ReadInto(r, row);
      // A row counts once however many of its twins are set; null and 0 both mean no colour.
      for (int i : twins)
        if (!row[i].IsNull() && row[i].AsInteger() != 0) {
          ++rows;
          break;
        }
    }
    if (rows > 0) out.emplace_back(rtl::ChangeFileExt(rtl::ExtractFileName(path), ""), rows);
  }
  return out;
}

// The leading :: picks the free function; without it the name would find this member.
bool TOvr98::SaveAllOrNothing(const std::string& unit, const std::function<bool()>& save) {
  return ::SaveAllOrNothing(DataDirectory(), unit, DataTables(), save);
}
