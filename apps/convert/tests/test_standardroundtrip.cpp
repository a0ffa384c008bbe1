// Round trips through the exchange files as a user makes them: a unit
// exported in the 1999 or the 2000 layout and imported into a new data
// directory. The unit's tables before and after are compared column by
// column, and every column that differs must be one the export's report
// names, with the rows it counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "MoventaTestSupport.h"
#include "codelists/MensurationCoefficients.h"
#include "UnitGenerator.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ConversionFrame.h"
#include "moventa/ImportStandard.h"
#include "moventa/MainWindow.h"
#include "moventa/SingleStepPasses.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"
#include "steps/StepWalk.h"
#include "store/StoreDialogs.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/FdotazZad.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

using unitgen::TExchangeLayout;

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t p = text.find(separator, start);
    if (p == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + separator.size();
  }
}

// The exchange files of a directory, by name.
std::map<std::string, std::string> ExchangeFiles(const std::string& dataDirectory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dataDirectory + "/ISKVR"))
    files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

// KATALOG.FST without the files' sizes and dates.
std::string CatalogueNames(const std::string& text) {
  std::string out;
  for (const std::string& line : SplitText(text, "\r\n")) out += line.substr(0, line.find(',', 1)) + "\n";
  return out;
}

// The first lines in which two texts differ, for a failure message.
std::string FirstDifferences(const std::string& a, const std::string& b) {
  std::vector<std::string> la = SplitText(a, "\r\n"), lb = SplitText(b, "\r\n");
  std::string out;
  int shown = 0;
  for (size_t i = 0; i < std::max(la.size(), lb.size()) && shown < 5; ++i) {
    const std::string x = i < la.size() ? la[i] : "<none>", y = i < lb.size() ? lb[i] : "<none>";
    if (x == y) continue;
    out += "line " + std::to_string(i) + ":\n  " + x + "\n  " + y + "\n";
    ++shown;
  }
  return out;
}

// ---- The unit's tables, compared column by column

// A table of the data directory: the table whose row a row belongs to, and
// the columns that name a row among the rows of its parent (a number follows
// where several rows share them, in the order of their ID). The proposals are
// told apart by their kind: "NAVRH/10" final cuts, "NAVRH/11" thinnings,
// "NAVRH/12" cleanings, "NAVRH/Z" afforestation (kinds 0 to 7). ID, VAZBA and
// the ID counters (ID.DB) are the rows' identities, given anew by the target.
struct TTableShape {
  const char* table;
  const char* parent;
  std::vector<const char*> names;
};
const std::vector<TTableShape>& TableShapes() {
  static const std::vector<TTableShape> shapes = {
      {"LHC", nullptr, {}},
      {"ODDELENI", nullptr, {"ODD"}},
      {"DILEC", "ODDELENI", {"DIL"}},
      {"POROST", "DILEC", {"POR"}},
      {"POR_POZN", "POROST", {}},
      {"PREKRYV", "POROST", {"Ktg_Str"}},
      {"ZvlSt", "POROST", {"ZVL_STATUT"}},
      {"PS", "POROST", {"PSK"}},
      {"PS_POZN", "PS", {}},
      {"ETAZ", "PS", {"ETAZ"}},
      {"DREVINA", "ETAZ", {"DR_ZKR"}},
      {"POSKOZ", "DREVINA", {"Druh_poskozeni"}},
      {"NAVRH", "ETAZ", {"N_Zkratka_Dreviny"}},
      {"BEZLESI", "POROST", {"BZL"}},
      {"JINE_POZ", "POROST", {"JP"}},
      {"OST_POZ", "POROST", {"OST"}},
  };
  return shapes;
}

// The texts of a stand or a stand group: a row of the text is the row it
// belongs to.
bool TextTable(const std::string& table) { return table == "POR_POZN" || table == "PS_POZN"; }

bool IsTwin(const std::string& column) {
  return column.size() > 3 && rtl::AnsiUpperCase(column.substr(column.size() - 3)) == "_BR";
}

struct TTableRows {
  std::vector<db::FieldDef> fields;
  std::map<std::string, db::Record> rows;   // by key
  std::map<std::string, std::string> owner;  // a row's key: the key of the row it belongs to
};
using TUnitTables = std::map<std::string, TTableRows>;

// The proposal tables a kind goes into.
std::string ProposalTable(const db::Value& kind) {
  const int64_t k = kind.IsNull() ? 0 : kind.AsInteger();
  return k == 10 || k == 11 || k == 12 ? "NAVRH/" + std::to_string(k) : "NAVRH/Z";
}

