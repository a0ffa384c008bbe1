// The code-list combo boxes (conversion modes, preselection, sorting, the
// box over a single field, over a grid column and over a data set's row), the
// name box, and the division switch with its save question.
#include "GridTestSupport.h"
#include "Ovr98Fixture.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "store/Ovr98.h"
#include "unit/ComboBoxMuj.h"
#include "unit/ComboBoxMujOdd.h"
#include "unit/DivisionSources.h"
#include "unit/StringGridMujJednoPole.h"

using namespace store::test;

namespace {

struct Combos : GridTest {
  rtl::test::TempDir tables;
  TStringGridMujJednoPole* field = nullptr;
  TComboBoxCiselnik* combo = nullptr;

  void SetUp() override {
    GridTest::SetUp();
    using FT = db::FieldType;
    Ovr98Fixture::Create(tables.File("DREVINY.DB"), {F("KOD", FT::Long), F("NAZ", FT::Alpha, 30), F("TXT", FT::Alpha, 40)}, 0,
                         {{I(12), T("smrk"), T("12 - Jméno")}, {I(7), T("buk"), T("7 - Jiné")}, {I(30), T("jedle"), T("30 - Třetí")}});
    field = new TStringGridMujJednoPole(form.get());
    field->SetParent(form.get());
    field->SetName("StGrm1ZAST");
    field->SetBounds(40, 150, 100, 20);
    field->SetMwidth(100);
    field->JmenoProperty = "ZAST";
    field->SetPrvek(rows[0]);
    field->SetPouzeCteni(false);
    field->Reload();
    combo = new TComboBoxCiselnik(form.get());
    combo->SetParent(form.get());
    combo->SetName("CobZAST");
    combo->MaxWidth = 220;
    combo->AttachToGrid(field);
    // The grid over the same rows would write its cells back when left.
    form->SetActiveControl(edit);
  }
  std::string Table() { return tables.File("DREVINY.DB"); }
};

TEST_F(Combos, ModeZeroStoresTheCodeAndPreselectsTheItemOfTheValue) {
  combo->NactiZTabulky(Table(), "TXT");
  ASSERT_EQ(combo->Items().Count(), 3);
  rows[0]->ZAST = 7;
  field->Reload();
  combo->DropDown();
  EXPECT_EQ(combo->ItemIndex(), 1);
  rows[0]->ZAST = 99;  // no item: the first
  combo->DropDown();
  EXPECT_EQ(combo->ItemIndex(), 0);
  // A pick from the list: the box's click, then its change.
  combo->SetItemIndex(0);
  combo->Click();
  combo->Change();
  EXPECT_EQ(rows[0]->ZAST, 12);
  EXPECT_EQ(field->Cells(0, 0), "12");
  EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clAqua);
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_EQ(form->ActiveControl(), field);
}

// A code table's names become "code - name" items, so that the code stored
// is the row's whatever its name holds; a name that begins with its own code
// is the item as it stands. A whole-number code shifted by PosunKodu matches
// the value the field shows.
TEST_F(Combos, ModeZeroItemsAreComposedFromTheCodeColumnAndTheName) {
  struct TCase {
    const char* column;
    std::vector<std::string> items;
  } cases[] = {{"NAZ", {"12 - smrk", "7 - buk", "30 - jedle"}}, {"TXT", {"12 - Jméno", "7 - Jiné", "30 - Třetí"}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.column);
    combo->NactiCiselnik(Table(), c.column, "KOD");
    std::vector<std::string> items;
    for (int i = 0; i < combo->Items().Count(); ++i) items.push_back(combo->Items().Strings(i));
    EXPECT_EQ(items, c.items);
  }
  EXPECT_EQ(combo->IndexOfValue("7"), 1);
  EXPECT_EQ(combo->IndexOfValue("2"), -1);
  combo->PosunKodu = 5;
  EXPECT_EQ(combo->IndexOfValue("2"), 1);    // 7 = 2 + 5
  EXPECT_EQ(combo->IndexOfValue("12"), 0);   // the code itself
  EXPECT_EQ(combo->IndexOfValue("2x"), -1);  // whole numbers only
}

