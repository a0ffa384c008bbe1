// The main window's commands: proposals and their removal, the calculation
// menu, the stand-group note on demand and from the button, the code-list
// boxes over grid cells and the damage grid over the species grid.
#include <gtest/gtest.h>

#include "PlanTestSupport.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/IniFiles.h"
#include "silvarex/Explorer.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/FOchrPrir.h"
#include "silvarex/FSpPskTxt.h"
#include "silvarex/MainForm.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"
#include "unit/ComboBoxMuj.h"
#include "unit/StringGridMuj.h"
#include "unit/StringGridMujJednoPole.h"

namespace {

// Runs the main window's commands against a plan tree held in memory and checks what they leave in
// the tree, the cell colours, the edited flags and the control positions. Tests fill the storey or
// stand group directly, call a handler or click a button, then read the same elements back.
// Message boxes get their scripted answers, and modal windows their callbacks, before the action
// that opens them. Some switches and settings are shared by the whole program, so tests that
// depend on them set or reset them. A second fixture near the end checks the explorer requests
// that reach the main tool.
class MainCommandsTest : public PlanTest {
 protected:
  // The form holds the bare pointer from unit.get(), so it is destroyed before the base class
  // takes the plan down.
  void TearDown() override {
    form.reset();
    PlanTest::TearDown();
  }
  // Builds the form on the first call and refreshes it on every call, so a test can change the
  // tree and call it again. The scripted answer is queued once, after OnCreate and before the
  // first refresh; later calls queue none.
  TMainForm& Form() {
    if (!form) {
      form = std::make_unique<TMainForm>();
      form->OnCreate(form.get());
      form->LesniCelek = unit.get();
      // The division box reads the division list of the data directory, which this unit has not.
      rtl::test::Responder().Expect(rtl::mrOk, "Neumím načíst seznam oddělení.");
    }
    form->RefreshDisplay();
    return *form;
  }
  // The element name ("DR SM") and the code DR_ZKR ("SM") are set separately, so an empty code
  // gives a row without a species. The cast relies on the new element having become the current
  // one.
  TDrevina* AddSpecies(const char* zkr) {
    etaz->GetDrevinaMN()->SetNovyPrvekVzdy(std::string("DR ") + zkr);
    auto* dr = static_cast<TDrevina*>(etaz->GetDrevinaMN()->GetAktualniPrvek());
    dr->SetDR_ZKR(zkr);
    dr->EnsureVlastnosti();
    return dr;
  }
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainCommandsTest, RemovalsResetTheStoreyAndMarkTheCellsComputed) {
  TMainForm& f = Form();
  etaz->EnsureVlastnosti();
  TDrevina* sm = AddSpecies("SM");
  TDrevina* bk = AddSpecies("BK");
  etaz->PRO_P = 1.5;
  etaz->PRO_NAL = "1";
  etaz->PRO_POC = 2;
  // A colour other than the expected clInfoBk, so the check below can only pass if the click
  // recoloured the cell.
  etaz->SetUklBarva("PRO_P", clAqua);
  f.ButProrClick(nullptr);
  EXPECT_EQ(etaz->PRO_P, 0);
  EXPECT_EQ(etaz->PRO_NAL, "");
  EXPECT_EQ(etaz->PRO_POC, 0);
  for (const char* p : {"PRO_P", "PRO_POC", "PRO_NAL"}) EXPECT_EQ(etaz->GetUklBarva(p), clInfoBk) << p;
  EXPECT_TRUE(etaz->BylEditovan);

  etaz->TV_P = 0.8;
  for (TDrevina* dr : {sm, bk}) {
    dr->DR_TV = 30;
    dr->N_ProcentoTV = 10;
    dr->N_ObjemHaTV = 12;
    dr->SetUklBarva("DR_TV", clAqua);
    // Cleared after the setup so that a true flag later can only come from the click.
    dr->BylEditovan = false;
  }
  f.ButTVClick(nullptr);
  EXPECT_EQ(etaz->TV_P, 0);
  EXPECT_EQ(etaz->GetUklBarva("TV_P_TAX"), clInfoBk);
  for (TDrevina* dr : {sm, bk}) {
    // The sum is 30 + 10 + 12 = 52 before the click.
    EXPECT_EQ(dr->DR_TV + dr->N_ProcentoTV + dr->N_ObjemHaTV, 0);
    EXPECT_EQ(dr->GetUklBarva("DR_TV"), clInfoBk);
    EXPECT_TRUE(dr->BylEditovan);
  }

  // This part leaves TO_P alone: TO_NAL and the DR_TO of one species are the only felling values
  // it fills, and the click still removes.
  etaz->TO_NAL = "2";
  sm->DR_TO = 40;
  // The thinning step above left both flags true; without this reset the two checks on them would
  // say nothing about this click.
  sm->BylEditovan = bk->BylEditovan = false;
  f.ButTOClick(nullptr);
  EXPECT_EQ(etaz->TO_NAL, "");
  EXPECT_EQ(sm->DR_TO, 0);
  EXPECT_TRUE(sm->BylEditovan);
  EXPECT_FALSE(bk->BylEditovan);  // its DR_TO was 0 already
  // The colour is set for each species, even where the value did not change; only the edited flag
  // depends on a change.
  EXPECT_EQ(bk->GetUklBarva("DR_TO"), clInfoBk);
}

TEST_F(MainCommandsTest, ProrTwiceProposesThenRemoves) {
  TMainForm& f = Form();
  etaz->EnsureVlastnosti();
  // A reason text alone does not count as an existing proposal here, so the first click must
  // propose. Had it removed instead, both the area and the text would be blank and the next check
  // would fail.
  etaz->PRO_NAL = "x";
  f.ButProrClick(nullptr);
  // A proposal, not a removal: what the proposal left stays for the second click to remove.
  EXPECT_TRUE(etaz->PRO_P >= 0.001 || !etaz->PRO_NAL.empty());
  // The proposal may consist of a reason without an area. The maximum guarantees an area for the
  // second click: 0 becomes 0.5, while 2.0 would stay 2.0.
  etaz->PRO_P = std::max(etaz->PRO_P, 0.5);
  f.ButProrClick(nullptr);
  EXPECT_EQ(etaz->PRO_P, 0);
  EXPECT_EQ(etaz->PRO_NAL, "");
  EXPECT_EQ(etaz->GetUklBarva("PRO_NAL"), clInfoBk);
}

TEST_F(MainCommandsTest, ZalesWithRowsButNoAreaRemovesTheRows) {
  TMainForm& f = Form();
  etaz->EnsureVlastnosti();
  for (const char* name : {"ZAL 1", "ZAL 2"}) etaz->GetZalesneniMN()->SetNovyPrvekVzdy(name);
  // Guards the precondition: the area is below 0.001, so it is the two rows that must lead the
  // click to removal.
  ASSERT_LT(etaz->GetZAL_P_TAX(), 0.001);
  f.ButZalesClick(nullptr);
  EXPECT_EQ(etaz->GetZalesneniMN()->GetPocetPrvku(), 0);
  EXPECT_EQ(etaz->GetPropValue("ZAL_DRUH"), "-");
  EXPECT_EQ(etaz->GetUklBarva("ZAL_P_TAX"), clInfoBk);
  EXPECT_TRUE(etaz->BylEditovan);
}

TEST_F(MainCommandsTest, CalculationMenuItemsAndWhereItOpens) {
  TMainForm& f = Form();
  std::vector<std::string> captions;
  // The order matters as well as the wording, because item 3 is picked by its index further down.
  for (int i = 0; i < f.PopupMenu1->Items().Count(); ++i) captions.push_back(f.PopupMenu1->Items().Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Výpočet zastoupení, zakmenění", "Výpočet bonit",
                                                "Určení kategorie porostu , zvl.statutu a ochr. přírody",
                                                "Určení hospodářského souboru", "Návrh hospodářských opatření",
                                                "Uprav ID v ODDELENI.DB", "Vlož porost do dílce",
                                                "První znak PSK dle Vorna", "Vygeneruj data pro Vorna"}));
  // An origin away from 0,0 shows that the menu point includes the window's position: X is 150 +
  // 75 = 225, whatever the button's own Left is.
  f.SetBounds(150, 64, f.Width(), f.Height());
  TPoint p = f.AkceMenuPoint();
  EXPECT_EQ(p.X, 150 + 75);
  EXPECT_EQ(p.Y, 64 + f.ButAkce->Top() + f.ButAkce->Height() + 20);
  bool popped = false;
  // Records the popup, which a click on the button must trigger; the menu is closed again before
  // its items are used.
  f.PopupMenu1->OnPopup = [&](TObject*) { popped = true; };
  ui::test::Click(f.ButAkce);
  EXPECT_TRUE(popped);
  f.PopupMenu1->CloseMenu();

  // The management set: the four fields reloaded, the storey marked for saving.
  etaz->BylEditovan = false;
  // The computation reports the storey it could not assign (the test's unit has no management set).
  rtl::test::Responder().Expect(rtl::mrOk, "Skup: 1a");
  // Counting from zero, this is the fourth caption, "Určení hospodářského souboru".
  f.PopupMenu1->Items().Items(3)->Click();
  EXPECT_TRUE(etaz->BylEditovan);
  EXPECT_EQ(f.Field("StGrm1HS")->Prvek(), etaz);
}

