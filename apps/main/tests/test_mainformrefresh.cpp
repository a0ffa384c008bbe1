// The main window's display refresh on a small plan tree: binding, the
// early end without a stand, the empty-group label, the species columns by
// edition, the damage grid and the display without bark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MainFormOnMemoryUnit.h"
#include "SilvarexTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/Utilities.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainForm.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

using MainFormRefreshTest = MainFormOnMemoryUnit;

// Each row switches on at most one edition flag, refreshes and compares the window's title. The
// row with two nulls stands for no edition, whose title is put together from the version number.
TEST_F(MainFormRefreshTest, CaptionByEdition) {
  struct Case {
    // A pointer to member, so that a row can name which bool of TLHC to switch. Null leaves them
    // all as they are.
    bool TLHC::*flag;
    const char* caption;
  } cases[] = {{nullptr, nullptr},
               {&TLHC::VerzeProSRZDolbeny, "Silvarex 2003 Verze pro ŠRZ Dolbeny /data/U1"},
               {&TLHC::VerzeProVorna, "Silvarex 2003 Verze pro VORNA /data/U1"},
               {&TLHC::VerzeProDera1, "Silvarex  Verze pro DEVLA /data/U1"},
               {&TLHC::VerzeProLomav, "Silvarex  Verze pro Lomavsko /data/U1"}};
  for (const Case& c : cases) {
    if (c.flag) lhc->*c.flag = true;
    // The null caption must be tested here, since a std::string can't be made from a null pointer.
    std::string expected = c.caption ? c.caption : "Silvarex 20" + GetMajorVersion() + " /data/U1";
    EXPECT_EQ(Refresh().Caption(), expected);
    // Cleared before the next row, otherwise two editions would be on at once and the title would
    // no longer belong to one flag.
    if (c.flag) lhc->*c.flag = false;
  }
  // Two characters after the "20" above give a four-character number in the title.
  EXPECT_EQ(GetMajorVersion().size(), 2u);
}

// Comparing the bound pointers, not only the cell texts, proves that a field holds this very
// element and not another one with the same text.
TEST_F(MainFormRefreshTest, BindsEveryLevel) {
  TPorost* por = AddStand("1");
  TEtaz* etaz = AddGroupAndStorey(por);
  TMainForm& f = Refresh();
  EXPECT_EQ(f.Field("StGrm1ODD")->Prvek(), odd);
  EXPECT_EQ(f.Field("StGrm1ODD")->Cells(0, 0), "7");
  EXPECT_EQ(f.Field("stGrm1DIL")->Prvek(), dil);
  EXPECT_EQ(f.Field("StGrm1POR_TEXT")->Prvek(), por);
  EXPECT_EQ(f.Field("StGrm1PSK")->Cells(0, 0), "1a");
  EXPECT_EQ(f.Field("StGrm1ETAZ")->Prvek(), etaz);
  EXPECT_EQ(f.Field("StGrm1OBN_DOBA")->Prvek(), etaz);
  // The property read is not the one in the field's own name: the refresh leaves the field on the
  // variant ending in "Rozpocit".
  EXPECT_EQ(f.Field("StGrm1Etaz_ZAS_HA")->JmenoProperty, "Etaz_ZAS_HARozpocit");
  // The species grid and the stand box are bound to a whole list of their parent, while the single
  // fields are bound to one element.
  EXPECT_EQ(f.stGrmDrevina->ObLesMN(), etaz->GetDrevinaMN());
  EXPECT_EQ(f.CobMunPOR->ObLesMN(), dil->GetPorostMN());
  EXPECT_FALSE(f.LZadnaSkupina->Visible());
  EXPECT_FALSE(f.Field("StGrm1ZONACE")->Visible());  // park edition only
  EXPECT_FALSE(f.L_Odkor->Visible());
}

TEST_F(MainFormRefreshTest, ACompartmentWithoutStandsEndsEarlyAndUnbindsTheLaterFields) {
  TPorost* por = AddStand("1");
  AddGroupAndStorey(por);
  TMainForm& f = Refresh();
  // The field must be bound first, or the null checks below would pass even if the refresh never
  // unbound anything.
  ASSERT_NE(f.Field("StGrm1ETAZ")->Prvek(), nullptr);
  dil->GetPorostMN()->FreeAll();
  Refresh();
  auto* org = f.Field("StGrm1ORG_UROVEN1");
  EXPECT_EQ(org->Prvek(), nullptr);
  EXPECT_TRUE(org->GetPouzeCteni());
  for (const char* name : {"StGrm1POR_TEXT", "StGrm1PSK", "StGrm1ETAZ", "StGrm1LES_OBL", "StGrm1OBN_DOBA"})
    EXPECT_EQ(f.Field(name)->Prvek(), nullptr) << name;
  EXPECT_EQ(f.stGrmDrevina->ObLesMN(), nullptr);
}

