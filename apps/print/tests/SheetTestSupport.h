#pragma once
// Reading the sheet "List1" of the current workbook in the tests of the
// books in Excel.
#include <cstdio>
#include <string>

#include "BookTestSupport.h"
#include "office/Workbook.h"
#include "statistics/ExcelHelper.h"

inline office::Worksheet& Sheet() { return ExcelCurrentWorkbook.Sheet(std::string("List1")).Worksheet(); }
// A cell as the user reads it: numbers in their shortest form.
inline std::string Shown(int row, int col) {
  office::CellValue v = Sheet().Cells(row, col).Value();
  if (v.type == office::CellType::Number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v.number);
    return buffer;
  }
  return v.text;
}

// A stand to write and the book layer over the build's templates, closed
// again after the test.
struct ExcelBookTest : BookStandTest {
  void SetUp() override {
    BookStandTest::SetUp();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder(SX_BUILD_DATA);
  }
  void TearDown() override {
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelApplication.Clear();
    ExcelCurrentWorkbook.Clear();
    SetExcelProgramFolder("");
    BookStandTest::TearDown();
  }
};
