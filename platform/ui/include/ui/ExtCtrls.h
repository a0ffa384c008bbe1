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

class TScrollBox;

// One scroll bar of a scroll box. Its range is the extent of the box's
// controls along the bar; the position is how far the content is scrolled.
class TControlScrollBar {
 public:
  TControlScrollBar(const TControlScrollBar&) = delete;
  TControlScrollBar& operator=(const TControlScrollBar&) = delete;

  int Range() const;
  int Position() const;
  // Kept within 0 .. Range less the visible part.
  void SetPosition(int position);
  // Shown only while the content is larger than the visible part.
  bool IsScrollBarVisible() const;

 private:
  friend class TScrollBox;
  TControlScrollBar(TScrollBox& box, bool horizontal) : box_(box), horizontal_(horizontal) {}
  TScrollBox& box_;
  bool horizontal_;
};

// A box whose controls may reach beyond its edges: scroll bars appear as
// needed and move the content. Controls are placed in content coordinates.
class TScrollBox : public TWinControl {
  SX_CLASS(TScrollBox)
 public:
  explicit TScrollBox(TComponent* owner = nullptr);
  ~TScrollBox() override;

  TControlScrollBar* HorzScrollBar() { return &horz_; }
  TControlScrollBar* VertScrollBar() { return &vert_; }
  const TControlScrollBar* HorzScrollBar() const { return &horz_; }
  const TControlScrollBar* VertScrollBar() const { return &vert_; }

 protected:
  QWidget* ChildHost() const override;
  TRect AlignRect() const override;

 private:
  friend class TControlScrollBar;
  // Sizes the content to the right and bottom edges of the visible controls.
  void UpdateExtent() const;
  QWidget* content_ = nullptr;
  TControlScrollBar horz_{*this, true};
  TControlScrollBar vert_{*this, false};
};
