// Area walks of the forest model over one division of 10,000 stand groups
// (with unstocked and other land): the stands' areas, the division's area,
// the majorities of SLT and of the vegetation zone, and the area table by
// land use.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"

namespace {

constexpr int kCompartments = 100;
// Stands are named by letter from 'a', here up to 't'; more than 26 would run past 'z'.
constexpr int kStandsPerCompartment = 20;
constexpr int kGroupsPerStand = 5;  // 10,000 stand groups

// Relies on SetNovyPrvek leaving the new element as the current one. The cast is unchecked, so E
// must be the element class of that set.
template <class E, class S>
E* Add(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

struct Unit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  // A plain pointer into the tree under lhc, valid as long as lhc lives.
  TOddeleni* division = nullptr;

  Unit() {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    static const char* kSlt[] = {"3S", "4B", "5K", "2H", "6O", "3K", "4S"};
    static const char* kUses[] = {"SK", "LS", "DB", "ZP"};
    division = Add<TOddeleni>(lhc->GetOddeleniMN(), "1");
    // Counts groups over the whole division and is not reset for each stand. Group n = 15 gets SLT
    // "4B" (15 % 7 = 1) and area 0.5 + 2 * 0.137 = 0.774. As 7 and 13 share no factor, the pairs
    // repeat only after 91 groups.
    int n = 0;
    for (int c = 0; c < kCompartments; ++c) {
      TDilec* compartment = Add<TDilec>(division->GetDilecMN(), std::to_string(c + 1));
      for (int s = 0; s < kStandsPerCompartment; ++s) {
        TPorost* stand = Add<TPorost>(compartment->GetPorostMN(), std::string(1, static_cast<char>('a' + s)));
        for (int g = 0; g < kGroupsPerStand; ++g, ++n) {
          auto* group = Add<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g + 1));
          group->SLT = kSlt[n % 7];
          group->Plocha = 0.5 + (n % 13) * 0.137;
        }
        auto* bare = Add<TBezlesi>(stand->GetBezlesiMN(), "1");
        bare->Plocha = 0.12;
        bare->VYUZITI = kUses[s % 4];
        auto* other = Add<TJinyPozemek>(stand->GetJinyPozemekMN(), "1");
        other->Plocha = 0.05;
        // Shifted by one against the bare land, so a stand's two plots differ in use: for s = 3
        // they get "ZP" and "SK".
        other->VYUZITI = kUses[(s + 1) % 4];
      }
    }
  }
};

// Built once, on the first call, and then shared by all benchmarks here; each fetches it before
// its timed loop.
Unit& TheUnit() {
  static Unit unit;
  return unit;
}

// Visits the stands compartment by compartment, in the order the sets hold them.
template <class F>
void EveryStand(TOddeleni* division, F visit) {
  for (TElement* c : division->GetDilecMN()->Prvky())
    for (TElement* s : static_cast<TDilec*>(c)->GetPorostMN()->Prvky()) visit(static_cast<TPorost*>(s));
}

void BM_POR_P_OfEveryStand(benchmark::State& state) {
  TOddeleni* division = TheUnit().division;
  for (auto _ : state) {
    double sum = 0;
    EveryStand(division, [&](TPorost* stand) { sum += stand->GetPOR_P(); });
    // Using the sum keeps the compiler from dropping the GetPOR_P calls.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_POR_P_OfEveryStand)->Unit(benchmark::kMillisecond);

void BM_PlochaPUPFL_OfDivision(benchmark::State& state) {
  TOddeleni* division = TheUnit().division;
  for (auto _ : state) benchmark::DoNotOptimize(division->GetPlochaPUPFL());
}
BENCHMARK(BM_PlochaPUPFL_OfDivision)->Unit(benchmark::kMillisecond);

void BM_DominantSLTOfDivision(benchmark::State& state) {
  TOddeleni* division = TheUnit().division;
  for (auto _ : state) benchmark::DoNotOptimize(DominantSLTOfDivision(division));
}
BENCHMARK(BM_DominantSLTOfDivision)->Unit(benchmark::kMillisecond);

void BM_DominantLVSOfDivision(benchmark::State& state) {
  TOddeleni* division = TheUnit().division;
  for (auto _ : state) benchmark::DoNotOptimize(DominantLVSOfDivision(division));
}
BENCHMARK(BM_DominantLVSOfDivision)->Unit(benchmark::kMillisecond);

void BM_NaplnPlochyDleVyuziti(benchmark::State& state) {
  TOddeleni* division = TheUnit().division;
  // The call hands nothing back to the loop, and each iteration works on the division as the one
  // before left it.
  for (auto _ : state) division->NaplnPlochyDleVyuziti();
}
BENCHMARK(BM_NaplnPlochyDleVyuziti)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
