#pragma once
// Image lists: pictures of one size, numbered from 0, that trees, lists, tool
// bars and actions show by number.
#include <memory>
#include <vector>

#include "ui/Controls.h"

class TBitmap;
class QPixmap;

class TImageList : public TComponent {
  SX_CLASS(TImageList)
 public:
  explicit TImageList(TComponent* owner = nullptr);
  ~TImageList() override;

  int Width() const { return width_; }
  void SetWidth(int v);
  int Height() const { return height_; }
  void SetHeight(int v);
  int Count() const { return static_cast<int>(images_.size()); }

  // Adds a copy of the bitmap, scaled to the list's size; returns its number.
  // An empty bitmap adds an empty image, so that the numbering stays.
  int Add(const TBitmap& image);
  // As Add, pixels of the colour being transparent.
  int AddMasked(const TBitmap& image, TColor transparent);
  void Delete(int index);
  void Clear();

  // Draws image `index` with its top-left corner at (x, y); nothing for a
  // number outside the list.
  void Draw(TCanvas& canvas, int x, int y, int index) const;
  // Image `index` as a bitmap on a white ground.
  void GetBitmap(int index, TBitmap& bitmap) const;

  // The picture of an image (for this layer); an empty pixmap outside the list.
  const QPixmap& Pixmap(int index) const;

 private:
  std::vector<std::unique_ptr<QPixmap>> images_;
  int width_ = 16, height_ = 16;
};
