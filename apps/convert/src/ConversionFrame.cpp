#include "moventa/ConversionFrame.h"

#include "MoventaModules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "codelists/Ciselnik.h"
#include "db/SaveJournal.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "moventa/BackupDialog.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "unit/FolderOperations.h"
#include "unit/LesniCelek.h"
#include "unit/LowerLimits.h"

namespace fs = std::filesystem;

namespace {

std::string FrameLower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string FrameRdzPath() { return AppFolder() + "rdz.ini"; }

void FrameWriteRdz(const std::string& key, const std::string& value) {
  rtl::TIniFile rdz(FrameRdzPath());
  rdz.WriteString("DATABASE", key, value);
}

// The native path of a directory, resolved as far as it exists.
fs::path FrameNativeDir(const std::string& dir) {
  std::string local = rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(dir));
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(local), ec);
  if (ec) p = fs::path(local).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

// Renames a folder; raises when the system refuses.
void FrameRenameDir(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(fs::path(rtl::LocalPath(from)), fs::path(rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(to))), ec);
  if (ec) throw Exception("Adresář " + from + " nelze přejmenovat na " + to + ".");
}

void FrameRemoveDir(const std::string& dir) {
  DeleteAllFilesInDir(dir);
  std::error_code ec;
  fs::remove(fs::path(rtl::LocalPath(dir)), ec);
  if (ec) throw Exception("Adresář " + dir + " nelze odstranit.");
}

bool FrameHasSubfolders(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(rtl::LocalPath(dir)), ec))
    if (entry.is_directory()) return true;
  return false;
}

// Whether a file of a data directory belongs to one of the tables a routine
// writes (`stems`, in lower case): the table file, its primary and secondary
// indexes, its memo and validity files.
bool FrameIsWrittenTableFile(const std::string& name, const std::set<std::string>& stems) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  if (!stems.count(FrameLower(name.substr(0, dot)))) return false;
  const std::string ext = FrameLower(name.substr(dot + 1));
  return ext == "db" || ext == "px" || ext == "mb" || ext == "val" || ext == "tv" || ext == "fam" ||
         (ext.size() == 3 && (ext[0] == 'x' || ext[0] == 'y'));
}

// Carries every file and folder of `from` into `to` (folders whole, links as
// links), except, at the top, the files of the tables the routine wrote: what
// `to` holds under the same name in any letter case (the empty templates) is
// replaced; the source's save journal stays behind. Anything but files,
// folders and links (a pipe, a device) is no data of the unit and stays. ""
// when everything was carried, else the path that could not be.
std::string FrameCarryUnwritten(const fs::path& from, const fs::path& to, const std::set<std::string>* written) {
  std::error_code ec;
  std::map<std::string, fs::path> held;  // what `to` holds, by name in lower case
  for (const auto& entry : fs::directory_iterator(to, ec)) held[FrameLower(entry.path().filename().string())] = entry.path();
  if (ec) return to.string();
  std::vector<fs::directory_entry> entries;
  for (const auto& entry : fs::directory_iterator(from, ec)) entries.push_back(entry);
  if (ec) return from.string();
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    std::error_code e;
    const bool link = entry.is_symlink(e);
    const bool folder = !link && entry.is_directory(e);
    const bool file = !link && !folder && entry.is_regular_file(e);
    if (!link && !folder && !file) continue;
    if (file && written && FrameIsWrittenTableFile(name, *written)) continue;
    // The source's own save journal names files by their bare names: in the
    // copy it would put the routine's tables back to the source's.
    if (file && written && FrameLower(name) == FrameLower(db::kSaveJournalName)) continue;
    const fs::path dest = to / name;
    auto same = held.find(FrameLower(name));
    if (same != held.end() && !(folder && fs::is_directory(fs::symlink_status(same->second, e)))) {
      fs::remove_all(same->second, e);
      if (e) return same->second.string();
    }
    if (link) {
      fs::copy_symlink(entry.path(), dest, e);
    } else if (folder) {
      fs::create_directory(dest, e);
      if (!e) {
        std::string failed = FrameCarryUnwritten(entry.path(), dest, nullptr);
        if (!failed.empty()) return failed;
      }
    } else if (!rtl::CopyRegularFile(entry.path().string(), dest.string())) {
      // A chunk at a time, holes kept: a sparse file stays sparse.
      return entry.path().string();
    }
    if (e) return entry.path().string();
  }
  return {};
}

