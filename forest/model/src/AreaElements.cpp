// The area element: the area rule and its exchange texts, the cadastral
// territory and the forest office or ORP, owner numbers, the site
// classification, and the area-weighted majorities of stands and divisions.
#include <cstdio>
#include <map>
#include <tuple>

#include "PlanElements.h"
#include "forest/CodeListsUnchanged.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

using plan::CiselNerionSet;
using plan::Elements;
using plan::ForEachStandGroup;
using plan::HasElements;
using plan::LookupName;
using plan::LookupNumber;
using plan::TAreaByKey;

namespace {

// An ORP code is stored with this offset; smaller values are forest-office codes.
constexpr int32_t kOrpOffset = 200000;

// The exchange text of an area: rounded to hundredths (halves to even),
// written with `decimals` places and a decimal point.
std::string AreaText(double value, int decimals) {
  char buffer[64];
  // The value is rounded to hundredths before formatting, so with four places the last two digits
  // are zeros: 1.2345 gives "1.2300".
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, RoundTo2Decimals(value));
  // printf follows the C locale, which may write a decimal comma; the exchange text needs a point.
  return ReplaceChar(buffer, ',', '.');
}

double AreaFromText(const std::string& text) { return StrToFloatLenient(RemoveSpaces(text)); }

}  // namespace

// ---------------------------------------------------------------- areas

double TLesniPlosnyPrvek::GetPlocha() { return RoundToPower(-2, PouzivatPlochuJakoVymeru ? Vymera : Plocha); }

std::string TLesniPlosnyPrvek::GetPSK_V_XML() { return AreaText(Vymera, 4); }
// Follows the same switch as GetPlocha, while SetPSK_P_XML stores into Plocha whatever the switch
// says. With PouzivatPlochuJakoVymeru on, the text therefore comes from Vymera and does not show a
// value just set.
std::string TLesniPlosnyPrvek::GetPSK_P_XML() { return AreaText(PouzivatPlochuJakoVymeru ? Vymera : Plocha, 2); }
std::string TLesniPlosnyPrvek::GetPSK_P0_XML() { return AreaText(Plocha0, 4); }
void TLesniPlosnyPrvek::SetPSK_V_XML(const std::string& value) { Vymera = AreaFromText(value); }
void TLesniPlosnyPrvek::SetPSK_P_XML(const std::string& value) { Plocha = AreaFromText(value); }
void TLesniPlosnyPrvek::SetPSK_P0_XML(const std::string& value) { Plocha0 = AreaFromText(value); }

// ---------------------------------------------------------------- cadastre and office

int32_t TLesniPlosnyPrvek::GetLES_URAD() { return LLES_URAD >= kOrpOffset ? LLES_URAD - kOrpOffset : LLES_URAD; }

// A value of 200000 or more already carries the ORP offset and is stored as it is. A smaller one
// is interpreted by the Katastr6mist9Mist setting; with a setting other than the three tested
// here, LLES_URAD keeps its old value.
void TLesniPlosnyPrvek::SetLES_URAD(int32_t value) {
  if (value >= kOrpOffset) {
    LLES_URAD = value;
    return;
  }
  // Whether a small code is an ORP or a forest office is a setting of the data.
  std::string& mode = ModelSwitches().Katastr6mist9Mist;
  // The reference makes this write the normalised text back into the shared settings, so other
  // readers see it without blanks and in upper case.
  mode = rtl::AnsiUpperCase(RemoveSpaces(mode));
  // DLEDAT keeps the kind of code the element already has: with 200005 stored, the value 12
  // becomes 200012; with 5 stored, it becomes 12.
  if (mode == "DLEDAT")
    LLES_URAD = LLES_URAD < kOrpOffset ? value : value + kOrpOffset;
  else if (mode == "KU6MIST")
    LLES_URAD = value + kOrpOffset;
  else if (mode == "KU9MIST")
    LLES_URAD = value;
}

// Without a code list the lookup is skipped but 0 still goes through SetLES_URAD, which under
// KU6MIST stores 200000. SetNactiORPzKU6 differs: without a code list it leaves the stored code
// alone.
void TLesniPlosnyPrvek::SetNactiORPzKU(int32_t kuKod) {
  int32_t orp = 0;
  if (GetCiselnik()) orp = LookupNumber(LookupName(this, "tb_Katastry", std::to_string(kuKod), false, "Kod", "ORP"));
  SetLES_URAD(orp);
}

