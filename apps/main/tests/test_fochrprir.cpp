// The nature-protection window: its look, the rules of the three code grids
// (row 0 on a click or a key, Down, Ctrl+Delete, rows 0 dropped on leaving), the
// sort switch stored in Rdz.ini, and the close that asks about inconsistent
// data.
#include <gtest/gtest.h>

#include "PlanTestSupport.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "rtl/IniFiles.h"
#include "silvarex/FOchrPrir.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

class OchrPrirTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    OchrPrirNastaveni() = TOchrPrirNastaveni{};
    OchrPrirNastaveni().CestaCisSchu = SX_SAMPLE_HOME "/LHP/PHS/CisSCHU.DB";
  }
  void TearDown() override {
    form.reset();
    OchrPrirNastaveni() = TOchrPrirNastaveni{};
    PlanTest::TearDown();
  }
  TFOchrPrir& Open(TLesniPlosnyPrvek* element) {
    form = std::make_unique<TFOchrPrir>();
    form->LesniCelek = unit.get();
    form->Prvek = element;
    form->ShowData();
    return *form;
  }
  std::vector<int> Numbers(TNasobny_LongIntMN* set) {
    std::vector<int> out;
    for (TElement* e : set->Prvky()) out.push_back(static_cast<TNasobny_LongInt*>(e)->CISLO_LongInt);
    return out;
  }
  std::unique_ptr<TFOchrPrir> form;
};

TEST_F(OchrPrirTest, ShowsTheElementsCodesUnderItsPosition) {
  psk->PO_KOD = 501;
  psk->GetEVL_KODmn()->PridejCislo("12");
  psk->GetNPP_KODmn()->PridejCislo("3");
  ui::test::WhenModal([&](TForm* f) {
    auto& w = dynamic_cast<TFOchrPrir&>(*f);
    EXPECT_EQ(w.Caption(), "Ochrana přírody");
    EXPECT_EQ(w.Width(), 714);
    EXPECT_EQ(w.Height(), 578);
    EXPECT_EQ(w.StGrmODD->Cells(0, 0), "7");
    EXPECT_EQ(w.StGrmOzn->Cells(0, 0), "1a");
    EXPECT_EQ(w.KodPole[0]->Cells(0, 0), "501");
    EXPECT_EQ(w.stGrmEVL->Cells(0, 0), "EVL");
    EXPECT_EQ(w.stGrmEVL->Cells(0, 1), "12");
    EXPECT_EQ(w.stGrmNPP->Cells(0, 1), "3");
    EXPECT_EQ(w.stGrmNPR->RowCount(), 1);
    EXPECT_EQ(w.ButTridCisOchr->Caption(), "Třídit číselniky číselně");
    EXPECT_GT(w.KodCombo[7]->Items().Count(), 0);  // the contract-protected areas
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&w, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fochrprir"));
    // The test's unit has no code lists: every code reads as unknown.
    rtl::test::Responder().Expect(rtl::mrYes, "kod není v poradku");
    w.Close();
  });
  ShowOchrPrir(unit.get(), psk);
}

