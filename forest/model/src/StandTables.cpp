// The per-stand code-list tables: the ranged searches from the exact
// position of an area element down to the whole division, the categories
// and special statuses of a stand, and the texts and notes the tables give
// to the stand text (POR_TEXT_Vse) and the stand-group note (PSK_TEXT).
#include "forest/StandTables.h"

#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "db/Table.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

using plan::Elements;

namespace {

// The table's name for a message: the component's name, else its file.
std::string StandTableLabel(db::TDataSet* table) {
  if (!table->Name.empty()) return table->Name;
  if (auto* file = dynamic_cast<db::TTable*>(table)) return file->GetTableName();
  return {};
}

using TRangeKey = std::vector<std::pair<const char*, std::string>>;

// Applies the range from `start` to `end` (the same key fields in index
// order); true when it holds rows.
bool ApplyStandRange(db::TDataSet* table, const TRangeKey& start, const TRangeKey& end) {
  table->SetRangeStart();
  for (const auto& [field, value] : start) table->FieldByName(field).SetAsString(value);
  table->SetRangeEnd();
  for (const auto& [field, value] : end) table->FieldByName(field).SetAsString(value);
  table->ApplyRange();
  return !table->IsEmpty();
}

// One level: the same values at both ends, ID from -1 to 99999.
bool ApplyStandLevel(db::TDataSet* table, TRangeKey key) {
  TRangeKey end = key;
  key.emplace_back("ID", "-1");
  end.emplace_back("ID", "99999");
  return ApplyStandRange(table, key, end);
}

std::string StandTableText(db::TDataSet* table, const char* field) {
  db::TField* f = table->FindField(field);
  return f ? f->AsString() : std::string();
}

// The values of a column over the rows of the applied range.
std::vector<std::string> StandTableColumn(db::TDataSet* table, const char* field) {
  std::vector<std::string> out;
  for (table->First(); !table->Eof(); table->Next()) out.push_back(StandTableText(table, field));
  return out;
}

std::string JoinStandValues(const std::vector<std::string>& values, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) out += (i ? separator : "") + values[i];
  return out;
}

struct TStandKey {
  int32_t odd = 0;
  std::string dil, por;
};

int32_t DivisionOfStand(TPorost* stand) {
  if (!stand) return 0;
  // In the usual place (the stand alone in a stand set of one compartment)
  // the search goes up from the compartment anyway.
  TDilec* compartment = stand->UsualOwnerThroughSet<TDilec, TPorostMN>();
  auto* division = compartment ? compartment->OwnerOddeleni()
                               : static_cast<TOddeleni*>(stand->FindNearestOwnerOfClass(TOddeleni::StaticClass()));
  return division ? division->ODD : 0;
}

TStandKey StandKeyOf(TPorost* stand) {
  TStandKey key;
  if (!stand) return key;
  key.por = stand->POR;
  if (TDilec* compartment = stand->OwnerDilec()) key.dil = compartment->DIL;
  key.odd = DivisionOfStand(stand);
  return key;
}

db::TDataSet* StandTableOf(TObecnyLesniPrvek* e, const char* name) { return CodeListTable(e->GetCiselnik(), name); }

// The values of `field` in the rows of the stand's range of a per-stand
// table; false when the table cannot be opened.
bool StandRowsOf(TPorost* stand, const char* tableName, const char* field, std::vector<std::string>& values) {
  db::TDataSet* table = StandTableOf(stand, tableName);
  if (!table) return false;
  const TStandKey key = StandKeyOf(stand);
  values.clear();
  if (FindRowByStand(key.odd, key.dil, key.por, table)) values = StandTableColumn(table, field);
  table->CancelRange();
  return true;
}

// The stand text with every TEXT of the stand's rows merged into it.
void LoadStandTexts(TPorost* stand, const char* tableName) {
  std::vector<std::string> texts;
  if (!StandRowsOf(stand, tableName, "TEXT", texts)) return;
  const std::string old = stand->GetPOR_TEXT_Vse();
  std::string text = old;
  for (const std::string& t : texts) MergeBlankFree(text, t);
  if (text == old) return;
  stand->SetPOR_TEXT_Vse(text);
  stand->BylEditovan = true;
}

bool StandTableBlank(const std::string& text) { return RemoveSpaces(text).empty(); }

// A text of a protection table whose row names one stand group or land.
void MergeIntoElementNote(TLesniPlosnyPrvek* e, const std::string& text, bool markEdited) {
  auto* group = dynamic_cast<TPorostniSkupina*>(e);
  if (!group) return;
  std::string note = group->PSK_TEXT;
  MergeBlankFree(note, text);
  group->PSK_TEXT = note;
  if (markEdited) group->BylEditovan = true;
}

