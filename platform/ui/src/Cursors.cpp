// Screen cursors read from files. A cursor file is an icon directory whose
// entries carry a hot spot; each entry is a PNG or a device-independent
// bitmap twice as high as the picture (the colours, then a one-bit mask).
#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <cstring>
#include <map>

#include "QtBridge.h"
#include "rtl/Files.h"

namespace {

// Kept for the whole run: the cursors must outlive the Qt application.
std::map<int, QCursor>& Cursors() {
  static auto* cursors = new std::map<int, QCursor>;
  return *cursors;
}

uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }

void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The first picture of an icon or cursor file with its hot spot; false when
// the bytes are no such file.
bool ReadIconFile(const std::string& bytes, QImage& image, QPoint& hot) {
  if (bytes.size() < 6 + 16 || U16(bytes, 0) != 0) return false;
  uint16_t type = U16(bytes, 2), count = U16(bytes, 4);
  if ((type != 1 && type != 2) || count == 0) return false;
  size_t entry = 6;
  uint32_t size = U32(bytes, entry + 8), offset = U32(bytes, entry + 12);
  if (offset > bytes.size() || size > bytes.size() - offset || size < 40) return false;
  std::string data = bytes.substr(offset, size);
  if (data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    if (!image.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), "PNG"))
      return false;
  } else {
    uint32_t headerSize = U32(data, 0);
    int32_t width = static_cast<int32_t>(U32(data, 4));
    int32_t height2 = static_cast<int32_t>(U32(data, 8));
    uint16_t bits = U16(data, 14);
    if (headerSize < 40 || headerSize > data.size() || width <= 0 || width > 256 || height2 <= 0 || height2 > 512)
      return false;
    int height = height2 / 2;
    uint32_t colours = U32(data, 32);
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    size_t paletteSize = bits <= 8 ? colours * 4 : 0;
    size_t xorRow = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    size_t andRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
    size_t xorStart = headerSize + paletteSize;
    size_t andStart = xorStart + xorRow * height;
    if (andStart > data.size()) return false;
    // The colour part as a bitmap file of the picture's own height.
    std::string dib = data.substr(0, andStart);
    PutU32(dib, 8, static_cast<uint32_t>(height));
    std::string file = "BM" + std::string(12, '\0') + dib;
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    PutU32(file, 10, static_cast<uint32_t>(14 + headerSize + paletteSize));
    if (!image.loadFromData(reinterpret_cast<const uchar*>(file.data()), static_cast<int>(file.size()), "BMP"))
      return false;
    image = image.convertToFormat(QImage::Format_ARGB32);
    bool haveMask = andStart + andRow * height <= data.size();
    for (int y = 0; y < height && haveMask; ++y) {
      // Rows are stored bottom up.
      const char* row = data.data() + andStart + andRow * (height - 1 - y);
      auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x)
        if (row[x / 8] & (0x80 >> (x % 8))) px[x] = 0;
    }
  }
  hot = type == 2 ? QPoint(U16(bytes, entry + 4), U16(bytes, entry + 6)) : QPoint(image.width() / 2, image.height() / 2);
  return true;
}

}  // namespace

namespace ui {

bool LoadCursorFromFile(int number, const std::string& path) {
  std::string bytes;
  if (!rtl::ReadFileBytes(path, bytes) || bytes.empty()) return false;
  QImage image;
  QPoint hot;
  if (!ReadIconFile(bytes, image, hot)) {
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
      return false;
    hot = QPoint(image.width() / 2, image.height() / 2);
  }
  if (image.isNull()) return false;
  Cursors()[number] = QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
  return true;
}

bool HasScreenCursor(int number) { return Cursors().count(number) > 0; }

namespace detail {
const QCursor* ScreenCursor(int number) {
  auto it = Cursors().find(number);
  return it == Cursors().end() ? nullptr : &it->second;
}
}  // namespace detail

}  // namespace ui
