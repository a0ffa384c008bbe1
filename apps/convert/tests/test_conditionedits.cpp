// The edits by conditions over the three-division fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MoventaTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ConditionEdits.h"
#include "rtl/Dialogs.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

// Runs the condition edits from the filled directory into the empty one. TearDown demands the
// message about the absent HsPhs.QAV, so each test here has to run a routine that loads the
// management sets.
struct ConditionEditRun : TRoutineTest {
  void SetUp() override {
    TRoutineTest::SetUp();
    // The first answer is the source, the second the target.
    data.chooser.Directories = {data.fx.DataDir, data.Target};
    // The fixture's management-set folder holds no model files: each is
    // reported as the container loads the folder.
    responder.OnUnexpected = nullptr;
  }
  void TearDown() override {
    EXPECT_TRUE(std::any_of(responder.Shown.begin(), responder.Shown.end(), [](const std::string& m) {
      return m.find("HsPhs.QAV\" neexistuje.") != std::string::npos;
    }));
    TRoutineTest::TearDown();
  }
  // Ten lines at most keep a failure readable; equal directories give an empty string.
  static std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (size_t i = 0; i < v.size() && i < 10; ++i) s += v[i] + "\n";
    return s;
  }
};

}  // namespace

// The progress lines must alternate: division 7 is loaded and stored before division 12 is loaded.
// Comparing the whole filtered list catches a changed order as well as a missing or doubled
// division.
TEST_F(ConditionEditRun, NothingFilledCopiesUnchanged) {
  RunConditionEdits(*unit, "", "", "", "", "");
  EXPECT_EQ(Join(CompareDirectories(data.fx.DataDir, data.Target)), "");
  std::vector<std::string> expected;
  for (int odd : data.Divisions) {
    expected.push_back("Pro podminky načteno oddělení " + std::to_string(odd));
    expected.push_back("Ukládám po podmínkách oddělení " + std::to_string(odd));
  }
  std::vector<std::string> seen;
  for (const std::string& l : lines.Lines)
    if (l.rfind("Pro podminky", 0) == 0 || l.rfind("Ukládám po", 0) == 0) seen.push_back(l);
  EXPECT_EQ(seen, expected);
}

// A property name the model does not know must leave the stored divisions equal to the source,
// even with a value given.
TEST_F(ConditionEditRun, AnUnknownPropertyCopiesUnchanged) {
  RunConditionEdits(*unit, "", "NeniTakovaVlastnost", "1", "", "");
  EXPECT_EQ(Join(CompareDirectories(data.fx.DataDir, data.Target)), "");
}

TEST_F(ConditionEditRun, APropertySetWhereTheConditionHolds) {
  // An empty condition holds at every position.
  RunConditionEdits(*unit, "", "PSK_P", "9", "", "");
  // Counts the groups visited, since the checks inside the loops would pass unnoticed if the
  // target held none.
  int groups = 0;
  for (const auto& d : ReadDivisions(data.Target))
    for (TElement* dil : d->GetDilecMN()->Prvky())
      for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
        for (TElement* g : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky()) {
          EXPECT_DOUBLE_EQ(static_cast<TPorostniSkupina*>(g)->GetPlocha(), 9.0);
          ++groups;
        }
  EXPECT_GT(groups, 0);
  // The group count alone would not show a lost division, so the number of divisions is checked
  // too.
  EXPECT_EQ(static_cast<int>(ReadDivisions(data.Target).size()), 3);
}
