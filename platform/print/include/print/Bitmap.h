#pragma once
// Memory bitmaps of 24 bits per pixel with their own canvas. Rows are
// Width * 3 bytes in the order blue, green, red, each row starting on a
// four-byte boundary, as device-independent bitmaps hold them.
#include <cstdint>
#include <memory>
#include <string>

#include "print/Canvas.h"
#include "rtl/Exception.h"

// A picture file or size that cannot be used.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// No memory for a bitmap of the size asked for.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

enum TPixelFormat { pfDevice, pf24bit };

enum class TImageFormat { Bmp, Png, Jpeg, Gif };

class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const override;
  int Height() const override;
  // A new size; the picture keeps its top-left part and new pixels are
  // white. SetSize raises EOutOfResources
  // when the memory cannot be had, TrySetSize answers false and keeps the old
  // bitmap, so that a caller can retry with a smaller one.
  void SetSize(int width, int height);
  bool TrySetSize(int width, int height);
  // Tests: TrySetSize refuses sizes of more pixels than this, as a system
  // short of memory would; a negative limit (the default) refuses none.
  static void SetPixelLimit(int64_t pixels);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }

  // Always 24 bits per pixel; both formats are accepted.
  TPixelFormat PixelFormat() const { return pf24bit; }
  void SetPixelFormat(TPixelFormat) {}

  // Row y (0 at the top): Width * 3 bytes, blue, green, red. Raises
  // EInvalidGraphic for a row outside the bitmap. Drawing in progress is
  // finished first.
  uint8_t* ScanLine(int y);
  const uint8_t* ScanLine(int y) const;
  // Bytes from one row to the next (a multiple of four).
  int BytesPerLine() const;

  TCanvas& Canvas();

  // A copy of the picture (of any graphic).
  void Assign(const TGraphic& other);

  // The format is read from the file's first bytes (BMP, PNG, JPEG, GIF; of a
  // GIF the first picture). A file that cannot be read or decoded raises
  // EInvalidGraphic (the bitmap stays as it was).
  void LoadFromFile(const std::string& path);
  void LoadFromBytes(const std::string& bytes);
  // Writes in the format of the name's extension (.png, .jpg/.jpeg, .gif, and
  // BMP for every other name), replacing the file whole. EInvalidGraphic when
  // it cannot be written.
  void SaveToFile(const std::string& path) const;
  std::string SaveToBytes(TImageFormat format) const;

  const QImage& Image() const override;

 private:
  void Attach();
  void Adopt(QImage&& image);

  std::unique_ptr<QImage> image_;
  TCanvas canvas_;
};