TEST_F(MainFormRefreshTest, AStandWithoutGroupsShowsTheEmptyGroupLabel) {
  AddStand("1");
  TMainForm& f = Refresh();
  EXPECT_TRUE(f.LZadnaSkupina->Visible());
  EXPECT_EQ(f.LZadnaSkupina->Caption(), "Porost neobsahuje žádnou skupinu. ");
  // The two group fields differ here: PSK is hidden, while KVAL_P stays visible but holds no
  // element.
  EXPECT_FALSE(f.Field("StGrm1PSK")->Visible());
  EXPECT_TRUE(f.Field("StGrm1KVAL_P")->Visible());
  EXPECT_EQ(f.Field("StGrm1KVAL_P")->Prvek(), nullptr);
}

TEST_F(MainFormRefreshTest, SpeciesColumnsByEdition) {
  TPorost* por = AddStand("1");
  AddGroupAndStorey(por);
  // Finds a column by its property and returns its title from row 0. A missing column gives
  // "(hidden)", so one comparison covers both presence and title. It reads the grid at each call
  // and so sees the latest refresh.
  auto caption = [this](const char* prop) -> std::string {
    int col = form->stGrmDrevina->FindColumnIndex(prop);
    return col < 0 ? std::string("(hidden)") : form->stGrmDrevina->Cells(col, 0);
  };
  // SRZ: the thickness classes only for a selection forest written exactly "A".
  lhc->VerzeProSRZDolbeny = true;
  // The lower-case "a" keeps the height column "H"; only the "A" set below replaces it with
  // "8-16cm".
  por->Vyb_Les = "a";
  Refresh();
  EXPECT_EQ(caption("VYSKA"), "H");
  EXPECT_EQ(caption("TL8_16"), "(hidden)");
  por->Vyb_Les = "A";
  Refresh();
  EXPECT_EQ(caption("VYSKA"), "(hidden)");
  EXPECT_EQ(caption("TL8_16"), "8-16cm");
  EXPECT_TRUE(form->Field("StGrm1Vyb_Les")->Visible());
  // Switched off before the next edition goes on, so that the columns below come from one edition
  // alone.
  lhc->VerzeProSRZDolbeny = false;
  // Park: "jehlnevi" becomes "jhl." once and stays.
  lhc->VerzeProDera1 = true;
  Refresh();
  EXPECT_EQ(caption("POC_JEHL"), "jhl.");
  Refresh();
  EXPECT_EQ(caption("POC_JEHL"), "jhl.");
  EXPECT_TRUE(form->Field("StGrm1ZONACE")->Visible());
  EXPECT_EQ(form->LabelOf("StGrm1HS")->Caption(), "TVL");
}

TEST_F(MainFormRefreshTest, VornaMovesTheGroupFields) {
  TPorost* por = AddStand("1");
  AddGroupAndStorey(por);
  lhc->VerzeProVorna = true;
  TMainForm& f = Refresh();
  EXPECT_EQ(f.Field("StGrm1LT")->Left(), 233);
  EXPECT_EQ(f.Field("StGrm1LT")->GetMwidth(), 30);
  EXPECT_EQ(f.Field("StGrm1PSK_P")->Left(), 186);
  EXPECT_EQ(f.Field("StGrm1TypManag")->Left(), 125);
  EXPECT_TRUE(f.Field("stGrm1Face")->Visible());
  EXPECT_FALSE(f.Field("StGrm1VEK")->Visible());
  EXPECT_FALSE(f.Field("StGrm1PLT")->Visible());
  EXPECT_EQ(f.LabelOf("StGrm1HS")->Caption(), "VTVL(HS)");
}

TEST_F(MainFormRefreshTest, DamageGridStaysForASpeciesWithoutAbbreviation) {
  TPorost* por = AddStand("1");
  TEtaz* etaz = AddGroupAndStorey(por);
  // The species exists but has no abbreviation yet, so the grid stays hidden at 612 although the
  // display switch is on.
  etaz->GetDrevinaMN()->SetNovyPrvekVzdy("DR");
  PrezCeleSwitches().ZobrazovatPoskozeni = 1;
  TMainForm& f = Refresh();
  EXPECT_FALSE(f.stGrmPoskozeni->Visible());
  EXPECT_EQ(f.stGrmPoskozeni->Left(), 612);
  auto* drevina = static_cast<TDrevina*>(etaz->GetDrevinaMN()->GetAktualniPrvek());
  drevina->SetDR_ZKR("SM");
  // With a damage row of its own the species needs no empty one added. The grid then appears and
  // moves left of 612.
  drevina->GetPoskozeniMN()->SetNovyPrvekVzdy("P");
  Refresh();
  EXPECT_TRUE(f.stGrmPoskozeni->Visible());
  EXPECT_LT(f.stGrmPoskozeni->Left(), 612);
  PrezCeleSwitches().ZobrazovatPoskozeni = 0;
  Refresh();
  EXPECT_FALSE(f.stGrmPoskozeni->Visible());
}

