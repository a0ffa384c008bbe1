/*
 * Builds a dialog with two labelled edits and an optional check box. The caller sets the captions
 * and initial texts, shows the form, and reads the edits when Potvrzeno is true. The two button
 * handlers set that flag together with the modal result, so both tell the same outcome.
 */
#include "unit/FdotazZad.h"

#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFdotazZad::StaticClass() {
  return rtl::PlainClassInfo<TFdotazZad>("TFdotazZad", TForm::StaticClass(), "FdotazZad");
}

const std::vector<TControlRow>& FdotazZadControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 8, 6, 489, 16, "Label1"},
      {&TLabel::StaticClass, "Label2", "", 8, 24, 489, 16, "Label2"},
      {&TKEdit::StaticClass, "Edit1", "", 8, 42, 489, 24, nullptr},
      {&TLabel::StaticClass, "Label3", "", 8, 74, 489, 16, "Label3"},
      {&TLabel::StaticClass, "Label4", "", 8, 92, 489, 16, "Label4"},
      {&TKEdit::StaticClass, "Edit2", "", 8, 110, 489, 24, nullptr},
      {&TCheckBox::StaticClass, "CheckBox1", "", 8, 150, 200, 17, "CheckBox1", TAlign::alNone, {{"Visible", "False"}}},
      {&TButton::StaticClass, "OKBtn", "", 312, 146, 90, 27, "Aplikuj", TAlign::alNone, {{"Default", "True"}}},
      {&TButton::StaticClass, "CancelBtn", "", 407, 146, 90, 27, "Storno", TAlign::alNone, {{"Cancel", "True"}}},
  };
  return rows;
}

TFdotazZad::TFdotazZad(TComponent* owner) : TForm(owner) {
  SetName("FdotazZad");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  Font().SetStyle(fsBold);
  SetClientWidth(505);
  SetClientHeight(183);
  BuildControls(*this, FdotazZadControls());
  // The names here have to match the control table above, which created the controls; these
  // pointers are what callers and the handlers below work with.
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  Label4 = &ControlByName<TLabel>(*this, "Label4");
  Edit1 = &ControlByName<TKEdit>(*this, "Edit1");
  Edit2 = &ControlByName<TKEdit>(*this, "Edit2");
  CheckBox1 = &ControlByName<TCheckBox>(*this, "CheckBox1");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  SetActiveControl(CancelBtn);
  // Reset at each showing, so a form used again and closed without a button does not report the
  // earlier confirmation.
  OnShow = [this](TObject*) { Potvrzeno = false; };
  OKBtn->OnClick = [this](TObject*) {
    Potvrzeno = true;
    SetModalResult(rtl::mrOk);
  };
  CancelBtn->OnClick = [this](TObject*) {
    Potvrzeno = false;
    SetModalResult(rtl::mrCancel);
  };
}