TUnitTables ReadUnitTables(const std::string& directory) {
  TUnitTables out;
  std::map<std::string, std::map<double, std::string>> keyOfId;
  for (const TTableShape& shape : TableShapes()) {
    auto file = db::TableFile::Open(directory + "/" + shape.table + ".DB", db::OpenMode::ReadOnly);
    const int id = file->FindField("ID"), link = file->FindField("VAZBA"), kind = file->FindField("N_Druh_vykonu");
    std::vector<int> names;
    for (const char* name : shape.names) names.push_back(file->FindField(name));
    std::vector<db::Record> rows(static_cast<size_t>(file->RecordCount()));
    for (int64_t i = 0; i < file->RecordCount(); ++i) file->ReadInto(i, rows[static_cast<size_t>(i)]);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const db::Record& a, const db::Record& b) { return a[id].AsFloat() < b[id].AsFloat(); });
    std::map<std::string, int> seen;
    for (db::Record& row : rows) {
      std::string owner;
      if (shape.parent) {
        const auto& parents = keyOfId[shape.parent];
        auto found = parents.find(row[link].AsFloat());
        owner = found == parents.end() ? "?" + row[link].AsText() : found->second;
      }
      const std::string table = kind >= 0 ? ProposalTable(row[kind]) : std::string(shape.table);
      std::string key = owner + "/";
      for (int n : names) key += rtl::Trim(row[n].AsText()) + " ";
      if (kind >= 0) key += table.substr(6) + " ";
      if (const int k = seen[key]++) key += "#" + std::to_string(k);
      keyOfId[shape.table][row[id].AsFloat()] = key;
      TTableRows& rowsOf = out[table];
      if (rowsOf.fields.empty()) rowsOf.fields = file->Fields();
      rowsOf.owner[key] = owner;
      rowsOf.rows.emplace(key, std::move(row));
    }
    if (kind < 0) out[shape.table].fields = file->Fields();
  }
  return out;
}

// Two values of a column: a blank number and 0 are one value, as a blank text
// and an empty one are (every reader reads them alike); numbers are the same
// at 15 significant digits, what a number of the tables holds.
bool SameValue(db::FieldType type, const db::Value& a, const db::Value& b) {
  if (type == db::FieldType::Alpha) return a.AsText() == b.AsText();
  const double x = a.IsNull() ? 0.0 : a.AsFloat(), y = b.IsNull() ? 0.0 : b.AsFloat();
  return std::abs(x - y) <= 1e-15 * std::max(std::abs(x), std::abs(y));
}

// What differs between two copies of a unit: the rows of each column
// ("TABLE.COLUMN") in which it differs, and the rows only one copy has.
struct TTableDifferences {
  std::map<std::string, std::set<std::string>> Rows;
  std::map<std::string, std::string> Example;
  std::vector<std::string> RowsOfOneCopy;
};

// The columns compared: the colour twins alone, or every other column.
enum class TCompared { Values, Colours };

TTableDifferences CompareUnitTables(const TUnitTables& before, const TUnitTables& after, TCompared compared) {
  TTableDifferences d;
  for (const auto& [table, a] : before) {
    auto other = after.find(table);
    const TTableRows empty;
    const TTableRows& b = other == after.end() ? empty : other->second;
    // The columns of the one by those of the other.
    std::vector<std::pair<int, int>> columns;
    for (size_t i = 0; i < a.fields.size(); ++i) {
      const std::string name = a.fields[i].name, upper = rtl::AnsiUpperCase(name);
      if (upper == "ID" || upper == "VAZBA" || IsTwin(name) != (compared == TCompared::Colours)) continue;
      for (size_t j = 0; j < b.fields.size(); ++j)
        if (rtl::AnsiUpperCase(b.fields[j].name) == upper) columns.push_back({int(i), int(j)});
    }
    for (const auto& [key, row] : a.rows) {
      auto match = b.rows.find(key);
      if (match == b.rows.end()) {
        d.RowsOfOneCopy.push_back(table + " " + key + ": only before");
        continue;
      }
      for (auto [i, j] : columns) {
        if (SameValue(a.fields[size_t(i)].type, row[size_t(i)], match->second[size_t(j)])) continue;
        const std::string column = table + "." + a.fields[size_t(i)].name;
        // A text's rows are those of the row it belongs to.
        d.Rows[column].insert(TextTable(table) ? a.owner.at(key) : key);
        if (!d.Example.count(column))
          d.Example[column] = key + ": " + row[size_t(i)].AsText() + " / " + match->second[size_t(j)].AsText();
      }
    }
    for (const auto& [key, row] : b.rows)
      if (!a.rows.count(key)) d.RowsOfOneCopy.push_back(table + " " + key + ": only after");
  }
  return d;
}

// A line of the export's report: the change, the level, the column and the rows.
struct TReported {
  std::string Line, Level, Column;
  int Rows = 0;
  bool Colours = false;
};

// The report's lines, each read back into its column, level and rows.
std::vector<TReported> ReadReport(const std::vector<std::string>& lines) {
  std::vector<TReported> out;
  const std::string colours = "Výměnné soubory nenesou barvy políček tabulky ";
  for (const std::string& line : lines) {
    const size_t colon = line.rfind(": ");
    if (colon == std::string::npos) continue;
    TReported r;
    r.Line = line;
    r.Rows = std::stoi(line.substr(colon + 2));
    if (line.rfind(colours, 0) == 0) {
      r.Colours = true;
      r.Column = line.substr(colours.size(), line.find(',', colours.size()) - colours.size());
    } else {
      const size_t open = line.find(" ("), close = line.find(')', open);
      if (open == std::string::npos || close == std::string::npos) continue;
      r.Level = line.substr(open + 2, close - open - 2);
      r.Column = line.substr(line.rfind(' ', open - 1) + 1, open - line.rfind(' ', open - 1) - 1);
    }
    out.push_back(r);
  }
  return out;
}

