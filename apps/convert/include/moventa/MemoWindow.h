#pragma once
// The memo window TFSPZobrMemo: a memo of lines (the stocking conversions
// list the storeys they changed) that "Uložení textu" saves into
// obsahMema.txt in the program folder and opens.
#include "ui/Forms.h"

class TButton;
class TMemo;
class TPanel;

class TFSPZobrMemo : public TForm {
  SX_CLASS(TFSPZobrMemo)
 public:
  explicit TFSPZobrMemo(TComponent* owner = nullptr);
  TPanel* Panel1 = nullptr;
  TMemo* Memo1 = nullptr;
  TPanel* Panel2 = nullptr;
  TButton* Button1 = nullptr;
  // Writes the memo from its second line on into obsahMema.txt (replacing
  // it) and opens the file; raises when the file cannot be written.
  void Button1Click();
};
