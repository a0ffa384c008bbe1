/*
 * Imports old LHP files into one of three targets: the 1997 tables, the 1998 tables or the IDC
 * database. ChooseLhp160Files asks for the files and hands back full paths, or an empty list after
 * telling the failure. ImportLhp160File then reads one file, header first and divisions after, and
 * stores it in whichever target it was given. The drivers around it prepare and release the
 * target; those for the table targets also put all files into one TUnitSave, while the database
 * import logs in and stores without one.
 */
#include "moventa/Lhp160Import.h"

#include <functional>
#include <memory>

#include "MoventaModules.h"
#include "exchange/FU_DTB_LES.h"
#include "exchange/LHPDatabase.h"
#include "exchange/SqlUnitWriter.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "store/AreaTableMerge.h"
#include "store/ImportLHP.h"
#include "unit/DivisionSources.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "store/StoreDialogs.h"
#include "store/UnivStareLHP.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"

namespace {

void LhpLine(TStatusControl* progress, const std::string& text) { ShowStatusText(text, progress); }

std::string LhpRdz() { return AppFolder() + "rdz.ini"; }

// The drivers' common part: each chosen file in turn, the first one
// flagged, until one fails (false).
bool ForEachLhp160File(const std::vector<std::string>& files,
                       const std::function<bool(const std::string& file, bool first)>& import) {
  // Files after a failed one are not touched. An empty list would count as success, so the callers
  // turn it away beforehand.
  for (size_t i = 0; i < files.size(); ++i)
    if (!import(files[i], i == 0)) return false;
  return true;
}

// Whether every chosen name stands for a regular file; the first that does
// not is told.
bool Lhp160FilesChosenWell(const std::vector<std::string>& files) {
  // A missing entry and one that exists but is no regular file, such as a folder, get different
  // messages. Checking stops at the first bad name.
  for (const std::string& file : files) {
    const rtl::EntryKind kind = rtl::EntryKindAt(rtl::LocalPath(file));
    if (kind == rtl::EntryKind::Regular) continue;
    rtl::ShowMessage(kind == rtl::EntryKind::None ? "Soubor \"" + file + "\"starého LHP byl špatně vybrán."
                                                   : rtl::NotRegularFileText(file));
    return false;
  }
  return true;
}

// The division numbers the old records of the files bring.
std::vector<int> Lhp160DivisionNumbers(const std::vector<std::string>& files) {
  // Adds one number per record, not per division, so a division with three records appears three
  // times.
  std::vector<int> out;
  for (const std::string& file : files) {
    TUnivStareLHP reader;
    reader.FileName = file;
    reader.ReadDescriptions = false;
    reader.Open();
    for (reader.First(); !reader.Eof(); reader.Next()) out.push_back(DigitsToInt(reader.D(7)));
  }
  return out;
}

// The import of the chosen files into a 1998 or 1997 target is one save:
// the emptying (asked before it starts), the headers and every division. A
// division that cannot be stored ends it with the target as before.
template <class Target>
void ImportLhp160Into(TLesniCelek& unit, Target& target, TOvr98::TEmptyAnswer answer,
                      const std::function<bool(const std::string& file, bool first)>& import) {
  // A file wrongly chosen ends the import before anything is written.
  const std::vector<std::string> files = ChooseLhp160Files();
  if (files.empty()) return;
  // Only a target that keeps its rows can already hold one of the incoming divisions; one that is
  // to be emptied skips the check.
  if (answer == TOvr98::TEmptyAnswer::Keep &&
      !moventa::NoDivisionHeldTwice(moventa::DivisionNumbers(target.TB_ODD), Lhp160DivisionNumbers(files)))
    return;
  TUnitSave save(target.DataDirectory(), target.DataTables());
  // Commit is reached only when all files were imported. A failed file and a failed commit both
  // lead to RollBack.
  if (!(ForEachLhp160File(files, import) && save.Commit())) {
    save.RollBack();
    moventa::RoutineFailed();
  }
}

// The flag decides whether ImportLhp160File looks for an area table and merges groups by it; the
// rest is the same for both 1998 routines.
void ImportLhp160To98With(TLesniCelek& unit, bool searchAreaTable) {
  TOvr98& target = moventa::NewTarget98(unit);
  struct TFree {
    TLesniCelek& unit;
    ~TFree() { unit.SetOvr98(nullptr); }
  } freeTarget{unit};
  const TOvr98::TEmptyAnswer answer = moventa::PrepareTarget98(target, true);
  if (answer == TOvr98::TEmptyAnswer::End) return;
  if (answer == TOvr98::TEmptyAnswer::Keep) target.UpgradeTables();
  ImportLhp160Into(unit, target, answer, [&](const std::string& file, bool first) {
    // A fresh string for each file, because ImportLhp160File overwrites it with the folder it
    // finds or clears it. Each file therefore starts its own search.
    std::string areaTable = searchAreaTable ? kSearchAreaTable : "";
    if (first) {
      LhpLine(unit.ProgressEdit, "Před vyprazdněním tabulek ");
      // Done for the first file only, or a second file would wipe the divisions of the first. The
      // save is already running at this point, so RollBack can cover the emptying.
      if (answer == TOvr98::TEmptyAnswer::Empty) target.EmptyDataTables();
      LhpLine(unit.ProgressEdit, "Před otevřením tabulek ");
    }
    return ImportLhp160File(file, areaTable, nullptr, unit.ProgressEdit, first, nullptr, &target);
  });
}

}  // namespace

