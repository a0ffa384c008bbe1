// The exchange export and import of a generated forest unit of 10,000 stand
// groups: PP.FST, BZL.FST, JP.FST and OST.FST (1999 layout) written with the
// file writers, then PP.FST, BZL.FST and JP.FST read back with the readers
// and the importer; beside them the raw figures: the same files read line by
// line and split at "@" into strings, and the same lines written from
// prepared strings.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "ExportTestUnit.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/ExportStandardFst.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/ModelSwitches.h"
#include "framework/TextFileDevice.h"
#include "store/Ovr98Sample.h"

namespace {


// Field names handed to unit.Items for PP.FST in the TBenchData constructor. This list and the
// three below all begin with LHC_KOD, ODD, DIL and POR.
const std::vector<std::string> kPP = {
    "LHC_KOD", "ODD", "DIL", "POR", "SDR_POR", "MAJ_KOD", "MAJ_DRUH", "ORG_UROVEN", "KATEGORIE", "KAT_SPEC",
    "PAS_OHR", "LES_OBL", "ZVL_STATUT", "OLH_LIC", "OLH", "POR_TEXT", "PSK", "PSK_P0", "PSK_V", "PSK_P", "KVAL_P",
    "KAT_PAR_KOD", "KU_KOD", "LES_URAD", "SLT", "LT", "TER_TYP", "PRIB_VZD", "HOSP_ZP", "DAN", "PSK_TEXT", "ETAZ",
    "ETAZ_PS", "ETAZ_PP", "HS", "OBMYTI", "OBN_DOBA", "POC_OBNOVY", "MZD", "VEK", "ZAKM", "M_TEZ_PROC", "ODVOZ_TEZ",
    "M_Z_ZASOBY", "HOSP_TV", "PRO_P", "PRO_NAL", "PRO_POC", "TV_P", "TV_NAL", "TV_POC", "TO_P", "TO_NAL", "TO_DUVOD",
    "TO_ZPUSOB", "TVYB_P", "TVYB_NAL", "ZAL_DRUH", "ZAL_P", "ZAL_DR", "ZAL_DR_P", "DR_ZKR", "DR_KOD", "DR_PUVOD", "ZAST",
    "VYSKA", "TLOUSTKA", "BON_A", "GEN_KLAS", "VYB_STR", "DR_ZAS_TAB", "DR_ZAS_HA", "DR_ZAS_CEL", "DR_KVAL", "IMISE",
    "HMOT", "DR_TV", "DR_TO", "DR_TVYB", "POSKOZ_D", "POSKOZ_R", "PROC_SOUS"};
const std::vector<std::string> kBZL = {"LHC_KOD", "ODD", "DIL", "POR", "MAJ_KOD", "MAJ_DRUH", "BZL", "KU_KOD", "LES_URAD",
                                       "BZL_P0", "BZL_V", "BZL_P", "KVAL_P", "KAT_PAR_KOD", "BZL_VYUZ", "BZL_DRUH"};
const std::vector<std::string> kJP = {"LHC_KOD", "ODD", "DIL", "POR", "MAJ_KOD", "MAJ_DRUH", "JP", "JP_PUPFL", "KU_KOD",
                                      "LES_URAD", "JP_P0", "JP_V", "JP_P", "KVAL_P", "KAT_PAR_KOD", "DRUH_POZ", "JP_VYUZ", "JP_DRUH"};
const std::vector<std::string> kOST = {"LHC_KOD", "ODD", "DIL", "POR", "OST", "KU_KOD", "LES_URAD", "OST_P0", "OST_V",
                                       "OST_P", "KVAL_P", "KAT_PAR_KOD", "DRUH_POZ", "OST_VYUZ"};

// A writer whose header count is given (the bench keeps the generated
// divisions in memory instead of a source it could read them from again).
template <class W>
class TBenchWriter : public W {
 public:
  // Set before the first Execute; RowCount returns it unchanged, so it has to match what the
  // divisions really hold.
  int32_t Rows = 0;

