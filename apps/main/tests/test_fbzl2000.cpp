// The window of unstocked land, other land and other areas: its look, row 0
// on a click or a key and its drop on leaving, the existing-row message, the delete
// into the stand's deleted rows, the park edition's columns, the protection
// window opened for a row, and an unknown kind cleared on double click.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PlanTestSupport.h"
#include "print/Bitmap.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/FOchrPrir.h"
#include "forest/ModelSwitches.h"
#include "unit/UnitServices.h"
#include "ui/ExtCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// Keeps one window over the plan that PlanTest builds. A test puts its rows into the sets of por
// first and then calls Open(), which hands the unit to the window and fills the grids. After that
// it drives the grids' handlers directly and checks both sides: the cells shown and the elements
// held by the sets.
class Bzl2000Test : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    // These settings are one object shared by the whole process, so TearDown puts the defaults
    // back. Otherwise the sample path would leak into the tests that run later.
    OchrPrirNastaveni().CestaCisSchu = SX_SAMPLE_HOME "/LHP/PHS/CisSCHU.DB";
  }
  void TearDown() override {
    // The window holds a bare pointer to the unit, so it has to go before the base class takes its
    // plan down.
    form.reset();
    OchrPrirNastaveni() = TOchrPrirNastaveni{};
    PlanTest::TearDown();
  }
  TFBzl2000& Open() {
    // A second call builds the new window before the old one is destroyed. References returned by
    // an earlier Open() are invalid afterwards.
    form = std::make_unique<TFBzl2000>();
    form->LesniCelek = unit.get();
    form->ShowData();
    return *form;
  }
  // A row as read from the data files: numbered and with its record number.
  template <class T>
  T* AddRow(TLesniMnozina* set, const char* numberProp, const char* number) {
    // The row is fetched back as the set's current element, so nothing may change the current
    // element between these two lines. The cast is unchecked: T must be the element type of the
    // given set.
    set->SetNovyNeboAktualniPrvek(number);
    auto* row = static_cast<T*>(set->GetAktualniPrvekKdyzJe());
    row->SetPropValue(numberProp, number);
    // The new row is already counted here, so the first one gets 101 and the second 102, distinct
    // within the set.
    row->RId = 100 + set->GetPocetPrvku();
    return row;
  }
  // Calls the handler directly, without focus or a real key event. The key is a local copy, so a
  // change the handler makes to it does not reach the test.
  static void Key(TStringGridMuj* grid, uint16_t key, TShiftState shift = 0) { grid->OnKeyDown(grid, key, shift); }
  static std::vector<std::string> Captions(TStringGridMuj* grid) {
    std::vector<std::string> out;
    for (int c = 0; c < grid->ColCount(); ++c) out.push_back(grid->Cells(c, 0));
    return out;
  }
  std::unique_ptr<TFBzl2000> form;
};

TEST_F(Bzl2000Test, ShowsTheThreeKindsOfTheCurrentStand) {
  auto* b = AddRow<TBezlesi>(por->GetBezlesiMN(), "BZL", "3");
  b->BZL_VYUZ = "holina u cesty";
  b->SetPropValue("BZL_DRUH", "1");
  AddRow<TJinyPozemek>(por->GetJinyPozemekMN(), "JP", "5");
  // The callback has to be registered before ShowBzl2000 runs, because that call returns after the
  // window is closed, which the callback does in its last step.
  ui::test::WhenModal([&](TForm* f) {
    // The cast to a reference throws if some other window came up, so the checks cannot run
    // against the wrong form.
    auto& w = dynamic_cast<TFBzl2000&>(*f);
    EXPECT_EQ(w.Caption(), "Bezlesí, jiné pozemky, ostatní ");
    EXPECT_EQ(w.Width(), 941);
    EXPECT_EQ(w.Height(), 401);
    EXPECT_EQ(w.PBezlesi->Height(), 120);
    EXPECT_EQ(w.POstatni->Height(), 97);
    EXPECT_EQ(w.StGrmPOR->Cells(0, 0), "1");
    EXPECT_EQ(w.stGrmBezlesi->Cells(0, 1), "3");
    EXPECT_EQ(w.stGrmJinyPozemek->Cells(0, 1), "5");
    // No other-area row was added, so the header is the single row of this grid.
    EXPECT_EQ(w.stGrmOstatni->RowCount(), 1);
    EXPECT_EQ(Captions(w.stGrmOstatni).front(), "Ostat.");
    std::vector<std::string> captions = Captions(w.stGrmOstatni);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Ochrana přírody"), captions.end());
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&w, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fbzl2000"));
    w.Close();
  });
  ShowBzl2000(unit.get());
}

