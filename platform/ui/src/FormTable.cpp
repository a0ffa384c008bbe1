/*
 * Creates a window's controls and menu items from table rows, setting most values by property name
 * through the class's published property information. Rows are worked through in order and parents
 * are looked up by name, so a parent must stand before its children or already be in the form. A
 * name that cannot be resolved raises an exception, and whatever earlier rows made stays in the
 * form.
 */
#include "ui/FormTable.h"

#include "rtl/Exception.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace {

// A text value for a published property of the given kind.
rtl::PropValue ValueOfText(const TPropInfo& prop, const std::string& text) {
  switch (prop.Kind) {
    case rtl::tkInteger:
    case rtl::tkChar:
    case rtl::tkInt64:
      return rtl::PropValue(static_cast<int64_t>(std::stoll(text)));
    case rtl::tkEnumeration:
      // The value is the position of the name in the list, so the second name gives 1. A text that
      // matches no name is read as a number, and stoll throws if it is none.
      if (prop.EnumValues)
        for (size_t i = 0; i < prop.EnumValues->size(); ++i)
          if ((*prop.EnumValues)[i] == text) return rtl::PropValue(static_cast<int64_t>(i));
      return rtl::PropValue(static_cast<int64_t>(std::stoll(text)));
    case rtl::tkFloat:
      return rtl::PropValue(std::stod(text));
    default:
      return rtl::PropValue(text);
  }
}

void SetByName(TControl& control, const char* name, const rtl::PropValue& value) {
  const TPropInfo* prop = control.ClassType().FindProp(name);
  // A read-only property is refused just like a missing one.
  if (!prop || !prop->Writable())
    throw Exception("Control " + control.Name() + " has no property " + name);
  prop->Set(control, value);
}

}  // namespace

TComponent* RequireControl(TForm& form, std::string_view name) {
  TComponent* c = form.FindControl(name);
  if (!c) throw Exception("The window has no control " + std::string(name));
  return c;
}

void BuildControls(TForm& form, const std::vector<TControlRow>& rows) {
  for (const TControlRow& row : rows) {
    const TClassInfo& cls = row.Class();
    TObject* made = cls.Create();
    auto* control = dynamic_cast<TControl*>(made);
    if (!control) {
      delete made;
      throw Exception("Class " + cls.Name + " makes no control");
    }
    // From here on the form owns the control, so an exception in a later step does not leak it.
    form.InsertComponent(control);
    control->SetName(row.Name);
    TWinControl* parent = &form;
    // No parent name, or an empty one, places the control directly on the form.
    if (row.Parent && *row.Parent) {
      parent = dynamic_cast<TWinControl*>(form.FindControl(row.Parent));
      if (!parent) throw Exception("The window has no parent control " + std::string(row.Parent));
    }
    control->SetParent(parent);
    SetByName(*control, "Left", int64_t(row.Left));
    SetByName(*control, "Top", int64_t(row.Top));
    SetByName(*control, "Width", int64_t(row.Width));
    SetByName(*control, "Height", int64_t(row.Height));
    if (row.Caption) SetByName(*control, "Caption", std::string(row.Caption));
    if (row.Align != TAlign::alNone) control->SetAlign(row.Align);
    // These come last, so an entry here overrides a position, size or caption set from the row's
    // own fields.
    for (const auto& [name, text] : row.Props) {
      const TPropInfo* prop = control->ClassType().FindProp(name);
      if (!prop) throw Exception("Control " + control->Name() + " has no property " + name);
      SetByName(*control, name, ValueOfText(*prop, text));
    }
  }
}

void BuildMenu(TForm& form, TMenu& menu, const std::vector<TMenuRow>& rows) {
  for (const TMenuRow& row : rows) {
    TMenuItem* parent = &menu.Items();
    if (row.Parent && *row.Parent) {
      // Menu items are no controls in the form's tree, so they are found as components the form
      // owns, which is why each is created with the form as owner.
      parent = dynamic_cast<TMenuItem*>(form.FindComponent(row.Parent));
      if (!parent) throw Exception("The window has no menu item " + std::string(row.Parent));
    }
    auto* item = new TMenuItem(&form);
    item->SetName(row.Name);
    item->SetCaption(row.Caption);
    item->Break = row.Break;
    item->SetVisible(row.Visible);
    parent->Add(item);
  }
}

// Returns a reference, so callers need no null check: a missing name, or one that belongs to
// another kind of component, raises.
TMenuItem& MenuItemByName(TForm& form, std::string_view name) {
  auto* item = dynamic_cast<TMenuItem*>(form.FindComponent(name));
  if (!item) throw Exception("The window has no menu item " + std::string(name));
  return *item;
}