void TLesniPlosnyPrvek::SetNactiORPzKU6(int32_t kuKod) {
  if (tciselnik* ciselnik = GetCiselnik()) SetLES_URAD(CodeListServices().GetOrpOfKu(*ciselnik, kuKod));
}

// Reads the ORP for the element's own KU_KOD and stores nothing, unlike SetNactiORPzKU, which
// takes the code as an argument and changes LLES_URAD.
int32_t TLesniPlosnyPrvek::OrpOfKu() {
  if (!GetCiselnik()) return 0;
  return LookupNumber(LookupName(this, "tb_Katastry", std::to_string(KU_KOD), false, "Kod", "ORP"));
}

std::string TLesniPlosnyPrvek::GetKU_KOD_xml() { return KU_KOD == 0 ? std::string() : std::to_string(KU_KOD); }

// Besides storing the number, this enters the code in the unit's set of cadastral territories, if
// there is one. "Kod" is set on the set's current element, so SetNovyPrvek has to come first.
void TLesniPlosnyPrvek::SetKU_KOD_xml(const std::string& value) {
  if (TLesniMnozina* cadastres = CiselNerionSet(this, TCiselNerionMember::Katastry)) {
    cadastres->SetNovyPrvek(value);
    if (TElement* fresh = cadastres->GetAktualniPrvek()) fresh->SetPropValue("Kod", value);
  }
  KU_KOD = DigitsToInt(value);
}

std::string TLesniPlosnyPrvek::GetNazevKatastru() {
  std::string name = "xx";
  const std::string code = std::to_string(KU_KOD);
  // Codes up to and including 10000000 are looked up in tb_KU6a only; "xx" remains when there is
  // no code list.
  if (KU_KOD <= 10000000) {
    if (GetCiselnik()) name = LookupName(this, "tb_KU6a", code);
    return name;
  }
  TOwnerEntity* ciselNerion = GetciselNerionOwnEnt();
  TLesniMnozina* cadastres = CiselNerionSet(this, TCiselNerionMember::Katastry);
  // For larger codes the first source that exists decides: the enterprise lookup, then a filled
  // set of territories, then tb_Katastry. A later source is not asked when an earlier one exists
  // but has no name for the code.
  if (TEnterpriseLookups* enterprise = EnterpriseLookups(ciselNerion))
    name = enterprise->FindNazevKatastru(code);
  else if (HasElements(cadastres))
    name = cadastres->HodnotaPropertyPodleHodnotyProperty("Kod", code, "Popis");
  else if (GetCiselnik())
    name = LookupName(this, "tb_Katastry", code);
  return name;
}

std::string TLesniPlosnyPrvek::GetLES_URAD_Nazev() {
  // The key is the stored code with its offset, not the result of GetLES_URAD: 200012 is looked up
  // in tb_ORP as "200012", 12 in tb_LDU as "12".
  return LookupName(this, LLES_URAD >= kOrpOffset ? "tb_ORP" : "tb_LDU", std::to_string(LLES_URAD));
}

std::string TLesniPlosnyPrvek::GetLES_URAD_NazevBezCisla() {
  const std::string name = GetLES_URAD_Nazev();
  return name.find('-') == std::string::npos ? name : CopyBeforeLast(name, '-');
}

// "*++" is the answer whenever no region can be given: the stored code is a forest office, the
// lookup throws, or its result is empty or begins with "*". Callers get no exception from the
// lookup.
std::string TLesniPlosnyPrvek::GetKRAJ() {
  const std::string failed = "*++";
  if (LLES_URAD < kOrpOffset) return failed;
  std::string region;
  try {
    region = LookupName(this, "tb_ORP", std::to_string(LLES_URAD), false, "Kod", "KN");
  } catch (const std::exception&) {
    return failed;
  }
  if (region.empty() || region[0] == '*') return failed;
  // The regions as the exchange formats name them.
  static const std::pair<const char*, const char*> kRemapped[] = {
      {"CZ011", "CZ010"}, {"CZ021", "CZ020"}, {"CZ081", "CZ080"}, {"CZ061", "CZ063"}, {"CZ062", "CZ064"}};
  // Regions not listed pass through unchanged; CZ061, for instance, becomes CZ063.
  for (const auto& [from, to] : kRemapped)
    if (region == from) return to;
  return region;
}

