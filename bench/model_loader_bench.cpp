// The model-file loader on received files: a set of 100,000 rows, sets of
// trees 200 levels deep (the loader's nesting bound; the time grows with the
// number of elements), and chains of 5,000, 20,000 and 100,000 nested
// elements, which the loader refuses as damaged.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../framework/fuzz/FuzzModelFiles.h"
#include "forest/ElementSetFiles.h"
#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

namespace {

const TModelFileClasses kClasses{"TOwnerEntity", "TStringElement"};

class TQuiet : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

// `trees` chains of 200 elements in one set: 200 levels below the set.
std::string TreesAtTheBound(int trees) {
  fuzz::TQavBytes q;
  const int32_t cls = q.Class("TOwnerEntity", {});
  std::vector<int32_t> tops;
  for (int t = 0; t < trees; ++t) {
    int32_t below = q.Record(cls, {}, {});
    for (int k = 1; k < 200; ++k) below = q.Record(cls, {}, {below});
    tops.push_back(below);
  }
  q.Record(cls, {}, tops);
  return q.Bytes();
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  static TQuiet quiet;
  rtl::SetUserInteraction(&quiet);
  RegisterFrameworkClasses();
  fuzz::BuildModelScratch();
  const std::string path = fuzz::ModelFilesScratch().data + "/" + name;
  rtl::WriteFileBytes(path, bytes);
  return path;
}

void Load(benchmark::State& state, const std::string& path, bool refused) {
  TWorld world;
  for (auto _ : state) {
    std::unique_ptr<TOwnerEntity> back(LoadQavFile(path, false, kClasses));
    Application().DiscardPending();
    if ((back == nullptr) != refused) state.SkipWithError(refused ? "not refused" : "not loaded");
  }
}

void BM_LoadWideSet(benchmark::State& state) {
  const auto rows = static_cast<int>(state.range(0));
  Load(state, WriteFile("Wide.QAV", fuzz::WideFile("TOwnerEntity", "TStringElement", rows)), false);
  state.counters["elements"] = rows + 1;
}
BENCHMARK(BM_LoadWideSet)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadTreesAtTheBound(benchmark::State& state) {
  const auto trees = static_cast<int>(state.range(0));
  Load(state, WriteFile("Trees.QAV", TreesAtTheBound(trees)), false);
  state.counters["elements"] = trees * 200 + 1;
}
BENCHMARK(BM_LoadTreesAtTheBound)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_RefuseNestedChain(benchmark::State& state) {
  const auto levels = static_cast<int>(state.range(0));
  Load(state, WriteFile("Chain.QAV", fuzz::NestedFile("TOwnerEntity", levels)), true);
}
BENCHMARK(BM_RefuseNestedChain)->Arg(5000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
