// The stand: designation, normalised codes, special statuses, categories,
// owner, forest manager and organisation units as the grids, exchange files
// and the management book show them, the description text, and the area
// sums over the land of a stand or of any composite element.
#include <algorithm>
#include <array>

#include "PlanElements.h"
#include "db/DataSet.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

using plan::CiselNerionSet;
using plan::Elements;
using plan::HasElements;
using plan::LookupName;

namespace {

bool IsBlank(const std::string& text) { return rtl::Trim(text).empty(); }

// Empty parts are kept: "a$$b" gives "a", "" and "b", and a text without the separator gives one
// part. The separator must not be empty, or the loop would find it at the same place without end.
std::vector<std::string> SplitAt(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p = text.find(separator); p != std::string::npos; p = text.find(separator, start)) {
    out.push_back(text.substr(start, p - start));
    start = p + separator.size();
  }
  out.push_back(text.substr(start));
  return out;
}

// The separator stands between rows only, and a row with an empty value still keeps its place
// between two separators. A set without rows gives an empty text.
template <class E, class F>
std::string JoinRows(TLesniMnozina* set, const std::string& separator, F value) {
  std::string out;
  bool first = true;
  for (E* row : Elements<E>(set)) {
    out += (first ? "" : separator) + value(row);
    first = false;
  }
  return out;
}

// The sets of a composite element that are its land now: its child sets
// other than the sets of removed children.
template <class F>
void ForEachLandElement(TLesniSlozenyPrvek* e, F visit) {
  // Children moved to these sets still hang on the element, so without this list the land removed
  // by the user would be counted in the areas.
  const std::vector<TLesniMnozina*> removed = e->SmazaneMnoziny();
  // Runs over a copy of the child list, so a visit that adds or drops children does not upset the
  // loop. Only one level is visited; a visitor that wants deeper land has to call itself for
  // composite elements, as the sums below do.
  for (TElement* child : std::vector<TElement*>(e->Items())) {
    if (!child) continue;
    if (auto* set = dynamic_cast<TLesniMnozina*>(child)) {
      if (std::find(removed.begin(), removed.end(), set) != removed.end()) continue;
      for (TElement* x : set->Prvky()) visit(x);
    } else {
      visit(child);
    }
  }
}

// POR_P and POR_V: the running sum is rounded to hundredths before each
// addition. The areas hold two decimals, and POR_P is rounded after the last
// addition as well: their sum as they hold it (5.47, never
// 5.470000000000001). The measured areas hold four, and POR_V keeps its last
// one as it stands.
double SumStandGroups(TLesniSlozenyPrvek* e, bool measured) {
  double sum = 0;
  ForEachLandElement(e, [&](TElement* x) {
    double add;
    if (auto* composite = x->As<TLesniSlozenyPrvek>())
      add = SumStandGroups(composite, measured);
    else if (x->Is<TPorostniSkupina>())
      add = measured ? static_cast<TPorostniSkupina*>(x)->Vymera : static_cast<TPorostniSkupina*>(x)->GetPlocha();
    else
      return;
    // Three measured areas of 1.2345 run as 1.2345, then 1.23 + 1.2345 = 2.4645, then 2.46 +
    // 1.2345 = 3.6945, not 3.7035. With four decimals the order of the elements can therefore
    // change the sum.
    sum = RoundTo2Decimals(sum) + add;
  });
  return measured ? sum : RoundTo2Decimals(sum);
}

// The areas of the land of one class below an element.
double SumAreasOfClass(TLesniSlozenyPrvek* e, const TClassInfo& cls) {
  // Descends through composite elements and adds up what it finds there. The class asked for must
  // derive from TLesniPlosnyPrvek, since the cast below is not checked. A composite element is
  // descended into and not compared with the class.
  double sum = 0;
  ForEachLandElement(e, [&](TElement* x) {
    if (auto* composite = x->As<TLesniSlozenyPrvek>())
      AccumulateArea(sum, SumAreasOfClass(composite, cls));
    else if (x->InheritsFrom(cls))
      AccumulateArea(sum, static_cast<TLesniPlosnyPrvek*>(x)->GetPlocha());
  });
  return sum;
}

}  // namespace

// ---------------------------------------------------------------- designation