TEST_F(MainFormRefreshTest, ASpeciesWithoutDamageRowsGetsItsEmptyRowShown) {
  // Stands in for the window to record each request for an empty damage row.
  struct Form : TMainForm {
    std::vector<TDrevina*> asked;
    void AddEmptyDamageRow(TDrevina* drevina) override {
      asked.push_back(drevina);
      // The row is really added, because the second refresh must find it and ask for nothing.
      drevina->GetPoskozeniMN()->SetNovyPrvekVzdy("0");
    }
  };
  TEtaz* etaz = AddGroupAndStorey(AddStand("1"));
  etaz->GetDrevinaMN()->SetNovyPrvekVzdy("DR");
  auto* drevina = static_cast<TDrevina*>(etaz->GetDrevinaMN()->GetAktualniPrvek());
  drevina->SetDR_ZKR("SM");
  PrezCeleSwitches().ZobrazovatPoskozeni = 1;
  auto* f = new Form;
  // The fixture's form is replaced and owns the new one; f stays only as a way to reach the
  // recorded list.
  form.reset(f);
  // The new form is set up by hand: created first, then given the unit, which the fixture still
  // owns.
  form->OnCreate(form.get());
  form->LesniCelek = unit.get();
  // The answer must be waiting before the refresh that brings up the message.
  rtl::test::Responder().Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");
  Refresh();
  EXPECT_EQ(f->asked, std::vector<TDrevina*>{drevina});
  EXPECT_TRUE(f->stGrmPoskozeni->Visible());
  EXPECT_EQ(f->stGrmPoskozeni->RowCount(), 2);  // the title and the empty row
  Refresh();  // the row is there now: nothing more is asked
  EXPECT_EQ(f->asked.size(), 1u);
  // The switch is not part of the form, so it is put back for the tests that follow.
  PrezCeleSwitches().ZobrazovatPoskozeni = 0;
}

TEST_F(MainFormRefreshTest, VolumesWithoutBarkDisableEveryField) {
  AddGroupAndStorey(AddStand("1"));
  ModelSwitches().ObjemyBezKury = true;
  TMainForm& f = Refresh();
  EXPECT_FALSE(f.Field("StGrm1ETAZ")->Enabled());
  EXPECT_FALSE(f.stGrmDrevina->Enabled());
  EXPECT_TRUE(f.L_Odkor->Visible());
  // Refreshing with the switch off must enable the fields again, so the disabling is not one-way.
  ModelSwitches().ObjemyBezKury = false;
  Refresh();
  EXPECT_TRUE(f.Field("StGrm1ETAZ")->Enabled());
  EXPECT_FALSE(f.L_Odkor->Visible());
}

TEST_F(MainFormRefreshTest, AFailedSaveAtCloseKeepsTheWindowWhenTheUserSaysNo) {
  AddStand("1");
  // The edited flag is what gives the close something to save.
  odd->SetBylEditovan(true);
  TMainForm& f = Refresh();
  f.Settings.PtatSeNaUkladani = false;  // saved without a question
  // This unit has no writable source: the save fails.
  for (int answer : {rtl::mrNo, rtl::mrYes}) {
    // Answers are queued in the order of the dialogs: first the failed save is told, then the user
    // decides about ending.
    rtl::test::Responder().Expect(rtl::mrOk, "Oddeleni 7 se neuložilo správně.");
    rtl::test::Responder().Expect(answer, "Přesto program ukončit? Změny budou ztraceny.");
    // Starts as caHide, so "Ne" has to change it to caNone to keep the window, while "Ano" leaves
    // it as it was.
    TCloseAction action = TCloseAction::caHide;
    f.FormClose(&f, action);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_EQ(action, answer == rtl::mrNo ? TCloseAction::caNone : TCloseAction::caHide);
    // The second pass relies on this too: the flag left set by "Ne" makes the next close try the
    // save again.
    EXPECT_TRUE(odd->GetBylEditovan());  // the division stays in memory with its changes
  }
}

}  // namespace
