#pragma once
// The nature-protection window "Ochrana přírody": the protection codes of one
// area element (a stand group, or a row of unstocked land, other land or
// other areas). The single codes are chosen from code lists laid over their
// fields; EVL, NPR and NPP are small grids of numbers whose code list opens
// on a double click. Changes go straight into the element; closing shows the
// element's own consistency test and lets the user stay.
#include <array>
#include <string>

#include "ui/Forms.h"

class TButton;
class TComboBoxCiselnik;
class TComboBoxCiselnikProGrid;
class TLabel;
class TLesniCelek;
class TLesniPlosnyPrvek;
class TNasobny_LongIntMN;
class TStringGridMuj;
class TStringGridMujJednoPole;

// The program-wide values the window reads: the code lists sorted by name
// (else by code), stored as Rdz.ini [DATABASE] "triditAbecedneCiselnikyOchrPrir",
// and the path of the contract-protected-areas table the opener sets.
struct TOchrPrirNastaveni {
  bool TriditAbecedne = true;
  std::string CestaCisSchu;
};
TOchrPrirNastaveni& OchrPrirNastaveni();

class TFOchrPrir : public TForm {
  SX_CLASS(TFOchrPrir)
 public:
  explicit TFOchrPrir(TComponent* owner = nullptr);

  TLesniCelek* LesniCelek = nullptr;  // set by the opener; not owned
  TLesniPlosnyPrvek* Prvek = nullptr; // the edited element; not owned

  TStringGridMujJednoPole *StGrmODD = nullptr, *StGrmDIL = nullptr, *StGrmPOR = nullptr, *StGrmOzn = nullptr;
  // PO_KOD, CHKO_KOD, CHKO_Z_KOD, NP_KOD, NP_Z_KOD, PP_KOD, PR_KOD, SCHU_KOD.
  std::array<TStringGridMujJednoPole*, 8> KodPole{};
  std::array<TComboBoxCiselnik*, 8> KodCombo{};
  TStringGridMuj *stGrmEVL = nullptr, *stGrmNPR = nullptr, *stGrmNPP = nullptr;
  TComboBoxCiselnikProGrid *CobEVL = nullptr, *CobNPR = nullptr, *CobNPP = nullptr;
  TButton* ButTridCisOchr = nullptr;

  void FormCreate(TObject* sender);
  // Sorts the lists by the switch, binds every field and grid and redraws them.
  void ShowData();
  void ButTridCisOchrClick(TObject* sender);
  // Stores the grids, then asks when the element reports inconsistent data;
  // "Ne" keeps the window open.
  void FormClose(TObject* sender, TCloseAction& action);
  void Repaint() override;

  // The grid events (the same for the three grids). An empty grid gets a
  // row 0 when the user clicks or types into it.
  void GridFirstRow(TStringGridMuj* grid);
  void GridKeyDown(TStringGridMuj* grid, uint16_t& key, TShiftState shift);
  void GridExit(TStringGridMuj* grid);
  void GridDblClick(TStringGridMuj* grid);

  // The element's set a grid shows; none without an element.
  TNasobny_LongIntMN* SetOf(TStringGridMuj* grid);
  TComboBoxCiselnikProGrid* ComboOf(TStringGridMuj* grid);

 private:
  bool created_ = false;
};

// Shows the window modally for the element and frees it; queued messages run afterwards.
void ShowOchrPrir(TLesniCelek* unit, TLesniPlosnyPrvek* element);

void RegisterOchrPrirClasses();
