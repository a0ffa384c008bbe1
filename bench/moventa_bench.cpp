// Moventa's conversions on a generated forest unit of 10,000 stand groups
// (fewer with SX_BENCH_STAND_GROUPS): the unit written once as a 1998 data
// directory and as exchange files, then each conversion of the program beside
// its raw pass, which reads the files of the conversion's input directory and
// writes files of the names and sizes the conversion writes:
//   BM_MoventaExchangeTo98   exchange files -> 1998 directory (ButISdo98)
//   BM_MoventaExport98       1998 directory -> exchange files
//   BM_MoventaFrameCopy      1998 -> 1998 through the conversion frame
//                            (its raw pass: BM_MoventaRawCopy)
//   BM_Moventa98To97         1998 directory -> empty 1997 directory (ButZ98do97)
//   BM_Moventa97To98         1997 directory -> empty 1998 directory (ButZ97do98)
// each after its BM_MoventaRaw... pass, and two whole-unit routines whose
// cost is mostly the disk's (bench/routine-syncs.sh runs them with and
// without syncs):
//   BM_MoventaExchange2000ToNew    exchange files -> new 1998 directory (ButImp2000)
//   BM_MoventaCorrectionPassCopy   a correction pass over a copy of the unit,
//                                  into its numbered copy (Button15)
// The folders lie in the temporary folder (TMPDIR). The 1997 directories start from the
// store tests' empty 1997 layout, whose code tables are added to the program
// folder's.
// Dialogs are answered by a scripted responder and a directory chooser.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "OffscreenBenchMain.h"
#include "Ovr97Fixture.h"
#include "ScriptedChoosers.h"
#include "UnitGenerator.h"
#include "forest/ModelSwitches.h"
#include "moventa/ConversionFrame.h"
#include "moventa/CorrectionPasses.h"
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
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/UnitServices.h"

namespace fs = std::filesystem;

namespace {

struct TMoventaBenchData {
  fs::path home;
  std::string source, exchange;
  bench::TScriptedChoosers chooser;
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
    // The empty tables a numbered copy starts from.
    fs::copy(fs::path(SX_SAMPLE_DATA_DIR) / "PRAZDDATA", home / "PRAZDDATA", fs::copy_options::recursive);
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
    // The conversion asks for its 1998 source, then for the 1997 target.
    chooser.Directories = {source, target};
    Convert98To97(unit);
  }
  std::string unit97;
};

TMoventaBenchData& Data() {
  static TMoventaBenchData data;
  return data;
}

// A conversion of the program: the directory it reads, the new target it
// writes into (made before the timing starts) and the conversion itself,
// false when it converted nothing.
struct TConversion {
  std::string (*Input)(TMoventaBenchData&);
  std::string (*Prepare)(TMoventaBenchData&);
  bool (*Run)(TMoventaBenchData&, const std::string& target);
};

const TConversion kExchangeTo98{
    [](TMoventaBenchData& d) { return d.exchange; },
    [](TMoventaBenchData& d) { return d.FreshTarget("G2"); },
    [](TMoventaBenchData& d, const std::string& target) {
      TLesniCelek unit;
      d.chooser.Directories = {target};
      return ImportStandard98(98, nullptr, d.exchange, unit);
    }};

// The export writes the exchange files of the unit's directory anew.
const TConversion kExport98{
    [](TMoventaBenchData& d) { return d.source; },
    [](TMoventaBenchData& d) { return d.exchange; },
    [](TMoventaBenchData& d, const std::string&) {
      unitgen::WriteExchangeFiles(SX_SAMPLE_DATA_DIR, d.source);
      return true;
    }};

const TConversion kFrameCopy{
    [](TMoventaBenchData& d) { return d.source; },
    [](TMoventaBenchData& d) { return d.FreshTarget("G3"); },
    [](TMoventaBenchData& d, const std::string& target) {
      TLesniCelek unit;
      d.chooser.Directories = {d.source, target};
      TConversionFrame frame(unit);
      return frame.Run();
    }};

