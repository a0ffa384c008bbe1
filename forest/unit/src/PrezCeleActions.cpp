// Completion and correction actions of the named-property view and its
// switches. Each runs on any assignment to its property. Elements are taken
// always unless an action works only when its level is present; an action
// marks as edited exactly the elements its rule names. ObnovObrazovku does
// nothing: the main window refreshes itself after the cursor rules ran.
#include "PrezCeleParts.h"

#include <vector>

#include "db/Value.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace {

// A view can be created without a unit, as the cursor rules do when the model has none. Actions go
// through here, so such a view raises an error before an element is touched.
TLHC& ActionUnit(TLHCPrezCele& v) {
  if (!v.LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  return *v.LHC;
}

// Writes a text through the element's published setter, so that its own
// rules apply.
void WriteText(TObject* element, const char* prop, const std::string& value) {
  // Both an unknown and a read-only property raise an error, so a misspelt name in an action shows
  // itself at once.
  const TPropInfo* info = element->ClassType().FindProp(prop);
  if (!info || !info->Set) throw std::logic_error(std::string("TLHCPrezCele: ") + prop + " cannot be written");
  info->Set(*element, rtl::PropValue(value));
}

// The colour of a cell is state here, not decoration: DoplnEtaz_PSDlePODIL_ET and
// DoplnPODIL_ETdleETAZ_PS use it to decide which of two linked values is the source and which is
// derived.
bool CellIsAqua(TObecnyLesniPrvek* element, const char* prop) { return IsModraBarva(element->GetUklBarva(prop)); }

// A designation cut to its first character after removing blanks, in the
// given case; empty stays empty.
std::string FirstLetter(const std::string& text, bool upper) {
  // Blanks go first, so " b2" in upper case gives "B" and a text of blanks gives an empty one.
  const std::string trimmed = RemoveSpaces(text);
  if (trimmed.empty()) return trimmed;
  const std::string first = trimmed.substr(0, 1);
  return upper ? rtl::AnsiUpperCase(first) : rtl::AnsiLowerCase(first);
}

// Writes the corrected designation only when it differs, and marks the element.
void CorrectDesignation(TObecnyLesniPrvek* element, const char* prop, const std::string& current,
                        const std::string& corrected) {
  // Callers pass the element's own field as current, and the write below may change it, so the
  // comparison has to come first.
  if (corrected == current) return;
  WriteText(element, prop, corrected);
  element->BylEditovan = true;
}

// Letters go round within their case: 'C' gives 'D' and 'Z' gives 'A'. Another character moves to
// the next code, through unsigned char so that 255 wraps to 0; from '@' the next step is 'A', and
// from there it stays among the letters.
char NextLetter(char c, bool upper) {
  const char first = upper ? 'A' : 'a';
  const char last = upper ? 'Z' : 'z';
  if (c >= first && c < last) return static_cast<char>(c + 1);
  if (c == last) return first;
  return static_cast<char>(static_cast<unsigned char>(c) + 1);
}

// Renames the element when another element of its set has the same
// designation: the next free letter, "-" when the letters went round.
// kind: "Dilec" or "Porost"; noun: "dílec" or "porost"; letters: "dílců" or "porostů".
void ResolveDuplicate(TLesniMnozina* set, TObecnyLesniPrvek* element, const char* prop, const std::string& own,
                      bool upper, const char* kind, const char* noun, const char* letters) {
  // The element is in the set itself, so a count of one means its designation is unique. An empty
  // designation is not treated as a duplicate.
  if (own.empty() || set->PocetPrvkuPodleHodnotyProperty(prop, own) <= 1) return;
  std::string t = own;
  // Every first character has been tried after 256 steps; a designation that
  // starts outside the letters would never come back to itself.
  int steps = 0;
  // Steps before it tests, because the own designation is known to be taken. With "A", "B", "B"
  // and "C" in the set, a duplicate "B" tries "C", finds it taken and stops at "D". Coming back to
  // the own letter means that the whole round is taken. Just the first character changes; the rest
  // of a longer designation stays.
  do {
    t[0] = NextLetter(t[0], upper);
  } while (set->HasPrvekPodleHodnotyProperty(prop, t) && t != own && ++steps < 256);
  if (t != own && steps < 256) {
    // The message is built before the write, since own can refer to the very field that the write
    // changes.
    BeepMessage(std::string(kind) + " \"" + own + "\" existuje. Přejmenuji stávající " + noun + " na \"" + t + "\"");
    WriteText(element, prop, t);
  } else {
    BeepMessage(std::string("Oddělení už obsahuje celou abecedu ") + letters + ". Přejmenovávám " + noun +
                " na \"-\".");
    WriteText(element, prop, "-");
  }
}

// The Terenni_skupina of a TER_TYP number; keep: leave the value as it is.
std::string TerrainGroup(int32_t n, bool dolbeny, bool& keep) {
  keep = false;
  // The same number means different groups under the two schemes: 22 is "D" in the first and "S"
  // in the second, 31 is "E" and "F". They also differ for unlisted numbers: the first returns an
  // empty group, which clears the value, and the second asks to keep the old one.
  if (!dolbeny) {
    if (n >= 11 && n <= 13) return "A";
    if (n == 14) return "B";
    if (n == 15) return "C";
    if (n >= 21 && n <= 25) return "D";
    if (n >= 31 && n <= 35) return "E";
    return "";
  }
  switch (n) {
    case 11: case 21: return "U";
    case 12: case 22: case 32: return "S";
    case 13: case 23: case 31: case 33: return "F";
    case 15: case 16: case 25: case 26: case 35: case 36: case 45: case 46: return "L";
    case 29: case 39: case 49: case 59: case 69: return "E";
    case 41: case 42: case 43: return "K";
    default: keep = true; return "";
  }
}

// Floating-point division by zero would go on quietly with an infinity or a NaN; this stops the
// action with an exception instead.
double CheckedDivisor(double divisor) {
  if (divisor == 0) throw Exception(rtl::DivisionByZeroText());
  return divisor;
}

bool YesAnswer(int answer) { return answer == rtl::mrYes || answer == rtl::mrYesToAll; }

// Adds a row named "<prefix>    " to the set unless it exists; true when added.
bool AddBlankRow(TLesniMnozina* set) {
  // The setter may select an existing blank row instead of adding one, so the count before and
  // after tells the two apart. After true there is a current row for the caller to fill.
  const int32_t before = set->GetPocetPrvku();
  set->SetNovyNeboAktualniPrvek("   ");
  return set->GetPocetPrvku() != before && set->GetAktualniPrvek();
}

// Adds a planting row to the current storey and fills in what is still missing: by area, the
// storey's ZAL_P_TAX less the area already planted; otherwise 100 less the shares already given.
// With shares of 60 in place the new row gets 40. An existing blank row is reported and left as it
// is.
void AddPlantingRow(TLHCPrezCele& v, bool byArea) {
  TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe();
  if (!storey) {
    BeepMessage("Napřed přidej etáž");
    return;
  }
  TZalesneniMN* rows = storey->GetZalesneniMN();
  if (!AddBlankRow(rows)) {
    BeepMessage("Prázdný řádek dřeviny zalesnění existuje. Zobrazuji existujicí dřevinný řádek.");
    return;
  }
  TZalesneni* row = rows->Current();
  row->SetZAL_DR("   ");
  row->ZAL_DRUH = storey->GetZAL_DRUH();
  // Ties the new row to its storey through the storey's id; PridejPoskozeni ties damage rows to
  // their species in the same way.
  row->Vazba = storey->RId;
  row->CreateVlastnosti();
  if (byArea) {
    row->SetZAL_P(storey->GetZAL_P_TAX() - rows->GetPlochaZalesneni());
    // Colours the value this variant filled in; the other branch colours the share instead.
    row->SetUklBarva("ZAL_P_st", clAqua);
  } else {
    row->ZAL_DR_P = 100 - storey->GetZastoupeniDrevinZal();
    row->SetUklBarva("ZAL_DR_P", clAqua);
  }
}

}  // namespace

