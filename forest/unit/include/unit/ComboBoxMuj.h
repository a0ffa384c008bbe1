#pragma once
// Code-list combo boxes: filled from a column of a code table (a Paradox
// table named by its path), the chosen item turned into the value to store
// by the conversion mode ZpPrevodu, the item of the current value chosen
// when the list drops down. Three kinds write the value: over a single-field
// grid (TComboBoxCiselnik), into a column of a set-bound grid
// (TComboBoxCiselnikProGrid) and into the current row of a data set
// (TComboBoxCiselnikProTabulku).
#include <cstdint>
#include <memory>
#include <string>

#include "ui/StdCtrls.h"

class TLesniMnozina;
class TStringGridMuj;
class TStringGridMujJednoPole;
class TStringList;

namespace db {
class TDataSet;
}

class TComboBoxMuj : public TComboBox {
  SX_CLASS(TComboBoxMuj)
 public:
  explicit TComboBoxMuj(TComponent* owner = nullptr);
  ~TComboBoxMuj() override;

  // The value looked for among the items when the list drops down; "Blbina"
  // (no item) here.
  virtual std::string GetHledanyStr();
  // 0 "code - name" (the code is stored), 2 the item text, 3 and 4 the same
  // row's other column from Hodnoty (4 read as a whole number).
  uint8_t ZpPrevodu = 0;
  void SetZpPrevodu(uint8_t mode);
  // Parallel to the items in modes 3 and 4; none before.
  TStringList* Hodnoty() const { return hodnoty_.get(); }

  void NactiZTabulky(const std::string& tableName, const std::string& column);
  void NactiZTabulkyIJinySloupec(const std::string& tableName, const std::string& column, const std::string& otherColumn);
  // Keys: 0 the code before '-' (numbers by value), 1 the text after '-', 2 the whole text.
  void SortItems(int32_t keyMode, bool ascending);
  // The value of the chosen item by the mode; `current` when modes 3 and 4 have no item chosen.
  std::string Value(const std::string& current);
  // The item whose value by the mode is `value`; -1 when none.
  int IndexOfValue(const std::string& value);

  void DropDown() override;

 private:
  std::unique_ptr<TStringList> hodnoty_;
};

// A code-list box over a single-field grid.
class TComboBoxCiselnik : public TComboBoxMuj {
  SX_CLASS(TComboBoxCiselnik)
 public:
  using TComboBoxMuj::TComboBoxMuj;
  int32_t MinWidth = 0;
  int32_t MaxWidth = 0;
  int32_t MaxLeft = -1111;  // -1111: the box stays in place when dropped
  TStringGridMujJednoPole* Pole = nullptr;
  int32_t SavedLeft = 0;

  void AttachToGrid(TStringGridMujJednoPole* field);
  std::string GetHledanyStr() override;
  void DropDown() override;
  // The box and its field are one field: every key typed into the box writes
  // its value into the field at once, and the keys stay with the box; an item
  // picked from the list is written and hands the cursor to the field.
  void Change() override;
  void Click() override;
  // Typing obeys the field's length and type, as typing into the field does.
  void KeyPress(char& key) override;
  // Escape puts the field's value back as it was when the focus came to the
  // box or its field (see TStringGridMujJednoPole::RestoreEdit), and the box
  // shows it again.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The box shows the field's value, selected, so that the first key typed
  // replaces it.
  void DoEnter() override;
  void DoExit() override;

 private:
  void Shrink();
  // Shows the field's value as the box's text, selected.
  void ShowFieldValue();
  std::string enteredText_;  // the box's text when the focus came to it
  bool picked_ = false;      // the change comes from a pick in the list
};

// A code-list box editing one column of the current row of a set-bound grid.
class TComboBoxCiselnikProGrid : public TComboBoxMuj {
  SX_CLASS(TComboBoxCiselnikProGrid)
 public:
  using TComboBoxMuj::TComboBoxMuj;
  std::string JmenoHlProperty;
  TStringGridMuj* Grid = nullptr;

  std::string GetHledanyStr() override;
  void Change() override;
  void KeyPress(char& key) override;
  void DoExit() override;
};

// A code-list box writing the value, its text and a mark into the current row of a data set.
class TComboBoxCiselnikProTabulku : public TComboBoxMuj {
  SX_CLASS(TComboBoxCiselnikProTabulku)
 public:
  using TComboBoxMuj::TComboBoxMuj;
  std::string sloupecTabulkyProVkl;
  std::string sloupecTabulkyProCelyNaz;
  std::string sloupecTabulkyProZnacku;  // empty: no mark written
  std::string Znacka;
  db::TDataSet* DataSet = nullptr;

  void Change() override;
};

// Empties the set, then adds one element per item with the property set to the item's text.
void ZCombaDoMnoziny(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName);
// Adds the property of every element of the set to the items.
void ZMnozinyDoComba(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName);
