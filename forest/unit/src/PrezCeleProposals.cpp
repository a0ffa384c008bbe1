// Intervention proposals of the named-property view: tending, thinning,
// regeneration felling and afforestation of the current storey, directly or
// as its management set prescribes. Values written straight into the
// storey's fields bypass its setters; the species rows' volumes go through
// theirs. Proposed cells get the hint background.
#include "PrezCeleParts.h"

#include <memory>
#include <vector>

#include "codelists/CiselNerion.h"
#include "codelists/ManagementSetSettings.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "scripting/CondCreator.h"
#include "unit/SpeciesLookups.h"

namespace {

using namespace prezcele;

// The rows are copied into a separate vector, so callers can change the set's current element
// while they loop. Elements of another class are skipped.
std::vector<TDrevina*> SpeciesRowsOf(TEtaz* storey) {
  std::vector<TDrevina*> rows;
  for (TElement* e : storey->GetDrevinaMN()->Prvky())
    if (auto* row = dynamic_cast<TDrevina*>(e)) rows.push_back(row);
  return rows;
}

// Writes the storey's own thinning fields only: the whole storey area, one pass. The species rows
// are left to the caller.
void ProposeStoreyThinning(TEtaz* storey) {
  storey->BylEditovan = true;
  storey->TV_P = storey->ETAZ_PS;
  // Age 40 still gives "1"; anything above it gives "0".
  storey->TV_NAL = storey->VEK <= 40 ? "1" : "0";
  storey->TV_POC = 1;
  HintCell(storey, "TV_P");
  HintCell(storey, "TV_POC");
  HintCell(storey, "TV_NAL");
}

// DR_TV and N_ObjemHaTV from the row's N_ProcentoTV.
void ThinningVolumesFromPercent(TDrevina* row) {
  row->SetDR_TV(RoundEven(row->N_ProcentoTV * row->GetDR_ZAS_CEL() / 100.0));
  row->SetN_ObjemHaTV(RoundEven(row->N_ProcentoTV * row->GetDR_ZAS_HA() / 100.0));
}

void HintThinningCells(TDrevina* row) {
  HintCell(row, "N_ProcentoTV");
  HintCell(row, "DR_TV");
  HintCell(row, "N_ObjemHaTV");
}

// Adjusts a small admixture's percentage by its class (at most 100); the
// reductions only when `reduce`, the doubling only when `doubleIt`.
void AdjustAdmixture(TDrevina* row, bool reduce, bool doubleIt) {
  // Rows without a percentage and rows with a ZAST of 25 or more leave here, before the cap at the
  // end as well.
  if (row->N_ProcentoTV <= 0 || row->ZAST >= 25) return;
  switch (AdmixtureClass(row->GetDR_ZKR())) {
    case TAdmixtureClass::DividedByThree:
      if (reduce) row->N_ProcentoTV /= 3;
      break;
    case TAdmixtureClass::Halved:
      if (reduce) row->N_ProcentoTV /= 2;
      break;
    case TAdmixtureClass::Doubled:
      if (doubleIt) row->N_ProcentoTV *= 2;
      break;
    case TAdmixtureClass::Unchanged:
      break;
  }
  // Doubling can pass the limit: 60 becomes 120 and is cut to 100.
  if (row->N_ProcentoTV > 100) row->N_ProcentoTV = 100;
}

bool ThinningRowApplies(TLHCPrezCele& v, const TProbirkaPhs& rule) {
  // Spaces are removed only for this comparison; the condition itself is built from the text as
  // the table holds it. An empty condition counts the same as VZDY.
  const std::string bare = RemoveSpaces(rule.Podminka);
  if (bare.empty() || rtl::AnsiUpperCase(bare) == "VZDY") return true;
  std::unique_ptr<TCondition> condition(CreateCondition(rule.Podminka, TExpressionNames::ViewOnly));
  // The test receives the view and no species row, which is why ThinningFromTable makes the row
  // current before it asks.
  return TestCondition(&v, condition.get());
}

enum class TThinningTableMode { Full, VolumesOnly, KeepHandEntered };

// The species part of the thinning by the management-set table: every
// applying table row sets the percentage again, so the last one decides.
// The species row current before is current again at the end.
void ThinningFromTable(TLHCPrezCele& v, TEtaz* storey, TThinningTableMode mode) {
  // Without code lists the table stays empty: the species rows are then marked as edited, but no
  // percentage or volume changes.
  TCiselNerion* lists = ViewCodeLists(v);
  std::vector<TProbirkaPhs*> table;
  if (lists)
    for (TElement* e : lists->GetProbirkaPhsMN()->Prvky())
      if (auto* rule = dynamic_cast<TProbirkaPhs*>(e)) table.push_back(rule);
  const bool spare = ModelSwitches().ZasetrovatHodnotnePrimesy;
  TDrevinaMN* set = storey->GetDrevinaMN();
  TElement* before = set->GetAktualniPrvek();
  for (TDrevina* row : SpeciesRowsOf(storey)) {
    // Has to come before ThinningRowApplies, whose condition is evaluated on the view.
    set->SetAktualniPrvek(row);
    row->BylEditovan = true;
    for (TProbirkaPhs* rule : table) {
      if (!rule->HasDrevina(row->GetDR_ZKR()) || !ThinningRowApplies(v, *rule)) continue;
      row->BylEditovan = true;
      switch (mode) {
        case TThinningTableMode::Full:
          // The percentage starts afresh from the interpolated value for each applying table row,
          // so the adjustments of an earlier table row do not pile up. A value of 30 divided by
          // three stays 10, even if two table rows apply.
          row->N_ProcentoTV = InterpolateByFiveYears(*rule, storey->VEK);
          if (spare) AdjustAdmixture(row, true, true);
          break;
        case TThinningTableMode::VolumesOnly:
          row->N_ProcentoTV = InterpolateByFiveYears(*rule, storey->VEK);
          // Unlike the Full mode, the doubling is done here whatever the switch says; the switch
          // governs only the reductions.
          AdjustAdmixture(row, spare, true);
          break;
        case TThinningTableMode::KeepHandEntered:
          // One aqua cell among the three is enough to keep the row's percentage.
          if (!IsAquaCell(row, "N_ProcentoTV") && !IsAquaCell(row, "N_ObjemHaTV") && !IsAquaCell(row, "DR_TV")) {
            row->N_ProcentoTV = InterpolateByFiveYears(*rule, storey->VEK);
            AdjustAdmixture(row, true, true);
          }
          break;
      }
      ThinningVolumesFromPercent(row);
      if (mode != TThinningTableMode::KeepHandEntered) HintThinningCells(row);
    }
  }
  set->SetAktualniPrvek(before);
}

// One filled value is enough to count as an intervention. Areas below 0.001 are taken as zero, so
// a rounding remainder does not trigger the question in ZeptejZrusZasahy. PRO_P is not among the
// values tested.
bool HasIntervention(TEtaz* storey) {
  return !(storey->TV_P < 0.001 && storey->TO_P < 0.001 && storey->GetEtaz_TV() == 0 && storey->GetEtaz_TO() == 0 &&
           storey->GetTO_NAL().empty() && storey->GetTO_ZPUSOB().empty() && storey->GetTO_DUVOD().empty() &&
           storey->GetZAL_P_TAX() < 0.001 && storey->GetZalesneniMN()->GetPocetPrvku() == 0);
}

void ClearInterventions(TEtaz* storey) {
  storey->ZrusTV();
  storey->ZrusTO();
  storey->ZrusZalesneni();
}

}  // namespace