namespace prezcele {

// ---------------------------------------------------------------- designations

void UpravDIL(TLHCPrezCele& v) {
  TDilec* dil = ActionUnit(v).AktualniDilecVzdy();
  const std::string corrected = FirstLetter(dil->DIL, true);
  // A blank designation is left alone, so it is neither overwritten nor marked. " b2" becomes "B";
  // stands and DAN are treated alike but in lower case.
  if (!corrected.empty()) CorrectDesignation(dil, "DIL", dil->DIL, corrected);
}

void UpravPOR(TLHCPrezCele& v) {
  TPorost* por = ActionUnit(v).GetAktualniPorostVzdy();
  const std::string corrected = FirstLetter(por->POR, false);
  if (!corrected.empty()) CorrectDesignation(por, "POR", por->POR, corrected);
}

void UpravDAN(TLHCPrezCele& v) {
  TPorostniSkupina* group = ActionUnit(v).GetAktualniPorostniSkupinaVzdy();
  const std::string corrected = FirstLetter(group->DAN, false);
  if (!corrected.empty()) CorrectDesignation(group, "DAN", group->DAN, corrected);
}

void UpravPSK(TLHCPrezCele& v) {
  TPorostniSkupina* group = ActionUnit(v).GetAktualniPorostniSkupinaVzdy();
  // Unlike the one-letter designations, the normalized text is written even when it comes out
  // empty, provided it differs.
  CorrectDesignation(group, "PSK", group->PSK, NormalizePsk(group->PSK));
}

void UpravETAZ(TLHCPrezCele& v) {
  TEtaz* storey = ActionUnit(v).GetAktualniEtazVzdy();
  CorrectDesignation(storey, "ETAZ", storey->ETAZ, NormalizePsk(storey->ETAZ));
}

void UpravLT(TLHCPrezCele& v) {
  TPorostniSkupina* group = ActionUnit(v).GetAktualniPorostniSkupinaVzdy();
  CorrectDesignation(group, "LT", group->LT, rtl::AnsiUpperCase(RemoveSpaces(group->LT)));
}

void UpravDR_ZKR(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  // The count is checked first because the getter below is the one that always hands out a
  // species; a storey without species has nothing to correct.
  if (unit.GetAktualniEtazVzdy()->GetDrevinaMN()->GetPocetPrvku() == 0) return;
  TDrevina* species = unit.AktualniDrevinaVzdyN();
  // NormalizeDrZkr changes its argument in place, so it works on a copy and the original remains
  // for the comparison.
  std::string corrected = species->DR_ZKR;
  NormalizeDrZkr(corrected);
  CorrectDesignation(species, "DR_ZKR", species->DR_ZKR, corrected);
}

void UpravZAL_DR(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  if (unit.GetAktualniEtazVzdy()->GetZalesneniMN()->GetPocetPrvku() == 0) return;
  TZalesneni* row = unit.AktualniZalesneniVzdy();
  std::string corrected = row->ZAL_DR;
  NormalizeDrZkr(corrected);
  CorrectDesignation(row, "ZAL_DR", row->ZAL_DR, corrected);
}

void UpravGEN_KLAS(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  if (unit.GetAktualniEtazVzdy()->GetDrevinaMN()->GetPocetPrvku() == 0) return;
  TDrevina* species = unit.AktualniDrevinaVzdyN();
  const std::string corrected = rtl::AnsiUpperCase(species->GEN_KLAS);
  if (corrected == species->GEN_KLAS) return;
  // Assigned to the field directly, so no setter's rules run here, unlike the corrections that go
  // through WriteText.
  species->GEN_KLAS = corrected;
  species->BylEditovan = true;
}

// Uniqueness is judged within the current division, so the same letter in another division is no
// conflict.
void DuplicitaDIL(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TDilec* dil = unit.AktualniDilecVzdy();
  ResolveDuplicate(unit.GetAktualniOddeleniVzdy()->GetDilecMN(), dil, "DIL", dil->DIL, true, "Dilec", "dílec", "dílců");
}

void DuplicitaPOR(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TPorost* por = unit.GetAktualniPorostVzdy();
  // The set searched is that of the current DIL; a stand of the same letter in another one does
  // not count.
  ResolveDuplicate(unit.AktualniDilecVzdy()->GetPorostMN(), por, "POR", por->POR, false, "Porost", "porost",
                   "porostů");
}

// ---------------------------------------------------------------- stand group

void DoplnSLT(TLHCPrezCele& v) {
  TPorostniSkupina* group = ActionUnit(v).GetAktualniPorostniSkupinaVzdy();
  // The first two characters of LT, so "3K5" gives "3K". A shorter LT is taken whole, and an empty
  // one clears SLT.
  const std::string slt = group->LT.substr(0, 2);
  if (group->SLT == slt) return;
  group->SLT = slt;
  group->BylEditovan = true;
}

void DoplnOznPSKdleEtazi(TLHCPrezCele& v) {
  TPorostniSkupina* group = ActionUnit(v).GetAktualniPorostniSkupinaVzdy();
  const std::string fromStoreys = group->GetPSKzEtazi3();
  if (fromStoreys == group->PSK) return;
  group->SetPSK(fromStoreys);
  group->BylEditovan = true;
}

void DoplnTerenniSkupinu(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TPorostniSkupina* group = unit.GetAktualniPorostniSkupinaVzdy();
  std::string value;
  // An empty TER_TYP skips the tables and clears the group, whereas a number that the second
  // scheme does not know leaves it unchanged. TER_TYP "15" gives "C" or, under the second scheme,
  // "L".
  if (!group->TER_TYP.empty()) {
    bool keep = false;
    value = TerrainGroup(DigitsToInt(group->TER_TYP), unit.VerzeProSRZDolbeny, keep);
    if (keep) return;
  }
  if (value == group->Terenni_skupina) return;
  group->Terenni_skupina = value;
  group->BylEditovan = true;
}

void PrvniMistoPSKDleVORNADoPozn(TLHCPrezCele& v) {
  if (TPorostniSkupina* group = ActionUnit(v).AktualniPorostniSkupinaKdyzJe()) group->UpdateZnakPSKDleVORNAInNote();
}

namespace {
void ComputePlt(TLesniPlosnyPrvek* element) {
  // The callers pass the current element only if there is one, so null is an ordinary case and
  // means nothing to compute.
  if (!element) return;
  const std::string plt = element->SpoctiPLT();
  if (plt == element->PLT) return;
  element->PLT = plt;
  element->BylEditovan = true;
}
}  // namespace

void SpoctiPLT_PSK(TLHCPrezCele& v) { ComputePlt(ActionUnit(v).AktualniPorostniSkupinaKdyzJe()); }
void SpoctiPLT_BZL(TLHCPrezCele& v) { ComputePlt(ActionUnit(v).AktualniBezlesiKdyzJe()); }

// ---------------------------------------------------------------- storey

void DoplnEtazZPSK(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  const std::string psk = unit.GetAktualniPorostniSkupinaVzdy()->PSK;
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  // Just a three-character code is carried over; with another form of PSK the storey keeps its own
  // designation.
  if (!IsThreeCharCode(psk) || psk == storey->ETAZ) return;
  storey->SetETAZ(psk);
  storey->BylEditovan = true;
}

void DoplnEtaz_PS(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  const double area = unit.GetAktualniPorostniSkupinaVzdy()->GetPlocha();
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  // A second run with the same area finds equal values and does not mark the storey again.
  if (storey->ETAZ_PS == area) return;
  storey->ETAZ_PS = area;
  storey->BylEditovan = true;
}

void DoplnEtaz_PSDlePODIL_ET(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TPorostniSkupina* group = unit.GetAktualniPorostniSkupinaVzdy();
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  // Works from share to area, and just while the share is the aqua cell; DoplnPODIL_ETdleETAZ_PS
  // is its counterpart in the other direction.
  if (!CellIsAqua(storey, "PODIL_ET")) return;
  // Turns the derived cell yellow so that one aqua cell remains. With both aqua, the counterpart
  // would also run and compute the share back from the rounded area.
  if (CellIsAqua(storey, "ETAZ_PS")) storey->SetUklBarva("ETAZ_PS", clYellow);
  // The share is a percentage, so share times area is already in hundredths: 35 of 2.37 gives
  // 82.95, rounded to 83 and stored as 0.83. Ties go to the even neighbour, so 50 of 0.25 gives
  // 12.5 and then 0.12.
  storey->ETAZ_PS = static_cast<double>(rtl::RoundHalfEven(storey->PODIL_ET * group->GetPlocha())) / 100;
  storey->RecalcStocksAndShares();
  group->ComputeETAZ_PP();
}

void DoplnPODIL_ETdleETAZ_PS(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TPorostniSkupina* group = unit.GetAktualniPorostniSkupinaVzdy();
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  if (!CellIsAqua(storey, "ETAZ_PS")) return;
  // Checked before a colour or value changes, so a group with zero area raises the exception and
  // leaves the storey as it was.
  const double area = CheckedDivisor(group->GetPlocha());
  if (CellIsAqua(storey, "PODIL_ET")) storey->SetUklBarva("PODIL_ET", clYellow);
  // Rounded to a whole percentage: 0.83 of 2.37 is about 35.02 and is stored as 35.
  storey->PODIL_ET = static_cast<int32_t>(rtl::RoundHalfEven(storey->ETAZ_PS / area * 100));
  storey->RecalcStocksAndShares();
  group->ComputeETAZ_PP();
}

void M_Z_ZASOBYVypln4(TLHCPrezCele& v) {
  TEtaz* storey = ActionUnit(v).GetAktualniEtazVzdy();
  // Fills a default into an untouched zero. An aqua cell is left alone even when it holds 0;
  // HOSP_TVnaV treats a blank text in the same way.
  if (!CellIsAqua(storey, "M_Z_ZASOBY") && storey->M_Z_ZASOBY == 0) storey->M_Z_ZASOBY = 4;
}

void HOSP_TVnaV(TLHCPrezCele& v) {
  TEtaz* storey = ActionUnit(v).GetAktualniEtazVzdy();
  if (!CellIsAqua(storey, "HOSP_TV") && RemoveSpaces(storey->HOSP_TV).empty()) storey->HOSP_TV = "V";
}

void NastavVedleDoEtaze(TLHCPrezCele& v) { ActionUnit(v).GetAktualniEtazVzdy()->SetEtVedle("A"); }

void DoplnRok_zjisteni_zasoby(TLHCPrezCele& v) {
  int year = 0, month = 0, day = 0;
  db::DecodeDate(rtl::Now(), year, month, day);
  // The year comes from the system clock and replaces whatever was stored, so running the action
  // again in a later year changes the value.
  ActionUnit(v).GetAktualniEtazVzdy()->Rok_zjisteni_zasoby = year;
}

// ---------------------------------------------------------------- categories and statuses

void DoplnKategorii(TLHCPrezCele& v) {
  TPorost* stand = ActionUnit(v).GetAktualniPorostVzdy();
  TKategorie1MN* categories = stand->GetKategorie1MN();
  // One switch picks the source for both the categories and their texts, so the two halves of this
  // action must test the same value.
  const bool fromTables = ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek;
  const std::string wanted =
      fromTables ? stand->GetKategorieZTb_PorKtg() : stand->GetKategorieVcetnePrekryvu_zTabulkyPorostu();
  // The rows are replaced just when the combined text differs. The texts below are filled in
  // either way, since matching categories do not end the action.
  if (wanted != categories->GetKategorieVcetnePrekryvu()) stand->ReplaceKategorie1(wanted);
  if (!ModelSwitches().DoplnujTextyZKategPor) return;
  if (fromTables) stand->LoadKategorieFromPorKtg();
  else stand->DoplnTextyZKategPor();
}

void DoplnZvlSt(TLHCPrezCele& v) {
  TPorost* stand = ActionUnit(v).GetAktualniPorostVzdy();
  TZvlStMN* statuses = stand->GetZvlStMN();
  // With separate tables the statuses are replaced outright; the care for a freshly added row
  // below belongs to the other source.
  if (ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek) {
    const std::string wanted = stand->GetZvlStZTb_PorZvl();
    if (wanted != statuses->GetZvlStVcetnePrekryvu()) stand->ReplaceZvlSt(wanted);
    if (ModelSwitches().DoplnujTextyZKategPor) stand->LoadZvlStFromPorZvl();
    return;
  }
  // A row the user has just added (its status still empty) survives: it is
  // kept out of the removal and put back at the end as the current row.
  TZvlSt* added = statuses->GetPocetPrvku() > 0 ? statuses->Current() : nullptr;
  if (added && !RemoveSpaces(added->ZVL_STATUT).empty()) added = nullptr;
  const std::string wanted = stand->GetZvlStVcetnePrekryvu_zTabulkyPorostu();
  // Blanks are ignored in the comparison. When nothing differs the action ends here, before the
  // added row is taken out, so that row simply stays where it is.
  if (RemoveSpaces(statuses->GetZvlStVcetnePrekryvu()) == RemoveSpaces(wanted)) return;
  if (added) statuses->SetElementToRemove(added);
  stand->ReplaceZvlSt(wanted);
  if (added) statuses->SetNextElement(added);
}

// The variants for the group, BZL, JP and OST differ just in whose current element they take. Each
// does nothing when that element is absent, so a rule may name them without testing for it first.
void DoplnOchrPrirDleKategPor_PSK(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniPorostniSkupinaKdyzJe()) e->DoplnOchrPrirDleKategPor(true);
}
void DoplnOchrPrirDleKategPor_BZL(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniBezlesiKdyzJe()) e->DoplnOchrPrirDleKategPor(true);
}
void DoplnOchrPrirDleKategPor_JP(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniJinyPozemekKdyzJe()) e->DoplnOchrPrirDleKategPor(true);
}
void DoplnOchrPrirDleKategPor_OST(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniOstatniKdyzJe()) e->DoplnOchrPrirDleKategPor(true);
}
void DoplnOchrPrirDleKategPor_DoPorostu(TLHCPrezCele& v) {
  if (TPorost* stand = ActionUnit(v).AktualniPorostKdyzJe()) stand->DoplnOchrPrirDleKategPor_DoPorostu();
}
void DoplnPoznamkuDleKategPor_PSK(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniPorostniSkupinaKdyzJe()) e->DoplnPoznamkuDleKategPor();
}
void DoplnPoznamkuDleKategPor_BZL(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniBezlesiKdyzJe()) e->DoplnPoznamkuDleKategPor();
}
void DoplnPoznamkuDleKategPor_JP(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniJinyPozemekKdyzJe()) e->DoplnPoznamkuDleKategPor();
}
void DoplnPoznamkuDleKategPor_OST(TLHCPrezCele& v) {
  if (TLesniPlosnyPrvek* e = ActionUnit(v).AktualniOstatniKdyzJe()) e->DoplnPoznamkuDleKategPor();
}

