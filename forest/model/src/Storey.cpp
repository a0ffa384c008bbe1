// The storey: its code, the planting view of its planting rows, the exchange
// texts, the sums over its species rows, names from the code lists, the
// small codes and flags the checks and reports ask, and the texts of the
// plans of care.
#include <cstdio>
#include <limits>

#include "PlanElements.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StoreyServices.h"
#include "framework/RefusedRows.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::CiselNerionSet;
using plan::Elements;
using plan::HasElements;
using plan::LookupName;
using plan::RenameInOwningSet;

namespace {

// Shared by the whole program. SetStoreyConversionHooks fills it, and GetODVOZ_TEZzHS and
// CheckHSInCiselnik each ask their own hook first. A hook that is not set leaves them to their own
// search in the management-set list.
TStoreyConversionHooks g_storeyHooks;

// Planting areas are compared to three decimals.
bool SamePlantingArea(double a, double b) { return SameFloat(3, a, b); }

// An exchange number: two decimals and a decimal point whatever the separator.
std::string StoreyXmlNumber(double value) {
  // snprintf cuts a text longer than 63 characters instead of writing past the buffer. "%.2f"
  // follows the C locale, so 12.5 may come out as "12,50" and the comma is then turned into a
  // point.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return ReplaceChar(buffer, ',', '.');
}

// The sum of the species rows' property `prop`, which `value` reads, rounded.
template <class V>
int32_t RoundedSum(TEtaz* storey, const char* prop, V value) {
  // Rounding is applied to the total and not to each row: shares of 0.4 and 0.4 add up to 0.8 and
  // give 1. `prop` and `value` must stand for the same quantity.
  return rtl::ClampedRound32(storey->GetDrevinaMN()->SumOf<TDrevina>(prop, value));
}

// The urgency codes "0" to "5" for the exchange files and the management book.
std::string UrgencyCode(const std::string& stored, const char* const (&codes)[6]) {
  // The stored text must be exactly one character. Empty, blank-padded or "6" gives an empty text,
  // and the check also keeps the index inside the six entries.
  if (stored.size() != 1 || stored[0] < '0' || stored[0] > '5') return {};
  return codes[stored[0] - '0'];
}
// The stored code is the index. Here "1" and "4" become "1" and the other codes become "0".
constexpr const char* kUrgencyXml[6] = {"0", "1", "0", "0", "1", "0"};
// The same six values stand in kCare of GetNalehavostProPlanPece, so "5" becomes "1" in both.
constexpr const char* kUrgencyHosp[6] = {"3", "1", "2", "3", "2", "1"};

// The part of a name after its first "-" (the whole name without one).
std::string AfterFirstDash(const std::string& name) {
  // Only the first dash divides: "a-b-c" gives "b-c". A blank after the dash stays in the result.
  const size_t at = name.find('-');
  return at == std::string::npos ? name : name.substr(at + 1);
}

// An urgency code read strictly: 0 when empty, a conversion error when no number.
int32_t StrictUrgency(const std::string& code) {
  // Blanks go first, so a code made only of blanks counts as empty and gives 0 instead of an
  // error.
  const std::string bare = RemoveSpaces(code);
  return bare.empty() ? 0 : rtl::StrToInt(bare);
}

// Writes a P0135 code: a value without number is ignored, a stored code without
// number is replaced, otherwise `wins` decides between the new and stored numbers.
template <class Wins>
void MergeP0135Code(rtl::TShortText& stored, const std::string& value, Wins wins) {
  // The number 0 stands for "no number", so an incoming "0" is ignored too and cannot wipe a
  // stored code.
  const int32_t number = DigitsToInt(value);
  if (number == 0) return;
  // `wins` is asked only when both numbers differ from 0, so the callers' comparisons need no case
  // for a missing code.
  const int32_t current = DigitsToInt(stored);
  if (current == 0 || wins(number, current)) stored = RemoveSpaces(value);
}

// The message when a second species row carries the single-row mark of an intervention.
bool ExistsSingleRow(TEtaz* storey, bool TDrevina::*mark, const char* what) {
  // Every marked row after the first brings its own message, so three marked rows give two. The
  // answer stays true even then, since at least one row carries the mark.
  bool found = false;
  for (TDrevina* row : Elements<TDrevina>(storey->GetDrevinaMN())) {
    if (!(row->*mark)) continue;
    if (found) TellRefused("Pozor v etáži \"" + storey->GetCeleOznaceni() + "\" je " + what + " zapsána u dvou dřevin");
    found = true;
  }
  return found;
}

// The management-set list of the unit's code-list container, when it holds sets.
TLesniMnozina* ManagementSets(TEtaz* storey) {
  // A missing list and an empty one both come back as null, which sends ManagementSetValue on to
  // the table.
  TLesniMnozina* sets = CiselNerionSet(storey, TCiselNerionMember::HospSoubory);
  return HasElements(sets) ? sets : nullptr;
}

// A column of the storey's management set: from the container's list, else
// from the management-set table.
std::string ManagementSetValue(TEtaz* storey, const char* setProp, const char* tableField) {
  const std::string key = std::to_string(storey->HS);
  // A list that holds sets is final: whatever it answers for this number is passed on, and the
  // table is not asked afterwards.
  if (TLesniMnozina* sets = ManagementSets(storey)) return sets->HodnotaPropertyPodleHodnotyProperty("CISLO_HS", key, setProp);
  return LookupName(storey, "Tb_HS", key, false, "CISLO_HS", tableField);
}

}  // namespace

