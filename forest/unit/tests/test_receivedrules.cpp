// The cursor rules a management-set folder brings in its PohKurz.oil: the
// start-up checks the script whole and runs it confined, or refuses it whole
// and keeps the home folder's rules. The received scripts are the shipped
// rules plus one line that reaches further; the scratch home folder (its own
// rules, a file of the user's, a canary beside PHS, a sibling unit) must keep
// every file as it was.
#include <fstream>
#include <sstream>

#include "FuzzReceivedRules.h"
#include "GridTestSupport.h"

namespace {

std::string ShippedRules() {
  std::ifstream f(std::string(SX_SAMPLE_DATA_DIR) + "/PohKurz.oil", std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  std::string rules = text.str();
  if (!rules.empty() && rules.back() != '\n') rules += "\r\n";
  return rules;
}

int LineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// The rules as a text: each element with its class, name and condition, indented by depth.
void Dump(TElement* e, int depth, std::string& out) {
  if (!e) return;
  out += std::string(depth, ' ') + e->ClassName() + " " + e->GetName();
  if (auto* rule = dynamic_cast<TPodminkaSkoku*>(e)) out += " '" + rule->Podminka + "'";
  out += "\n";
  if (auto* entity = dynamic_cast<TEntity*>(e))
    for (int i = 0; i < entity->GetCount(); ++i) Dump(entity->GetElement(i), depth + 1, out);
}

struct ReceivedRules : GridTest {
  std::string home = rtl::HomeFolder();
  void TearDown() override {
    rtl::SetHomeFolder(home);
    GridTest::TearDown();
  }
  // The start-up's rules with `script` received in PHS; false when any file
  // of the scratch tree changed. The message shown, if any, in `shown`.
  bool StartWith(const std::string& script, std::string* shown = nullptr) {
    if (TElement* rules = world->GetObjectModel()->FindByName("PohybKurzoru"))
      world->GetObjectModel()->FreeElement(rules);
    fuzz::BuildRulesTree(script);
    const auto before = fuzz::RulesTreeState();
    rtl::SetHomeFolder(fuzz::RulesTree().home);
    rtl::test::Responder().Clear();
    if (shown) rtl::test::Responder().Expect(rtl::mrOk, "");
    RunStartupScript(fuzz::RulesTree().phs, TLHCPrezCele::StaticClass());
    if (shown) {
      EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
      *shown = rtl::test::Responder().Shown.empty() ? "" : rtl::test::Responder().Shown.back();
    }
    rtl::SetHomeFolder(home);
    return fuzz::RulesTreeState() == before;
  }
  std::string Rules() {
    std::string out;
    Dump(world->GetObjectModel()->FindByName("PohybKurzoru"), 0, out);
    return out;
  }
  std::string EnterFromShare() {
    GoTo(1, "ZAST");
    Enter();
    ui::test::ProcessEvents();
    return grid->Col() == ColumnOf("DR_ZKR") ? "DR_ZKR" : grid->Col() == ColumnOf("VYSKA") ? "VYSKA" : "other";
  }
};

TEST_F(ReceivedRules, AScriptThatReachesBeyondTheRulesIsRefusedWholeAndTouchesNoFile) {
  const std::string shipped = ShippedRules();
  const int next = LineCount(shipped) + 1;
  const std::string deep = std::string(32000, '(') + "1" + std::string(32000, ')');
  const std::string toKey = "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(StGrm1ODD)";
  const std::string toRule = toKey + ".FINDELEMENTBYNAME(Dalsi)";
  struct Case {
    std::vector<std::string> lines;  // after the shipped rules
    int at;                          // the refused line, from the first added one
    std::string word;
  };
  const std::vector<Case> cases{
      // Files outside: truncated, appended to, renamed, copied into the unit, a library planted.
      {{"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TTextFileDevice, Dev)", "Dev.FileName = 'C:\\secret.txt'",
        "Dev.Rewrite"},
       1, "TTextFileDevice"},
      {{"CREATEELEMENT(TIniFileTool, Ini)", "Ini.FileName = 'C:\\.profile'"}, 0, "TIniFileTool"},
      {{"CREATE(TFileElement, C:\\secret.txt).FileName = 'C:\\moved.txt'"}, 0, "CREATE"},
      {{"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TStringListElement, L)",
        "L.LoadFromFile('C:\\secret.txt')", "L.SaveToFile('C:\\LHP\\PHS\\stolen.txt')"},
       1, "TStringListElement"},
      {{"WORLD.Save('C:\\Plugin.QAV')"}, 0, "WORLD"},
      {{"CALL(C:\\other.oil)"}, 0, "CALL"},
      {{"INCLUDE('C:\\other.oil')"}, 0, "INCLUDE"},
      {{"F:STRING = SELF.FileName"}, 0, "F"},
      {{"FUNCTION Twice(s:STRING)", "END"}, 0, "FUNCTION"},
      {{"IF 1 = 1 THEN", "END"}, 0, "IF"},
      {{"X = {1 + 1}"}, 0, "X"},
      {{"WORLD.ObjectModel.DOIT()"}, 0, "WORLD"},
      {{"CREATETOOL(TCommandLine, T)"}, 0, "CREATETOOL"},
      // Reference numbers given to a rule's element properties.
      {{toRule, "NextElement = '1'"}, 1, "NextElement"},
      {{toRule, "ElementToFree = '1'"}, 1, "ElementToFree"},
      // Paths and classes elsewhere.
      {{"ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.Count"}, 0, "Count"},
      {{"ACTIVEELEMENT = WORLD.ObjectModel.TLesniCelek"}, 0, "TLesniCelek"},
      {{"ACTIVEELEMENT = WORLD", "CREATEELEMENT(TOwnerEntity, X)"}, 0, "WORLD"},
      {{"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, TLesniCelek)"}, 1, "TLesniCelek"},
      {{toKey, "CREATEELEMENT(TOkynkoTlacitko, Edit1)"}, 1, "TOkynkoTlacitko"},
      // Behind the comment rules: the line closing a block comment runs; "//" cuts inside quotes too.
      {{"* a block", "CALL(C:\\other.oil)", "* CALL(C:\\other.oil)"}, 2, "*"},
      {{toRule, "Podminka = 'VZDY // ' CALL(C:\\other.oil)"}, 1, "Podminka"},
      // Actions and conditions reach view properties only.
      {{toKey, "CREATEELEMENT(TAkcePoEntru, POR%)"}, 1, "POR%"},
      {{toKey, "CREATEELEMENT(TAkcePoEntru, NeniTakovaAkce)"}, 1, "NeniTakovaAkce"},
      {{toRule, "Podminka = 'WORLD.ObjectModel.Count > 0'"}, 1, "Podminka"},
      {{toRule, "Podminka = 'LHC\\ODD = 1'"}, 1, "Podminka"},
      {{toRule, "Podminka = '" + deep + "'"}, 1, "Podminka"},
  };
  for (const Case& c : cases) {
    std::string script = shipped;
    for (const std::string& l : c.lines) script += l + "\r\n";
    std::string shown;
    EXPECT_TRUE(StartWith(script, &shown)) << c.lines[c.at];
    EXPECT_NE(shown.find(fuzz::RulesTree().phs), std::string::npos) << shown;
    EXPECT_NE(shown.find("na řádku " + std::to_string(next + c.at) + " je \"" + c.word + "\""), std::string::npos)
        << c.lines[c.at] << "\n" << shown.substr(0, 300);
    EXPECT_FALSE(std::filesystem::exists(fuzz::RulesTree().home + "/Plugin.QAV"));
    // The home folder's rules stay in force.
    EXPECT_EQ(EnterFromShare(), "DR_ZKR") << c.lines[c.at];
  }
  EXPECT_NE(Rules().find("stGrmX#ZAST"), std::string::npos);
}

TEST_F(ReceivedRules, ConditionsTooDeepOrReachingFurtherAreNamedWithTheirSyntaxMessage) {
  const std::string deep = std::string(32000, '(') + "1" + std::string(32000, ')');
  std::string shown;
  EXPECT_TRUE(StartWith(std::string(fuzz::HomeRules()) + "Podminka = '" + deep + "'\r\n", &shown));
  EXPECT_NE(shown.find("na řádku 10 je \"Podminka\""), std::string::npos);
  EXPECT_NE(shown.find("Vyraz je prilis vnoreny"), std::string::npos) << shown.substr(0, 200);
  EXPECT_TRUE(StartWith(std::string(fuzz::HomeRules()) + "Podminka = 'A.B = 1'\r\n", &shown));
  EXPECT_NE(shown.find("Ocekavam jmeno vlastnosti"), std::string::npos) << shown;
}

TEST_F(ReceivedRules, RulesThatBuildTheStructureAreAcceptedAndReplaceTheHomeFoldersRules) {
  // The shipped rules received: the same structure as run from the home folder.
  const std::string shipped = ShippedRules();
  RunRules({shipped});
  const std::string fromHome = Rules();
  EXPECT_TRUE(StartWith(shipped));
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
  EXPECT_EQ(Rules(), fromHome);

  // Received rules moving Enter from the share to the height: in force.
  std::string toHeight = fuzz::HomeRules();
  toHeight.replace(toHeight.find("stGrmX#DR_ZKR"), 13, "stGrmX#VYSKA");
  toHeight += "// a comment\r\n; another\r\n*\r\nCALL(C:\\other.oil)\r\n*\r\n"
              "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmX#ZAST)\r\n"
              "CREATEELEMENT(TAkcePoEntru, VypoctiZasoby)\r\n";
  EXPECT_TRUE(StartWith(toHeight));
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
  EXPECT_EQ(EnterFromShare(), "VYSKA");
  // The same with one refused line: the home folder's rules move Enter to the species code.
  std::string shown;
  EXPECT_TRUE(StartWith(toHeight + "NextElement = '1' // a reference number\r\n", &shown));
  EXPECT_NE(shown.find("\"NextElement\""), std::string::npos) << shown;
  EXPECT_EQ(EnterFromShare(), "DR_ZKR");
}

// The fuzz target's seeds: the shipped rules and the corpus (each refused
// kind of statement, comment rules, deep nesting).
TEST(ReceivedRulesFuzz, TheSeedsChangeNoFile) {
  std::vector<std::string> seeds{ShippedRules()};
  for (const auto& entry : std::filesystem::directory_iterator(SX_RULES_CORPUS_DIR)) {
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    seeds.push_back(text.str());
  }
  EXPECT_GT(seeds.size(), 5u);
  fuzz::QuietRules quiet;
  for (const std::string& seed : seeds) EXPECT_TRUE(fuzz::RunReceivedRules(seed)) << seed.substr(0, 80);
}

}  // namespace
