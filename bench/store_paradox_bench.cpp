// Saving a generated forest unit of 10,000 stand groups into an empty data
// directory of the 1998 layout and loading it back, beside the raw read and
// write of the same tables with db::TableFile.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "db/TableFile.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "store/SaveAllOrNothing.h"

namespace {


// The data directory of the store tests' fixture (its management-set and
// code-list tables), with the data tables of the sample layout.
struct TBenchDirectory {
  store::test::Ovr98Fixture fixture;
  std::string home = fixture.Home, data = fixture.DataDir;
  TBenchDirectory() {
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
  }
};

TBenchDirectory& Directory() {
  static TBenchDirectory d;
  return d;
}

// The data tables of the unit (those the writer fills).
const char* const kTables[] = {"ODDELENI.DB", "DILEC.DB",    "POROST.DB",  "POR_POZN.DB", "PREKRYV.DB",
                               "ZvlSt.DB",    "BEZLESI.DB",  "JINE_POZ.DB", "OST_POZ.DB", "PS.DB",
                               "PS_POZN.DB",  "ETAZ.DB",     "DREVINA.DB", "POSKOZ.DB",  "NAVRH.DB"};

// Gives the memory that the set-up left free back to the system, so that
// every figure is taken from the same start, whatever the set-up held: the
// timed part faults in the memory it needs, as in a program that has just
// started.
void TrimHeap() { malloc_trim(0); }

// The seconds of one run of each reference (the raw read and write), and
// of a run timed against it: the counter "ratio".
double& RawReadSeconds() {
  static double seconds = 0;
  return seconds;
}
double& RawWriteSeconds() {
  static double seconds = 0;
  return seconds;
}
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
void Ratio(benchmark::State& state, double seconds, double reference) {
  if (reference > 0 && state.iterations() > 0)
    state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / reference;
}

// The memory the process holds (resident), in bytes.
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The bytes the process has handed to the system's writes so far (wchar of
// /proc/self/io): a journal's and the tables' alike, each write counted
// whether or not the bytes reach the disk before they are written again.
double BytesWritten() {
  double bytes = 0;
  if (FILE* f = std::fopen("/proc/self/io", "r")) {
    char key[64];
    unsigned long long value = 0;
    while (std::fscanf(f, "%63s %llu", key, &value) == 2)
      if (std::string(key) == "wchar:") bytes = static_cast<double>(value);
    std::fclose(f);
  }
  return bytes;
}

// The minor page faults of the process so far.
double PageFaults() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_minflt);
}

// The data directory with its data tables made anew (empty), and the data
// module opened on it.
std::unique_ptr<TOvr98> OpenEmptyDirectory() {
  CreateDataTables98(Directory().data);
  auto module = std::make_unique<TOvr98>();
  module->FormCreate();
  return module;
}

// The unit saved division by division into the tables `module` has open,
// each division a save of its own. As a routine saves it (Ordimar's copy of
// all data): committed in the routine's journal, the tables reaching the
// disk once at its end; without one (`routine` false), each division's save
// flushes its tables itself.
void SaveDivisions(TGeneratedUnit& unit, TOvr98& module, bool routine) {
  if (routine) {
    TRoutineSave save(module.DataDirectory(), "dat");
    for (auto& d : unit.Divisions) UlozOddeleni_DB98(d.get(), module, false);
    save.End();
  } else {
    for (auto& d : unit.Divisions) UlozOddeleni_DB98(d.get(), module, false);
  }
  module.PostAndCloseDataTables();
}

void SaveUnit(TGeneratedUnit& unit, bool routine = true) {
  auto module = OpenEmptyDirectory();
  SaveDivisions(unit, *module, routine);
}

// Generates the unit and writes it into the data directory in a child
// process: the memory the generator and the writer used leaves no trace in
// this one, which reads the files as a program just started would. False
// (the benchmark marked failed) when the child did not succeed.
bool SaveGeneratedUnitApart(benchmark::State& state) {
  const std::string& data = Directory().data;  // made here, shared with the child
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    int code = 0;
    try {
      TGeneratedUnit unit = GenerateUnit(1, bench::StandGroups());
      SaveUnit(unit);
    } catch (...) {
      code = 1;
    }
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    state.SkipWithError(("the unit could not be written into " + data).c_str());
    return false;
  }
  return true;
}

