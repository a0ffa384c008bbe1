// The small rows under a stand and their sets: categories, special statuses,
// organisation levels, repeated numbers, the area table by cadastral area,
// descriptive texts, and the sums and share corrections of the species and
// planting sets.
#include <algorithm>
#include <cmath>

#include "PlanElements.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/StringList.h"
#include "rtl/Text.h"

using plan::Elements;

namespace {

// Empty pieces between separators are kept but an empty tail is dropped: "a//b/" split at "/"
// gives "a", "" and "b", and an empty text gives nothing. The separator must not be empty, because
// start would then never move on.
std::vector<std::string> SplitPieces(const std::string& text, const std::string& separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = text.find(separator, start);
    if (p == std::string::npos) {
      if (start < text.size()) out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + separator.size();
  }
}

// The short designation of the stand that holds a row.
std::string StandShortDesignation(TPorost* stand) { return stand ? stand->GetCeleOznaceniKratce() : std::string(); }

// The first row with the largest value (later equal values do not win).
template <class E, class F>
E* FirstMax(const std::vector<E*>& rows, F value) {
  E* best = nullptr;
  for (E* r : rows)
    if (!best || value(r) > value(best)) best = r;
  // Null only for an empty list, so a caller either tests the result or rules out an empty list
  // beforehand.
  return best;
}

}  // namespace

// ---------------------------------------------------------------- categories

TPorost* TKategorie1::OwnerPorost() { return static_cast<TPorost*>(FindNearestOwnerOfClass(TPorost::StaticClass())); }

int32_t TKategorie1::GetKAT_SPEC() {
  TPorost* stand = OwnerPorost();
  return stand ? stand->KAT_SPEC : 0;
}

std::string TKategorie1::GetCeleOznaceni() { return StandShortDesignation(OwnerPorost()) + " Ktg: " + KATEGORIE; }

// Only the first category counts here, however many overlap; a set without one gives 0.
int32_t TKategorie1MN::GetKATEGORIEint() {
  TKategorie1* first = At(0);
  return first ? KategorieCodeToInt(first->KATEGORIE) : 0;
}

std::string TKategorie1MN::GetKategorieVcetnePrekryvu() { return JoinOf<TKategorie1>("KATEGORIE", &TKategorie1::KATEGORIE, "/"); }
std::string TKategorie1MN::GetKategorieVcetnePrekryvuSMezerama() {
  return JoinOf<TKategorie1>("KATEGORIE", &TKategorie1::KATEGORIE, " ");
}

// The set is emptied first, so what it holds afterwards comes from the text alone. Names and
// KATEGORIE are filled from the same text and must be given the same separator.
void TKategorie1MN::Rebuild(const std::string& text, const std::string& separator) {
  VymazVse();
  SetNamesFromList(text, separator);
  SetPropertyFromList("KATEGORIE", text, separator);
}

void TKategorie1MN::SetNovaKategorieVcetnePrekryvu(const std::string& text) { Rebuild(text, "/"); }
void TKategorie1MN::SetNovaKategorieVcetnePrekryvuSCarkama(const std::string& text) { Rebuild(text, ","); }

// ---------------------------------------------------------------- special statuses

TPorost* TZvlSt::OwnerPorost() { return static_cast<TPorost*>(FindNearestOwnerOfClass(TPorost::StaticClass())); }

namespace {
// Serves both name getters, which differ only in the table they pass. The row is sought by Kod and
// its POPIS is the name; without a code list the name is empty.
std::string StatusName(TZvlSt* status, const char* table) {
  tciselnik* ciselnik = status->GetCiselnik();
  if (!ciselnik) return {};
  std::string name;
  LookupTableValue(CodeListTable(ciselnik, table), "Kod", status->ZVL_STATUT, name, false, "POPIS");
  return name;
}
}  // namespace

std::string TZvlSt::GetZVL_STATUT_nazev() { return StatusName(this, "tb_ZVL_Stat"); }
std::string TZvlSt::GetZVL_STATUT_nazevZkr() { return StatusName(this, "tb_ZVL_StatZkr"); }

// Only the exact code "29" is ever exchanged: it becomes "53" unless the row has an owning unit
// with ExportProDAZ set.
std::string TZvlSt::GetZVL_STATUT_P() {
  if (ZVL_STATUT != "29") return ZVL_STATUT;
  TLHC* unit = OwnerLHC();
  return unit && unit->ExportProDAZ ? ZVL_STATUT : std::string("53");
}

