#pragma once
// The login window of an external database: alias, user name and password
// (shown as typed), "OK" and "Storno". Showing it asks through the
// user-interaction service's login request, the same window the SQL
// connections ask for, so one login window serves both.
#include "ui/Forms.h"

class TButton;
class TEdit;

class TFVybBase : public TForm {
  SX_CLASS(TFVybBase)
 public:
  explicit TFVybBase(TComponent* owner = nullptr);
  TEdit *EAlias = nullptr, *EUserName = nullptr, *EPassword = nullptr;
  TButton *ButOK = nullptr, *ButStorno = nullptr;
  // Cleared when shown; set by "OK".
  bool Potvrzeno = false;
  // mrOk with the three edits holding what was entered, else mrCancel.
  int ShowModal();
};
