// The cursor rules a management-set folder brings in its PohKurz.oil: the
// start-up checks the script whole and runs it confined, or refuses it whole
// and keeps the home folder's rules. The received scripts are the shipped
// rules plus one line that reaches further; the scratch home folder (its own
// rules, a file of the user's, a canary beside PHS, a sibling unit) must keep
// every file as it was.
#include <fstream>
#include <sstream>

#include "FuzzReceivedRules.h"
#include "scripting/CommandLine.h"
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

// The lines that give the start-up key one exit action adding a species row,
// with `podminka` as its condition.
std::vector<std::string> StartAction(const std::string& podminka) {
  const std::string key = "WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(ProvedAkceNaPocatku)";
  return {"ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru",
          "CREATEELEMENT(TOwnerEntity, ProvedAkceNaPocatku)",
          "ACTIVEELEMENT = " + key,
          "CREATEELEMENT(TAkcePoExitu, PridejDrevinu)",
          "ACTIVEELEMENT = " + key + ".FINDELEMENTBYNAME(PridejDrevinu)",
          "Podminka = " + podminka};
}

TEST_F(ReceivedRules, EachConditionIsCheckedAsItsJumpOrActionRunsIt) {
  const std::string shipped = ShippedRules();
  const int next = LineCount(shipped) + 1;
  const std::string odd = "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(StGrm1ODD)";
  const std::string zast = "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(stGrmDrevina#ZAST)";
  const std::string toJump = odd + ".FINDELEMENTBYNAME(dalsi)";  // the jump "Dalsi", case aside
  const std::string quoted = "\"DIL = 'x::' OR WORLD.ApplicExeName CONTAINSTEXT 'silvarex'\"";
  struct Case {
    std::vector<std::string> lines;  // after the shipped rules
    int at;                          // the refused line, from the first added one
    std::string word, detail;
  };
  const std::vector<Case> cases{
      // "::" inside quotes: an action's condition is compiled whole, a jump's up to the "::".
      {StartAction(quoted), 5, "Podminka", "Ocekavam jmeno vlastnosti"},
      {{toJump, "Podminka = " + quoted}, 1, "Podminka", "smí být jen NAPRED"},
      // A quote left open.
      {StartAction("\"DIL = 'x\""), 5, "Podminka", "Ocekavam: '"},
      {{toJump, "Podminka = \"(DIL = 'x) ::NAPRED\""}, 1, "Podminka", "Ocekavam: '"},
      // A path after "::": in an action it is part of the condition, in a jump only NAPRED may stand there.
      {StartAction("'VZDY::WORLD.ObjectModel'"), 5, "Podminka", "Chyba v syntaxi"},
      {{toJump, "Podminka = 'VZDY::WORLD.ObjectModel'"}, 1, "Podminka", "smí být jen NAPRED"},
      {{toJump, "Podminka = 'VZDY::NAPRED::X'"}, 1, "Podminka", "smí být jen NAPRED"},
      // A second element of one name under a key, of the same class or another.
      {{odd, "CREATEELEMENT(TPodminkaSkoku, DALSI)"}, 1, "DALSI", "pod klíčem \"StGrm1ODD\" už prvek toho jména je"},
      {{zast, "CREATEELEMENT(TPodminkaSkoku, vypoctizasoby)"}, 1, "vypoctizasoby", "už prvek toho jména je"},
      // A condition given to an element the script has not made.
      {{odd + ".FINDELEMENTBYNAME(Jinam)", "Podminka = 'VZDY'"}, 0, "Jinam", "nevytvořil"},
      {{"ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(ProvedAkceNaPocatku)"}, 0,
       "ProvedAkceNaPocatku", "nevytvořil"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[c.at]);
    std::string script = shipped;
    for (const std::string& l : c.lines) script += l + "\r\n";
    std::string shown;
    EXPECT_TRUE(StartWith(script, &shown));
    EXPECT_NE(shown.find("na řádku " + std::to_string(next + c.at) + " je \"" + c.word + "\""), std::string::npos)
        << shown.substr(0, 300);
    EXPECT_NE(shown.find(c.detail), std::string::npos) << shown.substr(0, 300);
    // No action at start; the home folder's rules stay in force.
    const int rows = set->GetPocetPrvku();
    bool ran = true;
    RunExitActions("ProvedAkceNaPocatku", ran);
    EXPECT_FALSE(ran);
    EXPECT_EQ(set->GetPocetPrvku(), rows);
    EXPECT_EQ(EnterFromShare(), "DR_ZKR");
  }
  // What each kind of rule takes: "::" inside an action's quotes, a jump's
  // mark, names in another case. The start-up action then runs.
  std::string accepted = shipped + toJump + "\r\nPodminka = 'VZDY :: napred'\r\n";
  for (const std::string& l : StartAction("\"DIL = 'x::' OR ZAST = 10\"")) accepted += l + "\r\n";
  EXPECT_TRUE(StartWith(accepted));
  EXPECT_TRUE(rtl::test::Responder().Shown.empty());
  const int rows = set->GetPocetPrvku();
  bool ran = false;
  RunExitActions("ProvedAkceNaPocatku", ran);
  EXPECT_TRUE(ran);
  EXPECT_EQ(set->GetPocetPrvku(), rows + 1);
}

