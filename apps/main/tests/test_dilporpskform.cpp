// The copy dialog: its target fields' editing, the refusals, and the copies
// of a stand group and of a stand into a plan tree in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SilvarexTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "print/Bitmap.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "silvarex/DilPorPskForm.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

namespace {

// Each test gets a fresh plan tree with a single branch: division 7, compartment A, stand a, group
// 1a, storey 01, species SM. The unit owns the whole tree; odd, dil, por and psk are plain
// pointers into it and hold only until TearDown.
class DilPorPskForm : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::test::EnsureApplication();
    unit = std::make_unique<TLesniCelek>();
    TLesniMnozina* divisions = unit->GetLHC()->GetOddeleniMN();
    // The element just added becomes the current one, so the next line reads back this very
    // division.
    divisions->SetNovyPrvekVzdy("ODD 7");
    odd = static_cast<TOddeleni*>(divisions->GetAktualniPrvek());
    odd->ODD = 7;
    // The identifiers 70 to 73 differ on each level, so a copy's Vazba shows which parent it was
    // tied to: 70 for a new compartment, 71 for a copied stand, 72 for a copied group.
    odd->RId = 70;
    odd->GetDilecMN()->SetNovyPrvekVzdy("DIL A");
    dil = odd->GetDilecMN()->At(0);
    dil->DIL = "A";
    dil->RId = 71;
    // The target fields take a compartment letter A to Z and a stand letter a to z.
    dil->GetPorostMN()->SetNovyPrvekVzdy("POR a");
    por = dil->GetPorostMN()->At(0);
    por->POR = "a";
    por->RId = 72;
    por->GetZvlStMN()->SetNovyPrvekVzdy("ZVL 1");
    por->GetZvlStMN()->Current()->ZVL_STATUT = "1";
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy("SKUP 1a");
    psk = por->GetPorostniSkupinaMN()->At(0);
    psk->SetPSK("1a");
    psk->RId = 73;
    psk->GetEtazMN()->SetNovyPrvekVzdy("ETAZ 01");
    // The storey's designation differs from the group's 1a, so a storey renamed during the copy
    // can be told from one left alone.
    psk->GetEtazMN()->At(0)->SetETAZ("01");
    psk->GetEtazMN()->At(0)->GetDrevinaMN()->SetNovyPrvekVzdy("DREV SM");
    psk->GetEtazMN()->At(0)->GetDrevinaMN()->At(0)->DR_ZKR = "SM";
  }
  void TearDown() override {
    // The dialog goes before the unit, because it was given plain pointers to the unit and its
    // elements.
    dialog.reset();
    unit.reset();
    Application().ProcessMessages();
  }
  // A null group is what switches the dialog to copying a stand. Each call destroys the previous
  // dialog, so a reference returned earlier must not be used afterwards.
  TFDilPorPsk& Open(bool stand = false) {
    dialog = std::make_unique<TFDilPorPsk>();
    dialog->LesniCelek = unit.get();
    dialog->Fill(odd, dil, por, stand ? nullptr : psk);
    return *dialog;
  }
  // The division field is left as Fill preset it, so the copies stay in division 7. Without g the
  // group field is left alone too, as the stand copy needs.
  void Target(const char* d, const char* p, const char* g = nullptr) {
    dialog->EdDilKam->SetText(d);
    dialog->EdPorKam->SetText(p);
    if (g) dialog->EdPSKKam->SetText(g);
  }
  // Answers are queued with Expect before the click that raises the message, and AllAnswered then
  // shows that every queued message really came.
  rtl::TScriptedResponder& R() { return rtl::test::Responder(); }

  std::unique_ptr<TLesniCelek> unit;
  TOddeleni* odd = nullptr;
  TDilec* dil = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* psk = nullptr;
  std::unique_ptr<TFDilPorPsk> dialog;
};

