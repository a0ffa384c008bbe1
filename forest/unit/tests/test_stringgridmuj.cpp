// The grid bound to a forest set: rows and row commands, the refusal of
// typed values with the aqua colour and the edited flag, '$', the default
// movement without rules, leaving the grid, the read-only switch, a set freed
// under the grid, and the look of its cells.
#include "GridTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/System.h"
#include "unit/TextLayout.h"

namespace {

using GridRows = GridTest;

TEST_F(GridRows, ThreeElementsGiveFourRowsAndTheRowCommandsKeepARow) {
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 0), "DR_ZKR");
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 2), "BK");
  EXPECT_EQ(grid->Cells(ColumnOf("ZAST"), 3), "30");
  EXPECT_EQ(grid->Objects(0, 2), rows[1]);
  EXPECT_EQ(grid->Objects(ColumnOf("ZAST"), 0), grid->Sloupce->FindByName("SLOUP ZAST"));

  grid->SetLRow(2);
  grid->DeleteCurrentRow();  // the middle row
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 2), "JD");
  grid->DeleteCurrentRow();  // the last row
  EXPECT_EQ(grid->RowCount(), 2);
  EXPECT_EQ(grid->Row(), 1);
  grid->DeleteCurrentRow();
  EXPECT_EQ(grid->RowCount(), 1);
  grid->DeleteCurrentRow();  // the title row stays
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 0), "DR_ZKR");

  grid->AddRow();
  grid->AddRow();
  EXPECT_EQ(grid->RowCount(), 3);
  EXPECT_EQ(grid->Row(), 2);
  grid->SetCells(ColumnOf("DR_ZKR"), 2, "DB");
  grid->StoreToSet();
  grid->DuplicateCurrentRow();
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 3), "DB");
}

TEST_F(GridRows, GeometryAndHighlighting) {
  EXPECT_EQ(grid->GetColumnLeft(0), 1);
  EXPECT_EQ(grid->GetColumnLeft(2), 1 + 81 + 81);
  EXPECT_EQ(grid->RowTop(1), 1 + 12 + 1);
  EXPECT_EQ(grid->RowTop(2), 1 + 13 + 19);
  GoTo(2, "ZAST");
  int col = ColumnOf("ZAST");
  struct Case { int mode; int col, row; bool lit; };
  for (const Case& c : std::vector<Case>{{0, col, 2, false}, {1, col, 2, true}, {1, col, 1, false}, {2, 0, 2, true},
                                          {2, col, 1, false}, {3, col, 3, true}, {3, 0, 2, false}}) {
    grid->HighlightMode = c.mode;
    EXPECT_EQ(grid->IsHighlighted(c.col, c.row), c.lit) << c.mode << " " << c.col << "," << c.row;
  }
}

struct GridTyping : GridTest {
  // The edited text of a cell as the editor reports it.
  struct Access : TStringGridMuj {
    static void Edit(TStringGridMuj* g, int col, int row, const std::string& t) {
      (g->*(&Access::SetEditText))(col, row, t);
    }
  };
  void EditedText(int col, int row, const std::string& text) { Access::Edit(grid, col, row, text); }
};

// Each value typed into an empty cell of a column: taken, or refused with 32 beeps.
TEST_F(GridTyping, ValuesThatDoNotFitAreRefusedWith32Beeps) {
  struct Case { const char* prop; const char* text; bool taken; };
  const std::vector<Case> cases = {
      {"VYSKA", "12,345", false}, {"VYSKA", "12,34", true}, {"VYSKA", "12.5", true}, {"VYSKA", "1x", false},
      {"ZAST", "abc", false},     {"ZAST", "42", true},     {"DR_ZKR", "S1", false}, {"DR_ZKR", "SMRK", false},
      {"DR_ZKR", "", true},       {"ZAST", "", true},       {"VYSKA", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prop) + " '" + c.text + "'");
    GoTo(1, c.prop);
    int col = ColumnOf(c.prop);
    grid->SetCells(col, 1, "7");
    rows[0]->BylEditovan = false;
    rows[0]->SetUklBarva(c.prop, clInfoBk);
    uint64_t before = rtl::BeepCount();
    EditedText(col, 1, c.text);
    EXPECT_EQ(grid->Cells(col, 1), c.taken ? std::string(c.text) : "7");
    EXPECT_EQ(rtl::BeepCount() - before, c.taken ? 0u : 32u);
    // Changed, so flagged and aqua even when refused.
    EXPECT_TRUE(rows[0]->BylEditovan);
    EXPECT_EQ(rows[0]->GetUklBarva(c.prop), clAqua);
  }
}

