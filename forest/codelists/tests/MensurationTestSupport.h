#pragma once
// Catches the protocol lines (code-8 text messages) that the mensuration
// sends while a test runs: a world with a main tool that keeps them.
#include <memory>
#include <string>
#include <vector>

#include "codelists/MensurationCoefficients.h"
#include "framework/Tools.h"
#include "framework/World.h"
#include "rtl/Application.h"

namespace codelists::test {

class TProtocolCatcher : public TTechnology {
 public:
  std::vector<std::string> lines;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    if (auto* t = dynamic_cast<TNerionTextMessage*>(&m); t && m.Message == 8) lines.push_back(t->Text);
    handled = true;
  }
};

class MensurationProtocol {
 public:
  MensurationProtocol() {
    ResetCoefficientGapReports();
    world_->SetMainTool(catcher_);
    world_->InstallApplicationHooks();
  }
  // The lines sent so far.
  const std::vector<std::string>& Lines() {
    Application().ProcessMessages();
    return catcher_->lines;
  }

 private:
  std::unique_ptr<TWorld> world_{new TWorld};
  TProtocolCatcher* catcher_ = new TProtocolCatcher;
};

}  // namespace codelists::test
