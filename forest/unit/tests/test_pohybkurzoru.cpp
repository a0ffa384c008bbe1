// Cursor-movement rules built by a PohKurz.oil fixture, driven through the
// set-bound grid: jumps of the two passes, the three kinds of actions,
// targets that are no windowed control, conditions that do not compile, and
// the actions run after leaving the grid once the messages are delivered.
#include "GridTestSupport.h"
#include "ui/StdCtrls.h"

namespace {

// One line of a rule set: the key, the element's class, its name, its
// condition and, for a jump, its target.
struct Rule {
  std::string key, cls, name, podminka, target;
};

struct CursorRules : GridTest {
  // The PohKurz.oil lines that build the rules.
  void Build(const std::vector<Rule>& rules) {
    std::vector<std::string> lines = {"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)"};
    std::vector<std::string> keys;
    for (const Rule& r : rules) {
      if (std::find(keys.begin(), keys.end(), r.key) != keys.end()) continue;
      keys.push_back(r.key);
      lines.push_back("ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru");
      lines.push_back("CREATEELEMENT(TOwnerEntity, " + r.key + ")");
    }
    for (const Rule& r : rules) {
      std::string keyPath = "WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(" + r.key + ")";
      lines.push_back("ACTIVEELEMENT = " + keyPath);
      lines.push_back("CREATEELEMENT(" + r.cls + ", " + r.name + ")");
      lines.push_back("ACTIVEELEMENT = " + keyPath + ".FINDELEMENTBYNAME(" + r.name + ")");
      lines.push_back("Podminka = '" + r.podminka + "'");
      if (!r.target.empty()) lines.push_back("CREATEELEMENT(TOkynkoTlacitko, " + r.target + ")");
    }
    RunRules(lines);
    ASSERT_NE(world->GetObjectModel()->FindByName("PohybKurzoru"), nullptr);
  }
  int SpeciesCount() { return set->GetPocetPrvku(); }
};

TEST_F(CursorRules, ConditionsHoldForVzdyAndAreTestedOnTheViewOfTheUnit) {
  struct Case { const char* text; bool holds; };
  for (const Case& c : std::vector<Case>{{"VZDY", true}, {" vz Dy ", true}, {"(ZAST = 10)", true}, {"(ZAST = 20)", false}}) {
    EXPECT_EQ(EvaluateCursorCondition(c.text), c.holds) << c.text;
  }
  EXPECT_ANY_THROW(EvaluateCursorCondition("ZAST +"));
}

TEST_F(CursorRules, WithoutRulesThereIsNoTargetAndNoAction) {
  std::string target;
  FindJumpTarget("stGrmX#ZAST", 0, target);
  EXPECT_EQ(target, "PohybKurzoru=nil");
  bool ran = true, refresh = true;
  RunImmediateEnterActions("stGrmX#ZAST", ran, refresh);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(refresh);
  Build({{"stGrmX#VYSKA", "TAkcePoEntru", "PridejDrevinu", "VZDY", ""}});
  target.clear();
  FindJumpTarget("stGrmX#ZAST", 1, target);  // rules, but not for this key
  EXPECT_EQ(target, "PohybKurzoru=nil");
}

TEST_F(CursorRules, AJumpAfterTheImmediateActionsGoesToTheRowOfTheCurrentElementAndTheColumn) {
  Build({{"stGrmX#DR_ZKR", "TPodminkaSkoku", "Skok", "VZDY", "stGrmX#ZAST"},
         {"stGrmX#DR_ZKR", "TAkcePoEntruIhned", "NastavNaDalsiDrevinu", "VZDY", ""}});
  GoTo(1, "DR_ZKR");
  form->SetActiveControl(edit);
  Application().ProcessMessages();
  form->SetActiveControl(grid);
  GoTo(1, "DR_ZKR");
  Enter();
  // The immediate action made the second row's element current.
  EXPECT_EQ(set->GetAktualniPrvek(), rows[1]);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Col(), ColumnOf("ZAST"));
  EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(CursorRules, AFalseForwardConditionBeforeAnUnmarkedOneGivesNoJumpAndNoDefaultMove) {
  Build({{"stGrmX#ZAST", "TPodminkaSkoku", "Napred", "(ZAST = 99) ::napred", "Edit1"},
         {"stGrmX#ZAST", "TPodminkaSkoku", "Potom", "VZDY", "Edit1"}});
  std::string first, second;
  FindJumpTarget("stGrmX#ZAST", 0, first);
  FindJumpTarget("stGrmX#ZAST", 1, second);
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "");
  GoTo(1, "ZAST");
  Enter();
  EXPECT_EQ(grid->Col(), ColumnOf("ZAST"));
  EXPECT_EQ(form->ActiveControl(), grid);
}

