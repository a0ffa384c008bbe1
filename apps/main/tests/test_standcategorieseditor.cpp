// The stand-categories editor over KATEGPOR.DB: opening (upgrade, position,
// labels, code-list boxes, the red note), the rules that keep a typed row
// consistent, the ID of a new row, the copy commands, the bulk fill, the
// appended table and the conversion into PorKtg.db. The management-set
// folder's path holds an apostrophe.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ManagementSetFixture.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/StandCategoriesEditor.h"
#include "store/StoreDialogs.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"
#include "unit/ComboBoxMuj.h"

namespace {

// One KATEGPOR.DB record to store. The members follow the table's column order, and status goes
// into ORG_UROVEN2.
struct Row {
  int odd;
  const char* dil;
  const char* por;
  int id;
  const char* ktg;
  int status;
};

// Writes a table that has only these six columns. SpecOchr, OchrPrir, OchrJmeno and ZONA, which
// the tests read later, are not created here, so UpgradeKategPor has to run before a test touches
// them. The IDs are stored exactly as given, and since ODD;DIL;POR;ID is the primary key, two rows
// must not share all four values.
void CreateKategPor(const std::string& path, const std::vector<Row>& rows) {
  db::TTable t;
  t.SetTableName(path);
  t.FieldDefs.Add("ODD", db::ftInteger);
  t.FieldDefs.Add("DIL", db::ftString, 1);
  t.FieldDefs.Add("POR", db::ftString, 1);
  t.FieldDefs.Add("ID", db::ftInteger);
  t.FieldDefs.Add("KATEGORIE", db::ftString, 4);
  t.FieldDefs.Add("ORG_UROVEN2", db::ftInteger);
  t.IndexDefs.Add("", "ODD;DIL;POR;ID", db::ixPrimary);
  t.CreateTable();
  t.Open();
  for (const Row& r : rows) {
    t.Append();
    t.FieldByName("ODD").SetAsInteger(r.odd);
    t.FieldByName("DIL").SetAsString(r.dil);
    t.FieldByName("POR").SetAsString(r.por);
    t.FieldByName("ID").SetAsInteger(r.id);
    t.FieldByName("KATEGORIE").SetAsString(r.ktg);
    t.FieldByName("ORG_UROVEN2").SetAsInteger(r.status);
    t.Post();
  }
}

// Fixture that gives each test a fresh table of four rows and at most one open editor. Tests drive
// the editor through Open, GoTo and Type, then check either its current row with Text or the
// stored rows with Ids.
class StandCategoriesTest : public ManagementSetTest {
 protected:
  void SetUp() override {
    ManagementSetTest::SetUp();
    // Later expectations depend on these rows. 7a1 already uses IDs 0 and 1, so its next free one
    // is 2. 7a2 has an empty category, so only three rows carry one. The row of division 1 has a
    // blank compartment and stand.
    CreateKategPor(phs + "/KATEGPOR.DB", {{1, "", "", 0, "10", 0},
                                          {7, "a", "1", 0, "21a", 1},
                                          {7, "a", "1", 1, "32e", 11},
                                          {7, "a", "2", 0, "", 0}});
  }
  void TearDown() override {
    // The editor holds a raw pointer to ciselnik and an open table in the phs folder, so it goes
    // before the base class takes its turn.
    dialog.reset();
    ManagementSetTest::TearDown();
  }

