// The main window's element commands on a plan tree in memory: the "Pr"
// buttons with their models and messages, Ctrl+Delete on the level fields
// with the refusals, and the row rules of the detail grids.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MainFormOnMemoryUnit.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "framework/Utilities.h"
#include "silvarex/DetailGridRows.h"
#include "silvarex/MainForm.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// Checks how the main window adds and removes compartments, stands, groups, storeys and detail
// rows. The helpers put elements with stored ids into the tree; a test then refreshes the form,
// queues the expected messages and clicks a button or sends a key. Results are read from the tree:
// the current element, the counts, and the separate sets where deleted stored elements wait. The
// form shows what was current at its last refresh, so tests that change the tree by hand usually
// refresh before the next command.
class MainFormElements : public MainFormOnMemoryUnit {
 protected:
  void SetUp() override {
    MainFormOnMemoryUnit::SetUp();
    Refresh();
  }
  rtl::TScriptedResponder& R() { return rtl::test::Responder(); }

  // Makes a stand that counts as stored: it has an id and an original designation, so deleting it
  // moves it to the deleted set. The id is always 100, also for a second stand, and reappears as
  // Vazba in the stand's children. Without a second argument the stand goes into the fixture's
  // compartment.
  TPorost* Stand(const char* designation, TDilec* in = nullptr) {
    TDilec* d = in ? in : dil;
    d->GetPorostMN()->SetNovyPrvekVzdy(std::string("POR ") + designation);
    auto* por = d->GetPorostMN()->Current();
    por->POR = designation;
    por->RId = 100;
    por->Puvodni_oznaceni = designation;
    return por;
  }
  // Adds a stored group with one stored storey "01", as the refusal to delete a last storey needs.
  // The new group and its storey become current, which later commands depend on.
  TPorostniSkupina* Group(TPorost* por, const char* designation) {
    por->GetPorostniSkupinaMN()->SetNovyPrvekVzdy(std::string("SKUP ") + designation);
    auto* psk = por->GetPorostniSkupinaMN()->Current();
    psk->PSK = designation;
    psk->RId = 200;
    psk->Puvodni_oznaceni = designation;
    psk->GetEtazMN()->SetNovyPrvekVzdy("ETAZ 01");
    psk->GetEtazMN()->Current()->SetETAZ("01");
    psk->GetEtazMN()->Current()->RId = 300;
    psk->GetEtazMN()->Current()->Puvodni_oznaceni = "01";
    return psk;
  }
  // Besides clicking, checks that no scripted answer is left over, so a message queued before the
  // click is proved to have appeared.
  void Click(TButton* b) {
    ui::test::Click(b);
    EXPECT_TRUE(R().AllAnswered());
  }
  // Ctrl+Delete delivered to the field as the user's key.
  void CtrlDelete(const char* field) { ui::test::KeyDown(form->Field(field), VK_DELETE, ssCtrl); }

};

TEST_F(MainFormElements, AStandInAnEmptyCompartmentBringsItsWholeBranch) {
  Click(form->ButPrPor);
  TPorost* por = dil->GetPorostMN()->Current();
  ASSERT_NE(por, nullptr);
  EXPECT_EQ(por->POR, "-");
  EXPECT_EQ(por->Vazba, 71);
  // Without a model the group is made by name "-" and designated "XXX".
  TPorostniSkupina* psk = por->GetPorostniSkupinaMN()->Current();
  ASSERT_NE(psk, nullptr);
  EXPECT_EQ(RemoveSpaces(psk->GetName()), "SKUP-");
  EXPECT_EQ(psk->PSK, "XXX");
  EXPECT_EQ(psk->GetPlocha(), 1);
  EXPECT_EQ(psk->Vymera, 1.0);
  // An element that was never stored carries this marker instead of an original designation.
  EXPECT_EQ(psk->Puvodni_oznaceni, kNovyPrvekMarker);
  TEtaz* etaz = psk->GetEtazMN()->Current();
  ASSERT_NE(etaz, nullptr);
  // Trimmed because only the designation matters here, not any blanks around it.
  EXPECT_EQ(rtl::Trim(etaz->ETAZ), "xxx");
  EXPECT_EQ(etaz->PODIL_ET, 100);
  EXPECT_EQ(etaz->ETAZ_PS, 1);
  // The test makes no refresh after the click, so the command itself must have brought the new
  // stand into the field.
  EXPECT_EQ(form->Field("StGrm1POR")->Prvek(), por);
  // The second click shows the stand that is there.
  dil->GetPorostMN()->SetAktualniPrvek(nullptr);
  R().Expect(rtl::mrOk, "Porost \"-\" existuje. Zobrazuji existujicí porost.");
  Click(form->ButPrPor);
  // The current stand was cleared before the click, so this shows that the existing one was
  // selected again, not merely left in place.
  EXPECT_EQ(dil->GetPorostMN()->Current(), por);
  EXPECT_EQ(dil->GetPorostMN()->GetPocetPrvku(), 1);
  R().Expect(rtl::mrOk, "Etaz \"xxx\" existuje. Zobrazuji existujicí etáž.");
  // The storey made along with the stand already has the designation a new one would get, so
  // nothing is added.
  Click(form->ButPrEtaz);
  EXPECT_EQ(psk->GetEtazMN()->GetPocetPrvku(), 1);
}

