// The summary computation of a unit with 10,000 stand groups against loading
// its divisions alone, and the same at 40,000 stand groups: the computation
// grows with the unit (the counter "growth" of the larger run is its time
// over the smaller one's, about 4 when the computation is linear). The unit is the seeded generated unit of the data
// store, written once (not timed) with the data store's writer into a
// temporary data directory of the 1998 layout; both runs read it back with
// the data store's division reader, one division held at a time, as in a
// computation. The whole computation (loading, every registered set
// accumulating, every table written into vypocty) may cost at most twice the
// loading alone; the counter "ratio" shows it. SX_BENCH_STAND_GROUPS may ask
// for a smaller unit for a quick run (the larger unit is four times it). The generated stand groups carry no
// forest type, so the forest-type summary reports each of them; the
// messages are answered by a responder and counted ("messages" per run)
// instead of going to the terminal.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "db/Table.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/SummarySet.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/TemplateRowWorkbooks.h"
#include "statistics/VybLHPPazdurMN.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "store/SaveAllOrNothing.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {


// The data directory (the store tests' fixture: rdz.ini, code lists,
// management sets) with the generated unit written into its data tables.
struct TBenchUnitDirectory {
  store::test::Ovr98Fixture fixture;
  rtl::TScriptedResponder messages;
  int divisions = 0;
  explicit TBenchUnitDirectory(int standGroups) {
    rtl::SetUserInteraction(&messages);
    RegisterCodeListClasses();
    RegisterStatisticsClasses();
    ResetModelSwitches();
    CreateDataTables98(fixture.DataDir);
    TGeneratedUnit generated = GenerateUnit(1, standGroups);
    TOvr98 module;
    module.FormCreate();
    {
      TRoutineSave routine(module.DataDirectory(), "dat");
      for (auto& d : generated.Divisions) UlozOddeleni_DB98(d.get(), module, false);
    }
    module.PostAndCloseDataTables();
    divisions = static_cast<int>(generated.Divisions.size());
  }
};

// The directory of a unit of `standGroups` groups, written once per size
// (the unit of the bench's size when none is given).
TBenchUnitDirectory& BenchDirectory(int standGroups = 0) {
  static std::map<int, std::unique_ptr<TBenchUnitDirectory>> made;
  static TBenchUnitDirectory* last = nullptr;
  if (standGroups == 0) standGroups = bench::StandGroups();
  auto& d = made[standGroups];
  if (!d) d = std::make_unique<TBenchUnitDirectory>(standGroups);
  // The responder of the directory in use answers the messages.
  if (last != d.get()) rtl::SetUserInteraction(&d->messages);
  last = d.get();
  return *d;
}

// A unit of the 1998 layout over that directory, with the data store's reader.
struct TBenchUnit {
  std::unique_ptr<TLesniCelek> unit;
  explicit TBenchUnit(int standGroups = 0) {
    TBenchUnitDirectory& dir = BenchDirectory(standGroups);
    rtl::SetHomeFolder(dir.fixture.Home);
    SetParadox98DivisionIO(DataStoreParadox98IO());
    unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 2;
    unit->GetOvr98();
  }
  ~TBenchUnit() {
    unit.reset();
    SetParadox98DivisionIO({});
  }
};

// Every division read and held alone, as the computation reads them.
void LoadEveryDivision(TLesniCelek& unit) {
  unit.LoadLHCFromOvr98();
  const TParadox98DivisionIO& io = Paradox98DivisionIO();
  TOvr98* ovr = unit.GetOvr98();
  if (!ovr->TB_ODD.Active()) ovr->TB_ODD.Open();
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  ovr->TB_ODD.First();
  while (!ovr->TB_ODD.Eof()) {
    TOddeleni* division = io.NactiOddeleni(*ovr, unit.BezBarev, nullptr);
    if (division) divisions->SetNextElement(division);
  }
  divisions->FreeElement(divisions->GetOddeleni());
}

double Seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The main window's full computation (the loading with the accumulation,
// then the tables), its two halves timed apart.
void ComputeWholeStatisticsTimed(TLesniCelek& unit, double& accumulating, double& writing) {
  FreeSummarySets(unit);
  for (int i = 0; i < kSummaryComputationCount; ++i) {
    const TSummarySlot slot = SummaryComputationRows()[i].Slot;
    TSouhrnnaMnozina* set = GetSummarySet(unit, slot);
    if (!set) continue;
    set->ProvadetVypocet = true;
    if (slot == TSummarySlot::PlochyVychZasah) static_cast<TPlochyVychZasahMN*>(set)->FillRows();
    if (slot == TSummarySlot::PlochyAPocetJPRL) static_cast<TPlochyAPocetJPRLMN*>(set)->FillRows();
    if (slot == TSummarySlot::PlochyTrofickychRad) static_cast<TPlochyTrofickychRadMN*>(set)->FillSeries();
  }
  accumulating += Seconds([&] { LoadAllDivisions(unit); });
  writing += Seconds([&] { ComputeSummaryTables(unit); });
}

