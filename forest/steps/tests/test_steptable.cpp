#include <gtest/gtest.h>

#include "StepTestSupport.h"
#include "steps/DivisionSteps.h"
#include "steps/StepTable.h"

namespace {
using StepTable = PlanDivisionTest;
}  // namespace

TEST_F(StepTable, EveryStepLeavesADivisionWithoutCompartmentsAlone) {
  for (const TDivisionStep& step : DivisionSteps()) {
    step.Run(*odd);
    EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0) << step.Name;
  }
  bool flag = true;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(flag);
}

TEST_F(StepTable, StepsAreFoundByTheirNames) {
  ASSERT_NE(FindDivisionStep("ZestarniO10Let"), nullptr);
  EXPECT_EQ(FindDivisionStep("ZestarniO10Let")->Run, &ZestarniO10Let);
  EXPECT_EQ(FindDivisionStep("DoplnKateg")->Run, &DoplnKateg);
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
