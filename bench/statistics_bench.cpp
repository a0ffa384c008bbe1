// The summary computation of a unit with 10,000 stand groups against loading
// its divisions alone. The divisions come from a reader over a small
// division table that builds each division's plan tree when its row is read
// (20 divisions of 500 stand groups, two or three storeys of two or three
// species each); the unit holds one division at a time, as in a computation.
// The whole computation (loading, every registered set accumulating, every
// table written into vypocty) may cost at most twice the loading alone; the
// counter "ratio" shows it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "db/Table.h"
#include "db/TableFile.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/SummarySet.h"
#include "statistics/VybLHPPazdurMN.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace {

constexpr int kDivisions = 20;
constexpr int kCompartments = 25;
constexpr int kStands = 4;
constexpr int kGroups = 5;  // 20 x 25 x 4 x 5 = 10,000 stand groups

template <class E, class S>
E* BenchChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A division of the generated unit; the same number gives the same tree.
TOddeleni* GenerateDivision(int odd) {
  static const char* const kSpecies[] = {"SM", "BK", "JD", "DB", "BO", "MD"};
  auto* division = new TOddeleni;
  division->ODD = odd;
  division->SetName(std::to_string(odd));
  int n = odd * 7919;
  for (int c = 1; c <= kCompartments; ++c) {
    auto* dil = BenchChild<TDilec>(division->GetDilecMN(), std::to_string(c));
    dil->DIL = std::to_string(c);
    for (int s = 0; s < kStands; ++s) {
      const std::string por(1, static_cast<char>('a' + s));
      auto* stand = BenchChild<TPorost>(dil->GetPorostMN(), por);
      stand->POR = por;
      for (int g = 1; g <= kGroups; ++g) {
        auto* group = BenchChild<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g));
        group->PSK = std::to_string(g);
        group->Plocha = 0.5 + (n % 40) / 10.0;
        group->LT = (n % 2) ? "3K9" : "5V";
        const int storeys = 2 + n % 2;
        for (int e = 1; e <= storeys; ++e) {
          ++n;
          auto* storey = BenchChild<TEtaz>(group->GetEtazMN(), std::to_string(e));
          storey->ETAZ = std::to_string(e);
          storey->VEK = (n * 13) % 160;
          storey->ETAZ_PP = group->Plocha / storeys;
          storey->ETAZ_PS = storey->ETAZ_PP;
          storey->HS = 245;
          storey->ZAKM = 9;
          if (n % 3 == 0) {
            storey->TV_P = storey->ETAZ_PP;
            storey->TV_NAL = (n % 2) ? "1" : "2";
          }
          if (n % 5 == 0) {
            storey->PRO_P = storey->ETAZ_PP / 2;
            storey->PRO_NAL = "1";
          }
          if (n % 11 == 0) {
            auto* planting = BenchChild<TZalesneni>(storey->GetZalesneniMN(), "1");
            planting->ZAL_DRUH = std::to_string(1 + n % 6);
            planting->ZAL_P = 0.2;
          }
          const int species = 2 + n % 2;
          for (int d = 0; d < species; ++d) {
            auto* row = BenchChild<TDrevina>(storey->GetDrevinaMN(), std::to_string(d));
            row->DR_ZKR = kSpecies[(n + d) % 6];
            row->ZAST = 100 / species;
          }
        }
      }
    }
  }
  return division;
}

// The data module of the generated unit: its division table in a temporary
// data directory, the reader building each division's tree.
class TGeneratedModule : public TOvr97Module {
 public:
  explicit TGeneratedModule(const std::string& dir) : dir_(dir) { table_.SetTableName(dir + "/ODDELENI.DB"); }
  db::TTable& OddeleniTable() override { return table_; }
  std::string StandDataParam() override { return "PATH=" + dir_; }
  std::string ManagementSetParam() override { return "PATH=" + dir_; }
  TOddeleni* NactiOddeleni(TStatusControl*) override {
    return GenerateDivision(table_.FieldByName("ODD").AsInteger());
  }
  TOddeleni* LoadDivision(int32_t) override { return nullptr; }
  void NactiLHC(TLHC& lhc) override {
    lhc.LHC_KOD = 201001;
    lhc.LHC_NAZ = "Zkušební LHC";
  }
  void NastavTabulkyCiselniku(tciselnik&) override {}

 private:
  std::string dir_;
  db::TTable table_;
};

struct GeneratedUnit {
  std::string dir;
  std::unique_ptr<TLesniCelek> unit;
  GeneratedUnit() {
    dir = (std::filesystem::temp_directory_path() / ("sx_statistics_bench_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    db::CreateOptions options;
    options.keyFieldCount = 1;
    auto file = db::TableFile::Create(dir + "/ODDELENI.DB", {{"ODD", db::FieldType::Long}}, options);
    for (int odd = 1; odd <= kDivisions; ++odd) file->Insert({db::Value::Int(odd)});
    file->Flush();
    file.reset();
    SetOvr97Factory([this] { return std::make_unique<TGeneratedModule>(dir); });
    RegisterStatisticsClasses();
    unit = std::make_unique<TLesniCelek>();
    unit->DataSourceKind = 1;
    unit->GetOvr();
  }
  ~GeneratedUnit() {
    unit.reset();
    SetOvr97Factory(nullptr);
    std::filesystem::remove_all(dir);
  }
};

// Every division read and held alone, as the computation reads them.
void LoadEveryDivision(TLesniCelek& unit) {
  unit.LoadLHCFromOvr();
  TOvr97Module* module = unit.GetOvr();
  db::TTable& table = module->OddeleniTable();
  if (!table.Active()) table.Open();
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  for (table.First(); !table.Eof(); table.Next()) divisions->SetNextElement(module->NactiOddeleni(nullptr));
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
  }
  accumulating += Seconds([&] { LoadAllDivisions(unit); });
  writing += Seconds([&] { ComputeSummaryTables(unit); });
}


void BM_LoadDivisionsAlone(benchmark::State& state) {
  GeneratedUnit g;
  for (auto _ : state) LoadEveryDivision(*g.unit);
}
BENCHMARK(BM_LoadDivisionsAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeComputation(benchmark::State& state) {
  GeneratedUnit g;
  double loading = 0, computing = 0, accumulating = 0, writing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loading += Seconds([&] { LoadEveryDivision(*g.unit); });
    state.ResumeTiming();
    computing += Seconds([&] { ComputeWholeStatisticsTimed(*g.unit, accumulating, writing); });
  }
  state.counters["ratio"] = computing / loading;
  state.counters["accumulating"] = accumulating / loading;
  state.counters["writing"] = writing / loading;
  state.counters["rows"] = static_cast<double>(GetVybLHPPazdur(*g.unit)->GetPocetPrvku());
}
BENCHMARK(BM_WholeComputation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