// Gives each code once per set: a row whose code already came from an earlier row returns an empty
// string. Codes are compared after the exchange in GetZVL_STATUT_P, so when 29 is exchanged, a
// "53" followed by a "29" gives "53" and then "".
std::string TZvlSt::GetZVL_STATUT_XML() {
  const std::string own = GetZVL_STATUT_P();
  if (TLesniMnozina* set = OwnerMnozina())
    for (TElement* e : set->Prvky()) {
      // Only the rows before this one are compared, so the first of several equal codes keeps its
      // value.
      if (e == this) break;
      if (static_cast<TZvlSt*>(e)->GetZVL_STATUT_P() == own) return {};
    }
  return own;
}

// The four listed numbers are moved below zero and the rest pass unchanged: 2 becomes -48 and 11
// becomes -39, while 12 stays 12.
int32_t TZvlSt::GetCisloZvlStInduktDopredu() {
  const int32_t n = DigitsToInt(ZVL_STATUT);
  return n == 2 || n == 6 || n == 10 || n == 11 ? n - 50 : n;
}

std::string TZvlSt::GetCeleOznaceni() { return StandShortDesignation(OwnerPorost()) + " zvl.st.: " + ZVL_STATUT; }

std::string TZvlStMN::GetZvlStVcetnePrekryvu() { return JoinOf<TZvlSt>("ZVL_STATUT", &TZvlSt::ZVL_STATUT, "/"); }

void TZvlStMN::Rebuild(const std::string& text, const std::string& separator) {
  VymazVse();
  SetNamesFromList(text, separator);
  SetPropertyFromList("ZVL_STATUT", text, separator);
}

void TZvlStMN::SetNovaZvlStVcetnePrekryvu(const std::string& text) { Rebuild(text, "/"); }
void TZvlStMN::SetNovaZvlStVcetnePrekryvuSCarkama(const std::string& text) { Rebuild(text, ","); }

void TZvlStMN::SetZvlStVcetnePrekryvuBezMazani(const std::string& text) {
  // The existing statuses wait in a set of their own while the new ones are made.
  TZvlStMN kept;
  for (TElement* e : Prvky()) {
    SetElementToRemove(e);
    kept.SetNextElement(e);
  }
  // Rebuild empties this set, so the old statuses must already have been moved out or they would
  // go with it.
  Rebuild(text, "/");
  for (TElement* e : kept.Prvky()) {
    // Each status leaves the waiting set before it rejoins this one, so it is not held by both.
    // The old statuses rejoin after the new ones, and nothing here drops an old status that equals
    // a new one.
    kept.SetElementToRemove(e);
    SetNextElement(e);
  }
}

// What stays is decided by the current colour of the ZVL_STATUT cell, not by a stored mark, so a
// change to how that colour is chosen also changes which statuses are freed here.
void TZvlStMN::KeepEnteredOnly() {
  for (TZvlSt* status : Elements<TZvlSt>(this))
    if (!IsModraBarva(status->GetUklBarva("ZVL_STATUT"))) FreeElement(status);
}

void TPorost::RemoveUnprintedZvlSt() {
  TZvlStMN* set = GetZvlStMN();
  for (TZvlSt* status : Elements<TZvlSt>(set)) {
    const int32_t n = DigitsToInt(status->ZVL_STATUT);
    // The bounds are inclusive: 13 and 28 are taken out, while 14 and 27 stay.
    const bool unprinted = (n >= 1 && n <= 13) || (n >= 28 && n <= 31) || n == 44 || n == 45 || (n >= 55 && n <= 57);
    // Out of the set only: the stand's stored statuses are not deleted.
    if (unprinted) set->FreeElement(status);
  }
}

// ---------------------------------------------------------------- organisation levels

std::string TOrg_Uroven::GetCeleOznaceni() {
  return StandShortDesignation(OwnerPorost()) + " Org_U: " + std::to_string(ORG_UROVEN);
}

// ---------------------------------------------------------------- repeated numbers

void TNasobny_VlastnikMN::PridejCislo(const std::string& text) {
  if (text == "VymazVse") {
    VymazVse();
    return;
  }
  // Blank text adds nothing, so SetJoined can pass on empty pieces. The method of the same name in
  // TNasobny_LongIntMN has no such test, and there SetJoined drops them itself.
  if (rtl::Trim(text).empty()) return;
  // Converted before the comparison, so a repeat is recognised by its number and not by its
  // spelling.
  const int32_t number = DigitsToInt(text);
  for (TNasobny_Vlastnik* e : Elements<TNasobny_Vlastnik>(this))
    if (e->CISLO_TEL == number) return;
  auto* e = new TNasobny_Vlastnik;
  SetNextElement(e);
  e->SetCISLO_TEL(number);
}