// The bytes the files below a folder take on the disk (links and special
// files are not carried by a copy, nor counted).
bool FrameExists(const std::string& dir) {
  std::error_code ec;
  return fs::exists(fs::path(rtl::LocalPath(rtl::ExcludeTrailingPathDelimiter(dir))), ec);
}

}  // namespace

void RenameModule98(TOvr98& module, const char* name, const char* tx, const char* cis, const char* phs) {
  module.Name = name;
  module.RebindDatabase(module.DB_zr98, tx);
  module.RebindDatabase(module.Db_cisel98, cis);
  module.RebindDatabase(module.DB_ph98, phs);
}

std::unique_ptr<TOvr98> CreateModule98() {
  auto module = std::make_unique<TOvr98>();
  module->FormCreate();
  return module;
}

bool SameDataDirectory(const std::string& a, const std::string& b) {
  fs::path pa = FrameNativeDir(a), pb = FrameNativeDir(b);
  std::error_code ec;
  if (fs::exists(pa, ec) && fs::exists(pb, ec)) {
    bool same = fs::equivalent(pa, pb, ec);
    if (!ec) return same;
  }
  return pa == pb;
}

void SetOvr98Switches(bool source, bool noQuestion, bool newDir) {
  CtiZdrojovaData = source;
  NeptatSeNaData = noQuestion;
  VolbaNovehoAdresare = newDir;
}

TConversionFrame::TConversionFrame(TLesniCelek& unit) : unit_(unit) {}

TConversionFrame::~TConversionFrame() {
  try {
    // A routine left without a successful Finish (an error, a pass ended).
    if (!finished_ && (save_ || !numberedDir_.empty())) Abandon();
    RestoreDataKey();
  } catch (...) {
    // Nothing more can be done for the settings file on the way out.
  }
  Detach();
}

TOvr98* TConversionFrame::Source() const {
  return attached_ == Slot::Source ? unit_.GetOvr98() : source_.get();
}

TOvr98* TConversionFrame::Target() const {
  return attached_ == Slot::Target ? unit_.GetOvr98() : target_.get();
}

void TConversionFrame::Detach() {
  if (attached_ == Slot::None) return;
  std::unique_ptr<TOvr98>& slot = attached_ == Slot::Source ? source_ : target_;
  slot = unit_.ReleaseOvr98();
  attached_ = Slot::None;
}

void TConversionFrame::Attach(Slot slot) {
  Detach();
  std::unique_ptr<TOvr98>& module = slot == Slot::Source ? source_ : target_;
  if (!module) return;
  unit_.JakBylNacten = "Silvarex98-Paradox";
  unit_.SetOvr98(std::move(module));
  attached_ = slot;
}

void TConversionFrame::Progress(const std::string& text) { ShowStatusText(text, unit_.ProgressEdit); }

void TConversionFrame::OpenSource() {
  if (ReadLowerLimits) ReadSpodniMeze();
  SetOvr98Switches(true, false, false);
  // A module the unit held before belongs to nobody else: it goes.
  if (unit_.HasOvr98() && attached_ == Slot::None) unit_.SetOvr98(nullptr);
  source_ = CreateModule98();
  Attach(Slot::Source);
  if (HeaderLoad == TFrameHeaderLoad::LoadLHCFromOvr98) {
    unit_.LoadLHCFromOvr98();
  } else {
    NactiLHC_DB98(unit_.GetLHC(), *Source());
    NastavTabulkyCiselniku_DB98(*unit_.GetCiselnik(), *Source());
  }
  if (LoadManagementSets) {
    unit_.GetCiselNerion()->LoadSetsFromDir(unit_.GetPHSNazev(), true);
    NactiCiselnikyPHS_DB98(*unit_.GetCiselNerion(), *Source());
  }
  sourceDir_ = Source()->DataDirectory();
  RenameModule98(*Source(), "Ovr98A", "Bp_txP", "Bp_CisP", "Bp_PHSP");
}