// ---------------------------------------------------------------- rows

void PridejDrevinu(TLHCPrezCele& v) {
  // A missing storey is reported and not created, because a species row has to belong to one.
  TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe();
  if (!storey) {
    BeepMessage("Napřed přidej etáž");
    return;
  }
  storey->AddBlankSpeciesRow();
}

void ZeptejSeAPridejDrevinu(TLHCPrezCele& v) {
  // The question comes before the check for a storey, so the user can answer yes and still be told
  // to add a storey first.
  if (YesAnswer(rtl::AskQuestion3("Dotaz", "Mám přidat další dřevinu ?", "", "", false))) PridejDrevinu(v);
}

void PridejZalesneni(TLHCPrezCele& v) { AddPlantingRow(v, false); }
void PridejZalesneniPL(TLHCPrezCele& v) { AddPlantingRow(v, true); }

void PridejPoskozeni(TLHCPrezCele& v) {
  TDrevina* species = ActionUnit(v).AktualniDrevinaKdyzJe();
  if (!species) {
    BeepMessage("Napřed přidej dřevinu");
    return;
  }
  TPoskozeniMN* rows = species->GetPoskozeniMN();
  // When a blank row already exists nothing is linked and no message appears, unlike in
  // AddPlantingRow.
  if (AddBlankRow(rows)) rows->Current()->Vazba = species->RId;
}