void TPorost::SetPOR(const std::string& value) {
  // A blank designation is ignored and the old one stays, so the stand does not lose its name in
  // the set.
  if (IsBlank(value)) return;
  POR = value;
  TLesniMnozina* set = OwnerMnozina();
  // The name is the set's prefix, a blank and the designation; a stand outside a set uses the
  // prefix "POR".
  SetName((set ? set->PredponaName : std::string("POR")) + " " + value);
}

TDilec* TPorost::OwnerDilec() { return OwnerThroughSet<TDilec, TPorostMN>(); }

std::string TPorost::GetCeleOznaceni() {
  TDilec* compartment = OwnerDilec();
  return "Porost: " + (compartment ? compartment->GetCeleOznaceni() : std::string()) + POR;
}

std::string TPorost::GetCeleOznaceniKratce() {
  TDilec* compartment = OwnerDilec();
  return (compartment ? compartment->GetCeleOznaceniKratce() : std::string()) + POR;
}

// ---------------------------------------------------------------- normalised codes

std::string TPorost::GetPAS_OHR() { return rtl::AnsiUpperCase(RemoveSpaces(PAS_OHR)); }

std::string TPorost::GetPAS_OHR_XML() {
  const std::string code = GetPAS_OHR();
  // The exchange form has no blank here: a missing code and "-" are both written as "D".
  return code.empty() || code == "-" ? std::string("D") : code;
}

void TPorost::SetLES_OBL(const std::string& value) {
  // The normalisation changes its argument in place, so it needs a copy of the constant value.
  std::string code = value;
  NormalizeShortCode(code);
  LES_OBL = code;
}

void TPorost::SetLES_PODOBL(const std::string& value) {
  std::string code = value;
  NormalizeShortCode(code);
  LES_PODOBL = code;
}

// ---------------------------------------------------------------- special statuses

namespace {
// A null row reads as a blank status, so the getters below can ask for a position without counting
// the rows first.
std::string StatusOf(const TZvlSt* row) { return row ? row->ZVL_STATUT : std::string(); }
}  // namespace

std::string TPorost::GetZVL_STATUT() { return StatusOf(GetZvlStAt(0)); }
std::string TPorost::GetZVL_STATUT2() { return StatusOf(GetZvlStAt(1)); }
std::string TPorost::GetZVL_STATUT3() { return StatusOf(GetZvlStAt(2)); }

void TPorost::SetZVL_STATUT(const std::string& value) {
  // A blank status of a stand without statuses makes no set.
  if (IsBlank(value) && !ExistingZvlStMN()) return;
  // Asking for the set can create it, which is why the test above looks at the existing one first.
  TZvlStMN* set = GetZvlStMN();
  if (set->GetPocetPrvku() == 0) {
    if (IsBlank(value)) return;
    set->SetNovyPrvekVzdy(value);
  }
  // Reached by a blank value too when the first row exists: the row stays and its status is
  // blanked, so later statuses keep their positions.
  set->At(0)->SetZVL_STATUT(value);
}

void TPorost::SetZVL_STATUT2(const std::string& value) {
  TZvlStMN* set = GetZvlStMN();
  // The statuses are told apart by position alone. A "0" fills the missing first place, so setting
  // "5" on a stand without statuses gives the rows "0" and "5", with "5" at index 1.
  if (set->GetPocetPrvku() == 0) SetZVL_STATUT("0");
  if (set->GetPocetPrvku() == 1) {
    if (IsBlank(value)) return;
    set->SetNovyPrvekVzdy(value);
  }
  set->At(1)->SetZVL_STATUT(value);
}

void TPorost::SetZVL_STATUT3(const std::string& value) {
  TZvlStMN* set = GetZvlStMN();
  // The call fills both missing places at once: on an empty set SetZVL_STATUT2 makes the first "0"
  // through SetZVL_STATUT and then its own, so the value lands at index 2.
  if (set->GetPocetPrvku() < 2) SetZVL_STATUT2("0");
  if (set->GetPocetPrvku() == 2) {
    if (IsBlank(value)) return;
    set->SetNovyPrvekVzdy(value);
  }
  set->At(2)->SetZVL_STATUT(value);
}

std::string TPorost::GetZVL_STATUT_XML() { return GetZvlStMN()->JoinPropertyValues("ZVL_STATUT_XML", "$"); }

