// What each kind of received file costs as it grows: every reader is run on
// N and on 2N items, and the ratio of the two times printed. A reader whose
// time is linear in what the file holds shows about 2; a quadratic path
// shows about 4. The kinds: the cursor rules of a data folder (PohKurz.oil),
// the division save records (Sdileni.ini), an INI section read whole and key
// by key, exchange files (data lines, one long header line), and the stand
// groups of one stand read by the division reader of the 1998 layout (as
// Silvarex's start with the colours, as Probava without them) and imported
// from a PP.FST (at N, 2N and 4N records, the import and the freeing of the
// unit it made timed apart).
//   sx_received_kinds_bench [FOLDER]   (a scratch folder)
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../forest/unit/src/DivisionSaveRecords.h"
#include "ExchangeFuzzBody.h"
#include "CountingInteraction.h"
#include "OneStandUnit.h"
#include "Ovr98Fixture.h"
#include "codelists/Ciselnik.h"
#include "exchange/ExchangeClasses.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/World.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "scripting/CommandLine.h"
#include "scripting/Scripting.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"
#include "unit/LHCPrezCele.h"
#include "unit/PohybKurzoru.h"

namespace fs = std::filesystem;

namespace {

using bench::TCountingInteraction;

// The best of three runs of `run(n)` after `make(n)`, in milliseconds.
double Millis(const std::function<void(int)>& make, const std::function<void(int)>& run, int n) {
  make(n);
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run(n);
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Kind(const char* name, int n, const std::function<void(int)>& make, const std::function<void(int)>& run) {
  const double once = Millis(make, run, n), twice = Millis(make, run, 2 * n);
  std::printf("%-52s N=%-8d %10.2f ms   2N=%-8d %10.2f ms   ratio %5.2f\n", name, n, once, 2 * n, twice,
              once > 0 ? twice / once : 0.0);
  std::fflush(stdout);
}

std::string RulesScript(int rules) {
  std::string s =
      "ACTIVEELEMENT = WORLD.ObjectModel\r\nCREATEELEMENT(TPohybKurzoru, PohybKurzoru)\r\n"
      "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru\r\nCREATEELEMENT(TOwnerEntity, StGrm1ODD)\r\n";
  const std::string key = "ACTIVEELEMENT = WORLD.ObjectModel.PohybKurzoru.FINDELEMENTBYNAME(StGrm1ODD)";
  for (int k = 0; k < rules; ++k) {
    const std::string name = "R" + std::to_string(k);
    s += key + "\r\nCREATEELEMENT(TPodminkaSkoku, " + name + ")\r\n";
    s += key + ".FINDELEMENTBYNAME(" + name + ")\r\nPodminka = 'VZDY'\r\n";
  }
  return s;
}

// ---- the stand groups of one stand

// The division read as Silvarex's start reads it (with the colours) or as
// Probava does (without them).
void ReadDivision(bool withoutColours) {
  TOvr98 module;
  module.FormCreate();
  module.TB_ODD.First();
  TOddeleni* division = nullptr;
  NactiOddeleni_DB98(division, module, withoutColours);
  delete division;
}

// A PP.FST of `n` records: one stand, a stand group of its own on each.
void WriteGroupsExchangeFile(const std::string& file, int n) {
  std::string text = "@\r\n&\r\n8\r\nODD\r\nDIL\r\nPOR\r\nPSK\r\nPSK_P\r\nETAZ\r\nDR_ZKR\r\nZAST\r\n" +
                     std::to_string(n) + "\r\n";
  for (int i = 0; i < n; ++i) text += "1@a@1@p" + std::to_string(i) + "@1.50@01@SM@100\r\n";
  rtl::WriteFileBytes(file, text);
}

// The import of a PP.FST of each size and the freeing of the unit it made,
// each the best of three, with the growth from the size before.
void ImportLadder(const std::string& file, const std::vector<int>& sizes) {
  double lastImport = 0, lastFree = 0;
  for (int n : sizes) {
    WriteGroupsExchangeFile(file, n);
    double import = 1e300, freeing = 1e300;
    for (int i = 0; i < 3; ++i) {
      auto unit = std::make_unique<TLHC>();
      auto start = std::chrono::steady_clock::now();
      ImportExchangeFileInto(*unit, file, 1 << 30);
      import = std::min(import, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      start = std::chrono::steady_clock::now();
      unit.reset();
      freeing = std::min(freeing, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%-52s N=%-8d import %9.2f ms", "PP.FST import: N records of groups of one stand", n, import);
    if (lastImport > 0) std::printf(" (x%4.2f)", import / lastImport);
    std::printf("   freeing %8.2f ms", freeing);
    if (lastFree > 0) std::printf(" (x%4.2f)", freeing / lastFree);
    std::printf("\n");
    std::fflush(stdout);
    lastImport = import;
    lastFree = freeing;
  }
}

void GroupsOfOneStand(const std::string& dir) {
  RegisterCodeListClasses();
  RegisterPlanClasses();
  RegisterExchangeClasses();
  ResetModelSwitches();
  {
    store::test::Ovr98Fixture fixture;
    const auto write = [&](int n) { bench::WriteOneStandOfGroups(fixture.DataDir, n); };
    Kind("Division reader: N groups of one stand (Silvarex)", 10000, write, [](int) { ReadDivision(false); });
    Kind("Division reader: N groups of one stand (Probava)", 10000, write, [](int) { ReadDivision(true); });
  }
  ImportLadder(dir + "PP.FST", {10000, 20000, 40000});
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::path(argc > 1 ? argv[1] : fs::temp_directory_path().string()) / "sx_received_kinds";
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string dir = root.string() + "/";
  TCountingInteraction counting;
  rtl::SetUserInteraction(&counting);
  TWorld world;
  RegisterScriptingClasses();
  RegisterCursorRuleClasses();

  // The rules, checked and run as the start runs them (within the bound of
  // keys and rules a data folder's file may have).
  Kind("PohKurz.oil: N jump rules under one key", 2000,
       [&](int n) { rtl::WriteFileBytes(dir + "PohKurz.oil", RulesScript(n)); },
       [&](int) { RunStartupScript(root.string(), TLHCPrezCele::StaticClass()); });
  counting.told = 0;
  Millis([&](int n) { rtl::WriteFileBytes(dir + "PohKurz.oil", RulesScript(n)); },
         [&](int) { RunStartupScript(root.string(), TLHCPrezCele::StaticClass()); }, 200000);
  std::printf("%-52s 200,000 rules: refused %d times of 3\n", "PohKurz.oil beyond the bound", counting.told);
  fs::remove(dir + "PohKurz.oil");

  // Division save records: the records read at a division's load.
  Kind("Sdileni.ini: N save records read", 4000,
       [&](int n) {
         std::string text = "[Sdileno]\r\nPrihlasen=NENI\r\n[UlozeniOddeleni]\r\n";
         for (int i = 0; i < n; ++i) text += std::to_string(i + 1) + "=" + std::to_string(i + 1) + ";14.12.2026 9:00:00;Jan\r\n";
         rtl::WriteFileBytes(dir + "Sdileni.ini", text);
       },
       [&](int) { ReadDivisionSaveGenerations(dir); });

  // An INI section of N keys: read whole, and key by key as a start reads.
  const auto writeKeys = [&](int n) {
    std::string text = "[DATABASE]\r\n";
    for (int i = 0; i < n; ++i) text += "Klic" + std::to_string(i) + "=hodnota " + std::to_string(i) + "\r\n";
    rtl::WriteFileBytes(dir + "PHS.INI", text);
  };
  Kind("INI: a section of N keys read whole", 20000, writeKeys,
       [&](int) { rtl::TIniFile(dir + "PHS.INI").ReadSectionValues("DATABASE"); });
  Kind("INI: N keys of a section read one by one", 20000, writeKeys, [&](int n) {
    for (int i = 0; i < n; ++i) rtl::TIniFile(dir + "PHS.INI").ReadString("DATABASE", "Klic" + std::to_string(i), "");
  });

  // Exchange files: N data lines, and one header line of N bytes.
  Kind("JP.FST: N data lines read", 100000,
       [&](int n) {
         std::string text = "@\r\n&\r\n3\r\nODD\r\nDIL\r\nPOR\r\n" + std::to_string(n) + "\r\n";
         for (int i = 0; i < n; ++i) text += std::to_string(i % 500 + 1) + "@A@" + std::to_string(i) + "\r\n";
         rtl::WriteFileBytes(dir + "JP.FST", text);
       },
       [&](int) {
         TPrenasecZeStandarduData data(dir + "JP.FST");
         for (data.ReadRecord(); !data.GetKonec(); data.ReadRecord()) data.GetCisloOddeleni();
       });
  Kind("JP.FST: a header line of N bytes", 400000,
       [&](int n) { rtl::WriteFileBytes(dir + "JP.FST", "@\r\n&\r\n1\r\n" + std::string(size_t(n), 'N') + "\r\n0\r\n"); },
       [&](int) { TPrenasecZeStandarduData data(dir + "JP.FST"); });
  GroupsOfOneStand(dir);
  fs::remove_all(root);
  return 0;
}