TEST_F(CursorRules, ActionsOfOneNameWithPercentSignsAllRunAndImmediateOnesRefillTheGrid) {
  // Each run of NastavNaDalsiDrevinu makes the next species row current.
  Build({{"stGrmX#VYSKA", "TAkcePoEntru", "NastavNaDalsiDrevinu%", "VZDY", ""},
         {"stGrmX#VYSKA", "TAkcePoEntru", "NastavNaDalsiDrevinu%%", "VZDY", ""},
         {"stGrmX#VYSKA", "TAkcePoEntru", "NastavNaDalsiDrevinu%%%", "(ZAST = 99)", ""},
         {"stGrmX#ZAST", "TAkcePoEntruIhned", "PridejDrevinu", "VZDY", ""},
         {"stGrmX#DR_ZKR", "TAkcePoEntruIhned", "Obnov Obrazovku%", "VZDY", ""}});
  GoTo(1, "VYSKA");
  Enter();
  EXPECT_EQ(set->GetAktualniPrvek(), rows[0]);  // the row entered; the actions wait for the message
  Application().ProcessMessages();
  EXPECT_EQ(set->GetAktualniPrvek(), rows[2]);
  EXPECT_TRUE(grid->MessageElement->EnterActionsRan);
  EXPECT_FALSE(grid->MessageElement->ExitActionsRan);

  // Immediate actions run at Enter, and the grid refills at once.
  GoTo(1, "ZAST");
  Enter();
  EXPECT_EQ(SpeciesCount(), 4);
  EXPECT_EQ(grid->RowCount(), 5);
  bool ran = false, refresh = false;
  RunImmediateEnterActions("stGrmX#DR_ZKR", ran, refresh);
  EXPECT_TRUE(ran);
  EXPECT_TRUE(refresh);
}

TEST_F(CursorRules, ATargetThatIsNoWindowedControlIsReportedAndTheSearchGoesOn) {
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetName("Cil");
  auto* target = new TEdit(form.get());
  target->SetParent(form.get());
  target->SetName("cil");
  target->SetBounds(200, 140, 80, 24);
  Build({{"stGrmX#ZAST", "TPodminkaSkoku", "Skok", "VZDY", "CIL"}});
  GoTo(1, "ZAST");
  rtl::test::Responder().Expect(rtl::mrOk, "Nastavovaná kontrola \"CIL\" neni typu TWinControl");
  Enter();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(form->ActiveControl(), target);
}

TEST_F(CursorRules, AConditionThatDoesNotCompileIsReportedAndNothingMoves) {
  Build({{"stGrmX#ZAST", "TPodminkaSkoku", "Skok", "ZAST +", "Edit1"}});
  GoTo(1, "ZAST");
  rtl::test::Responder().Expect(rtl::mrOk, "Nedokážu vyhodnotit podminku \"ZAST +\".");
  Enter();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(form->ActiveControl(), grid);
  EXPECT_EQ(grid->Col(), ColumnOf("ZAST"));
}

TEST_F(CursorRules, LeavingRunsTheExitActionsOfTheColumnThenOfTheGridWhenDelivered) {
  // The column's action adds a species row (made current); the grid's then
  // goes back to the first: in that order the first row ends current.
  Build({{"stGrmX", "TAkcePoExitu", "NastavNaPrvniDrevinu", "VZDY", ""},
         {"stGrmX#ZAST", "TAkcePoExitu", "PridejDrevinu", "VZDY", ""}});
  GoTo(3, "ZAST");
  form->SetActiveControl(edit);
  EXPECT_EQ(LastExitedControl(), "stGrmX#ZAST");
  EXPECT_EQ(SpeciesCount(), 3);
  Application().ProcessMessages();
  EXPECT_EQ(SpeciesCount(), 4);
  EXPECT_EQ(set->GetAktualniPrvek(), rows[0]);
}

TEST_F(CursorRules, AChangedCellRunsTheExitActionsOnACellChangeButNotThroughLRow) {
  Build({{"stGrmX#ZAST", "TAkcePoExitu", "PridejDrevinu", "VZDY", ""}});
  GoTo(1, "ZAST");
  ui::test::TypeText(grid, "55");
  grid->SetLRow(2);
  EXPECT_EQ(SpeciesCount(), 3);
  ui::test::TypeText(grid, "66");
  ui::test::KeyDown(grid, VK_DOWN);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(rows[1]->ZAST, 66);
  EXPECT_EQ(SpeciesCount(), 4);
}

}  // namespace
