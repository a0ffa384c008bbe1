/*
 * Asks for a database alias, user name and password. The edits supply the values offered,
 * ShowModal sends them through the user-interaction service, and a confirmed answer is written
 * back for the caller to read.
 */
#include "unit/FVybBase.h"

#include "rtl/Dialogs.h"
#include "ui/CommonDialogs.h"
#include "ui/StdCtrls.h"

const TClassInfo& TFVybBase::StaticClass() {
  return rtl::PlainClassInfo<TFVybBase>("TFVybBase", TForm::StaticClass(), "FVybBase");
}

TFVybBase::TFVybBase(TComponent* owner) : TForm(owner) {
  SetName("FVybBase");
  SetCaption("Vyběr database LHP :");
  SetPosition(TPosition::poScreenCenter);
  // The same table and look as the login window of the SQL connections.
  BuildControls(*this, ui::LoginDialogControls());
  ui::StyleLoginDialog(*this);
  EAlias = &ControlByName<TEdit>(*this, "EAlias");
  EUserName = &ControlByName<TEdit>(*this, "EUserName");
  EPassword = &ControlByName<TEdit>(*this, "EPassword");
  ButOK = &ControlByName<TButton>(*this, "ButOK");
  ButStorno = &ControlByName<TButton>(*this, "ButStorno");
}

int TFVybBase::ShowModal() {
  // Cleared first, so a cancelled dialog reads as not confirmed; the edits then keep their former
  // texts.
  Potvrzeno = false;
  rtl::DialogRequest r;
  r.kind = rtl::DialogRequest::Kind::Login;
  r.Caption = r.Text = Caption();
  r.Alias = EAlias->Text();
  r.UserName = EUserName->Text();
  r.Password = EPassword->Text();
  r.Buttons = {rtl::mrOk, rtl::mrCancel};
  rtl::DialogAnswer a;
  if (rtl::UserInteraction().AskFor(r, a) != rtl::mrOk) {
    SetModalResult(rtl::mrCancel);
    return rtl::mrCancel;
  }
  // An empty alias keeps the one offered before, while the user name and password are taken even
  // when empty.
  if (!a.Alias.empty()) EAlias->SetText(a.Alias);
  EUserName->SetText(a.UserName);
  EPassword->SetText(a.Password);
  Potvrzeno = true;
  SetModalResult(rtl::mrOk);
  return rtl::mrOk;
}