TEST_F(OchrPrirTest, CodeGridsAddRowZeroOnceAndDropItOnLeaving) {
  TFOchrPrir& w = Open(psk);
  TNasobny_LongIntMN* evl = psk->GetEVL_KODmn();
  // The focus coming to an empty grid adds nothing; a click or a key typed
  // into it adds row 0, once; leaving it untyped removes it.
  TStringGridMuj* grid = w.stGrmEVL;
  grid->DoEnter();
  EXPECT_TRUE(Numbers(evl).empty());
  EXPECT_EQ(grid->RowCount(), 1);
  for (const auto& act : FirstRowActs(grid)) {
    act();
    act();
    EXPECT_EQ(Numbers(evl), std::vector<int>{0});
    EXPECT_EQ(grid->RowCount(), 2);
    grid->DoExit();
    EXPECT_TRUE(Numbers(evl).empty());
    EXPECT_EQ(grid->RowCount(), 1);
  }

  // Down on the last row adds a row 0 only while none is there.
  evl->PridejCislo("12");
  w.ShowData();
  struct Case {
    const char* what;
    std::vector<int> expected;
  } cases[] = {{"first Down", {12, 0}}, {"second Down, row 0 present", {12, 0}}};
  for (const Case& c : cases) {
    w.stGrmEVL->SetLRow(w.stGrmEVL->RowCount() - 1);
    uint16_t key = VK_DOWN;
    w.stGrmEVL->OnKeyDown(w.stGrmEVL, key, 0);
    EXPECT_EQ(Numbers(evl), c.expected) << c.what;
  }
  // Ctrl+Delete frees the row under the cursor, whichever row the set holds
  // as current; a click into a grid with rows adds nothing.
  evl->SetAktualniPrvek(evl->Prvky().back());
  w.stGrmEVL->SetLRow(1);
  uint16_t key = VK_DELETE;
  w.stGrmEVL->OnKeyDown(w.stGrmEVL, key, ssCtrl);
  EXPECT_EQ(Numbers(evl), std::vector<int>{0});
  w.stGrmNPR->DoEnter();
  w.stGrmNPR->OnMouseDown(w.stGrmNPR, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_EQ(Numbers(psk->GetNPR_KODmn()), std::vector<int>{0});
  w.stGrmNPR->OnMouseDown(w.stGrmNPR, TMouseButton::mbLeft, 0, 5, 5);
  EXPECT_EQ(Numbers(psk->GetNPR_KODmn()), std::vector<int>{0});
  psk->GetNPR_KODmn()->PridejCislo("8");
  w.stGrmNPR->DoExit();
  EXPECT_EQ(Numbers(psk->GetNPR_KODmn()), std::vector<int>{8});
}

TEST_F(OchrPrirTest, SortSwitchSortsTheListsAndIsStoredInRdzIni) {
  // Names that sort otherwise than their codes; the items are "code - name".
  db::TTable t;
  t.SetTableName(home.Path() + "ciselnik/C_OCHR_PO.DB");
  t.FieldDefs.Add("KOD", db::ftInteger);
  t.FieldDefs.Add("POPIS", db::ftString, 40);
  t.IndexDefs.Add("", "KOD", db::ixPrimary);
  t.CreateTable();
  t.Open();
  for (auto [kod, popis] : {std::pair{1, "Zlatý potok"}, std::pair{2, "Bukovina"}}) {
    t.Append();
    t.FieldByName("KOD").SetAsInteger(kod);
    t.FieldByName("POPIS").SetAsString(popis);
    t.Post();
  }
  t.Close();
  OchrPrirNastaveni().TriditAbecedne = false;
  TFOchrPrir& w = Open(psk);
  EXPECT_EQ(w.ButTridCisOchr->Caption(), "Třídit číselniky abecedně");
  EXPECT_EQ(w.KodCombo[0]->Items().Strings(0), "1 - Zlatý potok");
  ui::test::Click(w.ButTridCisOchr);
  EXPECT_TRUE(OchrPrirNastaveni().TriditAbecedne);
  EXPECT_EQ(w.ButTridCisOchr->Caption(), "Třídit číselniky číselně");
  EXPECT_EQ(w.KodCombo[0]->Items().Strings(0), "2 - Bukovina");
  rtl::TIniFile rdz(home.Path() + "Rdz.ini");
  EXPECT_EQ(rdz.ReadString("DATABASE", "triditAbecedneCiselnikyOchrPrir", ""), "ANO");
  ui::test::Click(w.ButTridCisOchr);
  EXPECT_EQ(rtl::TIniFile(home.Path() + "Rdz.ini").ReadString("DATABASE", "triditAbecedneCiselnikyOchrPrir", ""), "NE");
}

TEST_F(OchrPrirTest, InconsistentDataKeepsTheWindowOpenOnNo) {
  psk->SCHU_KOD = 77;  // not in the unit's list of contract-protected areas
  std::string chyba = psk->GetChybaVOchrPrir();
  ASSERT_FALSE(chyba.empty());
  auto& r = rtl::test::Responder();
  ui::test::WhenModal([&](TForm* f) {
    r.Expect(rtl::mrNo, chyba);
    TCloseAction action = TCloseAction::caHide;
    f->OnClose(f, action);
    EXPECT_EQ(action, TCloseAction::caNone);
    EXPECT_EQ(r.Requests.back().Caption, "Chyba v údajích ochrany přírody");
    EXPECT_EQ(r.Requests.back().Lines[1], "Mám přesto zavřít formulář a uložit data s chybou ?");
    EXPECT_EQ(psk->SCHU_KOD, 77);
    r.Expect(rtl::mrYes, chyba);
    f->Close();
  });
  ShowOchrPrir(unit.get(), psk);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(psk->SCHU_KOD, 77);
}

}  // namespace
