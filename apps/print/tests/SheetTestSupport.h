#pragma once
// Reading the sheet "List1" of the current workbook in the tests of the
// books in Excel.
#include <cstdio>
#include <string>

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