// The steps of one protection table with one row (PO, PP, PR, SCHU, NP, CHKO).
void SingleRowTextStep(TLesniPlosnyPrvek* e, TPorost* stand, db::TDataSet* table) {
  if (FindRowForElement(e, table)) {
    const std::string text = StandTableText(table, "TEXT");
    if (!text.empty()) {
      if (StandTableBlank(StandTableText(table, "PSKBzlJp"))) {
        std::string s = stand->GetPOR_TEXT_Vse();
        if (MergeBlankFree(s, text)) {
          stand->SetPOR_TEXT_Vse(s);
          stand->BylEditovan = true;
        }
      } else {
        MergeIntoElementNote(e, text, false);
      }
    }
  }
  table->CancelRange();
}

// The steps of the protection tables with several rows (EVL, NPP, NPR).
void AllRowsTextStep(TLesniPlosnyPrvek* e, TPorost* stand, db::TDataSet* table) {
  if (FindRowForElement(e, table)) {
    // The rows of one range are all rows of the element or all rows of a
    // coarser level, so the stand text is only written back for the latter.
    std::string s = stand->GetPOR_TEXT_Vse();
    bool lastForStand = false;
    for (table->First(); !table->Eof(); table->Next()) {
      const std::string text = StandTableText(table, "TEXT");
      lastForStand = StandTableBlank(StandTableText(table, "PSKBzlJp"));
      if (text.empty()) continue;
      if (lastForStand)
        MergeBlankFree(s, text);
      else
        MergeIntoElementNote(e, text, true);
    }
    if (lastForStand) {
      stand->SetPOR_TEXT_Vse(s);
      stand->BylEditovan = true;
    }
  }
  table->CancelRange();
}

// The division numbers a per-stand table has rows for, read once per table
// and kind of search while a TCodeListsUnchanged lives. A table whose rows
// cannot be told apart by division this way (no integer ODDELENI leading its
// index, a master link, an empty ODDELENI) or whose levels cannot be
// applied is searched level by level as always.
struct TTableDivisions {
  bool known = false;
  std::unordered_set<int32_t> divisions;
};
struct TTableSearch {
  const db::TDataSet* table;
  bool byElement;
  bool operator==(const TTableSearch&) const = default;
};
struct TTableSearchHash {
  size_t operator()(const TTableSearch& k) const { return std::hash<const void*>()(k.table) * 2 + k.byElement; }
};
using TDivisionsByTable = std::unordered_map<TTableSearch, TTableDivisions, TTableSearchHash>;

TTableDivisions ReadTableDivisions(db::TDataSet* table, bool byElement) {
  TTableDivisions out;
  try {
    if (!table->Active() || table->MasterSource() || table->IndexFieldCount() < 1) return out;
    db::TField& division = table->IndexFields(0);
    if (!rtl::AnsiSameText(division.FieldName, "ODDELENI") || division.DataType != db::ftInteger) return out;
    // Whether a level's range can be applied depends on the table's columns
    // and index alone (the division is always a whole number): when this
    // one fails, every search of the table is left to show its failure.
    TRangeKey level = {{"ODDELENI", "0"}, {"DILEC", ""}, {"POROST", ""}};
    if (byElement) level.emplace_back("PSKBzlJp", "");
    ApplyStandLevel(table, level);
    table->CancelRange();
    for (table->First(); !table->Eof(); table->Next()) {
      if (division.IsNull()) return {};
      out.divisions.insert(division.AsInteger());
    }
    table->First();
    out.known = true;
  } catch (const std::exception&) {
    if (table->State() == db::dsSetKey) table->Cancel();
    return {};
  }
  return out;
}

