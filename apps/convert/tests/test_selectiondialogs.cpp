// The dialogs of the selections and condition edits, and the main window's
// buttons that show them.
#include <gtest/gtest.h>

#include <memory>

#include "MoventaTestSupport.h"
#include "moventa/MainWindow.h"
#include "moventa/SelectionDialogs.h"
#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

// The dialogs are built but not yet shown here, so the values checked are those set at
// construction. Criteria() is read once into a local copy, and the pointers in the loop refer to
// that copy, not to the dialog's controls.
TEST(SelectionDialogs, FieldsStartAtStarAndPictures) {
  ui::test::EnsureApplication();
  TS_UrOkr criteria;
  const TSelectionCriteria c = criteria.Criteria();
  for (const std::string* field : {&c.OrgUr1, &c.OrgUr2, &c.OrgUr3, &c.LesUrad, &c.KuKod, &c.Kategorie, &c.ZvlStatut,
                                   &c.ZvlStatutBezPrekryvu, &c.Olh, &c.KatParKod, &c.KuRevir, &c.OchrPrir, &c.SpecOchr,
                                   &c.Zona, &c.IndDedukt, &c.Majitele3ha, &c.MajDruh, &c.MajKod, &c.CisloTel})
    EXPECT_EQ(*field, "*");
  EXPECT_FALSE(c.VybiratEvlPo);
  EXPECT_EQ(criteria.CombMajitele3ha->Items().Strings(1), "Nad 3 ha");
  EXPECT_EQ(criteria.CombOchrPrir->Items().Count(), 10);
  EXPECT_EQ(criteria.CombVybMaj_Druh->Items().Count(), 8);
  // Variant() follows the checked radio button: 1 on a new dialog, 4 once RadioButton4 is checked.
  TFSPTesnarVyb classes;
  EXPECT_EQ(classes.Variant(), 1);
  classes.RadioButton4->SetChecked(true);
  EXPECT_EQ(classes.Variant(), 4);
  // ForSpeciesShare() adapts the same dialog class to another question by hiding RadioButton3 and
  // rewording RadioButton2. It gets its own instance because this altered form, not `classes`, is
  // pictured below.
  TFSPTesnarVyb species;
  species.ForSpeciesShare();
  EXPECT_FALSE(species.RadioButton3->Visible());
  EXPECT_EQ(species.RadioButton2->Caption(), "soucet zastoupení jehličnanů, DBC a AK >50");
  TFSP_PodmUpr edits;
  EXPECT_EQ(edits.Width(), 731);
  EXPECT_EQ(edits.Height(), 325);

  // Each form is paired with the name of its reference picture, so the two must be changed
  // together.
  struct Shot {
    TForm* form;
    const char* name;
  } shots[] = {{&criteria, "s_urokr"}, {&species, "fsptesnarvyb_drevina"}, {&edits, "fsp_podmupr"}};
  for (const Shot& s : shots) {
    s.form->Show();
    // Pending events are handled between Show and the grab, so that the form has had its chance to
    // paint.
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(s.form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, s.name)) << s.name;
    s.form->Hide();
  }
}

namespace {

struct ButtonRun : ::testing::Test {
  TMoventaData data;
  rtl::TScriptedResponder responder;
  std::unique_ptr<TFPrev_hl> window;
  void SetUp() override {
    rtl::SetUserInteraction(&responder);
    BindSelectionRoutines();
    window = std::make_unique<TFPrev_hl>(nullptr);
    window->FormShow();
  }
  void TearDown() override {
    // The window goes first, while the routines and the responder it was created with are still in
    // place. The bindings are keyed by button name outside the window, so they are emptied to keep
    // them from reaching later tests, and the responder is a member of the fixture that must not
    // stay registered after it is destroyed.
    window.reset();
    for (const char* b : {"Button18", "Button13", "Button6", "Button20"}) BindMoventaRoutine(b, {});
    rtl::SetUserInteraction(nullptr);
  }
  // Fills the condition dialog when it shows and confirms it.
  static void Fill(const std::string& condition, const std::string& property, const std::string& value,
                   const std::string& replaced) {
    // The handler runs only when RunButton shows the dialog, after Fill has returned, so the texts
    // are captured by value; references could dangle by then.
    ui::test::WhenModal([=](TForm* form) {
      auto* d = dynamic_cast<TFSP_PodmUpr*>(form);
      ASSERT_NE(d, nullptr);
      d->EdPodm->SetText(condition);
      d->EdProperty->SetText(property);
      d->EdHodnot->SetText(value);
      d->EdNahrazovany->SetText(replaced);
      d->ButOK->Click();
    });
  }
};

}  // namespace

TEST_F(ButtonRun, ConditionEditsChecksTheFilledFields) {
  // A replaced text together with a condition is refused, because the two ways of editing exclude
  // each other.
  Fill("PSK_P > 0", "", "", "xy");
  window->RunButton("Button18");
  EXPECT_EQ(window->Edit1->Text(),
            "Doplnění podmínek neproběhlo. Pokud vyplníte políčko \"Nahrazovnaný text\" nesmí být vyplněno nic z rámečku "
            "\"Úprava podle podmímek\" .");
  // A condition and a property without a value count as incomplete.
  Fill("PSK_P > 0", "PSK_P", "", "");
  window->RunButton("Button18");
  EXPECT_EQ(window->Edit1->Text(), "Doplnění podmínek neproběhlo. Nebyly vyplněny všechny údaje.");
  // Leaving through ButStor gives the bare message, with no reason after it.
  ui::test::WhenModal([](TForm* form) { dynamic_cast<TFSP_PodmUpr*>(form)->ButStor->Click(); });
  window->RunButton("Button18");
  EXPECT_EQ(window->Edit1->Text(), "Doplnění podmínek neproběhlo.");
  EXPECT_TRUE(data.chooser.Titles.empty());  // no routine ran so far

  data.chooser.Directories = {data.fx.DataDir, data.Target};
  // With the condition, property and value all empty, a replaced text alone is accepted. The run
  // goes through and all three divisions are stored.
  Fill("", "", "", "neexistující text");
  window->RunButton("Button18");
  EXPECT_EQ(window->Edit1->Text(), "Z silvarexu98 do silvarexu98 podle podminek ukončeno.");
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);
}

TEST_F(ButtonRun, SelectionsAndVariants) {
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  // The handler is registered before RunButton, since the modal dialog holds up the test until
  // something closes it. Confirming the untouched criteria leaves all three divisions in the
  // target.
  ui::test::WhenModal([](TForm* form) { dynamic_cast<TS_UrOkr*>(form)->OKBtn->Click(); });
  window->RunButton("Button13");
  EXPECT_EQ(window->Edit1->Text(), "Z silvarexu98 do silvarexu98 nacteni P0110 ukončeno.");
  EXPECT_EQ(CountRows(data.Target, "TB_ODD"), 3);

  // Each run is given its own source and target, in that order.
  data.chooser.Directories = {data.fx.DataDir, data.Target};
  ui::test::WhenModal([](TForm* form) {
    auto* d = dynamic_cast<TFSPTesnarVyb*>(form);
    EXPECT_FALSE(d->RadioButton4->Visible());
    d->RadioButton2->SetChecked(true);
    // This dialog is just closed, without a confirming button, and the run still goes through to
    // its final message.
    d->Close();
  });
  window->RunButton("Button20");
  EXPECT_EQ(window->Edit1->Text(), "Z silvarexu98 do silvarexu98 výběr pro vládní nařízení ukončen.");
}