  // The editor over the fixture's table, upgraded, at the first row of 7a1.
  TFSP_KatPor& Open(bool readOnly = false) {
    // The new editor is built before the assignment destroys an earlier one. A test that opens
    // several times therefore resets dialog first, so that two editors never hold the table
    // together. The returned reference dies with that reset.
    dialog = std::make_unique<TFSP_KatPor>(nullptr, CisSchu(), phs);
    dialog->Ciselnik = ciselnik.get();
    db::TTable& t = dialog->Table1;
    t.SetDatabaseName(phs);
    t.SetTableName("KATEGPOR.DB");
    // Set before the table is opened, so that the open itself is already read-only.
    t.ReadOnly = readOnly;
    t.Open();
    UpgradeKategPor(t);
    GoTo(7, "a", "1", 0);
    dialog->Show();
    ui::test::ProcessEvents();
    return *dialog;
  }
  // The key values must come in the order of the primary index. A failed ASSERT_TRUE leaves only
  // this helper: the test is marked as failed but goes on with the cursor wherever it was.
  void GoTo(int odd, const char* dil, const char* por, int id) {
    db::TTable& t = dialog->Table1;
    ASSERT_TRUE(t.FindKey({db::Value::Int(odd), db::Value::Text(dil), db::Value::Text(por), db::Value::Int(id)}));
  }
  // Types `text` into the column of `field` of the current row and leaves the
  // column with Enter, as the user does.
  void Type(const char* field, const std::string& text) {
    // The text is set straight into the field; only the final Enter passes through the grid's key
    // handling. Whatever question that raises appears during this call, so its answer must be
    // queued with responder.Expect beforehand.
    TDBGrid& grid = *dialog->DBGrid1;
    db::TTable& t = dialog->Table1;
    int col = 0;
    while (col < t.FieldCount() && t.Fields(col).FieldName != field) ++col;
    // The search loop stops at FieldCount when no field matches, so an unknown name ends here
    // instead of selecting a column that does not exist.
    ASSERT_LT(col, t.FieldCount()) << field;
    grid.SetSelectedIndex(col);
    grid.Click();
    t.Edit();
    t.FieldByName(field).SetAsString(text);
    char enter = '\r';
    grid.KeyPress(enter);
  }
  std::string Text(const char* field) { return dialog->Table1.FieldByName(field).AsString(); }
  // Reads through a table object of its own, so it sees what has been stored and leaves the
  // editor's cursor and any pending edit alone.
  std::vector<int> Ids(int odd, const char* dil, const char* por) {
    db::TTable t;
    t.SetTableName(phs + "/KATEGPOR.DB");
    t.Open();
    std::vector<int> ids;
    for (; !t.Eof(); t.Next())
      if (t.FieldByName("ODD").AsInteger() == odd && t.FieldByName("DIL").AsString() == dil &&
          t.FieldByName("POR").AsString() == por)
        ids.push_back(t.FieldByName("ID").AsInteger());
    return ids;
  }

  std::unique_ptr<TFSP_KatPor> dialog;
};

// Finds a box by its Znacka, the same text that completes the name of its label, or returns
// nullptr when no box has it.
TComboBoxCiselnikProTabulku* Combo(TFSP_KatPor& d, const char* kind) {
  for (TComboBoxCiselnikProTabulku* box : d.Combos)
    if (box->Znacka == kind) return box;
  return nullptr;
}

}  // namespace

TEST_F(StandCategoriesTest, OpensUpgradedAtTheCurrentStandWithItsLabelsAndBoxes) {
  for (bool separate : {true, false}) {
    SCOPED_TRACE(separate);
    // Registered before ShowStandCategories, because that call returns only once the form is
    // closed. The checks run while the form is up, and the Close at their end lets the test
    // continue.
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TFSP_KatPor&>(*form);
      EXPECT_EQ(d.Caption(), "Kategorie porostů");
      EXPECT_TRUE(d.Table1.ReadOnly);
      EXPECT_TRUE(d.Table1.FindField("OchrJmeno"));
      // The nearest row at or after 7/a/"" is the first of 7a1.
      EXPECT_EQ(d.Table1.FieldByName("KATEGORIE").AsString(), "21a");
      EXPECT_EQ(d.Table1.FieldByName("ODD").DisplayLabel, "Oddělení");
      EXPECT_EQ(d.Table1.FieldByName("ORG_UROVEN2").DisplayLabel, "Zvláštní statut");
      EXPECT_EQ(d.LNepouz1->Visible(), separate);
      EXPECT_EQ(d.LNepouz2->Visible(), separate);
      ASSERT_EQ(d.Combos.size(), 9u);
      for (TComboBoxCiselnikProTabulku* box : d.Combos) {
        auto& label = ControlByName<TLabel>(d, "Lab" + box->Znacka);
        // Each box starts 3 pixels after its label: a label at 10 that is 50 wide puts its box at
        // 63.
        EXPECT_EQ(box->Left(), label.Left() + label.Width() + 3) << box->Name();
        EXPECT_EQ(box->Top(), label.Top());
        EXPECT_EQ(box->DropDownCount(), 40);
        EXPECT_GT(box->Items().Count(), 0) << box->Name();
      }
      // The picture is compared in one variant only, since the notes LNepouz1 and LNepouz2 are
      // hidden in the other. Pending events are handled first so that the form is painted.
      if (separate) {
        ui::test::ProcessEvents();
        TBitmap picture;
        ui::test::GrabWindow(form, picture);
        EXPECT_TRUE(ui::test::CheckImage(picture, "fsp_katpor"));
      }
      form->Close();
    });
    ShowStandCategories(phs, CisSchu(), ciselnik.get(), true, separate, TStandKey{7, "a", ""});
  }
}

