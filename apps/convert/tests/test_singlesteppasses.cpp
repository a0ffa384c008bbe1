/*
 * Runs the single-step passes over the three-division fixture and checks what they store. Each
 * test queues a source and a target directory in the chooser, calls the pass on the fixture's unit
 * and then reads the target back, by row counts or as whole divisions. The progress lines
 * collected on the way show which divisions were loaded and whether saves were announced. Where
 * the fixture's data does not contain the case needed, the test first makes it: a copy with one
 * division emptied, or a table of texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MoventaTestSupport.h"
#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ConversionFrame.h"
#include "moventa/SingleStepPasses.h"
#include "rtl/Files.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

struct SingleStep : TRoutineTest {
  void SetUp() override {
    // The fixture's management-set folder has no PHS.INI; the steps' notes
    // about it are not what is tested.
    Tolerated = {"PolozkyStandardu_ExportDoStandardu", kCoefficientGap};
    TRoutineTest::SetUp();
  }
};

}  // namespace

// Each pass of the second frame stores every division without a save line;
// the plain copy gives back each division as the 1998 reader reads it.
TEST_F(SingleStep, EveryPassStoresEachDivision) {
  struct Pass {
    const char* name;
    std::function<void(TLesniCelek&)> run;
  } passes[] = {
      {"ProposeModelThinning", ProposeModelThinning},
      {"AgePlan", AgePlan},
      {"CopyForNextForestType", CopyForNextForestType},
  };
  for (const Pass& p : passes) {
    SCOPED_TRACE(p.name);
    // The pass name is also the name of its target folder. AgePlan's folder is read again by that
    // name after the loop, so renaming the entry means changing the path there too.
    const std::string target = data.NewLayout(p.name);
    data.chooser.Directories = {data.fx.DataDir, target};
    // The line counts below are per pass; without clearing, the second pass would find six loaded
    // divisions instead of three.
    lines.Lines.clear();
    p.run(*unit);
    // The same unit serves the next pass, so it must not still hold its Ovr98 when this one ends.
    EXPECT_FALSE(unit->HasOvr98());
    EXPECT_EQ(CountRows(target, "TB_ODD"), 3);
    EXPECT_EQ(LinesStartingWith("Z silvarexu 98 načteno oddělení ").size(), 3u);
    EXPECT_TRUE(LinesStartingWith("Ukládám oddělení ").empty());
    // Only the plain copy has to match its source; AgePlan, for one, changes the ages.
    if (std::string(p.name) == "CopyForNextForestType") {
      EXPECT_TRUE(CompareDirectories(data.fx.DataDir, target).empty());
    }
  }
  std::vector<std::unique_ptr<TOddeleni>> aged = ReadDivisions(data.fx.Home + "LHP/AgePlan");
  std::vector<std::unique_ptr<TOddeleni>> original = ReadDivisions(data.fx.DataDir);
  // The pointer returned belongs to the division passed in, so `aged` and `original` must both
  // outlive the comparison.
  auto firstStorey = [](TOddeleni& d) {
    return d.GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPorostniSkupinaMN()->At(0)->GetEtazMN()->At(0);
  };
  // The storey's age grows by ten in the stored plan: a VEK of 40 comes back as 50.
  EXPECT_EQ(firstStorey(*aged[0])->VEK, firstStorey(*original[0])->VEK + 10);
}

// A division without compartments is stored too; each save has its line.
TEST_F(SingleStep, FillMissingMzdStoresDivisionsWithoutCompartments) {
  const std::string bare = data.NewLayout("BARE");
  {
    // The input is prepared by a separate unit and frame, whose scope ends before the pass under
    // test starts.
    data.chooser.Directories = {data.fx.DataDir, bare};
    TLesniCelek copier;
    TConversionFrame frame(copier);
    const int first = data.Divisions[0];
    frame.ProcessDivision = [first](TOddeleni& d) {
      // Only the first division loses its compartments; the other two are copied as they are.
      if (d.ODD == first) d.GetDilecMN()->VymazVse();
    };
    ASSERT_TRUE(frame.Run());
  }
  const std::string target = data.NewLayout("MZD");
  data.chooser.Directories = {bare, target};
  FillMissingMzd(*unit);
  EXPECT_EQ(CountRows(target, "TB_ODD"), 3);
  EXPECT_EQ(LinesStartingWith("Ukládám oddělení ").size(), 3u);
  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(target);
  ASSERT_EQ(stored.size(), 3u);
  // The first stored division is the emptied one, so this shows that it was kept, which the count
  // alone would not tell.
  EXPECT_EQ(stored[0]->ODD, data.Divisions[0]);
}

// The stand texts from a table keyed by ODD, DIL and POR.
TEST_F(SingleStep, StandTextsFromATable) {
  std::vector<std::unique_ptr<TOddeleni>> original = ReadDivisions(data.fx.DataDir);
  TDilec* compartment = original[0]->GetDilecMN()->At(0);
  TPorost* stand = compartment->GetPorostMN()->At(0);
  db::TTable table;
  table.SetTableName(data.fx.Home + "TEXTY.DB");
  table.TableType = db::ttParadox;
  table.FieldDefs.Add("ODD", db::ftInteger);
  table.FieldDefs.Add("DIL", db::ftString, 1);
  table.FieldDefs.Add("POR", db::ftString, 1);
  table.FieldDefs.Add("POR_TEXT_string", db::ftString, 200);
  // Paradox wants the primary key fields first in the table and in key order, so ODD, DIL and POR
  // are defined ahead of the text.
  table.IndexDefs.Add("", "ODD;DIL;POR", db::ixPrimary);
  table.CreateTable();
  table.Open();
  // The only row carries the key of the first stand of the first division, taken from the
  // fixture's own data so that it is sure to match.
  table.Append();
  table.FieldByName("ODD").SetAsInteger(original[0]->ODD);
  table.FieldByName("DIL").SetAsString(compartment->DIL);
  table.FieldByName("POR").SetAsString(stand->POR);
  table.FieldByName("POR_TEXT_string").SetAsString("Text z tabulky");
  table.Post();
  const std::string target = data.NewLayout("TEXTY");
  data.chooser.Directories = {data.fx.DataDir, target};
  Tolerated.push_back("");  // stands without a row of the table are reported
  // The table is handed over still open after the row is posted.
  LoadStandTextsFromTable(*unit, table);
  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(target);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0]->GetDilecMN()->At(0)->GetPorostMN()->At(0)->GetPOR_TEXT_Vse(), "Text z tabulky");
}