// ---------------------------------------------------------------- services

TManagementSetProposals* ManagementSetProposals(TOwnerEntity* ciselNerion) {
  // Gives null when the container is null or does not offer the proposals, so callers must test
  // the result, as GetzasahDlePHS does.
  return dynamic_cast<TManagementSetProposals*>(ciselNerion);
}

// Replaces the hooks as a whole. A hook left empty in the new set is off afterwards, even if it
// was set before.
void SetStoreyConversionHooks(TStoreyConversionHooks hooks) { g_storeyHooks = std::move(hooks); }
const TStoreyConversionHooks& StoreyConversionHooks() { return g_storeyHooks; }


// ---------------------------------------------------------------- codes

void TEtaz::SetETAZ(const std::string& value) {
  // NormalizeEtaz changes its argument in place, hence the copy. The owning set is renamed with
  // the normalized code, the same text that ETAZ now holds, and not with the raw value.
  std::string code = value;
  NormalizeEtaz(code);
  ETAZ = code;
  RenameInOwningSet(this, code);
}

std::string TEtaz::GetETAZ_XML() { return RemoveSpaces(ETAZ); }

// The exchange text passes two normalizations, the one for exchange texts here and the general one
// in SetETAZ, which also renames the storey in its set.
void TEtaz::SetETAZ_XML(const std::string& value) {
  std::string code = value;
  NormalizeEtazXml(code);
  SetETAZ(code);
}

// Only "A" in either case and an empty or blank text have an effect. Another text, such as "B",
// leaves the stored value as it was.
void TEtaz::SetEtVedle(const std::string& value) {
  const std::string bare = RemoveSpaces(value);
  if (rtl::AnsiUpperCase(bare) == "A") EtVedle = "A";
  else if (bare.empty()) EtVedle.clear();
}

// -1 means that no share was entered, which keeps an entered 0 distinct from a missing one.
// GetMZD_xml relies on this difference.
void TEtaz::SetMZDs(const std::string& value) { MZD = value.empty() ? -1 : rtl::StrToInt(value); }

std::string TEtaz::GetMZD_xml() {
  // A share that is not compulsory is left out of the export even when one is stored.
  if (!GetMusiBytMZD()) return {};
  if (MZD != -1) return std::to_string(MZD);
  // The share is compulsory here but was not entered: the switch chooses between an empty text and
  // "0".
  return ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt ? std::string() : "0";
}

// -1 also stands for a storey without a group.
int32_t TEtaz::GetIEtaze() {
  TPorostniSkupina* s = OwnerPorostniSkupina();
  return s ? s->GetEtazMN()->IndexOf(this) : -1;
}

// ---------------------------------------------------------------- intervention areas and planting

// Without the mensuration calculations the areas are stored as they come.

void TEtaz::SetTO_P_ZAL(double value) {
  // The comparison must come before TO_P is overwritten. A planting area equal to the old felling
  // area follows the new one: with both at 1.20, a new 1.50 changes both, while a planting area of
  // 0.80 stays.
  if (SamePlantingArea(GetZAL_P_TAX(), TO_P)) SetZAL_P_TAX(value);
  TO_P = value;
}