// The nature-protection codes a level's OCHR_PRIR is made of.
const char* const kProtectionColumns[] = {"EVL_KOD", "NPP_KOD", "NPR_KOD", "PO_KOD",  "CHKO_KOD", "CHKO_Z_KOD",
                                          "NP_KOD",  "NP_Z_KOD", "PP_KOD", "PR_KOD", "SCHU_KOD", "MNG_REZIM"};

// The table of a level the report names.
std::string TableOfLevel(const std::string& level) {
  static const std::map<std::string, std::string> tables = {
      {"celek", "LHC"},          {"dílec", "DILEC"},           {"porost", "POROST"},
      {"porostní skupina", "PS"}, {"etáž", "ETAZ"},              {"dřevina", "DREVINA"},
      {"bezlesí", "BEZLESI"},     {"jiný pozemek", "JINE_POZ"}, {"ostatní plocha", "OST_POZ"},
      {"zalesnění", "NAVRH/Z"},   {"poškození", "POSKOZ"},      {"návrh výchovné těžby", "NAVRH/11"},
      {"návrh obnovní těžby", "NAVRH/10"},
  };
  auto found = tables.find(level);
  return found == tables.end() ? "?" + level : found->second;
}

// The columns of the tables a reported column is held in ("TABLE.COLUMN"):
// the plan's names of the report where the tables name them otherwise.
std::vector<std::string> TableColumnsOf(const TReported& r) {
  static const std::map<std::pair<std::string, std::string>, std::string> renamed = {
      {{"celek", "PUVOD_DAT"}, "LHC.Puv_Dat"},
      {{"porost", "POR_TEXT"}, "POR_POZN.POZNAMKA"},
      {{"porostní skupina", "PSK_TEXT"}, "PS_POZN.Poznamka"},
      {{"bezlesí", "LVS_BZL"}, "BEZLESI.LVS"},
      {{"bezlesí", "LT_BZL"}, "BEZLESI.LT"},
      {{"bezlesí", "SLT_BZL"}, "BEZLESI.SLT"},
      {{"bezlesí", "PLT_BZL"}, "BEZLESI.PLT"},
      {{"jiný pozemek", "LVS_JP"}, "JINE_POZ.LVS"},
      {{"dřevina", "DR_ZAS_CEL"}, "DREVINA.DR_ZAS_CELK"},
      {{"dřevina", "N_ProcentoTV"}, "NAVRH/11.N_Procento"},
      {{"dřevina", "N_ObjemHaTV"}, "NAVRH/11.N_ObjemHa"},
      {{"dřevina", "ZpZadTV"}, "NAVRH/11.ZpZadTV"},
      {{"dřevina", "ZpZadTO"}, "NAVRH/10.ZpZadTV"},
      {{"dřevina", "DR_TV"}, "NAVRH/11.N_Objem"},
      {{"dřevina", "DR_TO"}, "NAVRH/10.N_Objem"},
      {{"zalesnění", "ZAL_P"}, "NAVRH/Z.N_Plocha"},
      {{"zalesnění", "ZAL_DRUH"}, "NAVRH/Z.N_Druh_vykonu"},
      {{"zalesnění", "ZAL_DR_P"}, "NAVRH/Z.N_Procento"},
      {{"poškození", "POSKOZ_R"}, "POSKOZ.Stupen_poskozeni"},
  };
  const std::string table = TableOfLevel(r.Level);
  if (r.Column == "OCHR_PRIR") {
    std::vector<std::string> out;
    for (const char* code : kProtectionColumns) out.push_back(table + "." + code);
    return out;
  }
  auto found = renamed.find({r.Level, r.Column});
  return {found != renamed.end() ? found->second : table + "." + r.Column};
}

// The columns a trip changed and the report's lines matched: every column
// that differs belongs to a reported one, and each reported column (with
// the others held in the same table columns) differs in the rows it counts.
// The colour twins of a table are reported as the table's rows with colour.
std::string ReportedDifferences(const TTableDifferences& values, const TTableDifferences& colours,
                                const std::vector<TReported>& reported) {
  std::string out;
  // The reported lines in groups held in shared columns.
  std::vector<std::set<std::string>> groupColumns;
  std::vector<std::vector<const TReported*>> groupLines;
  for (const TReported& r : reported) {
    std::set<std::string> columns;
    if (r.Colours) {
      // The proposals' table by its kinds of rows.
      for (const auto& [column, rows] : colours.Rows)
        if (column.rfind(r.Column + ".", 0) == 0 || column.rfind(r.Column + "/", 0) == 0) columns.insert(column);
      if (columns.empty()) columns.insert(r.Column + ".*_br");
    } else {
      for (const std::string& c : TableColumnsOf(r)) columns.insert(c);
    }
    size_t g = 0;
    for (; g < groupColumns.size(); ++g) {
      bool shared = false;
      for (const std::string& c : columns) shared = shared || groupColumns[g].count(c);
      if (shared) break;
    }
    if (g == groupColumns.size()) {
      groupColumns.emplace_back();
      groupLines.emplace_back();
    }
    groupColumns[g].insert(columns.begin(), columns.end());
    groupLines[g].push_back(&r);
  }
  std::set<std::string> covered;
  for (size_t g = 0; g < groupColumns.size(); ++g) {
    std::set<std::string> rows;
    for (const std::string& column : groupColumns[g]) {
      covered.insert(column);
      for (const TTableDifferences* d : {&values, &colours})
        if (auto found = d->Rows.find(column); found != d->Rows.end()) rows.insert(found->second.begin(), found->second.end());
    }
    int told = 0;
    std::string lines;
    for (const TReported* r : groupLines[g]) {
      told += r->Rows;
      lines += "  " + r->Line + "\n";
    }
    if (told != int(rows.size()))
      out += "told " + std::to_string(told) + " rows, " + std::to_string(rows.size()) + " differ:\n" + lines;
  }
  for (const TTableDifferences* d : {&values, &colours})
    for (const auto& [column, rows] : d->Rows)
      if (!covered.count(column))
        out += "not told: " + column + " in " + std::to_string(rows.size()) + " rows, e.g. " + d->Example.at(column) + "\n";
  for (const std::string& row : values.RowsOfOneCopy) out += "row " + row + "\n";
  return out;
}

