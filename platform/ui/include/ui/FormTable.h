#pragma once
// Windows declared as data: one row per control (class, name, parent, Left,
// Top, Width, Height, caption and the few other properties it sets), in
// creation order. BuildControls creates each control through its class
// record, makes the form its owner, puts it on its parent and sets the
// published properties by name; the window's class then looks its controls
// up by name (FindControl) and binds its handlers.
#include <string>
#include <utility>
#include <vector>

#include "rtl/Exception.h"
#include "ui/Controls.h"

class TForm;
class TMenu;
class TMenuItem;

struct TControlRow {
  const TClassInfo& (*Class)();   // the control's class, e.g. &TPanel::StaticClass
  const char* Name;
  const char* Parent;             // "" for the form itself
  int Left, Top, Width, Height;
  const char* Caption = nullptr;  // nullptr keeps the control's own
  TAlign Align = TAlign::alNone;
  // Further published properties as name and text value ("Hint", "Visible" ...).
  std::vector<std::pair<const char*, std::string>> Props = {};
};

// Raises Exception for a class without a constructor, an unknown parent or property.
void BuildControls(TForm& form, const std::vector<TControlRow>& rows);

// The control of that name, of that class; raises Exception when missing.
template <class T>
T& ControlByName(TForm& form, std::string_view name);

TComponent* RequireControl(TForm& form, std::string_view name);

// Menus declared the same way: one row per item, a parent before its items.
struct TMenuRow {
  const char* Name;
  const char* Parent;   // "" for the menu's top level
  const char* Caption;
  bool Break = false;   // starts a new column (a new line of a menu bar)
  bool Visible = true;
};

// Creates the items owned by the form under their names and adds each to its
// parent in row order; raises Exception for an unknown parent.
void BuildMenu(TForm& form, TMenu& menu, const std::vector<TMenuRow>& rows);
// The menu item of that name; raises Exception when missing.
TMenuItem& MenuItemByName(TForm& form, std::string_view name);

template <class T>
T& ControlByName(TForm& form, std::string_view name) {
  TComponent* c = RequireControl(form, name);
  T* typed = dynamic_cast<T*>(c);
  if (!typed) throw Exception("Control " + std::string(name) + " is no " + T::StaticClass().Name);
  return *typed;
}
