#pragma once
// The window "Bezlesí, jiné pozemky, ostatní ": the unstocked land, other
// land and other areas of the current stand in three grids, one above the
// other. Rows are added with the Down arrow or on entering an empty grid
// (numbered 0 until the user types a number), deleted with Ctrl+Delete into
// the stand's deleted rows, their kind chosen from a code list, and their
// nature protection edited in the protection window. Rows still numbered 0
// are dropped when their grid is left.
#include <array>
#include <string>

#include "ui/Forms.h"

class TComboBoxCiselnikProGrid;
class TLabel;
class TLesniCelek;
class TLesniMnozina;
class TLesniPlosnyPrvek;
class TPanel;
class TPorost;
class TStringGridMuj;
class TStringGridMujJednoPole;

class TFBzl2000 : public TForm {
  SX_CLASS(TFBzl2000)
 public:
  // The three kinds, in the order of their grids.
  enum TDruh { Bezlesi, JinyPozemek, Ostatni };

  explicit TFBzl2000(TComponent* owner = nullptr);

  TLesniCelek* LesniCelek = nullptr;  // set by the opener; not owned

  TPanel *PHlavicka = nullptr, *PBezlesi = nullptr, *PJinePoz = nullptr, *POstatni = nullptr;
  TStringGridMujJednoPole *StGrmODD = nullptr, *StGrmDIL = nullptr, *StGrmPOR = nullptr;
  TStringGridMuj *stGrmBezlesi = nullptr, *stGrmJinyPozemek = nullptr, *stGrmOstatni = nullptr;
  TComboBoxCiselnikProGrid *CobBZL_DRUH = nullptr, *CobJP_DRUH = nullptr, *CobOP_DRUH = nullptr;

  void FormCreate(TObject* sender);
  void ShowData();
  // The leave handling of the three grids, then the queued messages.
  void FormClose(TObject* sender, TCloseAction& action);
  void Repaint() override;

  // The grid events (the same for the three kinds).
  void GridEnter(TDruh druh);
  // An empty grid gets a row 0 when the user clicks or types into it.
  void GridFirstRow(TDruh druh);
  void GridSelectCell(TDruh druh, int col, int row, bool& canSelect);
  void GridKeyDown(TDruh druh, uint16_t& key, TShiftState shift);
  void GridExit(TDruh druh);
  void GridDblClick(TDruh druh);
  // Adds the kind's row 0 to the current stand, or makes the existing one current.
  void PridejRadek(TDruh druh);
  // The protection window for one row's element; the element is marked
  // edited when its protection changed.
  void OtevriOchrPrir(TLesniPlosnyPrvek* element);

  TStringGridMuj* Grid(TDruh druh) const;
  TComboBoxCiselnikProGrid* Combo(TDruh druh) const;
  // The current stand (none is created) and its set of the kind.
  TPorost* Porost();
  TLesniMnozina* SetOf(TDruh druh);

 private:
  bool created_ = false;
};

// Shows the window modally with the unit and frees it.
void ShowBzl2000(TLesniCelek* unit);