// The columns in which the data module's own save (the unit read and
// written by the 1998 reader and writer, nothing changed) differs from the
// unit's tables, and why: not the trip's, so not the report's.
const std::map<std::string, std::string>& DataModuleColumns() {
  static const std::map<std::string, std::string> columns = {
      // Columns of the 1997 layout that the 1998 data module does not read:
      // the land's kind by the cadastre, the other land's use and category,
      // the stand's category code (the categories are PREKRYV's rows).
      {"BEZLESI.DRUH_POZ", "not read by the data module"},
      {"JINE_POZ.Vyuziti", "not read by the data module"},
      {"JINE_POZ.Kategorie", "not read by the data module"},
      {"POROST.KTG_STR", "not read by the data module"},
      // Columns the data module writes from the row's other values, or as
      // the value it reads an empty one as.
      {"POROST.KATEGORIE", "the main category of the stand's categories"},
      {"ZvlSt.IZVL_STAT", "the digits of ZVL_STATUT"},
      {"DREVINA.BON_R", "the relative site class of BON_A"},
      {"DREVINA.DR_CBP", "the current increment where none was entered"},
      {"DREVINA.PLOCHA_DREVINY", "the species' area, computed"},
      {"ETAZ.PROC_HS", "the felling percentage of age, rotation and regeneration period"},
      {"ETAZ.ZAKM", "the stocking read from ZAKM_ET, written into both"},
      {"PS.CISLO_TEL", "the group's further owners, 0 for none"},
      {"NAVRH/Z.ZpZadTV", "the afforestation row's entry mode as a number, 0 for none"},
      {"LHC.LHO", "N, which an empty value reads as"},
      {"LHC.Puv_Dat", "the origin of the data, Silvarex 98 for none"},
  };
  return columns;
}
// The tables in which the data module's save writes rows the unit lacks: a
// text row for every stand and stand group, an empty one too.
const std::set<std::string> kDataModuleRows = {"POR_POZN", "PS_POZN"};

// A note holding every byte from 0x80 to 0xFF, between plain words.
std::string NoteOfEveryUpperByte() {
  std::string note = "Pozn.";
  for (int b = 0x80; b < 0x100; ++b) note += static_cast<char>(b);
  return note + " konec";
}

// The first stand of a division.
TPorost* FirstStand(TOddeleni& division) {
  auto* dil = static_cast<TDilec*>(division.GetDilecMN()->Prvky().at(0));
  return static_cast<TPorost*>(dil->GetPorostMN()->Prvky().at(0));
}

// The note of the first stand of the first division, its lines joined.
std::string ReadNote(const std::string& directory) {
  std::vector<std::unique_ptr<TOddeleni>> divisions = ReadDivisions(directory);
  if (divisions.empty()) return "<no division>";
  return FirstStand(*divisions[0])->GetPOR_TEXT_Vse_BezZavin();
}

struct StandardRoundTrip : TRoutineTest {
  std::string home;
  std::unique_ptr<TFPrev_hl> window;
  struct THome {
    std::string saved = rtl::HomeFolder();
    void Set(const std::string& h) { rtl::SetHomeFolder(h); }
    ~THome() { rtl::SetHomeFolder(saved); }
  } programFolder;

  void SetUp() override {
    Tolerated = {kCoefficientGap};
    TRoutineTest::SetUp();
    home = data.fx.Home + "rt";
    rtl::ForceDirectories(home + "/LHP");
    fs::copy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/PHS", home + "/LHP/PHS", fs::copy_options::recursive);
    fs::create_directory_symlink(std::string(SX_SAMPLE_DATA_DIR) + "/ciselnik", home + "/CISELNIK");
    {
      rtl::TIniFile rdz(home + "/rdz.ini");
      rdz.WriteString("DATABASE", "MANAGER", "ANO");
    }
    programFolder.Set(home + "/");
    BindImportStandardRoutines();
    window = std::make_unique<TFPrev_hl>(nullptr);
    window->FormCreate();
    window->FormShow();
  }
  void TearDown() override {
    window.reset();
    for (const char* b : {"ButPrenasec", "ButISdo98", "ButImp2000", "ButzISdoUkvr", "Button9", "ButIsDoIIdcDaz"})
      BindMoventaRoutine(b, {});
    TRoutineTest::TearDown();
  }