TEST_F(MainFormElements, ACopiedStandGroupKeepsItsValuesMarkedComputed) {
  TPorost* por = Stand("1");
  TPorostniSkupina* model = Group(por, "1a");
  // The model gets values of both kinds: HOSP_ZP is carried over, while PRIB_VZD, PSK_TEXT and
  // StareOzn must come out blank in the copy.
  model->HOSP_ZP = 2;
  model->PRIB_VZD = 3;
  model->PSK_TEXT = "text";
  model->StareOzn = "old";
  model->SetPSK_P(4.5);
  model->Vymera = 4.5;
  // With this setting on, the model's "old" must not reach the copy's StareOzn.
  form->Settings.nesklepStOzn = true;
  form->RefreshDisplay();
  Click(form->ButPrPSK);
  TPorostniSkupina* copy = por->GetPorostniSkupinaMN()->Current();
  ASSERT_NE(copy, model);
  EXPECT_EQ(copy->PSK, "XXX");
  EXPECT_EQ(copy->HOSP_ZP, 2);
  EXPECT_EQ(copy->GetUklBarva("HOSP_ZP"), clInfoBk);
  EXPECT_EQ(copy->GetUklBarva("PRIB_VZD"), clInfoBk);
  // The value is not taken over although its cell is coloured as computed, so the colour alone
  // does not mean that a value was copied.
  EXPECT_EQ(copy->PRIB_VZD, 0);
  EXPECT_EQ(copy->PSK_TEXT, "");
  EXPECT_EQ(copy->StareOzn, "");
  EXPECT_EQ(copy->Face, "N");
  // The copy starts with an area of 1, not with the model's 4.5.
  EXPECT_EQ(copy->GetPlocha(), 1);
  EXPECT_EQ(copy->Vymera, 1.0);
  // An id of -1 marks the copy as not yet stored; its Vazba is the id of the stand it belongs to,
  // 100.
  EXPECT_EQ(copy->RId, -1);
  EXPECT_EQ(copy->Vazba, 100);
  EXPECT_EQ(copy->GetEtazMN()->GetPocetPrvku(), 1);
  R().Expect(rtl::mrOk, "Porostní skupina \"xxx\" existuje. Zobrazuji existujicí porostní skupinu.");
  // Going back to the model makes the second click ask for a new group again. As "XXX" is already
  // taken, the earlier copy is shown instead.
  por->GetPorostniSkupinaMN()->SetAktualniPrvek(model);
  form->RefreshDisplay();
  Click(form->ButPrPSK);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->Current(), copy);
}

TEST_F(MainFormElements, AddCommandsWithoutTheirParentChangeNothing) {
  odd->GetDilecMN()->VymazVse();
  // The compartment went with the emptied list, so the fixture's pointer is cleared rather than
  // left pointing at it.
  dil = nullptr;
  form->RefreshDisplay();
  struct Case {
    // A pointer to member lets the table name each button without a form; it is applied to the
    // form in the loop.
    TButton* TMainForm::*button;
    const char* message;
  } cases[] = {{&TMainForm::ButPrEtaz, "Napřed přidej porostní skupinu"},
               {&TMainForm::ButPrPSK, "Napřed přidej porost."},
               {&TMainForm::ButPrPor, "Napřed přidej dílec."}};
  // With no compartment left, each command names the level directly above its own, and none of
  // them creates the missing parents.
  for (const Case& c : cases) {
    R().Expect(rtl::mrOk, c.message);
    Click(form.get()->*c.button);
  }
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0);
  // A compartment "-" with its branch, then the message for the one that is there.
  Click(form->ButPrDil);
  ASSERT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 1);
  TDilec* added = odd->GetDilecMN()->Current();
  EXPECT_EQ(added->DIL, "-");
  EXPECT_EQ(added->Vazba, 70);
  // The compartment is not left empty: a stand is made along with it.
  EXPECT_EQ(added->GetPorostMN()->GetPocetPrvku(), 1);
  R().Expect(rtl::mrOk, "Dílec \"-\" existuje. Zobrazuji existujicí dílec.");
  form->PridejDilec("-");
}

