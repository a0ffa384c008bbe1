// The three upper levels of the plan: the unit's views for the XML export,
// the lookups by designation that keep the current element, the set-up of a
// loaded division, the predominant forest type of a division, the merging of
// stand groups, the insertion of a stand, the counts and filters of the
// printing program, and the owners of the printing program.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <unordered_map>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::Elements;
using plan::ForEachStandGroup;
using plan::TAreaByKey;
using plan::RenameInOwningSet;

namespace {

// The decimal mark that snprintf writes depends on the locale, so a comma is turned into a point
// for the XML.
std::string TwoDecimalsWithPoint(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return CommaToPoint(text);
}

// The enterprise-code tables lie in the code-list folder beside the program.
std::string CodeListFolderFile(const std::string& file) { return AppFolder() + "ciselnik/" + file; }

// The code of the other numbering from one of the two tables; false when
// the table, the row or the number fails.
bool TranslateUnitCode(const std::string& file, const std::string& keyField, const std::string& resultField,
                       int32_t code, int32_t& result) {
  // A standard exception from opening or reading the table ends as false, so the caller shows the
  // same message whichever step failed.
  try {
    db::TTable table;
    table.SetTableName(CodeListFolderFile(file));
    table.ReadOnly = true;
    std::string text;
    LookupTableValue(&table, keyField, std::to_string(code), text, false, resultField);
    return rtl::TryStrToInt(rtl::Trim(text), result);
  } catch (const std::exception&) {
    return false;
  }
}

// Selects a designation in a set, takes the element and selects the former
// current one again ("Ahoj", which selects none, when there was none).
template <class E>
E* ByDesignationKeepingCurrent(TPlanMnozina<E>* set, const std::string& designation) {
  // The lookup works by moving the set's current element. Without putting the former one back,
  // code that relies on the current element would go on with the one looked up.
  const std::string remembered = set->CurrentIsMember() ? set->GetJmenoAktualnihoPrvku() : std::string("Ahoj");
  set->SetJmenoAktualnihoPrvku(designation);
  E* found = set->Current();
  set->SetJmenoAktualnihoPrvku(remembered);
  return found;
}

}  // namespace

// ---------------------------------------------------------------- unit

int32_t TLHC::GetLHC_KOD_XML() {
  // The size of the code tells the two numberings apart, with 100000 as the border. Only a code
  // from the side that the export doesn't want is translated: with ExportProDAZ set, 512345 is
  // looked up and 1234 goes out unchanged.
  int32_t result = LHC_KOD;
  bool ok = true;
  if (ExportProDAZ && LHC_KOD >= 100000)
    ok = TranslateUnitCode("LHC_DAZ.DB", "LHC_KOD", "LHC_KOD_DAZ", LHC_KOD, result);
  else if (!ExportProDAZ && LHC_KOD < 100000)
    ok = TranslateUnitCode("LHC_SSL_DAZ.DB", "LHC_KOD_DAZ", "LHC_KOD", LHC_KOD, result);
  if (ok) return result;
  rtl::ShowMessage(
      "V tabulce \"\\ciselnik\\LHC_DAZ.DB\" není uveden LHC_KOD A LHC_KOD_DAZ exportovaného LHC. V XML bude uveden "
      "LHC_KOD pro státní správu.");
  // LHC_KOD is returned rather than result, because a failed conversion need not have left result
  // untouched.
  return LHC_KOD;
}

// Only a lone A counts, in either case and with blanks ignored: " a " is stored as "A", while
// "ano" or an empty text becomes "N".
void TLHC::SetLHO(const std::string& value) {
  LHO = rtl::AnsiUpperCase(RemoveSpaces(value)) == "A" ? "A" : "N";
}

// Only two decimals go out, so 1.234 is exported as "1.23".
std::string TLHC::GetMVYCH_DO40_XML() { return TwoDecimalsWithPoint(MVYCH_DO40); }
std::string TLHC::GetVYCH_DO40_XML() { return TwoDecimalsWithPoint(VYCH_DO40); }
void TLHC::SetMVYCH_DO40_XML(const std::string& value) { MVYCH_DO40 = StrToFloatNoSpaces(RemoveSpaces(value)); }
void TLHC::SetVYCH_DO40_XML(const std::string& value) { VYCH_DO40 = StrToFloatNoSpaces(RemoveSpaces(value)); }

