// The management book in Excel, basic layout: the blocks of the template the
// build makes, the page rule, the cells of the stand parts and a workbook
// read back by openpyxl.
#include <filesystem>

#include "BookTestSupport.h"
#include "SheetTestSupport.h"
#include "folimark/BookOptions.h"
#include "folimark/ExcelBook.h"
#include "office/Workbook.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "ui/StdCtrls.h"
#include "ui/TestDriver.h"

namespace {

struct ExcelBook : ExcelBookTest {
  TBookOptions options;
  int32_t page = 1;

  void SetUp() override {
    ExcelBookTest::SetUp();
    ExcelOpenWorkbook(ExcelTemplateName("sablonyKnih", "vzorPok1"), false);
    ASSERT_TRUE(VarIsAssigned(ExcelCurrentWorkbook));
    ExcelBookRow = 28;
    ExcelBookLeftPage = false;
  }
  void Write(int32_t pageSide = 99, double pageHeight = 400.5) {
    ExcelBookWriteStand(nullptr, por, page, pageSide, pageHeight, options);
  }
  TEtaz* Storey(TPorostniSkupina* group, const std::string& code) {
    auto* storey = Add<TEtaz>(group->GetEtazMN(), code);
    storey->SetPropValue("ETAZ", code);
    return storey;
  }
  TDrevina* Species(TEtaz* storey, const std::string& code) {
    auto* s = Add<TDrevina>(storey->GetDrevinaMN(), code);
    s->SetPropValue("DR_ZKR", code);
    return s;
  }
  void Damage(TDrevina* species, const std::string& code) {
    Add<TPoskozeni>(species->GetPoskozeniMN(), code)->SetPropValue("POSKOZ_D", code);
  }
  // A group of one storey with species named SM0, SM1, ...
  void NamedGroup(const std::string& designation, int species) {
    TPorostniSkupina* group = Group(designation, species);
    int i = 0;
    for (TElement* e : static_cast<TEtaz*>(group->GetEtazMN()->Prvky().front())->GetDrevinaMN()->Prvky())
      e->SetPropValue("DR_ZKR", "SM" + std::to_string(i++));
  }
  void Planting(TEtaz* storey, const std::string& code) {
    auto* z = Add<TZalesneni>(storey->GetZalesneniMN(), code);
    z->SetPropValue("ZAL_DR", code);
    z->SetPropValue("ZAL_DRUH", "U");
  }
};

// One group of one storey with two species: the header at rows 28-32, the
// group at 33-34, the storey at 35-38 (first table row 38), the second
// species, the empty row and the total below; after the template rows are
// deleted the header's first line is row 1.
TEST_F(ExcelBook, FirstStandFromRow28AndTheBookFromRow1) {
  NamedGroup("1", 2);
  por->MAJ_KOD = "77";
  Write();
  EXPECT_EQ(page, 2);
  EXPECT_EQ(ExcelBookRow, 42);
  EXPECT_EQ(Shown(29, 72), "12");  // division
  EXPECT_EQ(Shown(29, 60), "1");   // page
  EXPECT_EQ(Shown(29, 34), "777");  // unit
  EXPECT_EQ(Shown(30, 69), "3b");   // compartment, and the stand on right pages
  EXPECT_EQ(Shown(30, 72), "a");
  EXPECT_EQ(Shown(29, 10), "");     // no owner without the option
  EXPECT_EQ(Shown(30, 68), Shown(4, 68));
  EXPECT_EQ(Shown(4, 70), "");      // the stand's caption goes
  EXPECT_EQ(Shown(3, 7), "");       // and the owner's
  EXPECT_EQ(Shown(30, 51), "Revír:");
  EXPECT_EQ(Shown(38, 15), "SM0");
  EXPECT_EQ(Shown(39, 15), "SM1");
  EXPECT_EQ(Shown(40, 9), "");
  EXPECT_EQ(Shown(41, 9), "Por.sk.celkem:");
  EXPECT_EQ(Sheet().HPageBreaks().count(43), 1u);

  ExcelBookFinish();
  EXPECT_EQ(ExcelBookRow, 14);
  EXPECT_EQ(Shown(1, 72), "12");
  EXPECT_EQ(Shown(1, 60), "1");
  EXPECT_EQ(Shown(13, 9), "Por.sk.celkem:");
}

// The option effects on the header and its template captions.
TEST_F(ExcelBook, HeaderOptions) {
  Group("1", 1);
  por->MAJ_KOD = "77";
  por->MAJ_DRUH = 3;
  options.Tisk_Majitele = true;
  options.Tisk_Druh_maj = true;
  options.Misto_Dilce_Porost = true;
  options.Tisk_OLH = true;
  options.misto_Rev_polesi = true;
  Write();
  EXPECT_EQ(Shown(29, 10), "3/77");
  EXPECT_EQ(Shown(30, 69), "");  // no compartment
  EXPECT_EQ(Shown(30, 72), "a");
  EXPECT_EQ(Shown(4, 68), "");
  EXPECT_NE(Shown(4, 70), "");
  EXPECT_NE(Shown(3, 7), "");
  EXPECT_EQ(Shown(30, 51), "OLH:");
  options.Tisk_OLH = false;
  Write();
  EXPECT_EQ(Shown(17, 58), "Polesí:");
}

// A 250-character stand text takes three lines (38.25 points), 25.5 points
// more on the page: with a page of 300 points the second group then starts
// a new page.
TEST_F(ExcelBook, StandTextRowGrowsWithTheText) {
  Group("1", 2);
  Group("2", 2);
  for (size_t length : {0u, 250u}) {
    SCOPED_TRACE(length);
    ExcelBookRow = 28;
    page = 1;
    por->SetPOR_TEXT_Vse(std::string(length, 'x'));
    Write(99, 300);
    EXPECT_DOUBLE_EQ(Sheet().RowHeight(31), length ? 38.25 : 12.75);
    EXPECT_EQ(page, length ? 3 : 2);
  }
}

// A first group taller than the page stays on it; the second starts a new
// page with the header repeated and the next number, on the side the page
// side gives.
TEST_F(ExcelBook, NewPageRepeatsTheHeaderOnItsSide) {
  Group("1", 2);
  Group("2", 2);
  struct Case {
    int32_t side;
    bool firstLeft, secondLeft;
  };
  for (Case c : {Case{3, false, true}, Case{0, true, true}, Case{4, false, false}}) {
    SCOPED_TRACE(c.side);
    ExcelBookRow = 28;
    page = 1;
    Write(c.side, 50);
    EXPECT_EQ(page, 3);
    EXPECT_EQ(Shown(29, c.firstLeft ? 67 : 60), "1");
    EXPECT_EQ(Shown(29, c.firstLeft ? 6 : 72), "12");
    EXPECT_EQ(Sheet().HPageBreaks().count(43), 1u);  // after the first group
    EXPECT_EQ(Shown(43, c.secondLeft ? 67 : 60), "2");
    EXPECT_EQ(Shown(43, c.secondLeft ? 60 : 67), "");
    EXPECT_EQ(Shown(43, c.secondLeft ? 6 : 72), "12");
  }
}

// One storey: its captions cleared, no group total, "Por.sk.celkem:". Two
// storeys: their designations, "Etáž celkem:" and the group total.
TEST_F(ExcelBook, StoreysAndTotals) {
  auto* group = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
  Species(Storey(group, "1"), "SM");
  Write();
  EXPECT_EQ(Shown(35, 9), "");
  EXPECT_EQ(Shown(35, 15), "");
  EXPECT_EQ(Shown(35, 26), "");
  EXPECT_EQ(Shown(40, 9), "Por.sk.celkem:");
  EXPECT_EQ(ExcelBookRow, 41);

  Species(Storey(group, "2"), "BK");
  ExcelBookRow = 28;
  Write();
  EXPECT_NE(Shown(35, 9), "");
  EXPECT_EQ(Shown(35, 11), " 1 ");  // the storey code as the storey holds it, a text
  EXPECT_EQ(Shown(40, 9), "Etáž celkem:");
  EXPECT_EQ(Shown(41, 15), Shown(9, 15));  // the second storey's block keeps its captions
  EXPECT_EQ(Shown(41, 11), " 2 ");
  EXPECT_EQ(Shown(44, 15), "BK");
  EXPECT_EQ(Shown(46, 9), "Etáž celkem:");
  EXPECT_EQ(Shown(47, 9), "Por.sk.celkem:");
  EXPECT_EQ(ExcelBookRow, 48);
}

// Three species, the second with two damages, and five afforestation rows:
// five table rows, the empty row and the total.
TEST_F(ExcelBook, SpeciesDamagesAndAfforestationShareTableRows) {
  auto* group = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
  TEtaz* storey = Storey(group, "1");
  Species(storey, "SM");
  Damage(Species(storey, "BK"), "1");
  Damage(storey->GetDrevinaMN()->Current(), "2");
  Species(storey, "JD");
  for (const char* code : {"SM", "BK", "JD", "DB", "LP"}) Planting(storey, code);
  Write();
  const std::vector<std::vector<std::string>> rows = {
      // species, damage, afforestation kind, afforestation species
      {"SM", "", "U", "SM"}, {"BK", "1", "", "BK"}, {"", "2", "", "JD"}, {"JD", "", "", "DB"}, {"", "", "", "LP"},
      {"", "", "", ""}};
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = 38 + static_cast<int>(i);
    SCOPED_TRACE(row);
    EXPECT_EQ(Shown(row, 15), rows[i][0]);
    EXPECT_EQ(Shown(row, 34), rows[i][1]);
    EXPECT_EQ(Shown(row, 65), rows[i][2]);
    EXPECT_EQ(Shown(row, 67), rows[i][3]);
  }
  EXPECT_EQ(Shown(44, 9), "Por.sk.celkem:");
  EXPECT_EQ(Shown(44, 65), "U");
  EXPECT_EQ(ExcelBookRow, 45);
}

