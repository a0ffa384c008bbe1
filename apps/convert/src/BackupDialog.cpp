/*
 * Asks what becomes of the old source folder once a conversion has written its result into a
 * numbered copy. The constructor words the buttons from the source path S and the copy's path N,
 * and a pressed button stores its answer in Choice and ends the modal loop. AskBackupWindow
 * returns that answer to TConversionFrame, whose Rearrange does the deleting and renaming, so
 * nothing on the disk changes here.
 */
#include "moventa/BackupDialog.h"

#include "rtl/Dialogs.h"
#include "ui/FormTable.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFDotNaZal::StaticClass() {
  return rtl::PlainClassInfo<TFDotNaZal>("TFDotNaZal", TForm::StaticClass(), "FDotNaZal");
}

// Cuts at the last "(", so "Unit(3)" gives "Unit(1)"; a name with no parenthesis just gets "(1)"
// added.
std::string FirstNumberedName(const std::string& N) {
  size_t open = N.rfind('(');
  return (open == std::string::npos ? N : N.substr(0, open)) + "(1)";
}

TFDotNaZal::TFDotNaZal(TComponent* owner, const std::string& S, const std::string& N) : TForm(owner) {
  SetName("FDotNaZal");
  SetCaption("Dotaz na zálohování");
  SetBounds(0, 0, 520, 190);
  SetPosition(TPosition::poScreenCenter);
  BuildControls(*this, {
      {&TLabel::StaticClass, "Label1", "", 16, 12, 480, 16, "Převedená data jsou v adresáři:"},
      {&TLabel::StaticClass, "Label2", "", 16, 34, 480, 16, ""},
      {&TButton::StaticClass, "ButBezZal", "", 16, 64, 480, 25, "Původní zdroj smazat"},
      {&TButton::StaticClass, "ButZal1", "", 16, 96, 480, 25, ""},
      {&TButton::StaticClass, "ButZalX", "", 16, 128, 480, 25, ""},
  });
  Label1 = &ControlByName<TLabel>(*this, "Label1");
  Label2 = &ControlByName<TLabel>(*this, "Label2");
  ButBezZal = &ControlByName<TButton>(*this, "ButBezZal");
  ButZal1 = &ControlByName<TButton>(*this, "ButZal1");
  ButZalX = &ControlByName<TButton>(*this, "ButZalX");
  Label2->SetCaption("\"" + S + "\"");
  const std::string N1 = FirstNumberedName(N);
  // For N = "Unit(3)" the old source can overwrite Unit(1) or stay under Unit(3). For N =
  // "Unit(1)" both would mean one folder, so a single button remains. Rearrange repeats this
  // comparison, and the two must keep agreeing.
  if (N != N1) {
    ButZal1->SetCaption("Původním zdrojem přemazat \"" + N1 + "\"");
    ButZalX->SetCaption("Původní zdroj ponechat v \"" + N + "\"");
    ButZalX->SetVisible(true);
  } else {
    ButZal1->SetCaption("Původní zdroj ponechat v \"" + N1 + "\"");
    ButZalX->SetVisible(false);
  }
  // Enter keeps the old source: the focus is on the button that keeps it
  // under the numbered name.
  SetActiveControl(N != N1 ? ButZalX : ButZal1);
  auto answer = [this](TBackupChoice choice) {
    Choice = choice;
    SetModalResult(rtl::mrOk);
  };
  ButBezZal->OnClick = [answer](TObject*) { answer(TBackupChoice::BEZZAL); };
  ButZal1->OnClick = [answer](TObject*) { answer(TBackupChoice::ZAL1); };
  ButZalX->OnClick = [answer](TObject*) { answer(TBackupChoice::ZALX); };
}

TBackupChoice AskBackupWindow(const std::string& S, const std::string& N) {
  TFDotNaZal dialog(nullptr, S, N);
  dialog.ShowModal();
  return dialog.Choice;
}
