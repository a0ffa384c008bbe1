#pragma once
// The workbooks of the reports read back by openpyxl: every filled cell of
// the sheet List1 with its text, and the defined names with their cells.
#include <map>
#include <string>
#include <vector>

namespace stats::test {

struct TReportSheet {
  std::map<std::string, std::string> Cells;  // "B7" -> value as text (code page 1250)
  std::map<std::string, std::string> Names;  // "Zacatek" -> "B5"
  std::map<std::string, char> Types;         // 'n' number, 's' text
  std::vector<int> Breaks;                   // rows with a page break after them
  std::vector<std::string> Merges;           // "J5:J7"
  int MaxRow = 0;
  std::string At(const std::string& address) const {
    auto it = Cells.find(address);
    return it == Cells.end() ? std::string() : it->second;
  }
  bool Empty(const std::string& address) const { return Cells.count(address) == 0; }
};

// Before a report test: no Excel application, the build's templates.
void StartReportExcel();
// After it: every workbook closed, the application dropped.
void EndReportExcel();

// The sheets of the given files, by file stem.
std::map<std::string, TReportSheet> ReadReportWorkbooks(const std::vector<std::string>& files,
                                                         const std::string& scratchDir);

}  // namespace stats::test
