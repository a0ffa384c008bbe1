// Aging a division by ten years.
#include <exception>
#include <optional>
#include <string>

#include "codelists/HeightCurves.h"
#include "codelists/SpeciesGroups.h"
#include "framework/RefusedRows.h"
#include "rtl/Dialogs.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

namespace {

constexpr int32_t kAgingYears = 10;
// The growth curve of a species group; 14: the row keeps its values.
constexpr int32_t kNoCurve = 14;
// Up to this age a storey grows along the young-stand heights.
constexpr int32_t kYoungStandAge = 25;

int32_t GrowthCurveOfGroup(int32_t group) {
  if (group == 0 || group == 3) return 0;
  if (group == 1 || group == 2 || group == 4) return 1;
  if (group >= 5 && group <= 12) return 5;
  return kNoCurve;
}

void AgeSpeciesRow(TPorostniSkupina& group, TEtaz& storey, TDrevina& row) {
  const int32_t speciesGroup = GetSpeciesGroup(row.GetDR_ZKR());
  const int32_t curve = GrowthCurveOfGroup(speciesGroup);
  if (curve == kNoCurve) return;
  const int32_t age = storey.VEK;
  std::optional<double> height;
  if (age <= kYoungStandAge) {
    height = HeightFromBonA(speciesGroup, row.BON_A, age + kAgingYears);
  } else {
    const double siteIndex = SiteIndexForHeight(age, curve, row.VYSKA);
    height = SiteCurveHeight(age + kAgingYears, curve, siteIndex);
  }
  // A height the group's curves cannot give leaves height and diameter as
  // they are.
  if (height) {
    // A row without a height keeps its diameter, unless it has none either.
    double diameter = row.TLOUSTKA;
    if (row.VYSKA > 0) diameter = row.TLOUSTKA * *height / row.VYSKA;
    if (row.TLOUSTKA == 0) diameter = *height + 0.5;
    row.VYSKA = steps::RoundInt(*height);
    row.TLOUSTKA = steps::RoundInt(diameter);
  }
  // A table stock that cannot be computed leaves the row's stocks as they are.
  const std::optional<int32_t> table = row.ZnamaTabulkovaZasoba();
  if (!table) return;
  row.ZAS_TAB_HA = *table;
  const double stock = row.ZAS_TAB_HA * static_cast<double>(row.ZAST) / 100 * storey.ZAKM / 10;
  row.DR_ZAS_HA = steps::RoundInt(stock);
  row.DR_ZAS_CEL = steps::RoundInt(stock * group.GetPlocha());
}

}  // namespace

void ZestarniO10Let(TOddeleni& division) {
  TRefusedRows refused;  // the species rows that fail, told once
  steps::ForEachStand(division, [](TPorost& stand) {
    for (TPorostniSkupina* group : steps::Items<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) {
      for (TEtaz* storey : steps::Items<TEtaz>(group->GetEtazMN())) {
        for (TDrevina* row : steps::Items<TDrevina>(storey->GetDrevinaMN())) {
          try {
            AgeSpeciesRow(*group, *storey, *row);
          } catch (const std::exception&) {
            TellRefused("  Chyba : " + row->GetCeleOznaceni());
          }
          row->ResetUklBarvy();
        }
        storey->VEK += kAgingYears;
        storey->ResetUklBarvy();
      }
      group->ResetUklBarvy();
    }
    stand.ResetUklBarvy();
  });
}
