#pragma once
// The main window started on a copy of the sample forest unit in the home
// folder, as the run script starts the program: the data directory
// confirmed in the chooser, every dialog answered by a scripted responder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "rtl/Dialogs.h"
#include "silvarex/MainForm.h"
#include "ui/FileCtrl.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"

class SilvarexMainJob : public SilvarexRun {
 protected:
  void SetUp() override {
    SilvarexRun::SetUp();
    InstallForestUnitServices();
    // The home folder as scripts/prepare-home.sh leaves it.
    std::filesystem::copy(SX_SAMPLE_HOME, home.Path(), std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    unitDir = home.File("LHP/U1");
    home.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=" + unitDir + "\r\nDATA_OBECNE=" + unitDir + "\r\nMANAGER=NE\r\n");
    responder.OnUnexpected = [](const std::string& text) { ADD_FAILURE() << "unexpected dialog: " << text; };
    rtl::SetUserInteraction(&responder);
  }
  void TearDown() override {
    form.reset();
    rtl::SetUserInteraction(&rtl::test::Responder());
    ResetModelSwitches();
    SilvarexRun::TearDown();
  }

  // The chooser answered "Vybrat" on the folder it opens on; that folder is kept.
  void AnswerChooser() {
    ui::test::WhenModal([this](TForm* f) {
      auto* chooser = dynamic_cast<TS_VyhlSoub1*>(f);
      ASSERT_NE(chooser, nullptr);
      chosen = chooser->DirectoryListBox1->Directory();
      EXPECT_EQ(chooser->OKBtn->Caption(), "Vybrat");
      ui::test::Click(chooser->OKBtn);
    });
  }

  TMainForm& ShowMainWindow() {
    form = std::make_unique<TMainForm>();
    form->OnCreate(form.get());
    form->Show();
    ui::test::ProcessEvents();
    return *form;
  }

  rtl::TScriptedResponder responder;
  std::string unitDir;
  std::string chosen;
  std::unique_ptr<TMainForm> form;
};

