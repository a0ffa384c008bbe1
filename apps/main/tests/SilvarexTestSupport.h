#pragma once
// The run the main data program's tests need: the offscreen application, the
// program's classes, and one main tool with its world in a private home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/MemoFormDevice.h"
#include "framework/StdtxtForm.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "silvarex/MainForm.h"
#include "ui/FileCtrl.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"
#include "forest/ModelSwitches.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainTool.h"
#include "silvarex/Program.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

// Copies the sample code lists into the home folder (the main window loads them).
inline void CopySampleCodeLists(const std::string& home) {
  namespace fs = std::filesystem;
  fs::copy(fs::path(SX_SAMPLE_HOME) / "ciselnik", fs::path(home) / "ciselnik", fs::copy_options::recursive);
}

class SilvarexRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterSilvarexClasses();
    rtl::SetHomeFolder(home.Path());
    CopySampleCodeLists(home.Path());
    tool = new TMainTool;
    world = TWorld::Current();
  }

  void TearDown() override {
    Application().ProcessMessages();
    if (TMemoFormDevice* device = tool->GetProtocol()) {
      TStdtxtForm* form = device->Form();
      delete device;
      delete form;
    }
    delete world;
    Application().ProcessMessages();
    Application().DiscardPending();
    Application().ResetTerminated();
    rtl::SetHomeFolder("");
  }

  // The lines of the protocol window (none without one).
  std::vector<std::string> ProtocolLines() {
    std::vector<std::string> out;
    TMemoFormDevice* device = tool->GetProtocol();
    if (!device || !device->Form()) return out;
    TMemoLines& lines = device->Form()->Editor().Lines();
    for (int i = 0; i < lines.Count(); ++i)
      if (lines.Strings(i).find_first_not_of(' ') != std::string::npos) out.push_back(lines.Strings(i));
    return out;
  }

  // Delivers a message to the main tool as the world does; true when handled.
  bool Deliver(TNerionMessage& message) {
    bool handled = false;
    message.Receiver = tool;
    tool->HandleMessage(message, handled);
    return handled;
  }

  rtl::test::TempDir home;
  TMainTool* tool = nullptr;
  TWorld* world = nullptr;
};

// The main window on a copy of the run script's home folder with the sample
// forest unit LHP/U1 named in rdz.ini; every dialog must be expected.
class SilvarexMainJob : public SilvarexRun {
 protected:
  void SetUp() override {
    SilvarexRun::SetUp();
    InstallSilvarexServices();
    // The home folder as scripts/prepare-home.sh leaves it.
    namespace fs = std::filesystem;
    fs::copy(SX_SAMPLE_HOME, home.Path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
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

  // The main window on the unit the chooser offers.
  TMainForm& Start() {
    AnswerChooser();
    TMainForm& f = ShowMainWindow();
    EXPECT_NE(f.LesniCelek, nullptr);
    return f;
  }

  rtl::TScriptedResponder responder;
  std::string unitDir;
  std::string chosen;
  std::unique_ptr<TMainForm> form;
};