TEST_F(Bzl2000Test, ManagementRegimeIsShownInTheParkEditionOnly) {
  for (bool park : {false, true}) {
    // Set before Open(), so that the new window is built and filled under the edition being
    // tested.
    lhc->VerzeProDera1 = park;
    TFBzl2000& w = Open();
    for (TStringGridMuj* grid : {w.stGrmBezlesi, w.stGrmJinyPozemek}) {
      std::vector<std::string> captions = Captions(grid);
      // Counting instead of searching also catches a column added twice: the park edition must
      // give exactly 1, the other one 0.
      EXPECT_EQ(std::count(captions.begin(), captions.end(), "Mng.r."), park ? 1 : 0) << grid->Name();
      EXPECT_EQ(std::count(captions.begin(), captions.end(), "Mng.r.Nevid"), 0) << grid->Name();
    }
  }
}

TEST_F(Bzl2000Test, RowZeroIsAddedByAClickOrAKeyAndDroppedOnLeaving) {
  TFBzl2000& w = Open();
  TBezlesiMN* set = por->GetBezlesiMN();
  TStringGridMuj* grid = w.stGrmBezlesi;
  // The focus alone adds nothing.
  grid->DoEnter();
  EXPECT_EQ(set->GetPocetPrvku(), 0);
  // The acts run one after another on the same window. Each starts from an empty set because
  // DoExit dropped the row of the act before it.
  for (const auto& act : FirstRowActs(grid)) {
    act();
    // A fatal check, since front() on an empty container in the next line would be undefined.
    ASSERT_EQ(set->GetPocetPrvku(), 1);
    auto* row = static_cast<TBezlesi*>(set->Prvky().front());
    EXPECT_EQ(row->BZL, 0);
    EXPECT_EQ(row->Vazba, 41);
    EXPECT_EQ(grid->RowCount(), 2);
    grid->DoExit();
    EXPECT_EQ(set->GetPocetPrvku(), 0);
    EXPECT_EQ(grid->RowCount(), 1);
  }

  // A numbered row stays.
  grid->DoEnter();
  grid->OnMouseDown(grid, TMouseButton::mbLeft, 0, 5, 5);
  // Row 1 is the row the click has just added below the header. With 4 in place of 0 it is no
  // longer a row 0, so leaving the grid keeps it.
  w.stGrmBezlesi->SetCells(w.stGrmBezlesi->FindColumnIndex("BZL"), 1, "4");
  w.stGrmBezlesi->DoExit();
  EXPECT_EQ(set->GetPocetPrvku(), 1);
}

TEST_F(Bzl2000Test, DownWithRowZeroPresentShowsTheExistingRow) {
  AddRow<TJinyPozemek>(por->GetJinyPozemekMN(), "JP", "5");
  TFBzl2000& w = Open();
  TJinyPozemekMN* set = por->GetJinyPozemekMN();
  auto& r = rtl::test::Responder();
  TStringGridMuj* grid = w.stGrmJinyPozemek;
  // Puts the cursor on the last row, where Down adds a row. With the single row 5 this is grid row
  // 1; the position is computed again below because the first Down adds row 0 behind it.
  grid->SetLRow(grid->RowCount() - 1);
  Key(grid, VK_DOWN);
  EXPECT_EQ(set->GetPocetPrvku(), 2);
  grid->SetLRow(grid->RowCount() - 1);
  // The answer is queued before the key is sent, because the message comes up inside the handler.
  r.Expect(rtl::mrOk, "Jiný pozemek \"0\" existuje. Zobrazuji existujicí jiný pozemek.");
  Key(grid, VK_DOWN);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(set->GetPocetPrvku(), 2);
}

