#pragma once
// The main data-entry window of Silvarex: one element of each level of the
// loaded division at once (division, compartment, stand, stand group, storey
// and the species, afforestation and damage rows). The frame (top bar, panel,
// right-hand buttons, hidden helpers) is a control table; the data fields are
// created by FormCreate from the field tables (MainFormFields.cpp) in a fixed
// order and placed under their caption labels. A resize keeps the aspect
// ratio and scales every field with the height while the scale switch is on.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "silvarex/MainSettings.h"
#include "ui/Forms.h"
#include "unit/LesniCelek.h"

class TButton;
class TComboBoxCiselnik;
class TComboBoxMujName;
class TComboBoxMujOdd;
class TLabel;
class TLesniCelek;
class TLesniMnozina;
class TObecnyLesniPrvek;
class TPorost;
class TDrevina;
class TMemo;
class TEdit;
class TPanel;
class TPopupMenu;
class TStringGridMuj;
class TStringGridMujJednoPole;

// One field of the window as the field tables give it. Kind says which
// building routine creates it; the other columns are read by that routine.
enum class TMainFieldKind : uint8_t {
  Single,    // a single-field grid, with a code-list box when CodeTable or StartUp is set
  Text,      // a wide text field directly under its label (the label keeps its place)
  Level,     // a level's name combo box (Combo) over its designation grid (Name)
  Division,  // the division combo box (Combo) over its designation grid (Name)
  RowGrid,   // a grid of one set's rows; its columns come from MainFormColumns
  InPlace,   // a hidden code-list box editing a column (Prop) of the row grid Grid
};

struct TMainField {
  TMainFieldKind Kind;
  const char* Name;
  const char* Caption = nullptr;   // the caption label; nullptr: no label
  int LabelTop = 0;
  const char* Prop = nullptr;      // the shown property (JmenoProperty, JmenoHlProperty)
  int Left = 0;                    // RowGrid: a negative Left counts from the panel's right edge
  int Width = 0;                   // Mwidth, or the row grid's width
  int Length = 0;                  // PocetZnaku: 0 no limit
  char Type = 0;                   // 'I', 'A', 'F' or 0 (any text)
  int Decimals = 0;                // DesMista of an 'F' field
  int Format = 0;                  // 6: display format 6.2
  const char* Combo = nullptr;     // the code-list, name or division box
  const char* CodeTable = nullptr; // file in the code-list folder
  const char* CodeColumn = nullptr;// the code column (mode 0: the items are "code - name")
  int Mode = 0;                    // ZpPrevodu
  int MaxWidth = 0;
  int DropDown = 8;
  bool StartUp = false;            // the code list is filled by the start-up
  int Mheight = 19;                // Mheight, or the row grid's height
  bool NoLimitLeft = false;        // LimitComboLeft is not applied
  int ComboWidth = 0;              // Level, Division: the box's width
  int RowHeight = 0;               // RowGrid: 0 keeps the standard 18
  bool NoTitle = false;            // RowGrid: no title row
  TLesniMnozina* (*NewSet)() = nullptr;  // RowGrid: an empty set of its element class
  const char* Grid = nullptr;      // InPlace: the row grid
  bool ZeroEmpty = false;          // Single: 0 is no value and shows empty
};

// A column of a row grid (property, caption, visible, width, alignment, length, type, decimals).
struct TMainColumn {
  const char* Grid;
  const char* Prop;
  const char* Caption;
  bool Visible;
  int Width;
  uint8_t Alignment;  // TPoziceTisku
  int Length;
  char Type;
  int Decimals = 0;
};

// The fields of the window, in creation order.
const std::vector<TMainField>& MainFormFields();
const std::vector<TMainColumn>& MainFormColumns();
// The control table of the frame.
const std::vector<struct TControlRow>& MainFormFrameControls();

class TMainForm : public TForm {
  SX_CLASS(TMainForm)
 public:
  explicit TMainForm(TComponent* owner = nullptr);
  ~TMainForm() override;

  void FormCreate(TObject* sender);
  // The first showing: settings, the forest unit, its data and the last position.
  void FormShow(TObject* sender);
  // Settings and position written, the division saved when asked.
  void FormClose(TObject* sender, TCloseAction& action);
  TMainSettings Settings;  // the program-wide settings of Rdz.ini [DATABASE]
  // "Hlavička LHC": the unit header and settings dialog, the settings exchanged with it.
  void SettingsCommand(TObject* sender);
  // CobKU_KOD and CobLES_URAD for a cadastral code: the six-digit lists up to 1000000, else the older ones.
  void FillCadastreBoxes(int32_t kuKod);
  // A resize request: keeps the aspect ratio and scales the fields (scale
  // switch on), as one step from the window's design size would, however
  // the window came to its size before.
  void FormCanResize(TObject* sender, int& newWidth, int& newHeight, bool& resize);
  // Lays every field out for a window of that height: the design layout
  // scaled by the height / the design height.
  void ScaleControls(int height);
  // Sets the box's MaxLeft for a window of that width.
  static void LimitComboLeft(TComboBoxCiselnik* combo, int windowWidth);
  // The inherited repaint, then the display refresh.
  void Repaint() override;
  // Binds every field to the current position of the loaded division and
  // applies the edition flags (nothing before the forest unit is set).
  virtual void RefreshDisplay();
  // "Silvarex 20" + the major version, or the edition's caption, + " " + the data directory.
  std::string CaptionText();
  TStringGridMujJednoPole* Field(const std::string& name) const;

