// The management set of every storey of a unit: 10,000 storeys of three
// species rows each, matched against a species-and-category table of 200
// rows, a quarter of which carry a special condition tested on the unit's
// named-property view.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "forest/CodeListServices.h"
#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"

namespace {

constexpr int kDivisions = 1;  // a unit holds one division at a time
constexpr int kCompartmentsPerDivision = 100;
constexpr int kStandsPerCompartment = 25;
constexpr int kStoreysPerStand = 4;  // 10,000 storeys
constexpr int kRows = 200;
constexpr int kSpecies = 20;

// The set makes its new element current, which is how the child is fetched back; nothing may touch
// the set between the two calls. The cast is unchecked, so E has to be the class that this set
// creates.
template <class E, class S>
E* AddChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

std::string SpeciesCode(int i) { return std::string("D").append(std::to_string(i % kSpecies)); }

// One object stands in for all three tables. Its rows and cells are filled in the constructor and
// not changed afterwards, so the references Row hands out stay valid as long as the object does.
class TBenchRavlin : public TElement, public TLesTypPhsTable, public TDrKtgPhsTable, public THospSoubPhsTable {
 public:
  TBenchRavlin() {
    // The rows that fit lie at the start, so every answer scans most of the table.
    for (int i = 0; i < kRows; ++i) {
      TDrKtgPhsFields row;
      row.CisRadku = i % 10 + 1;
      const bool fits = i < kSpecies;
      // Non-fitting rows get categories 04 to 08, never the stands' 02. Row 23, for example, has
      // "07:23" with species "YY,D3": the species does occur in the unit, so it is the category
      // that sets the row apart.
      row.Ktg_ZvlSt = fits ? "01/02, 02" : std::string("0").append(std::to_string(4 + i % 5)).append(":").append(std::to_string(i % 60));
      row.ZkrDrev = fits ? SpeciesCode(i).append(",XX") : std::string("YY,").append(SpeciesCode(i));
      row.DrevPodpur = fits ? SpeciesCode(i + 1) : "";
      // Five of the twenty fitting rows (0, 4, 8, 12 and 16) carry the condition too. The storeys'
      // VEK runs from 20 to 50, so it holds for each of them.
      if (i % 4 == 0) row.SpecPodminka = "VEK > 5";
      rows_.push_back(row);
    }
    for (int n = 1; n <= 10; ++n) {
      std::array<std::string, 36> cells{};
      cells[0] = std::to_string(10 + n);
      sets_.push_back(cells);
    }
  }
  int32_t FindLesTypColumn(const std::string& lt) override { return lt.rfind("3K", 0) == 0 ? 3 : -1; }
  bool GetKTGaZvlStDohromady() override { return true; }
  int32_t RowCount() override { return kRows; }
  const TDrKtgPhsFields& Row(int32_t index) override { return rows_[static_cast<size_t>(index)]; }
  int32_t IndexOfCisRad1(int32_t number) override { return number >= 1 && number <= 10 ? number - 1 : -1; }
  // Walks left from the asked column and falls back to column 0, the only one filled here. Row
  // number 3 gives index 2, and from column 3 the answer is "13".
  std::string LastNonEmptyText(int32_t index, int32_t column) override {
    const auto& cells = sets_[static_cast<size_t>(index)];
    for (int32_t c = column; c > 0; --c)
      if (!cells[static_cast<size_t>(c)].empty()) return cells[static_cast<size_t>(c)];
    return cells[0];
  }

