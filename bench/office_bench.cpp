// Writing a workbook of 10,000 rows by 20 columns (numbers and texts, one
// bold header row), beside openpyxl writing the same workbook.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "office/Workbook.h"

namespace {

// The header row counts towards the 10,000, so rows 2 to 10,000 hold data. The openpyxl script
// spells out both sizes itself and has to change with these.
constexpr int kRows = 10000;
constexpr int kColumns = 20;

std::string TempName(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

void Fill(office::Worksheet& ws) {
  for (int c = 1; c <= kColumns; ++c) ws.Cells(1, c).SetText("Sloupec " + std::to_string(c));
  ws.Rows(1).SetBold(true);
  for (int r = 2; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) {
      // Columns 1, 6, 11 and 16 get texts, which repeat every 500 rows; the others get numbers,
      // e.g. row 2, column 3 holds 2 * 0.25 + 3 = 3.5.
      if (c % 5 == 1) ws.Cells(r, c).SetText("Porost " + std::to_string(r % 500));
      else ws.Cells(r, c).SetValue(r * 0.25 + c);
    }
}

void BM_WriteXlsx(benchmark::State& state) {
  std::string file = TempName("sx_bench_office.xlsx");
  for (auto _ : state) {
    // A new workbook each time, so building and filling it are timed along with the save.
    office::Workbook book;
    Fill(book.Worksheets(1));
    book.SaveAs(file);
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond);

void BM_WriteXlsxOpenpyxl(benchmark::State& state) {
  std::string script = TempName("sx_bench_openpyxl.py");
  std::string file = TempName("sx_bench_openpyxl.xlsx");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before Python starts. Python's range ends are exclusive: 21 and 10001 give 20 columns and
  // 10,000 rows.
  std::ofstream(script) << "import sys, openpyxl\n"
                           "from openpyxl.styles import Font\n"
                           "wb = openpyxl.Workbook()\n"
                           "ws = wb.active\n"
                           "ws.title = 'List1'\n"
                           "bold = Font(bold=True)\n"
                           "for c in range(1, 21):\n"
                           "    cell = ws.cell(1, c, 'Sloupec %d' % c)\n"
                           "    cell.font = bold\n"
                           "for r in range(2, 10001):\n"
                           "    ws.append([('Porost %d' % (r % 500)) if c % 5 == 1 else r * 0.25 + c\n"
                           "               for c in range(1, 21)])\n"
                           "wb.save(sys.argv[1])\n";
  std::string cmd = std::string(SX_PYTHON) + " " + script + " " + file;
  for (auto _ : state) {
    // Wall time around the child process, interpreter start and imports included.
    auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("openpyxl failed");
      // SkipWithError does not leave the loop itself; after the break both files are still
      // removed.
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::remove(script.c_str());
  std::remove(file.c_str());
}
BENCHMARK(BM_WriteXlsxOpenpyxl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