std::string TEtaz::GetZAL_DRUH() {
  TZalesneni* first = GetZalesneniAt(0);
  // The storey's own kind wins when it has a number above 0, or when there is no planting row to
  // ask. Otherwise the first planting row decides.
  if (!first || DigitsToInt(DruhZalesneni) > 0) return DruhZalesneni;
  return first->ZAL_DRUH;
}

void TEtaz::SetZAL_DRUH(const std::string& value) {
  DruhZalesneni = value;
  // The kind goes to all planting rows, but a row is marked as edited only if its kind differs, so
  // the test has to precede the assignment.
  for (TZalesneni* row : Elements<TZalesneni>(GetZalesneniMN())) {
    if (row->ZAL_DRUH != value) row->BylEditovan = true;
    row->ZAL_DRUH = value;
  }
}

double TEtaz::GetZAL_P() { return GetZalesneniMN()->GetPlochaZalesneni(); }
void TEtaz::SetZAL_P(double value) { GetZalesneniMN()->SetPlochaZalesneni(value); }

// The area stored in the storey itself goes before the area of the planting rows. Up to 0.001 it
// counts as not entered.
double TEtaz::GetZAL_P_TAX() { return PlochaZalesneniEtaze > 0.001 ? PlochaZalesneniEtaze : GetZAL_P(); }

// Stores the area in the storey in every case, then divides it over the planting rows according to
// the sum of their shares.
void TEtaz::SetZAL_P_TAX(double value) {
  PlochaZalesneniEtaze = value;
  const int32_t shares = GetZastoupeniDrevinZal();
  // Shares that are missing or exceed 100 % give no usable division, so the rows keep their areas.
  if (shares == 0 || shares > 100) return;
  // With full shares the division is left to the planting set through SetZAL_P. The loop below
  // serves only sums under 100, where part of the area belongs to no row.
  if (shares == 100) {
    SetZAL_P(value);
    return;
  }
  for (TZalesneni* row : Elements<TZalesneni>(GetZalesneniMN())) {
    // Area times percent is the row's area in hundredths, so rounding it to a whole number gives
    // two decimals. For 0.50 and 25 % it is 12.5, which goes to the even 12 and gives 0.12.
    const double area = static_cast<double>(rtl::RoundHalfEven(value * row->ZAL_DR_P)) / 100;
    // Compared with the old area before it is replaced, so that an unchanged row is not marked as
    // edited.
    if (!SamePlantingArea(area, row->ZAL_P)) row->BylEditovan = true;
    row->ZAL_P = area;
  }
}

// Kinds outside the four listed, "4" and "6" among them, give an empty text.
std::string TEtaz::GetZAL_DRUH_Telvava() {
  const std::string kind = RemoveSpaces(GetZAL_DRUH());
  if (kind == "1") return "H";
  if (kind == "2") return "V";
  if (kind == "3") return "HP";
  if (kind == "5") return "P";
  return {};
}

// ---------------------------------------------------------------- exchange texts

std::string TEtaz::GetETAZ_PP_XML() { return StoreyXmlNumber(ETAZ_PP); }
void TEtaz::SetETAZ_PP_XML(const std::string& value) { ETAZ_PP = StrToFloatLenient(RemoveSpaces(value)); }
std::string TEtaz::GetETAZ_PS_XML() { return StoreyXmlNumber(ETAZ_PS); }
void TEtaz::SetETAZ_PS_XML(const std::string& value) { ETAZ_PS = StrToFloatLenient(RemoveSpaces(value)); }
std::string TEtaz::GetTVYB_P_XML() { return StoreyXmlNumber(TVYB_P); }
void TEtaz::SetTVYB_P_XML(const std::string& value) { TVYB_P = StrToFloatNoSpaces(value); }
// The area goes through RoundTo2Decimals first, so a value halfway between two hundredths is
// decided there and not by the printing.
std::string TEtaz::GetPRO_P_XML() { return StoreyXmlNumber(RoundTo2Decimals(PRO_P)); }
void TEtaz::SetPRO_P_XML(const std::string& value) { PRO_P = StrToFloatLenient(value); }
std::string TEtaz::GetTV_P_XML() { return StoreyXmlNumber(RoundTo2Decimals(TV_P)); }
void TEtaz::SetTV_P_XML(const std::string& value) { TV_P = StrToFloatLenient(value); }
std::string TEtaz::GetTO_P_XML() { return StoreyXmlNumber(RoundTo2Decimals(TO_P)); }
void TEtaz::SetTO_P_XML(const std::string& value) { TO_P = StrToFloatLenient(value); }

