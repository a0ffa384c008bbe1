#pragma once
// The run the main data program's tests need: the offscreen application, the
// program's classes, and one main tool with its world in a private home folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/MemoFormDevice.h"
#include "framework/StdtxtForm.h"
#include "framework/World.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainTool.h"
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