// Its syncs per division, as a routine (routine:1) and division by division
// (routine:0): run it as built and with the syncs turned off
// (bench/routine-syncs.sh) for what they cost. The empty tables are made
// and opened before the time starts (a routine saves into tables that
// stand there); what that takes is the counter setup_ms.
void BM_SaveUnit(benchmark::State& state) {
  const bool routine = state.range(0) != 0;
  double seconds = 0, syncs = 0, divisions = 0, setup = 0, written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TGeneratedUnit unit = GenerateUnit(1, bench::StandGroups());
    divisions += double(unit.Divisions.size());
    const auto made = std::chrono::steady_clock::now();
    auto module = OpenEmptyDirectory();
    setup += Since(made);
    TrimHeap();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int64_t syncsBefore = db::SyncsMade();
    const double writtenBefore = BytesWritten();
    SaveDivisions(unit, *module, routine);
    written += BytesWritten() - writtenBefore;
    syncs += double(db::SyncsMade() - syncsBefore);
    seconds += Since(start);
    // Closing the tables and freeing the tree are no part of the save.
    state.PauseTiming();
    module.reset();
    unit = TGeneratedUnit();
    state.ResumeTiming();
  }
  // SX_BENCH_KEEP names a folder that receives the files written (tables,
  // their indexes and blobs), so that the files of two builds can be compared.
  if (const char* keep = std::getenv("SX_BENCH_KEEP")) {
    std::filesystem::create_directories(keep);
    for (const auto& entry : std::filesystem::directory_iterator(Directory().data))
      if (entry.is_regular_file())
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  if (divisions > 0) state.counters["syncs_per_division"] = syncs / divisions;
  if (state.iterations() > 0) {
    state.counters["setup_ms"] = setup * 1000 / static_cast<double>(state.iterations());
    state.counters["written_mb"] = written / 1e6 / static_cast<double>(state.iterations());
  }
  Ratio(state, seconds, RawWriteSeconds());
}

// The plain reference of a routine's save: the bytes of the unit's tables
// (every file of their families, as the routine leaves them) written as
// simply as a log written ahead of them can be. Each division's share of
// the bytes (the files cut into as many slices as the unit has divisions)
// is appended to one log with one fdatasync, then each file is written
// whole and synced once, and the folder once.
void BM_SavePlainReference(benchmark::State& state) {
  if (!SaveGeneratedUnitApart(state)) return;
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  size_t bytes = 0;
  std::vector<std::string> tables(std::begin(kTables), std::end(kTables));
  tables.push_back("ID.DB");  // the counters of the IDs
  for (const std::string& t : tables)
    for (const std::string& path : db::TableFile::FamilyFiles(Directory().data + "/" + t)) {
      std::ifstream in(path, std::ios::binary);
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bytes += content.size();
      files.emplace_back(std::filesystem::path(path).filename().string(), std::move(content));
    }
  const size_t divisions = GenerateUnit(1, bench::StandGroups()).Divisions.size();
  const std::string target = Directory().home + "plain";
  std::filesystem::create_directories(target);
  auto fail = [&](const char* what) { state.SkipWithError(what); };
  double written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    TrimHeap();
    state.ResumeTiming();
    const double writtenBefore = BytesWritten();
    const int log = ::open((target + "/LOG").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0) return fail("the log could not be made");
    for (size_t d = 0; d < divisions; ++d) {
      for (const auto& [name, content] : files) {
        const size_t from = content.size() * d / divisions, to = content.size() * (d + 1) / divisions;
        if (to > from && ::write(log, content.data() + from, to - from) != ssize_t(to - from)) return fail("write");
      }
      if (::fdatasync(log) != 0) return fail("fdatasync");
    }
    ::close(log);
    for (const auto& [name, content] : files) {
      const int fd = ::open((target + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0 || ::write(fd, content.data(), content.size()) != ssize_t(content.size()) || ::fsync(fd) != 0)
        return fail("a table could not be written");
      ::close(fd);
    }
    const int folder = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    written += BytesWritten() - writtenBefore;
  }
  state.counters["divisions"] = double(divisions);
  state.counters["bytes"] = double(bytes);
  if (state.iterations() > 0) state.counters["written_mb"] = written / 1e6 / static_cast<double>(state.iterations());
}

// Most of the load's time is the first touch of the tree's heap pages: run
// it with GLIBC_TUNABLES=glibc.malloc.hugetlb=1, as scripts/run.sh starts the
// programs, to see what a user gets; without it, the cost on 4 KB pages.
void BM_LoadUnit(benchmark::State& state) {
  if (!SaveGeneratedUnitApart(state)) return;
  size_t divisions = 0;
  double seconds = 0, held = 0, faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TrimHeap();
    const double resident = ResidentBytes();
    const double faultsBefore = PageFaults();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    TOvr98 module;
    module.FormCreate();
    module.TB_ODD.First();
    std::vector<std::unique_ptr<TOddeleni>> read;
    while (!module.TB_ODD.Eof()) {
      TOddeleni* d = nullptr;
      NactiOddeleni_DB98(d, module, false);
      read.emplace_back(d);
    }
    divisions = read.size();
    seconds += Since(start);
    // Freeing the tree read is no part of the load.
    state.PauseTiming();
    held = ResidentBytes() - resident;
    faults = PageFaults() - faultsBefore;
    read.clear();
    state.ResumeTiming();
  }
  state.counters["divisions"] = double(divisions);
  // The memory the tree read holds (with the open tables), per stand group.
  state.counters["bytes_per_group"] = held / bench::StandGroups();
  // The pages it touched first, per stand group (4 KB pages: about a page
  // per 4 KB held; more when memory is given back and taken again).
  state.counters["page_faults_per_group"] = faults / bench::StandGroups();
  Ratio(state, seconds, RawReadSeconds());
}