TEST_F(Combos, ModeThreeTakesTheOtherColumnAndKeepsTheValueForAnUnknownText) {
  combo->SetZpPrevodu(4);
  combo->NactiZTabulkyIJinySloupec(Table(), "NAZ", "KOD");
  ASSERT_EQ(combo->Items().Count(), 3);
  rows[0]->ZAST = 30;
  field->Reload();
  combo->DropDown();
  EXPECT_EQ(combo->Text(), "jedle");
  combo->SetItemIndex(1);
  combo->Change();
  EXPECT_EQ(rows[0]->ZAST, 7);
  combo->SetItemIndex(-1);
  combo->SetText("nic takového");
  combo->Change();
  EXPECT_EQ(rows[0]->ZAST, 7);
}

TEST_F(Combos, EnterRunsTheEnterActionsAtOnceWritesTheValueAndJumps) {
  RunRules({"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru", "CREATEELEMENT(TOwnerEntity, CobZAST)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.CobZAST", "CREATEELEMENT(TPodminkaSkoku, Skok)",
            "Skok.Podminka = 'VZDY'", "CREATEELEMENT(TAkcePoEntru, NastavNaDalsiDrevinu)",
            "NastavNaDalsiDrevinu.Podminka = 'VZDY'", "CREATEELEMENT(TAkcePoExitu, NastavNaDalsiDrevinu%)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.CobZAST.FINDELEMENTBYNAME(NastavNaDalsiDrevinu%)",
            "Podminka = 'VZDY'", "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.CobZAST.FINDELEMENTBYNAME(Skok)",
            "CREATEELEMENT(TOkynkoTlacitko, Edit1)"});
  combo->NactiZTabulky(Table(), "TXT");
  form->SetActiveControl(combo);
  combo->SetItemIndex(2);
  ui::test::KeyDown(combo, VK_RETURN);
  EXPECT_EQ(rows[0]->ZAST, 30);
  EXPECT_EQ(form->ActiveControl(), edit);
  // The enter action, then the exit action on leaving the box, each moved one row on.
  EXPECT_EQ(set->GetAktualniPrvek(), rows[2]);
  EXPECT_EQ(combo->Width(), 115);
}

TEST_F(Combos, ReturnMovesByTheFieldsRulesWhenTheBoxHasNone) {
  combo->NactiZTabulky(Table(), "TXT");
  // The items "12 - Jméno", "7 - Jiné", "30 - Třetí".
  auto typeAndReturn = [&](const char* typed) {
    form->SetActiveControl(edit);
    form->SetActiveControl(combo);
    ui::test::ProcessEvents();
    ui::test::TypeText(combo, typed);
    ui::test::KeyDown(form->ActiveControl(), VK_RETURN);
    ui::test::ProcessEvents();
  };
  // No rules at all: the cursor stays with the code selected, so that the
  // next key replaces it instead of adding a digit.
  typeAndReturn("7");
  EXPECT_EQ(rows[0]->ZAST, 7);
  EXPECT_EQ(form->ActiveControl(), combo);
  EXPECT_EQ(combo->SelLength(), 1);
  ui::test::TypeText(combo, "30");
  EXPECT_EQ(combo->Text(), "30");
  EXPECT_EQ(rows[0]->ZAST, 30);
  // "1" is no code of the list and is not completed to one: told on Return,
  // the value stays and so does the cursor.
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "\"1\" není kód z číselníku");
  typeAndReturn("1");
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_EQ(rows[0]->ZAST, 30);
  EXPECT_EQ(form->ActiveControl(), combo);
  EXPECT_EQ(combo->Text(), "30");
  // Rules for the field only: Return in the box goes where Enter in the field goes.
  RunRules({"ACTIVEELEMENT = WORLD.ObjectModel", "CREATEELEMENT(TPohybKurzoru, PohybKurzoru)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru", "CREATEELEMENT(TOwnerEntity, StGrm1ZAST)",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.StGrm1ZAST", "CREATEELEMENT(TPodminkaSkoku, Dalsi)",
            "Dalsi.Podminka = 'VZDY'",
            "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.StGrm1ZAST.FINDELEMENTBYNAME(Dalsi)",
            "CREATEELEMENT(TOkynkoTlacitko, Edit1)"});
  typeAndReturn("12");
  EXPECT_EQ(rows[0]->ZAST, 12);
  EXPECT_EQ(form->ActiveControl(), edit);
}