  // The caption label of a field (named "Lab" + the field's name); none for a field without one.
  TLabel* LabelOf(const std::string& fieldName) const;

  // Window state set during construction.
  bool Sirokouhly = false;             // widescreen layout
  bool MenitVelikostPrvku = false;     // the scale-on-resize switch
  double PomerStran = 0;               // height / width at construction
  int32_t PuvodniSirka = 0;            // the design width
  std::array<int32_t, 8> AltPozice{};  // the VORNA edition's positions (seven Left values, one width)
  // The window size that goes with the design layout of the fields (set
  // once they are built; moved by a resize with the scale switch off), and
  // the window height the fields are laid out for now.
  int DesignWidth = 0, DesignHeight = 0, LayoutHeight = 0;
  // Of each field laid over a box: how much narrower than the box it is in
  // the design (15 for a code field, the box's arrow), by the field's name.
  std::map<std::string, int> DesignBoxGaps;
  TLesniCelek* LesniCelek = nullptr;   // set at start-up

  // The frame.
  TButton *ButUlOdd = nullptr, *ButAkce = nullptr, *ButZaloh = nullptr, *ButPror = nullptr, *ButTV = nullptr,
          *ButTO = nullptr, *ButZales = nullptr, *ButNacPlochy = nullptr, *Button9 = nullptr, *Button8 = nullptr,
          *ButNerion = nullptr, *ButSvet = nullptr;
  TLabel *LFileVersion = nullptr, *LPopisVerze = nullptr, *LTest = nullptr;
  TPanel* Panel1 = nullptr;
  TButton *ButHlavLHC = nullptr, *ButBezl = nullptr, *ButCisPHS = nullptr, *ButCoJeNov = nullptr;
  TMemo* Memo1 = nullptr;
  TEdit* Edit1 = nullptr;
  TLabel *L_Odkor = nullptr, *LZadnaSkupina = nullptr;
  TPopupMenu *PopupMenu1 = nullptr, *PopupCisPHS = nullptr;
  // Buttons placed by code.
  TButton *ButPrOdd = nullptr, *ButPrDil = nullptr, *ButPrPor = nullptr, *ButKopPor = nullptr, *ButPrPSK = nullptr,
          *ButKopPSK = nullptr, *ButNMD_DTO = nullptr;

  // The fields the handlers of the window work with.
  TComboBoxMujOdd* CobODD = nullptr;
  TComboBoxMujName *CobMunDIL = nullptr, *CobMunPOR = nullptr, *CobMunPSK = nullptr, *CobMunETAZ = nullptr;
  TStringGridMuj *stGrmKategorie1 = nullptr, *stGrmZvlSt = nullptr, *stGrmCISLO_TEL = nullptr,
                 *stGrmDrevina = nullptr, *stGrmZalesneni = nullptr, *stGrmPoskozeni = nullptr;

  // The step of the guarded first fields under way (reported when one fails).
  int32_t KrokVytvareni = 0;

  // Handler slots of the fields' events; the commands fill them.
  virtual void LevelKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  virtual void OddEnter(TObject* sender);
  virtual void OddExit(TObject* sender);
  virtual void LevelChange(TObject* sender);
  virtual void ZvlStDblClick(TObject* sender);
  virtual void PrClick(TObject* sender);
  virtual void KopClick(TObject* sender);
  virtual void NmdDtoClick(TObject* sender);
  virtual void OchrPrirEnter(TObject* sender);
  virtual void PskTextEnter(TObject* sender);
  virtual void TxtNepisEnter(TObject* sender) {}
  virtual void DrevinaEvent(TObject* sender) {}
  virtual void FrameButtonClick(TObject* sender) {}
  // The refresh shows a species without damage rows: its empty damage row is added.
  virtual void AddEmptyDamageRow(TDrevina* drevina);