// Removes the damage rows of the current species whose code is 0 and keeps the others.
// RemoveDetailRow receives the species' own delete method as the way to drop a row.
void SmazPoskozeni0(TLHCPrezCele& v) {
  TDrevina* species = ActionUnit(v).AktualniDrevinaKdyzJe();
  if (!species) return;
  // A stored row whose code was cleared goes through the species row, so that the save deletes it.
  for (TElement* e : species->GetPoskozeniMN()->Prvky())
    if (auto* row = static_cast<TPoskozeni*>(e); row->POSKOZ_D == 0)
      RemoveDetailRow(*row, [species](TObecnyLesniPrvek& r) { species->DeletePoskozeni(static_cast<TPoskozeni*>(&r)); });
}

void ZrusZalesneni(TLHCPrezCele& v) {
  if (TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe()) storey->ZrusZalesneni();
}
void UpravPlochyZalesneni(TLHCPrezCele& v) {
  if (TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe()) storey->BalanceZalesneniAreas();
}
void UpravProcentaZalesneni(TLHCPrezCele& v) {
  if (TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe()) storey->RoundZalesneniShares();
}

void SpoctiZAL_P(TLHCPrezCele& v) {
  TLHC& unit = ActionUnit(v);
  TZalesneni* row = unit.AktualniZalesneniKdyzJe();
  // Tested before the storey is requested below, so without a planting row that getter is not
  // called.
  if (!row) return;
  // A percentage times an area gives hundredths directly: 33 of 1.25 is 41.25, rounded to 41 and
  // stored below as 0.41.
  const double wanted = static_cast<double>(rtl::RoundHalfEven(row->ZAL_DR_P * unit.GetAktualniEtazVzdy()->GetZAL_P_TAX()));
  // Compared as whole hundredths, so the binary inexactness of a stored 0.41 does not count as a
  // change and does not mark the row.
  if (rtl::RoundHalfEven(row->ZAL_P * 100) == static_cast<int64_t>(wanted)) return;
  row->SetZAL_P(wanted / 100);
  row->BylEditovan = true;
}

