// The generator's full-size unit: seed 1 and 10,000 stand groups (the
// environment variable SX_BENCH_STAND_GROUPS may ask for fewer), written with
// the sample code lists and management sets as a data directory of the 1998
// layout with its exchange files, then opened by the data module and walked by
// the division reader. A walk that does not meet every stand group, or a
// message on the way, fails the run. The test suite writes a small unit of the
// same generator; this program is where the full size runs.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "UnitGenerator.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"

namespace {
namespace fs = std::filesystem;

// A temporary home folder with the sample code lists, removed at the end.
struct TBenchHome {
  fs::path path;
  TBenchHome() {
    std::string pattern = (fs::temp_directory_path() / "sx_unitgen_bench.XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
    fs::create_directory_symlink(SX_SAMPLE_DATA_DIR "/ciselnik", path / "ciselnik");
  }
  ~TBenchHome() {
    rtl::SetHomeFolder("");
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// The stand groups of every division the data module reads from the folder.
int WalkStandGroups(const fs::path& home, const std::string& folder) {
  rtl::SetHomeFolder(home.string() + "/");
  rtl::TIniFile rdz(home.string() + "/rdz.ini");
  rdz.WriteString("DATABASE", "DATA", "PATH=" + folder);
  rdz.WriteString("DATABASE", "MANAGER", "NE");
  TOvr98 module;
  module.FormCreate();
  int groups = 0;
  module.TB_ODD.First();
  while (!module.TB_ODD.Eof()) {
    TOddeleni* read = nullptr;
    NactiOddeleni_DB98(read, module, false);
    std::unique_ptr<TOddeleni> division(read);
    for (TElement* d : division->GetDilecMN()->Prvky())
      for (TElement* p : static_cast<TDilec*>(d)->GetPorostMN()->Prvky())
        groups += static_cast<TPorost*>(p)->GetPorostniSkupinaMN()->GetPocetPrvku();
  }
  return groups;
}

void BM_GenerateExportAndWalk(benchmark::State& state) {
  rtl::TScriptedResponder messages;
  rtl::SetUserInteraction(&messages);
  const int groups = bench::StandGroups();
  for (auto _ : state) {
    TBenchHome home;
    unitgen::TGeneratorRequest request;
    request.Seed = 1;
    request.StandGroups = groups;
    request.DataHome = SX_SAMPLE_DATA_DIR;
    request.Target = (home.path / "LHP" / "G1").string();
    request.Exchange = true;
    state.counters["divisions"] = unitgen::WriteGeneratedUnit(request);
    const int walked = WalkStandGroups(home.path, request.Target);
    if (walked != groups) state.SkipWithError(("the reader met " + std::to_string(walked) + " stand groups").c_str());
    if (!rtl::FileExists(request.Target + "/ISKVR/PP.FST")) state.SkipWithError("no exchange files");
    if (!messages.Shown.empty()) state.SkipWithError(messages.Shown.front().c_str());
  }
  rtl::SetUserInteraction(nullptr);
  state.counters["stand groups"] = groups;
}
BENCHMARK(BM_GenerateExportAndWalk)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
