// The program: its forms in their order, and the program started headless
// on a data directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "StatisticsFixture.h"
#include "folimark/FolimarkForms.h"
#include "folimark/FVybHkPt.h"
#include "forest/ModelSwitches.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "statistics/LesniCelekSummaries.h"
#include "ui/Forms.h"
#include "ui/TestDriver.h"
#include "unit/DivisionSources.h"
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

TEST(FolimarkProgram, TheSampleUnitOpensWithoutAMessage) {
  // The home folder as the run script prepares it, from the build's sample data.
  ui::test::EnsureApplication();
  rtl::test::TempDir home;
  std::filesystem::copy(SX_BUILD_DATA, home.Path(), std::filesystem::copy_options::recursive);
  rtl::TIniFile(home.File("rdz.ini")).WriteString("DATABASE", "DATA", "PATH=" + home.File("LHP/U1"));
  rtl::TIniFile(home.File("rdz.ini")).WriteString("DATABASE", "MANAGER", "NE");
  rtl::SetHomeFolder(home.Path());
  rtl::TScriptedResponder responder;
  responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
  rtl::SetUserInteraction(&responder);
  // What the program installs at its start.
  RegisterForestUnitClasses();
  RegisterStatisticsClasses();
  SetParadox98DivisionIO(DataStoreParadox98IO());
  ResetModelSwitches();
  {
    TFVybHkPt window;
    window.FormCreate();
    window.FormShow();
    ASSERT_NE(window.Unit(), nullptr);
    EXPECT_NE(window.Caption().find("LHP"), std::string::npos) << window.Caption();
    // The main job: every summary of the sample unit into its table.
    window.Item("MiProvedVypocty").Click();
    EXPECT_TRUE(rtl::FileExists(home.File("LHP/U1/vypocty/PlVychZas.db")));
  }
  SetParadox98DivisionIO({});
  rtl::SetUserInteraction(&rtl::test::Responder());
  rtl::SetHomeFolder("");
  ResetModelSwitches();
}

}  // namespace