void TPorost::SetZVL_STATUT_XML(const std::string& value) {
  TZvlStMN* set = GetZvlStMN();
  // Stored statuses go to the set of removed ones, so that the data store deletes their rows.
  for (TZvlSt* row : Elements<TZvlSt>(set)) DeleteZvlSt(row);
  // Tested after the old rows have been removed, so a blank value clears the statuses instead of
  // leaving them as they were.
  if (IsBlank(value)) return;
  // Reads the form that GetZVL_STATUT_XML writes, one row for each part between "$" marks and in
  // the same order, so the first part becomes the main status.
  for (const std::string& part : SplitAt(value, "$")) {
    set->SetNovyPrvekVzdy(part);
    set->Current()->SetZVL_STATUT(part);
  }
}

std::string TPorost::GetZVL_STATUTLom() {
  return JoinRows<TZvlSt>(GetZvlStMN(), "/", [](TZvlSt* row) { return row->ZVL_STATUT; });
}

std::string TPorost::GetZVL_STATUT_nazev() {
  return JoinRows<TZvlSt>(GetZvlStMN(), "/", [](TZvlSt* row) { return row->GetZVL_STATUT_nazevZkr(); });
}

// The main status is simply the first one, so the order of the rows carries meaning.
std::string TPorost::GetHlavniZVL_STATUT() { return GetZVL_STATUT(); }

void TPorost::SetZVL_ST_Pridej(const std::string& value) {
  // A code made of blanks adds no row. The code is also stored without its blanks, so the row's
  // name and its status agree.
  const std::string code = RemoveSpaces(value);
  if (code.empty()) return;
  TZvlStMN* set = GetZvlStMN();
  set->SetNovyPrvek(code);
  if (TZvlSt* fresh = set->Current()) fresh->SetZVL_STATUT(code);
}

// ---------------------------------------------------------------- categories

std::string TPorost::GetHlavniKATEGORIE() {
  // The first row is the main category. Only in a unit with VerzeProLomav set does a later row
  // take its place: with "31a" first and "31c" further on, the answer is "31c".
  const std::vector<TKategorie1*> rows = Elements<TKategorie1>(GetKategorie1MN());
  if (rows.empty()) return {};
  const std::string main = rows.front()->KATEGORIE;
  TLHC* unit = OwnerLHC();
  if (!unit || !unit->VerzeProLomav) return main;
  const std::string lower = rtl::AnsiLowerCase(main);
  if (lower != "31a" && lower != "31b") return main;
  for (TKategorie1* row : rows)
    if (rtl::AnsiLowerCase(row->KATEGORIE) == "31c") return "31c";
  return main;
}

std::string TPorost::GetCisHlKATEG() {
  // Capitals are needed for the arithmetic below, where the letter's character code less 64 turns
  // A into 1, B into 2 and so on.
  const std::string code = rtl::AnsiUpperCase(rtl::Trim(GetHlavniKATEGORIE()));
  // Two characters are multiplied by ten, so "21" gives 210. With three, the letter fills the last
  // digit: "31c" becomes 31 * 10 + 3 = 313. A code of another length gives an empty text.
  if (code.size() == 2) return std::to_string(DigitsToInt(code) * 10);
  if (code.size() == 3)
    return std::to_string(DigitsToInt(code.substr(0, 2)) * 10 + static_cast<unsigned char>(code[2]) - 64);
  return {};
}

// ---------------------------------------------------------------- owner

std::string TPorost::GetMAJ_NAZ() {
  TLesniMnozina* owners = CiselNerionSet(this, TCiselNerionMember::Majetky);
  // The sources are asked in a fixed order: the enterprise lookups, then the plan's own list of
  // owners if it has rows, then the code table. The first one present answers, and a name it does
  // not know is not sought in the next.
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(GetciselNerionOwnEnt()))
    return enterprise->FindMAJ_NAZ(MAJ_KOD, std::to_string(MAJ_DRUH));
  if (HasElements(owners)) return owners->HodnotaPropertyPodleHodnotyProperty("MAJ_KOD_C", MAJ_KOD, "MAJ_NAZ_C");
  if (GetCiselnik()) return LookupName(this, "tb_Majetky", MAJ_KOD, false, "MAJ_KOD", "MAJ_NAZ");
  // Reached only when none of the three sources exists; the name is then empty.
  rtl::ShowMessage("Jak muze byt tady nil???");
  return {};
}

