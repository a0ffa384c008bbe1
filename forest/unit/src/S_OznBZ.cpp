/*
 * Lets the user edit the three lower limits for numbering in a modal dialog. Showing the form
 * reads the limits from the settings into the shared SpodniMez variables and from there into the
 * edits. OK takes the opposite way through AcceptLimits, which parses the three texts, sets the
 * variables and writes them out, and the form closes only if that succeeded.
 */
#include "unit/S_OznBZ.h"

#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "ui/StdCtrls.h"
#include "unit/LowerLimits.h"

const TClassInfo& TS_OznBZ::StaticClass() {
  return rtl::PlainClassInfo<TS_OznBZ>("TS_OznBZ", TForm::StaticClass(), "S_OznBZ");
}

const std::vector<TControlRow>& S_OznBZControls() {
  static const std::vector<TControlRow> rows = {
      {&TLabel::StaticClass, "Label1", "", 16, 18, 90, 16, "Bezlesí :"},
      {&TLabel::StaticClass, "Label2", "", 16, 50, 90, 16, "Jiné :"},
      {&TLabel::StaticClass, "Label3", "", 16, 82, 90, 16, "Ostatní :"},
      {&TKEdit::StaticClass, "Edit1", "", 112, 14, 121, 24, nullptr},
      {&TKEdit::StaticClass, "Edit2", "", 112, 46, 121, 24, nullptr},
      {&TKEdit::StaticClass, "Edit3", "", 112, 78, 121, 24, nullptr},
      {&TButton::StaticClass, "OKBtn", "", 256, 12, 90, 27, "OK", TAlign::alNone, {{"Default", "True"}}},
      {&TButton::StaticClass, "CancelBtn", "", 256, 44, 90, 27, "Storno", TAlign::alNone, {{"ModalResult", "2"}, {"Cancel", "True"}}},
      {&TButton::StaticClass, "HelpBtn", "", 256, 76, 90, 27, "&Nápověda", TAlign::alNone, {{"Visible", "False"}}},
  };
  return rows;
}

TS_OznBZ::TS_OznBZ(TComponent* owner) : TForm(owner) {
  SetName("S_OznBZ");
  SetCaption("Nejnižší možná čísla pro označení");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  Font().SetStyle(fsBold);
  SetClientWidth(362);
  SetClientHeight(116);
  // The controls are created from the table here, so the lookups by name have to follow.
  BuildControls(*this, S_OznBZControls());
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  Label3 = &ControlByName<TLabel>(*this, "Label3");
  Edit1 = &ControlByName<TKEdit>(*this, "Edit1");
  Edit2 = &ControlByName<TKEdit>(*this, "Edit2");
  Edit3 = &ControlByName<TKEdit>(*this, "Edit3");
  OKBtn = &ControlByName<TButton>(*this, "OKBtn");
  CancelBtn = &ControlByName<TButton>(*this, "CancelBtn");
  HelpBtn = &ControlByName<TButton>(*this, "HelpBtn");
  SetActiveControl(OKBtn);
  // Reads again at each showing, so texts left from a cancelled edit do not come back.
  OnShow = [this](TObject*) {
    ReadSpodniMeze();
    Edit1->SetText(std::to_string(SpodniMezBezlesi));
    Edit2->SetText(std::to_string(SpodniMezJine));
    Edit3->SetText(std::to_string(SpodniMezOstatni));
  };
  // The button's table row has no ModalResult, so a refused input keeps the dialog open.
  OKBtn->OnClick = [this](TObject*) {
    if (AcceptLimits()) SetModalResult(rtl::mrOk);
  };
}

bool TS_OznBZ::AcceptLimits() {
  // All three are checked before anything changes, so that memory and the
  // settings file never hold half of a change.
  int32_t limits[3] = {};
  TKEdit* edits[3] = {Edit1, Edit2, Edit3};
  for (int i = 0; i < 3; ++i) {
    try {
      limits[i] = rtl::StrToInt(edits[i]->Text());
    } catch (const EConvertError& e) {
      // A text that is not a whole number is reported and its edit gets the focus; the variables
      // are still untouched.
      rtl::ShowMessage(e.Message());
      SetActiveControl(edits[i]);
      return false;
    }
  }
  const int32_t before[3] = {SpodniMezBezlesi, SpodniMezJine, SpodniMezOstatni};
  SpodniMezBezlesi = limits[0];
  SpodniMezJine = limits[1];
  SpodniMezOstatni = limits[2];
  try {
    WriteSpodniMeze();
  } catch (...) {
    // A failed write puts the old limits back, and the exception goes on to the caller.
    SpodniMezBezlesi = before[0];
    SpodniMezJine = before[1];
    SpodniMezOstatni = before[2];
    throw;
  }
  return true;
}