// Compartments are searched from the back, so empty ones at the end are passed over. Null means
// there is no current division or no stand in it.
TPorost* TLHC::LastPorost() {
  TOddeleni* division = GetOddeleni();
  if (!division) return nullptr;
  std::vector<TDilec*> compartments = Elements<TDilec>(division->GetDilecMN());
  for (auto it = compartments.rbegin(); it != compartments.rend(); ++it) {
    std::vector<TPorost*> stands = Elements<TPorost>((*it)->GetPorostMN());
    if (!stands.empty()) return stands.back();
  }
  return nullptr;
}

// Prefers the current stand group, then the last group of the current stand, then the last group
// of the whole division. A current stand without groups doesn't end the search but falls through
// to the division.
TPorostniSkupina* TLHC::LastPorostniSkupina() {
  TOddeleni* division = GetOddeleni();
  if (!division) return nullptr;
  if (TPorostniSkupina* group = AktualniPorostniSkupinaKdyzJe()) return group;
  if (TPorost* stand = AktualniPorostKdyzJe()) {
    std::vector<TPorostniSkupina*> groups = Elements<TPorostniSkupina>(stand->GetPorostniSkupinaMN());
    if (!groups.empty()) return groups.back();
  }
  std::vector<TDilec*> compartments = Elements<TDilec>(division->GetDilecMN());
  for (auto c = compartments.rbegin(); c != compartments.rend(); ++c) {
    std::vector<TPorost*> stands = Elements<TPorost>((*c)->GetPorostMN());
    for (auto s = stands.rbegin(); s != stands.rend(); ++s) {
      std::vector<TPorostniSkupina*> groups = Elements<TPorostniSkupina>((*s)->GetPorostniSkupinaMN());
      if (!groups.empty()) return groups.back();
    }
  }
  return nullptr;
}

TMajitelMN* TLHC::GetMajitelMN() {
  // This has to be worked out before ChildSet, after which the set exists either way. The flag is
  // given only to a new set, so a later change to it on an existing set is kept.
  const bool created = !majitele_ || IndexOf(majitele_) < 0;
  TMajitelMN* set = ChildSet(majitele_);
  if (created) set->NechavatJenJedenPrvek = true;
  return set;
}

TMajitel* TLHC::GetMajitel() { return GetMajitelMN()->Current(); }

TOddeleniMN* TMajitel::GetOddeleniMN() { return ChildSet(oddeleni_); }

// ---------------------------------------------------------------- division

TDilec* TOddeleni::DilecJmenem(const std::string& designation) {
  return ByDesignationKeepingCurrent<TDilec>(GetDilecMN(), designation);
}

// The first stand of the first compartment speaks for the whole division. Without such a stand, or
// when it has no levels, the id is 0.
int32_t TOddeleni::Id_z_Orgur() {
  TDilec* compartment = GetDilecMN()->At(0);
  TPorost* stand = compartment ? compartment->GetPorostMN()->At(0) : nullptr;
  if (!stand) return 0;
  std::vector<TOrg_Uroven*> levels = Elements<TOrg_Uroven>(stand->GetOrg_UrovenMN());
  TLHC* unit = OwnerLHC();
  if (unit && unit->PUVOD_DAT == "LHP 160") return levels.empty() ? 0 : levels.front()->ORG_UROVEN;
  static const int32_t kWeights[3] = {1000000, 1000, 1};
  int32_t id = 0;
  // Levels 2, 15 and 7 give 2015007. The second and third level have three digits each, so a value
  // of 1000 or more would run into the level above it.
  for (size_t i = 0; i < levels.size() && i < 3; ++i) id += levels[i]->ORG_UROVEN * kWeights[i];
  return id;
}

// Gives a loaded division a current compartment, every compartment a current stand and every stand
// that has groups a current group. Lookups such as LastPorostniSkupina start from these.
void TOddeleni::InitAktualniPrvky() {
  TDilecMN* compartments = GetDilecMN();
  auto addPlaceholderStand = [](TDilec* compartment) {
    TPorostMN* stands = compartment->GetPorostMN();
    stands->SetNovyPrvek("-");
    // InsertStandIntoCompartment looks for a new stand by this same "-" in POR.
    if (TPorost* stand = stands->Current()) stand->POR = "-";
  };
  if (compartments->GetPocetPrvku() == 0) {
    compartments->SetNovyPrvek("-");
    if (TDilec* compartment = compartments->Current()) {
      compartment->SetDIL("-");
      addPlaceholderStand(compartment);
    }
    return;
  }
  compartments->SetAktualniPrvek(compartments->At(0));
  for (TDilec* compartment : Elements<TDilec>(compartments)) {
    TPorostMN* stands = compartment->GetPorostMN();
    if (stands->GetPocetPrvku() == 0) {
      addPlaceholderStand(compartment);
      continue;
    }
    stands->SetAktualniPrvek(stands->At(0));
    for (TPorost* stand : Elements<TPorost>(stands)) {
      TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
      // A stand without groups stays as it is; unlike compartments and stands, groups get no
      // placeholder.
      if (TPorostniSkupina* first = groups->At(0)) groups->SetAktualniPrvek(first);
    }
  }
}

