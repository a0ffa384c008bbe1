// The single-field grid: the shown text, typing with the colour and the
// edited flags, Escape, Enter with and without rules, leaving, and the
// read-only switch.
#include "GridTestSupport.h"
#include "rtl/System.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

struct SingleField : GridTest {
  TStringGridMujJednoPole* field = nullptr;
  void SetUp() override {
    GridTest::SetUp();
    field = new TStringGridMujJednoPole(form.get());
    field->SetParent(form.get());
    field->SetName("StGrm1ZAST");
    field->SetBounds(320, 8, 60, 20);
    field->JmenoProperty = "ZAST";
    field->TypPolozky = 'I';
    field->SetPrvek(rows[0]);
    field->SetPouzeCteni(false);
    rows[0]->SetUklBarva("ZAST", clInfoBk);
    form->SetActiveControl(field);
    ui::test::ProcessEvents();
  }
  void EnterField() { ui::test::KeyDown(field, VK_RETURN); }
};

TEST_F(SingleField, TheTextShownFollowsThePropertyAndTheNumberFormat) {
  rows[0]->DR_ZKR = "3,5";
  struct Case { const char* prop; int width, prec; bool element; const char* shown; };
  for (const Case& c : std::vector<Case>{{"ZAST", -1, -1, true, "10"},
                                         {"zast", -1, -1, true, "10"},
                                         {"NEEXISTUJE", -1, -1, true, "*"},
                                         {"DR_ZKR", 8, 2, true, "    3,50"},
                                         {"ZAST", -1, -1, false, ""}}) {
    SCOPED_TRACE(c.prop);
    field->JmenoProperty = c.prop;
    field->DoubleWidth = c.width;
    field->DoublePrec = c.prec;
    field->SetPrvek(c.element ? rows[0] : nullptr);
    field->Reload();
    EXPECT_EQ(field->GetStringProperty(), c.shown);
    EXPECT_EQ(field->Cells(0, 0), c.shown);
  }
}

TEST_F(SingleField, TypingColoursAndFlagsEscapeShowsTheStoredValueAgain) {
  field->Reload();
  uint64_t beeps = rtl::BeepCount();
  ui::test::TypeText(field, "5x5");  // the letter is dropped in an 'I' field
  EXPECT_EQ(rtl::BeepCount(), beeps);
  EXPECT_EQ(field->Cells(0, 0), "55");
  EXPECT_TRUE(field->FieldEdited);
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clAqua);
  // Escape puts back the text, the colour and the flags.
  ui::test::KeyDown(field, VK_ESCAPE);
  EXPECT_EQ(field->Cells(0, 0), "10");
  EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clInfoBk);
  EXPECT_FALSE(rows[0]->BylEditovan);
  EXPECT_FALSE(field->FieldEdited);
  form->SetActiveControl(edit);
  EXPECT_EQ(rows[0]->ZAST, 10);
  EXPECT_EQ(LastExitedControl(), "StGrm1ZAST");

  // The length is counted on the trimmed text.
  form->SetActiveControl(field);
  field->TypPolozky = 0;
  field->PocetZnaku = 2;
  field->Reload();
  struct Access : TStringGridMujJednoPole {
    static void Edit(TStringGridMujJednoPole* f, const std::string& t) { (f->*(&Access::SetEditText))(0, 0, t); }
  };
  Access::Edit(field, " 12 ");
  EXPECT_EQ(field->Cells(0, 0), " 12 ");
  beeps = rtl::BeepCount();
  Access::Edit(field, "123");
  EXPECT_EQ(rtl::BeepCount() - beeps, 32u);
  EXPECT_EQ(field->Cells(0, 0), " 12 ");
}

