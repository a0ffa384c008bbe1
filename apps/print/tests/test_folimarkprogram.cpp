// The program: its forms in their order, and the program started headless
// on a data directory.
#include <gtest/gtest.h>

#include "StatisticsFixture.h"
#include "folimark/FolimarkForms.h"
#include "folimark/FVybHkPt.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

TEST(FolimarkProgram, CreatesItsFormsInOrderWithTheMainWindowFirst) {
  ui::test::EnsureApplication();
  // As at the program's start: no form created before.
  TObject* savedMain = Application().MainForm;
  Application().MainForm = nullptr;
  const size_t before = ui::Forms().size();
  CreateFolimarkForms();
  const std::vector<TFolimarkFormRow>& rows = FolimarkFormRows();
  ASSERT_EQ(rows.size(), 37u);
  ASSERT_EQ(ui::Forms().size(), before + 37);
  std::vector<TForm*> made(ui::Forms().begin() + static_cast<long>(before), ui::Forms().end());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(FolimarkFormClass(*made[i]), rows[i].ClassName) << i;
    EXPECT_EQ(made[i]->Caption().empty(), false) << rows[i].ClassName;
  }
  EXPECT_EQ(rows.front().ClassName, std::string("TFVybHkPt"));
  EXPECT_EQ(rows.back().ClassName, std::string("TQRFDuvTez1Ha"));
  EXPECT_EQ(rows[21].ClassName, std::string("TFVybTisk"));
  EXPECT_NE(dynamic_cast<TFVybHkPt*>(ui::MainForm()), nullptr);
  EXPECT_EQ(ui::MainForm(), made.front());
  for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
  Application().MainForm = savedMain;
}

TEST(FolimarkProgram, StartsHeadlessOnTheDataDirectoryAndKeepsRunning) {
  stats::test::StatisticsUnit data(stats::test::TDivisionSource::DataStore);
  data.unit.reset();
  rtl::test::TempDir runtime;
  const std::string out = rtl::test::RunCapture(
      "cd " + runtime.Path() + " && SX_HOME=" + data.fx.Home + " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
      runtime.Path() + " ASAN_OPTIONS=detect_leaks=0 timeout -s TERM 8 " + SX_FOLIMARK + " 2>&1; echo rc=$?");
  // Still running when the time was up: the start went through to the message loop.
  EXPECT_NE(out.find("rc=124"), std::string::npos) << out;
}

}  // namespace
