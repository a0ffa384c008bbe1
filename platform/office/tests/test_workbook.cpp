/*
 * Exercises the spreadsheet object model: typed input, addresses, styles, sheets, names, palette
 * and the application's list of open workbooks. Tests build their own Workbook or Application,
 * reach cells through ranges taken from a worksheet, and expect EOfficeError from refused calls.
 * The decimal separator is the exception to that isolation, as it is set through rtl and not on a
 * workbook. Only the template test writes files, inside a temporary directory.
 */
#include <gtest/gtest.h>

#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace office;

TEST(Workbook, TextsAreTakenAsTypedInput) {
  // Must come before the values are typed: with a comma, "12,50" becomes 12.5 and "12.5" stays
  // text.
  rtl::SetDecimalSeparator(',');
  Workbook book;
  Worksheet& ws = book.Worksheets("list1");
  struct Case {
    const char* typed;
    CellType type;
    double number;
    const char* text;
  } cases[] = {
      {"12", CellType::Number, 12, ""},
      {"12,50", CellType::Number, 12.5, ""},
      {" -3 ", CellType::Number, -3, ""},
      {"1E3", CellType::Number, 1000, ""},
      {"12.5", CellType::Text, 0, "12.5"},  // not the decimal separator here
      {"'0042", CellType::Text, 0, "0042"},
      {"abc", CellType::Text, 0, "abc"},
      {"=1+2", CellType::Number, 3, ""},
      {"=", CellType::Text, 0, "="},
  };
  int row = 1;
  for (const Case& c : cases) {
    ws.Cells(row, 1).SetValue(c.typed);
    // Value gives a formula's result, not its source: "=1+2" reads as the number 3.
    CellValue v = ws.Cells(row, 1).Value();
    // All three fields are compared, so the one not in use must be neutral: 0 beside a text, an
    // empty text beside a number.
    EXPECT_EQ(v.type, c.type) << c.typed;
    EXPECT_EQ(v.number, c.number) << c.typed;
    EXPECT_EQ(v.text, c.text) << c.typed;
    ++row;
  }
  // An empty text clears the value and keeps the format.
  ws.Cells(1, 1).SetBold(true);
  ws.Cells(1, 1).SetValue("");
  EXPECT_EQ(ws.Cells(1, 1).Value().type, CellType::Empty);
  EXPECT_TRUE(ws.Cells(1, 1).GetStyle().font.bold);
}

TEST(Workbook, AddressesOutsideTheSheetRaise) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  EXPECT_THROW(ws.Cells(0, 1), EOfficeError);
  EXPECT_THROW(ws.Cells(1, 0), EOfficeError);
  EXPECT_THROW(ws.Cells(MaxRows + 1, 1), EOfficeError);
  EXPECT_THROW(ws.GetRange("A1:"), EOfficeError);
  EXPECT_THROW(book.Worksheets("List2"), EOfficeError);
  EXPECT_THROW(book.Worksheets(2), EOfficeError);
  // Corners are row before column: D5 ends the rectangle as 5, 4. Column letters may be lower
  // case.
  EXPECT_EQ(ws.GetRange("b2:D5").Rect(), (CellRect{2, 2, 5, 4}));
  // Letters count in base 26 without a zero: 24 * 676 + 6 * 26 + 4 = 16384, hence X, F, D.
  EXPECT_EQ(ColumnName(16384), "XFD");
  EXPECT_EQ(ColumnName(27), "AA");
}

TEST(Workbook, StylesAreSharedAndChangedPerProperty) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  Range r = ws.Cells(1, 1, 3, 3);
  r.SetFontName("Arial CE");
  r.SetBold(true);
  // Changes one property of one cell; B2 must keep the bold it got with the whole block.
  ws.Cells(2, 2).SetItalic(true);
  EXPECT_EQ(ws.FindCell(1, 1)->style, ws.FindCell(3, 3)->style);
  EXPECT_NE(ws.FindCell(1, 1)->style, ws.FindCell(2, 2)->style);
  EXPECT_EQ(ws.Cells(3, 3).GetStyle().font.name, "Arial CE");
  EXPECT_TRUE(ws.Cells(2, 2).GetStyle().font.italic);
  EXPECT_TRUE(ws.Cells(2, 2).GetStyle().font.bold);
  // An outline edge belongs to the cells along that side only.
  r.SetBorder(Range::Edge::Bottom, {BorderLineFromExcel(1, 4), Color::Automatic()});
  // The block is A1:C3, so B3 lies on its bottom side and B2 inside it.
  EXPECT_EQ(ws.Cells(3, 2).GetStyle().bottom.line, BorderLine::Thick);
  EXPECT_EQ(ws.Cells(2, 2).GetStyle().bottom.line, BorderLine::None);
  EXPECT_EQ(BorderLineFromExcel(-4118, 2), BorderLine::Dotted);
  EXPECT_EQ(BorderLineFromExcel(1, 3), BorderLine::Medium);
}