  // The unit of `from` passed through the 1998 reader and writer into `to`,
  // each division first given to `change`.
  void FrameCopy(const std::string& from, const std::string& to, const std::function<void(TOddeleni&)>& change) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Directories = {from, to};
    {
      TConversionFrame frame(*window->Unit());
      frame.ProcessDivision = change;
      ASSERT_TRUE(frame.Run());
    }
    window->RecreateUnit();
  }

  // The exchange files of `from` (written in `layout` into from/ISKVR)
  // imported by Moventa's button into the new directory `to`.
  void Import(TExchangeLayout layout, const std::string& from, const std::string& to) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Searches.push_back({true, from + "/ISKVR", {}});
    data.chooser.Directories = {to};
    responder.Expect(1, "hotovo");
    window->RunButton(layout == TExchangeLayout::L1999 ? "ButISdo98" : "ButImp2000");
    EXPECT_EQ(window->Edit1->Text(),
              layout == TExchangeLayout::L1999 ? "Operace provedena" : "Import ze standardu 2000 proveden.");
    EXPECT_TRUE(responder.AllAnswered());
    window->RecreateUnit();  // frees the target module
  }

  // The exchange files of `directory` in `layout`, in place of any before;
  // the columns the export's protocol tells it left behind.
  std::set<std::string> Export(TExchangeLayout layout, const std::string& directory) {
    fs::remove_all(directory + "/ISKVR");
    const std::string told = "Výměnné soubory nenesou sloupec ";
    std::set<std::string> left, lines;
    for (const std::string& line : unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, directory, layout))
      if (line.rfind(told, 0) == 0) {
        left.insert(line.substr(told.size(), line.find(' ', told.size()) - told.size()));
        // Once for each column of a level.
        EXPECT_TRUE(lines.insert(line.substr(0, line.find(')'))).second) << "told twice: " << line;
      }
    return left;
  }

  // The trip of the unit in `unit`: exported in `layout` and imported into a
  // new data directory. The unit's tables and the imported ones compared
  // column by column: the values with the unit as the data module saves it
  // (`frame`, the unit read and written by the 1998 reader and writer,
  // nothing changed), so that what the data module's own save changes is
  // told apart; the cell colours, which the import writes none of, with the
  // unit itself. Every column that differs is one the export's report names,
  // in the rows it counts. With `again`, the imported unit is exported too
  // and its files are the first export's. Returns the report's lines.
  std::vector<std::string> RoundTrip(TExchangeLayout layout, const std::string& unit, const std::string& name,
                                     bool again) {
    const std::string lhp = home + "/LHP/", frame = lhp + name + "F", imported = lhp + name + "1";
    FrameCopy(unit, frame, [](TOddeleni&) {});
    fs::remove_all(unit + "/ISKVR");
    std::vector<std::string> told;
    for (const std::string& line : unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, unit, layout))
      if (line.find(" řádků") != std::string::npos) told.push_back(line);
    Import(layout, unit, imported);
    if (again) {
      Export(layout, imported);
      const auto sent = ExchangeFiles(unit), back = ExchangeFiles(imported);
      EXPECT_EQ(sent.size(), back.size());
      for (const auto& [file, text] : sent) {
        SCOPED_TRACE(file);
        if (!back.count(file)) {
          ADD_FAILURE() << "not written again";
          continue;
        }
        if (file == "KATALOG.FST") EXPECT_EQ(CatalogueNames(text), CatalogueNames(back.at(file)));
        else EXPECT_TRUE(text == back.at(file)) << FirstDifferences(text, back.at(file));
      }
    }

    const TUnitTables before = ReadUnitTables(unit), saved = ReadUnitTables(frame), after = ReadUnitTables(imported);
    // What the trip changes is what its report names.
    const TTableDifferences values = CompareUnitTables(saved, after, TCompared::Values);
    const TTableDifferences colours = CompareUnitTables(before, after, TCompared::Colours);
    EXPECT_EQ(ReportedDifferences(values, colours, ReadReport(told)), "");
    // What the data module's own save changes is its own: the columns it
    // does not read and those it writes from other values.
    const TTableDifferences own = CompareUnitTables(before, saved, TCompared::Values);
    for (const auto& [column, rows] : own.Rows)
      EXPECT_TRUE(DataModuleColumns().count(column)) << column << " in " << rows.size() << " rows, e.g. " << own.Example.at(column);
    for (const std::string& row : own.RowsOfOneCopy)
      EXPECT_TRUE(kDataModuleRows.count(row.substr(0, row.find(' '))) && row.find("only after") != std::string::npos) << row;
    return told;
  }
};

