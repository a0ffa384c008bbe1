// The editors of the management set: the HS code list with its overview
// repair and its stores, the MZD tables, the thinning table and the backup.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "SilvarexTestSupport.h"
#include "codelists/CiselNerion.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "db/Table.h"
#include "print/Bitmap.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "silvarex/ManagementSetEditors.h"
#include "store/Ovr98.h"
#include "ui/DBGrids.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/SpeciesLookups.h"
#include "unit/StringGridMuj.h"
#include "forest/ModelSwitches.h"

namespace fs = std::filesystem;

namespace {

// A forest unit whose management-set folder is a temporary folder, with
// three management sets and an overview row.
struct TPhsUnit {
  // Members are initialised in declaration order, so dir has to stay ahead of phs, whose
  // initialiser reads dir.Path(). Destruction runs the other way round: unit goes first, while its
  // folder still exists.
  rtl::test::TempDir dir;
  std::string phs;
  TLesniCelek unit;
  // The folder name is joined to Path() without a separator, so Path() has to end with one. phs
  // itself has none, which is why the tests add "/" before a file name.
  TPhsUnit() : phs(dir.Path() + "PHS") {
    ui::test::EnsureApplication();
    fs::create_directories(phs);
    auto module = std::make_unique<TOvr98>();
    module->DB_ph98.Params.Add("PATH=" + phs);
    unit.SetOvr98(std::move(module));
    unit.JakBylNacten = "Silvarex98-Paradox";
    // The answer is queued ahead of the GetCiselNerion() call below, because that call is what
    // raises the message.
    rtl::test::Responder().Expect(rtl::mrOk, "Problémy v tabulce");  // no document table here
    unit.GetCiselNerion();
    // The fixture hands this raw pointer, and later prehled, to the cache and does not free either
    // of them.
    auto* sets = new TCisHsMN;
    for (int hs : {13, 25, 45}) {
      sets->SetNovyPrvekVzdy(std::to_string(hs));
      // SetNovyPrvekVzdy() makes the new element the current one, so GetAktualniPrvek() returns
      // the set just added and the cast to TCisHs holds.
      auto* s = static_cast<TCisHs*>(sets->GetAktualniPrvek());
      s->CISLO_HS = hs;
      s->NAZEV_HS = "soubor " + std::to_string(hs);
      s->OBMYTI = 100;
      s->OBN_DOBA = 20;
    }
    // Sets() gets this same object back through GetCisHsMN(), so the tests work on three sets
    // although the folder holds no table.
    unit.GetCiselNerion()->SetPhsCache(TPhsCache::CisHs, sets);
    auto* prehled = new THospSoubPhsMN;
    prehled->SetNovyPrvekVzdy("1");
    // HS 25 is the one set filled into overview row 1. Deleting it therefore leaves the row empty,
    // which the deletion test relies on.
    static_cast<THospSoubPhs*>(prehled->GetAktualniPrvek())->SlHospSoub[0] = "25";
    unit.GetCiselNerion()->SetPhsCache(TPhsCache::HospSoubPhs, prehled);
    // Filling the sets may leave them marked as edited. The flags are cleared so that closing an
    // untouched dialog raises no question about storing.
    for (TElement* e : sets->Prvky()) static_cast<TObecnyLesniPrvek*>(e)->ClearEditedDeep();
  }
  TCisHsMN& Sets() { return *unit.GetCiselNerion()->GetCisHsMN(); }
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(phs)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to give a stable result.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Fills the new row from column 0 on and leaves the other columns as they were created. The loop
// has no bound check, so a caller must not pass more cells than the row has. Callers keep the
// returned reference while adding further rows, so the elements must not move in memory.
THospSoubPhs& AddOverviewRow(THospSoubPhsMN& prehled, std::vector<std::string> cells) {
  prehled.SetNovyPrvekVzdy(std::to_string(prehled.GetPocetPrvku() + 1));
  auto& row = *static_cast<THospSoubPhs*>(prehled.GetAktualniPrvek());
  for (size_t i = 0; i < cells.size(); ++i) row.SlHospSoub[i] = cells[i];
  return row;
}

// The part is a fragment of the expected message, not its full text. It has to be queued before
// the action that raises the message.
void AnswerQuestion(int answer, const std::string& part) { rtl::test::Responder().Expect(answer, part); }

}  // namespace

TEST(CisHsDialog, DeletingAnHsRepairsTheOverview) {
  THospSoubPhsMN prehled;
  THospSoubPhs& onlyFirst = AddOverviewRow(prehled, {"25", "", "31", "40"});
  THospSoubPhs& alone = AddOverviewRow(prehled, {" 25"});
  THospSoubPhs& later = AddOverviewRow(prehled, {"13", "25", "125"});
  // Cells naming the set by their digits with other characters around them.
  THospSoubPhs& lettered = AddOverviewRow(prehled, {"25a", "", "2 5", "", "40"});
  THospSoubPhs& zeros = AddOverviewRow(prehled, {"025"});
  // After the deletion rows 2 and 5 hold no set at all, while row 3 still has 13 and row 4 still
  // has 40. Hence two messages, in row order.
  AnswerQuestion(rtl::mrOk, "V tabulce HS na řádku 2 není  vyplněn žádný HS.");
  AnswerQuestion(rtl::mrOk, "V tabulce HS na řádku 5 není  vyplněn žádný HS.");
  RemoveHsFromOverview(prehled, 25);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Column 0 held 25 and is cleared, then takes the next filled cell. Column 1 is empty, so that
  // is 31 from column 2, which also stays where it was.
  EXPECT_EQ(onlyFirst.SlHospSoub[0], "31");
  EXPECT_EQ(onlyFirst.SlHospSoub[2], "31");
  EXPECT_EQ(alone.SlHospSoub[0], "");
  // The first column is still filled, so nothing is brought forward and the gap in column 1
  // remains. "125" contains the digits 25 but makes the number 125, so it stays.
  EXPECT_EQ(later.SlHospSoub[0], "13");
  EXPECT_EQ(later.SlHospSoub[1], "");
  EXPECT_EQ(later.SlHospSoub[2], "125");
  // Both "25a" and "2 5" make 25 and are cleared, so the next filled cell is 40 in column 4.
  EXPECT_EQ(lettered.SlHospSoub[0], "40");
  EXPECT_EQ(lettered.SlHospSoub[2], "");
  EXPECT_EQ(zeros.SlHospSoub[0], "");
}

// A cell is cleared when the number its digits make is the deleted set's,
// in the overview's 21 columns only; a cell without digits never is.
TEST(CisHsDialog, DeletingAnHsClearsTheCellsWhoseDigitsMakeItsNumber) {
  // The cleared field holds the expectation for a cell within the overview's columns. The loop
  // below combines it with the column under test.
  struct Case {
    const char* cell;
    int32_t hs;
    bool cleared;
  };
  // The cases with HS 0 make sure that a cell without digits is not read as the number 0: "" and
  // "abc" must not match it.
  const Case cases[] = {
      {"1", 1, true},     {"01", 1, true},     {"001", 1, true},  {" 1 ", 1, true},  {"1a", 1, true},
      {"25", 25, true},   {"25a", 25, true},   {"2 5", 25, true}, {" 25 ", 25, true}, {"125", 25, false},
      {"12", 1, false},   {"12", 25, false},   {"", 1, false},    {"abc", 1, false}, {"abc", 0, false},
      {"", 0, false},     {"1", 0, false},
  };
  for (const Case& c : cases)
    for (int column : {0, 5, 20, 21}) {
      SCOPED_TRACE(std::string("\"") + c.cell + "\" HS " + std::to_string(c.hs) + " column " + std::to_string(column));
      THospSoubPhsMN prehled;
      THospSoubPhs& row = AddOverviewRow(prehled, {});
      // Another column holds a set the deletion leaves, so the row keeps one.
      const int other = column == 0 ? 1 : 0;
      row.SlHospSoub[other] = "99";
      row.SlHospSoub[column] = c.cell;
      RemoveHsFromOverview(prehled, c.hs);
      // The columns are 0 to 20, so 21 is the first index past them. A matching cell there must
      // survive the deletion.
      const bool cleared = c.cleared && column < 21;
      // An empty first column takes the next filled one.
      const std::string left = cleared ? "" : c.cell;
      // For cell "1", HS 1 and column 0 the cell is cleared and 99 comes in from column 1; in
      // column 5 it just stays empty. A cell that was empty from the start, as with "" and HS 1,
      // is filled in column 0 as well, so the filling does not depend on something having been
      // cleared.
      const std::string expected = column == 0 && left.empty() ? "99" : left;
      EXPECT_EQ(row.SlHospSoub[column], expected);
      // Bringing a set forward copies it, so the column it came from keeps its value.
      EXPECT_EQ(row.SlHospSoub[other], "99");
    }
}

TEST(CisHsDialog, ClosingStoresOnlyConfirmedChanges) {
  struct Case {
    const char* what;
    bool edit;
    int answer;  // 0: no question expected
    bool stored;
  };
  const Case cases[] = {
      {"no edits", false, 0, false},
      {"edited, answered no", true, rtl::mrNo, false},
      {"edited, answered yes", true, rtl::mrYes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPhsUnit u;
    // The picture is taken in the case without edits, so it shows the sets exactly as the fixture
    // made them.
    bool screenshot = c.answer == 0;
    // ShowModal() does not return until the form closes, so the steps are registered first and run
    // while the dialog is open. They have to close the form themselves.
    ui::test::WhenModal([&](TForm* form) {
      auto& d = dynamic_cast<TFSPCisHS&>(*form);
      // Three sets and the header row make four.
      EXPECT_EQ(d.StGrmHSZasahPhs->RowCount(), 4);
      if (screenshot) {
        ui::test::ProcessEvents();
        TBitmap picture;
        ui::test::GrabWindow(form, picture);
        EXPECT_TRUE(ui::test::CheckImage(picture, "fspcishs"));
      }
      if (c.edit) {
        // The sets were added in the order 13, 25, 45, so index 1 is HS 25.
        auto* hs = static_cast<TCisHs*>(u.Sets().Prvky()[1]);
        hs->OBMYTI = 120;
        // OBMYTI is assigned directly here rather than typed into the grid, so the test sets the
        // edited flag itself. Without it there would be no change to ask about.
        hs->BylEditovan = true;
        d.StGrmHSZasahPhs->Reload();
      }
      // Closing the form raises the question, so the answer must be queued before Close().
      if (c.answer) AnswerQuestion(c.answer, "V číselníku hospodářských zásahů byly provedeny změny.");
      form->Close();
    });
    TFSPCisHS dialog;
    // The dialog keeps a pointer into u. As u is declared before the dialog, it is destroyed after
    // it.
    dialog.LesniCelek = &u.unit;
    dialog.ShowModal();
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    // The flag stands for a refused store alone: closing without edits leaves it false too.
    EXPECT_EQ(dialog.OdmitnutoUlozeni, c.answer == rtl::mrNo);
    if (c.stored) {
      const std::vector<std::string> files = u.Files();
      for (const char* f : {"CisHsPhs.QAV", "HsPhs.QAV", "PHS.POM"})
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
      std::string pom;
      ASSERT_TRUE(rtl::ReadFileBytes(u.phs + "/PHS.POM", pom));
      // Byte B3 is the vertical box line in DOS code pages. The pattern is one table cell with 25
      // right-aligned to a width of five. The blank after the first \xB3 also ends the hex escape,
      // which would otherwise swallow a following digit.
      EXPECT_NE(pom.find("\xB3   25\xB3"), std::string::npos);
    } else {
      EXPECT_TRUE(u.Files().empty());
    }
  }
}

TEST(CisHsDialog, UberRadekDeletesTheRowAndItsOverviewCells) {
  TPhsUnit u;
  ui::test::WhenModal([&](TForm* form) {
    auto& d = dynamic_cast<TFSPCisHS&>(*form);
    // Row 0 is the header, so HS 13 is in row 1 and HS 25 in row 2.
    d.StGrmHSZasahPhs->SetLRow(2);  // HS 25
    // The fixture's overview row names HS 25 alone, so the click empties it and raises this
    // message. Its answer has to be waiting before the click.
    AnswerQuestion(rtl::mrOk, "V tabulce HS na řádku 1 není  vyplněn žádný HS.");
    ui::test::Click(d.ButUbHSZasah);
    EXPECT_TRUE(d.RadekSmazan);
    // A deleted row counts as a change, so closing asks although no cell was edited.
    AnswerQuestion(rtl::mrNo, "Mají se změny uložit ?");
    form->Close();
  });
  TFSPCisHS dialog;
  dialog.LesniCelek = &u.unit;
  dialog.ShowModal();
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Refusing the store does not bring the row back in memory: 13 and 45 remain, and 45 has moved
  // up to index 1.
  EXPECT_EQ(u.Sets().GetPocetPrvku(), 2);
  EXPECT_EQ(static_cast<TCisHs*>(u.Sets().Prvky()[1])->CISLO_HS, 45);
}

// ---------------------------------------------------------------- MZD tables

namespace {

// Builds the table with one record for each pair of HS number and LT text. No index is defined, so
// an HS number may repeat, which the copying test needs.
void CreateUpperTable(const std::string& folder, const std::vector<std::pair<int, std::string>>& rows) {
  db::TTable t;
  t.SetTableName(folder + "/MEL_DREV.DB");
  t.FieldDefs.Add("Cislo_HS", db::ftFloat);
  for (int i = 1; i <= 10; ++i) t.FieldDefs.Add("Mel_dr" + std::to_string(i), db::ftString, 3);
  t.FieldDefs.Add("MZD", db::ftSmallint);
  t.FieldDefs.Add("LT", db::ftString, 80);
  t.CreateTable();
  t.Open();
  for (const auto& [hs, lt] : rows) {
    t.Append();
    t.FieldByName("Cislo_HS").SetAsFloat(hs);
    t.FieldByName("Mel_dr1").SetAsString("BK");
    t.FieldByName("MZD").SetAsInteger(20);
    t.FieldByName("LT").SetAsString(lt);
    t.Post();
  }
}

// Opens the file through a table object of its own, so the count does not come from the dialog's
// open table.
int64_t RowsOf(const std::string& path) {
  db::TTable t;
  t.SetTableName(path);
  t.Open();
  return t.RecordCount();
}

}  // namespace

TEST(MzdTables, LtGetsItsMark) {
  // A last "x" of either case set off by a blank counts as the mark, so "5b x" gives "5B X" and
  // gets no second one. In "5bX" the letter belongs to the text, so the mark is added: "5BX X".
  // Blanks at both ends are dropped, and a lone "K" leaves just the mark.
  const std::pair<const char*, const char*> cases[] = {
      {"1m,2m", "1M,2M X"}, {"K", " X"}, {"", " X"}, {" 3k,4a X ", "3K,4A X"}, {"5b x", "5B X"}, {"5bX", "5BX X"}};
  for (const auto& [typed, stored] : cases) EXPECT_EQ(MzdLtWithX(typed), stored) << typed;
}

TEST(MzdTables, CopyCreateAndDeleteTheLowerTable) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "Les'PHS";  // statements must survive the apostrophe
  fs::create_directories(phs);
  // HS 21 appears three times beside one row of HS 5, so the copy has to take all rows of the
  // chosen set and leave the other set alone.
  CreateUpperTable(phs, {{5, "1a X"}, {21, "1m"}, {21, "2m"}, {21, "3m"}});
  {
    TFSP_MzdHs d;
    d.Otevri(phs, false);
    EXPECT_EQ(d.Label1->Caption(), "Horní tabulka vyplněna. Mzd se určuje podle horní tabulky");
    EXPECT_EQ(d.Button2->Caption(), "Vytvoř dolní tabulku");
    // Copying HS 21 adds its three rows as 10021, each LT marked.
    d.Table1.Locate("Cislo_HS", {db::Value::Float(21)});
    // The copy works on the set of the current record, which is why the table is first positioned
    // on HS 21. Copies get the number raised by 10000: 21 becomes 10021.
    d.Button1Click();
    int copies = 0;
    for (d.Table1.First(); !d.Table1.Eof(); d.Table1.Next())
      if (d.Table1.FieldByName("Cislo_HS").AsInteger() == 10021) {
        ++copies;
        // The source texts have two characters each, so "1m" is stored as "1M X" and the part from
        // index 2 is the mark.
        EXPECT_EQ(d.Table1.FieldByName("LT").AsString().substr(2), " X");
      }
    EXPECT_EQ(copies, 3);
    // Created once without a question, then again after one.
    d.Button2Click();
    EXPECT_EQ(d.Button2->Caption(), "Smaž dolní tabulku");
    EXPECT_EQ(RowsOf(phs + "/MelDRVyhl.DB"), 89);
    // The click creates or deletes depending on the button's caption. Setting the caption back
    // makes it try to create a table that is already there, which leads to the overwrite question.
    d.Button2->SetCaption("Vytvoř dolní tabulku");
    // After "Ne" the caption must still offer creation, because the next click has to raise the
    // same question again.
    AnswerQuestion(rtl::mrNo, "Mám ji přepsat?");
    d.Button2Click();
    AnswerQuestion(rtl::mrYes, "Mám ji přepsat?");
    d.Button2Click();
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_TRUE(d.Table2.Active());
    EXPECT_EQ(d.Table2.RecordCount(), 89);
    d.Table2.First();
    EXPECT_EQ(d.Table2.FieldByName("oHS").AsInteger(), 13);
    EXPECT_EQ(d.Table2.FieldByName("LT").AsString(), "0M,0K,0C,0Q,0P,0O,");
    // Overwriting must not leave a table under this second name behind.
    EXPECT_FALSE(rtl::FileExists(phs + "/MelDRVyh2.DB"));
    // This dialog was opened with Otevri() and not shown modally, so its close handler is called
    // by hand before the next dialog opens the same tables.
    d.FormClose();
  }
  // With rows above and the lower table present the upper table decides.
  ui::test::WhenModal([&](TForm* form) {
    auto& d = dynamic_cast<TFSP_MzdHs&>(*form);
    EXPECT_EQ(d.Label1->Caption(), "Horní tabulka vyplněna. Mzd se určuje podle horní tabulky");
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fsp_mzdhs"));
    // Deleting asks, and "Ne" keeps the table.
    AnswerQuestion(rtl::mrNo, "Mám opravdu smazat tabulku");
    // The lower table exists, so the caption offers deletion and the click asks before it deletes.
    d.Button2Click();
    EXPECT_TRUE(rtl::FileExists(phs + "/MelDRVyhl.DB"));
    AnswerQuestion(rtl::mrYes, "Mám opravdu smazat tabulku");
    d.Button2Click();
    EXPECT_FALSE(rtl::FileExists(phs + "/MelDRVyhl.DB"));
    EXPECT_EQ(d.Button2->Caption(), "Vytvoř dolní tabulku");
    form->Close();
  });
  ShowMzdTables(phs, false);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST(MzdTables, TheBlockRefusesEditsButTheLowerTableCanBeCreated) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "PHS";
  fs::create_directories(phs);
  CreateUpperTable(phs, {});
  TFSP_MzdHs d;
  d.Otevri(phs, true);
  EXPECT_EQ(d.Label1->Caption(),
            "Horní tabulka prázdná, dolní neexistuje. Mzd se určuje podle natvrdo zabudovaných vyhláškových procent.");
  EXPECT_FALSE(d.Table1.CanModify());
  // The block makes the upper table read-only but does not stop this button from creating the
  // lower one.
  d.Button2Click();
  EXPECT_EQ(RowsOf(phs + "/MelDRVyhl.DB"), 89);
  // The table just created stays editable in the dialog that made it. A second dialog opened under
  // the block finds it already present and opens it read-only.
  EXPECT_TRUE(d.Table2.CanModify());
  TFSP_MzdHs again;
  again.Otevri(phs, true);
  EXPECT_FALSE(again.Table2.CanModify());
  EXPECT_EQ(again.Label1->Caption(), "Horní tabulka prázdná, dolní vyplněna. Mzd se určuje podle dolní tabulky");
}

// ---------------------------------------------------------------- thinning

TEST(ThinningTables, PreparedVariants) {
  const std::vector<TProbirRadek> decree = ProbirVariant(1);
  // ASSERT is used rather than EXPECT because the following lines index into the list, which would
  // be out of bounds if it were shorter.
  ASSERT_EQ(decree.size(), 22u);
  EXPECT_EQ(decree[0].Proc[0], 30);
  EXPECT_EQ(decree[0].Proc[18], 14);
  EXPECT_EQ(decree[0].Drevina, "SM,SMP,SMC,SMS,SMO,SME,SMX");
  // The lengths given to substr() equal those of the compared texts, 24 here and 17 below, so just
  // the start of each condition is checked.
  EXPECT_EQ(decree[0].Podminka.substr(0, 24), "(ZAKM>9)and((STAN_RADA='");
  EXPECT_EQ(decree[4].Podminka.substr(0, 17), "(ZAKM>9)and(not((");
  EXPECT_EQ(ProbirVariant(2).size(), 24u);
  EXPECT_EQ(ProbirVariant(3).size(), 23u);
  const std::vector<TProbirRadek> peeled = ProbirVariant(4);
  ASSERT_EQ(peeled.size(), 42u);
  EXPECT_EQ(peeled[22].Podminka, "((ZAKM>9)and(POSKOZ_R26>69))");
  EXPECT_EQ(peeled[40].Podminka, "((ZAKM=8) and (POSKOZ_R26>69))");  // the beech group's stocking 8

  // Model rows equal the model at every age: the fir row of stocking 10 in
  // the third variant, and the spruce rows of the second with their exceptions.
  auto model = [](const char* species, int stocking, int age, char letter, int bonA) {
    TThinningArgs a;
    a.Species = species;
    a.Stocking = stocking;
    a.Age = age;
    // The share of 100 with nothing for other species describes a stand of the one species.
    // Arguments not set here keep their defaults.
    a.Share = 100;
    a.OtherShare = 0;
    a.BonA = bonA;
    a.TypeLetter = letter;
    return ComputeN_ProcentoTV(a);
  };
  const TProbirRadek fir = ProbirVariant(3)[7];
  EXPECT_EQ(fir.Drevina.substr(0, 3), "JD,");
  EXPECT_EQ(fir.Podminka, "(ZAKM>9)");
  const std::vector<TProbirRadek> second = ProbirVariant(2);
  for (int n = 1; n <= 19; ++n) {
    // The nineteen percentages of a row belong to ages in steps of five: n = 1 gives 10, stored in
    // Proc[0], and n = 19 gives 100, stored in Proc[18].
    const int age = 5 * n + 5;
    // The fir row carries the figures the model gives for spruce, hence "SM" in the call.
    EXPECT_EQ(fir.Proc[n - 1], model("SM", 10, age, 'S', 34)) << age;
    EXPECT_EQ(second[1].Proc[n - 1], model("SM", 9, age, 'K', 22)) << age;
    // Up to age 25 the row holds a fixed 20, and from 30 on it follows the model. The next row
    // does the same with 16, but already changes over after age 20.
    EXPECT_EQ(second[5].Proc[n - 1], age <= 25 ? 20 : model("SM", 9, age, 'S', 34)) << age;
    EXPECT_EQ(second[6].Proc[n - 1], age <= 20 ? 16 : model("SM", 8, age, 'S', 34)) << age;
  }
}

TEST(ThinningTables, AMissingTableIsCreatedAndTheOptionsWritten) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "PHS";
  fs::create_directories(phs);
  // These switches are global to the program. Both start on so that the dialog can be seen turning
  // them off, and the end of the test resets them for the tests that follow.
  ModelSwitches().probirky_Z_Tabulky = true;
  ModelSwitches().ZasetrovatHodnotnePrimesy = true;
  // The table belongs to the test and its file does not exist yet. The steps inside the dialog
  // look at this same object.
  db::TTable probir;
  probir.SetDatabaseName(phs);
  probir.SetTableName("Probir.DB");
  ui::test::WhenModal([&](TForm* form) {
    auto& d = dynamic_cast<TFSP_Probir&>(*form);
    EXPECT_TRUE(d.Ch_probZTab->Checked());
    // Two text fields, species and condition, and nineteen ages make 21. The age columns therefore
    // run from index 2 to index 20.
    EXPECT_EQ(probir.FieldCount(), 21);
    EXPECT_EQ(probir.RecordCount(), 0);
    d.Button1Click();
    // The new table is empty until this button fills it with the 22 rows of the first variant.
    EXPECT_EQ(probir.RecordCount(), 22);
    EXPECT_EQ(d.DBGrid1->Columns()[2].Title, "Vek 10");
    EXPECT_EQ(d.DBGrid1->Columns()[20].Title, "Vek 100");
    ui::test::ProcessEvents();
    TBitmap picture;
    ui::test::GrabWindow(form, picture);
    EXPECT_TRUE(ui::test::CheckImage(picture, "fsp_probir"));
    d.Ch_probZTab->SetChecked(false);
    d.Ch_ZasetrovatHodnotnePrimesy->SetChecked(false);
    form->Close();
  });
  ShowThinningTables(probir, phs, false);
  // The dialog leaves the caller's table open.
  EXPECT_TRUE(probir.Active());
  EXPECT_FALSE(ModelSwitches().probirky_Z_Tabulky);
  rtl::TIniFile ini(phs + "/PHS.INI");
  // The default is empty, so a key that was not written fails the comparison instead of passing as
  // "NE".
  EXPECT_EQ(ini.ReadString("ObecneParametry", "probirky_Z_Tabulky", ""), "NE");
  EXPECT_EQ(ini.ReadString("ObecneParametry", "ZasetrovatHodnotnePrimesy", ""), "NE");
  ModelSwitches().probirky_Z_Tabulky = false;
  ModelSwitches().ZasetrovatHodnotnePrimesy = false;
}