std::string TLesniPlosnyPrvek::GetKVAL_P_nazev() { return LookupName(this, "tb_Kval_P", std::to_string(KVAL_P)); }

// ---------------------------------------------------------------- owner numbers

namespace {
// Whether a joined text of owner numbers holds nothing but blanks and
// separators: it adds no number.
bool NoOwnerNumbers(const std::string& text, char separator) {
  // The cast matters where char is signed: bytes above 127 would be negative and pass for blanks.
  // An empty text counts as holding no numbers.
  for (char c : text)
    if (c != separator && static_cast<unsigned char>(c) > ' ') return false;
  return true;
}
}  // namespace

// The numbers are read from the set of owner numbers when the element has
// one; a text of no numbers written to an element without one makes none.
std::string TLesniPlosnyPrvek::GetCISLO_TEL_XML() {
  TNasobny_VlastnikMN* owners = ExistingNasobny_VlastnikMN();
  const std::string joined = owners ? owners->GetJoined("$") : std::string();
  return joined.empty() ? "0" : joined;
}
void TLesniPlosnyPrvek::SetCISLO_TEL_XML(const std::string& value) {
  // An element that already has a set receives even an empty text, so its numbers can be replaced.
  // The "0" that the getter gives for no owners is not a text of no numbers and is passed on to
  // SetJoined.
  if (ExistingNasobny_VlastnikMN() || !NoOwnerNumbers(value, '$')) GetNasobny_VlastnikMN()->SetJoined(value, "$");
}
std::string TLesniPlosnyPrvek::GetCISLO_TEL_Lom() {
  TNasobny_VlastnikMN* owners = ExistingNasobny_VlastnikMN();
  return owners ? owners->GetJoined("/") : std::string();
}
void TLesniPlosnyPrvek::SetCISLO_TEL_Lom(const std::string& value) {
  if (ExistingNasobny_VlastnikMN() || !NoOwnerNumbers(value, '/')) GetNasobny_VlastnikMN()->SetJoined(value, "/");
}
// Asks for the set without the check the two setters above make, so an empty value is passed on
// too.
void TLesniPlosnyPrvek::SetPridejCislo_TEL(const std::string& value) { GetNasobny_VlastnikMN()->PridejCislo(value); }

// ---------------------------------------------------------------- site

void TLesniPlosnyPrvek::SetLT(const std::string& value) { LT = rtl::AnsiUpperCase(value); }

// An SLT of its own wins and is returned with its blanks. Otherwise the first two characters of LT
// serve, so "3K5" gives "3K"; a shorter LT is returned whole.
std::string TLesniPlosnyPrvek::GetSLT() {
  if (!RemoveSpaces(SLT).empty()) return SLT;
  return LT.size() > 1 ? LT.substr(0, 2) : LT;
}

std::string TLesniPlosnyPrvek::GetPLT_XML() {
  if (PLT == "***") return "0";
  return RemoveSpaces(PLT).empty() ? std::string() : PLT;
}

std::string TLesniPlosnyPrvek::GetPLT_nazev() { return LookupName(this, "tb_PLT", PLT); }

namespace {
// The forest region and subregion of the stand that holds an element.
void Regions(TLesniPlosnyPrvek* e, std::string& region, std::string& subregion) {
  // An element outside a stand leaves both texts as the caller passed them, which is empty in the
  // callers below.
  if (TPorost* stand = e->OwnerPorost()) {
    region = stand->GetLES_OBL();
    subregion = stand->LES_PODOBL;
  }
}
}  // namespace

std::string TLesniPlosnyPrvek::SpoctiPLT() {
  tciselnik* ciselnik = GetCiselnik();
  if (!ciselnik) return "není čísel";
  std::string region, subregion;
  Regions(this, region, subregion);
  db::TDataSet* table = CodeListTable(ciselnik, "tb_PLT_LT");
  // While the code lists stay unchanged, each forest type and region is
  // looked up once per pass.
  using TKey = std::tuple<db::TDataSet*, std::string, std::string, std::string>;
  // Get gives nullptr when no pass is running; the lookup then goes straight to the service and
  // nothing is kept. The key holds every input of FindPLT, the table included, so results from
  // different tables do not mix.
  static TKeptForPass<std::map<TKey, std::string>> kept;
  auto* known = kept.Get();
  if (!known) return CodeListServices().FindPLT(LT, region, subregion, table);
  TKey key{table, LT, region, subregion};
  if (auto it = known->find(key); it != known->end()) return it->second;
  std::string plt = CodeListServices().FindPLT(LT, region, subregion, table);
  known->emplace(std::move(key), plt);
  return plt;
}

