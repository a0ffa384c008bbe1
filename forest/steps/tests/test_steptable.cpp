/*
 * Checks the tables that map names to division steps and check boxes to switch steps: names are
 * unique, a lookup returns the table's own entry, and each step accepts a division without
 * compartments. The rounding helper for whole numbers is tested at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "StepTestSupport.h"
#include "steps/DivisionSteps.h"
#include "steps/StepTable.h"

namespace {
using StepTable = PlanDivisionTest;
}  // namespace

TEST_F(StepTable, EveryStepLeavesADivisionWithoutCompartmentsAlone) {
  for (const TDivisionStep& step : DivisionSteps()) {
    // All steps run in turn on the same division, so none of them may add a compartment for a
    // later one to find.
    step.Run(*odd);
    EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0) << step.Name;
  }
  TStepArguments arguments;
  for (const TSwitchStep& step : SwitchSteps()) {
    step.Run(*odd, arguments);
    EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0) << step.Switch;
  }
  // Preset to true, so the step must write false even when it has no storey to visit.
  bool flag = true;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(flag);
}

TEST(SwitchTable, EveryCheckBoxOnceWithItsCaption) {
  std::set<std::string> names, notRestored;
  for (const TSwitchStep& step : SwitchSteps()) {
    EXPECT_TRUE(names.insert(step.Switch).second) << step.Switch;
    // Comparing addresses shows that the lookup returns the entry itself and not another one with
    // the same name.
    EXPECT_EQ(FindSwitchStep(step.Switch), &step);
    if (!step.Restored) notRestored.insert(step.Switch);
  }
  EXPECT_EQ(names.size(), 78u);  // the dialog's boxes but Ch_UlOdkor, which switches no step
  EXPECT_EQ(FindSwitchStep("Ch_UlOdkor"), nullptr);
  EXPECT_EQ(notRestored, (std::set<std::string>{"Ch_DopProb", "Ch_TVkromeInduktivnichATezeb", "Ch_KubikyDoTV",
                                                "Ch_KubikyDoTVBezModrych", "Ch_KubTVvDeduk", "Ch_KubTVvDedukmPP",
                                                "Ch_KubTVvDedukmPPVrtek"}));
  EXPECT_EQ(std::string(SwitchSteps().front().Switch), "Ch_SpravOdkor");
  EXPECT_EQ(std::string(SwitchSteps().back().Switch), "Ch_DilceKPor");
  EXPECT_EQ(std::string(FindSwitchStep("Ch_PocObnObmytObn")->Caption), "Obn.d.,obmytí,poč.obn");
  EXPECT_EQ(std::string(FindSwitchStep("Ch_smazRovnaSe")->Caption), "Smaz znak \"=\"");
  EXPECT_EQ(std::string(FindSwitchStep("Ch_SLTsModr")->Caption), "Doplň SLT včetně modrých   do BZL,JP");
}

TEST_F(StepTable, StepsAreFoundByTheirNames) {
  // An ASSERT, because the next line dereferences the result.
  ASSERT_NE(FindDivisionStep("ZestarniO10Let"), nullptr);
  EXPECT_EQ(FindDivisionStep("ZestarniO10Let")->Run, &ZestarniO10Let);
  EXPECT_EQ(FindDivisionStep("DoplnKateg")->Run, &DoplnKateg);
  // Names are matched with regard to case.
  EXPECT_EQ(FindDivisionStep("zestarnio10let"), nullptr);
  for (const TDivisionStep& step : DivisionSteps()) EXPECT_EQ(FindDivisionStep(step.Name), &step);
}

TEST(StepRounding, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(steps::RoundInt(23.4), 23);
  EXPECT_EQ(steps::RoundInt(23.9), 24);
  EXPECT_EQ(steps::RoundInt(22.5), 22);
  EXPECT_EQ(steps::RoundInt(23.5), 24);
  EXPECT_EQ(steps::RoundInt(-0.5), 0);
}
