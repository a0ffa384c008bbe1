// The program as the run script starts it: the home folder the script
// prepares, the sample unit read and the empty sample unit written (each
// asked for and confirmed as the chooser offers it), and the run ended by
// closing the main window.
#include <gtest/gtest.h>

#include "../../../forest/unit/tests/ProgramStartChecks.h"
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
