#pragma once
// Folimark's two question dialogs, created for one question and freed:
// TFdotazComb asks for the region, the species and the phenotype classes of
// the recognised-stand lists; TFdotazNaCislo asks for one number.
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TRadioButton;

class TFdotazComb : public TForm {
  SX_CLASS(TFdotazComb)
 public:
  explicit TFdotazComb(TComponent* owner = nullptr);
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TComboBox* ComboBox1 = nullptr;  // the regions, "0-Nerozlišovat" at start
  TEdit* EdDrev = nullptr;         // the species, "*" for all
  TGroupBox* GroupBox1 = nullptr;  // "Výpis pro fenotypovou klasifikaci"
  TRadioButton *RadButAB = nullptr, *RadButC = nullptr;
  TButton *ButAno = nullptr, *ButNe = nullptr, *ButAnoVsem = nullptr, *ButNeVsem = nullptr;
  // The answer, cleared when the dialog is shown.
  bool Odpoved = false;
  bool ProVsechny = false;
};
const std::vector<TControlRow>& FdotazCombControls();
// The regions of the combo box, in order.
const std::vector<const char*>& FdotazCombRegions();

class TFdotazNaCislo : public TForm {
  SX_CLASS(TFdotazNaCislo)
 public:
  explicit TFdotazNaCislo(TComponent* owner = nullptr);
  TLabel* Label1 = nullptr;
  TEdit* EdCislo = nullptr;  // "0"
  TButton* OKBtn = nullptr;
};
const std::vector<TControlRow>& FdotazNaCisloControls();
