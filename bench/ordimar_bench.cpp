// Ordimar's "Všechna data": a generated unit of 10,000 stand groups (or
// SX_BENCH_STAND_GROUPS) copied division by division from the source data
// directory into an empty target, with what it asks of the file system per
// division copied (opens, stats, syncs, through the counting file layer).
// Run it on the checkout's disk (TMPDIR), not a tmpfs, to see the syncs' cost.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "OffscreenBenchMain.h"
#include "FileCallCounter.h"
#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "ordimar/Moduly.h"
#include "ordimar/Nahraj.h"
#include "rtl/Application.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "ui/Forms.h"

namespace {

// The fixture's home with the generated unit in LHP/U2 (DataNacist) and the
// target LHP/U1 (DATA).
struct TOrdimarBench {
  store::test::Ovr98Fixture fx;
  std::string source = fx.Home + "LHP/U2";
  size_t divisions = 0;

  TOrdimarBench() {
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    CtiZdrojovaData = NeptatSeNaData = VolbaNovehoAdresare = false;
    CreateDataTables98(fx.DataDir);
    {
      TGeneratedUnit unit = GenerateUnit(1, bench::StandGroups());
      TOvr98 module;
      module.FormCreate();
      for (auto& division : unit.Divisions) UlozZmenyOddeleni_DB98(division.get(), module, true);
      divisions = unit.Divisions.size();
    }
    std::filesystem::copy(fx.DataDir, source, std::filesystem::copy_options::recursive);
    fx.SetRdz("DataNacist", "PATH=" + source);
    FNahraj = new TFNahraj();
  }
  ~TOrdimarBench() {
    delete FNahraj;
    FNahraj = nullptr;
  }
};

// Made on first use, freed before the program's end (while the forms'
// application still lives).
std::unique_ptr<TOrdimarBench>& BenchPtr() {
  static std::unique_ptr<TOrdimarBench> b;
  return b;
}

void BM_OrdimarAllData(benchmark::State& state) {
  if (!BenchPtr()) BenchPtr() = std::make_unique<TOrdimarBench>();
  TOrdimarBench& b = *BenchPtr();
  double seconds = 0;
  store::test::TFileCalls calls;
  for (auto _ : state) {
    state.PauseTiming();
    CreateDataTables98(b.fx.DataDir);
    std::unique_ptr<TOvr98> source = CreateSourceModule(), target = CreateTargetModule();
    const store::test::TFileCalls before = store::test::FileCallsMade();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    KopirujVse(*source, *target);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const store::test::TFileCalls after = store::test::FileCallsMade();
    state.PauseTiming();
    calls.Opens += after.Opens - before.Opens;
    calls.Stats += after.Stats - before.Stats;
    calls.Syncs += after.Syncs - before.Syncs;
    target.reset();
    source.reset();
    state.ResumeTiming();
  }
  const double copies = double(state.iterations()) * double(b.divisions);
  state.counters["divisions"] = double(b.divisions);
  state.counters["seconds"] = seconds / double(state.iterations());
  state.counters["opens_per_division"] = double(calls.Opens) / copies;
  state.counters["stats_per_division"] = double(calls.Stats) / copies;
  state.counters["syncs_per_division"] = double(calls.Syncs) / copies;
}

}  // namespace

BENCHMARK(BM_OrdimarAllData)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return bench::RunOffscreenBenchmarks(argc, argv, "sx_ordimar_bench", [] { BenchPtr().reset(); });
}
