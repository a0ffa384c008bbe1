#pragma once
// The dialog that asks for one or two texts: two labels above each edit, a
// hidden check box, "Aplikuj" and "Storno" ("Storno" focused). Potvrzeno is
// cleared when the window is shown and set only by "Aplikuj".
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;
class TKEdit;
class TLabel;

class TFdotazZad : public TForm {
  SX_CLASS(TFdotazZad)
 public:
  explicit TFdotazZad(TComponent* owner = nullptr);
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  TKEdit *Edit1 = nullptr, *Edit2 = nullptr;
  TCheckBox* CheckBox1 = nullptr;
  TButton* OKBtn = nullptr;      // "Aplikuj"
  TButton* CancelBtn = nullptr;  // "Storno"
  bool Potvrzeno = false;
};

const std::vector<TControlRow>& FdotazZadControls();
