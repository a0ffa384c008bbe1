// Data sets over Paradox tables: walking a master with three levels of
// details, and appending rows with a post and a flush each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/DataSource.h"
#include "db/Table.h"

using namespace db;

namespace {

// Every level below doubles the rows, so 10,000 masters give 20,000, 40,000 and finally 80,000
// rows in PS.
constexpr int kMasters = 10000;
constexpr int kAppends = 100000;

std::string Folder() {
  // The folder is made on the first call only; the path ends in a slash because callers append
  // file names directly.
  static std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "sx_bench_datasets";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

FieldDef Def(const char* name, FieldType type, int size = 0) {
  FieldDef d;
  d.name = name;
  d.type = type;
  d.size = size;
  return d;
}

// ODDELENI with 10,000 rows; DILEC, POROST and PS with two rows per parent.
void MakeChain() {
  // The benchmark library may call a benchmark function several times to settle its iteration
  // count; the flag keeps the tables from being rebuilt each time.
  static bool made = false;
  if (made) return;
  made = true;
  CreateOptions o;
  o.keyFieldCount = 1;
  const char* names[] = {"ODDELENI", "DILEC", "POROST", "PS"};
  // The counter runs on through all four tables, so no ID occurs on two levels: ODDELENI takes 1
  // to 10000, and the first two DILEC rows are 10001 and 10002, both with VAZBA 1.
  int64_t id = 1;
  std::vector<int64_t> parents;
  for (int level = 0; level < 4; ++level) {
    auto t = TableFile::Create(Folder() + names[level] + ".DB",
                               {Def("ID", FieldType::Long), Def("VAZBA", FieldType::Number), Def("OZN", FieldType::Alpha, 4),
                                Def("PLOCHA", FieldType::Number)}, o);
    std::vector<int64_t> ids;
    if (level == 0) {
      for (int i = 0; i < kMasters; ++i) {
        t->Insert({Value::Int(id), Value::Float(0), Value::Text(std::to_string(i)), Value::Float(i * 0.5)});
        ids.push_back(id++);
      }
    } else {
      for (int64_t p : parents)
        for (int k = 0; k < 2; ++k) {
          t->Insert({Value::Int(id), Value::Float(double(p)), Value::Text(k ? "B" : "A"), Value::Float(1.5)});
          ids.push_back(id++);
        }
      // The walk selects this index by name to find the rows of a parent; ODDELENI has no parent
      // and goes without.
      t->AddIndex({"VAZBA", {1}});
    }
    t->Flush();
    parents = std::move(ids);
  }
}

void BM_WalkMasterWithThreeDetailLevels(benchmark::State& state) {
  MakeChain();
  TTable t[4];
  TDataSource ds[3];
  const char* names[] = {"ODDELENI", "DILEC", "POROST", "PS"};
  for (int i = 0; i < 4; ++i) {
    t[i].SetTableName(Folder() + names[i] + ".DB");
    // Each table is tied to the one above it by its VAZBA and the master's ID, so First() on a
    // detail starts at the rows of the master's current row.
    if (i > 0) {
      t[i].SetIndexName("VAZBA");
      ds[i - 1].SetDataSet(&t[i - 1]);
      t[i].SetMasterSource(&ds[i - 1]);
      t[i].SetMasterFields("ID");
    }
  }
  for (int i = 3; i >= 0; --i) t[i].Open();
  for (auto _ : state) {
    double sum = 0;
    int64_t rows = 0;
    for (t[0].First(); !t[0].Eof(); t[0].Next())
      for (t[1].First(); !t[1].Eof(); t[1].Next())
        for (t[2].First(); !t[2].Eof(); t[2].Next())
          for (t[3].First(); !t[3].Eof(); t[3].Next()) {
            sum += t[3].FieldByName("PLOCHA").AsFloat();
            ++rows;
          }
    benchmark::DoNotOptimize(sum);
    // Assigned, not added up, so it reports the rows of a single walk: 80,000.
    state.counters["leaf_rows"] = double(rows);
  }
}

// state.range(0): 1 flushes after every post, 0 only at the end.
void BM_AppendPostFlush(benchmark::State& state) {
  for (auto _ : state) {
    // Creating and opening the table stay out of the measured time, and each iteration starts from
    // an empty one.
    state.PauseTiming();
    CreateOptions o;
    o.keyFieldCount = 1;
    TableFile::Create(Folder() + "APPEND.DB",
                      {Def("ID", FieldType::Long), Def("VAZBA", FieldType::Number), Def("OZN", FieldType::Alpha, 4),
                       Def("PLOCHA", FieldType::Number)}, o);
    TTable t;
    t.SetTableName(Folder() + "APPEND.DB");
    // The cast holds because the handler is set on a TTable only.
    if (state.range(0)) t.AfterPost = [](TDataSet& ds) { static_cast<TTable&>(ds).FlushBuffers(); };
    t.Open();
    // Fields are looked up by name once, so the loop measures appending and not the lookups.
    TField* id = &t.FieldByName("ID");
    TField* vazba = &t.FieldByName("VAZBA");
    TField* ozn = &t.FieldByName("OZN");
    TField* plocha = &t.FieldByName("PLOCHA");
    state.ResumeTiming();
    for (int i = 1; i <= kAppends; ++i) {
      t.Append();
      id->SetAsInteger(i);
      vazba->SetAsInteger(i / 3);
      ozn->SetAsString("1a");
      plocha->SetAsFloat(i * 0.01);
      t.Post();
    }
    // Close runs with the clock stopped, so whatever it still has to write is not part of the
    // result.
    state.PauseTiming();
    t.Close();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_WalkMasterWithThreeDetailLevels)->Unit(benchmark::kMillisecond);
// One pass per argument, since a single iteration already posts 100,000 rows.
BENCHMARK(BM_AppendPostFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
