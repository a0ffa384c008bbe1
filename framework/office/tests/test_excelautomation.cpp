/*
 * Tests the workbook primitives against the real workbook layer, using a sample template opened as
 * a new workbook. Most tests build their own OpenedSample, so edits to cells do not carry over
 * from one to the next. The application factory, the clipboard and the dialog responder are
 * reached through global functions, so tests that use them must leave them as the others expect.
 * Expected messages are registered before the call that shows them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/ExcelAutomation.h"
#include "rtl/TestSupport.h"

namespace {

// Numbers are cut to whole ones, so 2.7 would read as "2"; other cells give their text, which is
// "" for an empty cell.
std::string CellText(office::Worksheet& sheet, int row, int column) {
  office::CellValue v = sheet.Cells(row, column).Value();
  return v.type == office::CellType::Number ? std::to_string(static_cast<int>(v.number)) : v.text;
}

// The application with the sample template opened as a new workbook.
struct OpenedSample {
  TExcelRef app, book, sheet;
  OpenedSample() {
    ExcelCreateApplication(app);
    ExcelWorkbooksOpen(app, SX_SAMPLE_XLTX, book);
    sheet = book.Sheet(1);
  }
  // The clipboard does not belong to the sample's objects, so it is emptied here to keep one
  // test's copy out of the next.
  ~OpenedSample() { office::ClearClipboard(); }
};

}  // namespace

TEST(ExcelAutomation, CreationFailureLeavesTheReferenceEmpty) {
  TExcelRef app;
  EXPECT_FALSE(VarIsAssigned(app));
  SetExcelApplicationFactory([]() -> std::shared_ptr<office::Application> { throw std::runtime_error("no Excel"); });
  ExcelCreateApplication(app);
  EXPECT_FALSE(VarIsAssigned(app));
  // Restores the default factory, both for the next line and for the tests that run later in the
  // same process.
  SetExcelApplicationFactory(nullptr);
  ExcelCreateApplication(app);
  EXPECT_TRUE(VarIsAssigned(app));
  // Creation alone does not show the application; ExcelWorkbooksOpen does.
  EXPECT_FALSE(app.Application().Visible);
}

TEST(ExcelAutomation, OpeningShowsTheApplicationAndAFailureItsMessage) {
  OpenedSample s;
  ASSERT_TRUE(VarIsAssigned(s.book));
  EXPECT_TRUE(s.app.Application().Visible);
  // A template opens as a new workbook.
  EXPECT_EQ(s.book.Workbook().FullName(), "");
  rtl::test::Responder().Expect(rtl::mrOk, "chybi.xlsx");
  // s.book still holds the sample here, so the check below proves that a failed open clears an
  // earlier reference.
  ExcelWorkbooksOpen(s.app, "/nikde/chybi.xlsx", s.book);
  EXPECT_FALSE(VarIsAssigned(s.book));
}

TEST(ExcelAutomation, NamedCells) {
  OpenedSample s;
  struct Case { const char* name; int row, column; };
  for (const Case& c : {Case{"LHC_KOD", 2, 2}, Case{"lhc_kod", 2, 2}, Case{"celkem", 7, 2}, Case{"radek", 5, 1},
                        Case{"chybi", 0, 0}}) {
    // Starting from -1 proves that the function itself writes the zeros for a missing name.
    int row = -1, column = -1;
    ExcelNameRowCol(s.book, c.name, row, column);
    EXPECT_EQ(row, c.row) << c.name;
    EXPECT_EQ(column, c.column) << c.name;
  }
  // Not a workbook: no name either.
  int row = -1, column = -1;
  ExcelNameRowCol(s.sheet, "LHC_KOD", row, column);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
}

TEST(ExcelAutomation, RowsAndRangesCopiedPastedInsertedMergedAndDeleted) {
  OpenedSample s;
  office::Worksheet& sheet = s.sheet.Worksheet();
  // Marks in column 6 tell the two rows apart after they have been moved.
  sheet.Cells(2, 6).SetValue("r2");
  sheet.Cells(3, 6).SetValue("r3");

  ExcelCopyRowRange(s.sheet, 2, 3);
  ExcelPasteAtRow(s.sheet, 10);
  EXPECT_EQ(CellText(sheet, 10, 1), "LHC:");
  EXPECT_EQ(CellText(sheet, 10, 6), "r2");
  EXPECT_EQ(CellText(sheet, 11, 6), "r3");
  EXPECT_TRUE(sheet.Cells(10, 1).GetStyle().font.bold);

  // The new row 10 pushes the pasted rows down to 11 and 12; deleting it brings them back to 10
  // and 11.
  ExcelInsertRow(s.sheet, 10);
  EXPECT_EQ(CellText(sheet, 10, 6), "");
  EXPECT_EQ(CellText(sheet, 11, 6), "r2");
  EXPECT_EQ(CellText(sheet, 12, 6), "r3");
  ExcelDeleteRow(s.sheet, 10);
  EXPECT_EQ(CellText(sheet, 10, 6), "r2");

  ExcelCopyRange(s.sheet, 2, 6, 3, 6);
  ExcelPasteAtCell(s.sheet, 20, 8);
  EXPECT_EQ(CellText(sheet, 20, 8), "r2");
  EXPECT_EQ(CellText(sheet, 21, 8), "r3");
  // Column 10 lies just right of the deleted columns 8 and 9. If the cells closed up sideways,
  // this text would move to column 8.
  sheet.Cells(20, 10).SetValue("right");
  ExcelDeleteRange(s.sheet, 20, 8, 20, 9);  // a block wider than tall: the cells below move up
  EXPECT_EQ(CellText(sheet, 20, 8), "r3");
  EXPECT_EQ(CellText(sheet, 20, 10), "right");

  ExcelMergeRange(s.sheet, 30, 1, 31, 3);
  bool merged = false;
  for (const office::CellRect& r : sheet.MergedAreas()) merged |= r == office::CellRect{30, 1, 31, 3};
  EXPECT_TRUE(merged);

  ExcelDeleteRowRange(s.sheet, 10, 11);
  EXPECT_EQ(CellText(sheet, 10, 6), "");
  // Only the four catching primitives swallow failures.
  EXPECT_THROW(ExcelInsertRow(TExcelRef(), 1), office::EOfficeError);
}

TEST(ExcelAutomation, CopyBlockToAnotherSheetAndItsFailure) {
  OpenedSample s;
  s.book.Workbook().AddWorksheet("Druhy");
  TExcelRef target = s.book.Sheet("Druhy");
  // The block moves up two rows and right one column: cell (4, 4) lands on (2, 5) and cell (5, 2)
  // on (3, 3).
  ExcelCopyBlock(s.sheet, 4, 1, 5, 4, target, 2, 2);
  office::Worksheet& t = target.Worksheet();
  EXPECT_EQ(CellText(t, 2, 2), "Dřevina");
  EXPECT_EQ(CellText(t, 2, 5), "Podíl plochy");
  EXPECT_TRUE(t.Cells(2, 2).GetStyle().font.bold);
  EXPECT_EQ(t.Cells(3, 3).GetStyle().numberFormat, "0.00");

  rtl::test::Responder().Expect(rtl::mrOk, "  srow1=1  scol1=1  srow2=2  scol2=2  drow=3  dcol=4");
  // The empty target raises inside the primitive, which must turn it into the message with all six
  // coordinates.
  ExcelCopyBlock(s.sheet, 1, 1, 2, 2, TExcelRef(), 3, 4);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

TEST(ExcelAutomation, ClosingTheLastWorkbookHidesTheApplication) {
  OpenedSample s;
  TExcelRef second;
  // The same template opened twice gives two separate workbooks, so closing the first leaves one
  // open and the application visible.
  ExcelWorkbooksOpen(s.app, SX_SAMPLE_XLTX, second);
  ASSERT_TRUE(VarIsAssigned(second));
  ExcelCloseWorkbook(s.app, s.book);
  EXPECT_TRUE(s.app.Application().Visible);
  EXPECT_EQ(s.app.Application().WorkbookCount(), 1);
  ExcelCloseWorkbook(s.app, second);
  EXPECT_FALSE(s.app.Application().Visible);
}
