// The stand-group note window: the join of its three parts, the length
// limit, the pick lists kept and saved, the Enter chain and its look with
// both reasons marked as required.
#include <gtest/gtest.h>

#include <filesystem>

#include "PlanTestSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/CodeSetRows.h"
#include "print/Bitmap.h"
#include "silvarex/FSpPskTxt.h"
#include "unit/UnitList.h"
#include "ui/StdCtrls.h"

namespace {

// Checks how the three texts become one. Once a reason is present, the note loses its trailing
// blanks and the reason follows its marker, so "abc ", "x " and "y" give "abc NMD:x DTO:y". A
// reason of blanks counts as missing.
TEST(SpPskTxtJoin, PartsJoinAsTheGroupTextHoldsThem) {
  struct Case {
    const char *note, *nmd, *dto, *joined;
  } cases[] = {
      {"abc ", "x ", "y", "abc NMD:x DTO:y"},  // as the parts of "abc NMD:x DTO:y" read back
      {"abc", "x", "", "abc NMD:x"},
      {"abc", "   ", "y", "abc DTO:y"},         // an NMD of blanks is dropped with its marker
      {"   ", "x", "", " NMD:x"},               // a note of blanks becomes empty before " NMD:"
      {" abc ", "", "  ", " abc "},             // without reasons the note stays as typed
      {"abc", "x", " y ", "abc NMD:x DTO: y "}, // the DTO text is written unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(SpojPoznamkuSkupiny(c.note, c.nmd, c.dto), c.joined) << c.note << "|" << c.nmd;
}

// Gives the unit a list entry whose folder lies in the temporary home, so the pick lists are saved
// there.
class SpPskTxtTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    phs = home.Path() + "PHS";
    entry.AdresarPomDat_SC = phs;
    // The unit gets a bare pointer to a member of this class. TearDown clears it, because the
    // entry is destroyed before the members of the base class, the unit among them.
    unit->PolozkaSeznamuCelku = &entry;
  }
  void TearDown() override {
    unit->PolozkaSeznamuCelku = nullptr;
    PlanTest::TearDown();
  }
  std::string phs;
  TpolozkaSeznamuCelku entry;
};

TEST_F(SpPskTxtTest, LengthLimitAndTheResultFlag) {
  struct Case {
    size_t length;
    bool refused;
  } cases[] = {{1019, false}, {1020, true}};
  for (const Case& c : cases) {
    TFSpPskTxt w;
    w.LesniCelek = unit.get();
    auto& r = rtl::test::Responder();
    ui::test::WhenModal([&](TForm*) {
      EXPECT_FALSE(w.Ulozit);
      // The other two boxes take 10 characters each, so the note fills the rest: 999 + 20 = 1019
      // is accepted, 1000 + 20 = 1020 refused. The markers of the joined text do not count towards
      // the limit.
      w.CombPozn->SetText(std::string(c.length - 20, 'a'));
      w.CombNMD->SetText(std::string(10, 'b'));
      w.CombDTO->SetText(std::string(10, 'c'));
      if (c.refused) r.Expect(rtl::mrOk, "Součet délek textů nesmí být vyšší než 1019");
      ui::test::Click(w.ButUloz);
      // A result of 0 means the window is still open after the click. The refused case then needs
      // the other button, or ShowModal would not return.
      EXPECT_EQ(w.ModalResult() == 0, c.refused) << c.length;
      if (c.refused) ui::test::Click(w.ButNeukl);
    });
    w.ShowModal();
    EXPECT_TRUE(r.AllAnswered());
    EXPECT_EQ(w.Ulozit, !c.refused) << c.length;
  }
}

TEST_F(SpPskTxtTest, PickListsKeepTwiceInsertedTextsAndAreSaved) {
  TFSpPskTxt w;
  w.LesniCelek = unit.get();
  TVybTextMN* notes = unit->GetPoznNmdDto()->GetVybPoznMN();
  w.CombPozn->SetText("Suťový les");
  ui::test::Click(w.ButVlozPozn);
  // The second click is deliberate: the list does not merge equal texts, so two entries are
  // expected in the box and in the unit's set.
  ui::test::Click(w.ButVlozPozn);
  EXPECT_EQ(w.CombPozn->Items().Count(), 2);
  ASSERT_EQ(notes->GetPocetPrvku(), 2);
  EXPECT_EQ(static_cast<TVybText*>(notes->Prvky()[1])->VybTxt, "Suťový les");
  EXPECT_TRUE(std::filesystem::exists(phs + "/VybPozn.QAV"));

  // Deleting finds the entry regardless of case; an unlisted text deletes nothing.
  w.CombDTO->SetText("mýtní těžba");
  ui::test::Click(w.ButVlozDTO);
  struct Case {
    const char* text;
    int left;
  } cases[] = {{"MÝTNÍ TĚŽBA", 0}, {"jiná", 0}};
  for (const Case& c : cases) {
    w.CombDTO->SetText(c.text);
    ui::test::Click(w.ButVymazDTO);
    EXPECT_EQ(w.CombDTO->Items().Count(), c.left) << c.text;
    EXPECT_EQ(unit->GetPoznNmdDto()->GetVybDTOMN()->GetPocetPrvku(), c.left) << c.text;
  }
  w.CombPozn->SetText("suťový LES");
  ui::test::Click(w.ButVymazPozn);
  // One click removes one entry: of the two equal texts one is left, although the typed case
  // differs.
  EXPECT_EQ(notes->GetPocetPrvku(), 1);
}

TEST_F(SpPskTxtTest, EnterMovesToTheNextBoxAndTheLookWithMarks) {
  TFSpPskTxt w;
  w.LesniCelek = unit.get();
  w.CombPozn->Items().Add("Suťový les");
  TFSpPskTxt::OznacPovinny(w.LabNMD);
  TFSpPskTxt::OznacPovinny(w.LabDTO);
  EXPECT_EQ(w.LabDTO->Caption(), "Důvod těžby obnovní -DTO (u težeb pod 80 let nebo nad 1ha):  Nutno doplnit!");
  EXPECT_EQ(w.LabNMD->Font().Size(), 10);
  EXPECT_EQ(w.LabNMD->Font().Color(), clRed);
  EXPECT_EQ(w.Font().Name(), "MS Sans Serif");
  ui::test::WhenModal([&](TForm*) {
    EXPECT_EQ(w.Width(), 774);
    EXPECT_EQ(w.Height(), 297);
    std::vector<TWinControl*> order;
    w.GetTabOrderList(order);
    // A fatal check, as the lines below index the order up to 2.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], w.ButUloz);
    EXPECT_EQ(order[2], w.CombPozn);
    std::pair<TComboBox*, TWinControl*> chain[] = {
        {w.CombPozn, w.CombNMD}, {w.CombNMD, w.CombDTO}, {w.CombDTO, w.ButUloz}};
    for (auto [from, to] : chain) {
      uint16_t key = VK_RETURN;
      // The box passed as sender decides where the focus goes; the last step leads from the DTO
      // box to the save button.
      w.CombKeyDown(from, key, 0);
      EXPECT_EQ(w.ActiveControl(), to) << from->Name();
    }
    w.CombPozn->SetText("abc");
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(&w, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fsppsktxt"));
    w.Close();
  });
  w.ShowModal();
  // Closing the window without the save button must leave the flag unset, as the caller reads it
  // to decide about the text.
  EXPECT_FALSE(w.Ulozit);
}

}  // namespace