int32_t TOddeleni::PredominantLVS() {
  TAreaByKey<int32_t> zones;
  ForEachStandGroup(this, [&](TPorostniSkupina* group) {
    if (group->SLT.empty()) return;
    const int32_t zone = DigitsToInt(group->SLT.substr(0, 1));
    if (zone != 0) zones.Add(zone, group->GetPlocha());
  });
  return zones.Largest(0);
}

std::string TOddeleni::PredominantSLT() {
  TAreaByKey<std::string> types;
  ForEachStandGroup(this, [&](TPorostniSkupina* group) {
    if (!group->SLT.empty()) types.Add(group->SLT, group->GetPlocha());
  });
  return types.Largest(std::string());
}

bool FindRenumberedStand(db::TDataSet& table, const std::string& dilec, const std::string& porost,
                         const std::string& skupina, std::string& nPorost, std::string& nDilec,
                         std::string& nOddeleni) {
  nPorost.clear();
  nDilec.clear();
  nOddeleni.clear();
  bool found = false;
  const std::string dil = RemoveSpaces(dilec), por = RemoveSpaces(porost), psk = RemoveSpaces(skupina);
  auto field = [&](const char* name) { return RemoveSpaces(table.FieldByName(name).AsString()); };
  // The scan doesn't stop at a match, so with several matching rows the last one supplies the
  // result. Blanks are ignored in the comparison, but the new designations are returned as stored.
  for (table.First(); !table.Eof(); table.Next()) {
    if (field("DILEC") != dil || field("POROST") != por || field("SKUPINA") != psk) continue;
    nOddeleni = table.FieldByName("NODDELENI").AsString();
    nDilec = table.FieldByName("NDILEC").AsString();
    nPorost = table.FieldByName("NPOROST").AsString();
    found = true;
  }
  return found;
}

// Frees the parts of the division that the table doesn't list. Compartments and stands themselves
// stay, even when nothing is left in them.
void TOddeleni::KeepPartsListedInTable(TOddeleni* division, db::TDataSet* table) {
  if (!division || !table) return;
  table->Open();
  std::string nPor, nDil, nOdd;
  auto locate = [&](const std::string& dil, const std::string& por, const std::string& key) {
    return FindRenumberedStand(*table, dil, por, key, nPor, nDil, nOdd);
  };
  for (TDilec* compartment : Elements<TDilec>(division->GetDilecMN()))
    for (TPorost* stand : Elements<TPorost>(compartment->GetPorostMN())) {
      const std::string dil = compartment->DIL, por = stand->POR;
      TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
      // Elements hands back a separate vector, so freeing a group inside the loop doesn't disturb
      // the walk.
      for (TPorostniSkupina* group : Elements<TPorostniSkupina>(groups)) {
        if (!locate(dil, por, group->PSK)) {
          groups->FreeElement(group);
          continue;
        }
        // The three texts hold the outcome of the latest locate call and must be used before the
        // next one overwrites them. "12", "B" and "a" give "12Ba".
        group->StareOzn = nOdd + nDil + nPor;
      }
      // These parts have a number in place of PSK, and it is compared as text with the SKUPINA
      // column: 101 matches "101" but not "0101".
      auto filter = [&](TLesniMnozina* set, auto number) {
        for (TElement* e : set->Prvky())
          if (!locate(dil, por, std::to_string(number(e)))) set->FreeElement(e);
      };
      filter(stand->GetBezlesiMN(), [](TElement* e) { return static_cast<TBezlesi*>(e)->BZL; });
      filter(stand->GetJinyPozemekMN(), [](TElement* e) { return static_cast<TJinyPozemek*>(e)->JP; });
      filter(stand->GetOstatniMN(), [](TElement* e) { return static_cast<TOstatni*>(e)->OP; });
    }
}

// ---------------------------------------------------------------- compartment

std::string TDilec::GetCeleOznaceni() {
  TOddeleni* division = OwnerOddeleni();
  return division ? division->GetName() + DIL : DIL;
}