TEST_F(MainFormElements, CtrlDeleteOnTheLevelFieldsRefusesTheLastAndAsksOtherwise) {
  TPorost* first = Stand("1");
  TPorostniSkupina* psk = Group(first, "1a");
  // This second storey gets no id, unlike the "01" made by the helper, and it becomes the current
  // one.
  psk->GetEtazMN()->SetNovyPrvekVzdy("ETAZ 02");
  psk->GetEtazMN()->Current()->SetETAZ("02");
  // The stand added last is the current one, so the deletion further down takes "2" and leaves "1"
  // with its group.
  Stand("2");
  form->RefreshDisplay();
  // The only compartment.
  R().Expect(rtl::mrOk, "V oddělění musí být alespoň jeden dílec. Smažte celé oddělení.");
  CtrlDelete("stGrm1DIL");
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 1);
  // A stored stand of two: asked, then moved to the compartment's deleted stands.
  R().Expect(rtl::mrYes, "Mám opravdu smazat celý porost?");
  CtrlDelete("StGrm1POR");
  EXPECT_EQ(dil->GetPorostMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(dil->GetSmazanyPorostMN()->GetPocetPrvku(), 1);
  R().Expect(rtl::mrOk, "V dílci musí být alespoň jeden porost. Smažte celý dílec.");
  // Selects the remaining stand and refreshes, so that the refusal and the steps after it work on
  // its group.
  dil->GetPorostMN()->SetAktualniPrvek(first);
  form->RefreshDisplay();
  CtrlDelete("StGrm1POR");
  // A storey of two: the group's designation follows the one left.
  R().Expect(rtl::mrYes, "Mám opravdu smazat celou etáž?");
  CtrlDelete("StGrm1ETAZ");
  EXPECT_EQ(psk->GetEtazMN()->GetPocetPrvku(), 1);
  // The storey "02" was deleted, so the group's designation changes from "1a" to that of the
  // remaining "01".
  EXPECT_EQ(RemoveSpaces(psk->PSK), "01");
  EXPECT_TRUE(psk->GetBylEditovan());
  R().Expect(rtl::mrOk, "V por.skupině musí být alespoň jedna etáž. Smažte celou por.skupinu.");
  psk->GetEtazMN()->SetAktualniPrvek(psk->GetEtazMN()->At(0));
  CtrlDelete("StGrm1ETAZ");
  // The stand group: the key is consumed only on yes.
  R().Expect(rtl::mrNo, "Mám opravdu smazat celou porostní skupinu ?");
  // The handler is called directly here because it takes the key by reference: after a no it is
  // still VK_DELETE, after a yes it is 0.
  uint16_t key = VK_DELETE;
  form->LevelKeyDown(form->Field("StGrm1PSK"), key, ssCtrl);
  EXPECT_EQ(key, VK_DELETE);
  R().Expect(rtl::mrYes, "Mám opravdu smazat celou porostní skupinu ?");
  form->LevelKeyDown(form->Field("StGrm1PSK"), key, ssCtrl);
  EXPECT_EQ(key, 0);
  // Unlike the last compartment, stand or storey, the last group of a stand may be deleted.
  EXPECT_EQ(first->GetPorostniSkupinaMN()->GetPocetPrvku(), 0);
  EXPECT_TRUE(R().AllAnswered());
}

