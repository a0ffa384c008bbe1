#pragma once
// The body of the received cursor rules' fuzz target: the input becomes the
// PohKurz.oil of a management-set folder PHS in a scratch home folder, built
// anew for each input, and the start-up runs it as Silvarex does (the home
// folder's rules first, then the received ones, confined). Beside PHS lie a
// canary and a sibling unit folder; the home folder holds its own rules and a
// file of the user's. Whatever the bytes, nothing may crash, and no file
// anywhere in the scratch tree may be created, changed, renamed or removed:
// the rules live in memory only.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "forest/ForestElement.h"
#include "forest/PlanHierarchy.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "scripting/CommandLine.h"
#include "scripting/Scripting.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/PohybKurzoru.h"
#include "../../../platform/core/fuzz/FuzzTreeState.h"

namespace fuzz {

struct RulesScratch {
  std::string root, home, phs, sibling;
};

inline const RulesScratch& RulesTree() {
  static RulesScratch s = [] {
    char tmpl[] = "/tmp/sxrulesXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();  // never clear a folder that is not our own
    RulesScratch out;
    out.root = d;
    out.home = out.root + "/home";
    out.phs = out.home + "/LHP/PHS";
    out.sibling = out.home + "/LHP/U1";
    return out;
  }();
  return s;
}

// The home folder's rules: Enter in the species share goes to the diameter.
inline const char* HomeRules() {
  return "ACTIVEELEMENT = WORLD.ObjectModel\r\n"
         "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)\r\n"
         "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru\r\n"
         "CREATEELEMENT(TOwnerEntity, stGrmX#ZAST)\r\n"
         "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmX#ZAST)\r\n"
         "CREATEELEMENT(TPodminkaSkoku, Dalsi)\r\n"
         "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmX#ZAST).FINDELEMENTBYNAME(Dalsi)\r\n"
         "Podminka = 'VZDY'\r\n"
         "CREATEELEMENT(TOkynkoTlacitko, stGrmX#DR_ZKR)\r\n";
}

// Every entry of the scratch tree with its kind, mode, bytes and time.
inline std::map<std::string, std::string> RulesTreeState() { return TreeState(RulesTree().root); }

// Builds the scratch tree anew with `script` as the received PohKurz.oil.
inline void BuildRulesTree(const std::string& script) {
  namespace fs = std::filesystem;
  const RulesScratch& s = RulesTree();
  std::error_code ec;
  fs::remove_all(s.home, ec);
  fs::create_directories(s.phs, ec);
  fs::create_directories(s.sibling, ec);
  std::ofstream(s.home + "/PohKurz.oil", std::ios::binary) << HomeRules();
  std::ofstream(s.home + "/secret.txt", std::ios::binary) << "the user's own";
  std::ofstream(s.home + "/.profile", std::ios::binary) << "PATH=/usr/bin\n";
  std::ofstream(s.home + "/LHP/canary.txt", std::ios::binary) << "canary";
  std::ofstream(s.sibling + "/PS.DB", std::ios::binary) << "porost 0123";
  std::ofstream(s.phs + "/PHS.INI", std::ios::binary) << "[ObecneParametry]\r\n";
  std::ofstream(s.phs + "/PohKurz.oil", std::ios::binary) << script;
}

// Messages answered without a user while it lives.
struct QuietRules : rtl::TUserInteraction {
  rtl::TUserInteraction* before = &rtl::UserInteraction();
  QuietRules() { rtl::SetUserInteraction(this); }
  ~QuietRules() override { rtl::SetUserInteraction(before); }
  int Ask(const rtl::DialogRequest&) override { return rtl::mrOk; }
};

// A world with the unit's classes and a forest-unit object, for one run.
struct RulesWorld {
  std::unique_ptr<TWorld> world;
  RulesWorld() {
    static const bool registered = [] {
      RegisterScriptingClasses();
      RegisterForestBaseClasses();
      RegisterPlanClasses();
      RegisterForestUnitClasses();
      return true;
    }();
    (void)registered;
    world.reset(new TWorld);
    world->GetObjectModel()->SetNextElement(new TLesniCelek);
  }
};

// Runs the start-up's rules with `script` received; false when anything in
// the scratch tree changed.
inline bool RunReceivedRules(const std::string& script) {
  BuildRulesTree(script);
  const auto before = RulesTreeState();
  const std::string home = rtl::HomeFolder();
  rtl::SetHomeFolder(RulesTree().home);
  {
    RulesWorld w;
    RunStartupScript(RulesTree().phs, TLHCPrezCele::StaticClass());
  }
  rtl::SetHomeFolder(home);
  return RulesTreeState() == before;
}

}  // namespace fuzz