std::string TEtaz::GetZAL_P_xml() {
  const double area = GetZAL_P();
  // No planting is exported as an empty text, whereas the other areas write "0.00".
  if (area == 0) return {};
  return RemoveSpaces(ReplaceChar(FormatFixed(6, 2, area), ',', '.'));
}
// Goes through SetZAL_P_TAX, so an imported area is stored in the storey and also divided over the
// planting rows.
void TEtaz::SetZAL_P_xml(const std::string& value) { SetZAL_P_TAX(StrToFloatLenient(value)); }

std::string TEtaz::GetZAL_DRUH_xml() {
  std::string kind = GetZAL_DRUH();
  return kind == "-" ? std::string() : kind;
}
void TEtaz::SetZAL_DRUH_xml(const std::string& value) {
  // A blank value is skipped, because SetZAL_DRUH would otherwise overwrite the kind in every
  // planting row.
  if (!RemoveSpaces(value).empty()) SetZAL_DRUH(value);
}

// A stocking of 0 is exported as 10 when the storey has no age and no species rows. With an age or
// a species row the 0 stays 0.
int32_t TEtaz::GetZAKM_XML() { return ZAKM == 0 && VEK == 0 && GetDrevinaMN()->GetPocetPrvku() == 0 ? 10 : ZAKM; }

// The smaller number wins: a stored 3 gives way to 1 but not to 5.
void TEtaz::SetTO_NAL_P0135(const std::string& value) {
  MergeP0135Code(TO_NAL, value, [](int32_t fresh, int32_t stored) { return fresh < stored; });
}
// The larger number wins here, the opposite of SetTO_NAL_P0135: a stored 1 gives way to 2.
void TEtaz::SetTO_ZPUSOB_P0135(const std::string& value) {
  MergeP0135Code(TO_ZPUSOB, value, [](int32_t fresh, int32_t stored) { return fresh > stored; });
}

std::string TEtaz::GetPRO_NAL_XML() { return UrgencyCode(PRO_NAL, kUrgencyXml); }
std::string TEtaz::GetTV_NAL_XML() { return UrgencyCode(TV_NAL, kUrgencyXml); }
std::string TEtaz::GetTO_NAL_XML() { return UrgencyCode(TO_NAL, kUrgencyXml); }
std::string TEtaz::GetTVYB_NAL_XML() { return UrgencyCode(TVYB_NAL, kUrgencyXml); }
std::string TEtaz::GetPRO_NAL_HOSP() { return UrgencyCode(PRO_NAL, kUrgencyHosp); }
std::string TEtaz::GetTV_NAL_HOSP() { return UrgencyCode(TV_NAL, kUrgencyHosp); }
std::string TEtaz::GetTO_NAL_HOSP() { return UrgencyCode(TO_NAL, kUrgencyHosp); }
std::string TEtaz::GetTVYB_NAL_HOSP() { return UrgencyCode(TVYB_NAL, kUrgencyHosp); }

// ---------------------------------------------------------------- sums over the rows