// Every row of the unit's tables read and decoded, one at a time (none is
// held): the number of rows.
size_t RawReadRows() {
  size_t rows = 0;
  for (const char* t : kTables) {
    auto file = db::TableFile::Open(Directory().data + "/" + t, db::OpenMode::ReadOnly);
    for (int64_t i = 0; i < file->RecordCount(); ++i) {
      db::Record r = file->Read(i);
      benchmark::DoNotOptimize(r);
      ++rows;
    }
  }
  return rows;
}

// Every row and column of the unit's tables.
std::map<std::string, std::vector<db::Record>> RawRead() {
  std::map<std::string, std::vector<db::Record>> rows;
  for (const char* t : kTables) {
    auto file = db::TableFile::Open(Directory().data + "/" + t, db::OpenMode::ReadOnly);
    std::vector<db::Record>& out = rows[t];
    for (int64_t i = 0; i < file->RecordCount(); ++i) out.push_back(file->Read(i));
  }
  return rows;
}

void BM_RawRead(benchmark::State& state) {
  if (!SaveGeneratedUnitApart(state)) return;
  size_t count = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TrimHeap();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    count = RawReadRows();
    seconds += Since(start);
  }
  if (state.iterations() > 0) RawReadSeconds() = seconds / static_cast<double>(state.iterations());
  state.counters["rows"] = double(count);
}

void BM_RawWrite(benchmark::State& state) {
  if (!SaveGeneratedUnitApart(state)) return;
  const auto rows = RawRead();
  const std::string target = Directory().home + "raw";
  std::filesystem::create_directories(target);
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TrimHeap();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (const char* t : kTables) {
      auto source = db::TableFile::Open(Directory().data + "/" + t, db::OpenMode::ReadOnly);
      db::CreateOptions options;
      options.keyFieldCount = source->KeyFieldCount();
      auto file = db::TableFile::Create(target + "/" + t, source->Fields(), options);
      for (const db::Record& r : rows.at(t)) file->Insert(r);
      file->Flush();
    }
    seconds += Since(start);
  }
  if (state.iterations() > 0) RawWriteSeconds() = seconds / static_cast<double>(state.iterations());
}

// One division of the saved unit changed as a user changes it (a stand
// deleted, the age of every storey edited) and saved as Silvarex saves it,
// up to every table written and closed: the save a user waits for.
void BM_SaveDivision(benchmark::State& state) {
  if (!SaveGeneratedUnitApart(state)) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto module = std::make_unique<TOvr98>();
    module->FormCreate();
    module->TB_ODD.First();
    TOddeleni* read = nullptr;
    NactiOddeleni_DB98(read, *module, false);
    std::unique_ptr<TOddeleni> d(read);
    TDilec* compartment = d->GetDilecMN()->At(0);
    compartment->DeletePorost(compartment->GetPorostMN()->At(0));
    for (int c = 0; c < d->GetDilecMN()->GetPocetPrvku(); ++c)
      for (int p = 0; p < d->GetDilecMN()->At(c)->GetPorostMN()->GetPocetPrvku(); ++p) {
        TPorost* stand = d->GetDilecMN()->At(c)->GetPorostMN()->At(p);
        for (int g = 0; g < stand->GetPorostniSkupinaMN()->GetPocetPrvku(); ++g) {
          TEtaz* storey = stand->GetPorostniSkupinaMN()->At(g)->GetEtazMN()->At(0);
          storey->VEK += 1;
          storey->BylEditovan = true;
        }
      }
    TrimHeap();
    state.ResumeTiming();
    const std::string unit = "oddělení " + std::to_string(d->ODD);
    TRemovedRows removed;
    bool ok = module->SaveAllOrNothing(unit, [&] {
      return module->DeleteRemovedRows(*d, removed) && UlozZmenyOddeleni_DB98(d.get(), *module, false);
    });
    if (ok) removed.Forget();
    module->PostAndCloseDataTables();
    state.PauseTiming();
    if (!ok) state.SkipWithError("the division was not saved");
    d.reset();
    module.reset();
    state.ResumeTiming();
  }
}

}  // namespace

// The references first: the save and the load give their ratio to them.
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDivision)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveUnit)->ArgName("routine")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SavePlainReference)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadUnit)->Unit(benchmark::kMillisecond)->Iterations(1);


BENCHMARK_MAIN();
