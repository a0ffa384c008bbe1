#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "TemplateSource.h"
#include "forest/PlanHierarchy.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/StatisticsServices.h"

namespace {

// The view over a forest unit as the helper sees it: published properties
// read by name. Its reading of "VADNY" fails.
class TPrezCeleDouble : public TElement {
  SX_CLASS(TPrezCeleDouble)
 public:
  TLHC* unit = nullptr;
  int32_t GetLHC_KOD() { return unit->LHC_KOD; }
  std::string GetLHC_NAZ() { return unit->LHC_NAZ; }
  std::string GetVADNY() { throw std::runtime_error("nelze"); }
};

// The test template: texts, numbers, a template row with a merge and its
// own height, names above and below it, a page break.
const std::vector<std::string> kPokusSource = {
    "sheet List1",
    "style bold font \"Arial\" size 10 bold",
    "style num font \"Arial\" size 10 format \"0.00\"",
    "height 3 20",
    "height 4 30",
    "cell A1 \"LHC:  201001\"",
    "cell D2 \"původní\"",
    "cell A3 \"Řádek\" bold",
    "cell B3 1.5 num",
    "merge C3:D3",
    "cell A4 \"Konec\"",
    "cell B9 \"pod\"",
    "cell A100 \"dole\"",
    "name LHC_KOD B2",
    "name lhc_kod__x C2",
    "name cizi D2",
    "name LHC_NAZ E2",
    "name VADNY F2",
    "name radek 3:3",
    "name konec A4",
    "name celkem A150",
    "break 10",
};

std::string Utf8(const std::string& cp1250) { return rtl::Cp1250ToUtf8(cp1250); }

office::Worksheet& Sheet() { return ExcelCurrentWorkbook.Sheet(std::string("List1")).Worksheet(); }

office::CellValue At(int row, int col) { return Sheet().Cells(row, col).Value(); }

struct ExcelHelper : ::testing::Test {
  rtl::test::TempDir dir;
  std::string program = dir.Path() + "program/";

  void SetUp() override {
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelApplicationFactory(nullptr);
    // The program folder holds our template under a name in another case.
    SetExcelProgramFolder(program);
    std::vector<std::string> lines;
    for (const std::string& l : kPokusSource) lines.push_back(Utf8(l));
    std::filesystem::create_directories(program + "sablony");
    xltx::BuildTemplate(lines)->SaveAs(program + "sablony/pokus.xltx");
  }
  void TearDown() override {
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelApplicationFactory(nullptr);
    SetExcelProgramFolder("");
    SetPrezCeleFactory(nullptr);
    office::ClearClipboard();
  }
  void OpenPokus(bool visible = false) {
    ExcelOpenWorkbook(ExcelTemplateName("sablony", "Pokus"), visible);
    ASSERT_TRUE(VarIsAssigned(ExcelCurrentWorkbook));
  }
};

}  // namespace

const TClassInfo& TPrezCeleDouble::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPrezCeleDouble>("TPrezCeleDouble", &TElement::StaticClass(), "Tests")
                                     .read("LHC_KOD", &TPrezCeleDouble::GetLHC_KOD)
                                     .read("LHC_NAZ", &TPrezCeleDouble::GetLHC_NAZ)
                                     .read("VADNY", &TPrezCeleDouble::GetVADNY);
  return info;
}

TEST_F(ExcelHelper, FileNamesOfTheSystemAndOurs) {
  EXPECT_EQ(ExcelTemplateName("sablonyKnih", "Kniha"), program + "sablonyKnih\\Kniha.xlt");
  struct Case { const char* given; const char* kept; };
  for (const Case& c : {Case{"d\\vypocty\\Pokus.xls", "d\\vypocty\\Pokus.xlsx"}, Case{"s\\A.XLT", "s\\A.xltx"},
                        Case{"d\\vypocty\\zzz", "d\\vypocty\\zzz.xlsx"}, Case{"a.xlsx", "a.xlsx"},
                        Case{"s/a.xltx", "s/a.xltx"}})
    EXPECT_EQ(ExcelFileName(c.given), c.kept) << c.given;

  // The templates the build makes, in the program folder's "sablony".
  SetExcelProgramFolder(SX_BUILD_DATA);
  ExcelOpenWorkbook(ExcelTemplateName("sablony", "UKAZKA"), false);
  ASSERT_TRUE(VarIsAssigned(ExcelCurrentWorkbook));
  int row = 0, col = 0;
  ExcelNameRowCol(ExcelCurrentWorkbook, "LHC_KOD", row, col);
  EXPECT_EQ(row, 2);
}

