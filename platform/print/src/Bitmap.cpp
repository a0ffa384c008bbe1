/*
 * Holds a picture as a QImage of three bytes a pixel and lets a canvas paint into it. A new image
 * comes in through Adopt, which ends the canvas's open painter, swaps the pixels and tells the
 * canvas the new size through Attach. Code that hands out pixels ends the painter first, so
 * finished drawing is what the reader sees. Loading goes by the leading bytes of the data and
 * replaces the old picture only once decoding has succeeded; saving goes by the file's extension.
 */
#include "print/Bitmap.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <cstring>

#include "GifCodec.h"
#include "QtSupport.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/FontMap.h"
#include "rtl/Text.h"

namespace {

// Device-independent bitmaps of 24 bits are limited to rows and sizes that
// 32-bit offsets address; beyond that no bitmap is made.
constexpr int64_t kMaxBytes = 0x7FFFFFFF;

// Bytes of one row, rounded up to a multiple of four: 5 pixels take 15 bytes and give 16, 4 pixels
// stay at 12.
int64_t RowBytes(int width) { return (static_cast<int64_t>(width) * 3 + 3) & ~int64_t{3}; }

// The largest width times height allowed by TrySetSize; a negative value means no limit.
int64_t g_pixelLimit = -1;  // tests only

std::string NoMemoryText() { return rtl::Utf8ToCp1250("Pro obrázek není dost paměti."); }

std::string ScanLineText(int y) {
  return rtl::Utf8ToCp1250("Řádek ") + std::to_string(y) + rtl::Utf8ToCp1250(" leží mimo obrázek.");
}

}  // namespace

TBitmap::TBitmap() : image_(std::make_unique<QImage>()) { Attach(); }

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

// Ends the painter while the image it paints on still exists, whatever order the members go in.
TBitmap::~TBitmap() { canvas_.ReleasePainter(); }

int TBitmap::Width() const { return image_->width(); }
int TBitmap::Height() const { return image_->height(); }

// An image without pixels gives the canvas no device, so drawing on an empty bitmap does nothing.
// The canvas keeps the address of the QImage object, which stays the same when its content is
// replaced.
void TBitmap::Attach() {
  canvas_.SetDevice(image_->isNull() ? nullptr : image_.get(), image_->width(), image_->height(),
                    rtl::kScreenPixelsPerInch);
}

void TBitmap::Adopt(QImage&& image) {
  // Qt does not allow an image to be replaced while a painter is active on it, so this comes
  // before the move.
  canvas_.ReleasePainter();
  *image_ = std::move(image);
  Attach();
}

void TBitmap::SetPixelLimit(int64_t pixels) { g_pixelLimit = pixels; }

// Keeps the top left part of the old picture and leaves the added area white. On false the bitmap
// is as it was, because the new image is complete before the old one is given up.
bool TBitmap::TrySetSize(int width, int height) {
  // For example 30000 x 30000 needs 2,700,000,000 bytes and is refused, while 20000 x 30000 needs
  // 1,800,000,000 and passes.
  if (width < 0 || height < 0 || RowBytes(width) * height > kMaxBytes) return false;
  if (g_pixelLimit >= 0 && static_cast<int64_t>(width) * height > g_pixelLimit) return false;
  if (width == Width() && height == Height()) return true;
  // One zero side empties the whole bitmap: 0 x 50 reads back as width 0 and height 0.
  if (width == 0 || height == 0) {
    Adopt(QImage());
    return true;
  }
  QImage image(width, height, QImage::Format_BGR888);
  if (image.isNull()) return false;
  image.fill(Qt::white);
  // Drawing still under way has to reach the old pixels before they are copied.
  canvas_.ReleasePainter();
  const int rows = std::min(height, Height());
  // Only the overlap is copied, without the padding at the row ends: going from 2 x 2 to 4 x 3
  // copies two rows of 6 bytes.
  const size_t bytes = static_cast<size_t>(std::min(width, Width())) * 3;
  for (int y = 0; y < rows; ++y) std::memcpy(image.scanLine(y), image_->constScanLine(y), bytes);
  Adopt(std::move(image));
  return true;
}

// A negative size is the caller's mistake and raises EInvalidGraphic; a size that is merely too
// large raises EOutOfResources.
void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw EInvalidGraphic(rtl::Utf8ToCp1250("Neplatná velikost obrázku."));
  if (!TrySetSize(width, height))
    throw EOutOfResources(NoMemoryText());
}

// The row's bytes run blue, green, red for each pixel. The pointer holds until the bitmap gets
// another size or picture.
uint8_t* TBitmap::ScanLine(int y) {
  if (y < 0 || y >= Height()) throw EInvalidGraphic(ScanLineText(y));
  canvas_.ReleasePainter();
  return image_->scanLine(y);
}

const uint8_t* TBitmap::ScanLine(int y) const {
  if (y < 0 || y >= Height()) throw EInvalidGraphic(ScanLineText(y));
  const_cast<TCanvas&>(canvas_).ReleasePainter();
  return image_->constScanLine(y);
}

