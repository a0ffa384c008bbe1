// The printed management book on the PDF printer, from the first stand to
// the finished file, in pages per second, the pages of the file checked:
//   - BM_PrintWholeBook: a unit of 10,000 stand groups (2,000 stands of five
//     groups, each with a storey of three species, a damage row and a
//     planting row), every stand through PrintStandPages;
//   - BM_PrintAllDivisionsFromTheDialog: the generated unit of
//     bench::StandGroups() groups (the unit sx_unitgen writes, with its
//     divisions, storeys, species and lands as real plans have them) through
//     the book print dialog's "Všechna data", as Folimark prints it from the
//     unit's tables.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "BenchSupport.h"
#include "folimark/BookPage.h"
#include "folimark/BookPrinter.h"
#include "folimark/FVybTisk.h"
#include "ConsistentUnit.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"
#include "store/Ovr98Sample.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

constexpr int kCompartments = 100;
constexpr int kStandsPerCompartment = 20;
constexpr int kGroupsPerStand = 5;

template <class E, class S>
E* AddElement(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// Compartments first..first+count-1 of the division, each with its stands,
// groups, storeys, species, damage and planting rows.
void AddCompartments(TOddeleni* division, int first, int count, std::vector<TPorost*>* stands) {
  static const char* kSpecies[] = {"SM", "BK", "JD"};
  for (int c = first; c < first + count; ++c) {
    auto* compartment = AddElement<TDilec>(division->GetDilecMN(), std::to_string(c + 1));
    compartment->DIL = std::to_string(c + 1);
    for (int s = 0; s < kStandsPerCompartment; ++s) {
      auto* stand = AddElement<TPorost>(compartment->GetPorostMN(), std::string(1, static_cast<char>('a' + s)));
      stand->POR = std::string(1, static_cast<char>('a' + s));
      if (stands) stands->push_back(stand);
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

struct BookUnit {
  std::unique_ptr<TLHC> lhc{new TLHC};
  std::vector<TPorost*> stands;

  BookUnit() {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    lhc->LHC_KOD = 123456;
    auto* division = AddElement<TOddeleni>(lhc->GetOddeleniMN(), "1");
    division->ODD = 1;
    AddCompartments(division, 0, kCompartments, &stands);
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
  state.counters["pdf_pages"] = bench::PdfPages(file);
  std::filesystem::remove(file);
}
BENCHMARK(BM_PrintWholeBook)->Iterations(1)->Unit(benchmark::kSecond);

// The generated unit's divisions, handed to the dialog one after another as
// the data module reads them.
struct TGeneratedDivisions : TBookDivisionSource {
  std::vector<std::unique_ptr<TOddeleni>> divisions;
  size_t at = 0;

  explicit TGeneratedDivisions(std::vector<std::unique_ptr<TOddeleni>> d) : divisions(std::move(d)) {}
  TOddeleni* FindDivision(const std::string&) override { return nullptr; }
  void First() override { at = 0; }
  bool Eof() override { return at >= divisions.size(); }
  // The unit takes the division over, as it takes over a division read.
  TOddeleni* ReadNext() override { return divisions[at++].release(); }
};

// The unit's own code sets come from the program folder, which the bench has not.
struct TBenchUnit : TLesniCelek {
  TOwnerEntity* GetciselNerionOwnEnt() override { return nullptr; }
};

// "Všechna data": the button of the book print dialog on the program's
// printer, a PDF job opened beforehand (so no set-up dialog) and ended by
// the command.
void BM_PrintAllDivisionsFromTheDialog(benchmark::State& state) {
  RegisterForestBaseClasses();
  RegisterPlanClasses();
  RegisterForestUnitClasses();
  const auto folder = std::filesystem::temp_directory_path();
  double seconds = 0;
  int pages = 0;
  int repetition = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A name of its own for every run: the program's printer numbers the
    // later jobs of one name, and each run's file is counted and removed.
    const std::string file =
        (folder / ("sx_book_dialog_bench_" + std::to_string(::getpid()) + "_" + std::to_string(++repetition) + ".pdf"))
            .string();
    // The unit as the generator of the real programs' unit makes it.
    ResetModelSwitches();
    TGeneratedUnit generated = GenerateUnit(1, bench::StandGroups());
    unitgen::MakeConsistent(generated);
    auto unit = std::make_unique<TBenchUnit>();
    TLHC* header = generated.Header.release();
    header->SetName("TLHC");
    unit->SetNextElement(header);
    unit->SetLHC(header);
    TFVybTisk form;
    form.ForestUnit = unit.get();
    form.OptionsFileName = (folder / "sx_book_dialog_bench_PHS.ini").string();
    form.DivisionSource = std::make_unique<TGeneratedDivisions>(std::move(generated.Divisions));
    form.EndJobAfterCommand = true;
    TBookPrinter& printer = BookPrinter();
    printer.FileName = file;
    printer.SetOrientation(poLandscape);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    printer.BeginDoc();
    form.ButVse->Click();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    if (printer.Printing()) state.SkipWithError("the command left the print job open");
    const int counted = bench::PdfPages(file);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // Every run prints the same book.
    if (counted <= 0 || (pages > 0 && counted != pages)) state.SkipWithError("the file of a run holds another book");
    pages = counted;
    state.ResumeTiming();
  }
  state.counters["pdf_pages"] = pages;
  state.counters["pages_per_second"] = seconds > 0 && pages > 0 ? pages / seconds : 0;
  std::error_code ec;
  std::filesystem::remove(folder / "sx_book_dialog_bench_PHS.ini", ec);
}
BENCHMARK(BM_PrintAllDivisionsFromTheDialog)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// The application comes first: the printing layer keeps the fonts it
// measured for the whole run, and they must belong to the application the
// dialog runs in.
int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
