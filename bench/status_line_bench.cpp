// One status line of a long routine, as the programs show it: the text set
// into the shown progress box, the box repainted and the queued window
// messages let run (ShowStatusText). Each iteration writes another line, as
// a routine writes one per stand:
//   BM_StatusLine/moventa    the progress box of Moventa's main window
//   BM_StatusLine/book       the box "Info" of the book print dialog, as the
//                            dialog writes each stand's designation (the text
//                            set and the box repainted, no messages run)
//   BM_StatusText/moventa    the text alone set into Moventa's box (the lines
//                            a routine writes between two repaints)
// Run under QT_QPA_PLATFORM=offscreen (the default) or on a display
// (QT_QPA_PLATFORM=xcb with DISPLAY, an Xvfb for one).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "OffscreenBenchMain.h"
#include "folimark/FVybTisk.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "moventa/MainWindow.h"
#include "rtl/Application.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/UnitServices.h"

namespace {

// A line as the division writer writes it, another one each time.
std::string Line(int64_t i) {
  return "Pred uloz porost  " + std::to_string(100 + i % 300) + std::string(1, static_cast<char>('A' + i % 20)) +
         std::to_string(1 + i % 9);
}

TFPrev_hl& MoventaWindow() {
  static TFPrev_hl* window = [] {
    InstallForestUnitServices();
    auto* w = new TFPrev_hl(nullptr);
    w->FormCreate();
    w->FormShow();
    w->Show();
    Application().ProcessMessages();
    return w;
  }();
  return *window;
}

TFVybTisk& BookDialog() {
  static TFVybTisk* dialog = [] {
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    RegisterForestUnitClasses();
    auto* d = new TFVybTisk();
    d->Show();
    Application().ProcessMessages();
    return d;
  }();
  return *dialog;
}

void BM_StatusLineMoventa(benchmark::State& state) {
  TFPrev_hl& window = MoventaWindow();
  if (!window.Unit()->ProgressEdit->Showing()) state.SkipWithError("the progress box is not showing");
  int64_t i = 0;
  for (auto _ : state) ShowStatusText(Line(i++), window.Unit()->ProgressEdit);
}
BENCHMARK(BM_StatusLineMoventa)->Name("BM_StatusLine/moventa")->Unit(benchmark::kMicrosecond);

void BM_StatusLineBook(benchmark::State& state) {
  TFVybTisk& dialog = BookDialog();
  if (!dialog.EditInfo->Showing()) state.SkipWithError("the box is not showing");
  int64_t i = 0;
  for (auto _ : state) {
    dialog.EditInfo->SetText(Line(i++));
    dialog.EditInfo->Repaint();
  }
  Application().ProcessMessages();
}
BENCHMARK(BM_StatusLineBook)->Name("BM_StatusLine/book")->Unit(benchmark::kMicrosecond);

void BM_StatusTextMoventa(benchmark::State& state) {
  TFPrev_hl& window = MoventaWindow();
  int64_t i = 0;
  for (auto _ : state) window.Unit()->ProgressEdit->SetText(Line(i++));
  Application().ProcessMessages();
}
BENCHMARK(BM_StatusTextMoventa)->Name("BM_StatusText/moventa")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunOffscreenBenchmarks(argc, argv, "sx_status_line_bench"); }