TEST_F(MainCommandsTest, NoteWindowOnDemandAndFromTheButton) {
  TMainForm& f = Form();
  psk->EnsureVlastnosti();
  ASSERT_FALSE(etaz->GetMusiBytMZD());
  // The text is split at the marks NMD: and DTO:, and the blank before a mark stays with the part
  // in front of it. That is why the window shows "abc " and "x " but "y".
  psk->PSK_TEXT = "abc NMD:x DTO:y";
  psk->SetUklBarva("PSK_TEXT", clInfoBk);
  // The callback runs whenever the window opens, so this flag tells it whether opening is right at
  // that moment, and the counter shows that it opened at all.
  bool expectOpen = false;
  int opened = 0;
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFSpPskTxt&>(*d);
    EXPECT_TRUE(expectOpen);
    ++opened;
    EXPECT_EQ(w.CombPozn->Text(), "abc ");
    EXPECT_EQ(w.CombNMD->Text(), "x ");
    EXPECT_EQ(w.CombDTO->Text(), "y");
    ui::test::Click(w.ButUloz);
  });
  // The first run after the start opens nothing.
  PrezCeleSwitches().NezobrazovatNMD_DTO = true;
  // This call only uses up the switch: it clears it and returns without the window, so the next
  // call can open.
  f.PskTextEnter(nullptr);
  EXPECT_FALSE(PrezCeleSwitches().NezobrazovatNMD_DTO);
  // The same text again: nothing written, the colour kept.
  expectOpen = true;
  f.PskTextEnter(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(psk->PSK_TEXT, "abc NMD:x DTO:y");
  EXPECT_FALSE(psk->BylEditovan);
  EXPECT_EQ(psk->GetUklBarva("PSK_TEXT"), clInfoBk);

  // A group without reasons whose storey needs no MZD: only the button opens it.
  psk->PSK_TEXT = "abc";
  // Replaces the first callback, whose expected texts no longer fit the shorter note.
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFSpPskTxt&>(*d);
    EXPECT_TRUE(expectOpen);
    ++opened;
    w.CombNMD->SetText("x");
    ui::test::Click(w.ButUloz);
  });
  expectOpen = false;
  // The same handler that opened the window above must stay quiet now, since "abc" holds neither
  // mark.
  f.PskTextEnter(nullptr);
  expectOpen = true;
  f.NmdDtoClick(nullptr);
  EXPECT_EQ(opened, 2);
  // Saving puts a blank between the note and the added reason: "abc" and "x" give "abc NMD:x",
  // with no DTO part.
  EXPECT_EQ(psk->PSK_TEXT, "abc NMD:x");
  EXPECT_TRUE(psk->BylEditovan);
  EXPECT_EQ(psk->GetUklBarva("PSK_TEXT"), clAqua);
  EXPECT_EQ(f.Field("StGrm1PSK_TEXT")->Cells(0, 0), "abc NMD:x");
}

