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
  // Fills the box by its mode: modes 3 and 4 the names of `column` with the
  // codes of `codeColumn`; mode 0 with a code column the items "code - name",
  // so that the code before the first '-' is the code of the row whatever the
  // name holds; otherwise the texts of `column`.
  void NactiCiselnik(const std::string& tableName, const std::string& column, const std::string& codeColumn);
  void NactiZTabulkyIJinySloupec(const std::string& tableName, const std::string& column, const std::string& otherColumn);
  // Keys: 0 the code before '-' (numbers by value), 1 the text after '-', 2 the whole text.
  void SortItems(int32_t keyMode, bool ascending);
  // The value of the chosen item by the mode; `current` when modes 3 and 4 have no item chosen.
  std::string Value(const std::string& current);
  // The item whose value by the mode is `value`; -1 when none.
  int IndexOfValue(const std::string& value);
  // The value of the box's text by the mode, in `value`; false when the text
  // is no code of the list (an empty text, a box without items and mode 2
  // take any text). Modes 3 and 4 give `current` for a text that is no item.
  bool TextValue(const std::string& current, std::string& value);
  // Whether a value as its field holds it is a code of the list: an empty
  // value, a box without items and mode 2 take any; modes 0, 3 and 4 a value
  // of one of the items.
  bool IsCode(const std::string& value);
  // The one check of a value for the field the box serves, however it came
  // (picked or typed in the box, typed into the field under the box or into
  // a grid's code column): a code of the list that the field can hold.
  virtual bool Stores(const std::string& value);
  // The field the box serves as the planner sees it, for messages.
  virtual std::string FieldTitle();
  // Tells that `typed` was not stored and the field keeps `kept`.
  void TellNotStored(const std::string& typed, const std::string& kept);
  // The list's whole-number codes are the stored values plus this (the ORP
  // codes of the offices' list stand 200000 above the office numbers); a
  // value matches its code either way.
  int32_t PosunKodu = 0;

  void DropDown() override;

 private:
  bool SameCode(const std::string& code, const std::string& value) const;
  // The item whose value by the mode is `value`; -1 when none. Pending
  // messages run before each comparison of modes 3 and 4 when asked.
  int FindValue(const std::string& value, bool letMessagesRun);
  std::unique_ptr<TStringList> hodnoty_;
};

// The message of a value that is no code a box can store into the field
// `field` (as FieldTitle names it), which keeps `kept`.
std::string NotACodeText(const std::string& value, const std::string& field, const std::string& kept);
// A field's name in messages: its caption as the planner sees it, with the
// property in parentheses where that is a column name of the tables, written
// in capitals as the tables and the checks' messages give it ("H.způsob
// (HOSP_ZP)"); the property alone without a caption.
std::string FieldTitle(const std::string& caption, const std::string& property);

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
  // A code of the list that the field takes by its length and type.
  bool Stores(const std::string& value) override;
  std::string FieldTitle() override;
  void DropDown() override;
  // The box and its field are one field: every key typed into the box writes
  // its value into the field at once, and the keys stay with the box; an item
  // picked from the list is written and hands the cursor to the field.
  void Change() override;
  void Click() override;
  // Typing obeys the field's length and type, as typing into the field does;
  // a code list of "code - name" items (mode 0) takes any character up to
  // the length, and a text that is no code the field takes is refused when
  // the box is left or Enter is pressed: the field keeps its value and the
  // user is told.
  void KeyPress(char& key) override;
  // Escape puts the field's value back as it was when the focus came to the
  // box or its field (see TStringGridMujJednoPole::RestoreEdit), and the box
  // shows it again.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  // The box shows the field's value, selected, so that the first key typed
  // replaces it.
  void DoEnter() override;
  void DoExit() override;
  // Shows the field's value as the box's text (in modes 3 and 4 its item),
  // for a box that lies over its field.
  void ShowValue();

 private:
  void Shrink();
  // Shows the field's value as the box's text, selected.
  void ShowFieldValue();
  // A text typed that is no code the field can take: the field keeps the
  // value it had when the box was entered, the box shows it and says so.
  // False when the typed text stands.
  bool RefuseTyped();
  std::string enteredText_;  // the box's text when the focus came to it
  bool picked_ = false;      // the change comes from a pick in the list
  bool typed_ = false;       // the text was typed since the box was entered
};

// A code-list box editing one column of the current row of a set-bound grid.
class TComboBoxCiselnikProGrid : public TComboBoxMuj {
  SX_CLASS(TComboBoxCiselnikProGrid)
 public:
  using TComboBoxMuj::TComboBoxMuj;
  std::string JmenoHlProperty;
  TStringGridMuj* Grid = nullptr;

  std::string GetHledanyStr() override;
  // A code of the list that the grid's column takes by its length and type;
  // a value typed into the column itself passes the same check
  // (TStringGridMuj::StoreToSet).
  bool Stores(const std::string& value) override;
  // The column's caption.
  std::string FieldTitle() override;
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

  std::string FieldTitle() override { return sloupecTabulkyProVkl; }
  void Change() override;
};

// Empties the set, then adds one element per item with the property set to the item's text.
void ZCombaDoMnoziny(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName);
// Adds the property of every element of the set to the items.
void ZMnozinyDoComba(TComboBox* combo, TLesniMnozina* set, const std::string& propertyName);
