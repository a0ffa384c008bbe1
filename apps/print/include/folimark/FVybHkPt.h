#pragma once
// Folimark's main window TFVybHkPt "Tisky hospodářských knih a plochových
// tabulek": it opens the data of one forest unit when first shown (the 1998
// data module, the code-list object and the forest-unit object), shows the
// data directory, the version and the print font, and its main menu leads to
// the management books, the area tables and the summaries of the unit.
//
// While a computation or a dialog opened from the menu runs, the menu is
// disabled (a progress line lets queued clicks through), and enabled again
// however the work ends.
#include <functional>
#include <memory>
#include <string>

#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TCiselnik;
class TEdit;
class TLabel;
class TLesniCelek;
class TMainMenu;
class TMenuItem;
class TOvr98;
class TStatusControl;
class TWorld;
struct TRecognisedStandQuery;
enum class TRecognisedStandDecree;

// The program's 1998 data module: the module of the forest unit the main
// window opened (held by the unit); nullptr before.
extern TOvr98* FolimarkOvr98;

class TFVybHkPt;

// The dialogs of other parts of the program that the menu hands over to, and
// the workbook writer of the ticked computation. A dialog's part installs its
// entry at start-up; the menu item of an entry left empty stays disabled, and
// the ticked computation writes no workbook without a writer.
struct TFolimarkHandovers {
  // "Plochová tabulka dle LČR": TFVybPT with the print font and the end-of-job flag.
  std::function<void(TFVybHkPt&)> ShowAreaTableDialog;
  // "HK dle SVOL": TFVybSVOL with the end-of-job flag.
  std::function<void(TFVybHkPt&)> ShowAssociationBookDialog;
  // "SepOr": TFVySepOr created, given the forest unit, shown and freed.
  std::function<void(TFVybHkPt&)> ShowSeparationForm;
  // "Ploch.tab.vč. parcel": the area table including parcels into Excel.
  std::function<void(TFVybHkPt&)> AreaTableWithParcels;
  // The owners' separates dialog (TFVybSep), which no control of the window opens.
  std::function<void(TFVybHkPt&)> ShowSeparatesDialog;
  // TLesniCelek.WriteSummariesToExcel of the statistics.
  std::function<void(TLesniCelek&)> WriteSummariesToExcel;
  // The care-plan writers of the statistics (TLesniCelek.WriteCarePlanVyh11,
  // WriteCarePlan, WriteCarePlan2, WriteCarePlanVyhl): whether the workbook
  // was saved. An empty entry leaves its item disabled.
  std::function<bool(TLesniCelek&)> WriteCarePlanVyh11, WriteCarePlan, WriteCarePlan2, WriteCarePlanVyhl;
  // The recognised-stand lists of a decree after the region question
  // (RunRecognisedStandReport of the statistics): whether every workbook was
  // saved. An empty entry leaves both items disabled.
  std::function<bool(TLesniCelek&, const TRecognisedStandQuery&, TRecognisedStandDecree, TStatusControl*)>
      RunRecognisedStands;
  // The subsidy workbooks for the years since the plan's start
  // (WriteSubsidyWorkbooks of the statistics): whether they were saved.
  std::function<bool(TLesniCelek&, int)> WriteSubsidyWorkbooks;
};
TFolimarkHandovers& FolimarkHandovers();

class TFVybHkPt : public TForm {
  SX_CLASS(TFVybHkPt)
 public:
  explicit TFVybHkPt(TComponent* owner = nullptr);
  ~TFVybHkPt() override;

  // Controls.
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Ed_Font = nullptr;
  TCheckBox *Ch_Odkor = nullptr, *Ch_UkonTisk = nullptr;
  TLabel *Label1 = nullptr, *LFileVersion = nullptr, *LPopisVerze = nullptr;
  TButton* ButPok = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TMenuItem& Item(const std::string& name);

  // The print font name, shown and edited in Ed_Font, kept in Rdz.ini.
  std::string FontTisku = "Arial CE";
  // The forest unit opened when the window was first shown (held by the world).
  TLesniCelek* Unit() const { return unit_; }
  TWorld* World() const { return world_; }

  void FormCreate();
  void FormShow();
  void FormClose();
  void Ed_FontChange();
  void Ch_OdkorClick();
  // The caption from the version and the unit's edition flags.
  std::string CaptionOfUnit() const;

  // The menu's hand-overs.
  void HKdleLCRClick();
  void PlochovaTabulkaClick();
  void HKdleSVOLClick();
  void SepOrClick();
  void PlochTabParcelClick();
  // Opens the owners' separates dialog; no control is bound to it.
  void VyberSeparatuClick();

  // "Proveď výpočty" of "Sestavy dle LČR": every summary into its table.
  void ProvedVypoctyClick();
  // "Proveď výpočty" of "Sestavy dle LČR do XLS": the ticked summaries into
  // tables and workbooks.
  void ProvedVypoctyXLSClick();

  // Copies a dBase table chosen by the user into a new workbook.
  void ButPokClick();

  // Whether a computation or a hand-over runs now.
  bool Running() const { return running_; }
  // Enables the items of the bar: none while a command runs, and those of
  // the hand-overs only when installed.
  void UpdateMenu();

 private:
  class TRunningScope;
  void RunMenuCommand(const std::function<void()>& command);
  void EndOpenPrintJob();
  std::string RdzFile() const;

  TWorld* world_ = nullptr;
  bool ownsWorld_ = false;
  TLesniCelek* unit_ = nullptr;
  std::unique_ptr<TCiselnik> ciselnik_;
  std::unique_ptr<TStatusControl> progress_;
  bool running_ = false;
};