// ---------------------------------------------------------------- moving and switches

void NastavNaPrvniDrevinu(TLHCPrezCele& v) {
  TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe();
  // The count guards At(0): a storey without species keeps its current position.
  if (storey && storey->GetDrevinaMN()->GetPocetPrvku() > 0)
    storey->GetDrevinaMN()->SetAktualniPrvek(storey->GetDrevinaMN()->At(0));
}

void NastavNaDalsiDrevinu(TLHCPrezCele& v) {
  if (TEtaz* storey = ActionUnit(v).AktualniEtazKdyzJe()) storey->GetDrevinaMN()->MoveAktualniPrvekToNext();
}

// These switches are kept outside the view. They have to be, because PerformCursorAction creates a
// view for one action and drops it, and a setting stored there would be lost.
void NastavProvadetExitDreviny(TLHCPrezCele&) { PrezCeleSwitches().ProvadetDrevinaExit = 1; }
void NastavNeProvadetExitDreviny(TLHCPrezCele&) { PrezCeleSwitches().ProvadetDrevinaExit = 0; }
void NastavZobrazovatPoskozeni(TLHCPrezCele&) { PrezCeleSwitches().ZobrazovatPoskozeni = 1; }
void NastavNeZobrazovatPoskozeni(TLHCPrezCele&) { PrezCeleSwitches().ZobrazovatPoskozeni = 0; }
// Kept with the model's switches, unlike its neighbours, which belong to the view's own set.
void NastavNabizetZast100(TLHCPrezCele&) { ModelSwitches().NabizetZast100 = true; }
// Has to exist although it is empty: a cursor rule sets it by name like other actions, and
// RunActions recognises that name to report the refresh.
void ObnovObrazovku(TLHCPrezCele&) {}
void NastavNezobrazovatNMD_DTO(TLHCPrezCele&) { PrezCeleSwitches().NezobrazovatNMD_DTO = true; }

}  // namespace prezcele