// ---------------------------------------------------------------- backup

namespace {

std::string Members(const std::string& zip) {
  // The first printed line is the result of testzip(), which is None when no member fails its
  // checksum. Then come the name and method of each member: 8 is deflate, 0 is stored. The path is
  // appended to the shell command without quotes, so it must not contain blanks.
  return rtl::test::RunCapture("/usr/bin/python3 -c \"import sys,zipfile\n"
                               "z=zipfile.ZipFile(sys.argv[1])\n"
                               "print(z.testzip())\n"
                               "for i in sorted(z.infolist(), key=lambda i: i.filename): print(i.filename, i.compress_type)\" " +
                               zip);
}

// Answers the folder chooser with `folder` ("" cancels) and notes the folder it offered.
void ChooseFolder(const std::string& folder, std::string* offered = nullptr) {
  // The steps run after this function has returned, so folder and the pointer are captured by
  // value. The string behind offered has to live until the dialog has closed.
  ui::test::WhenModal([folder, offered](TForm* form) {
    auto& d = dynamic_cast<TS_VyhlSoub1&>(*form);
    EXPECT_EQ(d.Caption(), "Najdi adresář do kterého se bude zálohovat.");
    // Read before SetText() below replaces the offered folder.
    if (offered) *offered = d.Edit1->Text();
    if (folder.empty()) {
      ui::test::Click(d.CancelBtn);
      return;
    }
    d.Edit1->SetText(folder);
    ui::test::Click(d.OKBtn);
  });
}

}  // namespace

