/*
 * Builds a form's controls from a table, setting their properties by name, and finds an owned
 * control by name and class. Lines are worked in order, so a named parent must belong to the form
 * before its children's lines come. A wrong table entry throws logic_error.
 */
#include "ui/ControlTable.h"

#include <stdexcept>

#include "ui/Forms.h"

namespace ui {

namespace {

void SetProp(TObject& object, const char* name, const rtl::PropValue& value) {
  const TPropInfo* prop = object.ClassType().FindProp(name);
  if (!prop || !prop->Writable())
    throw std::logic_error(std::string("BuildControls: ") + object.ClassName() + " has no property " + name);
  prop->Set(object, value);
}

}  // namespace

void BuildControls(TForm& form, const std::vector<TControlLine>& lines) {
  for (const TControlLine& line : lines) {
    const TClassInfo& cls = line.Class();
    TObject* object = cls.Create();
    auto* control = dynamic_cast<TControl*>(object);
    if (!control) {
      delete object;
      throw std::logic_error("BuildControls: " + cls.Name + " is no control class that can be created");
    }
    // The form owns the control from here on, so a throw further down does not leak it.
    form.InsertComponent(control);
    TWinControl* parent = &form;
    if (line.Parent && *line.Parent) {
      parent = dynamic_cast<TWinControl*>(form.FindComponent(line.Parent));
      if (!parent) throw std::logic_error(std::string("BuildControls: no parent ") + line.Parent + " for " + line.Name);
    }
    SetProp(*control, "Name", std::string(line.Name));
    control->SetParent(parent);
    SetProp(*control, "Left", int64_t(line.Left));
    SetProp(*control, "Top", int64_t(line.Top));
    SetProp(*control, "Width", int64_t(line.Width));
    SetProp(*control, "Height", int64_t(line.Height));
    // A null caption leaves the control's own text; an empty one clears it.
    if (line.Caption) SetProp(*control, "Caption", std::string(line.Caption));
    if (!line.Visible) SetProp(*control, "Visible", int64_t(0));
  }
}

// The class is checked here, so a caller can cast the result to cls without a null test.
TComponent* FindOwnedControl(TForm& form, const char* name, const TClassInfo& cls) {
  TComponent* c = form.FindComponent(name);
  if (!c || !c->InheritsFrom(cls)) throw std::logic_error(std::string("The window has no control ") + name + " of class " + cls.Name);
  return c;
}

}  // namespace ui