// Takes the number ODD where GetCeleOznaceni takes the division's name, so ODD 7 and DIL "B" give
// "7B".
std::string TDilec::GetCeleOznaceniKratce() {
  TOddeleni* division = OwnerOddeleni();
  return division ? std::to_string(division->ODD) + DIL : DIL;
}

TPorost* TDilec::PorostJmenem(const std::string& designation) {
  return ByDesignationKeepingCurrent<TPorost>(GetPorostMN(), designation);
}

// In every stand of the compartment, moves the storeys of the later named groups into the first
// named one. A text without a slash does nothing, and stands that lack the first group are
// skipped.
void TDilec::MergeStandGroups(const std::string& text, bool recomputeAreas) {
  if (text.find('/') == std::string::npos) return;
  std::vector<std::string> parts;
  // For "11/4" the slash is found at 2, "11" is taken, the search restarts at 3 and "4" ends it.
  for (size_t start = 0;;) {
    size_t p = text.find('/', start);
    std::string part = text.substr(start, p == std::string::npos ? std::string::npos : p - start);
    NormalizeEtaz(part);
    parts.push_back(part);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  for (TPorost* stand : Elements<TPorost>(GetPorostMN())) {
    TPorostniSkupinaMN* groups = stand->GetPorostniSkupinaMN();
    groups->SetJmenoAktualnihoPrvku(parts[0]);
    TPorostniSkupina* target = groups->Current();
    if (!target) continue;
    for (size_t i = 1; i < parts.size(); ++i) {
      groups->SetJmenoAktualnihoPrvku(parts[i]);
      TPorostniSkupina* source = groups->Current();
      // A designation named twice leads back to the target, which must not be emptied into itself
      // and freed.
      if (source && source != target) {
        std::vector<TEtaz*> storeys = Elements<TEtaz>(source->GetEtazMN());
        for (auto it = storeys.rbegin(); it != storeys.rend(); ++it) {
          // Each storey is detached from its old set before it joins the target, so that freeing
          // the source below doesn't take it along.
          source->GetEtazMN()->SetElementToRemove(*it);
          target->GetEtazMN()->SetNextElement(*it);
        }
        groups->FreeElement(source);
      }
      // The lookup above moved the current group, so the target is selected again. Its PSK and
      // name are then rebuilt from the storeys it now holds.
      groups->SetAktualniPrvek(target);
      target->PSK = target->GetPSKzEtazi3();
      target->SetName("SKUP " + target->PSK);
      if (recomputeAreas) target->AreaFromStoreys();
    }
  }
}

// ---------------------------------------------------------------- stand group

std::string TPorostniSkupina::GetPSKzEtazi3() {
  // Blank codes and "ZZZ" are left out and repeated ones count once, so "04", "11", "04" give
  // "11/04". The order is that of text, in which "4" would come before "11"; codes need equal
  // length to sort by number.
  std::vector<std::string> codes;
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN()))
    if (storey->ETAZ > "   " && storey->ETAZ < "ZZZ" &&
        std::find(codes.begin(), codes.end(), storey->ETAZ) == codes.end())
      codes.push_back(storey->ETAZ);
  std::sort(codes.begin(), codes.end(), std::greater<>());
  std::string out;
  for (const std::string& code : codes) out += (out.empty() ? "" : "/") + code;
  return out;
}

// The group's area becomes the sum of its storeys' ETAZ_PP, and ZAKM is scaled by each storey's
// share. Storeys of 3 and 1 with ZAKM 8 each give an area of 4 and ZAKM 6 and 2.
void TPorostniSkupina::AreaFromStoreys() {
  std::vector<TEtaz*> storeys = Elements<TEtaz>(GetEtazMN());
  double area = 0;
  for (TEtaz* storey : storeys) area += storey->ETAZ_PP;
  SetPSK_P(area);
  for (TEtaz* storey : storeys) {
    // A group without area keeps its storeys' stocking.
    if (area > 0.001) storey->ZAKM = static_cast<int32_t>(rtl::RoundHalfEven(storey->ZAKM * storey->ETAZ_PP / area));
    storey->ETAZ_PS = area;
  }
  Plocha0 = area;
  Vymera = area;
}