TEST_F(Combos, TheOtherColumnNeedsItsModeAndReportsTheStepReached) {
  auto* box = new TComboBoxMuj(form.get());
  box->SetName("CobX");
  box->Items().Add("stará položka");
  rtl::test::Responder().Expect(rtl::mrOk, "V číselníku \"CobX\" není ZpPrevodu=dleJinehoSloupce. Nelze použít IJinySloupec.");
  rtl::test::Responder().Expect(rtl::mrOk, "Cau pozor chyba NactiZTabulkyIJinySloupec toto číslo potřebuji=A6");
  box->NactiZTabulkyIJinySloupec(Table(), "NAZ", "KOD");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(box->Items().Count(), 0);
  box->SetZpPrevodu(3);
  rtl::test::Responder().Expect(rtl::mrOk, "je ZpPrevodu=dleJinehoSloupce. Nelze použít NactiZTabulky.");
  box->NactiZTabulky(Table(), "NAZ");
  EXPECT_EQ(box->Items().Count(), 3);
  EXPECT_EQ(box->GetHledanyStr(), "Blbina");
}

TEST_F(Combos, SortingByCodeByNameOrByTheWholeText) {
  auto* box = new TComboBoxMuj(form.get());
  struct Case { int mode; bool ascending; std::vector<std::string> expected; };
  for (const Case& c : std::vector<Case>{{0, true, {"2 - B", "10 - A", "33 - Č"}},
                                         {1, true, {"10 - A", "2 - B", "33 - Č"}},
                                         {2, true, {"10 - A", "2 - B", "33 - Č"}},
                                         {0, false, {"33 - Č", "10 - A", "2 - B"}}}) {
    box->Items().Clear();
    for (const char* item : {"10 - A", "33 - Č", "2 - B"}) box->Items().Add(item);
    box->SortItems(c.mode, c.ascending);
    std::vector<std::string> got;
    for (int i = 0; i < box->Items().Count(); ++i) got.push_back(box->Items().Strings(i));
    EXPECT_EQ(got, c.expected) << c.mode << " " << c.ascending;
  }
  // By another column: each name keeps its code, so that a pick after the
  // sort stores the code of the name picked.
  box->SetZpPrevodu(3);
  box->NactiZTabulkyIJinySloupec(Table(), "NAZ", "KOD");
  box->SortItems(2, true);
  std::vector<std::string> got;
  for (int i = 0; i < box->Items().Count(); ++i) got.push_back(box->Items().Strings(i) + "=" + (*box->Hodnoty())[i]);
  EXPECT_EQ(got, (std::vector<std::string>{"buk=7", "jedle=30", "smrk=12"}));
}

