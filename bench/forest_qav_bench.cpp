// Element-set model files: a set of 20,000 elements with ten published
// properties each, saved with two backups and loaded back (code-list caches
// are loaded at every start).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "forest/ElementSetFiles.h"
#include "forest/ForestElement.h"
#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Application.h"

class TQavBenchPolozka : public TObecnyLesniPrvek {
  SX_CLASS(TQavBenchPolozka)
 public:
  int32_t Kod = 0, Rok = 0, Mesic = 0, Druh = 0, Pocet = 0;
  std::string Nazev, Zkratka, Poznamka;
  double Plocha = 0, Objem = 0;
};

// Describes the class once, on first use. The ten fields named here are its published properties;
// a member added to the class without a field entry is not among them.
const TClassInfo& TQavBenchPolozka::StaticClass() {
  using T = TQavBenchPolozka;
  static const TClassInfo info = rtl::ClassBuilder<T>("TQavBenchPolozka", &TObecnyLesniPrvek::StaticClass(), "Bench")
      .field("Kod", &T::Kod)
      .field("Rok", &T::Rok)
      .field("Mesic", &T::Mesic)
      .field("Druh", &T::Druh)
      .field("Pocet", &T::Pocet)
      .field("Nazev", &T::Nazev)
      .field("Zkratka", &T::Zkratka)
      .field("Poznamka", &T::Poznamka)
      .field("Plocha", &T::Plocha)
      .field("Objem", &T::Objem);
  return info;
}

class TQavBenchPolozkaMN : public TLesniMnozina {
  SX_CLASS(TQavBenchPolozkaMN)
 public:
  TQavBenchPolozkaMN() {
    SetElementClass(TQavBenchPolozka::StaticClass());
    // Same prefix as in the element names the fixture gives, "POL 0" to "POL 19999".
    PredponaName = "POL";
  }
};

const TClassInfo& TQavBenchPolozkaMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TQavBenchPolozkaMN>("TQavBenchPolozkaMN", &TLesniMnozina::StaticClass(), "Bench");
  return info;
}

namespace {

constexpr int kElements = 20000;

struct QavBenchFixture {
  std::string folder;
  std::string path;
  std::unique_ptr<TQavBenchPolozkaMN> set{new TQavBenchPolozkaMN};

  QavBenchFixture() {
    // Loading is given only a path, so the classes named in the file have to be registered
    // beforehand.
    RegisterForestBaseClasses();
    RegisterElementClass(TQavBenchPolozka::StaticClass());
    RegisterElementClass(TQavBenchPolozkaMN::StaticClass());
    folder = (std::filesystem::temp_directory_path() / "sx_qav_bench").string();
    std::filesystem::create_directories(folder);
    path = folder + "/HsPhs.QAV";
    set->SetName("HsPhs");
    for (int i = 0; i < kElements; ++i) {
      auto* e = new TQavBenchPolozka;
      e->SetName("POL " + std::to_string(i));
      e->Kod = i;
      e->Rok = 2000 + i % 25;
      e->Mesic = 1 + i % 12;
      e->Druh = i % 7;
      e->Pocet = i * 3;
      e->Nazev = "Hospodářský soubor " + std::to_string(i);
      e->Zkratka = "HS" + std::to_string(i % 100);
      // Every third element, starting with 0, has a note, the others an empty string, so both
      // cases are in the file.
      e->Poznamka = i % 3 ? "" : "poznámka k řádku";
      // Quarters and halves are exact in a double, so these values carry no rounding error.
      e->Plocha = i * 0.25;
      e->Objem = i * 1.5;
      set->SetNextElement(e);
    }
  }
  ~QavBenchFixture() {
    // The overload with an error code does not throw on a file system error, which matters inside
    // a destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

// One set for both benchmarks, built on first use; the folder is removed when the program ends.
QavBenchFixture& Fixture() {
  static QavBenchFixture fixture;
  return fixture;
}

void BM_SaveWithTwoBackups(benchmark::State& state) {
  QavBenchFixture& f = Fixture();
  TWorld world;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveQavFile(f.set.get(), f.path, 2));
    // Clears pending work after each run, so it does not pile up over the iterations. Its time
    // counts in the result.
    Application().DiscardPending();
  }
}
BENCHMARK(BM_SaveWithTwoBackups)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
  QavBenchFixture& f = Fixture();
  TWorld world;
  // Writes the file itself, before timing starts, so loading can also be run without the save
  // benchmark.
  SaveQavFile(f.set.get(), f.path, 0);
  for (auto _ : state) {
    // The loaded set belongs to the caller. It is freed at the end of each iteration, within the
    // measured time.
    std::unique_ptr<TOwnerEntity> back(LoadQavFile(f.path, true, {}));
    Application().DiscardPending();
    // A null result or a wrong count marks the run as failed, so that a load that stops early does
    // not pass for a fast one.
    if (!back || back->GetCount() != kElements) state.SkipWithError("not read back");
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
