/*
 * Fills properties of a unit's elements with values from a DBF or DB table the user picks.
 * ValueTableLevel derives from the key columns how deep a row reaches, or refuses the table, and
 * TakeValueColumns assigns the remaining columns to the classes that have such a property. During
 * the conversion loop LoadDivisionValues queries the rows of one division, finds the element for
 * each column's level and sets the value. The level numbers are a shared code, so ValueTableLevel,
 * ClassesOfLevel and elementOf must agree on them.
 */
#include "moventa/ValuesFromTable.h"

#include <algorithm>
#include <functional>

#include "MoventaModules.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/PropertyAccess.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "steps/DivisionSteps.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"

using moventa::Progress;

namespace {

const char* const kKeyColumns[] = {"ODDELENI", "DILEC",     "POROST",   "SKUPINA", "ETAZ",   "DREVINA",
                                   "POSKOZENI", "ZALESNENI", "BEZLESI", "JINY_POZ", "OSTATNI"};

bool Has(const std::vector<std::string>& columns, const char* name) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const std::string& c) { return rtl::UpperCase(c) == name; });
}

bool IsKey(const std::string& column) {
  return std::any_of(std::begin(kKeyColumns), std::end(kKeyColumns),
                     [&](const char* k) { return rtl::UpperCase(column) == k; });
}

// The classes of a level, deepest first, with the level each gives a column.
std::vector<std::pair<const TClassInfo*, int>> ClassesOfLevel(int level) {
  const std::pair<const TClassInfo*, int> stand{&TPorost::StaticClass(), 2}, group{&TPorostniSkupina::StaticClass(), 3},
      storey{&TEtaz::StaticClass(), 4}, species{&TDrevina::StaticClass(), 6};
  // Level 9 leaves out the storey because such a table has no ETAZ column. An unknown level gives
  // an empty list, so no column would be taken.
  switch (level) {
    case 2: return {stand};
    case 3: return {group, stand};
    case 4: return {storey, group, stand};
    case 6: return {species, storey, group, stand};
    case 8: return {{&TPoskozeni::StaticClass(), 8}, species, storey, group, stand};
    case 9: return {{&TZalesneni::StaticClass(), 9}, group, stand};
    case 10: return {{&TJinyPozemek::StaticClass(), 10}, stand};
    case 11: return {{&TOstatni::StaticClass(), 11}, stand};
    case 12: return {{&TBezlesi::StaticClass(), 12}, stand};
    default: return {};
  }
}

bool SameText(const std::string& a, const std::string& b) { return rtl::UpperCase(a) == rtl::UpperCase(b); }

// Returns the first match, or null for a null set or no match. The cast is not checked at run
// time, so E must be the type the set really holds.
template <class E, class Pred>
E* FindIn(TLesniMnozina* set, Pred pred) {
  if (!set) return nullptr;
  for (TElement* e : set->Prvky())
    if (pred(static_cast<E*>(e))) return static_cast<E*>(e);
  return nullptr;
}

int32_t Number(const std::string& text) {
  int32_t n = 0;
  return rtl::TryStrToInt(rtl::Trim(text), n) ? n : -1;
}

}  // namespace

