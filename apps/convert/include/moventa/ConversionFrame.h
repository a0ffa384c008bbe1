#pragma once
// The frame of Moventa's routines that read one data directory of the 1998
// layout and write another: the source module, the target module, the
// refusal of equal directories (or the numbered copy), and the division loop
// that holds one division in memory at a time. A routine sets its options and
// callbacks and calls Run; the frame never empties, upgrades or writes the
// source directory.
//
// What the routine writes into the target is one save (TUnitSave): it starts
// in OpenTarget, after the structure changes and before the target is
// emptied, and ends in Finish. A division that cannot be stored stops the
// loop; a routine that ends any other way than by a successful Finish (the
// stop, an error, a step that ends the pass) leaves the target's tables as
// they were when the save started, removes a numbered copy and reports no
// success.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TLesniCelek;
class TUnitSave;
class TOddeleni;
class TOvr98;

// How the unit header is read from the source.
enum class TFrameHeaderLoad {
  LhcAndCodeTables,  // NactiLHC_DB98, then the code-list tables of the module
  LoadLHCFromOvr98,  // the unit's own loading, with the edition flags
};

// The answer of the backup question after a numbered copy.
enum class TBackupChoice { BEZZAL, ZAL1, ZALX };

class TConversionFrame {
 public:
  explicit TConversionFrame(TLesniCelek& unit);
  // Restores Rdz.ini DATA after a numbered copy, empties the unit's module
  // slot when it holds one of the frame's modules and frees both.
  ~TConversionFrame();
  TConversionFrame(const TConversionFrame&) = delete;
  TConversionFrame& operator=(const TConversionFrame&) = delete;

  // ---- What the routine chooses
  TFrameHeaderLoad HeaderLoad = TFrameHeaderLoad::LoadLHCFromOvr98;
  bool ReadLowerLimits = false;   // ReadSpodniMeze before the source is opened
  // After the header: the management-set tables from the model files of the
  // management-set folder and the management-set code lists of the source.
  bool LoadManagementSets = false;
  bool NumberedCopy = false;      // equal directories: write into "<dir>(n)"
  bool ShowSaveProgress = false;  // "Ukládám oddělení " + number before each save
  bool RunUpgradeTables = true;   // the target's tables brought to the current layout
  // A target that is kept (not emptied) and holds a division the source
  // brings is refused.
  bool CheckHeldDivisions = true;
  // The progress lines after a division is loaded and before it is saved
  // (each followed by the division's number).
  std::string LoadedLine = "Z silvarexu 98 načteno oddělení ";
  std::string SaveLine = "Ukládám oddělení ";
  // Column upgrades of the target before it is emptied.
  std::function<void(TOvr98& target)> UpgradeTarget;
  // The routine's own steps on each division (the target is the unit's
  // module meanwhile, or the source when StepOnSource is set).
  bool StepOnSource = false;
  std::function<void(TOddeleni& division)> ProcessDivision;
  // Whether the processed division is stored; by default every one is.
  std::function<bool(TOddeleni& division)> StoreDivision;
  // Runs after the target was accepted and before anything in it is
  // emptied; false refuses the target (both modules freed, Run false).
  std::function<bool(TOvr98& target)> BeforeEmptying;
  // The names the target's module and its three databases take.
  std::array<const char*, 4> TargetNames = {"Ovr98B", "Bp_txV", "Bp_CisV", "Bp_PHSV"};
  // The backup question after a numbered copy (S the old source, N the copy);
  // by default the window TFDotNaZal.
  std::function<TBackupChoice(const std::string& S, const std::string& N)> AskBackup;

  // The whole frame: false when it was refused (equal directories, a division
  // the target holds already, "ukončit") or its save failed.
  bool Run();

  // The steps, for routines that use only part of the frame.
  void OpenSource();
  // False (after the message) when the target is the source directory and
  // no numbered copy is asked for, when the target is kept and holds a
  // division the source brings, or when the emptying question is answered
  // "ukončit"; nothing is written then.
  bool OpenTarget();
  // False when a division could not be stored: the loop stopped there.
  bool RunDivisionLoop();
  // Each division of the source loaded in turn (the source the unit's
  // module) and appended to the unit, for a pass before the division loop.
  void ForEachSourceDivision(const std::function<void(TOddeleni& division)>& visit);
  // Ends the routine's save and frees both modules; after a numbered copy
  // every file and folder of the source the routine did not write is carried
  // into the copy (the tables it wrote stay as written), then the
  // directories are rearranged by the answer to the backup question (none
  // when something could not be carried: told, both folders kept).
  // False when the save failed (told; the target as before it, a numbered
  // copy removed, no backup question).
  bool Finish();

  // A third module "Ovr98C" (databases "Bp_txC", "Bp_CisC", "Bp_PHSC") asking
  // for its directory as a source; owned by the caller.
  static std::unique_ptr<TOvr98> OpenThirdModule();

  TOvr98* Source() const;
  TOvr98* Target() const;
  const std::string& SourceDirectory() const { return sourceDir_; }
  const std::string& TargetDirectory() const { return targetDir_; }
  // The numbered copy in use ("" when none).
  const std::string& NumberedDirectory() const { return numberedDir_; }

 private:
  enum class Slot { None, Source, Target };
  void Attach(Slot slot);
  void Detach();
  void Progress(const std::string& text);
  // Whether the disk of the target holds the blocks the source's files take
  // (told when not: no copy is made).
  bool NumberedCopyFits();
  void MakeNumberedCopy();
  void RestoreDataKey();
  void Rearrange(TBackupChoice choice);
  // A routine that did not end by a successful Finish: its save put back,
  // the numbered copy removed, no success reported.
  void Abandon();

  TLesniCelek& unit_;
  std::unique_ptr<TOvr98> source_, target_;
  Slot attached_ = Slot::None;
  std::string sourceDir_, targetDir_, numberedDir_;
  // The tables the routine writes (file names without extension, lower case).
  std::set<std::string> writtenStems_;
  bool dataKeyToRestore_ = false;
  std::unique_ptr<TUnitSave> save_;
  bool stopped_ = false;   // a division could not be stored
  bool finished_ = false;  // Finish ended the routine (or nothing was begun)
};

// Whether two texts name the same directory: resolved, without trailing
// separators, letter case as the file system resolves it.
bool SameDataDirectory(const std::string& a, const std::string& b);

// A new 1998 module (created as the switches say) and the renaming of a
// module and its three databases.
std::unique_ptr<TOvr98> CreateModule98();
void RenameModule98(TOvr98& module, const char* name, const char* tx, const char* cis, const char* phs);

// Sets the three switches of the 1998 module before a creation.
void SetOvr98Switches(bool source, bool noQuestion, bool newDir);