std::string TLesniPlosnyPrvek::SpoctiPLTSlouceny() {
  tciselnik* ciselnik = GetCiselnik();
  if (!ciselnik) return "není čísel";
  std::string region, subregion;
  Regions(this, region, subregion);
  return CodeListServices().FindPLTReduced(LT, region, subregion, CodeListTable(ciselnik, "tb_PLT_LT"));
}

int32_t TLesniPlosnyPrvek::SpoctiCIL_HS() {
  tciselnik* ciselnik = GetCiselnik();
  // -11 tells the caller that there is no code list, as the text "není čísel" does in the two
  // methods above.
  if (!ciselnik) return -11;
  std::string region, subregion;
  Regions(this, region, subregion);
  return CodeListServices().FindCIHO(LT, region, subregion, CodeListTable(ciselnik, "tb_PLT_LT"));
}

int32_t TLesniPlosnyPrvek::GetLVS_XML() {
  // 0 means no zone at each step: first the element's own LVS, then the stand's majority, then the
  // division's. A missing stand or division also yields 0, so the result is 0 when nothing is
  // known.
  if (LVS != 0) return LVS;
  const int32_t zone = DominantLVSOfStand(OwnerPorost());
  if (zone != 0) return zone;
  return DominantLVSOfDivision(static_cast<TOddeleni*>(FindNearestOwnerOfClass(TOddeleni::StaticClass())));
}

std::string TLesniPlosnyPrvek::GetLVS_Nazev() { return LookupName(this, "tb_LVS", std::to_string(LVS)); }

// ---------------------------------------------------------------- majorities

namespace {

// The keys of a stand group; false when the group has none.
bool SltKey(TPorostniSkupina* group, std::string& key) {
  key = group->GetSLT();
  return !key.empty();
}
bool LtKey(TPorostniSkupina* group, std::string& key) {
  key = group->LT;
  return !key.empty();
}
// The zone is taken from the first character of the SLT, not from the group's LVS field: "3K"
// gives 3. Groups yielding 0 are left out, which keeps 0 free to mean no majority.
bool LvsKey(TPorostniSkupina* group, int32_t& key) {
  const std::string slt = group->GetSLT();
  if (slt.empty()) return false;
  key = DigitsToInt(slt.substr(0, 1));
  return key != 0;
}

// Sums the areas of the stand's groups by key and returns the key with the largest sum. Groups of
// 1.20 and 0.90 with key "3K" outweigh one of 1.50 with "4K". Groups without a key do not count; a
// null stand, or one with no keyed group, gives `none`.
template <class K>
K OfStand(TPorost* stand, bool (*key)(TPorostniSkupina*, K&), const K& none) {
  TAreaByKey<K> buckets;
  if (stand)
    for (TPorostniSkupina* group : Elements<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
      if (K k; key(group, k)) buckets.Add(k, group->GetPlocha());
  return buckets.Largest(none);
}

// Pools the areas of all groups in the division, so the result is not a majority of the stands'
// majorities and can differ from it.
template <class K>
K OfDivision(TOddeleni* division, bool (*key)(TPorostniSkupina*, K&), const K& none) {
  TAreaByKey<K> buckets;
  if (division)
    ForEachStandGroup(division, [&](TPorostniSkupina* group) {
      if (K k; key(group, k)) buckets.Add(k, group->GetPlocha());
    });
  return buckets.Largest(none);
}

}  // namespace

std::string DominantSLTOfStand(TPorost* stand) { return OfStand<std::string>(stand, SltKey, {}); }
std::string DominantLTOfStand(TPorost* stand) { return OfStand<std::string>(stand, LtKey, {}); }
int32_t DominantLVSOfStand(TPorost* stand) { return OfStand<int32_t>(stand, LvsKey, 0); }
std::string DominantSLTOfDivision(TOddeleni* division) { return OfDivision<std::string>(division, SltKey, {}); }
std::string DominantLTOfDivision(TOddeleni* division) { return OfDivision<std::string>(division, LtKey, {}); }
int32_t DominantLVSOfDivision(TOddeleni* division) { return OfDivision<int32_t>(division, LvsKey, 0); }