void TPorost::SetMAJ_NAZ_xml(const std::string& value) {
  TLesniMnozina* owners = CiselNerionSet(this, TCiselNerionMember::Majetky);
  if (!owners) return;
  // The new row takes its key from MAJ_KOD and its kind from MAJ_DRUH, so both must be set before
  // the name is written, for example through SetVLASTNIK.
  owners->SetNovyPrvek(MAJ_KOD);
  if (TElement* fresh = owners->GetAktualniPrvek()) {
    fresh->SetPropValue("MAJ_KOD_C", MAJ_KOD);
    fresh->SetPropValue("MAJ_DRUH_C", std::to_string(MAJ_DRUH));
    fresh->SetPropValue("MAJ_NAZ_C", value);
  }
}

std::string TPorost::GetMAJ_DR_NAZ() { return LookupName(this, "tb_Druh_vla", std::to_string(MAJ_DRUH), false, "KOD"); }

// One digit for the kind and five for the code: kind 2 with code "123" gives "200123". SetVLASTNIK
// accepts exactly six characters, so a kind of more than one digit would not read back.
std::string TPorost::GetVLASTNIK() { return std::to_string(MAJ_DRUH) + PadLeft(MAJ_KOD, 5, '0'); }

void TPorost::SetVLASTNIK(const std::string& value) {
  // A wrong length is reported and leaves both fields as they were, so no half of a bad value gets
  // in.
  if (value.size() != 6) {
    rtl::ShowMessage("U porostu " + GetCeleOznaceni() + " není vlastník \"" + value + "\" šestimístný.");
    return;
  }
  MAJ_DRUH = DigitsToInt(value.substr(0, 1));
  // The padding zeros stay in the code: "200123" is stored as kind 2 and "00123", even if it was
  // written from "123".
  MAJ_KOD = value.substr(1, 5);
}

std::string TPorost::GetOlH_DleTb_Majetky() { return LookupName(this, "tb_Majetky", MAJ_KOD, true, "MAJ_KOD", "OLH"); }

// ---------------------------------------------------------------- forest manager

void TPorost::SetOLH_XML(const std::string& value) {
  // Stored first because GetOLH_LIC below looks the licence up by this field, and kept even when
  // the plan has no list of managers.
  OLH_98n = value;
  TLesniMnozina* managers = CiselNerionSet(this, TCiselNerionMember::OLH);
  if (!managers) return;
  managers->SetNovyPrvek(value);
  if (TElement* fresh = managers->GetAktualniPrvek()) {
    const std::string licence = GetOLH_LIC();
    fresh->SetPropValue("KOD", value);
    fresh->SetPropValue("CIS_LIC", licence);
    // The licence also stands in for the name, so GetOLH_nazev shows the licence when it reads
    // this row.
    fresh->SetPropValue("JMENO", licence);
  }
}

std::string TPorost::GetOLH_nazev() {
  TLesniMnozina* managers = CiselNerionSet(this, TCiselNerionMember::OLH);
  // The order of sources is the one used for the owner's name: enterprise, the plan's own list if
  // it has rows, then the code table.
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(GetciselNerionOwnEnt()))
    return enterprise->FindOLH_nazev(OLH_98n);
  if (HasElements(managers)) return managers->HodnotaPropertyPodleHodnotyProperty("KOD", OLH_98n, "JMENO");
  return LookupName(this, "tb_OLH", OLH_98n, true);
}

std::string TPorost::GetOLH_LIC() { return LookupName(this, "tb_OLH", OLH_98n, true, "Kod", "OLH_LIC"); }
std::string TPorost::GetOLH_PRAV_TIT() { return LookupName(this, "tb_OLH", OLH_98n, true, "Kod", "OLH_PRAV_TIT"); }
std::string TPorost::GetOLH_ID() { return LookupName(this, "tb_OLH", OLH_98n, true, "Kod", "OLH_ID"); }

// ---------------------------------------------------------------- organisation units

