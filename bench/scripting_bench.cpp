// Conditions are parsed once and tested on every element of a forest unit:
// how long one test and one parse take.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "scripting/Scripting.h"

namespace {

class TBenchStand : public TOwnerEntity {
  SX_CLASS(TBenchStand)
 public:
  int32_t Vek = 0;
  double Zakm = 0.7;
  std::string Druh = "SM";
};

const TClassInfo& TBenchStand::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TBenchStand>("TBenchStand", &TOwnerEntity::StaticClass(), "Bench")
      .field("VEK", &TBenchStand::Vek)
      .field("ZAKM", &TBenchStand::Zakm)
      .field("DRUH", &TBenchStand::Druh);
  return info;
}

const char* const kCondition = "(VEK > 40) AND (ZAKM >= 0.5) AND (DRUH = 'SM') AND CLASS(TBenchStand)";

void BM_TestCondition(benchmark::State& state) {
  std::vector<std::unique_ptr<TBenchStand>> stands;
  for (int i = 0; i < 1000; ++i) {
    stands.emplace_back(new TBenchStand);
    stands.back()->Vek = i % 120;
  }
  std::unique_ptr<TCondition> condition(CreateCondition(kCondition));
  int64_t held = 0;
  for (auto _ : state)
    for (auto& s : stands) held += TestCondition(s.get(), condition.get());
  benchmark::DoNotOptimize(held);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stands.size()));
}
BENCHMARK(BM_TestCondition);

void BM_CreateCondition(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<TCondition> condition(CreateCondition(kCondition));
    benchmark::DoNotOptimize(condition.get());
  }
}
BENCHMARK(BM_CreateCondition);

}  // namespace

BENCHMARK_MAIN();