// The options that change cells of the rows: each case without and with it.
TEST_F(ExcelBook, OptionsOfTheRows) {
  auto* group = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
  TEtaz* storey = Storey(group, "1");
  TDrevina* species = Species(storey, "SM");
  species->SetPropValue("DR_ZAS_CEL", "100");
  species->SetPropValue("PROC_SOUS", "7");  // 7 m3 of dead wood
  species->SetPropValue("DR_KVAL", "B");
  storey->TV_P = 1.5;
  storey->TV_NAL = "1";
  storey->TV_POC = 2;
  struct Case {
    bool TBookOptions::*option;
    int row, col;
    const char *without, *with;
  };
  const Case cases[] = {
      {&TBookOptions::Tisk_0_v_Imisich, 38, 38, "", "0"},
      {&TBookOptions::Tisk_Kvality_Dreviny_Misto_Sousi, 38, 42, "7", "B"},
      {&TBookOptions::Tisk_Nasobnost, 40, 48, "1", "1 2"},
      {&TBookOptions::Tisk_Nasobnost_Zasahu, 40, 50, "1.5", "3"},
      {&TBookOptions::Tisk_Vymera, 30, 65, "", "0"},  // the measured area
  };
  for (const Case& c : cases) {
    for (bool on : {false, true}) {
      SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.col) + (on ? " with" : " without"));
      options = {};
      options.*c.option = on;
      ExcelBookRow = 28;
      Write();
      EXPECT_EQ(Shown(c.row, c.col), on ? c.with : c.without);
    }
  }
}

