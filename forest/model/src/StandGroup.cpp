// The stand group: its designation, area changes that reach the storeys,
// the note with its NMD and DTO sections, codes and names, interventions
// loaded from the GIS felling table, the operations on its storeys and the
// mark by the national park's directive.
#include <algorithm>
#include <utility>

#include "PlanElements.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::Elements;
using plan::LookupName;

namespace {

// The longest note the store keeps.
constexpr size_t kMaxGroupNote = 1024;

// Values at or below this count as no area.
constexpr double kGroupNoArea = 0.001;

const std::string kNoteNmd = "NMD:";
const std::string kNoteDto = "DTO:";

// The part of the note after the first `marker` up to the first following `other`.
std::string NoteSection(const std::string& note, const std::string& marker, const std::string& other) {
  // A missing marker gives an empty section. The end is sought only after the marker, so the two
  // sections may stand in either order: from "x NMD:a DTO:b" the NMD section is "a " and the DTO
  // section "b". The spaces around the text are kept.
  const size_t at = note.find(marker);
  if (at == std::string::npos) return {};
  std::string rest = note.substr(at + marker.size());
  const size_t end = rest.find(other);
  return end == std::string::npos ? rest : rest.substr(0, end);
}

// The cell colour of a cleared value goes back to the default.
void ResetClearedColours(TObecnyLesniPrvek* e, std::initializer_list<const char*> props) {
  if (!e->HasVlastnosti()) return;
  for (const char* prop : props) e->SetUklBarva(prop, kColourDefault);
}

// The slot of the felling table's intervention areas that a hatching code selects; -1 for none.
int InterventionSlot(int32_t srafa) {
  struct Code {
    int32_t srafa;
    int slot;
  };
  // Many codes share a slot, for example 31006, 31106 and 31109 all select slot 1. The slots run
  // from 0 to 4 and index PlochyZasahu directly, so a new slot here needs room in that array too.
  static constexpr Code kCodes[] = {
      {1, 0},     {31002, 0}, {31003, 0}, {31005, 0}, {31020, 0}, {31030, 0}, {31050, 0}, {31052, 0},
      {31053, 0}, {31054, 0}, {31102, 0}, {31103, 0}, {31105, 0}, {31107, 0}, {31202, 0}, {31203, 0},
      {31205, 0}, {31006, 1}, {31106, 1}, {31109, 1}, {31004, 2}, {31014, 2}, {31041, 2}, {31104, 2},
      {31110, 2}, {31046, 3}, {31108, 4}, {31320, 4}, {31330, 4}, {31350, 4}};
  for (const Code& code : kCodes)
    if (code.srafa == srafa) return code.slot;
  // Callers must test for -1 before indexing: the getter then reads 0 and the setter drops the
  // value.
  return -1;
}

// The member pointer picks the field, so one loop serves every area sum of the group. A group
// without storeys sums to 0, which the felling setters take for no area.
double SumOverGroupStoreys(TPorostniSkupina* group, double TEtaz::*value) {
  double sum = 0;
  for (TEtaz* storey : Elements<TEtaz>(group->GetEtazMN())) sum += storey->*value;
  return sum;
}

}  // namespace

// ---------------------------------------------------------------- designation

void TPorostniSkupina::SetPSK(const std::string& value) {
  // The code is normalised first, so the comparison with the present code and the duplicate search
  // both work on the form that gets stored.
  const std::string psk = NormalizePsk(value);
  TLesniMnozina* set = OwnerMnozina();
  // Without an owning set there is nothing to clash with, so the code is taken unchecked and the
  // element is named directly.
  if (!set) {
    PSK = psk;
    SetName("SKUP " + PSK);
    return;
  }
  // Setting the code the group already has must pass. Without the first test the search could find
  // this very group in the set and refuse it as a duplicate.
  if (psk != PSK && set->HasPrvekPodleHodnotyProperty("PSK", psk)) {
    // Told at once, or with the other refusals of a load that reads the group.
    TellRefused("Porostní skupina \"" + psk + "\" už existuje. Stávající skupina nebude přejmenována.", true);
    return;
  }
  PSK = psk;
  plan::RenameInOwningSet(this, PSK);
}