TEST_F(MainCommandsTest, NoteCommandCreatesNothingWithoutAGroup) {
  TMainForm& f = Form();
  // The group is freed first and the display refreshed after it, so the command runs on a form
  // that no longer shows the group.
  por->GetPorostniSkupinaMN()->FreeElement(psk);
  f.RefreshDisplay();
  f.NmdDtoClick(nullptr);
  EXPECT_EQ(por->GetPorostniSkupinaMN()->GetPocetPrvku(), 0);
}

TEST_F(MainCommandsTest, ProtectionAndLandWindowsOpenForTheCurrentPosition) {
  TMainForm& f = Form();
  // Written before the window opens, because the callback expects the "NE" to have arrived as
  // false in the shared settings.
  rtl::TIniFile(home.Path() + "rdz.ini").WriteString("DATABASE", "triditAbecedneCiselnikyOchrPrir", "NE");
  psk->BylEditovan = false;
  // This unit has no management-set folder: the contract-protected areas cannot be read.
  rtl::test::Responder().Expect(rtl::mrOk, "NactiZTabulkyIJinySloupec");
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFOchrPrir&>(*d);
    EXPECT_EQ(w.Prvek, psk);
    EXPECT_FALSE(OchrPrirNastaveni().TriditAbecedne);
    EXPECT_NE(OchrPrirNastaveni().CestaCisSchu.find("CisSCHU"), std::string::npos);
    // The code is added while the window is open, so closing it raises the question answered here
    // with yes, and the handler must notice the change afterwards.
    psk->GetNPR_KODmn()->PridejCislo("8");
    rtl::test::Responder().Expect(rtl::mrYes, "kod není v poradku");
    d->Close();
  });
  f.OchrPrirEnter(nullptr);
  EXPECT_TRUE(psk->BylEditovan);  // the protection changed
  EXPECT_EQ(psk->GetNPR_KOD(), "8");

  bool shown = false;
  ui::test::WhenModal([&](TForm* d) {
    auto& w = dynamic_cast<TFBzl2000&>(*d);
    shown = true;
    EXPECT_EQ(w.LesniCelek, unit.get());
    EXPECT_EQ(w.StGrmPOR->Cells(0, 0), "1");
    d->Close();
  });
  ui::test::Click(f.ButBezl);
  EXPECT_TRUE(shown);
  // These settings outlive the form; putting the defaults back keeps later tests independent of
  // this one.
  OchrPrirNastaveni() = TOchrPrirNastaveni{};
}