int32_t TEtaz::GetEtaz_ZAS_CELK() { return RoundedSum(this, "DR_ZAS_CEL", &TDrevina::GetDR_ZAS_CEL); }
int32_t TEtaz::GetEtaz_ZAS_HA() { return RoundedSum(this, "DR_ZAS_HA", &TDrevina::GetDR_ZAS_HA); }
int32_t TEtaz::GetZastoupeniDrevin() { return RoundedSum(this, "ZAST", &TDrevina::ZAST); }
int32_t TEtaz::GetEtaz_POCET_KMENU() { return RoundedSum(this, "POCET_KMENU", &TDrevina::POCET_KMENU); }
int32_t TEtaz::GetEtaz_VYCETNI_ZAKLADNA() { return RoundedSum(this, "VYCETNI_ZAKLADNA", &TDrevina::VYCETNI_ZAKLADNA); }
int32_t TEtaz::GetEtaz_TVyb() { return RoundedSum(this, "TVyb", &TDrevina::GetTVyb); }
int32_t TEtaz::GetEtaz_TL8_16() { return RoundedSum(this, "TL8_16", &TDrevina::GetTL8_16); }
int32_t TEtaz::GetEtaz_TL16_24() { return RoundedSum(this, "TL16_24", &TDrevina::GetTL16_24); }
int32_t TEtaz::GetEtaz_TL24_36() { return RoundedSum(this, "TL24_36", &TDrevina::GetTL24_36); }
int32_t TEtaz::GetEtaz_TL36_52() { return RoundedSum(this, "TL36_52", &TDrevina::GetTL36_52); }
int32_t TEtaz::GetEtaz_TL52_72() { return RoundedSum(this, "TL52_72", &TDrevina::GetTL52_72); }
int32_t TEtaz::GetEtaz_TL72_plus() { return RoundedSum(this, "TL72_plus", &TDrevina::GetTL72_plus); }
int32_t TEtaz::GetEtaz_OBJ_SOUS() { return RoundedSum(this, "OBJ_SOUS", &TDrevina::GetOBJ_SOUS); }
int32_t TEtaz::GetEtazN_ObjemHaTV() { return RoundedSum(this, "N_ObjemHaTV", &TDrevina::GetN_ObjemHaTV); }
int32_t TEtaz::GetEtaz_TV() { return RoundedSum(this, "DR_TV", &TDrevina::GetDR_TV); }
int32_t TEtaz::GetEtaz_TO() { return RoundedSum(this, "DR_TO", &TDrevina::GetDR_TO); }
int32_t TEtaz::GetEtazZAS_CELzeZASTaZAKM() { return RoundedSum(this, "DR_ZAS_CELzeZASTaZAKM", &TDrevina::GetDR_ZAS_CELzeZASTaZAKM); }
// The reduced areas stay unrounded, unlike the whole-number sums above.
double TEtaz::GetRedukovanaPlochaT0() { return GetDrevinaMN()->SumOf<TDrevina>("RedukovanaPlochaDrevT0", &TDrevina::GetRedukovanaPlochaDrevT0); }
double TEtaz::GetRedukovanaPlochaEtDleZasoby() { return GetDrevinaMN()->SumOf<TDrevina>("RedukovanaPlochaDrDleZasoby", &TDrevina::GetRedukovanaPlochaDrDleZasoby); }
// Adds the shares of the planting rows, not of the species rows. SetZAL_P_TAX chooses its way of
// dividing the area by this sum.
int32_t TEtaz::GetZastoupeniDrevinZal() { return rtl::ClampedRound32(GetZalesneniMN()->SumOf<TZalesneni>("ZAL_DR_P", &TZalesneni::ZAL_DR_P)); }

int32_t TEtaz::GetNejmensiTabulkovaZasoba() {
  // Start value and sign for "nothing found" in one. Without rows, or with no row below 9999, the
  // answer is 0.
  constexpr int32_t kNone = 9999;
  int32_t smallest = kNone;
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN()))
    if (row->ZAS_TAB_HA < smallest) smallest = row->ZAS_TAB_HA;
  return smallest == kNone ? 0 : smallest;
}

// Species rows go before planting rows, so a storey with planting only still names a species.
// Without either the answer is "xxx", which GetMZDDleHS passes on to its search when the rule
// table is empty.
std::string TEtaz::GetDrevinaSMaxZast() {
  if (auto* row = dynamic_cast<TDrevina*>(GetDrevinaMN()->PrvekSMaxHodnotouProperty("ZAST"))) return row->DR_ZKR;
  if (auto* row = dynamic_cast<TZalesneni*>(GetZalesneniMN()->PrvekSMaxHodnotouProperty("ZAL_DR_P")))
    return row->GetZAL_DR();
  return "xxx";
}

int32_t TEtaz::GetPocetRadkuDrevVcetnePoskozeni() {
  int32_t lines = 0;
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) {
    const int32_t damage = row->GetPoskozeniMN()->GetPocetPrvku();
    // A species takes at least one line, and its first damage shares that line. Three species with
    // 0, 1 and 3 damages need 1 + 1 + 3 = 5 lines, while GetPocetPoskozeniVEtazi counts 4.
    lines += damage > 1 ? damage : 1;
  }
  return lines;
}