std::string TPorostniSkupina::GetPSK_XML() { return RemoveSpaces(PSK); }

std::string TPorostniSkupina::GetCeleOznaceni() {
  TPorost* stand = OwnerPorost();
  return (stand ? stand->GetCeleOznaceni() : std::string()) + " Skup: " + PSK;
}

std::string TPorostniSkupina::GetCeleOznaceniKratce() {
  TPorost* stand = OwnerPorost();
  return (stand ? stand->GetCeleOznaceniKratce() : std::string()) + RemoveSpaces(PSK);
}

// ---------------------------------------------------------------- area

void TPorostniSkupina::SetPSK_P_TAX(double value) {
  if (value <= kGroupNoArea) return;
  // The old area has to be saved before SetPSK_P replaces it. A value at or below the limit
  // returned earlier, so it leaves StaraPlocha untouched as well.
  StaraPlocha = GetPlocha();
  SetPSK_P(value);
  SetMenitFlags();
  RecalcStoreys();
}

namespace {
// KVAL_P and the area from it; the kept area comes back when the new one is none.
bool AreaFromKvalP(TPorostniSkupina* group, int32_t kvalP) {
  // Read before PrepocitejPlochu, which works on Plocha; afterwards the previous area could no
  // longer be restored.
  const double kept = group->GetPlocha();
  group->KVAL_P = kvalP;
  group->PrepocitejPlochu();
  if (group->Plocha < kGroupNoArea) {
    group->SetPSK_P(kept);
    // False tells the callers to leave the storeys alone, since the group's area is the same as
    // before.
    return false;
  }
  return true;
}
}  // namespace

void TPorostniSkupina::SetPSK_KVAL_Vypocet(int32_t value) {
  if (AreaFromKvalP(this, value)) RecalcStoreys();
}

void TPorostniSkupina::SetPSK_KVAL_BezVypoctu(int32_t value) {
  // The same as SetPSK_KVAL_Vypocet, except that RecalcStocksAndShares is not run on the storeys.
  if (AreaFromKvalP(this, value)) RecalcStoreysWithoutStocks();
}

double TPorostniSkupina::GetPSK_PzEtaz_PP() { return SumOverGroupStoreys(this, &TEtaz::ETAZ_PP); }

int32_t TPorostniSkupina::GetCelZakmZEtazi() {
  // Rounded half to even: a sum of 8.5 gives 8 and 9.5 gives 10.
  return static_cast<int32_t>(rtl::RoundHalfEven(GetEtazMN()->SumOf<TEtaz>("ZAKM", &TEtaz::ZAKM)));
}

// Turns cell colours into flags: a flag is true unless IsModraBarva accepts the colour of its
// cell. Three colours are read from the _TAX cells while the flags carry other names, for example
// TV_P_TAX decides TV_PMenit. SetPSK_P_TAX calls this before the storeys are recalculated.
void TPorostniSkupina::SetMenitFlags() {
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN())) {
    storey->ETAZ_PSMenit = !IsModraBarva(storey->GetUklBarva("ETAZ_PS"));
    storey->PRO_PMenit = !IsModraBarva(storey->GetUklBarva("PRO_P"));
    storey->TV_PMenit = !IsModraBarva(storey->GetUklBarva("TV_P_TAX"));
    storey->TO_PMenit = !IsModraBarva(storey->GetUklBarva("TO_P_TAX"));
    storey->PlochaZalesneniMenit = !IsModraBarva(storey->GetUklBarva("ZAL_P_TAX"));
  }
}

// ETAZ_PP comes last because it is derived from the storeys' ETAZ_PS and ZAKM and from the group's
// area, so it must see their final values.
void TPorostniSkupina::RecalcStoreys() {
  PrepocitejPlochyEtazi();
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN())) storey->RecalcStocksAndShares();
  ComputeETAZ_PP();
}

void TPorostniSkupina::RecalcStoreysWithoutStocks() {
  PrepocitejPlochyEtazi();
  ComputeETAZ_PP();
}