 private:
  std::vector<TDrKtgPhsFields> rows_;
  std::vector<std::array<std::string, 36>> sets_;
};

class TBenchCodeLists : public TCodeListServices {
 public:
  // The returned pointer is to a member of this object, so the caller must not free it.
  TElement* CiselNerionMember(TOwnerEntity&, TCiselNerionMember member) override {
    if (member == TCiselNerionMember::LesTypPhs || member == TCiselNerionMember::DrKtgPhs ||
        member == TCiselNerionMember::HospSoubPhs)
      return &ravlin;
    return nullptr;
  }
  TBenchRavlin ravlin;
};

class TBenchUnitView : public TOwnerEntity {
  SX_CLASS(TBenchUnitView)
 public:
  TLHC* unit = nullptr;
  // Reads whichever storey is current in the unit at the time of the call; with none it gives 0,
  // which fails "VEK > 5".
  int32_t GetVEK() {
    TEtaz* storey = unit->AktualniEtazKdyzJe();
    return storey ? storey->VEK : 0;
  }
};

// Publishes VEK under the name that the condition texts use. The class information is built once,
// on the first call.
const TClassInfo& TBenchUnitView::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBenchUnitView>("TBenchUnitView", &TOwnerEntity::StaticClass(), "Bench")
      .read("VEK", &TBenchUnitView::GetVEK);
  return info;
}

struct TBenchUnit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  std::vector<TEtaz*> storeys;

  TBenchUnit() {
    auto* container = new TOwnerEntity;
    container->SetName("CiselNerion");
    lhc->SetNextElement(container);
    int p = 0;
    for (int o = 1; o <= kDivisions; ++o) {
      auto* odd = AddChild<TOddeleni>(lhc->GetOddeleniMN(), std::to_string(o));
      for (int d = 0; d < kCompartmentsPerDivision; ++d) {
        auto* dil = AddChild<TDilec>(odd->GetDilecMN(), std::to_string(d + 1));
        // p keeps counting across compartments, while the designation made from it starts again at
        // 0 in each one, so it stays unique among its 25 stands.
        for (int k = 0; k < kStandsPerCompartment; ++k, ++p) AddStand(dil, p);
      }
    }
  }

  void AddStand(TDilec* dil, int p) {
    {
      auto* stand = AddChild<TPorost>(dil->GetPorostMN(), std::to_string(p % kStandsPerCompartment));
      AddChild<TKategorie1>(stand->GetKategorie1MN(), "02")->KATEGORIE = "02";
      auto* group = AddChild<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), "1");
      group->LT = "3K1";
      for (int s = 0; s < kStoreysPerStand; ++s) {
        auto* storey = AddChild<TEtaz>(group->GetEtazMN(), std::to_string(s + 1));
        storey->VEK = 20 + s * 10;
        for (int d = 0; d < 3; ++d) {
          // The offsets 0, 7 and 14 stay distinct modulo 20, so a storey never gets the same
          // species twice: p = 19 and s = 3 give D2, D9 and D16.
          const std::string code = SpeciesCode(p + s + d * 7);
          auto* row = AddChild<TDrevina>(storey->GetDrevinaMN(), code);
          row->DR_ZKR = code;
          row->ZAST = d == 0 ? 50 : 25;
        }
        storeys.push_back(storey);
      }
    }
  }
};

// Everything before the loop is set up untimed, and the classes, switches and services are in
// place before the unit is built.
void BM_HSdleRavlinNas(benchmark::State& state) {
  RegisterForestBaseClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  ModelSwitches().PocitatHSdleRavlinPostaru = state.range(0) != 0;
  TBenchCodeLists lists;
  SetCodeListServices(&lists);
  SetUnitViewFactory([](TLHC& unit) {
    auto view = std::make_unique<TBenchUnitView>();
    view->unit = &unit;
    return std::unique_ptr<TElement>(std::move(view));
  });
  TBenchUnit unit;
  int64_t sum = 0;
  for (auto _ : state)
    for (TEtaz* storey : unit.storeys) sum += storey->GetHSdleRavlinNas();
  benchmark::DoNotOptimize(sum);
  state.counters["storeys"] = static_cast<double>(unit.storeys.size());
  // Divided by the passes, so the figure does not grow with the iteration count the library picks.
  state.counters["sum"] = static_cast<double>(sum / state.iterations());
  SetUnitViewFactory({});
  // The services point at a local object, so they are withdrawn before it goes out of scope.
  SetCodeListServices(nullptr);
  ResetModelSwitches();
}
// 0: the species-and-category matching; 1: the older method by category texts.
BENCHMARK(BM_HSdleRavlinNas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