// Works from the deepest key column upwards. The first one found fixes the level, and the ones
// above it then have to be present: ODDELENI, DILEC, POROST, SKUPINA, ETAZ and DREVINA give 6, and
// the same set without ETAZ is refused. A result of 0 means refused, with the reason in refusal,
// which is left alone on success.
int ValueTableLevel(const std::vector<std::string>& columns, std::string& refusal) {
  int level = 0;
  auto refuse = [&](const char* text) {
    refusal = text;
    return 0;
  };
  if (Has(columns, "POSKOZENI")) level = 8;
  if (Has(columns, "DREVINA")) {
    if (!level) level = 6;
  } else if (level) {
    return refuse("Pokud je v tabulce sloupec POSKOZENI musí být i sloupec DREVINA");
  }
  if (Has(columns, "ETAZ")) {
    if (!level) level = 4;
  } else if (level) {
    return refuse("Pokud je v tabulce sloupec POSKOZENI,DREVINA nebo ZALESNENi musí být i sloupec ETAZ");
  }
  // A nonzero level here means that a storey was named, which a planting table must not do.
  // Setting 9 in turn makes SKUPINA compulsory in the next check.
  if (Has(columns, "ZALESNENI")) {
    if (level) return refuse("Pokud je v tabulce sloupec ZALESNENI a nesmí v ní být sloupce ETAZ,DREVINA,POSKOZENI");
    level = 9;
  }
  if (Has(columns, "SKUPINA")) {
    if (!level) level = 3;
  } else if (level) {
    return refuse("Pokud je v tabulce sloupec ETAZ a nižší musí být i sloupec SKUPINA");
  }
  // This and the next two kinds hang directly on the stand, so each needs the level to be still 0,
  // which also keeps them from being combined.
  if (Has(columns, "BEZLESI")) {
    if (level) return refuse("Pokud je v tabulce sloupec BEZLESI, nesmí v ní být sloupec SKUPINA a nižší");
    level = 12;
  }
  if (Has(columns, "JINY_POZ")) {
    if (level) return refuse("Pokud je v tabulce sloupec JINY_POZ, nesmí v ní být sloupec BEZLESI,SKUPINA a nižší");
    level = 10;
  }
  if (Has(columns, "OSTATNI")) {
    if (level)
      return refuse("Pokud je v tabulce sloupec OSTATNI, nesmí v ní být sloupec JINY_POZ,BEZLESI,SKUPINA a nižší");
    level = 11;
  }
  if (!Has(columns, "POROST")) return refuse("Sloupec POROST musí být v tabulce uveden vždy.");
  if (!level) level = 2;
  if (!Has(columns, "DILEC")) return refuse("Sloupec DILEC musí být v tabulce uveden vždy.");
  if (!Has(columns, "ODDELENI")) return refuse("Sloupec ODDELENI musí být v tabulce uveden vždy.");
  return level;
}

// Takes the columns in table order, leaving out the keys. A column that no class of the level
// knows is reported and skipped, and the rest are still taken.
std::vector<TPneni> TakeValueColumns(const std::vector<std::string>& columns, int level) {
  std::vector<TPneni> taken;
  const auto classes = ClassesOfLevel(level);
  for (const std::string& column : columns) {
    if (IsKey(column)) continue;
    // The classes run from deepest to shallowest, so at level 6 a property known to both TDrevina
    // and TPorost goes to TDrevina.
    auto owner = std::find_if(classes.begin(), classes.end(),
                              [&](const auto& c) { return c.first->FindProp(column) != nullptr; });
    if (owner == classes.end()) {
      rtl::ShowMessage("Sloupec " + column + " nebude načten.");
      continue;
    }
    taken.push_back({column, owner->second});
  }
  return taken;
}

