/*
 * Puts a yes/no question by turning the form's caption, memo text and active button into a request
 * for the installed user interaction, so ShowModal does not open the form itself.
 */
#include "unit/AnoNeDialog.h"

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "ui/CommonDialogs.h"
#include "ui/StdCtrls.h"

const TClassInfo& TAnoNeDialog::StaticClass() {
  return rtl::PlainClassInfo<TAnoNeDialog>("TAnoNeDialog", TForm::StaticClass(), "AnoNeDialog");
}

TAnoNeDialog::TAnoNeDialog(TComponent* owner) : TForm(owner) {
  SetName("AnoNeDialog");
  SetCaption("Dialog");
  // The same table and look as the real dialog of the yes/no question.
  BuildControls(*this, ui::YesNoDialogControls());
  ui::StyleYesNoDialog(*this);
  SetPosition(TPosition::poScreenCenter);
  Memo = &ControlByName<TMemo>(*this, "Memo");
  BitBtn1 = &ControlByName<TBitBtn>(*this, "BitBtn1");
  BitBtn2 = &ControlByName<TBitBtn>(*this, "BitBtn2");
  Memo->Lines().Clear();
}

int TAnoNeDialog::ShowModal() {
  // The line breaks left at the end by the memo's list are cut off, so the question ends with its
  // last visible character.
  std::string text = Memo->Lines().Text();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  rtl::DialogRequest request = rtl::YesNoRequest(Caption(), text);
  if (ActiveControl() == BitBtn2) request.DefaultResult = rtl::mrNo;
  // Anything but mrYes counts as mrNo, so callers meet just these two results.
  int result = rtl::UserInteraction().Ask(request) == rtl::mrYes ? rtl::mrYes : rtl::mrNo;
  SetModalResult(result);
  return result;
}

bool AskYesNo(const std::string& message) {
  TAnoNeDialog dialog(nullptr);
  dialog.Memo->Lines().Add(message);
  return dialog.ShowModal() == rtl::mrYes;
}