// The text "VymazVse" is a command that empties the set. Any other text is converted to a number,
// which is added only if no element has it yet.
void TNasobny_LongIntMN::PridejCislo(const std::string& text) {
  if (text == "VymazVse") {
    VymazVse();
    return;
  }
  const int32_t number = DigitsToInt(text);
  for (TNasobny_LongInt* e : Elements<TNasobny_LongInt>(this))
    if (e->CISLO_LongInt == number) return;
  auto* e = new TNasobny_LongInt;
  // Named before it joins, so that the set's remembered name is the designation.
  e->SetName(std::to_string(number));
  SetNextElement(e);
  e->SetCISLO_LongInt(number);
}

// The separator goes before every number but the first: 12 and 7 joined with "/" give "12/7", and
// an empty set gives an empty string.
std::string TNasobny_VlastnikMN::GetJoined(const std::string& separator) {
  std::string out;
  for (TNasobny_Vlastnik* e : Elements<TNasobny_Vlastnik>(this))
    out += (out.empty() ? "" : separator) + std::to_string(e->CISLO_TEL);
  return out;
}

std::string TNasobny_LongIntMN::GetJoined(const std::string& separator) {
  std::string out;
  for (TNasobny_LongInt* e : Elements<TNasobny_LongInt>(this))
    out += (out.empty() ? "" : separator) + std::to_string(e->CISLO_LongInt);
  return out;
}

// Rebuilds the set even when the text is unchanged. Repeated numbers collapse in PridejCislo:
// "5,5,8" split at "," leaves 5 and 8.
void TNasobny_VlastnikMN::SetJoined(const std::string& text, const std::string& separator) {
  VymazVse();
  for (const std::string& piece : SplitPieces(text, separator)) PridejCislo(piece);
}

void TNasobny_LongIntMN::SetJoined(const std::string& text, const std::string& separator) {
  // Blanks go before both the comparison and the split, so the separator must not contain any.
  const std::string compact = RemoveSpaces(text);
  // A text that matches the present numbers leaves the existing elements in place instead of
  // deleting and making them again.
  if (compact == GetJoined(separator)) return;
  VymazVse();
  for (const std::string& piece : SplitPieces(compact, separator))
    if (!piece.empty()) PridejCislo(piece);
}

// ---------------------------------------------------------------- descriptive texts

void ImportPopisTexts(TOddeleni* division, TOwPopisTextMN* texts) {
  if (!division || !texts) return;
  const std::string blank(22, ' ');
  const std::string labels[8] = {"Popis porostu: ",      blank, blank, "Zdravotní stav: ", "Plán hosp.opatření: ",
                                 blank, "Perspektivní záměr: ", blank};
  const std::vector<TOwPopisText*> records = Elements<TOwPopisText>(texts);
  TRefusedRows refused;  // the stands of several texts, told once
  for (TDilec* compartment : Elements<TDilec>(division->GetDilecMN()))
    for (TPorost* stand : Elements<TPorost>(compartment->GetPorostMN())) {
      TOwPopisText* found = nullptr;
      for (TOwPopisText* record : records) {
        // Records are matched by division and compartment alone, so the stands of one compartment
        // all receive the same record.
        if (record->GetODD() != division->ODD || record->GetPORDIL() != compartment->DIL) continue;
        // The first matching record is the one used; each further match is only reported.
        if (found) {
          TellRefused("Pro porost " + stand->GetCeleOznaceni() + " se vyskytuje více textů.");
          continue;
        }
        found = record;
      }
      if (!found) continue;
      // The eight lines are added to whatever the stand text already holds, so a second import
      // would add them once more.
      TStringList* text = stand->GetPOR_TEXT();
      for (int line = 1; line < 9; ++line) text->Add(labels[line - 1] + found->Lines[line]);
    }
}

// ---------------------------------------------------------------- area table by cadastral area

void TPorost::BuildKatastrTable() {
  TFPole* table = GetFPole();
  // Setting the count to 0 is what empties the table: FindKatastrRow looks no further than this
  // count, so rows left from an earlier build are ignored until they are overwritten.
  PocetKatastruVTabulce = 0;
  for (TPorostniSkupina* group : Elements<TPorostniSkupina>(GetPorostniSkupinaMN())) {
    const std::string code = std::to_string(group->KU_KOD);
    const int32_t row = FindKatastrRow(code);
    // Rows are numbered from 1, which leaves 0 free to mean not found. Groups with codes 600, 700,
    // 600 and areas 1.5, 2, 0.5 end as two rows, 600 with 2 and 700 with 2.
    if (row > 0) {
      AccumulateArea(table->GetRow(row)->ProPlocha, group->GetPlocha());
      continue;
    }
    TRadekPole* fresh = table->GetRow(++PocetKatastruVTabulce);
    fresh->SetKlasifikator(code);
    // Assigned and not added, because the reused row may still hold the area of an earlier build.
    fresh->ProPlocha = group->GetPlocha();
  }
}