// The choice is taken whole or not at all: one bad name clears the list. An empty result has
// already been told to the user, so callers simply return.
std::vector<std::string> ChooseLhp160Files() {
  rtl::TIniFile rdz(LhpRdz());
  TFileSearchRequest request;
  request.Caption = "Vyhledej  soubor starých dat LHP.";
  request.Mask = "*.*v";
  request.Directory = rdz.ReadString("DATABASE", "Stara_Veta_LHP", "C:\\");
  request.MultiSelect = true;
  request.NewFolderButton = false;
  const TFileSearchResult result = StoreDialogs().SearchFiles(request);
  std::vector<std::string> files;
  if (!result.Confirmed) {
    moventa::RoutineFailed();
    return files;
  }
  // The folder is remembered before the names are checked, so the next search starts there even if
  // this choice is refused.
  rtl::TToldIniWrites(rdz.FileName()).WriteString("DATABASE", "Stara_Veta_LHP", result.Directory);
  // Each name is cut to its last part and joined to the chosen folder, which works for bare names
  // and full paths alike: folder "D:\old" and name "x.01v" give "D:\old\x.01v".
  for (const std::string& chosen : result.Files)
    files.push_back(rtl::IncludeTrailingPathDelimiter(result.Directory) + rtl::ExtractFileName(chosen));
  // Nothing chosen, or a name that is no regular file: nothing to take.
  if (files.empty() || !Lhp160FilesChosenWell(files)) {
    moventa::RoutineFailed();
    files.clear();
  }
  return files;
}

// Exactly one of ovr97, ovr98 and sqlForm should be given: the header looks for them in a
// different order than the divisions do, so two at once would split the data between targets.
// areaTable is both input and output. The result is false when the file does not open or a table
// target refuses a division.
bool ImportLhp160File(const std::string& file, std::string& areaTable, TOvr* ovr97, TStatusControl* progress,
                      bool firstFile, TFU_DTB_LES* sqlForm, TOvr98* ovr98) {
  const std::string quoted = "\"" + file + "\"";
  LhpLine(progress, "Před vytvořením LHC");
  // A TLHC of its own, which lives only for this file; the unit's own plan is not used.
  auto lhc = std::make_unique<TLHC>();
  LhpLine(progress, "Před vytvořením ");
  auto reader = std::make_unique<TUnivStareLHP>();
  LhpLine(progress, "Před vytvořením tabulky " + quoted);
  reader->FileName = file;  // a dBase table when the name holds ".DBF", else records and their .tlh
  LhpLine(progress, "Před otevřením tabulky " + quoted);
  reader->Open();
  // A file that cannot be read brings nothing, not even a header.
  if (!reader->IsOpen()) return false;
  reader->First();
  LhpLine(progress, "Tabulka " + quoted + " otevřena.");
  NactiLHC_LHP(lhc.get(), reader.get());
  LhpLine(progress, "Načteny položky LHC z tabulky " + quoted);

  if (ovr97) {
    // The 1997 target is emptied here, on the first file only, so that later files add to it.
    if (firstFile) {
      LhpLine(progress, "Před vyprazdněním tabulek ");
      ovr97->DeleteAllDivisions();
      LhpLine(progress, "Před otevřením tabulek ");
      ovr97->OpenTables();
    }
    LhpLine(progress, "Před uložením položek LHC z tabulky " + quoted + " do silvarexu97");
    ovr97->Tb_LHC.Edit();
    UlozLHC_db(lhc.get(), *ovr97);
  } else if (ovr98) {
    // The emptying and the structure changes belong to the caller: asked
    // and made before its save starts.
    LhpLine(progress, "Před uložením položek LHC z tabulky " + quoted + " do silvarexu98");
    ovr98->TB_LHC.Edit();
    UlozLHC_DB98(lhc.get(), *ovr98);
  } else if (sqlForm) {
    LhpLine(progress, "Před přidáním řádku LHC do IDC. ");
    LhpLine(progress, "Před uložením položek LHC z tabulky " + quoted + " do IDC");
    // The database gets the header of the first file only, whereas the table targets have it
    // written again for each file.
    if (firstFile) StoreLHCToDatabase(lhc.get(), sqlForm->Query1);
  }

  // NactiOddeleni_LHP has to move the reader on, as there is no Next here. When it yields no
  // division, the file counts as finished and the result is still true.
  while (!reader->Eof()) {
    LhpLine(progress, "Před načtením oddělení " + reader->D(7) + " z tabulky " + quoted + " do silvarexu97");
    TOddeleni* division = nullptr;
    NactiOddeleni_LHP(division, reader.get(), progress);
    if (!division) break;
    const std::string number = rtl::IntToStr(division->ODD);
    LhpLine(progress, "Před připojením oddělení " + number + " z tabulky " + quoted + " do silvarexu97");
    lhc->GetOddeleniMN()->SetNextElement(division);
    // The search runs for the first division only. A hit replaces the marker with the found
    // folder, which then serves the later divisions; a miss clears it, so the rest of the file is
    // stored without merging. The marker constant must be in lower case for this comparison to
    // match.
    if (rtl::AnsiLowerCase(areaTable) == kSearchAreaTable) {
      tLuvenaNacti finder;
      if (finder.VyhledejP0110(division->ODD, "", "", "", false, 0)) {
        areaTable = finder.AdresarLuveny;
      } else {
        rtl::ShowMessage("Oddělení \"" + number + "\" neni v P0110.");
        areaTable.clear();
      }
    }
    // Merging comes before storing, so the target receives the merged groups.
    if (!areaTable.empty()) SlucSkupinyDleTabulkyPloch(areaTable, division);
    if (sqlForm) {
      LhpLine(progress, "Před uložením oddělení " + number + " do IDC.");
      StoreOddeleniToDatabase(division, *sqlForm);
    } else if (ovr97) {
      LhpLine(progress, "Před uložením oddělení " + number + " do Silvarexu 97.");
      // Ends the whole import; the caller then rolls back the earlier files as well.
      if (!UlozOddeleni_db(division, *ovr97)) return false;
    } else if (ovr98) {
      LhpLine(progress, "Před uložením oddělení " + number + " do Silvarexu 98.");
      if (!UlozOddeleni_DB98(division, *ovr98, true)) return false;
    }
  }
  return true;
}