// A data folder's rules of 200,000 jumps under one key: refused at the
// bound on keys and rules, the home folder's rules kept.
TEST_F(ReceivedRules, RulesBeyondTheBoundAreRefusedWhole) {
  std::string script = ShippedRules();
  script += "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(StGrm1ODD)\r\n";
  for (int k = 0; k < 200000; ++k) script += "CREATEELEMENT(TPodminkaSkoku, R" + std::to_string(k) + ")\r\n";
  std::string shown;
  EXPECT_TRUE(StartWith(script, &shown));
  EXPECT_NE(shown.find("se nenačetla: na řádku "), std::string::npos) << shown.substr(0, 300);
  EXPECT_NE(shown.find("nejvýše " + std::to_string(kMaxDataFolderCursorRules) + " klíčů a pravidel"),
            std::string::npos)
      << shown.substr(0, 300);
  bool ran = true;
  RunExitActions("ProvedAkceNaPocatku", ran);
  EXPECT_FALSE(ran);
  EXPECT_EQ(EnterFromShare(), "DR_ZKR");
}

TEST_F(ReceivedRules, ADataFoldersRulesCompileTheirConditionsWithTheViewsNamesOnly) {
  // The same action from the home folder and received; its condition then
  // changed in memory to one that reaches beyond the view.
  const std::string beyond = "NOT (WORLD.ApplicExeName = 'x')";
  auto actionOf = [&] {
    auto* rules = dynamic_cast<TEntity*>(world->GetObjectModel()->FindByName("PohybKurzoru"));
    auto* key = rules ? dynamic_cast<TEntity*>(rules->FindByName("ProvedAkceNaPocatku")) : nullptr;
    return key ? dynamic_cast<TPodminkaSkoku*>(key->FindByName("PridejDrevinu")) : nullptr;
  };
  std::string script = fuzz::HomeRules();
  for (const std::string& l : StartAction("'VZDY'")) script += l + "\r\n";
  RunRules({script});
  ASSERT_NE(actionOf(), nullptr);
  EXPECT_FALSE(actionOf()->IsReceived());
  actionOf()->Podminka = beyond;
  bool ran = false;
  RunExitActions("ProvedAkceNaPocatku", ran);
  EXPECT_TRUE(ran);

  EXPECT_TRUE(StartWith(script));
  ASSERT_NE(actionOf(), nullptr);
  EXPECT_TRUE(actionOf()->IsReceived());
  actionOf()->Podminka = beyond;
  const int rows = set->GetPocetPrvku();
  try {
    RunExitActions("ProvedAkceNaPocatku", ran);
    ADD_FAILURE() << "the received condition was compiled with every name";
  } catch (const SyntaxExcept& e) {
    EXPECT_EQ(e.Message(), "Ocekavam jmeno vlastnosti");
  }
  EXPECT_EQ(set->GetPocetPrvku(), rows);
  // A received jump's condition likewise: told, and no jump.
  auto* jump = dynamic_cast<TPodminkaSkoku*>(dynamic_cast<TEntity*>(
      dynamic_cast<TEntity*>(world->GetObjectModel()->FindByName("PohybKurzoru"))->FindByName("stGrmX#ZAST"))
                                                ->FindByName("Dalsi"));
  ASSERT_NE(jump, nullptr);
  EXPECT_TRUE(jump->IsReceived());
  jump->Podminka = beyond;
  std::string target = "unchanged";
  rtl::test::Responder().Expect(rtl::mrOk, "Nedokážu vyhodnotit podminku \"" + beyond + "\".");
  FindJumpTarget("stGrmX#ZAST", 1, target);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(target, "unchanged");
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