int32_t TEtaz::GetPocetPoskozeniVEtazi() {
  int32_t count = 0;
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) count += row->GetPoskozeniMN()->GetPocetPrvku();
  return count;
}

int32_t TEtaz::GetPrumernaVyskaProPlanPece() {
  double sum = 0;
  // Each height is weighted by its share with a fixed divisor of 100, so the sum is the mean
  // height when the shares add up to 100. Heights of 20 at 60 % and 25 at 40 % give 12 + 10 = 22.
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) sum += static_cast<double>(row->VYSKA) * row->ZAST / 100.0;
  return rtl::ClampedRound32(sum);
}

// Asking is not silent: two marked rows bring up a message, here and in the question for TV_P.
bool TEtaz::GetExistujeJedinaProTO_P() { return ExistsSingleRow(this, &TDrevina::JedinaProTO_P, "TO_P"); }
bool TEtaz::GetExistujeJedinaProTV_P() { return ExistsSingleRow(this, &TDrevina::JedinaProTV_P, "TV_P"); }

// ---------------------------------------------------------------- names

std::string TEtaz::GetHOSP_TV_nazev() { return LookupName(this, "tb_tvar", rtl::Trim(HOSP_TV)); }
std::string TEtaz::GetM_Z_ZASOBY_nazev() { return LookupName(this, "tb_ZJZ", std::to_string(M_Z_ZASOBY)); }
std::string TEtaz::GetPRO_NAL_nazev() { return LookupName(this, "tb_nal", rtl::Trim(PRO_NAL)); }
std::string TEtaz::GetTV_NAL_nazev() { return LookupName(this, "tb_nal", rtl::Trim(TV_NAL)); }
std::string TEtaz::GetTO_NAL_nazev() { return LookupName(this, "tb_nal", rtl::Trim(TO_NAL)); }
std::string TEtaz::GetTVYB_NAL_nazev() { return LookupName(this, "tb_nal", rtl::Trim(TVYB_NAL)); }
std::string TEtaz::GetTO_DUVOD_nazev() { return LookupName(this, "tb_Duv_tezb", rtl::Trim(TO_DUVOD)); }
std::string TEtaz::GetTO_ZPUSOB_nazev() { return LookupName(this, "TB_Zp_TEZBY", rtl::Trim(TO_ZPUSOB)); }
// Uses GetZAL_DRUH and not the stored field, so the name may come from the first planting row.
std::string TEtaz::GetZAL_DRUH_nazev() { return LookupName(this, "tb_Druh_Zal", rtl::Trim(GetZAL_DRUH())); }
std::string TEtaz::GetTO_ZPUSOB_JenomNazev() { return AfterFirstDash(GetTO_ZPUSOB_nazev()); }
std::string TEtaz::GetZAL_DRUH_JenomNazev() { return AfterFirstDash(GetZAL_DRUH_nazev()); }

std::string TEtaz::GetHS_nazev() { return ManagementSetValue(this, "NAZEV_HS", "NAZEV_HS"); }
// Only an explicit "N" excludes the set, so an empty answer counts as yes. The list and the table
// hold this flag under different names.
bool TEtaz::GetHS_JdeDoSestavDTO() { return ManagementSetValue(this, "JdeDoSestavDTO", "SEST_DTO") != "N"; }

std::string TEtaz::GetzasahDlePHS() {
  TManagementSetProposals* proposals = ManagementSetProposals(GetciselNerionOwnEnt());
  // Without a container that offers proposals the text itself says so, and callers get no error.
  return proposals ? proposals->GetZasahDlePHS(HS, VEK) : "neni CiselNerion";
}

int32_t TEtaz::GetCIL_HSzHS() { return CodeListServices().CalcCilHSzHS(HS); }