// The sample unit's tables in a data directory of its own.
std::string SampleUnit(const std::string& directory) {
  fs::create_directories(directory);
  for (const auto& entry : fs::directory_iterator(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1"))
    fs::copy_file(entry.path(), fs::path(directory) / entry.path().filename());
  return directory;
}

// The first stand's note replaced by `note`, in the table as it stands.
void SetFirstNote(const std::string& directory, const std::string& note) {
  auto stands = db::TableFile::Open(directory + "/POROST.DB", db::OpenMode::ReadOnly);
  auto notes = db::TableFile::Open(directory + "/POR_POZN.DB");
  const int id = stands->FindField("ID"), link = notes->FindField("VAZBA"), text = notes->FindField("POZNAMKA");
  double first = -1;
  for (int64_t i = 0; i < stands->RecordCount(); ++i)
    if (first < 0 || stands->Get(i, id).AsFloat() < first) first = stands->Get(i, id).AsFloat();
  for (int64_t i = 0; i < notes->RecordCount(); ++i)
    if (notes->Get(i, link).AsFloat() == first) {
      db::Record row = notes->Read(i);
      row[size_t(text)] = db::Value::Text(note);
      notes->Update(i, row);
      notes->Flush();
      return;
    }
  ADD_FAILURE() << "the first stand has no note";
}

// The sample unit through a layout, its first stand's note holding every byte
// above 0x7F: the letters come back exactly, every other character as its
// form in the exchange files, none as a letter; the report names the note.
void SampleRoundTrip(StandardRoundTrip& t, TExchangeLayout layout, const std::string& name) {
  const std::string unit = SampleUnit(t.home + "/LHP/" + name), note = NoteOfEveryUpperByte();
  SetFirstNote(unit, note);
  ASSERT_EQ(ReadNote(unit), note);
  const std::vector<std::string> told = t.RoundTrip(layout, unit, name, true);
  EXPECT_NE(std::find(told.begin(), told.end(),
                      "Výměnné soubory nesou sloupec POR_TEXT (porost) jako jeden řádek v kódové stránce 852, beze "
                      "změny se nevrátí řádků: 1"),
            told.end());
  const std::string letters = "ÁÉÍĹÓŔÚÝáéíĺóŕúýČĎĚĽŇÖŘŠŤŮŽčďěľňöřšťůž";
  const std::string back = ReadNote(t.home + "/LHP/" + name + "1");
  EXPECT_EQ(back, Cp852ToWin1250(Win1250ToCp852(note)));
  std::string lettersBack, lettersSent;
  for (char c : back)
    if (letters.find(c) != std::string::npos) lettersBack += c;
  for (char c : note)
    if (letters.find(c) != std::string::npos) lettersSent += c;
  EXPECT_EQ(lettersBack, lettersSent);
  for (const char* kept : {"§", "ü", "ß", "«", "°", "...", "-", "\"", "'"})
    EXPECT_NE(back.find(kept), std::string::npos) << kept;
}

// A generated unit of 1,000 stand groups through a layout (its files not
// exported a second time: the sample's trips check that, and the test's
// time is kept for the comparison).
std::vector<std::string> GeneratedRoundTrip(StandardRoundTrip& t, TExchangeLayout layout, const std::string& name) {
  unitgen::TGeneratorRequest request;
  request.Seed = 11;
  request.StandGroups = 1000;
  request.DataHome = SX_SAMPLE_DATA_DIR;
  request.Target = t.home + "/LHP/" + name;
  EXPECT_GT(unitgen::WriteGeneratedUnit(request), 3);
  return t.RoundTrip(layout, request.Target, name, false);
}

}  // namespace

// One Moventa session runs imports and exports in any order: each routine
// releases the data modules it opened (the database names they registered),
// so an export after an import, and an import after a refused one, work as
// in a fresh session. In both layouts: import, export, an import refused
// (its target folder given up), import, export; every export writes its
// files, every routine ends on its own closing text.
TEST_F(StandardRoundTrip, ImportsAndExportsFollowEachOtherInOneSession) {
  fs::copy_file(std::string(SX_SAMPLE_DATA_DIR) + "/silvarex.ini", home + "/silvarex.ini");
  const std::string frame = home + "/LHP/SF";
  FrameCopy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1", frame, [](TOddeleni&) {});
  struct TLayoutCase {
    TExchangeLayout layout;
    const char* import;
    const char* imported;
    const char* exportButton;
    const char* exported;
    const char* name;
  };
  const TLayoutCase cases[] = {
      {TExchangeLayout::L1999, "ButISdo98", "Operace provedena", "ButExp98", "Standard 98 exportován", "A99"},
      {TExchangeLayout::L2000, "ButImp2000", "Import ze standardu 2000 proveden.", "ButExp2000",
       "Standard 2000 exportován", "A20"},
  };
  auto importInto = [&](const TLayoutCase& c, const std::string& from, const std::string& to) {
    rtl::ForceDirectories(to);
    CreateDataTables98(to);
    data.chooser.Searches.push_back({true, from + "/ISKVR", {}});
    data.chooser.Directories = {to};
    responder.Expect(1, "hotovo");
    window->RunButton(c.import);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), c.imported);
  };
  auto exportFrom = [&](const TLayoutCase& c, const std::string& directory) {
    fs::remove_all(directory + "/ISKVR");
    data.chooser.Directories = {directory};
    window->RunButton(c.exportButton);
    EXPECT_EQ(window->Edit1->Text(), c.exported);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_TRUE(fs::exists(directory + "/ISKVR/PP.FST")) << directory;
    EXPECT_TRUE(fs::exists(directory + "/ISKVR/LHC.FST")) << directory;
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lhp = home + "/LHP/" + c.name;
    Export(c.layout, frame);
    importInto(c, frame, lhp + "1");
    exportFrom(c, lhp + "1");
    // The target question given up: told, the routine not carried out, the
    // window stays.
    data.chooser.Searches.push_back({true, frame + "/ISKVR", {}});
    data.chooser.Directories.clear();
    responder.Expect(rtl::mrOk, "Neúspěšné otevření souboru s údaji.");
    window->RunButton(c.import);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), MoventaFailureText(*std::find_if(
                                         MoventaButtons().begin(), MoventaButtons().end(),
                                         [&](const TMoventaButton& b) { return std::string(b.Name) == c.import; })));
    EXPECT_FALSE(Application().Terminated());
    importInto(c, lhp + "1", lhp + "2");
    exportFrom(c, lhp + "2");
    // What came back is what went out.
    EXPECT_EQ(ExchangeFiles(lhp + "1").at("PP.FST"), ExchangeFiles(lhp + "2").at("PP.FST"));
    EXPECT_EQ(ExchangeFiles(lhp + "1").at("LHC.FST"), ExchangeFiles(lhp + "2").at("LHC.FST"));
  }
  // The exports' reports of what the files leave behind stand in the
  // window's protocol: the imported unit's origin, which the files do not
  // carry, among them.
  EXPECT_TRUE(window->Memo1->Visible());
  bool told = false;
  for (int i = 0; i < window->Memo1->Lines().Count(); ++i)
    told = told || window->Memo1->Lines().Strings(i).find(
                       "Výměnné soubory nenesou sloupec PUVOD_DAT (celek), řádků s hodnotou: 1") != std::string::npos;
  std::string memo;
  for (int i = 0; i < window->Memo1->Lines().Count(); ++i) memo += window->Memo1->Lines().Strings(i) + "\n";
  EXPECT_TRUE(told) << memo;
}