// Bare storeys and storeys beside the others ("A") keep their ETAZ_PS; the
// others share the rest of the group's area by ZAKM x ETAZ_PS, to hundredths;
// the largest takes what rounding left.
void TPorostniSkupina::ComputeETAZ_PP() {
  const std::vector<TEtaz*> storeys = Elements<TEtaz>(GetEtazMN());
  // All values are worked out before the first one is stored. The results are matched to the
  // storeys by index, so both methods must walk the same storeys in the same order.
  const std::vector<double> computed = ComputedETAZ_PP();
  for (size_t i = 0; i < storeys.size(); ++i) storeys[i]->ETAZ_PP = computed[i];
  MarkAllEdited();
}

// Only computes and changes no storey. Example: area 10, an "A" storey with ETAZ_PS 1, and two
// others with ETAZ_PS 6 and 3 and ZAKM 8 and 4. The weight is 48 + 12 = 60 and 9 is left to share,
// so they get 6 * 9 * 8 / 60 = 7.2 and 3 * 9 * 4 / 60 = 1.8, which with the fixed 1 makes 10.
std::vector<double> TPorostniSkupina::ComputedETAZ_PP() {
  const std::vector<TEtaz*> storeys = Elements<TEtaz>(GetEtazMN());
  // A storey whose bareness cannot be told is not taken for bare.
  auto bare = [](TEtaz* storey) {
    try {
      return storey->GetJeHolina();
    } catch (...) {
      return false;
    }
  };
  auto fixed = [&bare](TEtaz* storey) { return bare(storey) || storey->EtVedle == "A"; };
  double fixedSum = 0, weight = 0;
  for (TEtaz* storey : storeys) {
    if (fixed(storey))
      fixedSum += storey->ETAZ_PS;
    else
      weight += storey->ZAKM * storey->ETAZ_PS;
  }
  const double area = GetPlocha();
  std::vector<double> computed(storeys.size());
  for (size_t i = 0; i < storeys.size(); ++i) {
    TEtaz* storey = storeys[i];
    // The weight is the divisor below. When it is practically zero, as when all storeys are fixed
    // or have ZAKM 0, each storey starts from its own ETAZ_PS instead.
    if (fixed(storey) || weight < kGroupNoArea)
      computed[i] = storey->ETAZ_PS;
    else
      computed[i] = rtl::RoundHalfEven(storey->ETAZ_PS * (area - fixedSum) * storey->ZAKM / weight * 100) / 100.0;
  }
  // The size stands for "none found yet", so an empty group skips the correction below and returns
  // an empty vector.
  size_t largest = computed.size();
  double sum = 0;
  for (size_t i = 0; i < computed.size(); ++i) {
    sum += computed[i];
    if (largest == computed.size() || computed[i] > computed[largest]) largest = i;
  }
  // Makes the values add up to the group's area. Three equal storeys sharing 10 get 3.33 each,
  // 9.99 together, and the first becomes 3.34, as ties go to the earlier one. The largest may also
  // be a fixed storey: a single bare one with ETAZ_PS 4 in a group of 5 comes out as 5.
  if (largest < computed.size()) computed[largest] += area - sum;
  return computed;
}

// ---------------------------------------------------------------- storey codes

std::string TPorostniSkupina::GetPSKzEtaziProKont1() {
  std::string out;
  for (TElement* e : GetEtazMN()->Items()) {
    // The class must be exactly TEtaz; empty places and elements of derived classes are passed
    // over.
    if (!e || &e->ClassType() != &TEtaz::StaticClass()) continue;
    const std::string code = TrimOneTrailingChar(static_cast<TEtaz*>(e)->ETAZ, ' ');
    // Each code is put in front, so the result runs against the order of the set: storeys "1" and
    // "2" give "2/1".
    out = out.empty() ? code : code + "/" + out;
  }
  return out;
}

// Spaces are ignored on both sides. If several storeys match, the last one wins; if none does, the
// result is nullptr.
TEtaz* TPorostniSkupina::FindEtaz(const std::string& text) {
  const std::string wanted = RemoveSpaces(text);
  TEtaz* found = nullptr;
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN()))
    if (RemoveSpaces(storey->ETAZ) == wanted) found = storey;
  return found;
}