std::string TEtaz::GetTO_NAL() { return RemoveSpaces(TO_NAL); }
std::string TEtaz::GetTO_DUVOD() { return RemoveSpaces(TO_DUVOD); }
// "0" reads as no felling method. GetPlanovanyZasah and GetNalehavostProPlanPece test for an empty
// text to see whether a final felling is planned.
std::string TEtaz::GetTO_ZPUSOB() { return TO_ZPUSOB == "0" ? std::string() : RemoveSpaces(TO_ZPUSOB); }
// A code that is no number raises an error here, while GetNalehavostProPlanPece reads the same
// field leniently.
int32_t TEtaz::GetPRO_NALi() { return StrictUrgency(PRO_NAL); }
int32_t TEtaz::GetTV_NALi() { return StrictUrgency(TV_NAL); }

// ---------------------------------------------------------------- flags and small codes

int32_t TEtaz::GetVekovyStupen() { return (VEK + 9) / 10; }

int32_t TEtaz::GetDruhVykonu() {
  if (GetEtaz_TO() > GetEtaz_TV()) return 10;
  if (TV_P - PRO_P > 0.005) return 11;
  if (PRO_P > 0.005) return 12;
  return 0;
}

bool TEtaz::GetJeHolina() {
  // Age or a single species row rules out bare land before the planting kind is looked at.
  if (VEK != 0 || GetDrevinaMN()->GetPocetPrvku() != 0) return false;
  const std::string kind = rtl::Trim(GetZAL_DRUH());
  return kind == "1" || kind == "4";
}

// Looks for the small letters only, at any place in the code.
bool TEtaz::GetJeIndex_vxyz() { return ETAZ.find_first_of("vxyz") != std::string::npos; }

int32_t TEtaz::GetPROC_HS() { return CodeListServices().CalcProcentoTODleObmObn(VEK, OBMYTI, OBN_DOBA); }
// -1 means not entered and is replaced by the calculated percentage. An entered 0 is kept.
int32_t TEtaz::GetM_TEZ_PROC() { return M_TEZ_PROC == -1 ? GetPROC_HS() : M_TEZ_PROC; }

std::string TEtaz::GetODVOZ_TEZ() {
  // With this switch the management set alone decides, and none of the stand's or group's signs
  // below are looked at.
  if (ModelSwitches().ODVOZ_TEZzHS) return GetODVOZ_TEZzHS();
  TPorostniSkupina* group = OwnerPorostniSkupina();
  // The stand is reached through the group, so without a group there is nothing to check and the
  // default "D" holds.
  if (!group) return "D";
  if (TPorost* stand = group->OwnerPorost()) {
    // A category matches by its beginning once blanks are removed, so "21" and "21a" both give
    // "I". One such row is enough.
    if (TLesniMnozina* rows = stand->GetKategorie1MN())
      for (TElement* e : rows->Prvky())
        if (RemoveSpaces(static_cast<TKategorie1*>(e)->KATEGORIE).rfind("21", 0) == 0) return "I";
    if (TLesniMnozina* rows = stand->GetZvlStMN())
      for (TElement* e : rows->Prvky()) {
        const int32_t status = DigitsToInt(RemoveSpaces(static_cast<TZvlSt*>(e)->ZVL_STATUT));
        if (status == 6 || status == 10 || status == 11) return "I";
        if (status == 2) {  // the unit's version is asked only here
          TLHC* unit = OwnerLHC();
          // Status 2 counts unless the unit says VerzeProLomav. A storey without a unit is treated
          // like one whose unit does not say so.
          if (!(unit && unit->VerzeProLomav)) return "I";
        }
      }
  }
  // The group's published values, read as their texts are.
  if (!NonZeroDigitsOnly(group->GetNPR_KOD()).empty()) return "I";
  // A code's digits read as a number: its size without the sign; the one
  // whose digits do not fit reads as 0.
  auto digits = [](int32_t code) { return code == std::numeric_limits<int32_t>::min() ? 0 : (code < 0 ? -code : code); };
  // Any code other than 0 counts here, but the next two must be exactly 1 without the sign: a code
  // of -3 gives "I" here and would not below.
  if (digits(group->PR_KOD) > 0) return "I";
  if (digits(group->CHKO_Z_KOD) == 1) return "I";
  if (digits(group->NP_Z_KOD) == 1) return "I";
  return "D";
}

bool TEtaz::GetMusiBytDTO() {
  // Under 80 years any final felling, by volume or by area, is enough.
  if (VEK < 80 && (GetEtaz_TO() > 0 || TO_P > 0.001)) return true;
  const int32_t reason = DigitsToInt(TO_DUVOD);
  // At 80 years or more the reason or the size decides: reasons 1 to 6, or an area above 1.001, so
  // exactly 1.00 does not count. Age 90 with reason 7 and 0.80 gives false.
  return (reason >= 1 && reason <= 6) || TO_P > 1.001;
}

