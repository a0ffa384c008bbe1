// Stock, share and management-set computations of the named-property view.
// They recompute derived values of the current storey and its species rows;
// the cursor rules run them after a value was entered, the conversion program
// over every storey. A computed cell gets the hint background, a hand-entered
// value that was replaced turns yellow, one recomputed after the user agreed
// turns white.
#include "PrezCeleParts.h"

#include <memory>
#include <vector>

#include "codelists/CiselNerion.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "scripting/CondCreator.h"

namespace prezcele {

TLHC& ViewUnit(TLHCPrezCele& v) {
  if (!v.LHC) throw std::logic_error("TLHCPrezCele: the view has no unit (LHC)");
  return *v.LHC;
}

bool IsAquaCell(TObecnyLesniPrvek* element, const char* prop) { return IsModraBarva(element->GetUklBarva(prop)); }

// Besides showing a computed value, this takes the hand-entry mark off the cell, so later tests
// with IsAquaCell no longer treat the value as typed.
void HintCell(TObecnyLesniPrvek* element, const char* prop) { element->SetUklBarva(prop, kColourDefault); }

// "Yes to all" counts as a plain yes for the one question; nothing is remembered for the next.
bool IsYes(int answer) { return answer == rtl::mrYes || answer == rtl::mrYesToAll; }

// 2.5 becomes 2 and 3.5 becomes 4, which differs from std::round on the first.
int32_t RoundEven(double value) { return static_cast<int32_t>(rtl::RoundHalfEven(value)); }

// Tested before the division, since a floating-point division by zero could yield infinity or NaN,
// and converting that to int32_t is undefined.
double NonZeroDivisor(double divisor) {
  if (divisor == 0) throw Exception(rtl::DivisionByZeroText());
  return divisor;
}

// The cast gives nullptr both when there are no code lists and when they are of another type, so
// callers need a single test.
TCiselNerion* ViewCodeLists(TLHCPrezCele& v) {
  return dynamic_cast<TCiselNerion*>(ViewUnit(v).GetciselNerionOwnEnt());
}

// Characters other than digits are skipped and do not end the number: "50 %" gives 50, "1a2" gives
// 12 and "-5" gives 5.
int32_t DigitsNumber(const std::string& text) {
  int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    n = n * 10 + (c - '0');
    // Tested after each digit, so n never grows far enough to overflow 64 bits however long the
    // text is; larger numbers are held at INT32_MAX.
    if (n > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(n);
}

}  // namespace prezcele

namespace {

using namespace prezcele;

template <class E>
std::vector<E*> RowsOf(TLesniMnozina* set) {
  // The rows are gathered before any is worked on, so a caller can change the current element of
  // the set while it goes through the result. The pointers are plain ones: a step must not delete
  // rows still to come.
  std::vector<E*> rows;
  set->ForEachPrvek([&rows](TElement* e) {
    if (auto* row = ExactOrDynamicCast<E>(e)) rows.push_back(row);
  });
  return rows;
}

// Makes every species row of the storey current in turn and runs the step;
// the last row stays current.
template <class F>
void ForEachSpeciesCurrent(TEtaz* storey, F step) {
  TDrevinaMN* set = storey->GetDrevinaMN();
  for (TDrevina* row : RowsOf<TDrevina>(set)) {
    // Must come before the step, because VypoctiBonA, VypoctiZasoby and the conditions find their
    // row through the view's current species and not through an argument.
    set->SetAktualniPrvek(row);
    step(row);
  }
}

// The four stock fields besides the entered one get the hint background.
void CompleteStockSet(TLHCPrezCele& v, const char* entered) {
  TEtaz* storey = ViewUnit(v).AktualniEtazKdyzJe();
  if (!storey) return;
  static const char* const kStockCells[] = {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"};
  for (TDrevina* row : RowsOf<TDrevina>(storey->GetDrevinaMN())) {
    // A row where this cell was not typed by hand has nothing to complete from and stays as it is.
    if (!IsAquaCell(row, entered)) continue;
    // ZAST may be overwritten because the four callers each enter another stock field, never the
    // share itself.
    row->ZAST = row->GetZastoupenizRedukPl();
    // The std::string makes the comparison go by text; two const char pointers would be compared
    // by address.
    for (const char* cell : kStockCells)
      if (std::string(cell) != entered) HintCell(row, cell);
  }
}

// The storey's management set in the unit's list; made current there.
TCisHs* ManagementSetRow(TLHCPrezCele& v, TEtaz* storey) {
  // A missing list and an HS without a row both end in nullptr, and the callers treat the two
  // alike by falling back to fixed values.
  TCiselNerion* lists = ViewCodeLists(v);
  if (!lists) return nullptr;
  TCisHsMN* sets = lists->GetCisHsMN();
  for (TCisHs* row : RowsOf<TCisHs>(sets)) {
    if (row->CISLO_HS == storey->HS) {
      sets->SetAktualniPrvek(row);
      return row;
    }
  }
  return nullptr;
}

// The condition reads through the view, so the species and damage rows current at this moment
// decide the outcome.
bool ConditionHolds(TLHCPrezCele& v, TCondition* condition) { return TestCondition(&v, condition); }

// The management set by the special conditions over the species shares:
// every row whose condition holds adds its share (a row with damage rows
// adds it once, at the first damage row for which a condition held); the
// last condition row whose minimum lies below its total decides, else the
// largest total when it is at least 50; else `hs` stays. The accumulated
// totals stay in the condition rows. A faulty condition raises.
int32_t HsFromSpeciesShares(TLHCPrezCele& v, TEtaz* storey, const std::vector<TSpecPodHSPhs*>& rules, int32_t hs) {
  // conditions[i] belongs to rules[i]. All are created before the first species row is visited, so
  // a text that cannot be turned into a condition raises before any share is added.
  std::vector<std::unique_ptr<TCondition>> conditions;
  for (TSpecPodHSPhs* rule : rules) {
    rule->ZastoupHS = 0;
    conditions.emplace_back(CreateCondition(rule->PodminHS, TExpressionNames::ViewOnly));
  }
  // One share may count for several rules: a row with ZAST 60 that meets two conditions adds 60 to
  // both totals. The result says whether at least one condition held.
  auto addShare = [&](int32_t share) {
    bool any = false;
    for (size_t i = 0; i < rules.size(); ++i) {
      if (!ConditionHolds(v, conditions[i].get())) continue;
      rules[i]->ZastoupHS += share;
      any = true;
    }
    return any;
  };
  ForEachSpeciesCurrent(storey, [&](TDrevina* row) {
    TPoskozeniMN* damage = row->GetPoskozeniMN();
    if (damage->GetPocetPrvku() == 0) {
      addShare(row->ZAST);
      return;
    }
    bool held = false;
    for (TPoskozeni* d : RowsOf<TPoskozeni>(damage)) {
      damage->SetAktualniPrvek(d);
      // The loop goes on after a condition held, but `held` keeps the share from being added again
      // for further damage rows of the same species.
      if (!held) held = addShare(row->ZAST);
    }
  });
  // Must precede rules.front() below, which is undefined on an empty vector.
  if (rules.empty()) return hs;
  bool qualified = false;
  for (TSpecPodHSPhs* rule : rules) {
    // The minimum must be exceeded: with "30" a total of 30 does not qualify and 31 does. There is
    // no break, so when two rules qualify the later one sets hs. A minimum without digits reads as
    // 0.
    if (DigitsNumber(rule->MinZastoupHS) < rule->ZastoupHS) {
      hs = DigitsNumber(rule->UrciHS);
      qualified = true;
    }
  }
  if (qualified) return hs;
  TSpecPodHSPhs* largest = rules.front();
  // The strict comparison keeps the earliest of several equal totals. At the end a largest total
  // of 50 decides and one of 49 leaves hs as it came in.
  for (TSpecPodHSPhs* rule : rules)
    if (rule->ZastoupHS > largest->ZastoupHS) largest = rule;
  return largest->ZastoupHS >= 50 ? DigitsNumber(largest->UrciHS) : hs;
}

}  // namespace

namespace prezcele {

// A site class whose height curves are unknown stays as the row holds it.
void VypoctiBonA(TLHCPrezCele& v) {
  TDrevina* row = ViewUnit(v).GetAktualniDrevinaVzdy();
  const std::optional<int32_t> computed = row->ZnamaBON_AVypoctena();
  // Stops as well when nothing would change, so the row is marked as edited only for a real
  // difference.
  if (!computed || *computed == row->BON_A) return;
  row->BylEditovan = true;
  row->SetBON_A(*computed);
}

void ZeptejSeAVypoctiBonA(TLHCPrezCele& v) {
  TDrevina* row = ViewUnit(v).GetAktualniDrevinaVzdy();
  const std::optional<int32_t> computed = row->ZnamaBON_AVypoctena();
  if (!computed || *computed == row->BON_A) return;
  const std::string line = "Mám u dřeviny " + row->GetDR_ZKR() + "znovu vypočítat bonitu, přestože byla zadána ručně?";
  // Any answer other than yes leaves both the value and its hand-entry colour, so the question can
  // come again on the next run.
  if (!IsYes(rtl::AskQuestion3("Dotaz", line, "", "", false))) return;
  row->BylEditovan = true;
  row->SetBON_A(*computed);
  // White replaces aqua, so the next run over the storey takes this row through VypoctiBonA
  // without a question.
  row->SetUklBarva("BON_A", clWhite);
}

void ZeptejSeAVypoctiVsechnyBonAvEtazi(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  // The result is not used; the call takes the current species always, so even an empty storey has
  // a row for the loop.
  unit.GetAktualniDrevinaVzdy();
  ForEachSpeciesCurrent(unit.GetAktualniEtazVzdy(), [&](TDrevina* row) {
    if (IsAquaCell(row, "BON_A"))
      ZeptejSeAVypoctiBonA(v);
    else
      VypoctiBonA(v);
  });
}

void VypoctiZasoby(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  if (unit.GetAktualniEtazVzdy()->GetDrevinaMN()->GetPocetPrvku() == 0) return;
  TDrevina* row = unit.AktualniDrevinaVzdyN();
  // The stock goes first, so that DopoctiDR_TO and DopoctiTV start from a row whose stock is
  // already computed.
  row->VypoctiZasoby();
  row->DopoctiDR_TO();
  row->DopoctiTV();
}

void Zasoba_z_TL_ST(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  if (unit.GetAktualniEtazVzdy()->GetDrevinaMN()->GetPocetPrvku() == 0) return;
  TDrevina* row = unit.AktualniDrevinaVzdyN();
  row->SumStockClasses();
  row->VypoctiZasoby();
}

void VypoctiVsechnyZasobyvEtazi(TLHCPrezCele& v) {
  ForEachSpeciesCurrent(ViewUnit(v).GetAktualniEtazVzdy(), [&](TDrevina*) {
    // Both the test and the computation work on the row the loop has just made current. A row with
    // conflicting entries is reported and left uncomputed, and the loop carries on with the next.
    if (KonfliktBarevVZasobach(v) == 0)
      VypoctiZasoby(v);
    else
      OzviSeNaKonfliktBarev(v);
  });
}

void DopoctiPoDR_ZAS_CEL(TLHCPrezCele& v) { CompleteStockSet(v, "DR_ZAS_CEL"); }
void DopoctiPoDR_ZAS_HA(TLHCPrezCele& v) { CompleteStockSet(v, "DR_ZAS_HA"); }
void DopoctiPoPOCET_KMENU(TLHCPrezCele& v) { CompleteStockSet(v, "POCET_KMENU"); }
void DopoctiPoVYCETNI_ZAKLADNA(TLHCPrezCele& v) { CompleteStockSet(v, "VYCETNI_ZAKLADNA"); }

void DopoctiTV(TLHCPrezCele& v) {
  if (TEtaz* storey = ViewUnit(v).AktualniEtazKdyzJe())
    for (TDrevina* row : RowsOf<TDrevina>(storey->GetDrevinaMN())) row->DopoctiTV();
}

void DopoctiDRTV_Proc(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).AktualniEtazKdyzJe();
  if (!storey) return;
  for (TDrevina* row : RowsOf<TDrevina>(storey->GetDrevinaMN())) {
    // Only rows whose volume per hectare was typed are completed. With 40 per hectare, TV_P 1.5
    // and a stock of 200 per hectare, DR_TV becomes 60 and the percentage 20.
    if (!IsAquaCell(row, "N_ObjemHaTV")) continue;
    const int32_t perHa = row->GetN_ObjemHaTV();
    row->SetDR_TV(RoundEven(perHa * storey->TV_P));
    const int32_t stock = row->GetDR_ZAS_HA();
    // The cast is needed because both operands are integers: 40 / 200 would be 0 before the
    // multiplication. A stock of zero gives 0 and avoids the division.
    row->N_ProcentoTV = stock > 0 ? RoundEven(static_cast<double>(perHa) / stock * 100) : 0;
    HintCell(row, "N_ProcentoTV");
    // Taking the mark off DR_TV also keeps DopoctiTVHa_Proc from treating the computed total as
    // the entered value.
    HintCell(row, "DR_TV");
  }
}

void DopoctiTVHa_Proc(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).AktualniEtazKdyzJe();
  if (!storey) return;
  for (TDrevina* row : RowsOf<TDrevina>(storey->GetDrevinaMN())) {
    if (!IsAquaCell(row, "DR_TV")) continue;
    const int32_t total = row->GetDR_TV();
    // The reverse of DopoctiDRTV_Proc: a total of 60 on 1.5 gives 40 per hectare. An area of 0.001
    // or less gives 0, so a tiny divisor cannot blow up the result.
    row->SetN_ObjemHaTV(storey->TV_P > 0.001 ? RoundEven(total / storey->TV_P) : 0);
    const int32_t stock = row->GetDR_ZAS_CEL();
    row->N_ProcentoTV = stock > 0 ? RoundEven(static_cast<double>(total) / stock * 100) : 0;
    HintCell(row, "N_ProcentoTV");
    HintCell(row, "N_ObjemHaTV");
  }
}

void DopoctiZAL_DR_P(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  if (storey->GetZalesneniMN()->GetPocetPrvku() == 0) return;
  TZalesneni* row = unit.AktualniZalesneniVzdy();
  // An area of 0.5 out of 2 gives 25. A GetZAL_P_TAX of zero raises through NonZeroDivisor, and
  // the row is then unchanged.
  const int32_t share = RoundEven(row->ZAL_P / NonZeroDivisor(storey->GetZAL_P_TAX()) * 100);
  if (row->ZAL_DR_P == share) return;
  row->BylEditovan = true;
  row->ZAL_DR_P = share;
}

void VypoctiZastoupeni(TLHCPrezCele& v) { ViewUnit(v).GetAktualniEtazVzdy()->PrepocitejZastoupeni(); }

void VypoctiParcialniPlochy(TLHCPrezCele& v) { ViewUnit(v).GetAktualniPorostniSkupinaVzdy()->ComputeETAZ_PP(); }

void vypoctiDR_TOPoTBH(TLHCPrezCele& v) { ViewUnit(v).GetAktualniEtazVzdy()->DopoctiDR_TODrevin(); }

void VypoctiZakmeneni(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  if (unit.GetAktualniPorostVzdy()->Vyb_Les == "A") return;
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  const int32_t computed = storey->GetPocitaneZakmeneniInt();
  // Either match is enough to stop: ZAKM already has the computed value, or the two total stocks
  // agree, in which case a differing ZAKM is kept.
  if (storey->ZAKM == computed || storey->GetEtazZAS_CELzeZASTaZAKM() == storey->GetEtaz_ZAS_CELK()) return;
  storey->ZAKM = computed;
  storey->BylEditovan = true;
  if (IsAquaCell(storey, "ZAKM")) {
    BeepMessage("Zakmenění bylo zadáno ručně, ale neodpovídá vypočítanému, bude změněno.");
    storey->SetUklBarva("ZAKM", clYellow);
  }
  // Reached only after ZAKM was changed, to bring the partial areas of the group into line with
  // it.
  VypoctiParcialniPlochy(v);
}

void VypoctiObmytiObnDobu(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).GetAktualniEtazVzdy();
  TCisHs* set = ManagementSetRow(v, storey);
  // Without a matching management set the three fields are set to 0, so no values of an earlier
  // set survive.
  storey->OBMYTI = set ? set->OBMYTI : 0;
  storey->OBN_DOBA = set ? set->OBN_DOBA : 0;
  storey->POC_OBNOVY = set ? set->GetPOC_OBNOVY() : 0;
  storey->BylEditovan = true;
}