bool TConversionFrame::OpenTarget() {
  SetOvr98Switches(false, false, true);
  Detach();
  target_ = CreateModule98();
  Attach(Slot::Target);
  targetDir_ = Target()->DataDirectory();
  // The target is compared with the source before anything in it is
  // emptied or altered, so that the source can never be emptied.
  if (SameDataDirectory(targetDir_, sourceDir_)) {
    if (!NumberedCopy) {
      moventa::RefuseOwnSource();
      Abandon();
      return false;
    }
    if (!NumberedCopyFits()) {
      Abandon();
      return false;
    }
    try {
      MakeNumberedCopy();
    } catch (const Exception& e) {
      // The settings cannot name the copy (a folder name holding a line
      // break): told, and nothing is converted.
      rtl::ShowMessage(e.Message());
      Abandon();
      return false;
    }
  }
  if (BeforeEmptying && !BeforeEmptying(*Target())) {
    Abandon();
    return false;
  }
  // The structure is brought up to date before the routine's save starts:
  // emptying, header and divisions are one save that changes rows only.
  if (UpgradeTarget) UpgradeTarget(*Target());
  const TOvr98::TEmptyAnswer answer = Target()->AskEmptyDataTables(numberedDir_.empty());
  if (answer == TOvr98::TEmptyAnswer::End) {
    Abandon();
    return false;
  }
  const bool empty = answer == TOvr98::TEmptyAnswer::Empty;
  if (RunUpgradeTables || empty) Target()->UpgradeTables();
  Target()->UpgradeBeforeSave();
  if (!empty && CheckHeldDivisions &&
      !moventa::NoDivisionHeldTwice(moventa::DivisionNumbers(Target()->TB_ODD),
                                                 moventa::DivisionNumbers(Source()->TB_ODD))) {
    Abandon();
    return false;
  }
  finished_ = false;
  save_ = std::make_unique<TUnitSave>(targetDir_, Target()->DataTables());
  writtenStems_.clear();
  for (db::TTable* table : Target()->DataTables()) {
    const std::string name = rtl::ExtractFileName(table->GetTableName());
    writtenStems_.insert(FrameLower(name.substr(0, name.find('.'))));
  }
  if (empty) Target()->EmptyDataTables();
  Target()->TB_LHC.Edit();
  UlozLHC_DB98(unit_.GetLHC(), *Target());
  RenameModule98(*Target(), TargetNames[0], TargetNames[1], TargetNames[2], TargetNames[3]);
  return true;
}

bool TConversionFrame::NumberedCopyFits() {
  const fs::path source = FrameNativeDir(sourceDir_);
  const int64_t used = rtl::UsedBytesUnder(source.string());
  const int64_t free = rtl::FreeBytesAt(FrameNativeDir(targetDir_).parent_path().string());
  if (free < 0 || free >= used) return true;
  rtl::ShowMessage("Na disku není místo pro kopii dat z adresáře \"" + rtl::ExcludeTrailingPathDelimiter(sourceDir_) +
                   "\": potřebuje " + std::to_string(used) + " bajtů, volných je " + std::to_string(free) +
                   ". Kopie nebyla vytvořena, nic nebylo převedeno.");
  return false;
}

void TConversionFrame::MakeNumberedCopy() {
  std::string numbered = MakeNumberedDirName(rtl::ExcludeTrailingPathDelimiter(targetDir_));
  rtl::ForceDirectories(numbered);
  numberedDir_ = numbered;
  CreateNewDataSource(numbered);
  FrameWriteRdz("DATA", "PATH=" + numbered);
  dataKeyToRestore_ = true;
  FrameWriteRdz("MANAGER", "NE");
  Detach();
  target_.reset();
  SetOvr98Switches(false, true, true);
  target_ = CreateModule98();
  // DATA names the source again at once: a program ended before the routine
  // is over never leaves the settings pointing at the copy.
  RestoreDataKey();
  target_->PostAndCloseDataTables();
  Attach(Slot::Target);
  FrameWriteRdz("MANAGER", "ANO");
  targetDir_ = Target()->DataDirectory();
  // The tables closed above are needed again by the steps that follow.
  for (db::TTable* table : Target()->Tables())
    if (!table->Active() && rtl::FileExists(rtl::IncludeTrailingPathDelimiter(targetDir_) + table->GetTableName()))
      table->Open();
}

bool TConversionFrame::RunDivisionLoop() {
  ForEachSourceDivision([this](TOddeleni& division) {
    const std::string number = rtl::IntToStr(division.ODD);
    Progress(LoadedLine + number);
    if (StepOnSource && ProcessDivision) ProcessDivision(division);
    Attach(Slot::Target);
    if (!StepOnSource && ProcessDivision) ProcessDivision(division);
    if (ShowSaveProgress) Progress(SaveLine + number);
    if ((!StoreDivision || StoreDivision(division)) && !UlozOddeleni_DB98(&division, *Target(), unit_.BezBarev))
      stopped_ = true;
    // A save a step made itself (a division changed) may have failed too.
    if (save_ && save_->Failed()) stopped_ = true;
    Attach(Slot::Source);
  });
  return !stopped_;
}