namespace {

std::string LevelCode(TPorost* stand, size_t level) {
  const std::vector<TOrg_Uroven*> rows = Elements<TOrg_Uroven>(stand->GetOrg_UrovenMN());
  // A level without a row reads as blank, which differs from the "0" of a row made to fill a gap.
  return level < rows.size() ? std::to_string(rows[level]->ORG_UROVEN) : std::string();
}

// A new row of the value with its code.
void AddLevel(TOrg_UrovenMN* set, const std::string& value) {
  set->SetNovyPrvek(value);
  if (TOrg_Uroven* fresh = set->Current()) fresh->ORG_UROVEN = DigitsToInt(value);
}

// Sets the code of row `level` (0-based), making rows "0" for the missing levels before it.
void SetLevel(TPorost* stand, size_t level, const std::string& value) {
  // A blank value leaves an existing code in place, so a level cannot be cleared this way;
  // SetORG_UROVEN with a blank value removes the whole set.
  if (IsBlank(value)) return;
  TOrg_UrovenMN* set = stand->GetOrg_UrovenMN();
  while (static_cast<size_t>(set->GetPocetPrvku()) < level) AddLevel(set, "0");
  // After the filling loop the set holds either exactly the rows before this level, so the value
  // is added, or this level as well, so its code is replaced in place.
  if (static_cast<size_t>(set->GetPocetPrvku()) == level)
    AddLevel(set, value);
  else
    set->At(static_cast<int>(level))->ORG_UROVEN = DigitsToInt(value);
}

// With codes numbered from 1 within every unit of the level above, the last
// row of the whole table matching both codes.
std::string NameWithinParent(TPorost* stand, const char* table, const char* parentColumn, const std::string& parent,
                             const std::string& code) {
  tciselnik* ciselnik = stand->GetCiselnik();
  db::TDataSet* rows = ciselnik ? CodeListTable(ciselnik, table) : nullptr;
  if (!rows) return {};
  rows->Open();
  // Codes are compared as numbers on both sides, so a different way of writing the same number
  // does not hide a row.
  const int32_t parentCode = DigitsToInt(parent), ownCode = DigitsToInt(code);
  std::string name;
  // Runs to the end of the table without stopping at a match, and leaves the table's cursor there.
  // Code that shares the table must not count on its earlier position.
  for (rows->First(); !rows->Eof(); rows->Next())
    if (DigitsToInt(rows->FieldByName(parentColumn).AsString()) == parentCode &&
        DigitsToInt(rows->FieldByName("KOD").AsString()) == ownCode)
      name = rows->FieldByName("POPIS").AsString();
  return name;
}

}  // namespace

std::string TPorost::GetORG_UROVEN1() { return LevelCode(this, 0); }
std::string TPorost::GetORG_UROVEN2() { return LevelCode(this, 1); }
std::string TPorost::GetORG_UROVEN3() { return LevelCode(this, 2); }
void TPorost::SetORG_UROVEN1(const std::string& value) { SetLevel(this, 0, value); }
void TPorost::SetORG_UROVEN2(const std::string& value) { SetLevel(this, 1, value); }
void TPorost::SetORG_UROVEN3(const std::string& value) { SetLevel(this, 2, value); }

std::string TPorost::GetORG_UROVEN() {
  return JoinRows<TOrg_Uroven>(GetOrg_UrovenMN(), "$", [](TOrg_Uroven* row) { return std::to_string(row->ORG_UROVEN); });
}

void TPorost::SetORG_UROVEN(const std::string& value) {
  TOrg_UrovenMN* set = GetOrg_UrovenMN();
  // Cleared before the test for blank, so a blank value leaves the stand without units. Otherwise
  // "1$12$3" makes three rows, in the form GetORG_UROVEN writes.
  set->VymazVse();
  if (IsBlank(value)) return;
  for (const std::string& part : SplitAt(value, "$")) AddLevel(set, part);
}

std::string TPorost::GetORG_UROVEN1_nazev() {
  const std::string code = GetORG_UROVEN1();
  // Same order of sources as for owner and manager; rows in the plan's own level 1 list keep the
  // code table from being asked.
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(GetciselNerionOwnEnt()))
    return enterprise->FindORG_UROVEN_nazev("1", code);
  if (TLesniMnozina* level1 = CiselNerionSet(this, TCiselNerionMember::OrgUr1); HasElements(level1))
    return level1->HodnotaPropertyPodleHodnotyProperty("KOD", code, "POPIS");
  return LookupName(this, "Tb_OrgUr1", code, true);
}