TEST_F(ExcelHelper, OneApplicationMadeAnewOnlyWhenItHasNoWorkbook) {
  EXPECT_FALSE(VarIsAssigned(ExcelApplication));
  OpenPokus();  // Pokus.xlt is found as pokus.xltx
  office::Application* first = &ExcelApplication.Application();
  EXPECT_FALSE(first->Visible);
  EXPECT_EQ(At(1, 1).text, "LHC:  201001");

  // A workbook is open: the same application, visible when asked.
  office::Workbook* firstBook = &ExcelCurrentWorkbook.Workbook();
  ExcelOpenWorkbook(ExcelTemplateName("sablony", "POKUS"), true);
  EXPECT_EQ(&ExcelApplication.Application(), first);
  EXPECT_NE(&ExcelCurrentWorkbook.Workbook(), firstBook);
  EXPECT_TRUE(first->Visible);
  EXPECT_EQ(first->WorkbookCount(), 2);
  ExcelOpenNextWorkbook(ExcelTemplateName("sablony", "pokus"));
  EXPECT_EQ(first->WorkbookCount(), 3);

  // Closing touches no file and leaves the current workbook as it was.
  std::string before;
  rtl::ReadFileBytes(program + "sablony/pokus.xltx", before);
  TExcelRef last = ExcelCurrentWorkbook;
  ExcelCloseAllWorkbooks();
  EXPECT_EQ(first->WorkbookCount(), 0);
  EXPECT_FALSE(first->Visible);
  EXPECT_TRUE(VarIsAssigned(ExcelCurrentWorkbook));
  EXPECT_TRUE(ExcelCurrentWorkbook.Workbook().IsClosed());
  std::string after;
  rtl::ReadFileBytes(program + "sablony/pokus.xltx", after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program + "sablony"),
                          std::filesystem::directory_iterator()), 1);

  // No workbook left: the next open makes a new application.
  std::shared_ptr<office::Application> keep;
  SetExcelApplicationFactory([&] { return keep = std::make_shared<office::Application>(); });
  OpenPokus();
  EXPECT_EQ(&ExcelApplication.Application(), keep.get());
  EXPECT_EQ(keep->WorkbookCount(), 1);
}

