#pragma once
// Windows declared as data: one line per control (class, name, parent,
// Left, Top, Width, Height, caption, visibility), in creation order. One
// builder creates the controls through the class registry and sets their
// published properties; the window then looks up the controls it works with.
#include <string>
#include <vector>

#include "ui/Controls.h"

class TForm;

namespace ui {

struct TControlLine {
  const TClassInfo& (*Class)();
  const char* Name;
  const char* Parent;  // "" for the window itself
  int Left, Top, Width, Height;
  const char* Caption;  // nullptr: the class's own
  bool Visible = true;
};

// Creates the controls of the lines, owned by the window, in order.
// std::logic_error for a class that cannot be created or an unknown parent.
void BuildControls(TForm& form, const std::vector<TControlLine>& lines);

// The control of that name and class on the window; std::logic_error when
// the window has none.
template <class T>
T& ControlOf(TForm& form, const char* name);
TComponent* FindOwnedControl(TForm& form, const char* name, const TClassInfo& cls);

template <class T>
T& ControlOf(TForm& form, const char* name) {
  return *static_cast<T*>(FindOwnedControl(form, name, T::StaticClass()));
}

}  // namespace ui
