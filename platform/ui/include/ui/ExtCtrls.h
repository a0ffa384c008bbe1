#pragma once
// The picture control: a bitmap shown at its own size (cut off at the
// control's edges) or stretched to the control. Programs draw on the
// bitmap's canvas and call Refresh to show what they drew.
#include <memory>

#include "ui/Controls.h"

class TBitmap;

// The picture of an image control: a bitmap of the size its caller gives.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  TBitmap* Bitmap() { return bitmap_.get(); }
  const TBitmap* Bitmap() const { return bitmap_.get(); }
  int Width() const;
  int Height() const;

 private:
  std::unique_ptr<TBitmap> bitmap_;
};

class TImage : public TGraphicControl {
  SX_CLASS(TImage)
 public:
  explicit TImage(TComponent* owner = nullptr);
  ~TImage() override;

  TPicture* Picture() { return &picture_; }
  // The bitmap's canvas: drawing outside the bitmap is cut off.
  TCanvas& Canvas();

  // Scaled to the control's size; otherwise shown at its own size from the
  // top-left corner.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  // The control takes the bitmap's size (when it is not aligned), now and at
  // each repaint.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

  // Shows what was drawn on the bitmap since.
  void Repaint() override;

 protected:
  bool WidgetEvent(QEvent* event) override;

 private:
  void AdjustSize();
  TPicture picture_;
  bool stretch_ = false;
  bool autoSize_ = false;
};