namespace prezcele {

void NavrhniPror(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).GetAktualniEtazVzdy();
  storey->PRO_P = storey->ETAZ_PS;
  storey->PRO_NAL = "1";
  storey->PRO_POC = 1;
  storey->BylEditovan = true;
  HintCell(storey, "PRO_P");
  HintCell(storey, "PRO_POC");
  HintCell(storey, "PRO_NAL");
}

void NavrhniTVJenPlochu(TLHCPrezCele& v) { ProposeStoreyThinning(ViewUnit(v).GetAktualniEtazVzdy()); }

// Takes the percentage from each species row's own computed value instead of the management-set
// table, so no table condition or admixture adjustment applies. The percentage must be set before
// the volumes are worked out from it.
void NavrhniTVDleVyhlPuv(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).GetAktualniEtazVzdy();
  ProposeStoreyThinning(storey);
  for (TDrevina* row : SpeciesRowsOf(storey)) {
    row->BylEditovan = true;
    row->N_ProcentoTV = row->GetSpocteneN_ProcentoTV();
    ThinningVolumesFromPercent(row);
    HintThinningCells(row);
  }
}

// The storey's area and urgency are written first, then the species rows from the table.
void NavrhniTVPuv(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).GetAktualniEtazVzdy();
  ProposeStoreyThinning(storey);
  ThinningFromTable(v, storey, TThinningTableMode::Full);
}

