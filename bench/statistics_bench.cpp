// The summary computation of a unit with 10,000 stand groups against loading
// its divisions alone. The unit is the seeded generated unit of the data
// store, written once (not timed) with the data store's writer into a
// temporary data directory of the 1998 layout; both runs read it back with
// the data store's division reader, one division held at a time, as in a
// computation. The whole computation (loading, every registered set
// accumulating, every table written into vypocty) may cost at most twice the
// loading alone; the counter "ratio" shows it. SX_BENCH_STAND_GROUPS may ask
// for a smaller unit for a quick run. The generated stand groups carry no
// forest type, so the forest-type summary reports each of them; the
// messages are answered by a responder and counted ("messages" per run)
// instead of going to the terminal.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "db/Table.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/SummarySet.h"
#include "statistics/VybLHPPazdurMN.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {


// The data directory (the store tests' fixture: rdz.ini, code lists,
// management sets) with the generated unit written into its data tables.
struct TBenchUnitDirectory {
  store::test::Ovr98Fixture fixture;
  rtl::TScriptedResponder messages;
  int divisions = 0;
  TBenchUnitDirectory() {
    rtl::SetUserInteraction(&messages);
    RegisterCodeListClasses();
    RegisterStatisticsClasses();
    ResetModelSwitches();
    CreateDataTables98(fixture.DataDir);
    TGeneratedUnit generated = GenerateUnit(1, bench::StandGroups());
    TOvr98 module;
    module.FormCreate();
    for (auto& d : generated.Divisions) UlozOddeleni_DB98(d.get(), module, false);
    module.PostAndCloseDataTables();
    divisions = static_cast<int>(generated.Divisions.size());
  }
};

TBenchUnitDirectory& BenchDirectory() {
  static TBenchUnitDirectory d;
  return d;
}

// A unit of the 1998 layout over that directory, with the data store's reader.
struct TBenchUnit {
  std::unique_ptr<TLesniCelek> unit;
  TBenchUnit() {
    BenchDirectory();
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

void BM_WholeComputation(benchmark::State& state) {
  TBenchUnit b;
  double loading = 0, computing = 0, accumulating = 0, writing = 0;
  size_t messages = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loading += Seconds([&] { LoadEveryDivision(*b.unit); });
    BenchDirectory().messages.Clear();
    state.ResumeTiming();
    computing += Seconds([&] { ComputeWholeStatisticsTimed(*b.unit, accumulating, writing); });
    messages = BenchDirectory().messages.Shown.size();
  }
  state.counters["ratio"] = computing / loading;
  state.counters["accumulating"] = accumulating / loading;
  state.counters["writing"] = writing / loading;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["rows"] = static_cast<double>(GetVybLHPPazdur(*b.unit)->GetPocetPrvku());
}
BENCHMARK(BM_WholeComputation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace


BENCHMARK_MAIN();