TEST_F(MainFormElements, TheCategoryGridAddsARowOnEnterAndOnDownAndDropsEmptyRowsOnLeaving) {
  TPorost* por = Stand("1");
  Group(por, "1a");
  form->RefreshDisplay();
  TStringGridMuj* grid = form->stGrmKategorie1;
  TDetailGridRows* rules = form->RowRules(grid);
  ASSERT_NE(rules, nullptr);
  // Entering the empty grid creates one row to type into, with a category of three blanks and the
  // stand's id 100 as Vazba.
  grid->OnEnter(grid);
  TKategorie1MN* rows = por->GetKategorie1MN();
  ASSERT_EQ(rows->GetPocetPrvku(), 1);
  EXPECT_EQ(rows->At(0)->KATEGORIE, "   ");
  EXPECT_EQ(rows->At(0)->Vazba, 100);
  grid->OnExit(grid);
  // The row was never filled in, so leaving the grid removes it again.
  EXPECT_EQ(rows->GetPocetPrvku(), 0);
  // Down on the last row of a filled grid adds one; it is there only once.
  grid->OnEnter(grid);
  rows->At(0)->KATEGORIE = "10";
  // The category was written into the tree, not typed into the grid, so the grid is refreshed
  // before the key.
  form->RefreshDisplay();
  grid->SetLRow(1);
  uint16_t key = VK_DOWN;
  grid->OnKeyDown(grid, key, 0);
  EXPECT_EQ(rows->GetPocetPrvku(), 2);
  R().Expect(rtl::mrOk, "Prázdný řádek Kategorie existuje. Zobrazuji existujicí řádek Kategorie.");
  // Row 2 is the blank row just added. Down on it finds that blank row and reports it instead of
  // adding a third.
  grid->SetLRow(2);
  key = VK_DOWN;
  grid->OnKeyDown(grid, key, 0);
  EXPECT_EQ(rows->GetPocetPrvku(), 2);
  // Ctrl+Delete asks; a row never stored is freed, not kept for deletion.
  grid->SetLRow(1);
  R().Expect(rtl::mrYes, "Mám opravdu smazat řádek kategorie1?");
  // The handler changes the key it is given, so it is set anew before each call.
  key = VK_DELETE;
  grid->OnKeyDown(grid, key, ssCtrl);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(rows->GetPocetPrvku(), 1);
  // The row "10" has no stored id, so nothing is kept for the save to delete.
  EXPECT_EQ(por->GetSmazanyKategorie1MN()->GetPocetPrvku(), 0);
  grid->OnExit(grid);
  // The blank row was the only one left, and leaving the grid drops it too.
  EXPECT_EQ(rows->GetPocetPrvku(), 0);
  EXPECT_TRUE(R().AllAnswered());
}

TEST_F(MainFormElements, StoredRowsLeftEmptyGoThroughTheirParentsRemoval) {
  TPorost* por = Stand("1");
  TEtaz* etaz = Group(por, "1a")->GetEtazMN()->Current();
  etaz->GetDrevinaMN()->SetNovyPrvekVzdy("DREV SM");
  TDrevina* stored = etaz->GetDrevinaMN()->Current();
  // The id and the original designation make this row count as stored; the second species gets
  // neither.
  stored->RId = 400;
  stored->Puvodni_oznaceni = "SM";
  etaz->GetDrevinaMN()->SetNovyPrvekVzdy("DREV XX");
  TDrevina* fresh = etaz->GetDrevinaMN()->Current();
  // The code differs from the element name "DREV XX", and it is the filled code that keeps this
  // row when the grid is left.
  fresh->DR_ZKR = "BK";
  por->GetKategorie1MN()->SetNovyPrvekVzdy("KTG 10");
  por->GetKategorie1MN()->Current()->RId = 500;
  por->GetKategorie1MN()->Current()->Puvodni_oznaceni = "10";
  form->RefreshDisplay();
  // Blank designations: the stored rows wait in the deleted sets for the save.
  stored->DR_ZKR = " ";
  // One blank designation is a single space and the other an empty string; both must count as
  // empty.
  por->GetKategorie1MN()->At(0)->KATEGORIE = "";
  form->stGrmDrevina->OnExit(form->stGrmDrevina);
  form->stGrmKategorie1->OnExit(form->stGrmKategorie1);
  // Only BK stays. SM left the list but waits in the deleted set, because its stored record still
  // has to go.
  EXPECT_EQ(etaz->GetDrevinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(etaz->GetSmazanyDrevinaMN()->GetPocetPrvku(), 1);
  EXPECT_EQ(por->GetKategorie1MN()->GetPocetPrvku(), 0);
  EXPECT_EQ(por->GetSmazanyKategorie1MN()->GetPocetPrvku(), 1);
  // Ctrl+Delete on the species grid: the exit switch is off only around the question.
  form->stGrmDrevina->SetLRow(1);
  R().Expect(rtl::mrNo, "Mám opravdu smazat řádek dřeviny?");
  uint16_t key = VK_DELETE;
  form->stGrmDrevina->OnKeyDown(form->stGrmDrevina, key, ssCtrl);
  EXPECT_EQ(etaz->GetDrevinaMN()->GetPocetPrvku(), 1);
  // Checked after a no, so the switch must be back on even when nothing was deleted.
  EXPECT_EQ(PrezCeleSwitches().ProvadetDrevinaExit, 1);
  EXPECT_TRUE(R().AllAnswered());
}

TEST_F(MainFormElements, ADivisionOutsideThe1998TablesIsNotDeleted) {
  // The question comes before the refusal: the user confirms first, and only then does the command
  // report that the division cannot be deleted and leave it current.
  R().Expect(rtl::mrYes, "Mám opravdu smazat celé oddělení?");
  R().Expect(rtl::mrOk, "Oddělení nejde smazat.");
  CtrlDelete("StGrm1ODD");
  EXPECT_EQ(lhc->GetOddeleniMN()->Current(), odd);
}

}  // namespace
