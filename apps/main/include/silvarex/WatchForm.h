#pragma once
// The watch window: up to ten command-language expressions evaluated from the
// element selected in the explorer, each with its first result line.
#include "ui/Forms.h"

class THeaderControl;
class TStringGrid;
class TCommandLine;
class TExplorerForm;

class TWatchForm : public TForm {
  SX_CLASS(TWatchForm)
 public:
  explicit TWatchForm(TComponent* owner = nullptr);
  ~TWatchForm() override;

  THeaderControl* HeaderControl1 = nullptr;
  TStringGrid* SG = nullptr;
  TCommandLine* CommandLine() const { return commandLine_; }
  TExplorerForm* Explorer = nullptr;  // told when the window goes

  void SetActiveElement(TObject* element);
  void Refresh();

 private:
  void FitColumns();
  TCommandLine* commandLine_ = nullptr;
};