int32_t TPorost::FindKatastrRow(const std::string& code) {
  TFPole* table = GetFPole();
  for (int32_t i = 1; i <= PocetKatastruVTabulce; ++i)
    if (TRadekPole* row = table->GetRow(i); row && row->Klasifikator == code) return i;
  return 0;
}

// The row is chosen by PoradiAktualnihoKatastruZeSkupin, so BuildKatastrTable must have run and
// that position must be set before this is asked. The name and the area of the current cadastral
// area depend on the same position.
std::string TPorost::GetKatastrZeSkupin() {
  TRadekPole* row = GetFPole()->GetRow(PoradiAktualnihoKatastruZeSkupin);
  return row ? row->Klasifikator : std::string();
}

std::string TPorost::CadastralAreaName() {
  tciselnik* ciselnik = GetCiselnik();
  if (!ciselnik) return {};
  const std::string code = GetKatastrZeSkupin();
  // Codes of cadastral areas have up to eight digits; longer ones are cadastres.
  const char* table = DigitsToInt(code) < 10000001 ? "tb_KU6a" : "tb_Katastry";
  std::string name;
  LookupTableValue(CodeListTable(ciselnik, table), "Kod", code, name, false, "POPIS");
  return name;
}

double TPorost::GetPlochaKatastruZeSkupin() {
  TRadekPole* row = GetFPole()->GetRow(PoradiAktualnihoKatastruZeSkupin);
  return row ? row->ProPlocha : 0;
}

// ---------------------------------------------------------------- species and planting sets

namespace {
// Rows are split by GetJehlicnaty alone, so for one column the sum with true and the sum with
// false together cover every row once.
template <class F>
int32_t SumSpecies(TDrevinaMN* set, bool conifers, F value) {
  int32_t sum = 0;
  for (TDrevina* row : Elements<TDrevina>(set))
    if (row->GetJehlicnaty() == conifers) sum += value(row);
  return sum;
}
}  // namespace

int32_t TDrevinaMN::GetTV_jehlicnata() { return SumSpecies(this, true, [](TDrevina* r) { return r->DR_TV; }); }
int32_t TDrevinaMN::GetTO_jehlicnata() { return SumSpecies(this, true, [](TDrevina* r) { return r->DR_TO; }); }
int32_t TDrevinaMN::GetTV_listnata() { return SumSpecies(this, false, [](TDrevina* r) { return r->DR_TV; }); }
int32_t TDrevinaMN::GetTO_listnata() { return SumSpecies(this, false, [](TDrevina* r) { return r->DR_TO; }); }

void TDrevinaMN::ComputePLOCHA_DREVINY() {
  auto* storey = dynamic_cast<TEtaz*>(FindNearestOwnerOfClass(TEtaz::StaticClass()));
  // A set outside any storey works with area 0, which brings all its rows to 0.
  const double area = storey ? storey->ETAZ_PP : 0;
  std::vector<TDrevina*> rows = Elements<TDrevina>(this);
  double sum = 0;
  for (TDrevina* row : rows) {
    // ZAST is a percentage, so area times ZAST is the row's area in hundredths; it is rounded to a
    // whole number and divided back to two decimals. An area of 0.25 with two shares of 50 gives
    // 12.5, rounded to 12, so 0.12 for each row.
    row->PLOCHA_DREVINY = static_cast<double>(rtl::RoundHalfEven(area * row->ZAST)) / 100;
    sum += row->PLOCHA_DREVINY;
  }
  // The first row with the largest area takes the whole difference, so that the rows add up to the
  // storey's area: in the case of two rows of 0.12 under 0.25, the first becomes 0.13. Shares that
  // do not total 100 have their gap settled here too.
  if (TDrevina* largest = FirstMax(rows, [](TDrevina* r) { return r->PLOCHA_DREVINY; }))
    largest->PLOCHA_DREVINY += area - sum;
}