void BM_LoadDivisionsAlone(benchmark::State& state) {
  TBenchUnit b;
  for (auto _ : state) LoadEveryDivision(*b.unit);
  state.counters["divisions"] = BenchDirectory().divisions;
}
BENCHMARK(BM_LoadDivisionsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

// The computation's time per run at each size measured so far.
std::map<int, double>& ComputationSeconds() {
  static std::map<int, double> seconds;
  return seconds;
}

// Run at the bench's size and at four times it (state.range(0): the factor).
void BM_WholeComputation(benchmark::State& state) {
  const int groups = bench::StandGroups() * static_cast<int>(state.range(0));
  TBenchUnit b(groups);
  TBenchUnitDirectory& dir = BenchDirectory(groups);
  double loading = 0, computing = 0, accumulating = 0, writing = 0;
  size_t messages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loading += Seconds([&] { LoadEveryDivision(*b.unit); });
    dir.messages.Clear();
    state.ResumeTiming();
    computing += Seconds([&] { ComputeWholeStatisticsTimed(*b.unit, accumulating, writing); });
    messages = dir.messages.Shown.size();
  }
  const double perRun = computing / static_cast<double>(state.iterations());
  ComputationSeconds()[groups] = perRun;
  state.counters["stand_groups"] = groups;
  // The growth from the smallest size measured: about the factor of the
  // sizes when the computation is linear in the unit.
  if (const auto& [smallest, seconds] = *ComputationSeconds().begin(); smallest < groups && seconds > 0)
    state.counters["growth"] = perRun / seconds;
  state.counters["ratio"] = computing / loading;
  state.counters["accumulating"] = accumulating / loading;
  state.counters["writing"] = writing / loading;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["rows"] = static_cast<double>(GetVybLHPPazdur(*b.unit)->GetPocetPrvku());
}
BENCHMARK(BM_WholeComputation)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plan-selection listing workbook of the generated unit (one row per
// storey, 33 columns) from its template to the saved file, beside a
// /usr/bin/python3 openpyxl script writing the same cell values into a new
// workbook; the script times its own writing and saving (not its start or
// the reading of the values). The counter "ratio" is openpyxl's time over
// ours and must be at least 10; "load" is the division loading alone (the
// raw read of the same data) in seconds.
const char* const kOpenpyxlListing = R"(import sys, time, openpyxl
rows = []
with open(sys.argv[1], encoding='utf-8') as f:
    for line in f:
        row = []
        for v in line.rstrip('\n').split('\t'):
            row.append(float(v[2:]) if v.startswith('n:') else (v[2:] if v.startswith('s:') else None))
        rows.append(row)
start = time.perf_counter()
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'List1'
for row in rows:
    ws.append(row)
wb.save(sys.argv[2])
print(time.perf_counter() - start)
)";

// The listing's rows of the saved workbook as the script reads them.
void WriteListingValues(const std::string& workbook, const std::string& values) {
  std::unique_ptr<office::Workbook> book = office::Workbook::Load(workbook);
  office::Worksheet& ws = book->Worksheets(1);
  std::ofstream out(values, std::ios::binary);
  for (int r = 5; r <= ws.UsedRows(); ++r) {
    for (int c = 1; c <= 33; ++c) {
      if (c > 1) out << '\t';
      const office::Cell* cell = ws.FindCell(r, c);
      if (!cell || cell->value.type == office::CellType::Empty) continue;
      if (cell->value.type == office::CellType::Number) {
        char number[40];
        std::snprintf(number, sizeof number, "n:%.17g", cell->value.number);
        out << number;
      } else {
        out << "s:" << rtl::Cp1250ToUtf8(cell->value.text);
      }
    }
    out << '\n';
  }
}

void BM_ListingWorkbook(benchmark::State& state) {
  TBenchUnit b;
  TLesniCelek& unit = *b.unit;
  double load = Seconds([&] { LoadEveryDivision(unit); });
  FreeSummarySets(unit);
  GetVybLHPPazdur(unit)->ProvadetVypocet = true;
  LoadAllDivisions(unit);
  SetExcelProgramFolder(SX_BUILD_DATA);
  const TSummaryWorkbookEntry& entry = SummaryWorkbookEntry(47);
  const std::string dataDir = unit.GetZdrojNazev();
  const std::string saved = dataDir + "/vypocty/VybLHPPazdur.xlsx";
  const std::string values = dataDir + "/vypocty/listing.tsv";
  const std::string script = dataDir + "/vypocty/listing.py";
  std::filesystem::create_directories(dataDir + "/vypocty");
  std::ofstream(script) << kOpenpyxlListing;
  double ours = 0, openpyxl = 0;
  for (auto _ : state) {
    TSummaryWorkbookRun run(unit, dataDir, entry);
    const double seconds = Seconds([&] {
      run.OpenTemplate();
      WriteVybLHPPazdur(run, *GetVybLHPPazdur(unit));
      run.SaveAs(entry.Output);
    });
    state.SetIterationTime(seconds);
    ours += seconds;
    ExcelCloseAllWorkbooks();
    WriteListingValues(saved, values);
    const std::string cmd = std::string(SX_PYTHON) + " " + script + " " + values + " " + dataDir + "/vypocty/openpyxl.xlsx";
    FILE* p = popen(cmd.c_str(), "r");
    double theirs = 0;
    if (!p || std::fscanf(p, "%lf", &theirs) != 1) {
      if (p) pclose(p);
      state.SkipWithError("openpyxl failed");
      break;
    }
    pclose(p);
    openpyxl += theirs;
  }
  ExcelApplication.Clear();
  ExcelCurrentWorkbook.Clear();
  state.counters["rows"] = static_cast<double>(GetVybLHPPazdur(unit)->GetPocetPrvku());
  state.counters["openpyxl"] = openpyxl / static_cast<double>(state.iterations());
  state.counters["ratio"] = ours > 0 ? openpyxl / ours : 0;
  state.counters["load"] = load;
}
BENCHMARK(BM_ListingWorkbook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace


BENCHMARK_MAIN();