// ---------------------------------------------------------------- texts

std::string TEtaz::GetPopisZast() {
  std::string text;
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) text += row->DR_ZKR + std::to_string(row->ZAST) + ", ";
  // Each species adds ", " at its end, so the last two characters are cut: "SM60, BK40, " becomes
  // "SM60, BK40". Without rows there is nothing to cut.
  if (!text.empty()) text.resize(text.size() - 2);
  return text;
}

std::string TEtaz::GetPopisBonVekZakmZast() {
  // The site class comes from the current species row, not from the whole storey. Without a
  // current row its place stays empty and the text begins with a blank.
  TDrevina* current = GetDrevina();
  const std::string bon = current ? std::to_string(current->BON_A) : std::string();
  return bon + " " + std::to_string(VEK) + " " + std::to_string(ZAKM) + " " + GetPopisZast();
}

std::string TEtaz::GetETAZzkrPopis() {
  // One species of 100 % gives "V80Z9  SM 100%D30H28". The two blanks arise because the head ends
  // with one and each species starts with one.
  std::string text = "V" + std::to_string(VEK) + "Z" + std::to_string(ZAKM) + " ";
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN()))
    text += " " + row->DR_ZKR + " " + std::to_string(row->ZAST) + "%" + "D" + std::to_string(row->TLOUSTKA) + "H" +
            std::to_string(row->VYSKA);
  return text;
}

std::string TEtaz::GetPlanovanyZasah() {
  std::string text;
  if (PRO_P > 0.001) text += "prořezávka,";
  if (TV_P > 0.001) text += "probírka " + std::to_string(GetEtaz_TV()) + " m3,";
  // The final felling is recognized by its method, not by its area, so it may appear with 0 m3.
  if (!GetTO_ZPUSOB().empty()) text += GetTO_ZPUSOB_JenomNazev() + " " + std::to_string(GetEtaz_TO()) + " m3,";
  const std::string kind = GetZAL_DRUH();
  if (!kind.empty() && kind != "0" && kind != "-") text += "zalesnění " + GetZAL_DRUH_JenomNazev() + ",";
  // Each part ends with a comma, so the last one is dropped: "prořezávka,probírka 35 m3".
  if (!text.empty()) text.pop_back();
  return text;
}

std::string TEtaz::GetZalesneniDoPece() {
  std::string text;
  for (TZalesneni* row : Elements<TZalesneni>(GetZalesneniMN()))
    text += row->GetZAL_DR() + " " + std::to_string(row->ZAL_DR_P) + "%, ";
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

// One pass through cleaning, thinning and final felling; each replaces the
// urgency of the one before unless that one was 1, which is final.
std::string TEtaz::GetNalehavostProPlanPece() {
  // -1 means that no intervention was found. It fails the range test at the end and gives an empty
  // text.
  int32_t urgency = -1;
  // A storey without age and species rows starts at 1, so no later step can change it.
  if (VEK == 0 && GetDrevinaMN()->GetPocetPrvku() == 0) urgency = 1;
  if (urgency != 1 && PRO_P > 0.001) urgency = DigitsToInt(PRO_NAL);
  // The test looks at the stored code, not at its kCare value. A cleaning with 5, which alone
  // would give "1", is replaced by a thinning with 2, and the result is "2".
  if (urgency != 1 && TV_P > 0.001) urgency = DigitsToInt(TV_NAL);
  if (urgency != 1 && !GetTO_ZPUSOB().empty()) urgency = DigitsToInt(GetTO_NAL());
  static constexpr const char* kCare[6] = {"3", "1", "2", "3", "2", "1"};
  return urgency >= 0 && urgency <= 5 ? kCare[urgency] : std::string();
}

std::string TEtaz::GetCeleOznaceni() {
  TPorostniSkupina* group = OwnerPorostniSkupina();
  // Used in messages, so it works without a group too: the group's part is then empty and the
  // storey code still appears.
  return (group ? group->GetCeleOznaceni() : std::string()) + " Etáž: " + ETAZ;
}
