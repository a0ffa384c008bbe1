#pragma once
// "Hlavička a nastavení": the header of the forest management unit in a
// one-row grid and four single fields, the data directory, the path of the
// GIS area table (P0110.DBF) and the program's settings. Each check box sets
// its program-wide switch as soon as it is clicked; closing writes the
// management set's parameters and the area-table path. The main window sets
// the controls before showing the dialog and takes the settings back after.
#include <memory>
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TLesniCelek;
class TLesniMnozina;
class TPanel;
class TRadioButton;
class TStringGridMuj;
class TStringGridMujJednoPole;
struct TMainSettings;

class TFHla2000 : public TForm {
  SX_CLASS(TFHla2000)
 public:
  explicit TFHla2000(TComponent* owner = nullptr);
  ~TFHla2000() override;

  TLesniCelek* LesniCelek = nullptr;    // set by the opener
  TMainSettings* Settings = nullptr;    // the main window's Rdz.ini switches; none: only the model's
  bool UlozitVelikostOkna = false;      // the opener is to store the main window's size

  TLabel *LLHC_NAZ = nullptr, *LLHC_KOD = nullptr, *LLHP_OD = nullptr, *LLHP_DO = nullptr;
  TStringGridMujJednoPole *StGrmLHC_NAZ = nullptr, *StGrmLHC_KOD = nullptr, *StGrmLHP_OD = nullptr,
                          *StGrmLHP_DO = nullptr;
  TEdit* EdAdrSilvarex = nullptr;
  TPanel* PanelLHC = nullptr;
  TStringGridMuj* stGrmLhc = nullptr;
  TEdit* EdAdrP0110 = nullptr;
  TButton* ButNajP0110 = nullptr;
  TPanel* PanelNast = nullptr;
  TGroupBox *RadioGrUklDat = nullptr, *RadioGrNacOdd = nullptr, *RadioGrNactPloch = nullptr,
            *RadioGrKU6_9 = nullptr, *RadioGroup1 = nullptr;
  TRadioButton *RadButOdd = nullptr, *RadButDil = nullptr, *RadButPor = nullptr, *RadButPSK = nullptr,
               *RadButTlac = nullptr;
  TRadioButton *RadButOddNaraz = nullptr, *RadButPostup = nullptr;
  TRadioButton *RadButNactOdd = nullptr, *RadButNactDil = nullptr, *RadButNactPor = nullptr,
               *RadButNactPsk = nullptr;
  TRadioButton *RadButKU6 = nullptr, *RadButKU9 = nullptr, *RadButKUDleDat = nullptr;
  TRadioButton *RadButDelatScaleBy = nullptr, *RadButNeDelatScaleby = nullptr;
  TCheckBox *Ch_BezKury = nullptr, *Ch_PtatNaUkla = nullptr, *Ch_MZD999 = nullptr, *Ch_ZablokovatZmenyVPHS = nullptr,
            *Ch_nesklepStOzn = nullptr, *Ch_doplnujTextyZKategPor = nullptr, *Ch_PocitatHSdleRavlinPostaru = nullptr,
            *Ch_CiselnikZvlStBezOchrPrir = nullptr, *Ch_nesklepOchrPrir = nullptr,
            *Ch_DoplnovatKtgZvlOchrZeSamostTabulek = nullptr, *Ch_triditKategoriePredHSdleRAVLIN = nullptr;
  TLabel* LabExpMZD = nullptr;
  TComboBox* ComboMZD = nullptr;

  void FormShow(TObject* sender);
  // The header bound to the fields and the grid, the two paths shown.
  void ShowData();
  void FormClose(TObject* sender, TCloseAction& action);
  void ButNajP0110Click(TObject* sender);
  void RadButDelatScaleByClick(TObject* sender);
  // The inherited repaint, then ShowData.
  void Repaint() override;

  // The texts of ComboMZD by export mode 0, 1, 2.
  static const char* const kZpusobMZD[3];

 private:
  std::string PhsIniPath();
  std::unique_ptr<TLesniMnozina> lhcSet_;  // the header grid's set; the header stays the unit's
};

const std::vector<TControlRow>& FHla2000Controls();
