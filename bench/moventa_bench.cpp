// Moventa's conversions on a generated forest unit of 10,000 stand groups
// (fewer with SX_BENCH_STAND_GROUPS): the unit written once as a 1998 data
// directory and as exchange files, then each conversion of the program beside
// a raw pass that reads the same input files and writes as many bytes:
//   BM_MoventaRawCopy        the raw pass over the 1998 tables
//   BM_MoventaRawExchange    the raw pass over the exchange files
//   BM_MoventaExchangeTo98   exchange files -> 1998 directory (ButISdo98)
//   BM_MoventaExport98       1998 directory -> exchange files
//   BM_MoventaFrameCopy      1998 -> 1998 through the conversion frame
//   BM_MoventaRawCopy97      the raw pass over the 1997 tables of the unit
//   BM_Moventa98To97         1998 directory -> empty 1997 directory (ButZ98do97)
//   BM_Moventa97To98         1997 directory -> empty 1998 directory (ButZ97do98)
// The 1997 directories start from the store tests' empty 1997 layout, whose
// code tables are added to the program folder's.
// Dialogs are answered by a scripted responder and a directory chooser.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "BenchSupport.h"
#include "Ovr97Fixture.h"
#include "UnitGenerator.h"
#include "forest/ModelSwitches.h"
#include "moventa/ConversionFrame.h"
#include "moventa/ImportStandard.h"
#include "moventa/LayoutConversions.h"
#include "unit/DivisionSources.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "rtl/Text.h"
#include "store/Ovr98Sample.h"
#include "store/StoreDialogs.h"
#include "ui/Forms.h"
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
    // The program folder's code tables: the sample's, and the 1997 layout's
    // where the sample has none.
    fs::copy(fs::path(SX_SAMPLE_DATA_DIR) / "ciselnik", home / "CISELNIK", fs::copy_options::recursive);
    {
      store::test::Ovr97Fixture empty97;
      std::set<std::string> present;
      for (const auto& entry : fs::directory_iterator(home / "CISELNIK"))
        present.insert(rtl::UpperCase(entry.path().filename().string()));
      for (const auto& entry : fs::directory_iterator(empty97.CisDir))
        if (!present.count(rtl::UpperCase(entry.path().filename().string())))
          fs::copy_file(entry.path(), home / "CISELNIK" / entry.path().filename());
      fs::copy(fs::path(empty97.Home) / "DATA", home / "EMPTY97", fs::copy_options::recursive);
    }
    rtl::SetHomeFolder(home.string() + "/");
    rtl::TIniFile(home.string() + "/rdz.ini").WriteString("DATABASE", "MANAGER", "ANO");
    InstallForestUnitServices();
    SetStoreDialogs(&chooser);
    rtl::SetUserInteraction(&responder);
    SetOvr97Factory([] { return std::make_unique<TOvr97DataModule>(); });
    ResetModelSwitches();
  }
  ~TMoventaBenchData() {
    SetOvr97Factory(nullptr);
    SetStoreDialogs(nullptr);
    rtl::SetUserInteraction(nullptr);
    // SX_BENCH_KEEP leaves the folder for comparing the files written.
    if (::getenv("SX_BENCH_KEEP")) return;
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
  // A new empty 1997 directory (its management-set folder beside it).
  std::string FreshTarget97(const std::string& name) {
    const fs::path dir = home / "D97" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    fs::copy(home / "EMPTY97", dir / "DATA", fs::copy_options::recursive);
    return (dir / "DATA" / "ZDROJ").string();
  }
  // The unit as a 1997 directory, made once.
  const std::string& Unit97() {
    if (unit97.empty()) {
      unit97 = FreshTarget97("unit");
      Convert98To97Into(unit97);
    }
    return unit97;
  }
  void Convert98To97Into(const std::string& target) {
    rtl::TIniFile(home.string() + "/rdz.ini").WriteString("DATABASE", "DATA", "PATH=" + source);
    TLesniCelek unit;
    chooser.Directories = {target};  // the 1998 module opens the directory of DATA
    Convert98To97(unit);
  }
  std::string unit97;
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

void BM_MoventaRawCopy97(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  const std::string from = d.Unit97();
  int64_t bytes = 0;
  for (auto _ : state) bytes = RawPass(from, (d.home / "raw97").string());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MoventaRawCopy97)->Unit(benchmark::kMillisecond);

void BM_Moventa98To97(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = d.FreshTarget97("T");
    state.ResumeTiming();
    d.Convert98To97Into(target);
  }
}
BENCHMARK(BM_Moventa98To97)->Unit(benchmark::kMillisecond);

void BM_Moventa97To98(benchmark::State& state) {
  TMoventaBenchData& d = Data();
  const std::string from = d.Unit97();
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = d.FreshTarget("G4");
    rtl::TIniFile(d.home.string() + "/rdz.ini").WriteString("DATABASE", "DATA", "PATH=" + from);
    state.ResumeTiming();
    TLesniCelek unit;
    d.chooser.Directories = {from, target};
    d.responder.Expect(rtl::mrYes, "Jsou data silvarexu97 odkorněná?");
    Convert97To98(unit);
  }
}
BENCHMARK(BM_Moventa97To98)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The bark question of the 1997 conversion is a window.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static rtl::test::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 0);
  int qtArgc = 1;
  static char name[] = "sx_moventa_bench";
  static char* qtArgv[] = {name, nullptr};
  ui::InitApplication(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
