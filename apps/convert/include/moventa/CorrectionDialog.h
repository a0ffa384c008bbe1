#pragma once
// The correction switch dialog TFSpOpravy "Typy úprav": one check box per
// switch of the correction passes and the buttons that start them or not.
#include <map>
#include <string>

#include "ui/Forms.h"

class TButton;
class TCheckBox;

class TFSpOpravy : public TForm {
  SX_CLASS(TFSpOpravy)
 public:
  explicit TFSpOpravy(TComponent* owner = nullptr);
  TButton *ButOK, *ButStorno;
  // Set by "Spustit úpravy", cleared on show and by "Zrušit".
  bool Result = false;

  // The check box of a switch (nullptr for no such box).
  TCheckBox* Box(const std::string& name) const;
  void FormShow();
  void FormClose();
  void ButOKClick();
  void ButStornoClick();
  // The handler of every check box: the switch follows the box at once.
  void CheckBoxClick(const std::string& name);

 private:
  std::map<std::string, TCheckBox*> boxes_;
  bool restoring_ = false;
};

// The hint of a check box ("" when it shows none).
std::string CorrectionHint(const std::string& name);

// Binds Button7, Button12, Butoprkatp0110, But6kuDoTab, Button15 and Button19
// of the main window.
void BindCorrectionRoutines();