  // ---- proposal, calculation and detail commands (MainFormCommands.cpp)
  // Binds the proposal, calculation, detail and explorer commands to their
  // buttons, grids and the calculation menu.
  void BindCommands();
  // Proposes for the current storey, or removes what is planned.
  void ButProrClick(TObject* sender);
  void ButTVClick(TObject* sender);
  void ButTOClick(TObject* sender);
  void ButZalesClick(TObject* sender);
  // The calculation menu below "Akce", at AkceMenuPoint().
  void ButAkceClick(TObject* sender);
  TPoint AkceMenuPoint();
  // The calculation menu's items: the view's actions, then the repaint.
  void AkceClick(int item);
  void ButBezlClick(TObject* sender);
  void ButNerionClick(TObject* sender);
  void ButSvetClick(TObject* sender);
  // The stand-group note window: unconditional from the button, on demand
  // when the group's text field is entered.
  void NmdDto(bool zTlacitka);
  // The damage grid over the species grid, and the code-list boxes over cells.
  void DrevinaSelectCell(TObject* sender, int col, int row, bool& canSelect);
  void DrevinaDblClick(TObject* sender);
  void PoskozeniDblClick(TObject* sender);
  // Shows (or focuses) the code-list box over the cell after the grid's
  // current column; width 0: to the panel's right edge less 5.
  void ShowCellCombo(TStringGridMuj* grid, const char* comboName, int width);

  // ---- Navigation and saving (MainFormNavigation.cpp)
  TButton* ButPrEtaz = nullptr;  // "Pr" beside the storeys
  // PageUp and PageDown with Shift, Ctrl or Alt move through the plan.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The change of a compartment (1), stand (2) or stand group (3) to the
  // designation listed in its combo box: completion, and the save the save
  // granularity asks for.
  void ZmenaUrovne(int level, const std::string& designation);
  void DalsiEtaz();
  void PredchoziEtaz();
  void DalsiPorost();
  void PredchoziPorost();
  void DalsiDilec();
  void PredchoziDilec();
  void DalsiOddeleni();
  void PredchoziOddeleni();
  // "Ulož oddělení".
  void UlozOddeleniClick(TObject* sender);

  // ---- Adding, deleting and copying plan elements (MainFormElements.cpp)
  void PridejEtaz();
  void PridejSkupinu();
  void PridejPorost();
  void PridejDilec(const std::string& designation);
  void PridejOddeleni();
  void SmazOddeleni();
  void SmazDilec();
  void SmazPorost();
  // Consumed only on yes.
  bool SmazSkupinu();
  void SmazEtaz();
  // The change of the division number typed in StGrm1ODD.
  void ZmenaCislaOddeleni();
  // "Kop": the copy dialog for the stand (true) or the stand group.
  void KopirujClick(bool stand);
  // The row rules of a detail grid; none for another control.
  class TDetailGridRows* RowRules(TObject* grid) const;
  // "Načtení ploch": the areas of the current division from its GIS table, at
  // the import level of the settings; the window refreshed afterwards.
  void ButNacPlochyClick(TObject* sender);

 protected:
  // Builds one field by its kind.
  virtual void CreateField(const TMainField& field);

 private:
  void BuildFrame();
  void ApplyWidescreenFrame();
  void ReadWindowSize();
  void CreateFields();
  void CreateSingle(const TMainField& field);
  void CreateText(const TMainField& field);
  void CreateLevel(const TMainField& field);
  void CreateRowGrid(const TMainField& field);
  void CreateInPlace(const TMainField& field);
  void PlaceButtons();
  void TabThroughTheLayout();
  void BindEvents();
  void WidescreenFields();
  TLabel* MakeLabel(const std::string& fieldName, const char* caption, int top);
  TStringGridMujJednoPole* MakeFieldGrid(const TMainField& field, const std::string& name);
  TComboBoxCiselnik* MakeCodeBox(const TMainField& field);
  std::string RdzPath();
  std::string SdileniPath();
  std::string PhsIniPath();
  void EndWithoutClose();
  bool StartUnit();
  void FillStartUpBoxes();
  // An empty division table gets division 0, saved at once.
  void AddFirstDivision();
  void RestorePosition();
  void BindField(const std::string& name, TObecnyLesniPrvek* element);
  void ShowField(const std::string& name, bool visible);
  void SetGridSet(TStringGridMuj* grid, TLesniMnozina* set);
  void MoveField(const std::string& name, int left);
  void AdjustSpeciesColumns(TPorost* por);
  void PlaceDamageGrid(TDrevina* drevina);
  void Step() {
    if (guarded_) ++KrokVytvareni;
  }

  std::vector<std::unique_ptr<TLesniMnozina>> emptySets_;  // the row grids' column sources
  bool created_ = false;
  bool guarded_ = false;
  bool refreshing_ = false;
  // Navigation and the element commands.
  int LevelOf(TObject* combo) const;
  TComboBoxMujName* LevelCombo(int level) const;
  void ReloadDivisionAt(int level, const std::string& designation);
  void SyncDivisionCombo();
  TElement* PickLevel(int level, TElement* element);
  void LastGroupOfStand();
  void SousedniOddeleni(int step);
  void BindElementCommands();
  void CreateRowRules();
  std::vector<std::unique_ptr<class TDetailGridRows>> rowRules_;
  std::string oddNaVstupu_;  // the division number as entered, blanks removed
  bool oddExitDetached_ = false;
  std::unique_ptr<TLesniCelek> ownedUnit_;  // the unit when no world's object model holds it  // the first fields are being built step by step
};

void RegisterMainFormClasses();