TEST_F(Combos, TheBoxAndItsFieldAreOneFieldForEscape) {
  combo->NactiZTabulky(Table(), "TXT");
  rows[0]->SetUklBarva("ZAST", clInfoBk);
  auto expectUntouched = [&] {
    EXPECT_EQ(rows[0]->ZAST, 10);
    EXPECT_EQ(field->Cells(0, 0), "10");
    EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clInfoBk);
    EXPECT_FALSE(rows[0]->BylEditovan);
  };
  // A pick writes the value at once and puts the cursor into the field; the
  // edit started when the box was entered, so Escape in either goes back to 10.
  for (bool escapeInBox : {false, true}) {
    SCOPED_TRACE(escapeInBox);
    form->SetActiveControl(combo);
    combo->SetItemIndex(1);
    combo->Click();
    combo->Change();
    ASSERT_EQ(form->ActiveControl(), field);
    EXPECT_EQ(rows[0]->ZAST, 7);
    EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clAqua);
    if (escapeInBox) form->SetActiveControl(combo);
    ui::test::KeyDown(escapeInBox ? static_cast<TWinControl*>(combo) : field, VK_ESCAPE);
    expectUntouched();
    form->SetActiveControl(edit);
    expectUntouched();
  }
  // Through the box and the field without a pick: nothing written.
  form->SetActiveControl(combo);
  form->SetActiveControl(field);
  form->SetActiveControl(combo);
  form->SetActiveControl(edit);
  expectUntouched();
  // A pick that is left stays.
  form->SetActiveControl(combo);
  combo->SetItemIndex(2);
  combo->Click();
  combo->Change();
  form->SetActiveControl(edit);
  EXPECT_EQ(rows[0]->ZAST, 30);
  EXPECT_EQ(rows[0]->GetUklBarva("ZAST"), clAqua);
  EXPECT_TRUE(rows[0]->BylEditovan);
}

TEST_F(Combos, TheBoxOverAFieldWidensWhileDroppedAndMovesToMaxLeft) {
  combo->NactiZTabulky(Table(), "TXT");
  EXPECT_EQ(combo->Width(), 115);
  EXPECT_EQ(combo->Height(), 21);
  EXPECT_EQ(combo->Top(), field->Top() - 1);
  combo->DropDown();
  EXPECT_EQ(combo->Width(), 220);
  EXPECT_FALSE(field->Visible());
  combo->Change();
  EXPECT_EQ(combo->Width(), 115);
  EXPECT_TRUE(field->Visible());

  combo->MaxLeft = 5;
  combo->DropDown();
  EXPECT_EQ(combo->Left(), 5);
  combo->Change();
  EXPECT_EQ(combo->Left(), field->Left());

  // The screenshot: the field with its box dropped down.
  combo->MaxLeft = -1111;
  form->SetActiveControl(combo);
  combo->SetDroppedDown(true);
  ui::test::ProcessEvents();
  TBitmap picture;
  ui::test::GrabWindow(form.get(), picture);
  ui::test::SaveScreenshot(form.get(), "comboboxciselnik_dropped");
  EXPECT_TRUE(ui::test::CheckImage(picture, "comboboxciselnik_dropped"));
  combo->SetDroppedDown(false);
}