 protected:
  int32_t RowCount() override { return Rows; }
};

// Adds up the elements of one class over all divisions. Each division gets a counter of its own,
// so pocetElement is that division's figure and the sum is kept in n.
int32_t CountOf(const std::vector<std::unique_ptr<TOddeleni>>& divisions, const TClassInfo& cls) {
  int32_t n = 0;
  for (const auto& d : divisions) {
    TPocetPrvku count;
    count.Trida = &cls;
    count.SetInput(d.get());
    count.Execute();
    n += count.pocetElement;
  }
  return n;
}

// State shared by the four benchmarks: the temporary folder, the generated divisions and the row
// counts the writers are given. Everything is prepared in the constructor, so the timed loops only
// export, import or copy.
struct TBenchData {
  std::string dir;
  TExportTestUnit unit;
  TGeneratedUnit generated;
  int32_t ppRows = 0, bzlRows = 0, jpRows = 0, ostRows = 0;

  TBenchData() {
    // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable string.
    // The slash added below lets file names be appended to dir directly.
    std::string pattern = (std::filesystem::temp_directory_path() / "sxexchbenchXXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    dir = std::string(made ? made : pattern.c_str()) + "/";
    RegisterExchangeClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    generated = GenerateUnit(48, bench::StandGroups());
    unit.lhc->LHC_KOD = generated.Header->LHC_KOD;
    unit.Items(TExportFile::PP, kPP);
    unit.Items(TExportFile::BZL, kBZL);
    unit.Items(TExportFile::JP, kJP);
    unit.Items(TExportFile::OST, kOST);
    // The returned set is dropped: the call is made on each storey for its own effect, ahead of
    // the counter below that is set to the class TDrevinaMN.
    for (auto& d : generated.Divisions)
      for (TElement* dil : d->GetDilecMN()->Prvky())
        for (TElement* por : static_cast<TDilec*>(dil)->GetPorostMN()->Prvky())
          for (TElement* psk : static_cast<TPorost*>(por)->GetPorostniSkupinaMN()->Prvky())
            for (TElement* etaz : static_cast<TPorostniSkupina*>(psk)->GetEtazMN()->Prvky()) static_cast<TEtaz*>(etaz)->GetDrevinaMN();
    // One counter serves all divisions and is read once after the loop, unlike CountOf, which
    // takes a fresh one for each division.
    TPocetHolin empty;
    for (auto& d : generated.Divisions) {
      empty.Trida = &TDrevinaMN::StaticClass();
      empty.SetInput(d.get());
      empty.Execute();
    }
    // PP.FST takes its count from two sources, the TDrevina elements and the counter over
    // TDrevinaMN; the other three files need only a count of their own element class.
    ppRows = CountOf(generated.Divisions, TDrevina::StaticClass()) + empty.pocetElement;
    bzlRows = CountOf(generated.Divisions, TBezlesi::StaticClass());
    jpRows = CountOf(generated.Divisions, TJinyPozemek::StaticClass());
    ostRows = CountOf(generated.Divisions, TOstatni::StaticClass());
  }
  // Runs at program exit, because Data() keeps the object in a static. The copies must come before
  // the folder is removed; their errors go to ec, so a file that was never exported is passed
  // over.
  ~TBenchData() {
    std::error_code ec;
    // SX_BENCH_KEEP names a folder that receives the exported files, so that
    // two builds' outputs can be compared.
    if (const char* keep = std::getenv("SX_BENCH_KEEP"))
      for (const char* file : {"PP.FST", "BZL.FST", "JP.FST", "OST.FST"})
        std::filesystem::copy_file(dir + file, std::filesystem::path(keep) / file, std::filesystem::copy_options::overwrite_existing, ec);
    std::filesystem::remove_all(dir, ec);
  }

  // Writes one file with a single writer and device: Execute runs first for the unit, then once
  // for each division. The device is closed only after the last division, since all of them go
  // into the same file.
  template <class W>
  void Export(const std::string& file, int32_t rows) {
    TBenchWriter<W> writer;
    writer.Rows = rows;
    auto* device = new TTextFileDevice;
    writer.SetDevice(device);
    device->SetFileName(dir + file);
    writer.Celek = &unit;
    writer.SetInput(unit.Element());
    writer.Execute();
    for (auto& d : generated.Divisions) {
      unit.lhc->SetNextElement(d.get());  // under the unit, so that its export list is found
      writer.SetInput(d.get());
      writer.Execute();
      // The division hangs under the unit only while it is written. generated.Divisions still
      // holds it, and the next export walks the same divisions again.
      unit.lhc->SetElementToRemove(d.get());
    }
    device->Close();
  }

  void ExportAll() {
    Export<TExportStandardPP_FST>("PP.FST", ppRows);
    Export<TExportStandardBZL_FST>("BZL.FST", bzlRows);
    Export<TExportStandardJP_FST>("JP.FST", jpRows);
    Export<TExportStandardOST_FST>("OST.FST", ostRows);
  }

  // Reads the three files into one TLHC that lives only for this call, so every iteration starts
  // from a new unit. Reader and importer are made anew for each file.
  void ImportAll() {
    TLHC lhc;
    for (const char* file : {"PP.FST", "BZL.FST", "JP.FST"}) {
      TPrenasecZeStandarduData reader(dir + file);
      TImportStandardPP_FST importer;
      importer.SetLesniCelek(&lhc);
      importer.Oddelovac = reader.OddelovacMeziNasobnymiHodnotami;
      importer.JmenoTextFile = file;
      importer.PUVOD_DAT_PP = "IS 98";
      // The first record is read before the loop tests GetKonec, and the next one at the end of
      // the body, so Execute never runs once the end is reported.
      reader.ReadRecord();
      while (!reader.GetKonec()) {
        // Each record passes through the importer twice, first with Nastavuj true and then false,
        // before the reader moves on. A file of 100 records therefore means 200 Execute calls.
        for (bool setup : {true, false}) {
          importer.Nastavuj = setup;
          importer.SetInput(&reader);
          importer.Execute();
        }
        reader.ReadRecord();
      }
    }
  }
};

// Built on the first call, which the benchmarks make ahead of their timed loops, so generating the
// unit is not measured.
TBenchData& Data() {
  static TBenchData data;
  return data;
}

// BM_RawWrite pairs these names with its line lists by index, so both must keep the same order.
const char* const kFiles[] = {"PP.FST", "BZL.FST", "JP.FST", "OST.FST"};

void BM_Export(benchmark::State& state) {
  TBenchData& d = Data();
  for (auto _ : state) d.ExportAll();
  state.counters["PP_rows"] = d.ppRows;
}

void BM_Import(benchmark::State& state) {
  TBenchData& d = Data();
  // Exported here, untimed, so that the files exist even when a filter runs this benchmark alone.
  d.ExportAll();
  for (auto _ : state) d.ImportAll();
}

// Every line of the files split at "@" into strings.
void BM_RawRead(benchmark::State& state) {
  TBenchData& d = Data();
  d.ExportAll();
  size_t values = 0;
  for (auto _ : state) {
    // Reset in each iteration, so the counter reports one pass over the files and not the sum of
    // three.
    values = 0;
    for (const char* file : kFiles) {
      if (std::string(file) == "OST.FST") continue;  // the import reads three files
      std::ifstream in(d.dir + file, std::ios::binary);
      std::string line;
      std::vector<std::string> parts;
      while (std::getline(in, line)) {
        parts.clear();
        size_t start = 0;
        // Empty values are kept: "1@@SM" gives "1", an empty string and, from the line after the
        // loop, "SM", so three values.
        for (size_t at; (at = line.find('@', start)) != std::string::npos; start = at + 1) parts.push_back(line.substr(start, at - start));
        parts.push_back(line.substr(start));
        values += parts.size();
      }
    }
    benchmark::DoNotOptimize(values);
  }
  state.counters["values"] = double(values);
}

// The same lines written from prepared strings.
void BM_RawWrite(benchmark::State& state) {
  TBenchData& d = Data();
  d.ExportAll();
  std::vector<std::vector<std::string>> lines;
  for (const char* file : kFiles) {
    std::ifstream in(d.dir + file, std::ios::binary);
    lines.emplace_back();
    for (std::string line; std::getline(in, line);) lines.back().push_back(line);
  }
  // A line has one value more than it has "@" signs, the same count as the splitting in BM_RawRead
  // gives, but here over all four files.
  size_t values = 0;
  for (const auto& file : lines)
    for (const std::string& line : file) values += size_t(std::count(line.begin(), line.end(), '@')) + 1;
  state.counters["values"] = double(values);
  for (auto _ : state) {
    for (size_t f = 0; f < lines.size(); ++f) {
      // The "raw" prefix, as in rawPP.FST, keeps the exported files untouched, and "wb" empties
      // the file of the previous iteration.
      std::FILE* out = std::fopen((d.dir + "raw" + kFiles[f]).c_str(), "wb");
      for (const std::string& line : lines[f]) {
        std::fwrite(line.data(), 1, line.size(), out);
        // getline took off the line feed, so it is put back here.
        std::fputc('\n', out);
      }
      std::fclose(out);
    }
  }
}

}  // namespace

// The fixed count of three replaces the library's own choice of iterations by running time.
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