TEST_F(GridTyping, KeystrokesColourTheCellAtTheFirstChangeAndRefuseTheOverlongKey) {
  GoTo(1, "VYSKA");
  rows[0]->SetUklBarva("VYSKA", clInfoBk);
  uint64_t before = rtl::BeepCount();
  ui::test::TypeText(grid, "12,345");
  EXPECT_EQ(rtl::BeepCount() - before, 32u);  // only the last key
  EXPECT_EQ(grid->Cells(ColumnOf("VYSKA"), 1), "12,34");
  EXPECT_EQ(grid->EditorText(), "12,34");
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_EQ(rows[0]->GetUklBarva("VYSKA"), clAqua);

  // The length guard drops a fourth character before it reaches the cell.
  GoTo(1, "DR_ZKR");
  before = rtl::BeepCount();
  ui::test::TypeText(grid, "SMRK");
  EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 1), "SMR");
  EXPECT_EQ(rtl::BeepCount(), before);
}

TEST_F(GridTyping, DollarTogglesAquaAndYellowAndActsAsEnter) {
  GoTo(1, "DR_ZKR");
  rows[0]->SetUklBarva("DR_ZKR", clAqua);
  rows[0]->BylEditovan = false;
  ui::test::TypeText(grid, "$");
  EXPECT_EQ(rows[0]->GetUklBarva("DR_ZKR"), clYellow);
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_EQ(grid->Col(), ColumnOf("ZAST"));  // moved on as Enter does
  ui::test::TypeText(grid, "$");
  EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clAqua);  // hint background counts as not entered

  GoTo(1, "DR_ZKR");
  rows[0]->SetUklBarva("DR_ZKR", clRed);
  rtl::test::Responder().Expect(rtl::mrOk, "To je ale divná barva políčka.");
  ui::test::TypeText(grid, "$");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(rows[0]->GetUklBarva("DR_ZKR"), clAqua);
}

TEST_F(GridTyping, EnterWithoutRulesStoresAndMovesToTheNextColumnButNotFromTheLast) {
  int last = grid->ColCount() - 1;
  GoTo(2, "DR_ZKR");
  ui::test::TypeText(grid, "DB");
  Enter();
  EXPECT_EQ(rows[1]->DR_ZKR, "DB ");  // the species code as the element keeps it
  EXPECT_EQ(set->GetAktualniPrvek(), rows[1]);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  grid->StoreOnSelect = false;
  grid->SetCol(last);
  grid->StoreOnSelect = true;
  Enter();
  EXPECT_EQ(grid->Col(), last);
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTyping, LeavingStoresTheValuesAndNamesTheColumn) {
  GoTo(3, "ZAST");
  ui::test::TypeText(grid, "55");
  form->SetActiveControl(edit);
  EXPECT_EQ(LastExitedControl(), "stGrmX#ZAST");
  EXPECT_EQ(rows[2]->ZAST, 55);
  EXPECT_EQ(set->GetAktualniPrvek(), rows[2]);
}

TEST_F(GridTyping, OnlyCellsTheUserChangedAreWrittenAndEscapePutsTheCellBack) {
  // The code's setter names the row after it: a call shows in the row's name.
  const std::string names[] = {rows[0]->GetName(), rows[1]->GetName(), rows[2]->GetName()};
  auto expectUntouched = [&] {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i]->GetName(), names[i]);
      EXPECT_FALSE(rows[i]->BylEditovan);
    }
    EXPECT_EQ(grid->Cells(ColumnOf("DR_ZKR"), 1), "SM");
    EXPECT_EQ(rows[0]->GetUklBarva("DR_ZKR"), clInfoBk);
  };
  rows[0]->SetUklBarva("DR_ZKR", clInfoBk);
  struct Case {
    const char* what;
    const char* typed;
    uint16_t key;
  } cases[] = {{"left", "", 0}, {"Enter", "", VK_RETURN}, {"typed and escaped", "JD", VK_ESCAPE}, {"typed back", "SM", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form->SetActiveControl(grid);
    GoTo(1, "DR_ZKR");
    ui::test::TypeText(grid, c.typed);
    if (c.key) ui::test::KeyDown(grid, c.key);
    GoTo(1, "ZAST");
    form->SetActiveControl(edit);
    Application().ProcessMessages();
    expectUntouched();
  }
  // A typed code is written into its row alone.
  form->SetActiveControl(grid);
  GoTo(1, "DR_ZKR");
  ui::test::TypeText(grid, "JD");
  form->SetActiveControl(edit);
  EXPECT_EQ(rows[0]->DR_ZKR, "JD ");
  EXPECT_NE(rows[0]->GetName(), names[0]);
  EXPECT_EQ(rows[1]->GetName(), names[1]);
  EXPECT_FALSE(rows[1]->BylEditovan);
}

using GridReadOnly = GridTest;