// A text typed into the field under its box, or into a grid's column that
// has a box, passes the box's check on the way out, by leaving and by Enter:
// a code of the list (as the mode gives the codes) is stored; another text is
// told by the field's label or the column's caption, and the field keeps its
// value. A box of any text (mode 2) takes any.
TEST_F(Combos, ATextTypedUnderABoxIsStoredOnlyWhenItIsACodeOfItsList) {
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetCaption("Zast.");
  label->FocusControl = field;
  auto* gridBox = new TComboBoxCiselnikProGrid(form.get());
  gridBox->SetParent(form.get());
  gridBox->SetVisible(false);
  gridBox->JmenoHlProperty = "ZAST";
  gridBox->Grid = grid;
  for (TElement* e : grid->Sloupce->Prvky())
    if (auto* c = static_cast<TVlastnostiSloupcu*>(e); c->PropertyName == "ZAST") c->Caption = "Zast.";
  grid->SetupColumns();
  struct TCase {
    uint8_t mode;
    const char* column;  // of the code table that gives the items
    const char* typed;
    bool stored;
  } cases[] = {{0, "TXT", "7", true},  {0, "TXT", "8", false}, {4, "NAZ", "30", true},
               {4, "NAZ", "31", false}, {2, "KOD", "8", true}};
  enum TOut { Leaving, EnterKey };
  auto& r = rtl::test::Responder();
  for (const TCase& c : cases) {
    for (TComboBoxMuj* box : {static_cast<TComboBoxMuj*>(combo), static_cast<TComboBoxMuj*>(gridBox)}) {
      box->SetZpPrevodu(c.mode);
      box->NactiCiselnik(Table(), c.column, c.mode == 2 ? "" : "KOD");
    }
    for (TOut out : {Leaving, EnterKey}) {
      SCOPED_TRACE(std::to_string(c.mode) + " '" + c.typed + "' " + (out == Leaving ? "leaving" : "Enter"));
      // The field under the box.
      rows[0]->ZAST = 10;
      field->Reload();
      form->SetActiveControl(field);
      ui::test::ProcessEvents();
      if (!c.stored) r.Expect(rtl::mrOk, "\"" + std::string(c.typed) + "\" není kód z číselníku, který lze uložit do Zast. (ZAST). Hodnota se nezměnila, zůstává \"10\".");
      ui::test::KeyDown(field, VK_BACK);
      ui::test::TypeText(field, c.typed);
      if (out == Leaving) form->SetActiveControl(edit);
      else ui::test::KeyDown(field, VK_RETURN);
      ui::test::ProcessEvents();
      EXPECT_TRUE(r.AllAnswered());
      EXPECT_EQ(std::to_string(rows[0]->ZAST), c.stored ? c.typed : "10");
      EXPECT_EQ(field->Cells(0, 0), std::to_string(rows[0]->ZAST));
      // A refused text keeps the cursor where it was typed.
      if (!c.stored && out == EnterKey) {
        EXPECT_EQ(form->ActiveControl(), field);
      }
      // The grid's column.
      rows[1]->ZAST = 20;
      grid->Reload();
      form->SetActiveControl(grid);
      GoTo(2, "ZAST");
      if (!c.stored) r.Expect(rtl::mrOk, "\"" + std::string(c.typed) + "\" není kód z číselníku, který lze uložit do Zast. (ZAST). Hodnota se nezměnila, zůstává \"20\".");
      ui::test::KeyDown(grid, VK_BACK);
      ui::test::TypeText(grid, c.typed);
      if (out == Leaving) form->SetActiveControl(edit);
      else Enter();
      ui::test::ProcessEvents();
      EXPECT_TRUE(r.AllAnswered());
      EXPECT_EQ(std::to_string(rows[1]->ZAST), c.stored ? c.typed : "20");
      if (!c.stored) {
        EXPECT_EQ(grid->Cells(ColumnOf("ZAST"), 2), "20");
      }
    }
  }
  // The names in messages.
  struct TTitle {
    const char* caption;
    const char* property;
    const char* title;
  } titles[] = {{"H.způsob", "HOSP_ZP", "H.způsob (HOSP_ZP)"}, {" Dr.poz. ", "DRUH_POZ_JP", "Dr.poz. (DRUH_POZ_JP)"},
                {"EVL", "CISLO_LongInt", "EVL"},             {"LVS", "LVS", "LVS"},
                {"", "PO_KOD", "PO_KOD"}};
  for (const TTitle& t : titles) EXPECT_EQ(FieldTitle(t.caption, t.property), t.title) << t.property;
}

