/*
 * Gives the conversion routines their common steps: progress lines, the failure flag, preparing a
 * target and choosing a table file. A step that is refused or cancelled calls RoutineFailed and
 * returns a value its caller must stop on; the main window later takes the flag and negates its
 * closing text.
 */
#include "MoventaModules.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <utility>

#include "codelists/CiselNerion.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "rtl/Exception.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "store/StoreDialogs.h"
#include "unit/LuvenaNacti.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

namespace moventa {

void Progress(TLesniCelek& unit, const std::string& text) {
  // Every line goes into the box; as the imports write a line or two per
  // record, the box is painted and the window's events are taken at most
  // every 20 ms.
  using Clock = std::chrono::steady_clock;
  static Clock::time_point lastShown;
  const Clock::time_point now = Clock::now();
  // For lines at 0, 5 and 21 ms, the first and third are painted and the second just replaces the
  // text in the box.
  if (now - lastShown >= std::chrono::milliseconds(20)) {
    lastShown = now;
    ShowStatusText(text, unit.ProgressEdit);
  } else if (unit.ProgressEdit) {
    unit.ProgressEdit->SetText(text);
  }
}

namespace {
bool g_routineFailed = false;
}  // namespace

void RoutineFailed() { g_routineFailed = true; }

// Reads and clears in one step, so one failure is reported once.
bool TakeRoutineFailed() { return std::exchange(g_routineFailed, false); }

bool NoDivisionHeldTwice(const std::vector<int>& held, const std::vector<int>& incoming) {
  // Sets remove repeats and sort the list: held 1, 2, 3 and incoming 3, 2, 3 are told as "2, 3".
  const std::set<int> inTarget(held.begin(), held.end());
  std::set<int> twice;
  for (int number : incoming)
    if (inTarget.count(number)) twice.insert(number);
  if (twice.empty()) return true;
  std::string list;
  for (int number : twice) list += (list.empty() ? "" : ", ") + std::to_string(number);
  rtl::ShowMessage("Cílová data už obsahují oddělení " + list + ", která se mají uložit. Nic nebylo uloženo.");
  RoutineFailed();
  return false;
}

// Opens a closed table and leaves it open, standing past its last row. Repeated numbers are kept.
std::vector<int> DivisionNumbers(db::TTable& divisions) {
  std::vector<int> out;
  if (!divisions.Active()) divisions.Open();
  for (divisions.First(); !divisions.Eof(); divisions.Next())
    out.push_back(int(divisions.FieldByName("ODD").AsInteger()));
  return out;
}

// With emptying false the user is not asked and the rows stay. End leaves before either upgrade,
// and the caller has to stop on it.
TOvr98::TEmptyAnswer PrepareTarget98(TOvr98& target, bool emptying) {
  const TOvr98::TEmptyAnswer answer = emptying ? target.AskEmptyDataTables(true) : TOvr98::TEmptyAnswer::Keep;
  if (answer == TOvr98::TEmptyAnswer::End) {
    RoutineFailed();
    return answer;
  }
  if (answer == TOvr98::TEmptyAnswer::Empty) target.UpgradeTables();
  target.UpgradeBeforeSave();
  return answer;
}

void RefuseOwnSource() {
  rtl::ShowMessage("Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
  RoutineFailed();
}

TOvr& Ovr97Of(TLesniCelek& unit) {
  auto* module = dynamic_cast<TOvr97DataModule*>(unit.GetOvr());
  // The cast gives null both for a missing module and for one of another kind.
  if (!module) throw Exception("Silvarex97: data nelze uložit.");
  return module->Ovr();
}

TOvr98& NewTarget98(TLesniCelek& unit, bool keepSource) {
  SetOvr98Switches(keepSource ? CtiZdrojovaData : false, false, true);
  // The old module is handed back before the new one is built.
  unit.SetOvr98(nullptr);
  auto module = std::make_unique<TOvr98>();
  module->FormCreate();
  unit.JakBylNacten = "Silvarex98-Paradox";
  unit.SetOvr98(std::move(module));
  return *unit.GetOvr98();
}

std::string ChooseTableFile(const std::string& caption, const std::string& mask, const std::string& key) {
  rtl::TIniFile rdz(LuvenaSettingsFile());
  const std::string remembered = rdz.ReadString("DATABASE", key, "C:\\");
  std::string folder = rtl::ExtractFilePath(remembered);
  // A remembered value without a folder part is tried as a folder itself; one that does not exist
  // falls back to the drive root.
  if (folder.empty()) folder = remembered;
  if (!rtl::DirectoryExists(folder)) folder = "C:\\";
  TFileSearchRequest request;
  request.Caption = caption;
  request.Mask = mask;
  request.Directory = folder;
  request.NewFolderButton = false;
  const TFileSearchResult result = StoreDialogs().SearchFiles(request);
  if (!result.Confirmed) {
    // Cancelling gives an empty path, which the caller must not open.
    RoutineFailed();
    return {};
  }
  // The file chosen or typed whole is taken as it is; a folder alone names
  // its P0110 table.
  return SearchedTableFile(result, "P0110.dbf");
}

void LoadSetsWhenPresent(TLesniCelek& unit) {
  const std::string folder = unit.GetPHSNazev();
  // Without this file the sets already in the unit stay as they are.
  if (rtl::FileExists(rtl::IncludeTrailingPathDelimiter(folder) + "HsPhs.QAV"))
    unit.GetCiselNerion()->LoadSetsFromDir(folder, true);
}

}  // namespace moventa