std::string TPorost::GetORG_UROVEN2_nazev() {
  const std::string code = GetORG_UROVEN2();
  // Codes that start again from 1 in each unit are ambiguous by themselves, so this case comes
  // before the other sources and adds the code of level 1 to the search.
  if (ModelSwitches().ReviryOd1VKazdeSprave)
    return NameWithinParent(this, "Tb_OrgUr2", "ORG_UR1", GetORG_UROVEN1(), code);
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(GetciselNerionOwnEnt()))
    return enterprise->FindORG_UROVEN_nazev("2", code);
  // Rows in the level 1 list decide that the plan's own lists are the source. A missing level 2
  // list then gives an empty name, not one from the code table, which may number its units
  // differently.
  if (HasElements(CiselNerionSet(this, TCiselNerionMember::OrgUr1))) {
    TLesniMnozina* level2 = CiselNerionSet(this, TCiselNerionMember::OrgUr2);
    return level2 ? level2->HodnotaPropertyPodleHodnotyProperty("KOD", code, "POPIS") : std::string();
  }
  return LookupName(this, "Tb_OrgUr2", code, true);
}

std::string TPorost::GetORG_UROVEN3_nazev() {
  const std::string code = GetORG_UROVEN3();
  if (ModelSwitches().UsekyOd1VKazdemReviru)
    return NameWithinParent(this, "Tb_OrgUr3", "ORG_UR2", GetORG_UROVEN2(), code);
  // The enterprise lookups are not asked for the third level; a fixed text is returned in place of
  // a name.
  if (EnterpriseLookups(GetciselNerionOwnEnt())) return "ORG_UROVEN3 neumím";
  // Both upper lists must have rows before the plan's own third list is used; otherwise the code
  // table answers.
  if (HasElements(CiselNerionSet(this, TCiselNerionMember::OrgUr1)) &&
      HasElements(CiselNerionSet(this, TCiselNerionMember::OrgUr2))) {
    TLesniMnozina* level3 = CiselNerionSet(this, TCiselNerionMember::OrgUr3);
    return level3 ? level3->HodnotaPropertyPodleHodnotyProperty("KOD", code, "POPIS") : std::string();
  }
  return LookupName(this, "Tb_OrgUr3", code, true);
}

// ---------------------------------------------------------------- names from code lists

std::string TPorost::GetSDR_POR_nazev() { return LookupName(this, "tb_sdr_por", SDR_POR, true); }
// Looks up the normalised code, so blanks or small letters in the stored one do not matter.
std::string TPorost::GetPAS_OHR_nazev() { return LookupName(this, "Tb_PaOh", GetPAS_OHR(), true); }
std::string TPorost::GetDRUH_POZ_nazev() { return LookupName(this, "tb_Druh_poz", DRUH_POZ); }
std::string TPorost::GetLES_OBL_nazev() { return LookupName(this, "tb_LeOb98", GetLES_OBL()); }
std::string TPorost::GetLES_PODOBL_nazev() { return LookupName(this, "tb_Podob", LES_PODOBL); }

// ---------------------------------------------------------------- description text

std::string TPorost::GetPOR_TEXT_1Radek() {
  TStringList* text = GetPOR_TEXT();
  return text->Count() > 0 ? (*text)[0] : std::string();
}

std::string TPorost::GetPOR_TEXT_Vse() {
  TStringList* text = GetPOR_TEXT();
  if (text->Count() == 0) return {};
  // The book breaks the text before the 4th, 5th and 7th line.
  std::string out = rtl::Trim((*text)[0]);
  // The index starts at 0, so 3, 4 and 6 are the 4th, 5th and 7th line. The other lines are joined
  // by one blank, which leaves no trace of where they ended.
  for (int i = 1; i < text->Count(); ++i) out += (i == 3 || i == 4 || i == 6 ? "@$&" : " ") + rtl::Trim((*text)[i]);
  return out;
}

void TPorost::SetPOR_TEXT_Vse(const std::string& value) {
  TStringList* text = GetPOR_TEXT();
  // Emptied before the new lines are added, so the value replaces the text and does not extend it.
  text->Clear();
  std::vector<std::string> lines;
  SplitPackedFields(lines, value);
  for (const std::string& line : lines) text->Add(line);
}

std::string TPorost::GetPOR_TEXT_Vse_BezZavin() {
  TStringList* text = GetPOR_TEXT();
  if (text->Count() == 0) return {};
  std::string out = rtl::Trim((*text)[0]);
  for (int i = 1; i < text->Count(); ++i) out += "  " + rtl::Trim((*text)[i]);
  return out;
}

void TPorost::SetPRIDPOZN(const std::string& value) {
  const std::string old = GetPOR_TEXT_Vse();
  // The note is added only if the text does not contain it yet, so a repeated call changes
  // nothing. The test is for a part of the text: "ab" is not added where "cab" stands. An empty
  // note is found in any text and so changes nothing.
  if (old.find(value) == std::string::npos) SetPOR_TEXT_Vse(old + " " + value);
}