// "Vytvoř nový adresář" in the question for an import's target makes the
// new folder in the folder the user points at: another folder than the one
// the chooser proposes, chosen in the folder list with a click, and a
// folder typed into the path box without Enter. The new data directory is
// filled from the empty templates, its management sets beside it; the
// import goes into it; the proposed folder gains nothing.
TEST_F(StandardRoundTrip, ANewFolderIsMadeWhereTheUserPoints) {
  const std::string frame = home + "/LHP/NF";
  FrameCopy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/U1", frame, [](TOddeleni&) {});
  Export(TExchangeLayout::L1999, frame);
  rtl::ForceDirectories(home + "/PRAZDDATA/ZDROJ");
  CreateDataTables98(home + "/PRAZDDATA/ZDROJ");
  fs::copy(std::string(SX_SAMPLE_DATA_DIR) + "/LHP/PHS", home + "/PRAZDDATA/PHS", fs::copy_options::recursive);
  // The chooser of the target is the real one.
  struct TRealTargetChooser : TChooserDouble {
    std::string SelectDbTable(bool newFolderButton, const std::string& initialFolder,
                              const std::string& title) override {
      if (!newFolderButton) return TChooserDouble::SelectDbTable(newFolderButton, initialFolder, title);
      std::string result;
      ::SelectDbTable(true, initialFolder, title, result, false);
      return result;
    }
  } chooser;
  SetStoreDialogs(&chooser);
  struct TPoint {
    const char* how;
    std::function<void(TS_VyhlSoub1&, const std::string&)> point;
  };
  const TPoint points[] = {
      // The list opened on the folder of the units, another unit's folder
      // clicked there (not opened).
      {"an entry of the folder list clicked",
       [this](TS_VyhlSoub1& d, const std::string& there) {
         d.DirectoryListBox1->SetDirectory(home + "/LHP");
         int clicked = -1;
         for (int i = 0; i < d.DirectoryListBox1->Count(); ++i)
           if (d.DirectoryListBox1->Items(i) == rtl::ExtractFileName(there)) clicked = i;
         ASSERT_GE(clicked, 0);
         d.DirectoryListBox1->SetItemIndex(clicked);
       }},
      {"a folder typed", [](TS_VyhlSoub1& d, const std::string& there) { d.Edit1->SetText(there); }},
  };
  int n = 0;
  for (const TPoint& p : points) {
    SCOPED_TRACE(p.how);
    const std::string there = home + "/LHP/jinde" + std::to_string(++n);
    rtl::ForceDirectories(there);
    const auto proposedBefore = TreeBytes(frame);
    chooser.Searches.push_back({true, frame + "/ISKVR", {}});
    ui::test::WhenModal([&](TForm* form) {
      auto* d = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(d, nullptr);
      // The chooser proposes the unit's own folder.
      d->DirectoryListBox1->SetDirectory(frame);
      p.point(*d, there);
      ui::test::WhenModal([](TForm* asked) {
        auto* ask = dynamic_cast<TFdotazZad*>(asked);
        ASSERT_NE(ask, nullptr);
        ask->Edit1->SetText("Novy U");
        ui::test::Click(ask->OKBtn);
      });
      ui::test::Click(d->ButNovAdr);
      ui::test::Click(d->OKBtn);
    });
    rtl::DialogAnswer phs;
    phs.Files = {home + "/PRAZDDATA/PHS"};
    responder.Expect(rtl::mrOk, "chybí adresář PHS", phs);
    responder.Expect(1, "hotovo");
    window->RunButton("ButISdo98");
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(window->Edit1->Text(), "Operace provedena");
    const std::string made = there + "/Novy U";
    EXPECT_TRUE(fs::exists(made + "/PS.DB"));
    ASSERT_TRUE(fs::exists(there + "/PHS/PHS.INI"));
    EXPECT_FALSE(ReadDivisions(made).empty());
    EXPECT_TRUE(TreeBytes(frame) == proposedBefore);
    EXPECT_FALSE(fs::exists(frame + "/Novy U"));
    EXPECT_FALSE(fs::exists(home + "/LHP/Novy U"));
  }
  SetStoreDialogs(&data.chooser);
}

