// The mensuration calculations over one division of 10,000 stand groups with
// one storey of three species rows each: the stocks of every species row, the
// recalculation of every stand group (areas, stocks and shares, thinning and
// final-felling volumes), and the storey sums read afterwards. The growth
// functions answer fixed values.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forest/CodeListServices.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"

namespace {

constexpr int kCompartments = 100;
constexpr int kStandsPerCompartment = 20;
constexpr int kGroupsPerStand = 5;  // 10,000 stand groups, one storey each

// Adds one element to a set and returns it typed. It relies on SetNovyPrvek leaving the new
// element as the set's current one, and the cast is unchecked, so E must be the class that the set
// really creates.
template <class E, class S>
E* AddMensurationElement(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Growth functions with fixed values by species.
class TFixedGrowth : public TCodeListServices {
 public:
  bool IsJehlicnaty(const std::string& a) override { return a == "SM" || a == "BO"; }
  int32_t GetSpeciesGroup(const std::string& a) override { return a == "SM" ? 0 : a == "BO" ? 1 : 5; }
  TTreeVolumesKnown CalcTreeVolumes(const std::string& a, double& volUnder, double& volOver, double, double,
                                    double& stockUnder, double& stockOver) override {
    volUnder = a == "SM" ? 0.52 : 0.41;
    // The volume over bark is derived from the one under bark, so SM gives 0.52 and 0.572, other
    // species 0.41 and 0.451.
    volOver = volUnder * 1.1;
    stockUnder = 0;
    stockOver = a == "SM" ? 412.6 : a == "BO" ? 356.2 : 298.8;
    return {};
  }
  std::optional<double> CalcTableBasalArea(const std::string& a, double, double) override {
    return a == "SM" ? 41.3 : 33.7;
  }
};

struct MensurationUnit {
  // Root of the tree. The raw pointers below are taken from the sets beneath it and are not
  // deleted here, so they are usable only while lhc lives.
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* division = nullptr;
  std::vector<TPorostniSkupina*> groups;
  std::vector<TDrevina*> rows;
  std::vector<TEtaz*> storeys;

  MensurationUnit() {
    // Both registrations come before the first element is added, because the sets below are asked
    // for new elements by designation alone.
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    static const char* kSpecies[] = {"SM", "BO", "BK"};
    division = AddMensurationElement<TOddeleni>(lhc->GetOddeleniMN(), "1");
    int n = 0;
    for (int c = 0; c < kCompartments; ++c) {
      TDilec* compartment = AddMensurationElement<TDilec>(division->GetDilecMN(), std::to_string(c + 1));
      for (int s = 0; s < kStandsPerCompartment; ++s) {
        // s runs from 0 to 19, which gives the stands of a compartment the letters 'a' to 't'.
        TPorost* stand =
            AddMensurationElement<TPorost>(compartment->GetPorostMN(), std::string(1, static_cast<char>('a' + s)));
        // n is not reset per stand: it numbers the groups 0 to 9,999 over the whole division, so
        // the remainders below spread areas, ages and stocks across all of it.
        for (int g = 0; g < kGroupsPerStand; ++g, ++n) {
          auto* group = AddMensurationElement<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g + 1));
          // Thirteen different areas, from 0.5 (n % 13 = 0) to 2.144 (n % 13 = 12).
          group->Plocha = 0.5 + (n % 13) * 0.137;
          group->StaraPlocha = group->Plocha;
          groups.push_back(group);
          auto* storey = AddMensurationElement<TEtaz>(group->GetEtazMN(), "0");
          storey->ETAZ_PS = group->Plocha;
          storey->ETAZ_PP = group->Plocha;
          storey->ZAKM = 7 + n % 4;
          // Ages run from 40 to 119; group 85, for example, gets 45.
          storey->VEK = 40 + n % 80;
          storey->M_Z_ZASOBY = 4;
          storey->TV_P = group->Plocha / 2;
          storeys.push_back(storey);
          // The shares of the three rows add up to 100, so each storey is fully stocked.
          const int32_t shares[] = {50, 30, 20};
          for (int r = 0; r < 3; ++r) {
            auto* row = AddMensurationElement<TDrevina>(storey->GetDrevinaMN(), std::to_string(r + 1));
            row->SetDR_ZKR(kSpecies[r]);
            row->ZAST = shares[r];
            row->TLOUSTKA = 20 + r * 6;
            row->VYSKA = 18 + r * 3;
            row->N_ProcentoTV = 10;
            // Two rows by share, one by stock per hectare.
            row->ZPZADZAS = r == 1 ? "1" : "0";
            row->DR_ZAS_HA = 180 + n % 50;
            rows.push_back(row);
          }
        }
      }
    }
  }
};

// Built on the first call and shared by the benchmarks, which write their results into the same
// tree. Each one therefore starts from the values the previous one left.
MensurationUnit& TheMensurationUnit() {
  static MensurationUnit unit;
  return unit;
}

void BM_WholeUnitPass(benchmark::State& state) {
  TFixedGrowth growth;
  SetCodeListServices(&growth);
  MensurationUnit& unit = TheMensurationUnit();
  for (auto _ : state) {
    // The order matters: stocks of the 30,000 rows first, then the 10,000 groups that are
    // recalculated over them, then the sums that read both results.
    for (TDrevina* row : unit.rows) row->VypoctiZasoby();
    for (TPorostniSkupina* group : unit.groups) group->RecalcStoreys();
    int64_t total = 0;
    for (TEtaz* storey : unit.storeys) total += storey->GetEtaz_ZAS_CELK() + storey->GetZastoupeniDrevin();
    benchmark::DoNotOptimize(total);
  }
  // growth is a local object, so the global pointer to it must be cleared before the function
  // returns.
  SetCodeListServices(nullptr);
}
BENCHMARK(BM_WholeUnitPass)->Unit(benchmark::kMillisecond);

void BM_StocksOfEveryRow(benchmark::State& state) {
  TFixedGrowth growth;
  SetCodeListServices(&growth);
  MensurationUnit& unit = TheMensurationUnit();
  for (auto _ : state)
    for (TDrevina* row : unit.rows) row->VypoctiZasoby();
  SetCodeListServices(nullptr);
}
BENCHMARK(BM_StocksOfEveryRow)->Unit(benchmark::kMillisecond);

// Times the group recalculation alone. The row stocks are not renewed here, so it works on those
// already in the tree.
void BM_RecalcEveryStandGroup(benchmark::State& state) {
  TFixedGrowth growth;
  SetCodeListServices(&growth);
  MensurationUnit& unit = TheMensurationUnit();
  for (auto _ : state)
    for (TPorostniSkupina* group : unit.groups) group->RecalcStoreys();
  SetCodeListServices(nullptr);
}
BENCHMARK(BM_RecalcEveryStandGroup)->Unit(benchmark::kMillisecond);

// Only reads, and installs no growth functions. In the default order it runs last and sums what
// the earlier benchmarks computed; picked alone by a filter, it sums the tree as the constructor
// left it.
void BM_StoreySums(benchmark::State& state) {
  MensurationUnit& unit = TheMensurationUnit();
  for (auto _ : state) {
    int64_t total = 0;
    for (TEtaz* storey : unit.storeys)
      total += storey->GetEtaz_ZAS_CELK() + storey->GetEtaz_ZAS_HA() + storey->GetZastoupeniDrevin();
    // Keeps the otherwise unused total alive, so that the compiler cannot drop the reads being
    // timed.
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_StoreySums)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