const TConversion k98To97{
    [](TMoventaBenchData& d) { return d.source; },
    [](TMoventaBenchData& d) { return d.FreshTarget97("T"); },
    [](TMoventaBenchData& d, const std::string& target) {
      d.Convert98To97Into(target);
      return true;
    }};

const TConversion k97To98{
    [](TMoventaBenchData& d) { return d.Unit97(); },
    [](TMoventaBenchData& d) {
      const std::string target = d.FreshTarget("G4");
      rtl::TIniFile(d.home.string() + "/rdz.ini").WriteString("DATABASE", "DATA", "PATH=" + d.Unit97());
      d.responder.Expect(rtl::mrYes, "Jsou data silvarexu97 odkorněná?");
      return target;
    },
    [](TMoventaBenchData& d, const std::string& target) {
      TLesniCelek unit;
      d.chooser.Directories = {d.Unit97(), target};
      Convert97To98(unit);
      return true;
    }};

const TConversion kExchange2000ToNew{
    [](TMoventaBenchData& d) { return d.exchange; },
    [](TMoventaBenchData& d) { return d.FreshTarget("G5"); },
    [](TMoventaBenchData& d, const std::string& target) {
      TLesniCelek unit;
      d.chooser.Directories = {target};
      return ImportStandard2000(98, nullptr, nullptr, d.exchange, unit);
    }};

// The pass reads a copy of the unit and writes its numbered copy; the backup
// window is closed (the copy stays numbered).
const TConversion kCorrectionPassCopy{
    [](TMoventaBenchData& d) { return d.source; },
    [](TMoventaBenchData& d) {
      const fs::path copy = d.home / "LHP" / "G6";
      std::error_code ec;
      fs::remove_all(copy, ec);
      fs::remove_all(copy.string() + "(1)", ec);
      fs::copy(d.source, copy, fs::copy_options::recursive);
      rtl::TIniFile rdz(d.home.string() + "/rdz.ini");
      rdz.WriteString("DATABASE", "DATA", "PATH=" + copy.string());
      rdz.WriteString("DATABASE", "DataNacist", "PATH=" + copy.string());
      return copy.string();
    },
    [](TMoventaBenchData& d, const std::string& copy) {
      TLesniCelek unit;
      TMemo memo(nullptr);
      d.chooser.Directories = {copy, copy};
      ui::RunWhenModal([](TForm* form) { form->SetModalResult(rtl::mrCancel); });
      RunCorrectionPass(unit, memo);
      return fs::exists(copy + "(1)");
    }};

// The seconds one raw pass took, by the conversion it stands for.
std::map<const TConversion*, double>& RawSeconds() {
  static std::map<const TConversion*, double> seconds;
  return seconds;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The counter "ratio": the conversion's time over its raw pass's (run before it).
void Convert(benchmark::State& state, const TConversion& c) {
  TMoventaBenchData& d = Data();
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = c.Prepare(d);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    if (!c.Run(d, target)) state.SkipWithError("nothing converted");
    seconds += Since(start);
  }
  state.counters["divisions"] = d.divisions;
  if (auto raw = RawSeconds().find(&c); raw != RawSeconds().end() && raw->second > 0 && state.iterations() > 0)
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / raw->second;
}

// The files of a directory (not its folders), each with its size.
std::vector<std::pair<fs::path, int64_t>> FilesOf(const std::string& dir) {
  std::vector<std::pair<fs::path, int64_t>> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.emplace_back(entry.path().filename(), static_cast<int64_t>(entry.file_size()));
  return files;
}