int32_t TPorostniSkupina::GetPocetRadkuProPlanPece() {
  int32_t rows = 0;
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN())) {
    const int32_t species = storey->GetDrevinaMN()->GetPocetPrvku();
    // One row for each species and one more for the storey; a storey without species still takes
    // two. Storeys with 3 and 0 species need 4 + 2 = 6 rows.
    rows += species == 0 ? 2 : species + 1;
  }
  return rows;
}

// ---------------------------------------------------------------- note

bool TPorostniSkupina::GetJePritomenNMD_DTO() {
  return PSK_TEXT.find(kNoteNmd) != std::string::npos || PSK_TEXT.find(kNoteDto) != std::string::npos;
}

std::string TPorostniSkupina::GetNMD_Text() { return NoteSection(PSK_TEXT, kNoteNmd, kNoteDto); }
std::string TPorostniSkupina::GetDTO_Text() { return NoteSection(PSK_TEXT, kNoteDto, kNoteNmd); }

std::string TPorostniSkupina::GetPoznamka_Text() {
  if (!GetJePritomenNMD_DTO()) return PSK_TEXT;
  // When only DTO is present, find gives npos and substr keeps the whole note. The second cut then
  // handles a DTO section standing before NMD, so the free text ends at whichever marker comes
  // first.
  std::string free = PSK_TEXT.substr(0, PSK_TEXT.find(kNoteNmd));
  const size_t dto = free.find(kNoteDto);
  return dto == std::string::npos ? free : free.substr(0, dto);
}

void TPorostniSkupina::SetPRIDPOZN(const std::string& value) {
  // Text already found anywhere in the note, the sections included, is not added again. An empty
  // value is found in every string and so changes nothing.
  if (PSK_TEXT.find(value) != std::string::npos) return;
  // The note is rebuilt so that the new text joins the free part and cannot fall into a section.
  // NMD is then written before DTO whatever their former order, and a section holding only spaces
  // is dropped with its marker.
  std::string note = GetPoznamka_Text() + " " + value;
  const std::string nmd = GetNMD_Text(), dto = GetDTO_Text();
  if (!RemoveSpaces(nmd).empty()) note += " " + kNoteNmd + nmd;
  if (!RemoveSpaces(dto).empty()) note += " " + kNoteDto + dto;
  // A note the store cannot hold keeps its old text.
  if (note.size() >= kMaxGroupNote) {
    rtl::ShowMessage("Do poznámky skupiny " + GetCeleOznaceni() + " nelze přidat.");
    return;
  }
  PSK_TEXT = note;
}

// ---------------------------------------------------------------- codes and names

void TPorostniSkupina::SetDAN(const std::string& value) { DAN = rtl::AnsiUpperCase(value); }

std::string TPorostniSkupina::GetSTAN_RADA() {
  const std::string slt = GetSLT();
  // The second character of the SLT code, so "3K" gives "K"; the length test keeps shorter codes
  // from failing.
  return slt.size() < 2 ? std::string() : slt.substr(1, 1);
}

std::string TPorostniSkupina::GetMAJ_KOD() {
  TPorost* stand = OwnerPorost();
  return stand ? stand->MAJ_KOD : std::string();
}

int32_t TPorostniSkupina::GetMAJ_DRUH() {
  TPorost* stand = OwnerPorost();
  return stand ? stand->MAJ_DRUH : 0;
}

std::string TPorostniSkupina::GetTER_TYP_Nazev() { return LookupName(this, "tb_TeTy1", TER_TYP); }
std::string TPorostniSkupina::GetHOSP_ZP_Nazev() { return LookupName(this, "tb_HZ", std::to_string(HOSP_ZP)); }
// DAN is trimmed for the lookup only; the stored code keeps its spaces.
std::string TPorostniSkupina::GetDAN_Nazev() { return LookupName(this, "tb_Dan", rtl::Trim(DAN)); }
std::string TPorostniSkupina::GetPOT_VLAST_Nazev() {
  return LookupName(this, "tb_Pot_vla", std::to_string(KAT_PAR_KOD));
}
std::string TPorostniSkupina::GetTypManag_Nazev() { return LookupName(this, "tb_TypManag", TypManag); }
std::string TPorostniSkupina::GetTYP_STANOVISTE_Nazev() { return LookupName(this, "tb_Biotop", Biotop); }