TEST_F(MainCommandsTest, CodeListBoxOpensOnlyInsideTheCurrentCell) {
  AddSpecies("SM");
  TMainForm& f = Form();
  TStringGridMuj* g = f.stGrmDrevina;
  int col = g->FindColumnIndex("GEN_KLAS");
  ASSERT_GT(col, 0);
  // Row 0 is the header, so row 1 is the only species.
  g->SetLRow(1);
  g->SetCol(col);
  auto* combo = dynamic_cast<TComboBox*>(f.FindControl("CobGEN_KLAS"));
  TRect inside = g->CellRect(col, 1);
  struct Case {
    int x, y;
    bool opens;
  } cases[] = {{inside.Left - 3, inside.Top + 2, false}, {inside.Left + 2, inside.Top + 2, true}};
  // The refused position comes first, while the box is still hidden. Three pixels left of the cell
  // belong to the neighbouring column; two pixels inside it open the box.
  for (const Case& c : cases) {
    // A double click event carries no position, so the handler relies on the last mouse-down
    // point, which is set here by hand.
    g->MouseDownX = c.x;
    g->MouseDownY = c.y;
    g->OnDblClick(g);
    EXPECT_EQ(combo->Visible(), c.opens) << c.x;
  }
  // The box starts where the next column begins, at the cell's right edge, and its top is level
  // with row 1, just below the header.
  EXPECT_EQ(combo->Left(), g->Left() + g->GetColumnLeft(col + 1));
  EXPECT_EQ(combo->Width(), g->Width() / 3);
  EXPECT_EQ(combo->Top(), g->Top() + g->RowHeights(0));
}

