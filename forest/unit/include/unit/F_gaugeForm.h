#pragma once
// The progress window of a long task: one bar. The caller sets the caption
// and MaxValue, shows it (not modally), sets Progress as the work goes on,
// then closes and frees it. While it is shown the screen cursor is the
// hourglass; closing it restores the default cursor.
#include <vector>

#include "ui/FormTable.h"
#include "ui/Forms.h"

class TProgressBar;

class TF_gaugeForm : public TForm {
  SX_CLASS(TF_gaugeForm)
 public:
  explicit TF_gaugeForm(TComponent* owner = nullptr);
  // Closes the window first when it is still shown.
  ~TF_gaugeForm() override;
  TProgressBar* ProgressBar1 = nullptr;

  int32_t GetMaxValue() const { return maxValue_; }
  void SetMaxValue(int32_t v);
  int32_t GetProgress() const;
  // No effect while MaxValue is 0 or less: the bar stays empty.
  void SetProgress(int32_t v);
  // Set once the window has been asked to close.
  bool DoCloseQuery = false;

 private:
  int32_t maxValue_ = 100;
};

const std::vector<TControlRow>& F_gaugeFormControls();