TEST_F(GridReadOnly, ReadOnlyRemovesEditingAndMovesLeftWritableOnlyWhenTheSetAgrees) {
  GoTo(1, "VYSKA");
  ASSERT_EQ(grid->Col(), 2);
  grid->SetPouzeCteni(true);
  EXPECT_TRUE(set->GetPouzeCteni());
  EXPECT_TRUE(grid->GetPouzeCteni());
  EXPECT_FALSE(grid->Options() & goEditing);
  EXPECT_EQ(grid->Col(), 1);
  grid->SetPouzeCteni(true);
  EXPECT_EQ(grid->Col(), 1);  // column 1 stays
  grid->SetPouzeCteni(false);
  EXPECT_TRUE(grid->Options() & goEditing);

  // A set that stays read-only (shared data another user holds).
  struct StubbornSet : TDrevinaMN {
    void SetPouzeCteni(bool) override {}
    bool GetPouzeCteni() override { return true; }
  } stubborn;
  grid->SetObLesMN(&stubborn);
  grid->SetOptions(grid->Options() & ~goEditing);
  grid->SetPouzeCteni(false);
  EXPECT_FALSE(grid->Options() & goEditing);
  grid->SetObLesMN(nullptr);
  EXPECT_TRUE(grid->GetPouzeCteni());
  EXPECT_FALSE(grid->GetKontrolovatSdileni());
  grid->SetOptions(grid->Options() | goEditing | goAlwaysShowEditor);
  grid->SetPouzeCteni(false);  // without a set editing goes, silently
  EXPECT_FALSE(grid->Options() & (goEditing | goAlwaysShowEditor));
}

using GridFreed = GridTest;

TEST_F(GridFreed, AFreedSetOrRowLeavesTheTitleRowOnly) {
  GoTo(2, "ZAST");
  // The division switch frees the whole plan below the unit.
  etaz->FreeAll();
  set = nullptr;
  grid->Invalidate();
  ui::test::ProcessEvents();
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_EQ(grid->ObLesMN(), nullptr);
  ui::test::TypeText(grid, "5");
  Enter();
  form->SetActiveControl(edit);
  Application().ProcessMessages();
  grid->StoreToSet();
  grid->Reload();
  EXPECT_EQ(grid->RowCount(), 1);

  // A row element freed while its set lives.
  set = etaz->GetDrevinaMN();
  rows.clear();
  for (const char* zkr : {"SM", "BK"}) {
    auto* d = Add<TDrevina>(set, zkr);
    d->DR_ZKR = zkr;
    rows.push_back(d);
  }
  grid->SetObLesMN(set);
  grid->Reload();
  EXPECT_EQ(grid->RowCount(), 3);
  set->FreeElement(rows[1]);
  form->SetActiveControl(grid);
  ui::test::KeyDown(grid, VK_DOWN);
  ui::test::ProcessEvents();
  EXPECT_EQ(grid->RowCount(), 1);
}

using GridLook = GridTest;

TEST_F(GridLook, CellsShowColoursHighlightMarkAndWrappedText) {
  grid->SetCells(ColumnOf("DR_ZKR"), 0, "Zkratka@$&dřeviny");
  rows[0]->SetUklBarva("DR_ZKR", clAqua);
  rows[0]->SetUklBarva("ZAST", clYellow);
  rows[1]->SetUklBarva("DR_ZKR", clInfoBk);
  rows[1]->SetCellMark("ZAST", 3);
  rows[2]->DR_ZKR = "a@$&b";
  grid->SetColWidths(ColumnOf("DR_ZKR"), 60);
  grid->AutoRowHeight = true;
  grid->PrvniRadaHeigth = 24;
  grid->Reload();
  grid->HighlightMode = 1;
  GoTo(2, "VYSKA");
  grid->SetEditorMode(false);
  ui::test::ProcessEvents();
  EXPECT_GT(grid->RowHeights(3), 18);  // the two lines of "a@$&b"
  EXPECT_EQ((grid->RowHeights(3) - 18) % 2, 0);
  TBitmap picture;
  ui::test::GrabWindow(form.get(), picture);
  ui::test::SaveScreenshot(form.get(), "stringgridmuj");
  EXPECT_TRUE(ui::test::CheckImage(picture, "stringgridmuj"));
}

TEST_F(GridLook, AutoRowHeightGrowsInStepsOfTwoUntilTheTextFits) {
  rows[0]->DR_ZKR = "dlouhý text o několika slovech";
  grid->SetColWidths(ColumnOf("DR_ZKR"), 50);
  grid->AutoRowHeight = true;
  grid->Reload();
  ui::test::ProcessEvents();
  int height = grid->RowHeights(1);
  EXPECT_GT(height, 18);
  EXPECT_EQ((height - 18) % 2, 0);
  // The height found is the first one at which the text fits.
  TBitmap probe;
  probe.SetWidth(100);
  probe.SetHeight(400);
  TCanvas& canvas = probe.Canvas();
  canvas.Font().Assign(grid->Font());
  TRect r = grid->CellRect(ColumnOf("DR_ZKR"), 1);
  EXPECT_TRUE(WrapTextOutShrink(&canvas, r.Left, r.Right, rows[0]->DR_ZKR, naLevo, r.Top + height, r.Top));
  EXPECT_FALSE(WrapTextOutShrink(&canvas, r.Left, r.Right, rows[0]->DR_ZKR, naLevo, r.Top + height - 2, r.Top));
  // A refill with a changed text gives the row its default height again.
  rows[0]->DR_ZKR = "SM";
  grid->AutoRowHeight = true;
  grid->FillFromSet();
  EXPECT_EQ(grid->RowHeights(1), 18);
}

}  // namespace