void TConversionFrame::ForEachSourceDivision(const std::function<void(TOddeleni& division)>& visit) {
  Attach(Slot::Source);
  Source()->TB_ODD.First();
  while (!stopped_ && !Source()->TB_ODD.Eof()) {
    TOddeleni* division = nullptr;
    NactiOddeleni_DB98(division, *Source(), unit_.BezBarev);
    if (!division) continue;
    // The unit keeps one division: the previous one is released here.
    unit_.GetLHC()->GetOddeleniMN()->SetNextElement(division);
    visit(*division);
  }
}

void TConversionFrame::RestoreDataKey() {
  if (!dataKeyToRestore_) return;
  dataKeyToRestore_ = false;
  FrameWriteRdz("DATA", "PATH=" + rtl::ExcludeTrailingPathDelimiter(sourceDir_));
}

bool TConversionFrame::Finish() {
  if (stopped_ || (save_ && !save_->Commit())) {
    Abandon();
    return false;
  }
  finished_ = true;
  save_.reset();
  Detach();
  target_.reset();
  source_.reset();
  if (numberedDir_.empty()) return true;
  RestoreDataKey();
  const std::string S = rtl::ExcludeTrailingPathDelimiter(sourceDir_);
  // The copy takes the place of the source: everything the unit holds beside
  // the tables the routine wrote (the GIS tables, notes, settings, the
  // folders of computations and workbooks) goes with it before the question.
  const std::string failed = FrameCarryUnwritten(FrameNativeDir(S), FrameNativeDir(numberedDir_), &writtenStems_);
  if (!failed.empty()) {
    rtl::ShowMessage("\"" + failed + "\" nelze zkopírovat do adresáře \"" + numberedDir_ +
                     "\". Adresáře nebyly přeuspořádány. Převedená data jsou v adresáři \"" + numberedDir_ + "\".");
    return true;
  }
  TBackupChoice choice = AskBackup ? AskBackup(S, numberedDir_) : AskBackupWindow(S, numberedDir_);
  Rearrange(choice);
  return true;
}

void TConversionFrame::Abandon() {
  finished_ = true;
  if (save_) {
    save_->RollBack();
    save_.reset();
  }
  Detach();
  target_.reset();
  source_.reset();
  RestoreDataKey();
  if (!numberedDir_.empty()) {
    try {
      FrameRemoveDir(numberedDir_);
    } catch (const std::exception&) {
      // A copy that stays holds its tables as created: DATA names the source.
    }
    numberedDir_.clear();
  }
  moventa::RoutineFailed();
}

void TConversionFrame::Rearrange(TBackupChoice choice) {
  const std::string S = rtl::ExcludeTrailingPathDelimiter(sourceDir_);
  const std::string& N = numberedDir_;
  const std::string N1 = FirstNumberedName(N);
  const std::string SFF = S + "FF";
  // Every rename target must be free and every folder removed may hold no
  // subfolders; otherwise nothing is moved.
  bool ok = true;
  if (choice == TBackupChoice::BEZZAL) {
    ok = !FrameHasSubfolders(S);
  } else if (choice == TBackupChoice::ZAL1 && N != N1) {
    ok = !FrameHasSubfolders(N1);
  } else {
    ok = !FrameExists(SFF);
  }
  if (!ok) {
    rtl::ShowMessage("Adresáře nebyly přeuspořádány. Převedená data jsou v adresáři \"" + N + "\".");
    return;
  }
  if (choice == TBackupChoice::BEZZAL) {
    FrameRemoveDir(S);
    FrameRenameDir(N, S);
  } else if (choice == TBackupChoice::ZAL1 && N != N1) {
    FrameRemoveDir(N1);
    FrameRenameDir(S, N1);
    FrameRenameDir(N, S);
  } else {
    FrameRenameDir(S, SFF);
    FrameRenameDir(N, S);
    FrameRenameDir(SFF, N);
  }
}

bool TConversionFrame::Run() {
  OpenSource();
  if (!OpenTarget()) return false;
  RunDivisionLoop();
  return Finish();
}

std::unique_ptr<TOvr98> TConversionFrame::OpenThirdModule() {
  SetOvr98Switches(true, false, false);
  std::unique_ptr<TOvr98> module = CreateModule98();
  RenameModule98(*module, "Ovr98C", "Bp_txC", "Bp_CisC", "Bp_PHSC");
  return module;
}
