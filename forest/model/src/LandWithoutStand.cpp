// Unstocked land, other land and other areas: designations, the areas as
// text and recomputed from the kind of area, kind names, the owner of the
// stand and the prevailing forest-type site.
#include "PlanElements.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

using plan::CiselNerionSet;
using plan::HasElements;
using plan::LookupName;

// Kinds 0 and 1 take the area from Vymera, kind 2 from Plocha0. The old area must be saved before
// it is overwritten; a second call therefore replaces StaraPlocha with the area computed by the
// first.
void TLesniPlosnyPrvek::PrepocitejPlochu() {
  StaraPlocha = Plocha;
  // A negative kind counts as above 1: the kind is compared without sign.
  const bool fromPlocha0 = static_cast<uint32_t>(KVAL_P) > 1;
  Plocha = RoundToPower(-2, fromPlocha0 ? Plocha0 : Vymera);
}

// ---------------------------------------------------------------- owner

std::string TLesniPlosnyNeporostniPrvek::GetMAJ_KOD() {
  TPorost* stand = OwnerPorost();
  return stand ? stand->MAJ_KOD : std::string();
}

int32_t TLesniPlosnyNeporostniPrvek::GetMAJ_DRUH() {
  TPorost* stand = OwnerPorost();
  return stand ? stand->MAJ_DRUH : 0;
}

// Asks three sources in turn: the enterprise lookups, the code-list set when it has elements, then
// the table. The first source available decides, even if it does not know the code.
std::string TLesniPlosnyNeporostniPrvek::GetMAJ_NAZ() {
  const std::string code = GetMAJ_KOD();
  // Only this source uses the owner kind as well; the other two search by code alone.
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(GetciselNerionOwnEnt()))
    return enterprise->FindMAJ_NAZ(code, std::to_string(GetMAJ_DRUH()));
  TLesniMnozina* owners = CiselNerionSet(this, TCiselNerionMember::Majetky);
  if (HasElements(owners)) return owners->HodnotaPropertyPodleHodnotyProperty("MAJ_KOD_C", code, "MAJ_NAZ_C");
  return LookupName(this, "tb_Majetky", code, false, "MAJ_KOD", "MAJ_NAZ");
}

// ---------------------------------------------------------------- areas

std::string TLesniPlosnyNeporostniPrvek::GetP_st() { return FormatFixed(6, 2, GetPlocha()); }
std::string TLesniPlosnyNeporostniPrvek::GetV_st() { return FormatFixed(6, 2, Vymera); }
// Goes through SetPSK_P, while SetV_st writes Vymera directly and leaves Plocha as it was until
// PrepocitejPlochu runs. Both remove spaces before parsing.
void TLesniPlosnyNeporostniPrvek::SetP_st(const std::string& value) {
  SetPSK_P(StrToFloatLenient(RemoveSpaces(value)));
}
void TLesniPlosnyNeporostniPrvek::SetV_st(const std::string& value) { Vymera = StrToFloatLenient(RemoveSpaces(value)); }

// The kind has to be stored first because the recomputation reads it.
void TLesniPlosnyNeporostniPrvek::SetKVAL_Vypocet(int32_t value) {
  KVAL_P = value;
  PrepocitejPlochu();
}

// ---------------------------------------------------------------- designation and kind

const char* TBezlesi::KindLabel() { return " Bezlesí: "; }
const char* TJinyPozemek::KindLabel() { return " JinPoz: "; }
const char* TOstatni::KindLabel() { return " Ostatni: "; }

// The label brings its own blanks as separators, so without a stand the text starts with a blank.
std::string TLesniPlosnyNeporostniPrvek::GetCeleOznaceni() {
  TPorost* stand = OwnerPorost();
  return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + KindLabel() + GetOzn();
}

std::string TLesniPlosnyNeporostniPrvek::GetCeleOznaceniKratce() {
  TPorost* stand = OwnerPorost();
  return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + GetOzn();
}

std::string TLesniPlosnyNeporostniPrvek::GetDRUH_nazev() { return LookupName(this, KindTable(), rtl::Trim(VYUZITI)); }

// A name starting with "*" counts as not in order; an empty name passes.
bool TLesniPlosnyNeporostniPrvek::GetDRUHVPoradku() {
  const std::string name = GetDRUH_nazev();
  return name.empty() || name[0] != '*';
}

std::string TJinyPozemek::GetDRUH_POZ_JP_nazev() { return LookupName(this, "tb_Druh_poz", DRUH_POZ); }

// The element's own value wins, then the dominant one of the stand, then that of the nearest
// division; without a division the result is empty.
std::string TLesniPlosnyNeporostniPrvek::GetSLT_Prevazujici() {
  if (!SLT.empty()) return SLT;
  const std::string ofStand = DominantSLTOfStand(OwnerPorost());
  if (!ofStand.empty()) return ofStand;
  // The search is limited to TOddeleni, which is what the static_cast relies on; a null result
  // stays null.
  auto* division = static_cast<TOddeleni*>(FindNearestOwnerOfClass(TOddeleni::StaticClass()));
  return division ? division->PredominantSLT() : std::string();
}