TEST_F(MainCommandsTest, DamageCellPlacesTheDamageGridAndRefusesTheSelection) {
  TDrevina* bez = AddSpecies("");
  TDrevina* sm = AddSpecies("SM");
  TMainForm& f = Form();
  TStringGridMuj* g = f.stGrmDrevina;
  int col = g->FindColumnIndex("Poskozeni_Ciselne_Prelamane");
  ASSERT_GT(col, 0);
  struct Case {
    TDrevina* row;
    bool shown;
  } cases[] = {{bez, false}, {sm, true}};
  for (const Case& c : cases) {
    bool can = true;
    // Rows follow the order of insertion: the species without a code is row 1, SM is row 2.
    int row = c.row == bez ? 1 : 2;
    g->OnSelectCell(g, col, row, can);
    // The selection is refused in both cases, yet the row's species still becomes the current one.
    EXPECT_FALSE(can);
    EXPECT_EQ(etaz->GetDrevinaMN()->GetAktualniPrvek(), c.row);
    EXPECT_EQ(f.stGrmPoskozeni->Visible(), c.shown);
  }
  // The damage grid covers two columns, the clicked one and the one to its left, so it starts at
  // col - 1 and takes the width of both.
  EXPECT_EQ(f.stGrmPoskozeni->Left(), g->Left() + g->GetColumnLeft(col - 1));
  EXPECT_EQ(f.stGrmPoskozeni->Width(), g->ColWidths(col) + g->ColWidths(col - 1));
  EXPECT_EQ(f.stGrmPoskozeni->ObLesMN(), sm->GetPoskozeniMN());
  EXPECT_EQ(PrezCeleSwitches().ZobrazovatPoskozeni, 1);
}

}  // namespace

namespace {

class MainExplorers : public SilvarexRun {};

// "Nerion-les" puts the unit into the world's object model once and asks the
// main tool to explore it; "Svět" asks for the world.
TEST_F(MainExplorers, ExplorerButtonsPostTheirRequestToTheMainTool) {
  auto* unit = new TLesniCelek;  // the object model takes it over
  {
    TMainForm f;
    f.OnCreate(&f);
    f.LesniCelek = unit;
    struct Case {
      TButton* button;
      // The unit's button appears twice on purpose: the second time the unit is already in the
      // object model, and its owner count must stay 1.
      TElement* explored;
    } cases[] = {{f.ButNerion, unit}, {f.ButSvet, world}, {f.ButNerion, unit}};
    int tools = 0;
    for (const Case& c : cases) {
      ui::test::Click(c.button);
      // The click only posts the request; the explorer exists once the messages have been
      // processed.
      Application().ProcessMessages();
      // Each click adds a tool, also for an element explored before: 1, 2, then 3.
      ASSERT_EQ(tool->ToolCount(), ++tools);
      auto* explorer = dynamic_cast<TExplorer*>(tool->GetTool(tools - 1));
      ASSERT_NE(explorer, nullptr);
      EXPECT_EQ(explorer->GetInput(), c.explored);
      EXPECT_TRUE(unit->HasOwner(world->GetObjectModel()));
      EXPECT_EQ(unit->GetOwnersCount(), 1);
    }
  }
}

}  // namespace