// Picks the last storey whose code has at least two characters without blanks: from "11", "04",
// "4" it takes "04". If there is none, the first storey serves, and an empty group gives null.
TEtaz* TPorostniSkupina::GetEtazForHS(TPorostniSkupina* group) {
  if (!group) return nullptr;
  std::vector<TEtaz*> storeys = Elements<TEtaz>(group->GetEtazMN());
  for (auto it = storeys.rbegin(); it != storeys.rend(); ++it)
    if (RemoveSpaces((*it)->ETAZ).size() > 1) return *it;
  return storeys.empty() ? nullptr : storeys.front();
}

// ---------------------------------------------------------------- stand

bool TPorost::SameValueInParts(TPorost* stand, const std::string& propName, std::string& value) {
  // This text remains in value when the stand has no parts, and the result is then true. Otherwise
  // value ends as that of the last part, so it stands for all of them only when true is returned.
  value = "prvni hodnPole";
  if (!stand) return true;
  bool first = true, same = true;
  std::string firstValue;
  for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{
           stand->GetPorostniSkupinaMN(), stand->GetBezlesiMN(), stand->GetJinyPozemekMN(), stand->GetOstatniMN()})
    for (TElement* part : set->Prvky()) {
      value = part->GetPropValue(propName);
      if (first) {
        firstValue = value;
        first = false;
      } else if (value != firstValue) {
        same = false;
      }
    }
  return same;
}

// ---------------------------------------------------------------- whole parts

void InsertStandIntoCompartment(TPorostMN* stands, TPorost* before) {
  // Needs a waiting stand whose POR is "-"; without one, or when before isn't in this set, nothing
  // changes.
  if (!stands || !before || stands->IndexOf(before) < 0) return;
  auto* fresh = dynamic_cast<TPorost*>(stands->PrvekPodleHodnotyProperty("POR", "-"));
  if (!fresh || fresh == before) return;
  stands->SetElementToRemove(fresh);
  // The index is taken after the removal, because a fresh stand that stood ahead of before would
  // have shifted it by one.
  stands->InsertElement(stands->IndexOf(before), fresh);

  std::vector<TPorost*> rows = Elements<TPorost>(stands);
  const size_t place = std::find(rows.begin(), rows.end(), fresh) - rows.begin();
  std::string remembered;
  // Designations move one stand forward. With a, b, c and the fresh stand put before b, it takes
  // "b", the old b becomes "c", and the old c is left with "+" until it gets the next letter, "d".
  for (size_t i = place + 1; i < rows.size(); ++i) {
    remembered = rows[i]->POR;
    rows[i]->POR = "+";
    rows[i - 1]->POR = remembered;
  }
  const std::string former = RemoveSpaces(remembered);
  // A former last designation without a letter starts the letters again.
  std::string letter = former.empty() ? std::string("a") : std::string(1, static_cast<char>(former[0] + 1));
  // After "h" or "k" the user may skip a letter, which gives "j" or "m". Any answer but Yes keeps
  // it.
  if (letter == "i" || letter == "l") {
    const int answer = rtl::AskQuestion3("Dotaz na označování porostu.",
                                         "Označení posledního porostu vychází na \"" + letter + "\".",
                                         "Mám toto písmeno přeskočit?", "", false);
    if (answer == rtl::mrYes) letter[0] = static_cast<char>(letter[0] + 1);
  }
  rows.back()->POR = letter;
  // Renaming waits until every POR is final. Stands ahead of the fresh one keep their designation
  // and aren't marked as edited.
  for (size_t i = place; i < rows.size(); ++i) {
    RenameInOwningSet(rows[i], rows[i]->POR);
    rows[i]->BylEditovan = true;
  }
  stands->SetAktualniPrvek(fresh);
}

// Adds up stand groups and the three other kinds of parts. A placeholder stand has none and so
// adds nothing to the compartment and division sums built on this.
int32_t CountStandParts(TPorost* stand) {
  if (!stand) return 0;
  return stand->GetPorostniSkupinaMN()->GetPocetPrvku() + stand->GetBezlesiMN()->GetPocetPrvku() +
         stand->GetJinyPozemekMN()->GetPocetPrvku() + stand->GetOstatniMN()->GetPocetPrvku();
}

int32_t CountCompartmentParts(TDilec* compartment) {
  int32_t sum = 0;
  if (compartment)
    for (TPorost* stand : Elements<TPorost>(compartment->GetPorostMN())) sum += CountStandParts(stand);
  return sum;
}

int32_t CountDivisionParts(TOddeleni* division) {
  int32_t sum = 0;
  if (division)
    for (TDilec* compartment : Elements<TDilec>(division->GetDilecMN())) sum += CountCompartmentParts(compartment);
  return sum;
}