TEST(Workbook, SheetsAddCopyRenameDelete) {
  Workbook book;
  Worksheet& first = book.Worksheets(1);
  first.Cells(1, 1).SetValue(5.0);
  // Both references are used after sheets are added, so a sheet must not move in memory when the
  // list grows.
  Worksheet& second = book.AddWorksheet();
  EXPECT_EQ(second.Name(), "List2");
  second.Cells(1, 1).SetFormula("=List1!A1*2");
  book.AddName("cena", "List1!$A$1");
  // A rename has to rewrite the formulas and defined names that mention the sheet.
  first.SetName(rtl::Utf8ToCp1250("Přehled"));
  EXPECT_EQ(second.Cells(1, 1).Formula(), rtl::Utf8ToCp1250("=Přehled!A1*2"));
  EXPECT_EQ(book.FindName("CENA")->refersTo, rtl::Utf8ToCp1250("Přehled!$A$1"));
  Worksheet& copy = book.CopyWorksheet(first, "Kopie");
  EXPECT_EQ(copy.Index(), 2);
  EXPECT_EQ(copy.Cells(1, 1).Value().number, 5);
  EXPECT_THROW(book.AddWorksheet("Kopie"), EOfficeError);
  EXPECT_THROW(book.AddWorksheet("a/b"), EOfficeError);
  book.DeleteWorksheet(book.Worksheets(rtl::Utf8ToCp1250("přehled")));
  // Only the cell address turns into #REF!; the deleted sheet's name stays in the formula.
  EXPECT_EQ(second.Cells(1, 1).Formula(), rtl::Utf8ToCp1250("=Přehled!#REF!*2"));
  // Three sheets less the deleted one: the two refused adds left nothing behind.
  EXPECT_EQ(book.WorksheetCount(), 2);
}

TEST(Workbook, NamesLocateTheirCellWithoutRegardToCase) {
  Workbook book;
  book.AddName("Konec", "List1!$C$7");
  auto r = book.NameRange("konec");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Row(), 7);
  EXPECT_EQ(r->Column(), 3);
  EXPECT_FALSE(book.NameRange("zacatek"));
  book.AddName("konstanta", "0.5");
  EXPECT_FALSE(book.NameRange("konstanta"));
  EXPECT_THROW(book.AddName("a b", "List1!$A$1"), EOfficeError);
}

TEST(Workbook, PaletteEntriesAreRedefined) {
  Workbook book;
  EXPECT_EQ(book.Colors(3), 255);  // Excel's entry 3 is pure red
  // Red is the lowest byte, then green, then blue.
  book.SetColors(33, 10 + 256 * 20 + 65536 * 30);
  EXPECT_EQ(book.Colors(33), 10 + 256 * 20 + 65536 * 30);
  EXPECT_THROW(book.SetColors(57, 0), EOfficeError);
}

TEST(Application, ClosedWorkbooksLeaveTheListAndRaiseWhenUsed) {
  Application app;
  auto a = app.Add();
  auto b = app.Add();
  EXPECT_EQ(app.WorkbookCount(), 2);
  a->Close();
  EXPECT_EQ(app.WorkbookCount(), 1);
  // Positions close up after a removal, so b moves from 2 to 1.
  EXPECT_EQ(app.Workbooks(1), b);
  EXPECT_THROW(a->Worksheets(1), EOfficeError);
  app.Quit();
  EXPECT_EQ(app.WorkbookCount(), 0);
  EXPECT_THROW(app.Workbooks(1), EOfficeError);
}

TEST(Application, OpenedTemplateIsANewWorkbookAndStaysUnchanged) {
  rtl::test::TempDir dir;
  Workbook tpl;
  tpl.Worksheets(1).Cells(1, 1).SetValue("hlavička");
  tpl.SaveAs(dir.File("sablony\\Vzor.xltx"));
  std::string before = dir.Read("sablony/Vzor.xltx");
  Application app;
  auto book = app.Open(dir.File("sablony/Vzor.xltx"));
  // A workbook opened from a template has no file of its own, so Save has no target until SaveAs
  // names one.
  EXPECT_EQ(book->FullName(), "");
  EXPECT_THROW(book->Save(), EOfficeError);
  book->Worksheets("List1").Cells(2, 1).SetValue(1.0);
  book->SaveAs(dir.File("vypocty\\nove\\zzz.xlsx"));  // missing folders are created
  EXPECT_EQ(book->FullName(), dir.File("vypocty\\nove\\zzz.xlsx"));
  EXPECT_EQ(dir.Read("sablony/Vzor.xltx"), before);
}
