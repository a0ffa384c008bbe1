// Reading and writing 100,000 rows of a 30-column table, Paradox and dBase,
// beside the plain read of the same files.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/TableFile.h"

using namespace db;

namespace {

constexpr int kRows = 100000;

std::string Folder() {
  static std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "sx_bench_tables";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// 30 columns as a plan table has them: keys, codes, texts, numbers and a date.
std::vector<FieldDef> Columns() {
  std::vector<FieldDef> f;
  auto add = [&](std::string name, FieldType t, int size = 0, int dec = 0) {
    FieldDef d;
    d.name = std::move(name);
    d.type = t;
    d.size = size;
    d.decimals = dec;
    f.push_back(d);
  };
  add("ID", FieldType::Long);
  for (int i = 0; i < 10; ++i) add("TXT" + std::to_string(i), FieldType::Alpha, 12);
  for (int i = 0; i < 10; ++i) add("NUM" + std::to_string(i), FieldType::Number, 12, 3);
  for (int i = 0; i < 8; ++i) add("INT" + std::to_string(i), FieldType::Short);
  add("DATUM", FieldType::Date);
  return f;
}

Record Row(int i) {
  Record r;
  r.push_back(Value::Int(i));
  for (int k = 0; k < 10; ++k) r.push_back(Value::Text("t" + std::to_string(i % 977) + "x" + std::to_string(k)));
  for (int k = 0; k < 10; ++k) r.push_back(Value::Float(i * 0.125 + k));
  for (int k = 0; k < 8; ++k) r.push_back(Value::Int((i + k) % 30000));
  r.push_back(Value::Date(36000 + i % 5000));
  return r;
}

void Write(const std::string& path) {
  CreateOptions o;
  o.keyFieldCount = path.ends_with(".db") ? 1 : 0;
  auto t = TableFile::Create(path, Columns(), o);
  for (int i = 0; i < kRows; ++i) t->Insert(Row(i));
  t->Flush();
}

const std::string& Table(const char* ext) {
  static std::string db, dbf;
  std::string& p = std::string(ext) == ".db" ? db : dbf;
  if (p.empty()) {
    p = Folder() + "read" + ext;
    Write(p);
  }
  return p;
}

void BM_Write(benchmark::State& state, const char* ext) {
  for (auto _ : state) Write(Folder() + "write" + ext);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Read(benchmark::State& state, const char* ext) {
  const std::string& path = Table(ext);
  for (auto _ : state) {
    auto t = TableFile::Open(path, OpenMode::ReadOnly);
    int64_t n = t->RecordCount();
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(t->Read(i));
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawRead(benchmark::State& state, const char* ext) {
  // What a plain copy of the file costs: one read of the whole file into a buffer.
  const std::string& path = Table(ext);
  std::string bytes;
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    bytes.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
}

// Runs a program to its end with its output (and with `quiet` its messages)
// thrown away; false when it fails.
bool RunProgram(std::vector<std::string> args, bool quiet = false) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A whole process that opens the table and reads every row, beside `cat` of
// the table's files (the .DB with its .PX, the .DBF) as a process.
void BM_ProcessRead(benchmark::State& state, const char* ext) {
  const std::string& path = Table(ext);
  for (auto _ : state)
    if (!RunProgram({SX_READ_TABLE, path})) state.SkipWithError("read_table failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}

// What starting the reading program costs (its libraries loaded), without a table.
void BM_ProcessStart(benchmark::State& state) {
  for (auto _ : state) RunProgram({SX_READ_TABLE, Folder() + "none.db"}, true);
}

void BM_ProcessCat(benchmark::State& state, const char* ext) {
  const std::string& path = Table(ext);
  std::vector<std::string> args = {"/bin/cat", path};
  if (std::string(ext) == ".db") args.push_back(path.substr(0, path.size() - 3) + ".px");
  for (auto _ : state)
    if (!RunProgram(args)) state.SkipWithError("cat failed");
}

// Rows posted one by one with a 100-byte note each, every row flushed as a
// user's entry is (state.range(0) rows); "flush": 1 flushes every row, 0 only at the end.
void BM_AppendPostFlush(benchmark::State& state, const char* ext) {
  const int rows = int(state.range(0));
  const bool each = state.range(1) != 0;
  std::vector<FieldDef> cols = Columns();
  FieldDef memo;
  memo.name = "POZN";
  memo.type = FieldType::Memo;
  memo.size = std::string(ext) == ".db" ? 1 : 0;
  cols.push_back(memo);
  for (auto _ : state) {
    CreateOptions o;
    o.keyFieldCount = std::string(ext) == ".db" ? 1 : 0;
    auto t = TableFile::Create(Folder() + "post" + ext, cols, o);
    for (int i = 0; i < rows; ++i) {
      Record r = Row(i);
      r.push_back(Value::Text("poznamka " + std::to_string(i) + std::string(90, 'p')));
      t->Insert(r);
      if (each) t->Flush();
    }
    t->Flush();
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

BENCHMARK_CAPTURE(BM_RawRead, paradox, ".db")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, paradox, ".db")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, paradox, ".db")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessCat, paradox, ".db")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessRead, paradox, ".db")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RawRead, dbase, ".dbf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, dbase, ".dbf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, dbase, ".dbf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessCat, dbase, ".dbf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ProcessRead, dbase, ".dbf")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_CAPTURE(BM_AppendPostFlush, paradox, ".db")
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->ArgNames({"rows", "flush"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AppendPostFlush, dbase, ".dbf")
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->ArgNames({"rows", "flush"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