TEST(DataBackup, PacksTheDataDirectoryIntoTheChosenFolder) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "PHS", data = dir.Path() + "U1";
  fs::create_directories(phs);
  fs::create_directories(data + "/ISKVR");
  // All four files hold 3000 equal bytes and would shrink equally well, so the differing methods
  // checked below follow from the names: .gif and .zip are stored, .DB and .txt deflated.
  dir.Write("U1/ODDELENI.DB", std::string(3000, 'o'));
  dir.Write("U1/mapa.gif", std::string(3000, 'g'));
  dir.Write("U1/ISKVR/stary.zip", std::string(3000, 'z'));
  dir.Write("U1/ISKVR/export.txt", std::string(3000, 't'));
  TForm window;
  // None of these three nested folders exists yet, so the backup has to create them.
  const std::string target = dir.Path() + "zalohy/2024/leden";
  auto& r = rtl::test::Responder();

  // Cancelled: nothing written.
  ChooseFolder("");
  r.Expect(rtl::mrOk, "Zálohování nebude provedeno.");
  BackupDataDirectory(phs, data, &window);
  EXPECT_TRUE(r.AllAnswered());
  EXPECT_FALSE(rtl::FileExists(phs + "/PHS.INI"));

  // The first run finds no archive and does not ask. The second finds the one just written, so it
  // asks, and it offers the folder remembered in PHS.INI.
  for (int run = 0; run < 2; ++run) {
    std::string offered;
    ChooseFolder(target, &offered);
    r.Expect(rtl::mrOk, target);
    if (run == 1) r.Expect(rtl::mrYes, "už archiv SilvarexData.zip je. Nahradit ho novou zálohou?");
    r.Expect(rtl::mrOk, "Zálohování provedeno.");
    BackupDataDirectory(phs, data, &window);
    EXPECT_TRUE(r.AllAnswered());
    if (run == 1) {
      EXPECT_EQ(offered, target);  // the folder of the first run
    }
  }
  EXPECT_EQ(window.Left(), 308);
  EXPECT_EQ(window.Top(), 12);
  // The names are sorted by character code, so capitals come before small letters and mapa.gif is
  // last.
  EXPECT_EQ(Members(target + "/SilvarexData.zip"),
            "None\nISKVR/export.txt 8\nISKVR/stary.zip 0\nODDELENI.DB 8\nmapa.gif 0\n");
  EXPECT_EQ(rtl::TIniFile(phs + "/PHS.INI").ReadString("DATABASE", "AdresarProZalohovani", ""), target);

  // An unreadable file fails with a code.
  fs::create_symlink("/proc/self/mem", data + "/zamceno.txt");
  // The link leads to the process's own memory file, where reading from the start fails even for
  // root. A file without read permission would not do, since root could still read it.
  ChooseFolder(target);
  r.Expect(rtl::mrOk, target);
  r.Expect(rtl::mrYes, "Nahradit ho novou zálohou?");
  r.Expect(rtl::mrOk, "Zálohování neproběhlo v pořádku. Chyba č.2");
  BackupDataDirectory(phs, data, &window);
  EXPECT_TRUE(r.AllAnswered());
}

