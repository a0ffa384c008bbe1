/*
 * Shows a bitmap held by a picture object in a plain widget. Drawing through the control's canvas
 * goes into that bitmap, and the paint event then copies the bitmap to the widget, stretched or at
 * its own size. With automatic sizing on, the control takes the bitmap's size when the option is
 * set and again before each Repaint.
 */
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "QtBridge.h"
#include "print/Bitmap.h"
#include "rtl/Object.h"
#include "ui/ExtCtrls.h"

using ui::detail::Host;

TPicture::TPicture() : bitmap_(std::make_unique<TBitmap>()) {}
TPicture::~TPicture() = default;
int TPicture::Width() const { return bitmap_->Width(); }
int TPicture::Height() const { return bitmap_->Height(); }

const TClassInfo& TImage::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TImage>("TImage", &TGraphicControl::StaticClass(), "ExtCtrls")
                                     .prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize)
                                     .prop("Stretch", &TImage::Stretch, &TImage::SetStretch);
  return info;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  auto* w = new Host<QWidget>(this);
  w->setAttribute(Qt::WA_OpaquePaintEvent, false);
  AttachWidget(w);
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas() { return picture_.Bitmap()->Canvas(); }

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustSize();
}

// Keeps Left and Top and changes only the size: a 32 by 16 bitmap turns the default 105 by 105
// control into 32 by 16. An aligned control or an empty bitmap leaves the bounds alone.
void TImage::AdjustSize() {
  if (!autoSize_ || Align() != TAlign::alNone || picture_.Bitmap()->Empty()) return;
  if (Width() != picture_.Width() || Height() != picture_.Height())
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void TImage::Repaint() {
  AdjustSize();
  TGraphicControl::Repaint();
}

bool TImage::WidgetEvent(QEvent* event) {
  if (event->type() != QEvent::Paint) return false;
  QWidget* w = Widget();
  QPainter painter(w);
  const TBitmap& bitmap = *picture_.Bitmap();
  if (bitmap.Empty()) return true;
  // Image() finishes the drawing still open on the bitmap's canvas.
  const QImage& image = bitmap.Image();
  // Stretching fills both directions without keeping proportions; otherwise the image sits at the
  // top left and the widget clips what exceeds it.
  if (stretch_) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, w->width(), w->height()), image);
  } else {
    painter.drawImage(0, 0, image);
  }
  return true;
}
