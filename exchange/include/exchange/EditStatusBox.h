#pragma once
// An edit box of a window as the status box that long operations write their
// progress lines into. It follows the window's member, so it may be made
// before the window's controls are; the edit is a status line from the
// first line written.
#include <string>

#include "framework/Utilities.h"
#include "ui/StdCtrls.h"

class TEditStatusBox final : public TStatusControl {
 public:
  explicit TEditStatusBox(TEdit*& edit) : edit_(edit) {}
  void SetText(const std::string& text) override {
    if (!edit_) return;
    edit_->SetStatusLine(true);
    edit_->SetText(text);
  }
  bool Showing() override { return edit_ && edit_->Showing(); }
  void Repaint() override {
    if (edit_) edit_->Repaint();
  }

 private:
  TEdit*& edit_;
};