TEST_F(StandardRoundTrip, TheSampleUnitIn1999Layout) { SampleRoundTrip(*this, TExchangeLayout::L1999, "S99"); }

TEST_F(StandardRoundTrip, TheSampleUnitIn2000Layout) { SampleRoundTrip(*this, TExchangeLayout::L2000, "S20"); }

// The generated unit's other land holds forest types, which no file carries;
// in the 2000 layout volumes under bark do not all come back, and the shares
// of storeys come from their areas in both.
TEST_F(StandardRoundTrip, AGeneratedUnitIn1999Layout) {
  const std::vector<std::string> told = GeneratedRoundTrip(*this, TExchangeLayout::L1999, "G99");
  std::string all;
  for (const std::string& line : told) all += line + "\n";
  for (const char* column : {"LT (jiný pozemek)", "SLT (jiný pozemek)", "PLT (jiný pozemek)", "PODIL_ET (etáž)"})
    EXPECT_NE(all.find(column), std::string::npos) << column << all;
  EXPECT_EQ(all.find("pod kůrou"), std::string::npos) << all;
}

TEST_F(StandardRoundTrip, AGeneratedUnitIn2000Layout) {
  const std::vector<std::string> told = GeneratedRoundTrip(*this, TExchangeLayout::L2000, "G20");
  std::string all;
  for (const std::string& line : told) all += line + "\n";
  for (const char* column : {"DR_ZAS_HA (dřevina) pod kůrou", "DR_ZAS_CELK (dřevina) pod kůrou",
                             "N_Objem (návrh obnovní těžby) pod kůrou", "PODIL_ET (etáž)"})
    EXPECT_NE(all.find(column), std::string::npos) << column << all;
}

// A value left as entered for want of coefficients is told by every run
// that leaves it, from the program's own buttons: the exchange import, which
// computes the table stocks again, and the aging pass, each run twice in one
// start. Each run ends with one message that tells, once each, the sets it
// could not use, with the value left as entered; the beech's volume
// equations among them.
TEST_F(StandardRoundTrip, EveryImportAndAgingRunTellsTheValuesItLeftAsEntered) {
  const std::string beech = CoefficientGapText(TCoefficientKind::TreeVolumes, 5);
  ASSERT_EQ(beech.rfind(kCoefficientGap, 0), 0u);
  // The lines of the run's last message that tell a gap.
  auto gapsTold = [&](const std::string& run) {
    SCOPED_TRACE(run);
    std::vector<std::string> gaps;
    ASSERT_FALSE(responder.Shown.empty());
    std::istringstream lines(responder.Shown.back());
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(kCoefficientGap, 0) == 0) gaps.push_back(line);
    EXPECT_EQ(std::set<std::string>(gaps.begin(), gaps.end()).size(), gaps.size()) << responder.Shown.back();
    EXPECT_EQ(std::count(gaps.begin(), gaps.end(), beech), 1) << responder.Shown.back();
    EXPECT_EQ(std::count_if(responder.Shown.begin(), responder.Shown.end(),
                            [](const std::string& m) { return m.find(kCoefficientGap) != std::string::npos; }),
              1);
  };
  const std::string unit = SampleUnit(home + "/LHP/GS");
  Export(TExchangeLayout::L1999, unit);
  for (const char* run : {"GI1", "GI2"}) {
    responder.Clear();
    Import(TExchangeLayout::L1999, unit, home + "/LHP/" + run);
    gapsTold(run);
  }

  BindSingleStepPasses();
  struct Unbind {
    ~Unbind() {
      for (const char* b : {"ButDopMZD", "ButDoplnProbir", "Button23", "ButDalsiLT", "Button16"}) BindMoventaRoutine(b, {});
    }
  } unbind;
  for (const char* run : {"AGED1", "AGED2"}) {
    responder.Clear();
    data.chooser.Directories = {home + "/LHP/GI1", data.NewLayout(run)};
    window->RunButton("Button23");
    window->RecreateUnit();
    gapsTold(run);
  }
  // Ten years older, the beech's table stocks as the import left them.
  auto beechStocks = [](const std::string& directory, int32_t& ages) {
    std::vector<int32_t> stocks;
    ages = 0;
    for (const std::unique_ptr<TOddeleni>& d : ReadDivisions(directory))
      steps::ForEachSpeciesRow(*d, [&](TEtaz& storey, TDrevina& row) {
        ages += storey.VEK;
        if (rtl::Trim(row.DR_ZKR) == "BK") stocks.push_back(row.ZAS_TAB_HA);
      });
    return stocks;
  };
  int32_t importedAges = 0, agedAges = 0;
  const std::vector<int32_t> before = beechStocks(home + "/LHP/GI1", importedAges);
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(beechStocks(data.fx.Home + "LHP/AGED2", agedAges), before);
  EXPECT_GT(agedAges, importedAges);
}