// A received PHS.INI names a folder of the user's that holds her own
// SilvarexData.zip: the archive is replaced only on "Ano"; "Ne" and a
// question closed without an answer keep it, and write nothing. The free
// space is weighed against the most the archive can take: a disk that
// cannot hold it refuses the backup before anything is written.
TEST(DataBackup, AnArchiveThereIsReplacedOnlyAfterTheQuestion) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "PHS", data = dir.Path() + "U1", users = dir.Path() + "moje";
  fs::create_directories(phs);
  fs::create_directories(data);
  fs::create_directories(users);
  dir.Write("U1/ODDELENI.DB", std::string(3000, 'o'));
  {
    const int fd = ::open((data + "/DIRA.DB").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Stretches the empty file to 64 MiB without writing data, so the test needs hardly any disk
    // space for it.
    ASSERT_EQ(::ftruncate(fd, off_t(64) << 20), 0);
    ::close(fd);
  }
  dir.Write("PHS/PHS.INI", "[DATABASE]\r\nAdresarProZalohovani=" + users + "\r\n");
  const std::string own = "her own archive";
  dir.Write("moje/SilvarexData.zip", own);
  const std::string archive = users + "/SilvarexData.zip";
  TForm window;
  auto& r = rtl::test::Responder();
  struct Case { const char* what; int answer; bool replaced; };
  // "Ano" has to come last: the two cases before it compare the archive with the user's original
  // bytes, which the replacement destroys.
  const Case cases[] = {{"Ne", rtl::mrNo, false}, {"closed", rtl::mrCancel, false}, {"Ano", rtl::mrYes, true}};
  // The reported 65 MiB leaves room for the 64 MiB file, the 3000 bytes of the other and the
  // archive's own records. The query is replaced for the whole program, so it stays in force until
  // it is reset below.
  rtl::SetFreeSpaceQuery([](const std::string&) { return int64_t(65) << 20; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops what an earlier case left in the responder, so AllAnswered() judges this case alone.
    r.Clear();
    std::string offered;
    ChooseFolder(users, &offered);
    r.Expect(rtl::mrOk, users);
    r.Expect(c.answer, "Ve složce \"" + users + "\" už archiv SilvarexData.zip je. Nahradit ho novou zálohou?");
    r.Expect(rtl::mrOk, c.replaced ? "Zálohování provedeno." : "Zálohování nebude provedeno.");
    BackupDataDirectory(phs, data, &window);
    EXPECT_TRUE(r.AllAnswered());
    EXPECT_EQ(offered, users);
    EXPECT_EQ(dir.Read("moje/SilvarexData.zip") == own, !c.replaced);
  }
  EXPECT_EQ(Members(archive), "None\nDIRA.DB 8\nODDELENI.DB 8\n");
  // A disk with less room than the files take: refused, the archive kept.
  const std::string before = dir.Read("moje/SilvarexData.zip");
  rtl::SetFreeSpaceQuery([](const std::string&) { return int64_t(100); });
  r.Clear();
  ChooseFolder(users);
  r.Expect(rtl::mrOk, users);
  // The question about replacing comes before the check of the space, so even "Ano" ends in the
  // refusal.
  r.Expect(rtl::mrYes, "Nahradit ho novou zálohou?");
  r.Expect(rtl::mrOk, "Na disku není místo pro zálohu: archiv může zabrat až ");
  BackupDataDirectory(phs, data, &window);
  EXPECT_TRUE(r.AllAnswered());
  // Compared inside EXPECT_TRUE so that a failure does not print the archive's binary content.
  EXPECT_TRUE(dir.Read("moje/SilvarexData.zip") == before);
  rtl::SetFreeSpaceQuery({});
  // Nothing but the archive in her folder: no half-written one beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(users), fs::directory_iterator()), 1);
}

// A unit holding a map archive of 1 GiB that is one hole (it takes no
// blocks), a target disk of 64 MiB: the archive would hold the file's
// every byte (stored, as an archive is), so the backup is refused before
// anything is written, naming the file; the folder setting stays as it was
// and the disk gets no byte.
TEST(DataBackup, AUnitLargerThanTheFreeSpaceIsRefusedNamingItsLargestFiles) {
  rtl::test::TempDir dir;
  ui::test::EnsureApplication();
  const std::string phs = dir.Path() + "PHS", data = dir.Path() + "U1", target = dir.Path() + "zaloha";
  fs::create_directories(phs);
  fs::create_directories(data + "/mapy");
  fs::create_directories(target);
  dir.Write("U1/ODDELENI.DB", std::string(3000, 'o'));
  dir.Write("U1/mapy/mapy.zip", "");
  // Shifting 1 by 30 gives 1073741824 bytes, the size the refusal must name.
  ASSERT_EQ(::truncate((data + "/mapy/mapy.zip").c_str(), off_t(1) << 30), 0);
  // The stored folder differs from the chosen one, so saving the choice despite the refusal would
  // change the file and be noticed.
  const std::string settings = "[DATABASE]\r\nAdresarProZalohovani=" + dir.Path() + "jinam\r\n";
  dir.Write("PHS/PHS.INI", settings);
  rtl::SetFreeSpaceQuery([](const std::string&) { return int64_t(64) << 20; });
  TForm window;
  auto& r = rtl::test::Responder();
  ChooseFolder(target);
  r.Expect(rtl::mrOk, target);
  r.Expect(rtl::mrOk, "Na disku není místo pro zálohu: archiv může zabrat až ");
  BackupDataDirectory(phs, data, &window);
  rtl::SetFreeSpaceQuery({});
  EXPECT_TRUE(r.AllAnswered());
  // The first message confirms the folder and the second is the refusal. The count is asserted
  // because Shown[1] is read next.
  ASSERT_EQ(r.Shown.size(), 2u);
  // The free 64 MiB appear as 67108864 bytes. The files are listed from the largest down, with
  // paths relative to the data folder.
  EXPECT_NE(r.Shown[1].find("volných je 67108864. Největší soubory: \"mapy/mapy.zip\" (1073741824 bajtů), "
                            "\"ODDELENI.DB\" (3000 bajtů). Zálohování nebude provedeno."),
            std::string::npos)
      << r.Shown[1];
  EXPECT_TRUE(fs::is_empty(target));
  EXPECT_EQ(dir.Read("PHS/PHS.INI"), settings);
}