// The raw pass of a conversion: every file of its input directory read whole,
// then files of the names and sizes the conversion writes written into
// `scratch` from the bytes read (taken round again where it writes more).
// The files the conversion writes are learnt from one conversion made before
// the timing starts.
void Raw(benchmark::State& state, const TConversion& c, const char* scratch) {
  TMoventaBenchData& d = Data();
  const std::string target = c.Prepare(d);
  if (!c.Run(d, target)) {
    state.SkipWithError("nothing converted");
    return;
  }
  const std::vector<std::pair<fs::path, int64_t>> written = FilesOf(target);
  const std::string input = c.Input(d);
  const fs::path to = d.home / scratch;
  fs::create_directories(to);
  int64_t read = 0, wrote = 0;
  // One buffer for every pass, as large as the input: a pass reads into it
  // without growing it.
  std::string bytes;
  {
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(input))
      if (entry.is_regular_file()) total += entry.file_size();
    bytes.reserve(static_cast<size_t>(total) + 1);
  }
  double seconds = 0;
  for (auto _ : state) {
    // The files are written new, as the conversion writes them into a new
    // target: files of the last pass replaced in place would have the file
    // system write back and free their blocks within the pass.
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    bytes.clear();
    for (const auto& entry : fs::directory_iterator(input)) {
      if (!entry.is_regular_file()) continue;
      const size_t at = bytes.size();
      bytes.resize(at + static_cast<size_t>(entry.file_size()));
      std::ifstream in(entry.path(), std::ios::binary);
      in.read(bytes.data() + at, static_cast<std::streamsize>(bytes.size() - at));
      bytes.resize(at + static_cast<size_t>(in.gcount()));
    }
    if (bytes.empty()) bytes.assign(1, '\0');
    size_t at = 0;
    wrote = 0;
    for (const auto& [name, size] : written) {
      std::ofstream out(to / name, std::ios::binary);
      for (int64_t left = size; left > 0;) {
        if (at == bytes.size()) at = 0;
        const size_t n = std::min(static_cast<size_t>(left), bytes.size() - at);
        out.write(bytes.data() + at, static_cast<std::streamsize>(n));
        at += n;
        left -= static_cast<int64_t>(n);
      }
      wrote += size;
    }
    read = static_cast<int64_t>(bytes.size());
    seconds += Since(start);
  }
  if (state.iterations() > 0) RawSeconds()[&c] = seconds / static_cast<double>(state.iterations());
  state.counters["bytes_read"] = static_cast<double>(read);
  state.counters["bytes_written"] = static_cast<double>(wrote);
}

void BM_MoventaRawExchangeTo98(benchmark::State& state) { Raw(state, kExchangeTo98, "raw_exchange_98"); }
void BM_MoventaExchangeTo98(benchmark::State& state) { Convert(state, kExchangeTo98); }
void BM_MoventaRawExport98(benchmark::State& state) { Raw(state, kExport98, "raw_export"); }
void BM_MoventaExport98(benchmark::State& state) { Convert(state, kExport98); }
void BM_MoventaRawCopy(benchmark::State& state) { Raw(state, kFrameCopy, "raw_copy"); }
void BM_MoventaFrameCopy(benchmark::State& state) { Convert(state, kFrameCopy); }
void BM_MoventaRaw98To97(benchmark::State& state) { Raw(state, k98To97, "raw_98_97"); }
void BM_Moventa98To97(benchmark::State& state) { Convert(state, k98To97); }
void BM_MoventaRaw97To98(benchmark::State& state) { Raw(state, k97To98, "raw_97_98"); }
void BM_MoventaExchange2000ToNew(benchmark::State& state) { Convert(state, kExchange2000ToNew); }
void BM_MoventaCorrectionPassCopy(benchmark::State& state) { Convert(state, kCorrectionPassCopy); }
void BM_Moventa97To98(benchmark::State& state) { Convert(state, k97To98); }

BENCHMARK(BM_MoventaRawExchangeTo98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaExchangeTo98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaRawExport98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaExport98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaRawCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaFrameCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaRaw98To97)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Moventa98To97)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaRaw97To98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Moventa97To98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoventaExchange2000ToNew)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoventaCorrectionPassCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The bark question of the 1997 conversion is a window.
  return bench::RunOffscreenBenchmarks(argc, argv, "sx_moventa_bench");
}
