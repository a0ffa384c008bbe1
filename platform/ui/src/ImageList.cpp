// Image lists held as Qt pixmaps with an alpha channel.
#include "ui/ImgList.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include "QtBridge.h"
#include "print/Bitmap.h"

using namespace ui::detail;

const TClassInfo& TImageList::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TImageList>("TImageList", &TComponent::StaticClass(), "Controls")
                                     .prop("Height", &TImageList::Height, &TImageList::SetHeight)
                                     .prop("Width", &TImageList::Width, &TImageList::SetWidth);
  return info;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}
TImageList::~TImageList() = default;

void TImageList::SetWidth(int v) {
  // Setting the current value again must not cost the list its pictures.
  if (v == width_) return;
  width_ = v;
  Clear();  // the pictures are of the old size
}

void TImageList::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  Clear();
}

// Scales the image to the list's size, ignoring proportions: 48 by 16 in a 16 by 16 list is
// squeezed to a third of its width. A null image still adds a transparent entry, so the returned
// index is valid.
int TImageList::Add(const TBitmap& image) {
  QImage img = image.Image().convertToFormat(QImage::Format_ARGB32);
  auto pm = std::make_unique<QPixmap>(width_, height_);
  pm->fill(Qt::transparent);
  if (!img.isNull() && img.width() > 0 && img.height() > 0) {
    QPainter p(pm.get());
    p.drawImage(QRect(0, 0, width_, height_), img);
  }
  images_.push_back(std::move(pm));
  return Count() - 1;
}

// Works as Add does, but first clears the pixels of the given colour. This happens before scaling,
// while the source pixels are unchanged.
int TImageList::AddMasked(const TBitmap& image, TColor transparent) {
  QImage img = image.Image().convertToFormat(QImage::Format_ARGB32);
  // Alpha is left out of the comparison: with key 0xFF00FF, pixel 0xFFFF00FF matches and becomes
  // 0, fully transparent.
  QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
  }
  auto pm = std::make_unique<QPixmap>(width_, height_);
  pm->fill(Qt::transparent);
  if (!img.isNull()) {
    QPainter p(pm.get());
    p.drawImage(QRect(0, 0, width_, height_), img);
  }
  images_.push_back(std::move(pm));
  return Count() - 1;
}

// Later pictures move down by one index; an index out of range is ignored.
void TImageList::Delete(int index) {
  if (index >= 0 && index < Count()) images_.erase(images_.begin() + index);
}

void TImageList::Clear() { images_.clear(); }

// A bad index gives a shared null pixmap, so the reference is usable either way. A picture's
// reference lasts until that entry is deleted or the list is cleared.
const QPixmap& TImageList::Pixmap(int index) const {
  static const QPixmap none;
  if (index < 0 || index >= Count()) return none;
  return *images_[index];
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  // Drawn with its transparency, on what the canvas shows there.
  if (QPainter* p = canvas.Painter()) p->drawPixmap(x, y, *images_[index]);
}

// Resizes the bitmap and fills it white before drawing, so transparent parts come out white and a
// bad index gives a plain white picture.
void TImageList::GetBitmap(int index, TBitmap& bitmap) const {
  bitmap.SetSize(width_, height_);
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect({0, 0, width_, height_});
  if (index < 0 || index >= Count()) return;
  QPainter* p = bitmap.Canvas().Painter();
  p->drawPixmap(0, 0, *images_[index]);
  bitmap.Canvas().ReleasePainter();
}
