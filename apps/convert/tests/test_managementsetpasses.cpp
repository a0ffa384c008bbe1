#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MoventaTestSupport.h"
#include "moventa/ManagementSetPasses.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98.h"
#include "forest/PlanHierarchy.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;
namespace fs = std::filesystem;

namespace {

struct ManagementSets : TRoutineTest {
  int storeyMessages = 0;
  void SetUp() override {
    // The fixture's management-set folder has no PHS.INI.
    Tolerated = {"PolozkyStandardu_ExportDoStandardu"};
    TRoutineTest::SetUp();
    if (HasFatalFailure()) return;
    responder.OnUnexpected = [this](const std::string& text) {
      // The generated unit's forest types are unknown to the rules' table:
      // their notes are not the storeys' messages.
      for (const char* note : {"PolozkyStandardu_ExportDoStandardu", "neni v Ravlin"})
        if (text.find(note) != std::string::npos) return;
      ++storeyMessages;  // a storey whose management set changes
    };
  }
};

}  // namespace

// A copy made by the pass already follows the rules: a second pass over it
// reports no storey. Each division passes the four steps and is stored.
TEST_F(ManagementSets, ASecondPassReportsNoStorey) {
  const std::string first = data.NewLayout("HS1"), second = data.NewLayout("HS2");
  data.chooser.Directories = {data.fx.DataDir, first};
  LoadManagementSets(*unit);
  EXPECT_EQ(CountRows(first, "TB_ODD"), 3);
  EXPECT_EQ(LinesStartingWith("UpravHSdleRavlin ").size(), 3u);
  EXPECT_EQ(LinesStartingWith("Ukládám oddělení ").size(), 3u);
  EXPECT_GT(storeyMessages, 0);  // the generated sets do not follow the rules
  storeyMessages = 0;
  data.chooser.Directories = {first, second};
  LoadManagementSets(*unit);
  EXPECT_EQ(storeyMessages, 0);
  EXPECT_EQ(CountRows(second, "TB_ODD"), 3);
  EXPECT_FALSE(unit->HasOvr98());
}

// The export preparation leaves the chosen source open as the unit's data.
TEST_F(ManagementSets, ThePreparedExportKeepsTheSourceOpen) {
  data.chooser.Directories = {data.fx.DataDir};
  PrepareSqlExport(*unit);
  ASSERT_TRUE(unit->HasOvr98());
  EXPECT_EQ(unit->GetOvr98()->DataDirectory(), data.fx.DataDir);
  EXPECT_EQ(unit->JakBylNacten, "Silvarex98-Paradox");
  EXPECT_NE(unit->GetLHC()->LHC_KOD, 0);
}