TEST_F(ExcelHelper, NoApplicationAndFilesThatCannotBeOpened) {
  SetExcelApplicationFactory([]() -> std::shared_ptr<office::Application> { throw std::runtime_error("no"); });
  rtl::test::Responder().Expect(rtl::mrOk, "chybí excel");
  ExcelOpenWorkbook(ExcelTemplateName("sablony", "Pokus"), false);
  EXPECT_FALSE(VarIsAssigned(ExcelApplication));
  EXPECT_THROW(ExcelSetText(1, 1, "x"), office::EOfficeError);
  EXPECT_THROW(ExcelCloseAllWorkbooks(), office::EOfficeError);

  // A template that is missing ends the command with its file name, and no
  // workbook is current, so nothing lands in the workbook opened before.
  SetExcelApplicationFactory(nullptr);
  OpenPokus();
  try {
    ExcelOpenWorkbook(ExcelTemplateName("sablony", "Chybi"), false);
    ADD_FAILURE() << "a missing template opened";
  } catch (const EWorkbookMissing& e) {
    EXPECT_NE(std::string(e.what()).find("Chybí šablona sešitu"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Chybi.xltx"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(VarIsAssigned(ExcelCurrentWorkbook));
  EXPECT_THROW(ExcelSetText(1, 1, "x"), office::EOfficeError);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(ExcelHelper, SavingToVypocty) {
  OpenPokus();
  std::string data = dir.Path() + "data";
  ExcelSaveToVypocty(data, "Pokus");  // the folder is made
  ASSERT_TRUE(std::filesystem::is_regular_file(data + "/vypocty/Pokus.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(data + "/vypocty/Pokus.xls"));
  ExcelSetText(1, 1, "nový");
  ExcelSaveToVypocty(data, "Pokus");  // the old file is replaced
  EXPECT_EQ(office::Workbook::Load(data + "/vypocty/Pokus.xlsx")->Worksheets(1).Cells(1, 1).Value().text, "nový");

  // A folder of that name: the message with the full name, nothing raised.
  std::filesystem::create_directories(data + "/vypocty/Slozka.xlsx");
  rtl::test::Responder().Expect(rtl::mrOk, "Nepodařilo se uložení do souboru " + rtl::ShownPath(data) + "/vypocty/Slozka.xlsx");
  ExcelSaveToVypocty(data, "Slozka");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  if (geteuid() != 0) {
    std::filesystem::create_directories(dir.Path() + "ro/vypocty");
    std::filesystem::permissions(dir.Path() + "ro/vypocty", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
    rtl::test::Responder().Expect(rtl::mrOk, "Nepodařilo se uložení do souboru " + rtl::ShownPath(dir.Path()) + "ro/vypocty/X.xlsx");
    ExcelSaveToVypocty(dir.Path() + "ro", "X");
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    std::filesystem::permissions(dir.Path() + "ro/vypocty", std::filesystem::perms::owner_all);
  }
  // ExcelSaveAs itself raises.
  EXPECT_THROW(ExcelSaveAs(data + "\\vypocty\\Slozka.xls"), office::EOfficeError);
}

TEST_F(ExcelHelper, OnlyPlainDecimalNumbersBecomeNumbers) {
  OpenPokus();
  char separator = rtl::DecimalSeparator();
  rtl::SetDecimalSeparator(',');
  struct Case { const char* text; office::CellType type; double number; const char* stored; };
  const Case cases[] = {
      {"12", office::CellType::Number, 12, ""},
      {"-3", office::CellType::Number, -3, ""},
      {"0", office::CellType::Number, 0, ""},
      {"5,47", office::CellType::Number, 5.47, ""},
      {"2,50", office::CellType::Number, 2.5, ""},
      {"0,5", office::CellType::Number, 0.5, ""},
      // Designations, codes, dates and anything around a number stay as passed.
      {"1e1", office::CellType::Text, 0, "1e1"},
      {"16E2", office::CellType::Text, 0, "16E2"},
      {"007", office::CellType::Text, 0, "007"},
      {"-01", office::CellType::Text, 0, "-01"},
      {" 12", office::CellType::Text, 0, " 12"},
      {"10 ", office::CellType::Text, 0, "10 "},
      {"+5", office::CellType::Text, 0, "+5"},
      {"5,", office::CellType::Text, 0, "5,"},
      {",5", office::CellType::Text, 0, ",5"},
      {"1,2,3", office::CellType::Text, 0, "1,2,3"},
      {"-", office::CellType::Text, 0, "-"},
      {"1.5.2021", office::CellType::Text, 0, "1.5.2021"},
      {"01.01.2010", office::CellType::Text, 0, "01.01.2010"},
      {"2021-01-01", office::CellType::Text, 0, "2021-01-01"},
      {"5.47", office::CellType::Text, 0, "5.47"},
      {"'7", office::CellType::Text, 0, "'7"},
      {"7A", office::CellType::Text, 0, "7A"},
      {"=1+1", office::CellType::Text, 0, "=1+1"},
      {"=A1", office::CellType::Text, 0, "=A1"},
      {"", office::CellType::Empty, 0, ""},
  };
  // Each text written three ways, in a row of its own, then read back from the saved file.
  int row = 20;
  for (const Case& c : cases) {
    ExcelSetText(row, 2, c.text);
    ExcelSetFormula(row, 3, c.text);
    ExcelWriteAtName("konec", row - 4, 3, c.text);
    ++row;
  }
  ExcelSaveToVypocty(dir.Path() + "data", "Texty");
  std::unique_ptr<office::Workbook> back = office::Workbook::Load(dir.Path() + "data/vypocty/Texty.xlsx");
  office::Worksheet& read = back->Worksheets("List1");
  row = 20;
  for (const Case& c : cases) {
    for (int col : {2, 3, 4}) {
      EXPECT_EQ(read.Cells(row, col).Value(), (office::CellValue{c.type, c.number, c.stored})) << c.text << " col " << col;
      EXPECT_EQ(read.Cells(row, col).Formula(), "") << c.text;
    }
    ++row;
  }
  rtl::SetDecimalSeparator(separator);

  ExcelSetFormulaNumber(5, 1, 3.25);
  EXPECT_EQ(At(5, 1).number, 3.25);
  // SkipZero leaves the template's value below 0.00001.
  struct NumberCase { bool skip; double value; double stays; };
  for (const NumberCase& n : {NumberCase{true, 0.000009, 1.5}, NumberCase{true, -0.000009, 1.5},
                              NumberCase{true, 0.00002, 0.00002}, NumberCase{false, 0, 0}}) {
    Sheet().Cells(3, 2).SetValue(1.5);
    ExcelSetNumber(3, 2, n.skip, n.value);
    EXPECT_EQ(At(3, 2).number, n.stays) << n.value;
  }
}

TEST_F(ExcelHelper, RowsHeightsAndCopies) {
  OpenPokus();
  EXPECT_EQ(ExcelRowsHeight(5, 4), 0);
  const double standard = Sheet().StandardHeight();
  EXPECT_EQ(ExcelRowsHeight(3, 5), 20 + 30 + standard);

  double height = 1;
  ExcelCopyRows(3, 4, 20, false, height);  // only the heights
  EXPECT_EQ(height, 51);
  EXPECT_EQ(At(20, 1).type, office::CellType::Empty);
  ExcelCopyRows(3, 4, 20, true, height);
  EXPECT_EQ(height, 101);
  EXPECT_EQ(At(20, 1).text, "Řádek");
  EXPECT_TRUE(Sheet().Cells(20, 1).GetStyle().font.bold);
  EXPECT_EQ(Sheet().RowHeight(20), 20);
  EXPECT_EQ(Sheet().RowHeight(21), 30);
  EXPECT_TRUE(Sheet().Cells(20, 3).MergeCells());

  height = 0;
  ExcelCopyRangeToCell(3, 1, 3, 2, 30, 5, false, height);
  EXPECT_EQ(At(30, 5).type, office::CellType::Empty);
  ExcelCopyRangeToCell(3, 1, 3, 2, 30, 5, true, height);
  EXPECT_EQ(height, 40);
  EXPECT_EQ(At(30, 6).number, 1.5);
  EXPECT_EQ(Sheet().Cells(30, 6).GetStyle().numberFormat, "0.00");

  double total = 100;
  ExcelSetRowHeight(6, false, total, ExcelNewHeight{25}, ExcelOldHeight{10});
  EXPECT_EQ(total, 115);
  EXPECT_EQ(Sheet().RowHeight(6), standard);
  ExcelSetRowHeight(6, true, total, ExcelNewHeight{25}, ExcelOldHeight{10});
  EXPECT_EQ(total, 130);
  EXPECT_EQ(Sheet().RowHeight(6), 25);

  ExcelCopyRowCells(3, 40);
  EXPECT_EQ(At(40, 2).number, 1.5);
  // The copy that fails shows the coordinates; a failure around it its own text.
  rtl::test::Responder().Expect(rtl::mrOk, "  srow1=3  scol1=1  srow2=4  scol2=2  drow=1048576  dcol=1");
  ExcelCopyCellBlock(3, 1, 4, 2, 1048576, 1);
  ExcelCurrentWorkbook.Clear();
  rtl::test::Responder().Expect(rtl::mrOk, "chyba v kopirujVExceluZem");
  ExcelCopyRowCells(3, 40);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST_F(ExcelHelper, DeletingRowsMovesRowAndNames) {
  OpenPokus();
  int row = 140;
  int used = Sheet().UsedRows();
  ExcelDeleteRows(1, 28, row);
  EXPECT_EQ(row, 112);
  int r = 0, c = 0;
  ExcelNameRowCol(ExcelCurrentWorkbook, "celkem", r, c);
  EXPECT_EQ(r, 122);
  EXPECT_EQ(Sheet().UsedRows(), used - 28);
  EXPECT_EQ(At(72, 1).text, "dole");
  EXPECT_TRUE(Sheet().HPageBreaks().empty());  // the break at 10 went with its rows
}

TEST_F(ExcelHelper, NamedCellsAndRows) {
  OpenPokus();
  ExcelSetNamedCell("lhc_KOD", "abc");
  EXPECT_EQ(At(2, 2).text, "abc");
  ExcelWriteNumberAtName("LHC_KOD", 3, 1, 4.5);
  EXPECT_EQ(At(5, 3).number, 4.5);
  ExcelSolidBottomBorderAtName("konec", 0, 1, ExcelBorderWeight{-4138}, 3);
  for (int col = 2; col <= 4; ++col)
    EXPECT_EQ(Sheet().Cells(4, col).GetStyle().bottom.line, office::BorderLine::Medium);
  EXPECT_EQ(Sheet().Cells(4, 5).GetStyle().bottom.line, office::BorderLine::None);

  // A new row at "radek" has the format of the row above; names, merges and breaks move down.
  ExcelInsertRowAtName("radek");
  int r = 0, c = 0;
  ExcelNameRowCol(ExcelCurrentWorkbook, "radek", r, c);
  EXPECT_EQ(r, 4);
  ExcelNameRowCol(ExcelCurrentWorkbook, "konec", r, c);
  EXPECT_EQ(r, 5);
  EXPECT_TRUE(Sheet().Cells(4, 3).MergeCells());
  EXPECT_EQ(*Sheet().HPageBreaks().begin(), 11);
  ExcelDeleteRowAtName("radek");
  ExcelNameRowCol(ExcelCurrentWorkbook, "konec", r, c);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(At(4, 1).text, "Konec");
  // Its only row deleted, the name is gone; no name is left pointing at #REF!.
  EXPECT_EQ(ExcelCurrentWorkbook.Workbook().FindName("radek"), nullptr);
  ExcelDeleteRowAtName("konec");
  EXPECT_EQ(ExcelCurrentWorkbook.Workbook().FindName("konec"), nullptr);
  for (const office::DefinedName& n : ExcelCurrentWorkbook.Workbook().Names())
    EXPECT_EQ(n.refersTo.find("#REF!"), std::string::npos) << n.name;

  // A missing name: row 0 and column 0, which the cell operation refuses.
  EXPECT_THROW(ExcelSetNamedCell("chybi", "x"), office::EOfficeError);
  EXPECT_THROW(ExcelWriteAtName("chybi", 0, 1, "x"), office::EOfficeError);
  EXPECT_THROW(ExcelInsertRowAtName("chybi"), office::EOfficeError);
}

// A text filled into a named cell that wraps is shown whole: a list of
// species too long for the merged cell is parted after its commas and its row
// grows to the lines; a short one stays on the row as it is. A cell that does
// not wrap gets the text as it is.
TEST_F(ExcelHelper, ANamedCellThatWrapsShowsAListWhole) {
  OpenPokus();
  office::Worksheet& ws = Sheet();
  ws.GetRange(ws.Cells(7, 2), ws.Cells(7, 5)).Merge();
  ws.Cells(7, 2).SetWrapText(true);
  ExcelCurrentWorkbook.Workbook().AddName("ZkrUznDr", "List1!$B$7");
  ExcelCurrentWorkbook.Workbook().AddName("rovne", "List1!$B$8");
  const double rowHeight = ws.RowHeight(7);

  ExcelSetNamedCell("ZkrUznDr", "SM,BK,JD");
  EXPECT_EQ(At(7, 2).text, "SM,BK,JD");
  EXPECT_EQ(ws.RowHeight(7), rowHeight);

  std::string list;
  for (int i = 0; i < 40; ++i) list += (i ? "," : "") + std::string(i % 2 ? "BK" : "SMP");
  ExcelSetNamedCell("ZkrUznDr", list);
  const std::string shown = At(7, 2).text;
  std::string joined = shown;
  std::erase(joined, '\n');
  EXPECT_EQ(joined, list);
  const int lines = static_cast<int>(std::count(shown.begin(), shown.end(), '\n')) + 1;
  EXPECT_GT(lines, 1);
  double width = 0;
  for (int c = 2; c <= 5; ++c) width += ws.ColumnWidth(c);
  EXPECT_EQ(office::WrappedLineCount(shown, width, office::Font()), lines);
  EXPECT_DOUBLE_EQ(ws.RowHeight(7), lines * 12.75);

  ExcelSetNamedCell("rovne", list);
  EXPECT_EQ(At(8, 2).text, list);
}

TEST_F(ExcelHelper, NamesFilledFromTheView) {
  OpenPokus();
  EXPECT_THROW(ExcelFillNamesFromView(nullptr, nullptr), Exception);  // no view installed

  std::unique_ptr<TLHC> unit{new TLHC};
  unit->LHC_KOD = 201001;
  unit->LHC_NAZ = "=HYPERLINK(\"x\")";
  TLHC* seen = nullptr;
  SetPrezCeleFactory([&](TLHC* u, TUznanePorostyMN*) -> std::unique_ptr<TElement> {
    seen = u;
    auto view = std::make_unique<TPrezCeleDouble>();
    view->unit = u;
    return view;
  });
  // A name whose cell cannot be found fails alone; the names after it are filled.
  ExcelCurrentWorkbook.Workbook().AddName("LHC_KOD__a", "#REF!");
  ExcelFillNamesFromView(unit.get(), nullptr);
  EXPECT_EQ(seen, unit.get());
  EXPECT_EQ(At(2, 2), (office::CellValue{office::CellType::Number, 201001, {}}));  // LHC_KOD
  EXPECT_EQ(At(2, 3), (office::CellValue{office::CellType::Number, 201001, {}}));  // lhc_kod__x
  EXPECT_EQ(At(2, 4).text, "původní");  // cizi: no property of the view
  EXPECT_EQ(At(2, 5).text, "=HYPERLINK(\"x\")");           // a text, never a formula
  EXPECT_EQ(At(2, 6).text, "Err Value");  // VADNY: the registry's text for a getter that fails
  EXPECT_EQ(At(3, 1).text, "Řádek");     // radek: whole rows, no property
}

TEST_F(ExcelHelper, NamesFilledFromTheUnitsView) {
  OpenPokus();
  std::unique_ptr<TLHC> unit{new TLHC};
  unit->LHC_KOD = 201001;
  InstallStatisticsServices();
  ExcelFillNamesFromView(unit.get(), nullptr);
  EXPECT_EQ(At(2, 2), (office::CellValue{office::CellType::Number, 201001, {}}));  // LHC_KOD
  EXPECT_EQ(At(2, 4).text, "původní");  // cizi: no property of the view
}

// Every operation on one workbook, saved where the statistics go, and read
// back by openpyxl. openpyxl of this system reads rich texts as plain ones, so
// the runs are read from the shared strings by the script itself.
TEST_F(ExcelHelper, OpenpyxlReadsWhatTheOperationsWrote) {
  OpenPokus();
  ExcelSaveToVypocty(dir.Path() + "data", "zzz");
  // Rows first: the copied row 3 at 12, a row at "radek" (rows from 3 move
  // down one), rows 20 and 21 gone (rows below move up two).
  double height = 0;
  ExcelCopyRows(3, 3, 12, true, height);
  ExcelInsertRowAtName("radek");
  int row = 0;
  ExcelDeleteRows(20, 21, row);
  ExcelAddPageBreak(30, 1);
  ExcelSetText(1, 2, "12");
  ExcelSetText(1, 3, "=1+1");
  ExcelSetFormulaNumber(1, 4, 2.5);
  ExcelSetNumber(4, 2, true, 0.000009);  // the template's 1.5 stays
  ExcelSetCellFont(1, 1, 5, 200, "Arial", 8, "Tučné");
  ExcelSetCellColour(38, 6, 1, 210, 126, 21);
  ExcelMergeCells(7, 1, 7, 3);
  ExcelDottedBottomBorder(8, 1, ExcelBorderWeight{2}, 2);
  ExcelSolidBottomBorder(8, 3, ExcelBorderWeight{-4138}, 1);
  ExcelSolidBottomBorder(8, 5, ExcelBorderWeight{2}, 0);
  ExcelDeleteCells(10, 2, 10, 2);
  ExcelSaveToVypocty(dir.Path() + "data", "Pokus");
  std::string file = dir.Path() + "data/vypocty/Pokus.xlsx";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.Path() + "data/vypocty/zzz.xlsx"));

  dir.Write("oracle.py", R"(import sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
sst = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml'))
for si in sst.findall('m:si', ns):
    if si.find('m:r', ns) is None: continue
    out = []
    for r in si.findall('m:r', ns):
        pr = r.find('m:rPr', ns)
        f = 'cell'
        if pr is not None:
            f = '%s %s %s %s' % (pr.find('m:rFont', ns).get('val'), pr.find('m:sz', ns).get('val'),
                                 'bold' if pr.find('m:b', ns) is not None else 'regular',
                                 'auto' if pr.find('m:color', ns).get('auto') == '1' else 'colour')
        out.append('[%s|%s]' % (r.find('m:t', ns).text, f))
    print('runs', ''.join(out))
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['List1']
for a in ('A1', 'B1', 'C1', 'D1', 'B4', 'A13', 'B13', 'A5', 'B10', 'A99'):
    print(a, repr(ws[a].value), ws[a].data_type)
f = ws['A6'].fill
print('fill', f.patternType, f.fgColor.indexed, wb._colors[f.fgColor.indexed][-6:])
for a in ('A8', 'B8', 'C8', 'D8', 'E8'):
    print('bottom', a, ws[a].border.bottom.style)
print('merges', sorted(str(m) for m in ws.merged_cells.ranges))
print('heights', ws.row_dimensions[4].height, ws.row_dimensions[5].height, ws.row_dimensions[13].height)
print('breaks', [b.id for b in ws.row_breaks.brk])
print('names', sorted((d.name, d.attr_text) for d in wb.defined_names.definedName))
)");
  std::string got = rtl::test::RunCapture(std::string(SX_PYTHON) + " " + dir.File("oracle.py") + " '" + file + "'");
  EXPECT_EQ(got, Utf8("runs [LHC:|cell][  201001|Arial 8 bold auto]\n"
                      "A1 'LHC:  201001' s\n"
                      "B1 12 n\n"
                      "C1 '=1+1' s\n"
                      "D1 2.5 n\n"
                      "B4 1.5 n\n"
                      "A13 'Řádek' s\n"
                      "B13 1.5 n\n"
                      "A5 'Konec' s\n"
                      "B10 None n\n"
                      "A99 'dole' s\n"
                      "fill solid 45 D27E15\n"
                      "bottom A8 dotted\n"
                      "bottom B8 dotted\n"
                      "bottom C8 medium\n"
                      "bottom D8 None\n"
                      "bottom E8 None\n"
                      "merges ['A7:C7', 'C13:D13', 'C4:D4']\n"
                      "heights 20.0 30.0 20.0\n"
                      "breaks [10, 29]\n"
                      "names [('LHC_KOD', 'List1!$B$2'), ('LHC_NAZ', 'List1!$E$2'), ('VADNY', 'List1!$F$2'), "
                      "('celkem', 'List1!$A$149'), ('cizi', 'List1!$D$2'), ('konec', 'List1!$A$5'), "
                      "('lhc_kod__x', 'List1!$C$2'), ('radek', 'List1!$4:$4')]\n"));
}
