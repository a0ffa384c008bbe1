// The program as the run script starts it: the home folder the script
// prepares, the sample unit read and the empty sample unit written (each
// asked for and confirmed as the chooser offers it), and the run ended by
// closing the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>

#include "../../../forest/unit/tests/ProgramStartChecks.h"
#include "Ovr98Fixture.h"
#include "forest/ModelSwitches.h"
#include "ordimar/Nahraj.h"
#include "ordimar/Program.h"
#include "ordimar/Vyber.h"
#include "rtl/Application.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/S_VyhlSoub1.h"

namespace {

// The source and the target confirmed in the chooser window, each as rdz.ini
// offers it.
void ConfirmSourceAndTarget(rtl::test::RunHome& run) {
  for (const std::string& dir : {run.Home() + "LHP/U1", run.Home() + "LHP/U2"})
    ui::test::WhenModal([dir](TForm* form) {
      auto* chooser = dynamic_cast<TS_VyhlSoub1*>(form);
      ASSERT_NE(chooser, nullptr);
      chooser->Edit1->SetText(dir);
      ui::test::Click(chooser->OKBtn);
    });
}

TEST(OrdimarProgram, ClosingTheMainWindowEndsTheRun) {
  ui::test::EnsureApplication();
  Application().ResetTerminated();
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare({"--data", run.Home() + "LHP/U1", "--target", run.Home() + "LHP/U2"})) << run.Output;
  rtl::SetHomeFolder(run.Home());
  InstallOrdimarServices();
  ConfirmSourceAndTarget(run);
  TFVyber* shown = nullptr;
  bool stillRunning = false;
  Application().OnIdle = [&] {
    for (TForm* f : ui::Forms())
      if (auto* w = dynamic_cast<TFVyber*>(f); w && w->Visible()) shown = w;
    if (!shown) return;
    Application().OnIdle = nullptr;
    shown->Close();
    // A window that is not the main one only hides: end the loop here, so
    // that the test fails instead of waiting for ever.
    if (!Application().Terminated()) {
      stillRunning = true;
      Application().Terminate();
    }
  };
  const int status = RunOrdimar();
  Application().OnIdle = nullptr;
  EXPECT_EQ(status, 0);
  EXPECT_NE(shown, nullptr);
  EXPECT_FALSE(stillRunning) << "the run went on after its window was closed";
  EXPECT_EQ(Application().MainForm, nullptr);
  Application().ResetTerminated();
  rtl::SetHomeFolder("");
}

}  // namespace

namespace {

TEST(OrdimarProgram, EveryWindowsCaptionsFitTheirBoxes) {
  ui::test::EnsureApplication();
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare({"--data", run.Home() + "LHP/U1", "--target", run.Home() + "LHP/U2"})) << run.Output;
  rtl::SetHomeFolder(run.Home());
  // The chooser window, as the program installs it.
  InstallOrdimarServices();
  ConfirmSourceAndTarget(run);
  {
    TFVyber window;
    ASSERT_TRUE(window.FormShow());
    ui::test::ExpectCaptionsFit(window);
    window.Show();
    ui::test::SaveScreenshot(&window, "ordimar_main");  // the picture, to be looked at
    TFNahraj clash;
    ui::test::ExpectCaptionsFit(clash);
  }
  rtl::SetHomeFolder("");
}

// The program's start on the home folder whose management set turns switches
// of the forest model on: the classes scripts and model files create by name
// are registered, and the switches reach the model as the window opens the
// source and the target.
TEST(OrdimarProgram, TheStartRegistersTheClassesAndTheManagementSetsSwitchesReachTheModel) {
  ui::test::EnsureApplication();
  rtl::test::RunHome run;
  ASSERT_TRUE(run.Prepare({"--data", run.Home() + "LHP/U1", "--target", run.Home() + "LHP/U2"})) << run.Output;
  rtl::SetHomeFolder(run.Home());
  rtl::TIniFile phs(run.Home() + "LHP/PHS/PHS.INI");
  phs.WriteString("ObecneParametry", "VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt", "ANO");
  phs.WriteString("ObecneParametry", "ODVOZ_TEZzHS", "ano");
  InstallOrdimarServices();
  programstart::test::ExpectRegistered({});
  ConfirmSourceAndTarget(run);
  {
    TFVyber window;
    ASSERT_TRUE(window.FormShow());
    EXPECT_TRUE(ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt);
    EXPECT_TRUE(ModelSwitches().ODVOZ_TEZzHS);
  }
  ResetModelSwitches();
  rtl::SetHomeFolder("");
}

}  // namespace