// ---------------------------------------------------------------- areas and counts

double TPorost::GetPOR_P() { return SumStandGroups(this, false); }
double GetPOR_P(TLesniSlozenyPrvek* element) { return element ? SumStandGroups(element, false) : 0; }
void ForEachLandElementOf(TLesniSlozenyPrvek* element, const std::function<void(TElement*)>& visit) {
  // Gives other sources the same walk over the land as the sums here, removed sets left out; a
  // null element visits nothing.
  if (element) ForEachLandElement(element, visit);
}
double TPorost::GetPOR_V() { return SumStandGroups(this, true); }

int32_t TPorost::GetPocetSkupinBezlaJPaOst() {
  return GetPorostniSkupinaMN()->GetPocetPrvku() + GetBezlesiMN()->GetPocetPrvku() +
         GetJinyPozemekMN()->GetPocetPrvku() + GetOstatniMN()->GetPocetPrvku();
}

int32_t TPorost::GetNejvyssiPocetzBzlJPOst() {
  // The largest of the three counts, not their sum; stand groups are left out, unlike in the total
  // above.
  return std::max({GetBezlesiMN()->GetPocetPrvku(), GetJinyPozemekMN()->GetPocetPrvku(),
                   GetOstatniMN()->GetPocetPrvku()});
}

int32_t TPorost::GetPocetKatastruZeSkupin() {
  // Fills the table together with its count, so it has to run before the count is returned.
  BuildKatastrTable();
  return PocetKatastruVTabulce;
}

namespace {
// Gathers the key of the stand, made of division, compartment and stand, and hands it to the
// search passed in, so the three getters below differ only in the search they choose. A missing
// division counts as 0, a missing compartment as an empty text, and without code lists the answer
// is empty.
template <class F>
std::string FromStandTable(TPorost* stand, F find) {
  tciselnik* ciselnik = stand->GetCiselnik();
  if (!ciselnik) return {};
  auto* division = static_cast<TOddeleni*>(stand->FindNearestOwnerOfClass(TOddeleni::StaticClass()));
  TDilec* compartment = stand->OwnerDilec();
  return find(CodeListServices(), division ? division->ODD : 0, compartment ? compartment->DIL : std::string(),
              stand->POR, CodeListTable(ciselnik, "Tb_PorKtg1"));
}
}  // namespace

std::string TPorost::GetKategorieVcetnePrekryvu_zTabulkyPorostu() {
  return FromStandTable(this, [](TCodeListServices& s, int32_t odd, const std::string& dil, const std::string& por,
                                 db::TDataSet* t) { return s.FindKategorieVcetnePrekryvu(odd, dil, por, t); });
}

std::string TPorost::GetZvlStVcetnePrekryvu_zTabulkyPorostu() {
  return FromStandTable(this, [](TCodeListServices& s, int32_t odd, const std::string& dil, const std::string& por,
                                 db::TDataSet* t) { return s.FindZvlStVcetnePrekryvu(odd, dil, por, t); });
}

std::string TPorost::GetTexty_Z_KategPor() {
  return FromStandTable(this, [](TCodeListServices& s, int32_t odd, const std::string& dil, const std::string& por,
                                 db::TDataSet* t) { return s.FindTextyZKategPor(odd, dil, por, t); });
}

void TPorost::SetCHKO_Z_POR(int32_t value) {
  // Overwrites the code on the land of the four sets, whatever each piece held before.
  for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{GetPorostniSkupinaMN(), GetBezlesiMN(),
                                                                  GetJinyPozemekMN(), GetOstatniMN()})
    for (TLesniPlosnyPrvek* land : Elements<TLesniPlosnyPrvek>(set)) land->CHKO_Z_KOD = value;
}

// ---------------------------------------------------------------- operations over the land

void TPorost::SpoctiPLT_DoPorostu() {
  // Both loops store the result over the old PLT. Only stand groups and TBezlesi land have it
  // computed; the other two kinds of land keep theirs.
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(GetPorostniSkupinaMN())) group->PLT = group->SpoctiPLT();
  for (TBezlesi* land : Elements<TBezlesi>(GetBezlesiMN())) land->PLT = land->SpoctiPLT();
}

