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

  void Repaint() override;
  void DoExit() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  void SetEditText(int col, int row, const std::string& value) override;

 private:
  void AfterEnter();
  int32_t prvekRef_ = 0;
};

void RefreshFieldGridIfVisible(TStringGridMujJednoPole* field);

void RegisterStringGridMujJednoPoleClasses();