std::string TPorostniSkupina::GetPocetCastiSlovne() {
  // Czech uses one plural for 2 to 4 and another from 5 up. A single part, or none, gives no text.
  if (PocetCasti >= 2 && PocetCasti <= 4) return std::to_string(PocetCasti) + " části.";
  if (PocetCasti > 4) return std::to_string(PocetCasti) + " částí.";
  return {};
}

// ---------------------------------------------------------------- interventions of the felling table

double TPorostniSkupina::GetSkup_TO_P() { return SumOverGroupStoreys(this, &TEtaz::TO_P); }
double TPorostniSkupina::GetSkup_TV_P() { return SumOverGroupStoreys(this, &TEtaz::TV_P); }
double TPorostniSkupina::GetSkup_PRO_P() { return SumOverGroupStoreys(this, &TEtaz::PRO_P); }
double TPorostniSkupina::GetSkup_TV_PRO_P() { return GetSkup_TV_P() + GetSkup_PRO_P(); }

// Final felling goes into every storey that has one; a group without final
// felling gets it in its oldest storey.
void TPorostniSkupina::SetSkup_TO_P(double value) {
  TEtazMN* storeys = GetEtazMN();
  // A group without any storeys fails this test and goes on to the loop below, which finds
  // nothing, so the value is dropped.
  if (GetSkup_TO_P() <= kGroupNoArea && storeys->GetPocetPrvku() > 0) {
    if (auto* oldest = dynamic_cast<TEtaz*>(storeys->PrvekSMaxHodnotouProperty("VEK"))) {
      oldest->TO_P = value;
      oldest->SetTO_P_ZAL(value);
      oldest->DopoctiKubikyTezby();
    }
    return;
  }
  TEtaz* first = nullptr;
  for (TEtaz* storey : Elements<TEtaz>(storeys)) {
    if (storey->TO_P <= kGroupNoArea) continue;
    // The first storey with felling is held back until the loop ends. The message therefore
    // appears only from the second such storey on, once for each further one.
    if (!first) {
      first = storey;
      continue;
    }
    rtl::ShowMessage(" Ve skupině " + GetCeleOznaceni() +
                     " je mytní těžba ve více etážích. Bude načtena do všech etáží, kde je nenulová plocha TO.");
    // Each storey gets the whole value, not a share: with 0.5 and 0.3 in two storeys, loading 0.8
    // sets both to 0.8.
    storey->TO_P = value;
    storey->DopoctiKubikyTezby();
  }
  if (first) {
    // With several storeys only the first one met also receives TO_P_ZAL.
    first->SetTO_P_ZAL(value);
    first->TO_P = value;
    first->DopoctiKubikyTezby();
  }
}

// Finds the one storey whose area is above the limit, so that a loaded value has a single clear
// place to go. With none or several it tells the user and returns nullptr, which callers must test
// for. Both messages are appended straight to the group's designation and so begin with a space.
TEtaz* TPorostniSkupina::SingleStoreyWith(double TEtaz::*area, const char* noneMessage, const char* severalMessage) {
  if (SumOverGroupStoreys(this, area) <= kGroupNoArea) {
    rtl::ShowMessage(" Ve skupině " + GetCeleOznaceni() + noneMessage);
    return nullptr;
  }
  TEtaz* found = nullptr;
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN())) {
    if (storey->*area <= kGroupNoArea) continue;
    if (found) {
      rtl::ShowMessage(" Ve skupině " + GetCeleOznaceni() + severalMessage);
      return nullptr;
    }
    found = storey;
  }
  return found;
}