void TPorost::SpoctiPLTSlouceny_DoPorostu() {
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(GetPorostniSkupinaMN()))
    group->PLT = group->SpoctiPLTSlouceny();
  for (TBezlesi* land : Elements<TBezlesi>(GetBezlesiMN())) land->PLT = land->SpoctiPLTSlouceny();
}

void TPorost::SpoctiCIL_HS_DoPorostu() {
  // Covers stand groups only and replaces the CIL_HS they held.
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(GetPorostniSkupinaMN()))
    group->CIL_HS = group->SpoctiCIL_HS();
}

TPorostniSkupina* TPorost::FindPorostniSkupina(const std::string& text) {
  // Blanks are ignored on both sides of the comparison. The loop does not stop at a match, so the
  // last of several equal groups is returned, and null if there is none.
  const std::string wanted = RemoveSpaces(text);
  TPorostniSkupina* found = nullptr;
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(GetPorostniSkupinaMN()))
    if (RemoveSpaces(group->PSK) == wanted) found = group;
  return found;
}

double TPorost::SumBezlesiArea() { return SumAreasOfClass(this, TBezlesi::StaticClass()); }

// ---------------------------------------------------------------- area helpers of composite elements

double TLesniSlozenyPrvek::GetPlochaOstatnich() { return SumAreasOfClass(this, TOstatni::StaticClass()); }

double TLesniSlozenyPrvek::GetPlochaPorostuABezlesi() {
  double sum = SumStandGroups(this, false);
  // Added through AccumulateArea, as SumAreasOfClass does, so the running total is kept by the
  // same rule.
  AccumulateArea(sum, SumAreasOfClass(this, TBezlesi::StaticClass()));
  return sum;
}

// A difference of areas, as they hold it with two decimals.
double TLesniSlozenyPrvek::GetPlochaJinychPozemku() {
  // Found as a remainder and not by adding up TJinyPozemek land, so whatever else GetPlochaPUPFL
  // includes ends up here. The rounding removes the binary residue of the subtraction.
  return RoundTo2Decimals(GetPlochaPUPFL() - GetPlochaPorostuABezlesi());
}

void TLesniSlozenyPrvek::NaplnPlochyDleVyuziti() {
  // The position in this list fixes the row number in the table, starting from 1. Parents add
  // their children's tables row by row, so a changed order has to hold on every level alike.
  static const std::array<const char*, 17> kUses{"RP", "NC", "SK", "LS", "SP", "PE", "OP", "SS", "MA",
                                                 "KA", "DB", "ZC", "VP", "HP", "ZP", "NP", "DJ"};
  TFPole* table = GetFPole();
  std::array<TRadekPole*, kUses.size()> rows{};
  for (size_t i = 0; i < kUses.size(); ++i) {
    rows[i] = table->GetRow(static_cast<int>(i) + 1);
    rows[i]->SetKlasifikator(kUses[i]);
    // Set to 0 before the walk, so a second call replaces the areas and does not double them.
    rows[i]->ProPlocha = 0;
  }
  ForEachLandElement(this, [&](TElement* x) {
    if (auto* composite = x->As<TLesniSlozenyPrvek>()) {
      // A composite element fills its own table first, and its rows are then added here. One call
      // on the top element therefore brings the tables of the levels below up to date too.
      composite->NaplnPlochyDleVyuziti();
      TFPole* own = composite->GetFPole();
      for (size_t i = 0; i < kUses.size(); ++i)
        AccumulateArea(rows[i]->ProPlocha, own->GetRow(static_cast<int>(i) + 1)->ProPlocha);
      return;
    }
    // Only these two kinds of land carry a use; stand groups and the rest are passed over. The
    // test also makes the cast to their common base valid.
    if (!x->Is<TBezlesi>() && !x->Is<TJinyPozemek>()) return;
    auto* land = static_cast<TLesniPlosnyNeporostniPrvek*>(x);
    for (TRadekPole* row : rows)
      if (row->Klasifikator == land->VYUZITI) {
        // The first matching row takes the whole area and ends the visit, so no piece of land is
        // counted twice.
        AccumulateArea(row->ProPlocha, land->GetPlocha());
        return;
      }
    // Reached when no row matches: the area enters no row, and only the switch decides whether the
    // user is told.
    if (ModelSwitches().HlasitChybneVyuziti)
      TellRefused(land->GetPropValue("CeleOznaceni") + " je chybné využití " + land->VYUZITI);
  });
}
