#pragma once
// The yes/no question with its text in a box: "&Ano" and "&Ne". It asks
// through the user-interaction service, whose real dialog has this window's
// look, so that tests answer it like every other question.
#include <string>
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TBitBtn;
class TMemo;

class TAnoNeDialog : public TForm {
  SX_CLASS(TAnoNeDialog)
 public:
  explicit TAnoNeDialog(TComponent* owner = nullptr);
  TMemo* Memo = nullptr;
  TBitBtn* BitBtn1 = nullptr;  // "&Ano"
  TBitBtn* BitBtn2 = nullptr;  // "&Ne"
  // Asks the question of the memo's lines: mrYes for "&Ano", mrNo for every
  // other way of closing it.
  int ShowModal();
};

// Asks `message` in the yes/no window; true when the answer was "&Ano".
bool AskYesNo(const std::string& message);
