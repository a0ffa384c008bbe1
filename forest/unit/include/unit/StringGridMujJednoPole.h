#pragma once
// The single-field grid: a one-cell grid that shows and edits one named
// property (JmenoProperty) of one plan element. It follows the colour,
// edited-flag and refusal rules of the set-bound grid (StringGridMuj.h) and
// moves the cursor by the cursor-movement rules with its own name as the key.
// The element is referred to, not owned: a freed element reads as none.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"
#include "ui/Grids.h"

class TStringGridMujJednoPole;

// The field's receiver of the messages it posts (code 10: "" or "refresh").
class TStringGridMujJednoPoleElement : public TOwnerElement {
  SX_CLASS(TStringGridMujJednoPoleElement)
 public:
  TStringGridMujJednoPole* Grid = nullptr;
  bool EnterActionsRan = false;
  bool ExitActionsRan = false;
  void HandleMessage(TNerionMessage& message, bool& handled) override;
};

class TStringGridMujJednoPole : public TStringGrid {
  SX_CLASS(TStringGridMujJednoPole)
 public:
  explicit TStringGridMujJednoPole(TComponent* owner = nullptr);
  ~TStringGridMujJednoPole() override;

  // Published.
  TPoziceTisku PoziceTisku = naLevo;
  int32_t DoubleWidth = -1;  // width of a formatted number; -1 shows the text as it is
  int32_t DoublePrec = -1;   // its decimals
  bool NulaPrazdna = false;  // a value of 0 means none: the field shows empty
  std::string JmenoProperty;
  // The shown text: "" without an element, "*" when it lacks the property,
  // "###" after the message when reading fails.
  std::string GetStringProperty();
  void SetStringProperty(const std::string& text);
  int32_t GetMheight() const { return Height(); }
  void SetMheight(int32_t height);
  int32_t GetMwidth() const { return Width(); }
  void SetMwidth(int32_t width);
  bool GetPouzeCteni() const { return (Options() & goEditing) == 0; }
  void SetPouzeCteni(bool value);
  int32_t PocetZnaku = 0;
  char TypPolozky = 0;
  int32_t DesMista = 0;

  TObecnyLesniPrvek* Prvek();
  void SetPrvek(TObecnyLesniPrvek* element);
  bool FieldEdited = false;
  bool ExitActionsOn = true;
  TStringGridMujJednoPoleElement* MessageElement = nullptr;  // owned

  virtual void StoreValue();
  void Reload();
  TObecnyLesniPrvek* GetElement() { return Prvek(); }

  // An edit of the field runs from the moment the focus comes to it (or to
  // its code-list box) from elsewhere, or it is shown again, until it is left
  // or Enter stores it. Leaving and Enter store only a text other than the one
  // the edit started with; a text typed and taken back leaves the colour and
  // the edited flags as they were.
  //
  // The code-list box laid over the field (not owned): the box and the field
  // are one field, and the focus passing between them keeps the edit going.
  TWinControl* CodeBox = nullptr;
  // The focus came to the field or its box: an edit starts unless it came
  // from the other one of the two.
  void EnterEdit();
  // The focus leaves the field or its box (`from`): the edit ends unless the
  // focus goes to the other one.
  void LeaveEdit(TWinControl* from);
  // Before the first change of the value's colour and the edited flags in an
  // edit: remembers them. `written`: the value is being written into the element.
  void NoteChange(bool written);
  // Escape: when the edit changed anything, the start text is shown again
  // (and written back when a value was written), the colour and the edited
  // flags are as before; false when there was nothing to put back.
  bool RestoreEdit();
  // Enter in the field or its box stored the edit: a new one starts from the
  // text the field shows, which Escape and a refused text keep from now on.
  void BeginEdit();

  // Whether a key typed into a text of `length` characters, `selected` of
  // them selected, is refused by the field's length and type (the field's
  // editor and its code-list box alike).
  bool RefusesKey(char key, int32_t length, int32_t selected) const;
  // Whether one more character is refused by the field's length alone.
  bool RefusesLength(int32_t length, int32_t selected) const;
  // Whether the field refuses a value typed in full.
  bool RefusesValue(const std::string& value) const;
  // The field as the planner sees it, for messages: the caption of its label
  // (the label whose FocusControl is the field or its box) with the property.
  std::string Title();

  void Repaint() override;
  void DoEnter() override;
  void DoExit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void RestoreEditText(int col, int row, const std::string& text) override;

 private:
  // What an edit started with.
  struct TEditStart {
    std::string Text;           // the text shown when the edit started
    bool Noted = false;         // the colour and flags below were taken
    bool Written = false;       // a value of the edit was written into the element
    TColor Colour = 0;
    bool BylEditovan = false;
    bool FieldEdited = false;
  };
  bool TextChanged() { return Cells(0, 0) != edit_.Text; }
  enum class TStored { Nothing, Stored, Refused };
  // Stores a changed text; otherwise puts back the colour and the flags
  // that typing changed. Every way out of the field passes here (Enter,
  // leaving it however the focus goes, the window's save or close running
  // its exit): a text that the field's code-list box does not take is not
  // stored, the field shows its value again and the user is told.
  TStored StoreIfChanged();
  void RestoreColour();
  void AfterEnter();
  int32_t prvekRef_ = 0;
  TEditStart edit_;
  bool handover_ = false;  // the focus passes between the field and its box
};

void RefreshFieldGridIfVisible(TStringGridMujJednoPole* field);

void RegisterStringGridMujJednoPoleClasses();
