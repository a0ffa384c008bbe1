/*
 * Checks how formulas are evaluated and how the references in their text are rewritten. Each test
 * builds a workbook in memory, fills cells by row and column, then reads the computed result with
 * Value() or the text with Formula(). The first three tests cover results, including stored ones
 * and a full Calculate(). The last two cover text: R1C1 conversion, filling a block and inserting
 * a row.
 */
#include <gtest/gtest.h>

#include "office/Workbook.h"
#include "rtl/TestSupport.h"

using namespace office;

TEST(Formula, TheTemplatesFormulaSetIsComputed) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  ws.Cells(1, 1).SetValue(2.0);
  ws.Cells(2, 1).SetValue(3.5);
  ws.Cells(3, 1).SetValue("text");
  // A4 becomes 2 + 3.5 = 5.5, so SUM(A1:A4) is 11, COUNT sees three numbers and COUNTA four filled
  // cells.
  ws.Cells(4, 1).SetFormula("=A1+A2");
  Worksheet& other = book.AddWorksheet("Jiny list");
  other.Cells(1, 1).SetValue(10.0);
  book.AddName("sazba", "List1!$A$2");
  struct Case {
    const char* formula;
    CellType type;
    double number;
    const char* text;
  } cases[] = {
      {"=SUM(A1:A4)", CellType::Number, 11, ""},  // texts are skipped, formulas computed
      {"=SUM(A1,A2;5)", CellType::Number, 10.5, ""},
      {"=A1*(A2-1)^2/5", CellType::Number, 2.5, ""},
      {"=-A1+10%", CellType::Number, -1.9, ""},
      {"=ROUND(2.675,2)", CellType::Number, 2.68, ""},
      {"=ROUND(-1234.5,-2)", CellType::Number, -1200, ""},
      {"=AVERAGE(A1:A2)", CellType::Number, 2.75, ""},
      {"=MIN(A1:A2)+MAX(A1:A2)+COUNT(A1:A4)+COUNTA(A1:A4)", CellType::Number, 2 + 3.5 + 3 + 4, ""},
      {"=IF(A1>A2,\"vetsi\",\"mensi\")", CellType::Text, 0, "mensi"},
      {"=IF(AND(A1=2,NOT(A2<1)),1,0)", CellType::Number, 1, ""},
      {"=A1&\" ha\"", CellType::Text, 0, "2 ha"},
      {"='Jiny list'!A1*sazba", CellType::Number, 35, ""},
      {"=A1/(A2-3.5)", CellType::Error, 0, "#DIV/0!"},
      {"=A3+1", CellType::Error, 0, "#VALUE!"},
      {"=INT(-2.5)+ABS(-1)", CellType::Number, -2, ""},
      {"=neznamy*2", CellType::Error, 0, "#NAME?"},
  };
  for (const Case& c : cases) {
    // A10 lies outside A1:A4, so no case refers to its own cell.
    ws.Cells(10, 1).SetFormula(c.formula);
    CellValue v = ws.Cells(10, 1).Value();
    EXPECT_EQ(v.type, c.type) << c.formula;
    // Checked for texts and errors too: their number must be 0.
    EXPECT_NEAR(v.number, c.number, 1e-12) << c.formula;
    EXPECT_EQ(v.text, c.text) << c.formula;
  }
}

TEST(Formula, UnsupportedFormulasKeepTheStoredResult) {
  rtl::test::TempDir dir;
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  ws.Cells(1, 1).SetFormula("=VLOOKUP(1,B1:C3,2)");
  EXPECT_EQ(ws.Cells(1, 1).Value().type, CellType::Empty);
  ws.CellAt(1, 1).value = CellValue{CellType::Number, 42, {}};  // as read from a file Excel wrote
  EXPECT_EQ(ws.Cells(1, 1).Value().number, 42);
  // A cycle is no crash: the stored values stand.
  ws.Cells(2, 1).SetFormula("=A3+1");
  ws.Cells(3, 1).SetFormula("=A2+1");
  EXPECT_EQ(ws.Cells(2, 1).Value().type, CellType::Empty);
  // The file must carry 42 beside the formula, since loading cannot compute it again.
  book.SaveAs(dir.File("c.xlsx"));
  EXPECT_EQ(Workbook::Load(dir.File("c.xlsx"))->Worksheets(1).Cells(1, 1).Value().number, 42);
}

TEST(Formula, LongChainsAreComputedOnSave) {
  rtl::test::TempDir dir;
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  ws.Cells(1, 1).SetValue(1.0);
  // Each row adds 1 to the row above, so row r holds r and the last cell depends on 2999 others.
  for (int r = 2; r <= 3000; ++r) ws.Cells(r, 1).SetFormulaR1C1("=R[-1]C+1");
  EXPECT_EQ(ws.Cells(3000, 1).Formula(), "=A2999+1");
  book.Calculate();
  // Reads the stored field instead of Value(), to see what Calculate() itself left in the cell.
  EXPECT_EQ(ws.FindCell(3000, 1)->value.number, 3000);
}

TEST(Formula, R1C1AndRelativeFilling) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  struct Case {
    const char* r1c1;
    const char* a1;
  } cases[] = {
      {"=R[-1]C", "=C4"},
      {"=RC[2]", "=E5"},
      {"=R1C1+R[1]C[-1]", "=$A$1+B6"},
      {"=SUM(R[-4]C:R[-1]C)", "=SUM(C1:C4)"},
      {"=RUN(1)", "=RUN(1)"},
      {"=\"R1C1\"", "=\"R1C1\""},
      {"12", ""},
  };
  for (const Case& c : cases) {
    // Offsets count from C5: R[1]C[-1] is one row down and one column left, B6.
    ws.Cells(5, 3).SetFormulaR1C1(c.r1c1);
    EXPECT_EQ(ws.Cells(5, 3).Formula(), c.a1) << c.r1c1;
  }
  // Relies on "12" being the last case: it is stored as a plain number, without a formula.
  EXPECT_EQ(ws.Cells(5, 3).Value().number, 12);
  // One formula for a block: relative references follow each cell.
  ws.Cells(1, 1, 2, 2).SetFormula("=C1+$C$1");
  // B2 is one row and one column from A1, so C1 becomes D2 while $C$1 stays.
  EXPECT_EQ(ws.Cells(2, 2).Formula(), "=D2+$C$1");
}

TEST(Formula, ReferencesAreFoundOnlyWhereTheyAre) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  // Names, functions and texts that look like addresses must not move.
  ws.Cells(1, 1).SetFormula("=LOG10(A5)+SUM(A5:A6)+\"A5\"&radek1+A5+'List1'!A5+$A5+A$5+5:6+A:A");
  // Row 5 becomes row 6, while the formula itself stays in row 1. A:A names no row and is
  // unchanged.
  ws.Rows(2).Insert();
  EXPECT_EQ(ws.Cells(1, 1).Formula(),
            "=LOG10(A6)+SUM(A6:A7)+\"A5\"&radek1+A6+List1!A6+$A6+A$6+6:7+A:A");
}