TEST_F(SingleField, OnlyAChangedTextIsStored) {
  // The code's setter names the row after it: a call shows in the row's name.
  field->JmenoProperty = "DR_ZKR";
  field->TypPolozky = 0;
  field->Reload();
  const std::string name = rows[0]->GetName();
  rows[0]->SetUklBarva("DR_ZKR", clInfoBk);
  struct Case {
    const char* what;
    const char* typed;
    uint16_t key;  // Enter or Escape after the typing; 0: none
  } cases[] = {{"entered and left", "", 0},
               {"Enter", "", VK_RETURN},
               {"typed and escaped", "JD", VK_ESCAPE},
               {"typed back to the same text", "SM", 0},
               {"typed back, then Enter", "SM", VK_RETURN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->SetActiveControl(edit);
    form->SetActiveControl(field);
    field->Reload();  // the editor's text all selected: typing replaces it
    ui::test::TypeText(field, c.typed);
    if (c.key) ui::test::KeyDown(field, c.key);
    form->SetActiveControl(edit);
    EXPECT_EQ(rows[0]->GetName(), name);
    EXPECT_EQ(field->Cells(0, 0), "SM");
    EXPECT_EQ(rows[0]->GetUklBarva("DR_ZKR"), clInfoBk);
    EXPECT_FALSE(rows[0]->BylEditovan);
    EXPECT_FALSE(field->FieldEdited);
  }
  // '$' still toggles the colour, and flags the row.
  form->SetActiveControl(field);
  ui::test::TypeText(field, "$");
  EXPECT_EQ(rows[0]->GetUklBarva("DR_ZKR"), clAqua);
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_EQ(rows[0]->GetName(), name);
  // A changed text is stored when left.
  rows[0]->BylEditovan = false;
  ui::test::TypeText(field, "JD");
  form->SetActiveControl(edit);
  EXPECT_EQ(rows[0]->DR_ZKR, "JD ");  // the code as the row keeps it
  EXPECT_NE(rows[0]->GetName(), name);
  EXPECT_TRUE(rows[0]->BylEditovan);
}

TEST_F(SingleField, EnterWithoutRulesStoresAndStays) {
  field->Reload();
  ui::test::TypeText(field, "77");
  EnterField();
  EXPECT_EQ(rows[0]->ZAST, 77);
  EXPECT_EQ(form->ActiveControl(), field);
}

TEST_F(SingleField, ExitActionsRunOnlyAfterAChange) {
  RunRules({"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru", "CREATEELEMENT(TOwnerEntity, StGrm1ZAST)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.StGrm1ZAST",
            "CREATEELEMENT(TAkcePoExitu, NastavNaDalsiDrevinu)", "NastavNaDalsiDrevinu.Podminka = 'VZDY'"});
  field->Reload();
  form->SetActiveControl(edit);
  EXPECT_EQ(set->GetAktualniPrvek(), rows[0]);  // nothing changed, nothing run
  form->SetActiveControl(field);
  ui::test::TypeText(field, "5");
  form->SetActiveControl(edit);
  EXPECT_EQ(set->GetAktualniPrvek(), rows[1]);
  EXPECT_FALSE(field->FieldEdited);
}

TEST_F(SingleField, ImmediateActionsPostARefreshThatRunsTheEnterActionsAgain) {
  // Each delivery of the field's messages runs its enter actions once.
  RunRules({"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru", "CREATEELEMENT(TOwnerEntity, StGrm1ZAST)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.StGrm1ZAST",
            "CREATEELEMENT(TAkcePoEntru, NastavNaDalsiDrevinu)", "NastavNaDalsiDrevinu.Podminka = 'VZDY'"});
  field->Reload();
  EnterField();
  Application().ProcessMessages();
  EXPECT_EQ(set->GetAktualniPrvek(), rows[1]);  // one message: ""
  EXPECT_TRUE(field->MessageElement->EnterActionsRan);

  RunRules({"ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.StGrm1ZAST",
            "CREATEELEMENT(TAkcePoEntruIhned, ObnovObrazovku)", "ObnovObrazovku.Podminka = 'VZDY'"});
  set->SetAktualniPrvek(rows[0]);
  EnterField();
  Application().ProcessMessages();
  EXPECT_EQ(set->GetAktualniPrvek(), rows[2]);  // "" and "refresh"
}

TEST_F(SingleField, WithoutAnElementTheFieldIsReadOnly) {
  field->SetPouzeCteni(false);
  EXPECT_FALSE(field->GetPouzeCteni());
  field->SetPouzeCteni(true);
  EXPECT_TRUE(field->GetPouzeCteni());
  field->SetPrvek(nullptr);
  field->SetPouzeCteni(false);
  EXPECT_TRUE(field->GetPouzeCteni());
  field->SetCells(0, 0, "bez prvku");
  ui::test::TypeText(field, "x");
  EXPECT_EQ(field->Cells(0, 0), "bez prvku");
  // The sizes set the cell too (no border: one pixel less).
  field->SetMwidth(100);
  field->SetMheight(22);
  EXPECT_EQ(field->ColWidths(0), 99);
  EXPECT_EQ(field->RowHeights(0), 21);
}

}  // namespace