void VypoctiHOSP_ZP(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  TCisHs* set = ManagementSetRow(v, storey);
  // Falls back to 1 when the storey's HS is not in the list. The lookup also makes the found set
  // current in the list.
  unit.GetAktualniPorostniSkupinaVzdy()->HOSP_ZP = set ? set->HOSP_ZP : 1;
}

void DoplnMZD(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).GetAktualniEtazVzdy();
  // A typed value is given up only after a yes; any other answer leaves the value and its colour
  // untouched.
  if (IsAquaCell(storey, "MZDs")) {
    if (!IsYes(rtl::AskQuestion3("Dotaz", "V etáži už je MZD zadáno ručně.", "Mám jej zrušit a navrhnout dle PHS?",
                                 "", false)))
      return;
    storey->SetUklBarva("MZDs", clWhite);
  }
  if (storey->GetMusiBytMZD()) {
    const int32_t wanted = storey->GetMZDDleHS();
    if (storey->GetMZDi() != wanted) {
      storey->MZD = wanted;
      storey->BylEditovan = true;
    }
  } else {
    // Where no MZD is required the text is emptied, whether or not one was there.
    storey->SetMZDs("");
  }
}

void VypoctiHospSoub(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  // Kept for three uses: to detect a change, to restore the set when a condition raises, and to
  // restore it when the user refuses the new one.
  const int32_t h0 = storey->HS;
  const int32_t byRules = storey->GetHSdleRavlinNas();

  TCiselNerion* lists = ViewCodeLists(v);
  std::vector<TSpecPodHSPhs*> rules;
  if (lists) rules = RowsOf<TSpecPodHSPhs>(lists->GetSpecPodHSPhsMN());

  // The conditions see the set of the rules.
  storey->HS = byRules;
  // Without species there are no shares to add up, so each rule is simply tested. The last one
  // that holds wins, and since HS is written inside the loop, later conditions already see the set
  // chosen by earlier ones.
  if (storey->GetDrevinaMN()->GetPocetPrvku() == 0) {
    for (TSpecPodHSPhs* rule : rules) {
      try {
        std::unique_ptr<TCondition> condition(CreateCondition(rule->PodminHS, TExpressionNames::ViewOnly));
        if (ConditionHolds(v, condition.get())) storey->HS = DigitsNumber(rule->UrciHS);
      } catch (const std::exception&) {
        // Here a faulty condition is reported and the remaining rules still run, unlike in the
        // branch for storeys with species.
        rtl::ShowMessage("chyba v podmínce " + rule->PodminHS);
      }
    }
  } else {
    try {
      storey->HS = HsFromSpeciesShares(v, storey, rules, byRules);
    } catch (...) {
      storey->HS = h0;  // a faulty condition stops the action; the storey keeps its set
      throw;
    }
  }

  if (storey->HS == h0) return;
  storey->BylEditovan = true;
  // A set that was not typed by hand is replaced without a question.
  if (!IsAquaCell(storey, "HS")) return;
  const std::string now = std::to_string(storey->HS);
  const std::string before = std::to_string(h0);
  const int answer = rtl::AskQuestion3(
      "Dotaz na změnu hospodářského souboru.",
      "Hospodářský soubor " + before + " byl zadán ručně, ale dle Ravlin zde má být soubor " + now + ".",
      "Ma se soubor " + before + " přepsat na " + now + "?", "", false);
  if (IsYes(answer))
    storey->SetUklBarva("HS", clYellow);
  else
    storey->HS = h0;
}

}  // namespace prezcele