TEST_F(StandCategoriesTest, TypedChangesKeepTheRowConsistent) {
  TFSP_KatPor& d = Open();
  // A SCHU area chosen in its box: code, name and kind, the special status untouched.
  TComboBoxCiselnikProTabulku* schu = Combo(d, "SCHU");
  // The index is a position in the list, not a code: item 1 stores code 3.
  schu->SetItemIndex(1);
  schu->Change();
  EXPECT_EQ(Text("SpecOchr"), "3");
  EXPECT_EQ(Text("OchrJmeno"), "Soustava Jedle");
  EXPECT_EQ(Text("OchrPrir"), "SCHU");
  EXPECT_EQ(Text("ORG_UROVEN2"), "1");
  // The kind typed in lower case with a blank: the special status follows.
  Type("OchrPrir", "schu ");
  // The kind was already SCHU while the status stayed at 1, so it is the typing of the kind, not
  // its value alone, that moves the status to 57.
  EXPECT_EQ(Text("ORG_UROVEN2"), "57");
  // A special status of another kind: asked for, the kind and zone follow.
  responder.Expect(rtl::mrYes, "Má se změnit na \"NP\"?");
  Type("ORG_UROVEN2", "2");
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Text("OchrPrir"), "NP");
  // A protected area's code typed: kind, zone and name from the special status.
  Type("SpecOchr", "2");
  EXPECT_EQ(Text("OchrPrir"), "NP");
  EXPECT_EQ(Text("ZONA"), "1");
  EXPECT_EQ(Text("OchrJmeno"), "Národní park Šumava");
  EXPECT_EQ(d.Table1.State(), db::dsBrowse);
}

