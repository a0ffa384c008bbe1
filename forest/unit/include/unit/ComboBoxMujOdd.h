#pragma once
// The combo boxes of forest sets and of the divisions, and the switch of the
// one division held in memory, with the question whether the changes of the
// division left are to be saved.
#include <cstdint>
#include <string>

#include "ui/StdCtrls.h"

class TLesniCelek;
class TLesniMnozina;
class TWinControl;

// The save settings of the main data program (Rdz.ini [DATABASE]
// "UkladatNaDiskPo" and "PtatSeNaUkladani"), program-wide.
struct TUkladaniSettings {
  std::string UkladatNaDiskPo = "Oddeleni";  // "Oddeleni", "Dilci", "Porostu", "PorSkupine" or "JenTlacit"
  bool PtatSeNaUkladani = true;
};
TUkladaniSettings& UkladaniSettings();

// Lists the element names of a forest set (without the set's prefix) and
// makes the chosen element current. The set is referred to, not owned.
class TComboBoxMujName : public TComboBox {
  SX_CLASS(TComboBoxMujName)
 public:
  explicit TComboBoxMujName(TComponent* owner = nullptr);
  TLesniMnozina* ObLesMN();
  void SetObLesMN(TLesniMnozina* set);
  void DropDown() override;
  void Change() override;
  void Repaint() override;

 private:
  int32_t setRef_ = 0;
};

// Lists the divisions of the forest unit and loads the one chosen.
class TComboBoxMujOdd : public TComboBox {
  SX_CLASS(TComboBoxMujOdd)
 public:
  explicit TComboBoxMujOdd(TComponent* owner = nullptr);
  TLesniCelek* LesniCelek();
  bool AskOnSwitch = true;
  void SetForestUnit(TLesniCelek* unit);
  void FillDivisions();
  void Change() override;
  void Repaint() override;

 private:
  int32_t unitRef_ = 0;
};

// Loads the division DivisionText in place of the current one (asking about
// the changes when Ask), with Window disabled meanwhile and enabled again on
// every way out. False when the old division stays current: the division
// asked for is not in the tables ("Vybrané oddělení neexistuje.") or was
// refused at reading (the refusal told alone), or the old division was not
// saved (its save failed, or the user kept another session's save of it):
// it then keeps its changes and the loaded one is freed.
bool SwitchDivision(TWinControl* window, TLesniCelek* unit, const std::string& divisionText, bool ask);
// The save question and the save of the current division: true when nothing
// needed saving or it was saved; false when not to be saved, or when the
// division is to stay with its changes (then Stay is set): its save failed
// (after the message) or the user kept another session's save of it.
bool AskSaveDivision(TLesniCelek* unit, bool* stay = nullptr);