// Null when the table's divisions are not known: every level is searched.
const std::unordered_set<int32_t>* DivisionsWithRows(db::TDataSet* table, bool byElement) {
  static TKeptForPass<TDivisionsByTable> kept;
  TDivisionsByTable* known = kept.Get();
  if (!known) return nullptr;
  const TTableSearch key{table, byElement};
  auto it = known->find(key);
  if (it == known->end()) it = known->emplace(key, ReadTableDivisions(table, byElement)).first;
  return it->second.known ? &it->second.divisions : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- searches

TStandPosition StandPositionOf(TLesniPlosnyPrvek* element) {
  TStandPosition position;
  if (!element) return position;
  const TStandKey stand = StandKeyOf(element->OwnerPorost());
  position.odd = stand.odd;
  position.dil = stand.dil;
  position.por = stand.por;
  if (auto* group = dynamic_cast<TPorostniSkupina*>(element))
    position.key = RemoveSpaces(group->PSK);
  else if (auto* land = dynamic_cast<TLesniPlosnyNeporostniPrvek*>(element))
    position.key = land->GetOzn();
  return position;
}

int32_t StandDivisionOf(TLesniPlosnyPrvek* element) { return element ? DivisionOfStand(element->OwnerPorost()) : 0; }

bool StandTableMayHoldElement(db::TDataSet* table, int32_t odd) {
  if (!table) return false;
  const std::unordered_set<int32_t>* withRows = DivisionsWithRows(table, true);
  return !withRows || withRows->count(odd) || withRows->count(0);
}

bool FindRowByElementKey(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table,
                         const std::string& key) {
  if (!StandTableMayHoldElement(table, odd)) return false;
  const std::string division = std::to_string(odd);
  // The five levels, each made only when it is tried.
  auto levelAt = [&](int i) -> TRangeKey {
    return {{"ODDELENI", i == 4 ? std::string("0") : division},
            {"DILEC", i <= 2 ? dil : std::string()},
            {"POROST", i <= 1 ? por : std::string()},
            {"PSKBzlJp", i == 0 ? key : std::string()}};
  };
  // A level of a division the table has no rows for finds nothing.
  const std::unordered_set<int32_t>* withRows = DivisionsWithRows(table, true);
  bool first = true;
  for (int i = 0; i < 5; ++i) {
    if (withRows && !withRows->count(i == 4 ? 0 : odd)) {
      first = false;
      continue;
    }
    const TRangeKey level = levelAt(i);
    if (first) {
      first = false;
      try {
        if (ApplyStandLevel(table, level)) return true;
      } catch (const std::exception&) {
        if (table->State() == db::dsSetKey) table->Cancel();
        rtl::ShowMessage("Tabulka :" + StandTableLabel(table) + " chyba při ApplyRange");
      }
      continue;
    }
    if (ApplyStandLevel(table, level)) return true;
  }
  return false;
}

bool FindRowForElement(TLesniPlosnyPrvek* element, db::TDataSet* table) {
  const TStandPosition p = StandPositionOf(element);
  return FindRowByElementKey(p.odd, p.dil, p.por, table, p.key);
}

bool FindRowByStand(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table) {
  if (!table) return false;
  const std::string division = std::to_string(odd);
  // The four levels, each made only when it is tried.
  auto levelAt = [&](int i) -> TRangeKey {
    return {{"ODDELENI", i == 3 ? std::string("0") : division},
            {"DILEC", i <= 1 ? dil : std::string()},
            {"POROST", i == 0 ? por : std::string()}};
  };
  const std::unordered_set<int32_t>* withRows = DivisionsWithRows(table, false);
  for (int i = 0; i < 4; ++i)
    if ((!withRows || withRows->count(i == 3 ? 0 : odd)) && ApplyStandLevel(table, levelAt(i))) return true;
  return false;
}

bool MergeBlankFree(std::string& s, const std::string& t) {
  if (RemoveSpaces(s).find(RemoveSpaces(t)) != std::string::npos) return false;
  // The stand text is kept without its trailing blank: one keeps the words apart.
  if (!s.empty() && s.back() != ' ') s += ' ';
  s += t + " ";
  return true;
}

void ForEachKtg1Row(TLesniPlosnyPrvek* element, db::TDataSet* table, const std::function<void(bool)>& visit) {
  if (!element || !table) return;
  const TStandPosition p = StandPositionOf(element);
  const std::string division = std::to_string(p.odd);
  auto process = [&](bool withKey) {
    bool counted = false;
    for (table->First(); !table->Eof(); table->Next()) {
      const std::string rowKey = RemoveSpaces(StandTableText(table, "PskBzlJp"));
      if (rowKey != (withKey ? p.key : std::string())) continue;
      counted = true;
      visit(withKey);
    }
    return counted;
  };
  auto level = [&](const std::string& odd, const std::string& dil, const std::string& por) {
    return ApplyStandLevel(table, {{"ODD", odd}, {"DIL", dil}, {"POR", por}});
  };
  // A division without rows goes straight to the rows of division 0.
  const bool divisionHasRows =
      ApplyStandRange(table, {{"ODD", division}, {"DIL", ""}, {"POR", ""}, {"ID", "-1"}},
                      {{"ODD", division}, {"DIL", "Z"}, {"POR", "z"}, {"ID", "99999"}});
  if (divisionHasRows) {
    if (level(division, p.dil, p.por)) {
      if (!process(true)) process(false);
    } else if (level(division, p.dil, "") || level(division, "", "")) {
      process(false);
    } else if (level("0", "", "")) {
      process(false);
    }
  } else if (level("0", "", "")) {
    process(false);
  }
  table->CancelRange();
}

// ---------------------------------------------------------------- categories and statuses of a stand

std::string TPorost::GetKategorieZTb_PorKtg() {
  std::vector<std::string> values;
  StandRowsOf(this, "Tb_PorKtg", "KTG", values);
  return values.empty() ? std::string("10") : JoinStandValues(values, "/");
}

std::string TPorost::GetZvlStZTb_PorZvl() {
  std::vector<std::string> values;
  StandRowsOf(this, "Tb_PorZvl", "ZVL_KOD", values);
  return JoinStandValues(values, "/");
}

void TPorost::UpdateKategorieVcetnePrekryvu() {
  // Without the table the stand keeps its categories.
  if (!StandTableOf(this, "Tb_PorKtg")) return;
  const std::string fromTable = GetKategorieZTb_PorKtg();
  if (fromTable != GetKategorie1MN()->GetKategorieVcetnePrekryvu())
    GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(fromTable);
}

void TPorost::UpdateZvlStVcetnePrekryvu() {
  if (!StandTableOf(this, "Tb_PorZvl")) return;
  const std::string fromTable = GetZvlStZTb_PorZvl();
  if (fromTable != GetZvlStMN()->GetZvlStVcetnePrekryvu()) GetZvlStMN()->SetNovaZvlStVcetnePrekryvu(fromTable);
}

void TPorost::LoadKategorieFromPorKtg() { LoadStandTexts(this, "Tb_PorKtg"); }
void TPorost::LoadZvlStFromPorZvl() { LoadStandTexts(this, "Tb_PorZvl"); }

void TPorost::DoplnTextyZKategPor() {
  const std::string texts = GetTexty_Z_KategPor();
  if (texts.empty()) return;
  std::string s = GetPOR_TEXT_Vse();
  if (!s.empty() && s[0] != ';') s = ";" + s;
  size_t start = 0;
  while (true) {
    const size_t end = texts.find(';', start);
    const std::string part = texts.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (s.find(";" + part + ";") == std::string::npos) {
      if (s.empty()) s = ";";
      if (s.back() != ';') s += ";";
      s += part + ";";
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (!s.empty() && s[0] == ';') s.erase(0, 1);
  SetPOR_TEXT_Vse(s);
}

std::vector<TLesniPlosnyPrvek*> TPorost::AreaElements() {
  // The sets the stand has: one it lacks holds nothing and is not made.
  std::vector<TLesniPlosnyPrvek*> out;
  for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{ChildSet(skupiny_, 0, false), ChildSet(bezlesi_, 0, false),
                                                                  ChildSet(jine_, 0, false), ChildSet(ostatni_, 0, false)})
    if (set)
      for (TLesniPlosnyPrvek* e : Elements<TLesniPlosnyPrvek>(set)) out.push_back(e);
  return out;
}

// ---------------------------------------------------------------- texts and notes of the land

void TLesniPlosnyPrvek::DoplnTextyOchrPrir() {
  TPorost* stand = OwnerPorost();
  if (!stand) return;
  for (const char* name : {"Tb_PorPO", "Tb_PorPP", "Tb_PorPR", "Tb_PorSCHU", "Tb_PorNP", "Tb_PorCHKO"})
    if (db::TDataSet* table = StandTableOf(this, name)) SingleRowTextStep(this, stand, table);
  for (const char* name : {"Tb_PorEVL", "Tb_PorNPP", "Tb_PorNPR"})
    if (db::TDataSet* table = StandTableOf(this, name)) AllRowsTextStep(this, stand, table);
}

void TLesniPlosnyPrvek::DoplnPoznamkuDleKategPor() {
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    DoplnTextyOchrPrir();
    return;
  }
  TPorost* stand = OwnerPorost();
  db::TDataSet* table = StandTableOf(this, "Tb_PorKtg1");
  if (!stand || !table) return;
  const std::string before = stand->GetPOR_TEXT_Vse();
  ForEachKtg1Row(this, table, [&](bool withKey) {
    const std::string note = StandTableText(table, "Poznamka");
    if (note.empty()) return;
    if (!withKey) {
      const std::string text = stand->GetPOR_TEXT_Vse();
      if (text.find(note) == std::string::npos) stand->SetPOR_TEXT_Vse(text + "  " + note);
    } else if (auto* group = dynamic_cast<TPorostniSkupina*>(this)) {
      if (group->PSK_TEXT.find(note) == std::string::npos) group->PSK_TEXT += "  " + note;
    } else if (dynamic_cast<TLesniPlosnyNeporostniPrvek*>(this)) {
      // Land without stand has no note field: its notes go to the stand text.
      std::string text = stand->GetPOR_TEXT_Vse();
      if (MergeBlankFree(text, note)) {
        stand->SetPOR_TEXT_Vse(text);
        stand->BylEditovan = true;
      }
    } else {
      rtl::ShowMessage("Chyba u plošného prvku");
    }
  });
  if (stand->GetPOR_TEXT_Vse() != before) BylEditovan = true;
}

void TPorost::DoplnPoznamkyDleKategPor_DoPorostu() {
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    LoadZvlStFromPorZvl();
    LoadKategorieFromPorKtg();
  }
  for (TLesniPlosnyPrvek* e : AreaElements()) e->DoplnPoznamkuDleKategPor();
}
