/*
 * Sets up and tears down the Excel state around report tests and reads finished workbooks back
 * independently of the program's own Excel code. The reading is done by a Python script that
 * prints one tab-separated record per line. ReadReportWorkbooks writes that script to a scratch
 * folder, runs it on the files and sorts the records into sheets. StartReportExcel has to run
 * before a report is made and EndReportExcel after it, because both work on global Excel
 * variables.
 */
#include "ReportOracle.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"
#include "statistics/ExcelHelper.h"
#include "statistics/StatisticsServices.h"

namespace stats::test {

namespace {

// Each record starts with its kind, and a "file" record opens the group of records that belong to
// it. Whole numbers are printed without decimals, so 7.0 arrives as 7. The raw string leaves \t
// for Python to interpret.
const char* const kReader = R"(import sys, openpyxl
for name in sys.argv[1:]:
    print('file\t' + name)
    wb = openpyxl.load_workbook(name)
    ws = wb['List1']
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            t = 's' if isinstance(c.value, str) else 'n'
            v = c.value
            if t == 'n' and float(v) == int(v):
                v = int(v)
            print('cell\t%s\t%s\t%s' % (c.coordinate, t, v))
    for d in wb.defined_names.definedName:
        for title, coord in d.destinations:
            print('name\t%s\t%s' % (d.name, coord.replace('$', '')))
    for b in ws.row_breaks.brk:
        print('break\t%d' % b.id)
    for m in ws.merged_cells.ranges:
        print('merge\t' + m.coord)
    print('maxrow\t%d' % ws.max_row)
)";

}  // namespace

void StartReportExcel() {
  ExcelApplication.Clear();
  ExcelCurrentWorkbook.Clear();
  SetExcelApplicationFactory(nullptr);
  SetExcelProgramFolder(SX_BUILD_DATA);
  InstallStatisticsServices();
}

void EndReportExcel() {
  // Workbooks are closed only if an application was created. An exception while closing is
  // swallowed so that the variables below are still cleared for the next test.
  if (VarIsAssigned(ExcelApplication)) {
    try {
      ExcelCloseAllWorkbooks();
    } catch (const std::exception&) {
    }
  }
  ExcelApplication.Clear();
  ExcelCurrentWorkbook.Clear();
  SetExcelProgramFolder("");
}

// Sheets are keyed by file name without folder and extension, so two files with the same stem
// would share one entry.
std::map<std::string, TReportSheet> ReadReportWorkbooks(const std::vector<std::string>& files,
                                                         const std::string& scratchDir) {
  const std::string script = scratchDir + "/report_reader.py";
  std::ofstream(script) << kReader;
  std::string cmd = std::string(SX_PYTHON) + " '" + script + "'";
  for (const std::string& f : files) cmd += " '" + f + "'";
  // The script's output is converted as a whole, so cell texts and names compare directly with
  // code page 1250 strings.
  std::stringstream lines(rtl::Utf8ToCp1250(rtl::test::RunCapture(cmd)));
  std::map<std::string, TReportSheet> sheets;
  TReportSheet* sheet = nullptr;
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::stringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '\t')) f.push_back(part);
    if (f.size() < 2) continue;
    if (f[0] == "file") {
      // The pointer stays valid while further sheets are added, since a std::map does not move its
      // elements.
      sheet = &sheets[std::filesystem::path(f[1]).stem().string()];
    } else if (!sheet) {
      continue;
    } else if (f[0] == "cell" && f.size() >= 3) {
      // Splitting drops an empty last part, so a cell with empty text arrives with three parts and
      // is stored as "".
      sheet->Cells[f[1]] = f.size() > 3 ? f[3] : "";
      sheet->Types[f[1]] = f[2][0];
    } else if (f[0] == "name" && f.size() >= 3) {
      sheet->Names[f[1]] = f[2];
    } else if (f[0] == "break") {
      sheet->Breaks.push_back(std::stoi(f[1]));
    } else if (f[0] == "merge") {
      sheet->Merges.push_back(f[1]);
    } else if (f[0] == "maxrow") {
      sheet->MaxRow = std::stoi(f[1]);
    }
  }
  return sheets;
}

}  // namespace stats::test