TEST_F(Combos, GridAndTableBoxesWriteTheirPick) {
  auto* gridBox = new TComboBoxCiselnikProGrid(form.get());
  gridBox->SetParent(form.get());
  gridBox->JmenoHlProperty = "ZAST";
  gridBox->Grid = grid;
  gridBox->NactiZTabulky(Table(), "TXT");
  GoTo(2, "ZAST");
  rows[1]->SetUklBarva("ZAST", clInfoBk);
  EXPECT_EQ(gridBox->GetHledanyStr(), "20");
  gridBox->SetItemIndex(2);
  gridBox->Change();
  EXPECT_EQ(grid->Cells(ColumnOf("ZAST"), 2), "30");
  EXPECT_EQ(rows[1]->ZAST, 30);
  EXPECT_EQ(rows[1]->GetUklBarva("ZAST"), clAqua);
  EXPECT_EQ(form->ActiveControl(), grid);

  using FT = db::FieldType;
  Ovr98Fixture::Create(tables.File("RADKY.DB"), {F("KOD", FT::Long), F("NAZEV", FT::Alpha, 40), F("ZN", FT::Alpha, 2)}, 0,
                       {{I(0), T(""), T("")}});
  db::TTable rowsTable;
  rowsTable.SetTableName(tables.File("RADKY.DB"));
  rowsTable.Open();
  auto* tableBox = new TComboBoxCiselnikProTabulku(form.get());
  tableBox->DataSet = &rowsTable;
  tableBox->sloupecTabulkyProVkl = "KOD";
  tableBox->sloupecTabulkyProCelyNaz = "NAZEV";
  tableBox->sloupecTabulkyProZnacku = "ZN";
  tableBox->Znacka = "x";
  tableBox->NactiZTabulky(Table(), "TXT");
  tableBox->SetItemIndex(1);
  tableBox->Change();
  EXPECT_TRUE(TableComboIdle());
  rowsTable.Close();
  rowsTable.Open();
  EXPECT_EQ(rowsTable.FieldByName("KOD").AsInteger(), 7);
  EXPECT_EQ(rowsTable.FieldByName("NAZEV").AsString(), "7 - Jiné");
  EXPECT_EQ(rowsTable.FieldByName("ZN").AsString(), "x");
}

TEST_F(Combos, TheNameBoxListsShortNamesAndMakesTheChosenCurrent) {
  for (TDrevina* row : rows) row->SetDR_ZKR(row->DR_ZKR);  // a code set names its row
  auto* names = new TComboBoxMujName(form.get());
  names->SetParent(form.get());
  names->SetObLesMN(set);
  ASSERT_EQ(names->Items().Count(), 3);
  EXPECT_EQ(names->Items().Strings(1), "BK");  // species rows are named by their code
  EXPECT_EQ(names->Text(), "SM");
  names->SetItemIndex(2);
  names->Change();
  EXPECT_EQ(set->GetAktualniPrvek(), rows[2]);

  auto* target = new TLesniMnozina;
  target->SetElementClass(TDrevina::StaticClass());
  target->PredponaName = "DR";
  ZCombaDoMnoziny(names, target, "DR_ZKR");
  EXPECT_EQ(target->GetPocetPrvku(), 3);
  auto* other = new TComboBox(form.get());
  ZMnozinyDoComba(other, target, "DR_ZKR");
  EXPECT_EQ(other->Items().Count(), 3);
  delete target;
}

// The division switch on a unit of the 1998 layout whose reader knows the
// divisions 7 and 12 and whose writer answers as the test says.
struct DivisionSwitch : ::testing::Test {
  Ovr98Fixture fx;
  std::unique_ptr<TLesniCelek> unit;
  std::unique_ptr<TForm> window;
  bool writerAnswer = true;
  int writes = 0;

  void SetUp() override {
    ui::test::EnsureApplication();
    RegisterForestUnitClasses();
    TParadox98DivisionIO io;
    io.NajdiANactiOddeleni = [](TOvr98&, int32_t odd, bool) -> TOddeleni* {
      if (odd != 7 && odd != 12) return nullptr;
      auto* division = new TOddeleni;
      division->ODD = odd;
      division->SetName("ODD " + std::to_string(odd));
      return division;
    };
    io.UlozZmenyOddeleni = [this](TOvr98&, TOddeleni& division, bool) {
      ++writes;
      if (writerAnswer) division.ClearEditedDeep();
      return writerAnswer;
    };
    SetParadox98DivisionIO(io);
    fx.AddDivisionChain(7, 10);
    fx.AddDivisionChain(12, 20);
    unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 2;
    ASSERT_NE(unit->LoadAndAddOddeleni(7), nullptr);
    window = std::make_unique<TForm>();
    UkladaniSettings() = TUkladaniSettings();
  }
  void TearDown() override {
    window.reset();
    unit.reset();
    SetParadox98DivisionIO({});
    UkladaniSettings() = TUkladaniSettings();
    rtl::test::Responder().Clear();
  }
  TOddeleni* Current() { return dynamic_cast<TOddeleni*>(unit->GetLHC()->GetOddeleniMN()->GetAktualniPrvek()); }
  void Change() { Current()->BylEditovan = true; }
};

