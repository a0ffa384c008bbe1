// Silvarex's whole open of a unit whose one stand holds N stand groups, as a
// user starts the program: the main window shown on a copy of the sample home
// folder whose data tables hold the unit, the data directory confirmed in the
// chooser, the first division read and its cells coloured, up to the first
// display. Each open runs in a process of its own, started fresh as the
// program is (the bench started again for it), at N = 10,000, 20,000 and 40,000 groups (or the sizes given):
// the best, median and worst of three runs, the growth of the medians per
// doubling, and the memory the open took (its peak over the process's start).
//   sx_silvarex_open_bench [N ...]
//   sx_silvarex_open_bench --open HOME   (one open of a home folder written before)
// Run it pinned (taskset -c 0,1) and without GLIBC_TUNABLES for the cost of
// the open on 4 KB pages.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CountingInteraction.h"
#include "OneStandUnit.h"
#include "codelists/Ciselnik.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainForm.h"
#include "silvarex/MainTool.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/UnitServices.h"

namespace fs = std::filesystem;

namespace {

using bench::TCountingInteraction;

// The process's peak of resident memory (VmHWM), in bytes.
double PeakResidentBytes() {
  double kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
  }
  return kb * 1024;
}

struct TOpen {
  double seconds = 0;
  double bytes = 0;  // the peak's growth over the open
  int told = 0;
  bool shown = false;
};

// One open in this process (a child started for it): the program's classes
// and services, the main tool, the main window shown.
TOpen OpenOnce(const std::string& home, const std::string& runtime) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  static char name[] = "sx_silvarex_open_bench";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  ui::InitApplication(argc, argv);
  InstallForestUnitServices();
  RegisterSilvarexClasses();
  rtl::SetHomeFolder(home);
  TCountingInteraction told;
  rtl::SetUserInteraction(&told);
  new TMainTool;  // the world it creates owns it
  // The chooser confirms the folder it opens on.
  ui::RunWhenModal([](TForm* form) {
    if (auto* chooser = dynamic_cast<TS_VyhlSoub1*>(form)) chooser->OKBtn->Click();
    else form->SetModalResult(rtl::mrCancel);
  });
  TOpen open;
  const double before = PeakResidentBytes();
  const auto start = std::chrono::steady_clock::now();
  auto* form = ui::CreateForm<TMainForm>();
  form->Show();
  Application().ProcessMessages();
  open.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  open.bytes = PeakResidentBytes() - before;
  open.shown = form->Edit1->Text() == "První zobrazení";
  open.told = told.told;
  return open;
}

// The open run in a program of its own (this one started again with
// "--open HOME"), which writes its figures to its standard output; false
// when it failed.
bool OpenApart(const std::string& home, TOpen& open) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execl("/proc/self/exe", "sx_silvarex_open_bench", "--open", home.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(pipeEnds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(pipeEnds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  int shown = 0;
  if (std::sscanf(out.c_str(), "%lf %lf %d %d", &open.seconds, &open.bytes, &open.told, &shown) != 4) return false;
  open.shown = shown != 0;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && open.shown;
}

// The sample home folder with the unit of one stand of `groups` stand groups
// in its data directory LHP/U1, named in rdz.ini as the folder last chosen.
void WriteHome(const std::string& home, int groups) {
  fs::remove_all(home);
  fs::copy(SX_SAMPLE_DATA_DIR, home, fs::copy_options::recursive);
  const std::string data = home + "LHP/U1";
  rtl::SetHomeFolder(home);
  rtl::WriteFileBytes(home + "rdz.ini", "[DATABASE]\r\nDATA=PATH=" + data + "\r\nDATA_OBECNE=" + data +
                                            "\r\nMANAGER=NE\r\n");
  bench::WriteOneStandOfGroups(data, groups);
  // The program remembers no position: it opens the first division.
  fs::remove(home + "LHP/PHS/PHS.INI");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open") {
    // The window system's runtime folder, removed before the program ends.
    std::string runtime = (fs::temp_directory_path() / "sx_silvarex_open.XXXXXX").string();
    if (!::mkdtemp(runtime.data())) return 1;
    TOpen open;
    bool opened = true;
    try {
      open = OpenOnce(argv[2], runtime);
    } catch (...) {
      opened = false;
    }
    if (opened) std::printf("%.6f %.0f %d %d\n", open.seconds, open.bytes, open.told, open.shown ? 1 : 0);
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(runtime, ec);
    _exit(opened ? 0 : 1);  // the tree is not freed: the program's close is no part of its open
  }
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
  if (sizes.empty()) sizes = {10000, 20000, 40000};
  // SX_BENCH_KEEP names a folder that keeps the home folder of the last size,
  // for opening it again ("--open FOLDER/home/") under a profiler.
  rtl::test::TempDir scratch;
  const char* keep = std::getenv("SX_BENCH_KEEP");
  const std::string home = (keep ? std::string(keep) + "/" : scratch.Path()) + "home/";
  RegisterCodeListClasses();
  RegisterPlanClasses();
  ResetModelSwitches();
  TCountingInteraction writing;
  rtl::SetUserInteraction(&writing);
  double lastMedian = 0;
  for (int groups : sizes) {
    WriteHome(home, groups);
    std::vector<double> seconds;
    double bytes = 0;
    int told = 0;
    for (int run = 0; run < 3; ++run) {
      TOpen open;
      if (!OpenApart(home, open)) {
        std::printf("Silvarex's open, one stand of %d groups: the open failed\n", groups);
        return 1;
      }
      seconds.push_back(open.seconds);
      bytes = std::max(bytes, open.bytes);
      told = open.told;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("Silvarex's open, one stand of %6d groups: %7.3f / %7.3f / %7.3f s", groups, seconds[0], seconds[1],
                seconds[2]);
    if (lastMedian > 0) std::printf("   growth %4.2f", seconds[1] / lastMedian);
    std::printf("   %6.2f KB per group   %d messages\n", bytes / groups / 1024, told);
    std::fflush(stdout);
    lastMedian = seconds[1];
  }
  if (!keep) fs::remove_all(home);
  return 0;
}