void TPorostniSkupina::SetSkup_TV_P(double value) {
  TEtaz* storey = SingleStoreyWith(&TEtaz::TV_P, " neni v Silvarexu předmýtní těžba. Ale v těžební mapě je.",
                                   " je předmýtní těžba ve více etážích. To neumím načíst.");
  if (!storey) return;
  storey->TV_P = value;
  // The species' values are recomputed after TV_P is set, so that they follow the new area.
  for (TDrevina* row : Elements<TDrevina>(storey->GetDrevinaMN())) row->DopoctiTV();
}

void TPorostniSkupina::SetSkup_PRO_P(double value) {
  TEtaz* storey = SingleStoreyWith(&TEtaz::PRO_P, " neni v Silvarexu prořezávka. Ale v těžební mapě je.",
                                   " je prořezávka ve více etážích. To neumím načíst.");
  if (storey) storey->PRO_P = value;
}

void TPorostniSkupina::SetSkup_TV_PRO_P(double) {
  // The value is not stored anywhere; the user is only told that it was left out.
  // SetSkup_PomRek_DomVyst does the same.
  rtl::ShowMessage(" Ve skupině " + GetCeleOznaceni() +
                   " je kombinovaný zásah prořezávka - probírka. To neumím načíst.");
}

void TPorostniSkupina::SetSkup_PomRek_DomVyst(double) {
  rtl::ShowMessage(" Ve skupině " + GetCeleOznaceni() +
                   " je pomístná rekonstrukce nebo domýcení výstavků. To neumím načíst.");
}

double TPorostniSkupina::GetPl_Zasahu_P0135() {
  // The slot depends on the present SRAFA, so SRAFA must be set before the area is read or
  // written. Changing it later makes the same property point at another slot.
  const int slot = InterventionSlot(SRAFA);
  return slot < 0 ? 0 : PlochyZasahu[static_cast<size_t>(slot)];
}

void TPorostniSkupina::SetPl_Zasahu_P0135(double value) {
  const int slot = InterventionSlot(SRAFA);
  if (slot >= 0) PlochyZasahu[static_cast<size_t>(slot)] = value;
}

// ---------------------------------------------------------------- park directive

std::string TPorostniSkupina::ZnakPSKDleVORNA() {
  TParkDirectiveRows* rows = ParkDirectiveRows(GetciselNerionOwnEnt());
  TParkDirectiveRow* row = rows ? rows->FindRow(CIL_HS, LT, DigitsToInt(TypManag)) : nullptr;
  if (!row) {
    rtl::ShowMessage("nenasel Radek RSH");
    return "0";
  }
  // The species' areas in the order they are first met.
  std::vector<std::pair<std::string, double>> areas;
  for (TEtaz* storey : Elements<TEtaz>(GetEtazMN()))
    for (TDrevina* species : Elements<TDrevina>(storey->GetDrevinaMN())) {
      auto it = std::find_if(areas.begin(), areas.end(), [&](const auto& a) { return a.first == species->DR_ZKR; });
      if (it == areas.end()) it = areas.insert(areas.end(), {species->DR_ZKR, 0.0});
      // One such species settles the mark, whatever its area. The return comes before the row's
      // marks are cleared, so they stay as they were.
      if (RemoveSpaces(species->GEN_KLAS) == "D") return "4";
      // ZAST is taken as a percentage of the storey: ETAZ_PS 2 with ZAST 30 adds 0.6. A species
      // growing in several storeys gathers its area in one entry.
      it->second += storey->ETAZ_PS * species->ZAST / 100.0;
    }
  double total = 0;
  for (const auto& entry : areas) total += entry.second;
  // The marks are kept on the directive's row, not in this group, so those left by an earlier
  // evaluation must go before the new shares are marked.
  row->ClearHlDrMarks();
  bool accompanying = false;
  for (const auto& [code, area] : areas) {
    // Without any area every share is 0.
    row->MarkHlDrShare(code, total > 0 ? area / total * 100 : 0.0);
    if (row->HasVDr(code)) accompanying = true;
  }
  if (row->AllHlDrPresent() && accompanying) return "1";
  if (row->AllHlDrHalfPresent()) return "2";
  return "3";
}

