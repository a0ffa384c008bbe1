// The whole-unit routines of the real programs, as a user runs them: the
// program's services and windows made as its start makes them, its main
// window shown, the routine's button or menu item clicked, the dialogs it
// asks answered by a script (the folder choosers with the folders given,
// every message with its default button, the print set-up with the PDF file):
//   sx_real_programs import EXCHANGE_DIR TARGET   Moventa's "Z IS KVR 98 do
//                                                 SILVAREXU 98" into TARGET,
//                                                 made anew as an empty 1998
//                                                 directory
//   sx_real_programs export                       Moventa's "Z silvarexu 98 do
//                                                 IS KVR 98 ..." of the data
//                                                 directory rdz.ini names
//   sx_real_programs book PDF                     Folimark's "HK dle LČR",
//                                                 "Všechna data" into PDF
// The home folder comes from SX_HOME, as for the programs (scripts/run.sh
// prepares it). Prints one line: the routine's wall and CPU seconds (from the
// click to its return), the pages of the book, and what the progress box
// showed meanwhile: the box's text sampled every 100 ms while the program
// lets its queued messages run (the samples and how many of them showed a
// new line) and the longest time it let none run.
// bench/real-programs.sh runs it beside the benches of the same routines.
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "ScriptedChoosers.h"
#include "folimark/BookPrinter.h"
#include "folimark/FVybHkPt.h"
#include "folimark/FVybTisk.h"
#include "folimark/FolimarkForms.h"
#include "folimark/Program.h"
#include "framework/QuestionWindow.h"
#include "moventa/MainWindow.h"
#include "moventa/Program.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "store/Ovr98Sample.h"
#include "store/StoreDialogs.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/ReportPreview.h"
#include "ui/StdCtrls.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

using bench::TScriptedChoosers;

// Every message answered with its default button, a folder chooser with the
// folder it offers, the print set-up with the PDF file; the texts kept.
class TScriptedAnswers : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override {
    Told.push_back(request.Text);
    return request.DefaultResult;
  }
  int AskFor(const rtl::DialogRequest& request, rtl::DialogAnswer& answer) override {
    Told.push_back(request.Text);
    if (request.kind == rtl::DialogRequest::Kind::SelectFolder) answer.Files = {request.InitialDir};
    if (request.kind == rtl::DialogRequest::Kind::PrinterSetup) answer.FileName = Pdf;
    return rtl::mrOk;
  }
  std::string Pdf;
  std::vector<std::string> Told;
};

// A message of our own queue, posted again each time it runs: it runs at
// each ProcessMessages of the routine. It samples the progress box's text
// every 100 ms and keeps the longest time between two runs.
class TStatusProbe {
 public:
  static constexpr uint32_t kProbe = WM_APP + 0x189;
  void Start(TEdit* box) {
    box_ = box;
    previous_ = Application().OnMessage;
    Application().OnMessage = [this](TMsg& msg, bool& handled) {
      if (msg.Message != kProbe) {
        if (previous_) previous_(msg, handled);
        return;
      }
      handled = true;
      Tick();
    };
    last_ = sampled_ = Clock::now();
    running_ = true;
    Application().PostMessage(kProbe, 0, 0);
  }
  void Stop() {
    running_ = false;
    Tick();
  }
  int Samples = 0, NewLines = 0;
  double LongestGap = 0;

 private:
  void Tick() {
    const Clock::time_point now = Clock::now();
    LongestGap = std::max(LongestGap, Seconds(now - last_));
    last_ = now;
    if (now - sampled_ >= std::chrono::milliseconds(100)) {
      sampled_ = now;
      ++Samples;
      const std::string text = box_->Text();
      if (text != text_) ++NewLines;
      text_ = text;
    }
    if (running_) Application().PostMessage(kProbe, 0, 0);
  }
  TEdit* box_ = nullptr;
  std::function<void(TMsg&, bool&)> previous_;
  Clock::time_point last_, sampled_;
  std::string text_;
  bool running_ = false;
};

struct TRun {
  double wall = 0, cpu = 0;
  void Time(const std::function<void()>& routine) {
    const double cpu0 = CpuSeconds();
    const Clock::time_point start = Clock::now();
    routine();
    wall = Seconds(Clock::now() - start);
    cpu = CpuSeconds() - cpu0;
  }
};