namespace {
// The row of the largest share (the last of equal ones) gives 1 to every row without one.
template <class E, class M>
void GiveZeroRowsOne(const std::vector<E*>& rows, M share) {
  E* donor = nullptr;
  for (E* r : rows)
    if (!donor || r->*share >= donor->*share) donor = r;
  if (!donor || donor->*share <= 0) return;  // nothing to give
  // The total is unchanged, since each 1 given is taken from the donor: 60, 0, 40, 0 becomes 58,
  // 1, 40, 1.
  for (E* r : rows)
    if (r != donor && r->*share == 0) {
      r->*share = 1;
      donor->*share -= 1;
    }
}
}  // namespace

void TDrevinaMN::NoZeroShares() { GiveZeroRowsOne(Elements<TDrevina>(this), &TDrevina::ZAST); }
void TZalesneniMN::NoZeroShares() { GiveZeroRowsOne(Elements<TZalesneni>(this), &TZalesneni::ZAL_DR_P); }

int32_t TZalesneniMN::GetProcentoZalesneni() {
  double sum = 0;
  for (TZalesneni* row : Elements<TZalesneni>(this)) sum += row->ZAL_DR_P;
  return static_cast<int32_t>(rtl::RoundHalfEven(sum));
}

double TZalesneniMN::GetPl_Listnata() {
  double sum = 0;
  for (TZalesneni* row : Elements<TZalesneni>(this))
    if (!row->GetJehlicnaty()) AccumulateArea(sum, row->ZAL_P);
  return sum;
}

double TZalesneniMN::GetPl_Jehlicnata() {
  double sum = 0;
  for (TZalesneni* row : Elements<TZalesneni>(this))
    if (row->GetJehlicnaty()) AccumulateArea(sum, row->ZAL_P);
  return sum;
}

void TZalesneniMN::SharesFromAreas() {
  std::vector<TZalesneni*> rows = Elements<TZalesneni>(this);
  double area = 0;
  for (TZalesneni* row : rows) area += row->ZAL_P;
  // A total this small leaves the shares as they are. This keeps the division below away from zero
  // and also guarantees at least one row, so FirstMax cannot return null.
  if (area <= 0.001) return;
  int32_t shares = 0;
  for (TZalesneni* row : rows) {
    row->ZAL_DR_P = static_cast<int32_t>(rtl::RoundHalfEven(row->ZAL_P / area * 100));
    shares += row->ZAL_DR_P;
  }
  TZalesneni* largest = FirstMax(rows, [](TZalesneni* r) { return r->ZAL_DR_P; });
  // Rounding can miss 100, and the first largest share takes the difference: three equal areas
  // give 33 each, 99 together, and end as 34, 33, 33.
  largest->ZAL_DR_P += 100 - shares;
}

namespace {
// The planting area the storey's cells show.
double StoreyPlantingArea(TEtaz* storey) { return storey->GetZAL_P_TAX(); }
}  // namespace

// Takes the areas as settled and corrects the shares; BalanceZalesneniAreas does the reverse.
void TEtaz::RoundZalesneniShares() {
  std::vector<TZalesneni*> rows = Elements<TZalesneni>(GetZalesneniMN());
  double area = 0;
  int32_t shares = 0;
  for (TZalesneni* row : rows) {
    area += row->ZAL_P;
    shares += row->ZAL_DR_P;
  }
  // The shares are touched only when the row areas already agree with the storey's planting area.
  // The test for no rows also protects the use of FirstMax below.
  if (rows.empty() || !SameFloat(3, area, StoreyPlantingArea(this))) return;
  TZalesneni* largest = FirstMax(rows, [](TZalesneni* r) { return r->ZAL_DR_P; });
  largest->ZAL_DR_P += 100 - shares;
  largest->BylEditovan = true;
}

void TEtaz::BalanceZalesneniAreas() {
  std::vector<TZalesneni*> rows = Elements<TZalesneni>(GetZalesneniMN());
  double area = 0;
  int32_t shares = 0;
  for (TZalesneni* row : rows) {
    area += row->ZAL_P;
    shares += row->ZAL_DR_P;
  }
  const double wanted = StoreyPlantingArea(this);
  // The areas are corrected only when the shares total exactly 100 and the areas still differ from
  // the storey's.
  if (rows.empty() || shares != 100 || SameFloat(3, area, wanted)) return;
  TZalesneni* largest = FirstMax(rows, [](TZalesneni* r) { return r->ZAL_P; });
  // The difference may have either sign. With 1.00 wanted and three rows of 0.33, the first row
  // becomes 0.34.
  largest->ZAL_P += wanted - area;
  largest->BylEditovan = true;
}

bool TZalesneni::GetJehlicnaty() { return IsJehlicnaty(ZAL_DR); }