void TPorostniSkupina::UpdateZnakPSKDleVORNAInNote() {
  static const std::string kEntry = "ZnakPSKDleVORNA=";
  // The mark is evaluated anew each time. When no directive row is found, the message is shown and
  // "0" is written to the note.
  const std::string entry = kEntry + ZnakPSKDleVORNA() + ";";
  const size_t at = TxtNepis.find(kEntry);
  if (at == std::string::npos) {
    TxtNepis = entry + TxtNepis;
    return;
  }
  const size_t end = TxtNepis.find(';', at);
  // Only the old entry is replaced and the text on both sides stays: "a;ZnakPSKDleVORNA=2;b" with
  // mark 1 becomes "a;ZnakPSKDleVORNA=1;b". If the old entry has no closing semicolon, everything
  // after its start gives way to the new one.
  TxtNepis = TxtNepis.substr(0, at) + entry + (end == std::string::npos ? std::string() : TxtNepis.substr(end + 1));
}

// ---------------------------------------------------------------- operations on a storey

void TEtaz::DopoctiDR_TODrevin() {
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) {
    // The cell's colour decides whether DR_TO may be overwritten; a value in any other colour
    // stays, though its row is still marked as edited.
    if (IsRecomputableColour(row->GetUklBarva("DR_TO")))
      row->DR_TO = rtl::ClampedRound32(row->DR_ZAS_HA * TO_P + row->DR_ZAS_HA * TBH_P * ProcentoTBH / 100.0);
    row->BylEditovan = true;
  }
}

void TEtaz::NastavTVNaZbytek() {
  TV_P = ETAZ_PS - TO_P;
  TV_NAL = "1";
  TV_POC = 1;
}

void TEtaz::ZrusPRO() {
  PRO_P = 0;
  PRO_NAL.clear();
  PRO_POC = 0;
  ResetClearedColours(this, {"PRO_P", "PRO_POC", "PRO_NAL"});
  BylEditovan = true;
}

void TEtaz::ZrusTV() {
  TV_P = 0;
  TV_NAL.clear();
  TV_POC = 0;
  ResetClearedColours(this, {"TV_P", "TV_POC", "TV_NAL"});
  BylEditovan = true;
  // The species carry thinning values of their own, which would otherwise outlive the storey's
  // cancelled thinning.
  VynulujTVDrevin();
}

void TEtaz::VynulujTVDrevin() {
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) {
    row->DR_TV = 0;
    row->N_ProcentoTV = 0;
    row->N_ObjemHaTV = 0;
    ResetClearedColours(row, {"DR_TV", "N_ProcentoTV", "N_ObjemHaTV"});
    row->BylEditovan = true;
  }
}

void TEtaz::NavrhniProbirku() {
  // Thinning is proposed for what final felling leaves: ETAZ_PS 3 and TO_P 1 give 2. If TO_P
  // exceeds ETAZ_PS, the area is 0 and not negative.
  TV_P = std::max(0.0, ETAZ_PS - TO_P);
  TV_NAL = "1";
  TV_POC = 1;
}

void TEtaz::ZrusTO() {
  TO_P = 0;
  TO_NAL.clear();
  TO_DUVOD.clear();
  TO_ZPUSOB.clear();
  ResetClearedColours(this, {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL"});
  BylEditovan = true;
  for (TDrevina* row : Elements<TDrevina>(GetDrevinaMN())) {
    // Tested before DR_TO is cleared, as the old value decides it: only species that had felling
    // are marked as edited here.
    if (row->DR_TO != 0) row->BylEditovan = true;
    row->DR_TO = 0;
    ResetClearedColours(row, {"DR_TO"});
  }
}

void TEtaz::ZrusZalesneni() {
  // The rows are first gathered into a separate vector, because deleting them changes the set
  // being walked. They are then deleted from the last to the first.
  std::vector<TZalesneni*> rows = Elements<TZalesneni>(GetZalesneniMN());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) DeleteZalesneni(*it);
  SetPropValue("ZAL_P_TAX", "0");
  SetPropValue("ZAL_DRUH", "-");
  ResetClearedColours(this, {"ZAL_P_TAX", "ZAL_DRUH"});
  BylEditovan = true;
}
