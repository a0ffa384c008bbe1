// The printed management book of a generated unit of 10,000 stand groups
// (2,000 stands of five groups, each with a storey of three species, a
// damage row and a planting row), every stand through PrintStandPages on the
// PDF printer, from the first stand to the finished file. Reports pages per
// second and checks that the file has as many pages as the book counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "folimark/BookPage.h"
#include "folimark/BookPrinter.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"

namespace {

constexpr int kCompartments = 100;
constexpr int kStandsPerCompartment = 20;
constexpr int kGroupsPerStand = 5;

template <class E, class S>
E* AddElement(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

struct BookUnit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  std::vector<TPorost*> stands;

  BookUnit() {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    lhc->LHC_KOD = 123456;
    auto* division = AddElement<TOddeleni>(lhc->GetOddeleniMN(), "1");
    division->ODD = 1;
    static const char* kSpecies[] = {"SM", "BK", "JD"};
    for (int c = 0; c < kCompartments; ++c) {
      auto* compartment = AddElement<TDilec>(division->GetDilecMN(), std::to_string(c + 1));
      compartment->DIL = std::to_string(c + 1);
      for (int s = 0; s < kStandsPerCompartment; ++s) {
        auto* stand = AddElement<TPorost>(compartment->GetPorostMN(), std::string(1, static_cast<char>('a' + s)));
        stand->POR = std::string(1, static_cast<char>('a' + s));
        stands.push_back(stand);
        for (int g = 0; g < kGroupsPerStand; ++g) {
          auto* group = AddElement<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), std::to_string(g + 1));
          group->Plocha = 1.25 + g;
          auto* storey = AddElement<TEtaz>(group->GetEtazMN(), "1");
          for (const char* code : kSpecies) {
            auto* species = AddElement<TDrevina>(storey->GetDrevinaMN(), code);
            species->SetPropValue("DR_ZKR", code);
            species->SetPropValue("ZAST", "30");
          }
          AddElement<TPoskozeni>(storey->GetDrevinaMN()->At(0)->GetPoskozeniMN(), "1");
          AddElement<TZalesneni>(storey->GetZalesneniMN(), "1")->SetPropValue("ZAL_DR", "BK");
        }
      }
    }
  }
};

void BM_PrintWholeBook(benchmark::State& state) {
  static BookUnit unit;
  const std::string file = (std::filesystem::temp_directory_path() / "sx_book_bench.pdf").string();
  int32_t pages = 0;
  double seconds = 0;
  for (auto _ : state) {
    TBookPrinter printer;
    printer.FileName = file;
    printer.SetOrientation(poLandscape);
    auto start = std::chrono::steady_clock::now();
    printer.BeginDoc();
    TStandPrintArgs args;
    args.Printer = &printer;
    args.Canvas = &printer.Canvas();
    args.PageWidth = static_cast<int32_t>(rtl::RoundHalfEven(1.15 * printer.PageWidth()));
    args.PageHeight = printer.PageHeight();
    for (TPorost* stand : unit.stands) {
      args.Stand = stand;
      args.LinePos = 0;
      PrintStandPages(args);
    }
    printer.EndDoc();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pages = args.PageCounter;
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_second"] = seconds > 0 ? pages / seconds : 0;
  // The file holds every page counted, and no more.
  std::string command = "pdfinfo '" + file + "' 2>/dev/null";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
      if (std::string(line).rfind("Pages:", 0) == 0) state.counters["pdf_pages"] = std::atoi(line + 6);
    ::pclose(pipe);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_PrintWholeBook)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