void Report(const char* routine, const TRun& run, const TStatusProbe& probe, int pages, const std::string& status) {
  std::printf("%s wall_s=%.3f cpu_s=%.3f pages=%d status_samples=%d status_new_lines=%d longest_without_messages_ms=%.0f "
              "last_status=\"%s\"\n",
              routine, run.wall, run.cpu, pages, probe.Samples, probe.NewLines, probe.LongestGap * 1000, status.c_str());
}

// The data store's choosers and questions answered by the script in place
// of the windows the program installs.
void ScriptTheDataStoresWindows(TScriptedChoosers& choosers) {
  SetStoreDialogs(&choosers);
  SetQuestionWindow(nullptr);
}

// The window as the user sees it before a click: shown and drawn (the
// window system tells a shown window to draw itself a moment after the
// show), its messages let run for a while.
void LetTheWindowSettle() {
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
  do {
    Application().ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (Clock::now() < until);
}

int Moventa(const std::string& button, TScriptedChoosers& choosers) {
  InstallMoventaServices();
  ScriptTheDataStoresWindows(choosers);
  auto* window = ui::CreateForm<TFPrev_hl>();
  window->Show();
  LetTheWindowSettle();
  TStatusProbe probe;
  TRun run;
  probe.Start(window->Edit1);
  run.Time([&] { window->Button(button).Click(); });
  probe.Stop();
  Report(button == "ButExp98" ? "moventa-export" : "moventa-import", run, probe, 0, window->Edit1->Text());
  return 0;
}

int Book(const std::string& pdf, TScriptedChoosers& choosers) {
  ui::UseReportPreviewWindow();
  InstallFolimarkServices();
  ScriptTheDataStoresWindows(choosers);
  StartFolimarkForms();
  auto* window = dynamic_cast<TFVybHkPt*>(ui::MainForm());
  if (window) window->Show();  // which opens the unit
  if (!window || !window->Unit()) {
    std::fprintf(stderr, "real_programs: Folimark has no unit open\n");
    return 1;
  }
  Application().ProcessMessages();
  BookPrinter().FileName = pdf;
  TStatusProbe probe;
  TRun run;
  std::string status;
  ui::RunWhenModal([&](TForm* form) {
    auto* dialog = dynamic_cast<TFVybTisk*>(form);
    if (dialog) {
      probe.Start(dialog->EditInfo);
      run.Time([&] { dialog->ButVse->Click(); });
      probe.Stop();
      status = dialog->EditInfo->Text();
    }
    form->Close();
  });
  window->Item("MiHKdleLCR").Click();
  if (BookPrinter().Printing()) BookPrinter().EndDoc();
  Report("book", run, probe, bench::PdfPages(pdf), status);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || !((args[0] == "import" && args.size() == 3) || (args[0] == "export" && args.size() == 1) ||
                        (args[0] == "book" && args.size() == 2))) {
    std::fprintf(stderr, "usage: sx_real_programs import EXCHANGE_DIR TARGET | export | book PDF\n");
    return 2;
  }
  ui::InitApplication(argc, argv);
  TScriptedAnswers answers;
  rtl::SetUserInteraction(&answers);
  TScriptedChoosers choosers;
  choosers.TakeOffered = true;
  int status = 0;
  try {
    if (args[0] == "import") {
      std::error_code ec;
      fs::remove_all(args[2], ec);
      fs::create_directories(args[2]);
      CreateDataTables98(args[2]);
      choosers.Search = args[1];
      choosers.Directories = {args[2]};
      status = Moventa("ButISdo98", choosers);
    } else if (args[0] == "export") {
      status = Moventa("ButExp98", choosers);
    } else {
      answers.Pdf = args[1];
      status = Book(args[1], choosers);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "real_programs: %s\n", e.what());
    status = 1;
  }
  for (const std::string& text : answers.Told) std::fprintf(stderr, "told: %s\n", text.c_str());
  rtl::SetUserInteraction(nullptr);
  ui::DoneApplication();
  return status;
}