TEST_F(Bzl2000Test, WithoutAStandNoRowIsAdded) {
  // A compartment without stands.
  odd->GetDilecMN()->SetNovyPrvekVzdy("DIL b");
  // The new compartment is now the current one and has no stand, so the window has none to add to.
  // The fixture's por belongs to the other compartment, and the last check shows that the click
  // did not fall back to it.
  TFBzl2000& w = Open();
  w.stGrmOstatni->DoEnter();
  // Queued after DoEnter on purpose: the message belongs to the click, not to the focus.
  rtl::test::Responder().Expect(rtl::mrOk, "Napřed přidej porost.");
  w.stGrmOstatni->OnMouseDown(w.stGrmOstatni, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(por->GetOstatniMN()->GetPocetPrvku(), 0);
}

TEST_F(Bzl2000Test, CtrlDeleteMovesAStoredRowToTheDeletedOnes) {
  TOstatni* stored = AddRow<TOstatni>(por->GetOstatniMN(), "OST", "2");
  TFBzl2000& w = Open();
  auto& r = rtl::test::Responder();
  struct Case {
    int answer;
    int live, deleted;
  } cases[] = {{rtl::mrNo, 1, 0}, {rtl::mrYes, 0, 1}};
  for (const Case& c : cases) {
    por->GetOstatniMN()->SetAktualniPrvek(stored);
    r.Expect(c.answer, "Mám opravdu smazat řádek ostatního pozemku ?");
    Key(w.stGrmOstatni, VK_DELETE, ssCtrl);
    EXPECT_EQ(r.Requests.back().Caption, "Ověření příkazu");
    EXPECT_EQ(por->GetOstatniMN()->GetPocetPrvku(), c.live);
    EXPECT_EQ(por->GetSmazanyOstatniMN()->GetPocetPrvku(), c.deleted);
  }
  EXPECT_EQ(w.stGrmOstatni->RowCount(), 1);
  // The grid's rules still hold afterwards.
  w.stGrmOstatni->DoEnter();
  w.stGrmOstatni->OnMouseDown(w.stGrmOstatni, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_EQ(por->GetOstatniMN()->GetPocetPrvku(), 1);
  w.stGrmOstatni->DoExit();
  EXPECT_EQ(por->GetOstatniMN()->GetPocetPrvku(), 0);
}

TEST_F(Bzl2000Test, ProtectionColumnOpensTheProtectionWindowForThatRow) {
  AddRow<TBezlesi>(por->GetBezlesiMN(), "BZL", "3");
  auto* second = AddRow<TBezlesi>(por->GetBezlesiMN(), "BZL", "6");
  // Cleared after the row is set up, so that the check at the end can be met only by a mark made
  // during the cell selection.
  second->BylEditovan = false;
  TFBzl2000& w = Open();
  TStringGridMuj* grid = w.stGrmBezlesi;
  int col = grid->FindColumnIndex("OCHR_PRIR_BZL");
  ASSERT_GT(col, 0);
  ui::test::WhenModal([&](TForm* f) {
    auto& o = dynamic_cast<TFOchrPrir&>(*f);
    EXPECT_EQ(o.Prvek, second);
    EXPECT_EQ(o.StGrmOzn->Cells(0, 0), "6");
    // A number typed into the EVL list only.
    second->GetEVL_KODmn()->PridejCislo("12");
    // Queued just before Close(), which brings the question up; "Yes" lets the window close.
    rtl::test::Responder().Expect(rtl::mrYes, "kod není v poradku");
    f->Close();
  });
  bool can = true;
  // Grid row 2 is the second element, number 6. The call returns once the callback has closed the
  // protection window, so the checks below see the finished change.
  grid->OnSelectCell(grid, col, 2, can);
  EXPECT_EQ(por->GetBezlesiMN()->GetAktualniPrvekKdyzJe(), second);
  // The changed protection marks the row's element for saving.
  EXPECT_TRUE(second->BylEditovan);
  EXPECT_EQ(second->GetEVL_KOD(), "12");
}

TEST_F(Bzl2000Test, UnknownKindIsClearedOnDoubleClick) {
  auto* row = AddRow<TBezlesi>(por->GetBezlesiMN(), "BZL", "3");
  row->SetPropValue("BZL_DRUH", "ZZ");
  // Guards the premise: if ZZ were a known kind, the double click would prove nothing.
  ASSERT_FALSE(row->GetPropBoolean("BZL_DRUHVPoradku"));
  TFBzl2000& w = Open();
  TStringGridMuj* grid = w.stGrmBezlesi;
  grid->SetLRow(1);
  grid->SetCol(grid->FindColumnIndex("BZL_DRUH"));
  grid->OnDblClick(grid);
  EXPECT_EQ(row->GetPropValue("BZL_DRUH"), "");
  EXPECT_TRUE(w.CobBZL_DRUH->Visible());
  // The list is placed by the left edge of the column after the kind, shifted by the grid's own
  // position.
  EXPECT_EQ(w.CobBZL_DRUH->Left(), grid->Left() + grid->GetColumnLeft(grid->Col() + 1));
}

}  // namespace

namespace {

// The sample unit's data files: codes typed into the protection window of a
// land row, and the rows deleted in these windows, are what the division
// holds once it is saved and read again.
TEST(Bzl2000Stored, ChangesMadeInTheWindowsSurviveSaveAndReload) {
  namespace fs = std::filesystem;
  ui::test::EnsureApplication();
  rtl::test::TempDir home;
  rtl::SetHomeFolder(home.Path());
  InstallForestUnitServices();
  // Works on a copy, so that saving leaves the sample data untouched. Files already present in the
  // temporary folder are kept.
  fs::copy(SX_SAMPLE_HOME, home.Path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
  OchrPrirNastaveni().CestaCisSchu = home.Path() + "LHP/PHS/CisSCHU.DB";
  const std::string data = home.Path() + "LHP/U1";
  auto& r = rtl::test::Responder();
  // Opens the unit, shows the land window on its first stand and runs one session.
  auto session = [&](const std::function<void(TFBzl2000&, TPorost&)>& work) {
    TLesniCelek u;
    u.ChooseDataSource(false, data, true, false);
    u.LoadFirstDivision();
    TOddeleni* odd = u.GetLHC()->GetOddeleni();
    ASSERT_NE(odd, nullptr);
    auto* dil = dynamic_cast<TDilec*>(odd->GetDilecMN()->Prvky().front());
    odd->GetDilecMN()->SetAktualniPrvek(dil);
    auto* por = dynamic_cast<TPorost*>(dil->GetPorostMN()->Prvky().front());
    dil->GetPorostMN()->SetAktualniPrvek(por);
    // Declared after the unit it points to, so it is destroyed first.
    TFBzl2000 w;
    w.LesniCelek = &u;
    w.ShowData();
    work(w, *por);
    // Both questions are needed: a deleted row is no longer among the live ones, so the edit marks
    // of the remaining elements need not tell of it.
    if (odd->GetBylEditovanNeboNoveVytvorenRekurz() || odd->GetMaSmazanyRekurz()) {
      EXPECT_TRUE(u.SaveOddeleni(*odd));
    }
  };
  auto bezlesi = [](TPorost& por) { return static_cast<TBezlesi*>(por.GetBezlesiMN()->Prvky().front()); };
  // An EVL code typed into the list of the unstocked-land row.
  session([&](TFBzl2000& w, TPorost& por) {
    ASSERT_EQ(por.GetBezlesiMN()->GetPocetPrvku(), 1);
    ui::test::WhenModal([&](TForm* f) {
      auto& o = dynamic_cast<TFOchrPrir&>(*f);
      // The order follows the grid's rules: the click adds row 0, the cell gives it a number, and
      // leaving would drop it if it were still 0.
      o.stGrmEVL->DoEnter();
      o.stGrmEVL->OnMouseDown(o.stGrmEVL, TMouseButton::mbLeft, 0, 5, 5);
      o.stGrmEVL->SetCells(0, 1, "999002");
      o.stGrmEVL->DoExit();
      f->Close();
    });
    w.OtevriOchrPrir(bezlesi(por));
    EXPECT_TRUE(bezlesi(por)->BylEditovan);
  });
  // Read back, then deleted from the list.
  session([&](TFBzl2000& w, TPorost& por) {
    ASSERT_EQ(bezlesi(por)->GetEVL_KOD(), "999002");
    ui::test::WhenModal([&](TForm* f) {
      auto& o = dynamic_cast<TFOchrPrir&>(*f);
      uint16_t key = VK_DELETE;
      // No answer is queued here: a code goes without a question, unlike the row in the next
      // session.
      o.stGrmEVL->OnKeyDown(o.stGrmEVL, key, ssCtrl);
      f->Close();
    });
    w.OtevriOchrPrir(bezlesi(por));
  });
  // The list stays empty; the row itself is deleted.
  session([&](TFBzl2000& w, TPorost& por) {
    ASSERT_EQ(por.GetBezlesiMN()->GetPocetPrvku(), 1);
    EXPECT_EQ(bezlesi(por)->GetEVL_KOD(), "");
    por.GetBezlesiMN()->SetAktualniPrvek(bezlesi(por));
    r.Expect(rtl::mrYes, "Mám opravdu smazat řádek bezlesí ?");
    uint16_t key = VK_DELETE;
    w.stGrmBezlesi->OnKeyDown(w.stGrmBezlesi, key, ssCtrl);
    EXPECT_EQ(por.GetSmazanyBezlesiMN()->GetPocetPrvku(), 1);
  });
  // Changes nothing; it proves that the deletion reached the files and not just the set of deleted
  // rows in memory.
  session([&](TFBzl2000&, TPorost& por) { EXPECT_EQ(por.GetBezlesiMN()->GetPocetPrvku(), 0); });
  // The switches, settings and home folder are process-wide, so they are put back for the tests
  // that follow.
  ResetModelSwitches();
  PrezCeleSwitches() = TPrezCeleSwitches{};
  OchrPrirNastaveni() = TOchrPrirNastaveni{};
  rtl::SetHomeFolder("");
}

}  // namespace