// The login is made again for each file, and giving it up ends the loop like any other failure.
// The form is released once after the loop, on success and on failure, before the failure is told.
void ImportLhp160ToIdc(TLesniCelek& unit) {
  const std::vector<std::string> files = ChooseLhp160Files();
  if (files.empty()) return;
  const bool done = ForEachLhp160File(files, [&](const std::string& file, bool first) {
    ShowStatusText("Přihašení do databáze IDC ze stare věty", unit.ProgressEdit);
    TFU_DTB_LES* form = unit.GetFUDtbLes();
    // A login given up imports nothing.
    if (!ConnectLHPDatabase(&form->LHP_DATABASE, "LHP", "LHP", unit.ProgressEdit)) return false;
    ShowStatusText("Databáze otevřena ", unit.ProgressEdit);
    // Left empty, so no area table is searched and no groups are merged.
    std::string areaTable;
    return ImportLhp160File(file, areaTable, nullptr, unit.ProgressEdit, first, form, nullptr);
  });
  unit.FreeFUDtbLes();
  if (!done) moventa::RoutineFailed();
}

void ImportLhp160To97(TLesniCelek& unit) {
  struct TFree {
    TLesniCelek& unit;
    // Runs after ImportLhp160Into has returned, so the save has ended before the 1997 module is
    // released.
    ~TFree() { unit.SetOvr97(nullptr); }
  } freeTarget{unit};
  TOvr& target = moventa::Ovr97Of(unit);
  // The 1997 target is emptied without a question.
  ImportLhp160Into(unit, target, TOvr98::TEmptyAnswer::Empty, [&](const std::string& file, bool first) {
    std::string areaTable;
    return ImportLhp160File(file, areaTable, &target, unit.ProgressEdit, first, nullptr, nullptr);
  });
}

void ImportLhp160To98(TLesniCelek& unit) { ImportLhp160To98With(unit, false); }

void ImportLhp160To98Groups(TLesniCelek& unit) { ImportLhp160To98With(unit, true); }

void BindLhp160Routines() {
  BindMoventaRoutine("ButStaraSILVAREX", [](TFPrev_hl& w) { ImportLhp160To97(*w.Unit()); });
  BindMoventaRoutine("ButLHP160SILVAREX98", [](TFPrev_hl& w) { ImportLhp160To98(*w.Unit()); });
  BindMoventaRoutine("ButzLHP160aEtaze", [](TFPrev_hl& w) { ImportLhp160To98Groups(*w.Unit()); });
  BindMoventaRoutine("ButStaraUKVR", [](TFPrev_hl& w) { ImportLhp160ToIdc(*w.Unit()); });
}
