// Moventa's conversions on a generated forest unit of 10,000 stand groups
// (fewer with SX_BENCH_STAND_GROUPS): the unit written once as a 1998 data
// directory and as exchange files, then each conversion of the program beside
// a raw pass that reads the same input files and writes as many bytes:
//   BM_MoventaRawCopy        the raw pass over the 1998 tables
//   BM_MoventaRawExchange    the raw pass over the exchange files
//   BM_MoventaExchangeTo98   exchange files -> 1998 directory (ButISdo98)
//   BM_MoventaExport98       1998 directory -> exchange files
//   BM_MoventaFrameCopy      1998 -> 1998 through the conversion frame
// The conversions between the 1997 and 1998 layouts are not measured: the
// 1997 writer does not take a generated unit yet (the wood quality).
// Dialogs are answered by a scripted responder and a directory chooser.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "UnitGenerator.h"
#include "forest/ModelSwitches.h"
#include "moventa/ConversionFrame.h"
#include "moventa/ImportStandard.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/Ovr98Sample.h"
#include "store/StoreDialogs.h"
#include "unit/LesniCelek.h"
#include "unit/UnitServices.h"

namespace fs = std::filesystem;

namespace {

// Answers the directory questions from a queue; every question is "yes".
class TBenchChooser : public TStoreDialogs {
 public:
  std::string SelectDbTable(bool, const std::string&, const std::string&) override {
    if (Directories.empty()) return NothingChosen;
    std::string d = Directories.front();
    Directories.pop_front();
    return d;
  }
  TFileSearchResult SearchFiles(const TFileSearchRequest&) override { return {true, Search, {}}; }
  TQuestionAnswer AskQuestion(const TQuestionRequest&) override { return TQuestionAnswer::Yes; }
  std::deque<std::string> Directories;
  std::string Search;
};

struct TMoventaBenchData {
  fs::path home;
  std::string source, exchange;
  TBenchChooser chooser;
  rtl::TScriptedResponder responder;
  int divisions = 0;

  TMoventaBenchData() {
    std::string pattern = (fs::temp_directory_path() / "sx_moventa_bench.XXXXXX").string();
    home = ::mkdtemp(pattern.data());
    unitgen::TGeneratorRequest request;
    request.Seed = 1;
    request.StandGroups = bench::StandGroups();
    request.DataHome = SX_SAMPLE_DATA_DIR;
    request.Target = (home / "LHP" / "G1").string();
    request.Exchange = true;
    divisions = unitgen::WriteGeneratedUnit(request);
    source = request.Target;
    exchange = source + "/ISKVR";
    fs::create_directory_symlink(fs::path(SX_SAMPLE_DATA_DIR) / "ciselnik", home / "CISELNIK");
    rtl::SetHomeFolder(home.string() + "/");
    rtl::TIniFile(home.string() + "/rdz.ini").WriteString("DATABASE", "MANAGER", "ANO");
    InstallForestUnitServices();
    SetStoreDialogs(&chooser);
    rtl::SetUserInteraction(&responder);
    ResetModelSwitches();
  }
  ~TMoventaBenchData() {
    SetStoreDialogs(nullptr);
    rtl::SetUserInteraction(nullptr);
    std::error_code ec;
    fs::remove_all(home, ec);
  }
  // A new empty 1998 directory.
  std::string FreshTarget(const std::string& name) {
    const std::string dir = (home / "LHP" / name).string();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    CreateDataTables98(dir);
    return dir;
  }
};

TMoventaBenchData& Data() {
  static TMoventaBenchData data;
  return data;
}

// Reads every file of `from` and writes the same bytes into `to`.
int64_t RawPass(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  int64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(fs::path(to) / entry.path().filename(), std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    bytes += static_cast<int64_t>(content.size());
  }
  return bytes;
}

void BM_MoventaRawCopy(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  int64_t bytes = 0;
  for (auto _ : state) bytes = RawPass(d.source, (d.home / "raw98").string());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MoventaRawCopy)->Unit(benchmark::kMillisecond);

void BM_MoventaRawExchange(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  int64_t bytes = 0;
  for (auto _ : state) bytes = RawPass(d.exchange, (d.home / "rawfst").string());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MoventaRawExchange)->Unit(benchmark::kMillisecond);

void BM_MoventaExchangeTo98(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = d.FreshTarget("G2");
    state.ResumeTiming();
    TLesniCelek unit;
    d.chooser.Directories = {target};
    if (!ImportStandard98(98, nullptr, d.exchange, unit)) state.SkipWithError("nothing imported");
  }
  state.counters["divisions"] = d.divisions;
}
BENCHMARK(BM_MoventaExchangeTo98)->Unit(benchmark::kMillisecond);

void BM_MoventaExport98(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  for (auto _ : state) unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, d.source);
}
BENCHMARK(BM_MoventaExport98)->Unit(benchmark::kMillisecond);

void BM_MoventaFrameCopy(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = d.FreshTarget("G3");
    state.ResumeTiming();
    TLesniCelek unit;
    d.chooser.Directories = {d.source, target};
    TConversionFrame frame(unit);
    if (!frame.Run()) state.SkipWithError("the frame refused");
  }
}
BENCHMARK(BM_MoventaFrameCopy)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
