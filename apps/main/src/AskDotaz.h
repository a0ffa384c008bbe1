#pragma once
// The common question window of the main data program's windows.
#include <string>

#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"

// Three lines, "Ano" and "Ne" (captioned noCaption when given), the focus on
// "Ano" or on "Ne"; mrYes, mrNo, mrYesToAll or mrNoToAll. With closeApart,
// closing the window without a choice answers mrCancel, not mrNo.
inline int AskDotaz(const std::string& caption, const std::string& line1, const std::string& line2,
                    const std::string& line3, const char* noCaption, bool focusNo = false, bool closeApart = false) {
  TdotazF1 dialog;
  dialog.RozlisitZavreni = closeApart;
  dialog.SetCaption(caption);
  dialog.Label1->SetCaption(line1);
  dialog.Label2->SetCaption(line2);
  dialog.Label3->SetCaption(line3);
  if (noCaption) dialog.CancelBtn->SetCaption(noCaption);
  dialog.SetActiveControl(focusNo ? dialog.CancelBtn : dialog.OKBtn);
  return dialog.ShowModal();
}