TEST_F(DilPorPskForm, TheTargetFieldsKeepTheirDesignationsForm) {
  TFDilPorPsk& d = Open();
  EXPECT_EQ(d.Caption(), "Kopirování porostní skupiny");
  EXPECT_TRUE(d.EdOdd->ReadOnly());
  EXPECT_TRUE(d.EdPSK->ReadOnly());
  EXPECT_EQ(d.EdOddKam->Text(), "7");
  EXPECT_EQ(d.EdPSKKam->Text(), RemoveSpaces(psk->PSK));
  EXPECT_EQ(d.ActiveControl(), d.EdDilKam);
  // One loop drives four different fields through a pointer to member. The character [ follows Z
  // directly in ASCII, so it tests the upper end of the letter range. The last row shows that the
  // division field takes text unchanged.
  struct Case {
    TEdit* TFDilPorPsk::*field;
    const char* typed;
    const char* kept;
  } cases[] = {{&TFDilPorPsk::EdDilKam, "b", "B"},      {&TFDilPorPsk::EdDilKam, "1", ""},
               {&TFDilPorPsk::EdDilKam, "[", ""},       {&TFDilPorPsk::EdPorKam, "C", "c"},
               {&TFDilPorPsk::EdPorKam, "9", ""},       {&TFDilPorPsk::EdPSKKam, "2 a", "2a"},
               {&TFDilPorPsk::EdPSKKam, "1a\\2", "1a/2"}, {&TFDilPorPsk::EdOddKam, "x 1", "x 1"}};
  for (const Case& c : cases) {
    (d.*c.field)->SetText(c.typed);
    EXPECT_EQ((d.*c.field)->Text(), c.kept) << c.typed;
  }
  // Enter goes on to the next target field, then to the copy button.
  d.Show();
  uint16_t key = VK_RETURN;
  // The handler is called directly, so the focus order is tested without sending real key events
  // to the window.
  d.EdDilKam->OnKeyDown(d.EdDilKam, key, 0);
  EXPECT_EQ(d.ActiveControl(), d.EdPorKam);
  d.EdPorKam->OnKeyDown(d.EdPorKam, key, 0);
  EXPECT_EQ(d.ActiveControl(), d.EdPSKKam);
  d.EdPSKKam->OnKeyDown(d.EdPSKKam, key, 0);
  EXPECT_EQ(d.ActiveControl(), d.ButOK);
}