TEST_F(DivisionSwitch, TheQuestionDecidesWhetherTheChangesAreSaved) {
  struct Case {
    const char* name;
    const char* granularity;
    bool edited;
    int answer;  // 0: no question expected
    bool writerAnswer;
    int expectedWrites;
    int expectedOdd;
    bool result;
  };
  const std::vector<Case> cases = {
      {"no", "Oddeleni", true, rtl::mrNo, true, 0, 12, true},
      {"yes", "Oddeleni", true, rtl::mrYes, true, 1, 12, true},
      {"only the button", "JenTlacit", true, 0, true, 0, 12, true},
      {"unchanged", "Oddeleni", false, 0, true, 0, 12, true},
      {"the save fails", "Oddeleni", true, rtl::mrYes, false, 1, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to an edited or unchanged division 7.
    if (Current()->ODD != 7) {
      ASSERT_TRUE(SwitchDivision(nullptr, unit.get(), "  7", false));
    }
    Current()->ClearEditedDeep();
    if (c.edited) Change();
    UkladaniSettings().UkladatNaDiskPo = c.granularity;
    writerAnswer = c.writerAnswer;
    writes = 0;
    if (c.answer) rtl::test::Responder().Expect(c.answer, "V oddělení 7 byly provedeny změny .");
    if (!c.writerAnswer) rtl::test::Responder().Expect(rtl::mrOk, "Nepodařilo se uložit stávající oddělení.");
    TOddeleni* old = Current();
    bool result = SwitchDivision(window.get(), unit.get(), " 12", true);
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(writes, c.expectedWrites);
    EXPECT_EQ(Current()->ODD, c.expectedOdd);
    EXPECT_EQ(unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 1);
    EXPECT_TRUE(unit->GetLHC()->GetOddeleniMN()->NechavatJenJedenPrvek);
    EXPECT_TRUE(window->Enabled());
    if (!c.result) {
      EXPECT_EQ(Current(), old);
      EXPECT_TRUE(old->BylEditovan);  // the changes are kept
    }
  }
}

TEST_F(DivisionSwitch, AMissingDivisionKeepsTheOldOne) {
  TOddeleni* old = Current();
  rtl::test::Responder().Expect(rtl::mrOk, "Vybrané oddělení neexistuje.");
  EXPECT_FALSE(SwitchDivision(window.get(), unit.get(), "99", true));
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Current(), old);
  EXPECT_TRUE(window->Enabled());
  EXPECT_EQ(unit->GetLHC()->GetOddeleniMN()->GetPocetPrvku(), 1);
}

TEST_F(DivisionSwitch, TheDivisionBoxSwitchesAndShowsTheOldNumberAfterAFailedSave) {
  auto* box = new TComboBoxMujOdd(window.get());
  box->SetParent(window.get());
  box->SetForestUnit(unit.get());
  ASSERT_EQ(box->Items().Count(), 2);
  EXPECT_EQ(box->Items().Strings(1), " 12");
  EXPECT_EQ(box->ItemIndex(), 0);
  Change();
  writerAnswer = false;
  rtl::test::Responder().Expect(rtl::mrYes, "byly provedeny změny");
  rtl::test::Responder().Expect(rtl::mrOk, "Nepodařilo se uložit stávající oddělení.");
  box->SetItemIndex(1);
  box->Change();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Current()->ODD, 7);
  EXPECT_EQ(box->Text(), "  7");
  EXPECT_TRUE(window->Enabled());
  writerAnswer = true;
  rtl::test::Responder().Expect(rtl::mrYes, "byly provedeny změny");
  box->SetItemIndex(1);
  box->Change();
  EXPECT_EQ(Current()->ODD, 12);
}

}  // namespace