// The progress edit shows the group being written.
TEST_F(ExcelBook, ProgressShowsEachGroup) {
  ui::test::EnsureApplication();
  Group("1", 1);
  TPorostniSkupina* last = Group("2", 1);
  TEdit edit;
  ExcelBookWriteStand(&edit, por, page, 99, 400.5, options);
  EXPECT_EQ(edit.Text(), last->GetCeleOznaceni());
}

// The book of two stands saved and read back by openpyxl.
TEST_F(ExcelBook, OpenpyxlReadsTheBook) {
  rtl::test::TempDir dir;
  NamedGroup("1", 2);
  por->SetPOR_TEXT_Vse(std::string(150, 'x'));
  Write(3);
  Write(3);
  ExcelBookFinish();
  std::string file = dir.Path() + "kniha.xlsx";
  ExcelSaveAs(file);
  dir.Write("oracle.py", R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['List1']
print(ws['BT1'].value, ws['BH1'].value, ws['BQ2'].value, ws['BT2'].value, ws['K3'].value[:3], ws.row_dimensions[3].height)
print(ws['F15'].value, ws['BO15'].value, ws['O10'].value, ws['J25'].value, ws.row_dimensions[17].height)
print([b.id for b in ws.row_breaks.brk])
)");
  std::string got = rtl::test::RunCapture("/usr/bin/python3 " + dir.File("oracle.py") + " '" + file + "'");
  EXPECT_EQ(got,
            "12 1 3b a xxx 25.5\n"
            "12 2 SM0 SM1 25.5\n"
            "[14, 28]\n");
}

}  // namespace