TEST_F(DilPorPskForm, TheSourceItselfIsRefused) {
  struct Case {
    bool stand;
    const char* message;
  } cases[] = {{false, "Zdrojová porostní skupina(odkud) nesmí být totožná s cílovou(kam) porostní skupinou."},
               {true, "Zdrojový porost(odkud) nesmí být totožný s cílovým(kam) porostem."}};
  for (const Case& c : cases) {
    TFDilPorPsk& d = Open(c.stand);
    // Only the compartment is typed. The other target fields keep the source's values from Fill,
    // so a turned into A completes the match with 7 A a, and with group 1a in the first case.
    d.EdDilKam->SetText("a");  // compared upper-cased
    R().Expect(rtl::mrOk, c.message);
    d.ButOKClick(nullptr);
    EXPECT_FALSE(d.Zkopirovano);
  }
  // Checked once after both passes: neither refusal may have left a new stand or group behind.
  EXPECT_EQ(dil->GetPorostMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  EXPECT_TRUE(R().AllAnswered());
}

TEST_F(DilPorPskForm, AGroupCopiedToACompartmentTheDivisionLacksBringsCompartmentAndStand) {
  TFDilPorPsk& d = Open();
  Target("C", "a", "2a");
  // The two notices are queued in the order in which the missing levels are created, compartment
  // first and stand second.
  R().Expect(rtl::mrOk, "Dílec 7 C neexistuje, vytvořím nový.");
  R().Expect(rtl::mrOk, "Porost 7 C a neexistuje, vytvořím nový.");
  d.ButOKClick(nullptr);
  EXPECT_TRUE(R().AllAnswered());
  EXPECT_TRUE(d.Zkopirovano);
  TDilec* c = odd->GetDilecMN()->Current();
  // Stops the test if the current compartment is still the source one, since the checks below
  // would then read the wrong branch.
  ASSERT_NE(c, dil);
  EXPECT_EQ(c->DIL, "C");
  // The new compartment is tied to the existing division's identifier 70 but has none of its own,
  // hence -1 in the next check.
  EXPECT_EQ(c->Vazba, 70);
  EXPECT_EQ(c->RId, -1);
  TPorost* stand = c->GetPorostMN()->Current();
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->POR, "a");
  EXPECT_EQ(stand->GetZvlStMN()->GetPocetPrvku(), 1);  // the statuses come along
  ASSERT_EQ(stand->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);  // only the copied group
  TPorostniSkupina* group = stand->GetPorostniSkupinaMN()->Current();
  EXPECT_EQ(RemoveSpaces(group->PSK), "2a");
  EXPECT_EQ(group->Puvodni_oznaceni, kNovyPrvekMarker);
  EXPECT_EQ(group->Vazba, -1);  // the new stand has no identifier yet
  // One storey: it takes the group's designation.
  ASSERT_EQ(group->GetEtazMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(RemoveSpaces(group->GetEtazMN()->At(0)->ETAZ), "2a");
  EXPECT_EQ(group->GetEtazMN()->At(0)->GetDrevinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(RemoveSpaces(psk->GetEtazMN()->At(0)->ETAZ), "01");  // the source is untouched
}

TEST_F(DilPorPskForm, AGroupCopiedToAnExistingStandAddsOnlyTheGroup) {
  TFDilPorPsk& d = Open();
  // Compartment A and stand a both exist, so no notice about creating them is queued.
  Target("A", "a", "3a");
  d.ButOKClick(nullptr);
  EXPECT_TRUE(d.Zkopirovano);
  EXPECT_EQ(dil->GetPorostMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 1);
  ASSERT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 2);
  // The stand already has identifier 72, so the new group is tied to it at once, unlike a group in
  // a newly created stand.
  EXPECT_EQ(por->GetPorostniSkupinaMN()->Current()->Vazba, 72);
  // That group is there now: the dialog stays open for another target.
  TFDilPorPsk& again = Open();
  Target("A", "a", "3a");
  R().Expect(rtl::mrOk, "Porostní skupina 7 A a 3a již existuje.");
  again.ButOKClick(nullptr);
  EXPECT_FALSE(again.Zkopirovano);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 2);
}

TEST_F(DilPorPskForm, AStandIsCopiedWholeUnderANewDesignation) {
  TFDilPorPsk& d = Open(true);
  EXPECT_EQ(d.Caption(), "Kopírování porostu");
  EXPECT_FALSE(d.EdPSKKam->Visible());
  EXPECT_FALSE(d.Label8->Visible());
  uint16_t key = VK_RETURN;
  d.Show();
  // With the group field hidden, Enter goes from the stand field straight to the copy button.
  d.EdPorKam->OnKeyDown(d.EdPorKam, key, 0);
  EXPECT_EQ(d.ActiveControl(), d.ButOK);
  Target("A", "b");
  d.ButOKClick(nullptr);
  EXPECT_TRUE(d.Zkopirovano);
  ASSERT_EQ(dil->GetPorostMN()->GetPocetPrvku(), 2);
  TPorost* copy = dil->GetPorostMN()->Current();
  EXPECT_EQ(copy->POR, "b");
  // The copy hangs under the same compartment as its source, whose identifier is 71.
  EXPECT_EQ(copy->Vazba, 71);
  EXPECT_EQ(copy->GetPorostniSkupinaMN()->GetPocetPrvku(), 1);
  R().Expect(rtl::mrOk, "Porost 7 A b již existuje.");
  TFDilPorPsk& again = Open(true);
  Target("A", "b");
  again.ButOKClick(nullptr);
  EXPECT_FALSE(again.Zkopirovano);
}

TEST_F(DilPorPskForm, Screenshot) {
  TFDilPorPsk& d = Open();
  d.Show();
  // Pending events are run first so that the window is painted before its picture is taken.
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(&d, picture);
  EXPECT_TRUE(ui::test::CheckImage(picture, "dilporpskform"));
}

}  // namespace