int TBitmap::BytesPerLine() const { return static_cast<int>(image_->bytesPerLine()); }

TCanvas& TBitmap::Canvas() { return canvas_; }

const QImage& TBitmap::Image() const {
  // What the canvas drew is complete before others read the pixels.
  const_cast<TCanvas&>(canvas_).ReleasePainter();
  return *image_;
}

void TBitmap::Assign(const TGraphic& other) {
  if (&other == this) return;
  // Converted before Adopt, since rows here are counted at three bytes a pixel whatever format the
  // source has.
  QImage copy = other.Image().convertToFormat(QImage::Format_BGR888);
  Adopt(std::move(copy));
}

void TBitmap::LoadFromFile(const std::string& path) {
  std::string bytes;
  std::string refusal;
  if (!rtl::ReadFileBytes(path, bytes, rtl::kChosenFileBound, &refusal))
    throw EInvalidGraphic(!refusal.empty() ? refusal : rtl::FileNotReadText(path));
  try {
    LoadFromBytes(bytes);
  } catch (const EInvalidGraphic& e) {
    // The decoder knows only the bytes, so the path is added to its message here.
    throw EInvalidGraphic(e.Message() + " (" + path + ")");
  }
}

void TBitmap::LoadFromBytes(const std::string& bytes) {
  auto starts = [&](const char* sig, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
  };
  QImage image;
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) {
    std::string error;
    image = print::DecodeGif(bytes, error);
    if (image.isNull()) throw EInvalidGraphic(rtl::Utf8ToCp1250("Obrázek GIF je chybný (") + error + ").");
  } else {
    const char* format = starts("BM", 2)                   ? "BMP"
                         : starts("\x89PNG\r\n\x1a\n", 8) ? "PNG"
                         : starts("\xFF\xD8\xFF", 3)       ? "JPEG"
                                                           : nullptr;
    if (!format) throw EInvalidGraphic(rtl::Utf8ToCp1250("Soubor není obrázek ve známém formátu (BMP, GIF, JPEG, PNG)."));
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Pixels are taken as stored; a rotation noted in the file is not applied.
    reader.setAutoTransform(false);
    if (!reader.read(&image) || image.isNull())
      throw EInvalidGraphic(rtl::Utf8ToCp1250("Obrázek ") + format + rtl::Utf8ToCp1250(" je chybný."));
  }
  if (image.hasAlphaChannel()) {
    // Transparent parts show the white of a fresh bitmap.
    QImage flat(image.size(), QImage::Format_BGR888);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    // The painter must be finished before the image under it is moved away.
    p.end();
    image = std::move(flat);
  } else {
    image = image.convertToFormat(QImage::Format_BGR888);
  }
  // Decoding has already given an image, so a null one here means the conversion found no memory.
  if (image.isNull()) throw EOutOfResources(NoMemoryText());
  Adopt(std::move(image));
}

std::string TBitmap::SaveToBytes(TImageFormat format) const {
  const QImage& image = Image();
  if (image.isNull()) throw EInvalidGraphic(rtl::Utf8ToCp1250("Prázdný obrázek nelze uložit."));
  if (format == TImageFormat::Gif) {
    std::string error;
    std::string out = print::EncodeGif(image, error);
    // The encoder reports failure by an empty result, with the reason in error.
    if (out.empty()) throw EInvalidGraphic(rtl::Utf8ToCp1250("Obrázek nelze uložit jako GIF (") + error + ").");
    return out;
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  const char* name = format == TImageFormat::Png ? "PNG" : format == TImageFormat::Jpeg ? "JPEG" : "BMP";
  QImageWriter writer(&buffer, name);
  if (format == TImageFormat::Jpeg) writer.setQuality(90);
  if (!writer.write(image)) throw EInvalidGraphic(rtl::Utf8ToCp1250("Obrázek nelze uložit jako ") + name + ".");
  return std::string(data.constData(), static_cast<size_t>(data.size()));
}

void TBitmap::SaveToFile(const std::string& path) const {
  std::string ext = rtl::UpperCase(rtl::ExtractFileExt(path));
  // Letter case does not matter, so "a.jpg" and "a.JPEG" both give JPEG; an unknown or missing
  // extension gives BMP.
  TImageFormat format = ext == ".PNG"                     ? TImageFormat::Png
                        : ext == ".JPG" || ext == ".JPEG" ? TImageFormat::Jpeg
                        : ext == ".GIF"                   ? TImageFormat::Gif
                                                          : TImageFormat::Bmp;
  // Encoded in full before the file is written, so a picture that cannot be encoded leaves an
  // earlier file untouched.
  std::string bytes = SaveToBytes(format);
  if (!rtl::WriteFileBytes(path, bytes))
    throw EInvalidGraphic(rtl::FileNotWrittenText(path));
}