TEST_F(StandCategoriesTest, ANewSpecialStatusOverAnotherKindIsAskedFor) {
  struct Case { int answer; const char* por; const char* kind; const char* status; };
  // Each answer gets its own row, because a change stored in the first round is still in the table
  // in the second. The answer decides only the kind; the status 11 is kept either way.
  const Case cases[] = {{rtl::mrNo, "1", "NP", "11"}, {rtl::mrYes, "2", "PR", "11"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TFSP_KatPor& d = Open();
    GoTo(7, "a", c.por, 0);
    Type("OchrPrir", "NP");
    responder.Expect(c.answer, "Má se změnit na \"PR\"?");
    Type("ORG_UROVEN2", "11");
    EXPECT_TRUE(responder.AllAnswered());
    ASSERT_FALSE(responder.Requests.empty());
    EXPECT_EQ(responder.Requests.back().Caption, "Dotaz na změnu.");
    EXPECT_NE(responder.Shown.back().find("V kolonce \"ochrPrir\" už je hodnota \"NP\"."), std::string::npos);
    // Ends any edit still pending, so the checks below see the row as stored.
    d.Table1.CheckBrowseMode();
    EXPECT_EQ(Text("OchrPrir"), c.kind);
    EXPECT_EQ(Text("ORG_UROVEN2"), c.status);
    // Drops the requests of this round, so that the next one cannot pass on an old question.
    responder.Clear();
    dialog.reset();
  }
  // An empty kind is left empty, without a question.
  TFSP_KatPor& d = Open();
  GoTo(1, "", "", 0);
  Type("ORG_UROVEN2", "5");
  EXPECT_EQ(Text("OchrPrir"), "");
  EXPECT_EQ(d.Table1.FieldByName("ORG_UROVEN2").AsInteger(), 5);
}

TEST_F(StandCategoriesTest, ANewRowTakesTheFirstFreeIdOfItsDesignation) {
  struct Case { int odd; const char* dil; const char* por; int id; };
  // 7a1 holds 0 and 1, so the new row gets 2; 9b3 has no row yet and starts at 0.
  const Case cases[] = {{7, "a", "1", 2}, {9, "b", "3", 0}};
  TFSP_KatPor& d = Open();
  for (const Case& c : cases) {
    d.Table1.Append();
    d.Table1.FieldByName("ODD").SetAsInteger(c.odd);
    d.Table1.FieldByName("DIL").SetAsString(c.dil);
    d.Table1.FieldByName("POR").SetAsString(c.por);
    d.Table1.FieldByName("KATEGORIE").SetAsString("10");
    d.Table1.Post();
    EXPECT_EQ(d.Table1.FieldByName("ID").AsInteger(), c.id);
  }
  EXPECT_EQ(Ids(7, "a", "1"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Ids(9, "b", "3"), (std::vector<int>{0}));
}

TEST_F(StandCategoriesTest, AllIdsTakenRefusesThePostAndKeepsTheTypedRow) {
  TFSP_KatPor& d = Open();
  // Fills IDs 0 to 99 of division 8 with blank compartment and stand, one hundred rows, which
  // leaves nothing free for the next Post.
  for (int i = 0; i <= 99; ++i) {
    d.Table1.Append();
    d.Table1.FieldByName("ODD").SetAsInteger(8);
    d.Table1.FieldByName("ID").SetAsInteger(i);
    d.Table1.Post();
  }
  d.Table1.Append();
  d.Table1.FieldByName("ODD").SetAsInteger(8);
  d.Table1.FieldByName("KATEGORIE").SetAsString("21a");
  EXPECT_ANY_THROW(d.Table1.Post());
  // A refused Post must leave the row in insert state with its typed values, and the ID back at 0
  // rather than at the last one tried.
  EXPECT_EQ(d.Table1.State(), db::dsInsert);
  EXPECT_EQ(Text("KATEGORIE"), "21a");
  EXPECT_EQ(Text("ID"), "0");
  // Discards the refused row, which would otherwise still be pending when the editor is closed.
  d.Table1.Cancel();
}

TEST_F(StandCategoriesTest, CopyCommandsStoreCopiesWithTheNextIds) {
  TFSP_KatPor& d = Open();
  // The copy of 7a1 with ID 0 takes ID 2, so the next command finds three rows to copy.
  EXPECT_TRUE(d.CopyCurrentRow());
  EXPECT_EQ(Ids(7, "a", "1"), (std::vector<int>{0, 1, 2}));
  // The rows of 7a1 once more; other designations stay as they were.
  EXPECT_EQ(d.CopyRowsOfDesignation(), 0);
  // Three rows become six: the copies made on the way are not copied again.
  EXPECT_EQ(Ids(7, "a", "1"), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(Ids(7, "a", "2"), (std::vector<int>{0}));
  // A row of the whole division: the blank compartment and stand select it.
  GoTo(1, "", "", 0);
  EXPECT_EQ(d.CopyRowsOfDesignation(), 0);
  EXPECT_EQ(Ids(1, "", ""), (std::vector<int>{0, 1}));
  // The helper datasets must be closed again once a command has finished.
  EXPECT_FALSE(d.Table2.Active());
  EXPECT_FALSE(d.Query2.Active());
  // Four rows at the start, one from the single copy, three from 7a1 and one from division 1 make
  // nine.
  EXPECT_EQ(d.Table1.RecordCount(), 9);
}

TEST_F(StandCategoriesTest, CopyCommandsOnAReadOnlyTableStopWithAMessage) {
  TFSP_KatPor& d = Open(true);
  responder.Expect(rtl::mrOk, "Řádek nelze uložit ani s ID 99.");
  EXPECT_FALSE(d.CopyCurrentRow());
  responder.Expect(rtl::mrOk, "Řádek nelze uložit ani s ID 99.");
  responder.Expect(rtl::mrOk, "Řádek nelze uložit ani s ID 99.");
  // The result counts the rows that could not be stored. 7a1 has two, each with its own message,
  // which is why two answers are queued.
  EXPECT_EQ(d.CopyRowsOfDesignation(), 2);
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_FALSE(d.Table2.Active());
  EXPECT_EQ(Ids(7, "a", "1"), (std::vector<int>{0, 1}));
}

TEST_F(StandCategoriesTest, BulkFillTakesKindZoneAndNameFromTheSpecialStatus) {
  TFSP_KatPor& d = Open();
  d.Table1.Edit();
  d.Table1.FieldByName("SpecOchr").SetAsInteger(1);
  d.Table1.Post();
  d.FillAllRows();
  struct Case { int odd; const char* dil; const char* por; int id; const char* kind; const char* zone; const char* name; };
  // Status 1 with code 1 gives kind and name, status 11 gives PR, and status 0 leaves kind and
  // name empty.
  const Case cases[] = {
      {7, "a", "1", 0, "NP", "0", "Krkonošský národní park"},
      {7, "a", "1", 1, "PR", "0", "*zz2*"},
      {1, "", "", 0, "", "0", ""},
  };
  for (const Case& c : cases) {
    GoTo(c.odd, c.dil, c.por, c.id);
    EXPECT_EQ(Text("OchrPrir"), c.kind);
    EXPECT_EQ(Text("ZONA"), c.zone);
    EXPECT_EQ(Text("OchrJmeno"), c.name);
  }
}

TEST_F(StandCategoriesTest, SortingMovesNamesWithTheirCodes) {
  TFSP_KatPor& d = Open();
  TComboBoxCiselnikProTabulku* np = Combo(d, "NP");
  ui::test::Click(d.ButAbec);
  EXPECT_EQ(d.LabCis->Caption(), "Číselníky tříděné abecedně");
  EXPECT_EQ(np->Items().Strings(0), "Krkonošský národní park");
  ui::test::Click(d.ButDleCisla);
  EXPECT_EQ(d.LabCis->Caption(), "Číselníky tříděné dle čísla");
  // The name chosen stores its own code whichever the order.
  for (int i = 0; i < np->Items().Count(); ++i) {
    // The item is looked up by its text because sorting changes its index.
    if (np->Items().Strings(i) != "Národní park Šumava") continue;
    np->SetItemIndex(i);
    np->Change();
  }
  EXPECT_EQ(Text("SpecOchr"), "2");
  EXPECT_EQ(Text("OchrPrir"), "NP");
}

namespace {

// Stands in for the file search: it returns the preset file at once and keeps the request, so the
// test can check its caption and mask.
struct ChosenFile : TStoreDialogs {
  std::string file;
  TFileSearchRequest asked;
  TFileSearchResult SearchFiles(const TFileSearchRequest& request) override {
    asked = request;
    return {true, "", {file}};
  }
};

}  // namespace

TEST_F(StandCategoriesTest, AnotherKategPorIsAppendedWithFreeIds) {
  std::filesystem::create_directories(home.Path() + "jiny");
  // The first row clashes with 7a1 ID 0 and must arrive as ID 2; 3c4 is new and keeps 0.
  CreateKategPor(home.Path() + "jiny/KATEGPOR.DB", {{7, "a", "1", 0, "10", 0}, {3, "c", "4", 0, "21b", 0}});
  ChosenFile chooser;
  chooser.file = home.Path() + "jiny/KATEGPOR.DB";
  SetStoreDialogs(&chooser);
  TFSP_KatPor& d = Open();
  responder.Expect(rtl::mrOk, chooser.file);
  ui::test::Click(d.ButPripoj);
  // The chooser is a local object, so the global pointer to it is cleared before it goes out of
  // scope.
  SetStoreDialogs(nullptr);
  EXPECT_EQ(chooser.asked.Caption, "Najdi soubor KategPor ze kterého chceš načítat nastavení kontrol");
  EXPECT_EQ(chooser.asked.Mask, "*.db");
  EXPECT_TRUE(responder.AllAnswered());
  EXPECT_EQ(Ids(7, "a", "1"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Ids(3, "c", "4"), (std::vector<int>{0}));
  EXPECT_FALSE(d.TabProPripoj.Active());
}

TEST_F(StandCategoriesTest, ConversionAsksBeforeEmptyingPorKtg) {
  TOvr98 module;
  db::TTable& porKtg = module.TB_PorKtg;
  porKtg.SetDatabaseName(phs);
  module.CreatePorKtgTable();
  porKtg.Append();
  porKtg.FieldByName("ODDELENI").SetAsInteger(5);
  porKtg.FieldByName("ID").SetAsInteger(1);
  porKtg.FieldByName("KTG").SetAsString("10");
  porKtg.Post();
  // Closed while the editor converts and reopened only to count the rows.
  porKtg.Close();
  struct Case { int answer; int64_t rows; };
  // "Ne" keeps the old row and adds the three categories; "Ano" empties first.
  for (const Case& c : {Case{rtl::mrNo, 4}, Case{rtl::mrYes, 3}}) {
    // The order of the cases matters. "Ne" adds three rows to the old one, giving 4; "Ano" then
    // empties those four and leaves 3. The other way round, "Ne" would end with 6.
    TFSP_KatPor& d = Open();
    responder.Expect(c.answer, "Má se vyprázdnit?");
    responder.Expect(rtl::mrOk, "Převedeno. Převedené kategorie se objeví až po znovu spuštění programu.");
    ui::test::Click(d.ButKategPorDoPorKTG);
    EXPECT_TRUE(responder.AllAnswered());
    // The default answer is the one that keeps the existing rows.
    EXPECT_EQ(responder.Requests.front().DefaultResult, rtl::mrNo);
    porKtg.Open();
    EXPECT_EQ(porKtg.RecordCount(), c.rows);
    porKtg.Close();
    responder.Clear();
    dialog.reset();
  }
}