namespace {

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A received folder whose one division would multiply with "Všechna data"
// into the sample unit: 40 stand groups of one ID, each with a storey of one
// shared ID and a species row under it (followed link by link, each group
// would take every storey and each storey every species row: 64,000 species
// rows from 40); or 40 (and 80) groups of IDs of their own whose storeys and
// species rows link by a NaN (the Number field's bytes: compared as numbers, a NaN
// equalled every ID, with the same outcome). The division is refused with a
// message naming the table and the ID or the row, before anything is
// written, and the sample unit is the same byte for byte.
TEST(OrdimarProgram, AllDataRefusesADivisionWhoseRowsWouldMultiplyAndLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> add;
    const char* refusal;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"rows that share an ID",
       [](const std::string& dir) { store::test::Ovr98Fixture::AddSharedIdDivision(dir, 50, 40, 900000); },
       "Tabulka PS.DB obsahuje více řádků se stejným ID 900004 (oddělení 50); data nelze převzít."},
      {"links that are a NaN",
       [nan](const std::string& dir) {
         store::test::Ovr98Fixture::AddDivisionOfNumbers(dir, 50, 40, 900000, {nan, nan, {}});
       },
       "Tabulka ETAZ.DB obsahuje řádek 1 (ID 901001, VAZBA NAN), jehož VAZBA není konečné číslo (oddělení 50); "
       "data nelze převzít."},
      // Twice the groups: refused alike, nothing grows with their number.
      {"links that are a NaN, 80 groups",
       [nan](const std::string& dir) {
         store::test::Ovr98Fixture::AddDivisionOfNumbers(dir, 50, 80, 900000, {nan, nan, {}});
       },
       "Tabulka ETAZ.DB obsahuje řádek 1 (ID 901001, VAZBA NAN), jehož VAZBA není konečné číslo (oddělení 50); "
       "data nelze převzít."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::test::EnsureApplication();
    Application().ResetTerminated();
    rtl::test::RunHome run;
    const std::string received = run.Home() + "LHP/U3", sample = run.Home() + "LHP/U1";
    std::filesystem::copy(run.Home() + "LHP/U2", received, std::filesystem::copy_options::recursive);
    c.add(received);
    ASSERT_TRUE(run.Prepare({"--data", received, "--target", sample})) << run.Output;
    rtl::SetHomeFolder(run.Home());
    InstallOrdimarServices();
    const std::map<std::string, std::string> before = FolderBytes(sample);
    for (const std::string& dir : {received, sample})
      ui::test::WhenModal([dir](TForm* form) {
        auto* chooser = dynamic_cast<TS_VyhlSoub1*>(form);
        ASSERT_NE(chooser, nullptr);
        chooser->Edit1->SetText(dir);
        ui::test::Click(chooser->OKBtn);
      });
    auto& responder = rtl::test::Responder();
    responder.Clear();
    responder.Expect(rtl::mrOk, c.refusal);
    bool copied = false;
    Application().OnIdle = [&] {
      for (TForm* f : ui::Forms())
        if (auto* w = dynamic_cast<TFVyber*>(f); w && w->Visible() && !copied) {
          copied = true;
          ui::test::Click(w->ButVse);
          w->Close();
        }
      if (copied && !Application().Terminated()) Application().Terminate();
    };
    const int status = RunOrdimar();
    Application().OnIdle = nullptr;
    Application().ResetTerminated();
    rtl::SetHomeFolder("");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(responder.Shown.size(), 1u) << ::testing::PrintToString(responder.Shown);
    const std::map<std::string, std::string> after = FolderBytes(sample);
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [file, bytes] : before) EXPECT_TRUE(after.count(file) && after.at(file) == bytes) << file;
  }
}

}  // namespace
