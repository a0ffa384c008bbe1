// The nature protection of an area element: the codes of the eleven kinds
// (EVL, PO, CHKO with its zone, NP with its zone, NPP, NPR, PP, PR, SCHU),
// the combined exchange text OCHR_PRIR, names and help views, the error
// report, the tests of selections and checks, the filling of the codes from
// the code-list tables, and the lines of the management book.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "db/TableFile.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StandTables.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"

using plan::Elements;
using plan::LookupName;

namespace {

const char* const kLineEnd = "@$&";

// A list of codes that exists already (none is created for reading).
TNasobny_LongIntMN* ExistingCodeList(TLesniPlosnyPrvek* e, const char* name) {
  return dynamic_cast<TNasobny_LongIntMN*>(e->FindByName(name));
}

// The element's lists of EVL, NPP and NPR codes, each the one ExistingCodeList
// finds (the first item of its name, when that is a list), in one pass over
// the items.
struct TCodeLists {
  TNasobny_LongIntMN* evl = nullptr;
  TNasobny_LongIntMN* npp = nullptr;
  TNasobny_LongIntMN* npr = nullptr;
};
TCodeLists ExistingCodeLists(TLesniPlosnyPrvek* e) {
  constexpr std::string_view kNames[3] = {"EVL_KODmn", "NPP_KODmn", "NPR_KODmn"};
  static_assert(kNames[0].size() == kNames[1].size() && kNames[0].size() == kNames[2].size());
  TElement* first[3] = {};
  std::string scratch;
  for (TElement* item : e->Items()) {
    if (!item) continue;
    const std::string_view name = item->NameOf(scratch);
    if (name.size() != kNames[0].size()) continue;  // none of the names
    for (int i = 0; i < 3; ++i)
      if (!first[i] && rtl::AnsiSameText(name, kNames[i])) first[i] = item;
    if (first[0] && first[1] && first[2]) break;
  }
  return {dynamic_cast<TNasobny_LongIntMN*>(first[0]), dynamic_cast<TNasobny_LongIntMN*>(first[1]),
          dynamic_cast<TNasobny_LongIntMN*>(first[2])};
}

std::string Joined(TNasobny_LongIntMN* list, const std::string& separator) {
  return list ? list->GetJoined(separator) : std::string();
}
std::string JoinedCodes(TLesniPlosnyPrvek* e, const char* name, const std::string& separator) {
  return Joined(ExistingCodeList(e, name), separator);
}

std::vector<int32_t> Codes(TNasobny_LongIntMN* list) {
  std::vector<int32_t> out;
  if (list)
    for (TNasobny_LongInt* code : Elements<TNasobny_LongInt>(list)) out.push_back(code->CISLO_LongInt);
  return out;
}
std::vector<int32_t> CodesOf(TLesniPlosnyPrvek* e, const char* name) { return Codes(ExistingCodeList(e, name)); }

// Writes a list of codes; an empty text creates no list.
void SetCodes(TLesniPlosnyPrvek* e, const char* name, TNasobny_LongIntMN* (TLesniPlosnyPrvek::*list)(),
              const std::string& value, const std::string& separator) {
  if (!ExistingCodeList(e, name) && RemoveSpaces(value).empty()) return;
  (e->*list)()->SetJoined(value, separator);
}

std::string XmlOfCodes(const std::string& joined) { return joined.empty() ? std::string("0") : joined; }
std::string CodesOfXml(const std::string& text) { return text == "0" ? std::string() : text; }

std::string NameOfCode(TLesniPlosnyPrvek* e, const char* table, int32_t code) {
  return LookupName(e, table, std::to_string(code));
}

std::string CodeName(TLesniPlosnyPrvek* e, const char* list, const char* table, int index) {
  const std::vector<int32_t> codes = CodesOf(e, list);
  if (index < 0 || index >= static_cast<int>(codes.size())) return {};
  return NameOfCode(e, table, codes[static_cast<size_t>(index)]);
}

std::string NamesOfList(TLesniPlosnyPrvek* e, const char* list, const char* table, const std::string& separator) {
  std::string out;
  bool first = true;
  for (int32_t code : CodesOf(e, list)) {
    out += (first ? "" : separator) + NameOfCode(e, table, code);
    first = false;
  }
  return out;
}

// The part of the combined text after "; " + key up to the next "; ".
std::string OchrPrirEntry(const std::string& text, const std::string& key) {
  const size_t at = text.find("; " + key);
  if (at == std::string::npos) return {};
  const size_t start = at + 2 + key.size();
  const size_t end = text.find("; ", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ZoneText(int32_t zone) { return std::to_string(zone) + ".zóna "; }

// ---- the management book

// Whether every area element of the stand has the same text of a property.
struct TSharedKinds {
  explicit TSharedKinds(TPorost* stand) : stand_(stand) {}
  bool Shared(const char* prop) {
    if (!stand_) return false;
    std::string value;
    return TPorost::SameValueInParts(stand_, prop, value);
  }
  // The shared text, or "" when the kind is not shared.
  std::string SharedValue(const char* prop) {
    if (!stand_) return {};
    std::string value;
    return TPorost::SameValueInParts(stand_, prop, value) ? value : std::string();
  }

 private:
  TPorost* stand_;
};

std::string ChkoLine(TLesniPlosnyPrvek* e, bool withZone) {
  std::string line = "Chráněná krajinná oblast: " + e->GetCHKO_Nazev() + "  ";
  if (withZone) line += ZoneText(e->CHKO_Z_KOD) + kLineEnd;
  return line;
}
std::string NpLine(TLesniPlosnyPrvek* e) {
  return "Národní park: " + e->GetNP_Nazev() + "  " + ZoneText(e->NP_Z_KOD) + kLineEnd;
}

std::string ListLines(TLesniPlosnyPrvek* e, const char* list, const char* label,
                      std::string (TLesniPlosnyPrvek::*name)(int)) {
  std::string out;
  const size_t n = CodesOf(e, list).size();
  for (size_t i = 0; i < n; ++i) out += label + (e->*name)(static_cast<int>(i)) + kLineEnd;
  return out;
}

// What the book prints of each kind for the element (`ofStand` false: the
// kinds that are not shared) or for the stand (true: the shared ones, with
// the values of the first area element).
struct TBookLines {
  std::string chko, smallReserves, natura;
  int32_t chkoCount = 0, reserveCount = 0, naturaCount = 0;
};

TBookLines BookLines(TLesniPlosnyPrvek* e, TPorost* stand, bool ofStand) {
  TBookLines out;
  if (!e) return out;
  TSharedKinds kinds(stand);
  // A kind is printed here when it is (not) shared and has a value.
  auto pick = [&](const char* prop, bool hasValue) {
    if (!ofStand) return !kinds.Shared(prop) && hasValue;
    const std::string shared = kinds.SharedValue(prop);
    return kinds.Shared(prop) && !shared.empty() && shared != "0";
  };
  const bool chkoBothShared = kinds.Shared("CHKO_Z_KOD") && kinds.Shared("CHKO_KOD");
  if (chkoBothShared == ofStand) {
    const std::string zone = ofStand ? kinds.SharedValue("CHKO_Z_KOD") : std::to_string(e->CHKO_Z_KOD);
    const std::string chko = ofStand ? kinds.SharedValue("CHKO_KOD") : std::to_string(e->CHKO_KOD);
    if (zone != "0" && !zone.empty()) {
      out.chko += ChkoLine(e, true);
      ++out.chkoCount;
    } else if (chko != "0" && !chko.empty()) {
      out.chko += ChkoLine(e, false);
      ++out.chkoCount;
    }
  }
  if (pick("NP_Z_KOD", e->NP_Z_KOD != 0)) {
    out.chko += NpLine(e);
    ++out.chkoCount;
  }
  const std::pair<const char*, std::string> singles[] = {
      {"PP_KOD", "Přírodní památka: "}, {"PR_KOD", "Přírodní rezervace: "}, {"SCHU_KOD", "Smluvně chráněné území: "}};
  for (const auto& [prop, label] : singles) {
    const std::string prop_name = prop;
    const int32_t code = prop_name == "PP_KOD" ? e->PP_KOD : prop_name == "PR_KOD" ? e->PR_KOD : e->SCHU_KOD;
    if (!pick(prop, code != 0)) continue;
    const std::string name =
        prop_name == "PP_KOD" ? e->GetPP_Nazev() : prop_name == "PR_KOD" ? e->GetPR_Nazev() : e->GetSCHU_Nazev();
    out.smallReserves += label + name + kLineEnd;
    ++out.reserveCount;
  }
  if (pick("NPP_KODLom", !e->GetNPP_KODLom().empty())) {
    out.smallReserves += ListLines(e, "NPP_KODmn", "Národní přírodní památka: ", &TLesniPlosnyPrvek::NppName);
    out.reserveCount += static_cast<int32_t>(CodesOf(e, "NPP_KODmn").size());
  }
  if (pick("NPR_KODLom", !e->GetNPR_KODLom().empty())) {
    out.smallReserves += ListLines(e, "NPR_KODmn", "Národní přírodní rezervace: ", &TLesniPlosnyPrvek::NprName);
    out.reserveCount += static_cast<int32_t>(CodesOf(e, "NPR_KODmn").size());
  }
  if (pick("EVL_KODLom", !e->GetEVL_KODLom().empty())) {
    out.natura += ListLines(e, "EVL_KODmn", "Evropsky významná lokalita: ", &TLesniPlosnyPrvek::EvlName);
    out.naturaCount += static_cast<int32_t>(CodesOf(e, "EVL_KODmn").size());
  }
  if (pick("PO_KOD", e->PO_KOD != 0)) {
    out.natura += "Ptačí oblast: " + e->GetPO_Nazev() + kLineEnd;
    ++out.naturaCount;
  }
  return out;
}

int32_t LargestLineCount(const TBookLines& lines) {
  return std::max({lines.chkoCount, lines.reserveCount, lines.naturaCount});
}

// The question whether a computed protection text replaces the shown one.
bool KeepComputedProtection(const std::string& old, const std::string& computed) {
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Question3;
  r.Caption = "Dotaz na změnu .";
  r.Lines[0] = "Vypočtená hodnota ochrany přírody je jiná než hodnota na obrazovce. Má se změnit?";
  r.Lines[1] = "Původní hodnota  :" + old;
  r.Lines[2] = "Vypočtená hodnota:" + computed;
  r.Text = r.Lines[0] + "\r\n" + r.Lines[1] + "\r\n" + r.Lines[2];
  r.Icon = rtl::DialogIcon::Question;
  r.Buttons = {rtl::mrYes, rtl::mrNo, rtl::mrYesToAll};
  r.ButtonCaptions = {"Ano", "Ne", "Ano všem"};
  r.DefaultResult = rtl::mrYes;
  const int answer = rtl::UserInteraction().Ask(r);
  if (answer == rtl::mrYesToAll) {
    ModelSwitches().OchrPrirAnoVsem = true;
    return true;
  }
  // Closing the dialog counts as "Ne".
  return answer == rtl::mrYes;
}

std::string StandColumnText(db::TDataSet* table, const char* field) {
  db::TField* f = table->FindField(field);
  return f ? f->AsString() : std::string();
}

// A per-stand protection table of a code list with its code column and, for
// the kinds with zones, its zone column (null when missing).
struct TStandTableColumns {
  db::TDataSet* table = nullptr;
  db::TField* code = nullptr;
  db::TField* zone = nullptr;
};

struct TProtectionTableName {
  const char* table;
  const char* code;
  const char* zone;
};
enum TProtectionKind { kPO, kPP, kPR, kNPP, kNPR, kEVL, kSCHU, kNP, kCHKO, kProtectionKinds };
constexpr TProtectionTableName kProtectionTables[kProtectionKinds] = {
    {"Tb_PorPO", "PO_KOD", nullptr},    {"Tb_PorPP", "PP_KOD", nullptr},     {"Tb_PorPR", "PR_KOD", nullptr},
    {"Tb_PorNPP", "NPP_KOD", nullptr},  {"Tb_PorNPR", "NPR_KOD", nullptr},   {"Tb_PorEVL", "EVL_KOD", nullptr},
    {"Tb_PorSCHU", "SCHU_KOD", nullptr}, {"Tb_PorNP", "NP_KOD", "NP_Z_KOD"}, {"Tb_PorCHKO", "CHKO_KOD", "CHKO_Z_KOD"}};

TStandTableColumns FindStandTableColumns(tciselnik* lists, TProtectionKind kind) {
  const TProtectionTableName& name = kProtectionTables[kind];
  TStandTableColumns found;
  found.table = CodeListTable(lists, name.table);
  if (!found.table) return found;
  found.code = found.table->FindField(name.code);
  if (name.zone) found.zone = found.table->FindField(name.zone);
  return found;
}

// What a pass keeps of the table of a kind (while a TCodeListsUnchanged
// lives the tables neither come nor go, and stay open and unchanged): its
// columns, the last division asked whether the table may hold its rows with
// the answer, and where the table stood after the range was last cancelled
// here.
struct TKeptStandTable {
  TStandTableColumns columns;
  int32_t division = 0;
  bool divisionKnown = false;
  bool mayHold = false;
  // Set when the table was left browsing on its first row, with no range.
  db::TFirstRowMark resting;
};

// The kept tables of a code list's kinds, each found at its first use in
// the pass.
struct TKeptStandTables {
  std::array<TKeptStandTable, kProtectionKinds> tables;
  std::array<bool, kProtectionKinds> found{};
  TKeptStandTable* Of(tciselnik* lists, TProtectionKind kind) {
    if (!found[kind]) {
      tables[kind].columns = FindStandTableColumns(lists, kind);
      found[kind] = true;
    }
    return &tables[kind];
  }
};

// The kept tables of a code list; null outside a pass.
TKeptStandTables* KeptStandTables(tciselnik* lists) {
  static TKeptForPass<std::unordered_map<tciselnik*, TKeptStandTables>> kept;
  auto* known = kept.Get();
  return known ? &(*known)[lists] : nullptr;
}

// The element's position, found at the first search that needs it: the
// searches of one element share it (they change codes, not the position).
// A table without rows for the element's division needs only the division,
// and is not moved.
class TLazyPosition {
 public:
  explicit TLazyPosition(TLesniPlosnyPrvek* e) : e_(e) {}
  // `moved` tells whether the table was searched (and so its range is to be
  // cancelled).
  bool FindRow(db::TDataSet* table, TKeptStandTable* kept, bool& moved) {
    moved = false;
    if (!divisionKnown_) {
      division_ = StandDivisionOf(e_);
      divisionKnown_ = true;
    }
    if (!MayHold(table, kept)) return false;
    if (!known_) {
      position_ = StandPositionOf(e_);
      known_ = true;
    }
    moved = true;
    return FindRowByElementKey(position_.odd, position_.dil, position_.por, table, position_.key);
  }

 private:
  // The answer for a division stays the same for the pass.
  bool MayHold(db::TDataSet* table, TKeptStandTable* kept) {
    if (!kept) return StandTableMayHoldElement(table, division_);
    if (!kept->divisionKnown || kept->division != division_) {
      kept->mayHold = StandTableMayHoldElement(table, division_);
      kept->division = division_;
      kept->divisionKnown = true;
    }
    return kept->mayHold;
  }

  TLesniPlosnyPrvek* e_;
  TStandPosition position_;
  bool known_ = false;
  int32_t division_ = 0;
  bool divisionKnown_ = false;
};

// Cancels the range a search left on the table. A table the search did not
// move that still stands where the last cancel here left it (browsing, on
// its first row, not moved and no row of its file changed since) would not
// change, and is left as it is.
void CancelStandRange(db::TDataSet* table, TKeptStandTable* kept, bool moved) {
  if (kept && !moved && kept->resting.Holds(*table)) return;
  table->CancelRange();
  if (!kept) return;
  if (table->State() == db::dsBrowse && table->Bof()) kept->resting.Mark(*table);
  else kept->resting.Clear();
}

// One single kind from its per-stand table among the element's code lists: the
// code (and zone) of the row found, 0 without a row. False when the table
// or its columns are missing.
bool CodeFromStandTable(TLesniPlosnyPrvek* e, TLazyPosition& position, tciselnik* lists, TKeptStandTables* tables,
                        TProtectionKind kind, int32_t& code, int32_t* zone) {
  TKeptStandTable* kept = tables ? tables->Of(lists, kind) : nullptr;
  const TStandTableColumns columns = kept ? kept->columns : FindStandTableColumns(lists, kind);
  db::TDataSet* table = columns.table;
  if (!table) return false;
  if (!columns.code || (zone && !columns.zone)) return false;
  const int32_t old = code * 100 + (zone ? *zone : 0);
  bool moved = false;
  if (position.FindRow(table, kept, moved)) {
    code = DigitsToInt(columns.code->AsString());
    if (zone) *zone = DigitsToInt(columns.zone->AsString());
  } else {
    code = 0;
    if (zone) *zone = 0;
  }
  CancelStandRange(table, kept, moved);
  if (code * 100 + (zone ? *zone : 0) != old) e->BylEditovan = true;
  return true;
}

// One list kind from its per-stand table: the values of every row of the
// range joined by "/" (empty pieces dropped, so "12" and "34", or "12/" and
// "34/", give 12/34); an empty list without rows.
void ListFromStandTable(TLesniPlosnyPrvek* e, TLazyPosition& position, tciselnik* lists, TKeptStandTables* tables,
                        TProtectionKind kind, std::string (TLesniPlosnyPrvek::*get)(),
                        void (TLesniPlosnyPrvek::*set)(const std::string&)) {
  TKeptStandTable* kept = tables ? tables->Of(lists, kind) : nullptr;
  const TStandTableColumns columns = kept ? kept->columns : FindStandTableColumns(lists, kind);
  db::TDataSet* table = columns.table;
  if (!table || !columns.code) return;
  const std::string old = (e->*get)();
  // The list drops the empty pieces when the text is written.
  std::string joined;
  bool moved = false;
  if (position.FindRow(table, kept, moved))
    for (table->First(); !table->Eof(); table->Next()) {
      joined += columns.code->AsString();
      joined += '/';
    }
  CancelStandRange(table, kept, moved);
  // An empty list written over an empty one changes nothing.
  if (joined.empty() && old.empty()) return;
  (e->*set)(joined);
  if ((e->*get)() != old) e->BylEditovan = true;
}

// The codes of the kinds from the stand-category table.
void CodesFromKtg1(TLesniPlosnyPrvek* e) {
  db::TDataSet* table = CodeListTable(e->GetCiselnik(), "Tb_PorKtg1");
  if (!table || !table->FindField("SpecOchr")) return;
  ForEachKtg1Row(e, table, [&](bool) {
    const std::string spec = RemoveSpaces(StandColumnText(table, "SpecOchr"));
    if (spec.empty()) return;
    const int32_t code = DigitsToInt(spec);
    const int32_t zone = DigitsToInt(StandColumnText(table, "ZONA"));
    std::string kind = rtl::UpperCase(RemoveSpaces(StandColumnText(table, "ochrPrir")));
    if (kind.empty()) {
      const int32_t level = DigitsToInt(RemoveSpaces(StandColumnText(table, "Org_Uroven2")));
      kind = level >= 1 && level <= 4 ? "NP"
             : level >= 5 && level <= 8 ? "CHKO"
             : level == 10 ? "NPR"
             : level == 11 ? "PR"
             : level == 12 ? "NPP"
             : level == 13 ? "PP"
             : level == 55 ? "EVL"
             : level == 56 ? "PO"
             : level == 57 ? "SCHU"
                           : "";
    }
    if (kind == "CHKO") {
      e->CHKO_Z_KOD = zone;
      e->CHKO_KOD = code;
    } else if (kind == "NP") {
      e->NP_Z_KOD = zone;
      e->NP_KOD = code;
    } else if (kind == "NPR") {
      e->GetNPR_KODmn()->PridejCislo(spec);
    } else if (kind == "NPP") {
      e->GetNPP_KODmn()->PridejCislo(spec);
    } else if (kind == "EVL") {
      e->GetEVL_KODmn()->PridejCislo(spec);
    } else if (kind == "PR") {
      e->PR_KOD = code;
    } else if (kind == "PP") {
      e->PP_KOD = code;
    } else if (kind == "PO") {
      e->PO_KOD = code;
    } else if (kind == "SCHU") {
      e->SCHU_KOD = code;
    }
  });
}

}  // namespace

// ---------------------------------------------------------------- lists

void TLesniPlosnyPrvek::SetNextElement(TElement* element) {
  // Only code lists are looked at: other elements are told by their class.
  auto* list = element && element->InheritsFrom(TNasobny_LongIntMN::StaticClass())
                   ? dynamic_cast<TNasobny_LongIntMN*>(element)
                   : nullptr;
  if (list) {
    const std::string name = list->GetName();
    if (name == "EVL_KODmn" || name == "NPP_KODmn" || name == "NPR_KODmn")
      if (TNasobny_LongIntMN* existing = ExistingCodeList(this, name.c_str()); existing && existing != list)
        FreeElement(existing);
  }
  TLesniPrvek::SetNextElement(element);
}

std::string TLesniPlosnyPrvek::GetEVL_KOD() { return JoinedCodes(this, "EVL_KODmn", "$"); }
void TLesniPlosnyPrvek::SetEVL_KOD(const std::string& value) {
  SetCodes(this, "EVL_KODmn", &TLesniPlosnyPrvek::GetEVL_KODmn, value, "$");
}
std::string TLesniPlosnyPrvek::GetEVL_KODLom() { return JoinedCodes(this, "EVL_KODmn", "/"); }
void TLesniPlosnyPrvek::SetEVL_KODLom(const std::string& value) {
  SetCodes(this, "EVL_KODmn", &TLesniPlosnyPrvek::GetEVL_KODmn, value, "/");
}
std::string TLesniPlosnyPrvek::GetEVL_KOD_XML() { return XmlOfCodes(GetEVL_KOD()); }
void TLesniPlosnyPrvek::SetEVL_KOD_XML(const std::string& value) { SetEVL_KOD(CodesOfXml(value)); }

std::string TLesniPlosnyPrvek::GetNPP_KOD() { return JoinedCodes(this, "NPP_KODmn", "$"); }
void TLesniPlosnyPrvek::SetNPP_KOD(const std::string& value) {
  SetCodes(this, "NPP_KODmn", &TLesniPlosnyPrvek::GetNPP_KODmn, value, "$");
}
std::string TLesniPlosnyPrvek::GetNPP_KODLom() { return JoinedCodes(this, "NPP_KODmn", "/"); }
void TLesniPlosnyPrvek::SetNPP_KODLom(const std::string& value) {
  SetCodes(this, "NPP_KODmn", &TLesniPlosnyPrvek::GetNPP_KODmn, value, "/");
}
std::string TLesniPlosnyPrvek::GetNPP_KOD_XML() { return XmlOfCodes(GetNPP_KOD()); }
void TLesniPlosnyPrvek::SetNPP_KOD_XML(const std::string& value) { SetNPP_KOD(CodesOfXml(value)); }

std::string TLesniPlosnyPrvek::GetNPR_KOD() { return JoinedCodes(this, "NPR_KODmn", "$"); }
void TLesniPlosnyPrvek::SetNPR_KOD(const std::string& value) {
  SetCodes(this, "NPR_KODmn", &TLesniPlosnyPrvek::GetNPR_KODmn, value, "$");
}
std::string TLesniPlosnyPrvek::GetNPR_KODLom() { return JoinedCodes(this, "NPR_KODmn", "/"); }
void TLesniPlosnyPrvek::SetNPR_KODLom(const std::string& value) {
  SetCodes(this, "NPR_KODmn", &TLesniPlosnyPrvek::GetNPR_KODmn, value, "/");
}
std::string TLesniPlosnyPrvek::GetNPR_KOD_XML() { return XmlOfCodes(GetNPR_KOD()); }
void TLesniPlosnyPrvek::SetNPR_KOD_XML(const std::string& value) { SetNPR_KOD(CodesOfXml(value)); }

void TLesniPlosnyPrvek::SetSCHU_KOD_XML(const std::string& value) { SCHU_KOD = DigitsToInt(value); }

// ---------------------------------------------------------------- the combined text

std::string TLesniPlosnyPrvek::GetOCHR_PRIR() {
  std::string out;
  auto list = [&](const char* key, const std::string& joined) {
    if (!joined.empty()) out += key + joined + "; ";
  };
  auto single = [&](const char* key, int32_t code) {
    if (code != 0) out += key + std::to_string(code) + "; ";
  };
  const TCodeLists lists = ExistingCodeLists(this);
  list("EVL:", Joined(lists.evl, "/"));
  single("PO:", PO_KOD);
  single("CHKO:", CHKO_KOD);
  single("CHKO-Z:", CHKO_Z_KOD);
  single("NP:", NP_KOD);
  single("NP-Z:", NP_Z_KOD);
  list("NPP:", Joined(lists.npp, "/"));
  list("NPR:", Joined(lists.npr, "/"));
  single("PP:", PP_KOD);
  single("PR:", PR_KOD);
  single("SCHU:", SCHU_KOD);
  return out;
}

void TLesniPlosnyPrvek::SetOCHR_PRIR(const std::string& value) {
  // Every key is searched with "; " in front, so "NP:" is not found inside
  // "NPP:" and "PR:" not inside "NPR:".
  const std::string text = "; " + value;
  SetEVL_KODLom(OchrPrirEntry(text, "EVL:"));
  PO_KOD = DigitsToInt(OchrPrirEntry(text, "PO:"));
  CHKO_KOD = DigitsToInt(OchrPrirEntry(text, "CHKO:"));
  CHKO_Z_KOD = DigitsToInt(OchrPrirEntry(text, "CHKO-Z:"));
  NP_KOD = DigitsToInt(OchrPrirEntry(text, "NP:"));
  NP_Z_KOD = DigitsToInt(OchrPrirEntry(text, "NP-Z:"));
  SetNPP_KODLom(OchrPrirEntry(text, "NPP:"));
  SetNPR_KODLom(OchrPrirEntry(text, "NPR:"));
  PP_KOD = DigitsToInt(OchrPrirEntry(text, "PP:"));
  PR_KOD = DigitsToInt(OchrPrirEntry(text, "PR:"));
  SCHU_KOD = DigitsToInt(OchrPrirEntry(text, "SCHU:"));
}

std::string TLesniPlosnyPrvek::GetOCHR_PRIR_telvava() {
  std::string out;
  if (!GetEVL_KOD().empty()) out += "EVL ";
  if (PO_KOD != 0) out += "PO ";
  if (!GetNPP_KOD().empty()) out += "NPP ";
  if (!GetNPR_KOD().empty()) out += "NPR ";
  if (PP_KOD != 0) out += "PP ";
  if (PR_KOD != 0) out += "PR ";
  if (SCHU_KOD != 0) out += "SCHU ";
  return out;
}

int32_t TLesniPlosnyPrvek::GetOCHR_PRIR_pocet_RadkuProTisk() {
  int32_t lines = static_cast<int32_t>(CodesOf(this, "EVL_KODmn").size() + CodesOf(this, "NPP_KODmn").size() +
                                       CodesOf(this, "NPR_KODmn").size());
  for (int32_t code : {PO_KOD, CHKO_KOD, CHKO_Z_KOD, NP_KOD, NP_Z_KOD, PP_KOD, PR_KOD, SCHU_KOD})
    if (code != 0) ++lines;
  return lines;
}

std::string TLesniPlosnyPrvek::GetOCHR_PRIR_Nazvy() {
  std::string out = ListLines(this, "EVL_KODmn", "Evropsky významná lokalita: ", &TLesniPlosnyPrvek::EvlName);
  if (PO_KOD != 0) out += "Ptačí oblast: " + GetPO_Nazev() + kLineEnd;
  if (CHKO_KOD != 0) out += "Chráněná krajinná oblast: " + GetCHKO_Nazev() + "  " + ZoneText(CHKO_Z_KOD) + kLineEnd;
  if (NP_KOD != 0) out += "Národní park: " + GetNP_Nazev() + "  " + ZoneText(NP_Z_KOD) + kLineEnd;
  out += ListLines(this, "NPP_KODmn", "Národní přírodní památka: ", &TLesniPlosnyPrvek::NppName);
  out += ListLines(this, "NPR_KODmn", "Národní přírodní rezervace: ", &TLesniPlosnyPrvek::NprName);
  if (PP_KOD != 0) out += "Přírodní památka: " + GetPP_Nazev() + kLineEnd;
  if (PR_KOD != 0) out += "Přírodní rezervace: " + GetPR_Nazev() + kLineEnd;
  if (SCHU_KOD != 0) out += "Smluvně chráněné území: " + GetSCHU_Nazev() + kLineEnd;
  return out;
}

// ---------------------------------------------------------------- names

std::string TLesniPlosnyPrvek::GetPO_Nazev() { return NameOfCode(this, "tb_PO", PO_KOD); }
std::string TLesniPlosnyPrvek::GetCHKO_Nazev() { return NameOfCode(this, "tb_CHKO", CHKO_KOD); }
std::string TLesniPlosnyPrvek::GetCHKO_Z_Nazev() { return NameOfCode(this, "tb_ZONA", CHKO_Z_KOD); }
std::string TLesniPlosnyPrvek::GetNP_Nazev() { return NameOfCode(this, "tb_NP", NP_KOD); }
std::string TLesniPlosnyPrvek::GetNP_Z_Nazev() { return NameOfCode(this, "tb_ZONA", NP_Z_KOD); }
std::string TLesniPlosnyPrvek::GetPP_Nazev() { return NameOfCode(this, "tb_PP", PP_KOD); }
std::string TLesniPlosnyPrvek::GetPR_Nazev() { return NameOfCode(this, "tb_PR", PR_KOD); }
std::string TLesniPlosnyPrvek::EvlName(int index) { return CodeName(this, "EVL_KODmn", "tb_EVL", index); }
std::string TLesniPlosnyPrvek::NppName(int index) { return CodeName(this, "NPP_KODmn", "tb_NPP", index); }
std::string TLesniPlosnyPrvek::NprName(int index) { return CodeName(this, "NPR_KODmn", "tb_NPR", index); }

std::string TLesniPlosnyPrvek::GetSCHU_Nazev() {
  if (SCHU_KOD == 0) return {};
  TLesniMnozina* areas = plan::CiselNerionSet(this, TCiselNerionMember::CisSCHU);
  if (!plan::HasElements(areas)) return "*";
  return areas->HodnotaPropertyPodleHodnotyProperty("SCHU_KOD", std::to_string(SCHU_KOD), "SCHU_NAZEV");
}

std::string TLesniPlosnyPrvek::GetPO_Nazev_HEL() { return PO_KOD ? GetPO_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetCHKO_Nazev_HEL() { return CHKO_KOD ? GetCHKO_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetNP_Nazev_HEL() { return NP_KOD ? GetNP_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetPP_Nazev_HEL() { return PP_KOD ? GetPP_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetPR_Nazev_HEL() { return PR_KOD ? GetPR_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetSCHU_Nazev_HEL() { return SCHU_KOD ? GetSCHU_Nazev() : std::string(); }
std::string TLesniPlosnyPrvek::GetCHKO_Z_KOD_HEL() { return CHKO_Z_KOD ? std::to_string(CHKO_Z_KOD) : std::string(); }
std::string TLesniPlosnyPrvek::GetNP_Z_KOD_HEL() { return NP_Z_KOD ? std::to_string(NP_Z_KOD) : std::string(); }
std::string TLesniPlosnyPrvek::GetEVL_NazevMN_HEL() { return NamesOfList(this, "EVL_KODmn", "tb_EVL", kLineEnd); }
std::string TLesniPlosnyPrvek::GetNPP_NazevMN_HEL() { return NamesOfList(this, "NPP_KODmn", "tb_NPP", kLineEnd); }
std::string TLesniPlosnyPrvek::GetNPR_NazevMN_HEL() { return NamesOfList(this, "NPR_KODmn", "tb_NPR", kLineEnd); }

std::string TLesniPlosnyPrvek::GetChybaVOchrPrir() {
  std::string out;
  auto check = [&](const char* label, int32_t code, const std::string& name) {
    if (!name.empty() && name[0] == '*') out += label + std::to_string(code) + " ,kod není v poradku.";
  };
  // Only codes that are given are looked up.
  auto single = [&](const char* label, int32_t code, std::string (TLesniPlosnyPrvek::*name)()) {
    if (code != 0) check(label, code, (this->*name)());
  };
  single("  PO=", PO_KOD, &TLesniPlosnyPrvek::GetPO_Nazev);
  single("  CHKO=", CHKO_KOD, &TLesniPlosnyPrvek::GetCHKO_Nazev);
  single("  CHKO_Z=", CHKO_Z_KOD, &TLesniPlosnyPrvek::GetCHKO_Z_Nazev);
  single("  NP=", NP_KOD, &TLesniPlosnyPrvek::GetNP_Nazev);
  single("  NP_Z=", NP_Z_KOD, &TLesniPlosnyPrvek::GetNP_Z_Nazev);
  single("  PP=", PP_KOD, &TLesniPlosnyPrvek::GetPP_Nazev);
  single("  PR=", PR_KOD, &TLesniPlosnyPrvek::GetPR_Nazev);
  single("  SCHU=", SCHU_KOD, &TLesniPlosnyPrvek::GetSCHU_Nazev);
  const TCodeLists lists = ExistingCodeLists(this);
  for (int32_t code : Codes(lists.evl)) check("  EVL=", code, NameOfCode(this, "tb_EVL", code));
  for (int32_t code : Codes(lists.npp)) check("  NPP=", code, NameOfCode(this, "tb_NPP", code));
  for (int32_t code : Codes(lists.npr)) check("  NPR=", code, NameOfCode(this, "tb_NPR", code));
  return out;
}

// ---------------------------------------------------------------- tests

bool TLesniPlosnyPrvek::HasProtection(const std::string& kind, const std::string& code) {
  const std::string k = rtl::UpperCase(RemoveSpaces(kind));
  std::string value;
  if (k == "EVL") value = GetEVL_KOD();
  else if (k == "NPP") value = GetNPP_KOD();
  else if (k == "NPR") value = GetNPR_KOD();
  else if (k == "PO") value = std::to_string(PO_KOD);
  else if (k == "CHKO") value = std::to_string(CHKO_KOD);
  else if (k == "NP") value = std::to_string(NP_KOD);
  else if (k == "PP") value = std::to_string(PP_KOD);
  else if (k == "PR") value = std::to_string(PR_KOD);
  else if (k == "SCHU") value = std::to_string(SCHU_KOD);
  if (code == "*") return !value.empty() && value != "0";
  return ("$" + value + "$").find("$" + code + "$") != std::string::npos;
}

bool TLesniPlosnyPrvek::ZoneMatches(const std::string& kind, const std::string& zone) {
  if (zone == "*" || zone.empty()) return true;
  const int32_t own = kind == "CHKO" ? CHKO_Z_KOD : kind == "NP" ? NP_Z_KOD : 0;
  return zone == std::to_string(own);
}

bool TLesniPlosnyPrvek::JeNatura() {
  if (TPorost* stand = OwnerPorost())
    if (stand->HasZVL_STATUT("55") || stand->HasZVL_STATUT("56")) return true;
  return !CodesOf(this, "EVL_KODmn").empty() || PO_KOD != 0;
}

void TLesniPlosnyPrvek::VymazOchrPrir() {
  for (const char* name : {"EVL_KODmn", "NPP_KODmn", "NPR_KODmn"})
    if (TNasobny_LongIntMN* list = ExistingCodeList(this, name)) list->VymazVse();
  PO_KOD = CHKO_KOD = CHKO_Z_KOD = NP_KOD = NP_Z_KOD = PP_KOD = PR_KOD = SCHU_KOD = 0;
}

void TLesniPlosnyPrvek::VynulujNuloveKody() {
  for (const char* name : {"EVL_KODmn", "NPP_KODmn", "NPR_KODmn"}) {
    TNasobny_LongIntMN* list = ExistingCodeList(this, name);
    if (!list) continue;
    for (TNasobny_LongInt* code : Elements<TNasobny_LongInt>(list))
      if (code->CISLO_LongInt == 0) list->FreeElement(code);
  }
}

void TPorost::VynulujNuloveKody_DoPorostu() {
  for (TLesniPlosnyPrvek* e : AreaElements()) e->VynulujNuloveKody();
}

bool TZvlStMN::HasZVL_STATUT(const std::string& text) { return HasPrvekPodleHodnotyProperty("ZVL_STATUT", text); }
bool TLesniPrvek::HasZVL_STATUT(const std::string& text) {
  TZvlStMN* statuses = FirstChildSet<TZvlStMN>(this);
  return statuses && statuses->HasZVL_STATUT(text);
}

// ---------------------------------------------------------------- filling from the code lists

void TLesniPlosnyPrvek::DoplnOchrPrirDleKategPor(bool ask, bool /*keep*/) {
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    tciselnik* lists = GetCiselnik();
    TLazyPosition position(this);
    TKeptStandTables* kept = KeptStandTables(lists);
    CodeFromStandTable(this, position, lists, kept, kPO, PO_KOD, nullptr);
    CodeFromStandTable(this, position, lists, kept, kPP, PP_KOD, nullptr);
    CodeFromStandTable(this, position, lists, kept, kPR, PR_KOD, nullptr);
    ListFromStandTable(this, position, lists, kept, kNPP, &TLesniPlosnyPrvek::GetNPP_KODLom,
                       &TLesniPlosnyPrvek::SetNPP_KODLom);
    ListFromStandTable(this, position, lists, kept, kNPR, &TLesniPlosnyPrvek::GetNPR_KODLom,
                       &TLesniPlosnyPrvek::SetNPR_KODLom);
    ListFromStandTable(this, position, lists, kept, kEVL, &TLesniPlosnyPrvek::GetEVL_KODLom,
                       &TLesniPlosnyPrvek::SetEVL_KODLom);
    CodeFromStandTable(this, position, lists, kept, kSCHU, SCHU_KOD, nullptr);
    CodeFromStandTable(this, position, lists, kept, kNP, NP_KOD, &NP_Z_KOD);
    CodeFromStandTable(this, position, lists, kept, kCHKO, CHKO_KOD, &CHKO_Z_KOD);
    if (ModelSwitches().DoplnujTextyZKategPor) DoplnTextyOchrPrir();
    return;
  }
  const std::string old = GetOCHR_PRIR();
  VymazOchrPrir();
  CodesFromKtg1(this);
  const std::string computed = GetOCHR_PRIR();
  if (computed == old) return;
  BylEditovan = true;
  if (ModelSwitches().OchrPrirAnoVsem || old.empty() || !ask) return;
  if (!KeepComputedProtection(old, computed)) SetOCHR_PRIR(old);
}

void TPorost::DoplnOchrPrirDleKategPor_DoPorostu() {
  for (TLesniPlosnyPrvek* e : AreaElements()) e->DoplnOchrPrirDleKategPor(true);
}

// ---------------------------------------------------------------- the management book

std::string TLesniPlosnyPrvek::ChkoText() { return BookLines(this, OwnerPorost(), false).chko; }
std::string TLesniPlosnyPrvek::SmallReservesText() { return BookLines(this, OwnerPorost(), false).smallReserves; }
std::string TLesniPlosnyPrvek::NaturaText() { return BookLines(this, OwnerPorost(), false).natura; }
int32_t TLesniPlosnyPrvek::ProtectionLineCount() { return LargestLineCount(BookLines(this, OwnerPorost(), false)); }

TLesniPlosnyPrvek* FirstAreaElementOf(TPorost* stand) {
  if (!stand) return nullptr;
  for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{
           stand->GetPorostniSkupinaMN(), stand->GetBezlesiMN(), stand->GetJinyPozemekMN(), stand->GetOstatniMN()}) {
    std::vector<TLesniPlosnyPrvek*> elements = Elements<TLesniPlosnyPrvek>(set);
    if (!elements.empty()) return elements.front();
  }
  return nullptr;
}

std::string ChkoTextOf(TPorost* stand) { return BookLines(FirstAreaElementOf(stand), stand, true).chko; }
std::string SmallReservesTextOf(TPorost* stand) {
  return BookLines(FirstAreaElementOf(stand), stand, true).smallReserves;
}
std::string NaturaTextOf(TPorost* stand) { return BookLines(FirstAreaElementOf(stand), stand, true).natura; }
int32_t ProtectionLineCountOf(TPorost* stand) {
  return LargestLineCount(BookLines(FirstAreaElementOf(stand), stand, true));
}