void LoadDivisionValues(TOddeleni& division, const std::string& table, const std::vector<TPneni>& taken) {
  TRefusedRows refused;  // the rows that cannot be placed, told once
  db::TQuery query;
  query.SQL.Add("select * from " + db::SqlLiteral(table));
  query.SQL.Add("where (ODDELENI=:odd)");
  query.SQL.Add("order by ODDELENI,DILEC,POROST");
  query.ParamByName("odd").SetAsInteger(division.ODD);
  query.Open();
  int row = 0;
  for (query.First(); !query.Eof(); query.Next()) {
    ++row;
    auto text = [&](const char* column) {
      // A column the table lacks reads as empty text, so the lookups below can ask for keys of any
      // level.
      db::TField* f = query.FindField(column);
      return f ? f->AsString() : std::string();
    };
    TDilec* compartment = FindIn<TDilec>(division.GetDilecMN(), [&](TDilec* d) { return SameText(d->DIL, text("DILEC")); });
    TPorost* stand =
        compartment ? FindIn<TPorost>(compartment->GetPorostMN(), [&](TPorost* p) { return SameText(p->POR, text("POROST")); })
                    : nullptr;
    // Without the stand no value can be placed, so the row is skipped without a message.
    if (!stand) continue;
    TPorostniSkupina* group = stand->FindPorostniSkupina(text("SKUPINA"));
    TEtaz* storey = group ? group->FindEtaz(text("ETAZ")) : nullptr;
    TDrevina* species = storey ? storey->FindDrevina(text("DREVINA")) : nullptr;
    // Starts anew for each row. elementOf runs once per taken column, so three columns of level 9
    // would otherwise report the same row three times.
    bool storeyReported = false;
    auto elementOf = [&](int level) -> TElement* {
      switch (level) {
        case 2: return stand;
        case 3: return group;
        case 4: return storey;
        case 6: return species;
        case 8:
          return species ? FindIn<TPoskozeni>(species->GetPoskozeniMN(),
                                              [&](TPoskozeni* d) { return d->POSKOZ_D == Number(text("POSKOZENI")); })
                         : nullptr;
        case 9: {
          // A table of plantings names no storey: the group's only storey.
          if (!group) return nullptr;
          TEtazMN* storeys = group->GetEtazMN();
          if (storeys->GetPocetPrvku() != 1) {
            if (!storeyReported)
              TellRefused("V tabulce " + table + " na řádku č." + rtl::IntToStr(row) +
                          " nelze určit etáž pro zalesnění.");
            storeyReported = true;
            return nullptr;
          }
          return storeys->At(0)->FindZalesneni(text("ZALESNENI"));
        }
        case 10:
          return FindIn<TJinyPozemek>(stand->GetJinyPozemekMN(),
                                      [&](TJinyPozemek* e) { return e->JP == Number(text("JINY_POZ")); });
        case 11:
          return FindIn<TOstatni>(stand->GetOstatniMN(), [&](TOstatni* e) { return e->OP == Number(text("OSTATNI")); });
        case 12:
          return FindIn<TBezlesi>(stand->GetBezlesiMN(), [&](TBezlesi* e) { return e->BZL == Number(text("BEZLESI")); });
        default: return nullptr;
      }
    };
    // One row may write to several elements. In a level 6 table a stand column is written again
    // for each species row, so the last row read decides its value. A column whose element is not
    // found is left out for that row.
    for (const TPneni& column : taken)
      if (TElement* element = elementOf(column.Level)) SetPropByName(element, column.Name, text(column.Name.c_str()));
  }
  query.Close();
}

std::string ChooseValueTable() {
  const std::string path = moventa::ChooseTableFile("Vyhledej DBF nebo DB soubor ze kterého se mají načíst hodnoty.",
                                                    "*.DBF;*.DB", "SouborNacteniHodnot");
  if (!path.empty()) rtl::TIniFile(LuvenaSettingsFile()).WriteString("DATABASE", "SouborNacteniHodnot", path);
  return path;
}

void LoadValuesFromTable(TLesniCelek& unit) {
  const std::string path = ChooseValueTable();
  if (path.empty()) return;
  std::vector<std::string> columns;
  {
    // The block ends the table object's life before the divisions query the same file.
    db::TTable table;
    table.SetTableName(path);
    table.Open();
    for (int i = 0; i < table.FieldCount(); ++i) columns.push_back(table.Fields(i).FieldName);
  }
  // Checked before the frame is created, so a refused table ends the run with no source or target
  // opened.
  std::string refusal;
  const int level = ValueTableLevel(columns, refusal);
  if (!level) {
    rtl::ShowMessage(refusal);
    return;
  }
  const std::vector<TPneni> taken = TakeValueColumns(columns, level);
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  // Captures path and taken by reference, which holds because the loop runs before this function
  // returns. The two preparing calls come first, so the values go into the division as they leave
  // it.
  frame.ProcessDivision = [&](TOddeleni& division) {
    Progress(unit, "Srovnávám dřevin oddělení " + rtl::IntToStr(division.ODD));
    SrovnejDreviny(division);
    SmazXXXvv(division);
    LoadDivisionValues(division, path, taken);
  };
  frame.OpenSource();
  moventa::LoadSetsWhenPresent(unit);
  if (!frame.OpenTarget()) return;
  frame.RunDivisionLoop();
  frame.Finish();
}

void BindValuesFromTable() {
  BindMoventaRoutine("ButNactTab", [](TFPrev_hl& w) { LoadValuesFromTable(*w.Unit()); });
}
