#pragma once
// The dialog of the lower designation numbers of unstocked land, other land
// and other areas. Showing it reads the limits into the edits; OK takes the
// three numbers into memory and the settings file together, only when all
// three convert; Cancel changes nothing.
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TButton;
class TKEdit;
class TLabel;

class TS_OznBZ : public TForm {
  SX_CLASS(TS_OznBZ)
 public:
  explicit TS_OznBZ(TComponent* owner = nullptr);
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TKEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
  TButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr;
  // The OK step: false (with the conversion message, the focus on the edit
  // and nothing changed) when an edit holds no whole number.
  bool AcceptLimits();
};

const std::vector<TControlRow>& S_OznBZControls();