void NavrhniTVDleVyhl(TLHCPrezCele& v) {
  if (ModelSwitches().probirky_Z_Tabulky)
    NavrhniTVPuv(v);
  else
    NavrhniTVDleVyhlPuv(v);
}

// Recomputes the species rows alone; the storey's TV_P, TV_NAL and TV_POC keep their values.
void NavrhniJenKubikyTVTabul(TLHCPrezCele& v) {
  ThinningFromTable(v, ViewUnit(v).GetAktualniEtazVzdy(), TThinningTableMode::VolumesOnly);
}

void NavrhniKubikyTVTabulVynechModre(TLHCPrezCele& v) {
  ThinningFromTable(v, ViewUnit(v).GetAktualniEtazVzdy(), TThinningTableMode::KeepHandEntered);
}

void NavrhniTO(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  const std::vector<TDrevina*> rows = SpeciesRowsOf(storey);
  // The group's area divides the species volumes: checked before anything is written.
  const double area = rows.empty() ? 0 : NonZeroDivisor(unit.GetAktualniPorostniSkupinaVzdy()->GetPlocha());
  storey->TO_NAL = "0";
  const int32_t share = storey->GetPROC_HS();
  // A percentage times an area is the area in hundredths, so rounding before the division leaves
  // two decimals: 30 percent of 1.21 is 36.3, rounded 36, stored 0.36. A share of zero or less
  // means the whole storey.
  storey->TO_P = share <= 0 ? storey->ETAZ_PS : RoundEven(share * storey->ETAZ_PS) / 100.0;
  storey->TO_DUVOD = "0";
  storey->TO_ZPUSOB = "2";
  HintCell(storey, "TO_P_TAX");
  HintCell(storey, "TO_ZPUSOB");
  HintCell(storey, "TO_NAL");
  storey->BylEditovan = true;
  for (TDrevina* row : rows) {
    row->BylEditovan = true;
    // Uses the TO_P written above, so the area has to be settled first. A DR_ZAS_CEL of 200 with a
    // TO_P of 0.36 in a group of 1.2 gives 60.
    row->SetDR_TO(RoundEven(row->GetDR_ZAS_CEL() * storey->TO_P / area));
  }
}

void NavrhniZalesneni(TLHCPrezCele& v) {
  TLHC& unit = ViewUnit(v);
  TEtaz* storey = unit.GetAktualniEtazVzdy();
  // An afforestation area that is already there is kept, and no further row is added.
  if (storey->GetZAL_P_TAX() >= 0.001) return;
  PridejZalesneni(v);
  storey->BylEditovan = true;
  TZalesneniMN* rows = storey->GetZalesneniMN();
  if (TZalesneni* first = storey->GetZalesneniAt(0)) rows->SetAktualniPrvek(first);
  if (storey->TO_P > 0.001) {
    storey->SetZAL_DRUH("3");
    storey->SetZAL_P_TAX(storey->TO_P);
  }
  // Age 0 is tested last and therefore wins: it overwrites the kind and the area set from TO_P
  // with "1" and the whole area of the stand group.
  if (storey->VEK == 0) {
    storey->SetZAL_DRUH("1");
    storey->SetZAL_P_TAX(unit.GetAktualniPorostniSkupinaVzdy()->GetPlocha());
  }
}

// Matches "p1" and "v10" exactly, but any code that starts with "t" leads to the felling proposal.
// Any other code, the empty one included, changes nothing.
void NavrhniZasahDlePHS(TLHCPrezCele& v) {
  const std::string zasah = ViewUnit(v).GetAktualniEtazVzdy()->GetzasahDlePHS();
  if (zasah == "p1")
    NavrhniPror(v);
  else if (zasah == "v10")
    NavrhniTVDleVyhl(v);
  else if (!zasah.empty() && zasah[0] == 't')
    NavrhniTO(v);
}

// Only clears; the new proposal that the question mentions is not made here. Clearing also runs
// without a question when HasIntervention finds nothing, and an answer other than yes leaves the
// storey as it is.
void ZeptejZrusZasahy(TLHCPrezCele& v) {
  TEtaz* storey = ViewUnit(v).AktualniEtazKdyzJe();
  if (!storey) return;
  if (HasIntervention(storey) &&
      !IsYes(rtl::AskQuestion3("Dotaz", "V etáži už je hospodářský zásah.", "Mám jej zrušit a navrhnout dle PHS?", "",
                               false)))
    return;
  ClearInterventions(storey);
}

}  // namespace prezcele
