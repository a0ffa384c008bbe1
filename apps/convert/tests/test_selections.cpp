// The selections of parts of a forest unit over the three-division fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "MoventaTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "moventa/Selections.h"
#include "rtl/Dialogs.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

struct SelectionRun : TRoutineTest {
  void SetUp() override {
    TRoutineTest::SetUp();
    data.chooser.Directories = {data.fx.DataDir, data.Target};
  }
  // The stand groups of every division of a directory.
  static int Groups(const std::string& directory) {
    int n = 0;
    for (const auto& d : ReadDivisions(directory))
      for (TElement* dil : d->GetDilecMN()->Prvky())
        for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
          n += static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->GetCount();
    return n;
  }
  int Lines(const std::string& prefix) const {
    return static_cast<int>(std::count_if(lines.Lines.begin(), lines.Lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
};

}  // namespace

TEST_F(SelectionRun, NothingChosenCopiesEveryDivision) {
  RunSelections(*unit, TSelectionCriteria{}, nullptr);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
  EXPECT_EQ(CountRows(data.Target, "TB_Porost"), CountRows(data.fx.DataDir, "TB_Porost"));
  EXPECT_EQ(Groups(data.Target), Groups(data.fx.DataDir));
  EXPECT_EQ(Lines("Výpočet ploch majitelů."), 0);
  EXPECT_EQ(Lines("Ukládám oddělení "), 3);
}

TEST_F(SelectionRun, ADivisionWithoutCompartmentsIsNotStored) {
  TSelectionCriteria c;
  c.KuKod = " 1 ";  // no element lies in that cadastral area
  RunSelections(*unit, c, nullptr);
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 0);
  EXPECT_EQ(Lines("Ukládám oddělení "), 3);
}

TEST_F(SelectionRun, OwnerSizeOverTheWholeUnit) {
  TSelectionCriteria c;
  c.Majitele3ha = "Pod 3 ha";
  RunSelections(*unit, c, nullptr);
  // The owners' areas are summed over every division before the copy.
  ASSERT_EQ(Lines("Výpočet ploch majitelů. Oddělení: "), 3);
  const auto first = std::find_if(lines.Lines.begin(), lines.Lines.end(),
                                  [](const std::string& l) { return l.rfind("Z silvarexu 98 načteno", 0) == 0; });
  EXPECT_EQ(std::count_if(first, lines.Lines.end(),
                          [](const std::string& l) { return l.rfind("Výpočet ploch", 0) == 0; }),
            0);
  const int below = Groups(data.Target);

  // Again into the same target (emptied first) with the other limit.
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  auto other = std::make_unique<TLesniCelek>();
  c.Majitele3ha = "Nad3ha";
  RunSelections(*other, c, nullptr);
  const int above = Groups(data.Target);
  // Every stand, with its groups, lies on one side of the limit.
  EXPECT_EQ(above + below, Groups(data.fx.DataDir));
  EXPECT_GT(above, 0);
  EXPECT_GT(below, 0);
}

TEST_F(SelectionRun, AKatParKodThatIsNoNumberIsRefusedFirst) {
  TSelectionCriteria c;
  c.KatParKod = "1a";
  responder.OnUnexpected = nullptr;
  RunSelections(*unit, c, nullptr);
  ASSERT_EQ(responder.Shown.size(), 1u);
  EXPECT_EQ(responder.Shown[0], "KAT_PAR_KOD \"1a\" není celé číslo.");
  // No directory was asked for and nothing was written.
  EXPECT_TRUE(data.chooser.Titles.empty());
  EXPECT_TRUE(lines.Lines.empty());
}

TEST_F(SelectionRun, MzdAndSpeciesSelectionsStoreOnlyWhatIsLeft) {
  SelectBySpeciesShare(*unit, 2);
  const int conifers = Groups(data.Target);
  EXPECT_LE(conifers, Groups(data.fx.DataDir));
  EXPECT_EQ(Lines("Ukládám oddělení "), 3);
  // Unstocked land, other land and other areas go with every such selection.
  for (const auto& d : ReadDivisions(data.Target))
    for (TElement* dil : d->GetDilecMN()->Prvky())
      for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
        EXPECT_EQ(static_cast<TPorost*>(por)->GetBezlesiMN()->GetCount(), 0);
}
