/*
 * Converts between GIF bytes in memory and QImage, with giflib doing the format work. Both
 * directions hand giflib a callback and a pointer to their own buffer, which the callback finds
 * again in UserData. Decoding paints the first frame onto a white canvas of the screen size.
 * Encoding turns the pixels into palette indices, rounds the palette up to a size giflib accepts,
 * and writes the rows in order. Failures set the error text and return an empty result.
 */
#include "GifCodec.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace print {
namespace {

// Read cursor over the caller's string, which is pointed to and not copied, so the string must
// outlive the giflib handle.
struct Input {
  const std::string* bytes;
  size_t pos = 0;
};

// At the end of the data this returns fewer bytes than asked, finally 0, which giflib takes as a
// read failure. With 10 bytes left, a request for 16 copies 10. pos never passes the size, so the
// subtraction cannot wrap.
int ReadBytes(GifFileType* gif, GifByteType* buffer, int count) {
  auto* in = static_cast<Input*>(gif->UserData);
  size_t n = std::min(static_cast<size_t>(count), in->bytes->size() - in->pos);
  std::memcpy(buffer, in->bytes->data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

int WriteBytes(GifFileType* gif, const GifByteType* buffer, int count) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer),
                                                   static_cast<size_t>(count));
  return count;
}

// The largest picture accepted, as for the other formats (a damaged header
// must not ask for gigabytes).
constexpr int64_t kMaxPixels = 64 * 1024 * 1024;

}  // namespace

QImage DecodeGif(const std::string& bytes, std::string& error) {
  Input in{&bytes};
  int code = 0;
  GifFileType* gif = DGifOpen(&in, ReadBytes, &code);
  if (!gif) {
    error = GifErrorString(code) ? GifErrorString(code) : "GIF error";
    return {};
  }
  // Closes the handle on every return below. The frame and colour map used later belong to it, so
  // the pixels are copied into the image before it goes.
  struct Closer {
    GifFileType* gif;
    ~Closer() {
      int ignored = 0;
      DGifCloseFile(gif, &ignored);
    }
  } closer{gif};

  // Held in 64 bits so that the product cannot overflow, and checked before DGifSlurp decodes the
  // picture data.
  const int64_t screenW = gif->SWidth, screenH = gif->SHeight;
  if (screenW <= 0 || screenH <= 0 || screenW * screenH > kMaxPixels) {
    error = "invalid GIF screen size";
    return {};
  }
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
    error = GifErrorString(gif->Error) ? GifErrorString(gif->Error) : "GIF error";
    return {};
  }
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's own colour map takes precedence over the global one.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map || !frame.RasterBits) {
    error = "GIF picture without colours";
    return {};
  }
  // This is -1, which no palette index equals, so without a graphics control block nothing is
  // skipped as transparent.
  int transparent = NO_TRANSPARENT_COLOR;
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;

  QImage image(static_cast<int>(screenW), static_cast<int>(screenH), QImage::Format_BGR888);
  if (image.isNull()) {
    error = "not enough memory for the GIF picture";
    return {};
  }
  image.fill(Qt::white);
  const GifImageDesc& d = frame.ImageDesc;
  for (int y = 0; y < d.Height; ++y) {
    int64_t ty = static_cast<int64_t>(d.Top) + y;
    if (ty < 0 || ty >= screenH) continue;
    uint8_t* row = image.scanLine(static_cast<int>(ty));
    const GifByteType* src = frame.RasterBits + static_cast<size_t>(y) * static_cast<size_t>(d.Width);
    for (int x = 0; x < d.Width; ++x) {
      int64_t tx = static_cast<int64_t>(d.Left) + x;
      int index = src[x];
      // Pixels off the screen, transparent ones and indices beyond the map stay white. With Left
      // 5, x 2 lands in column 7, at byte 21 of the row.
      if (tx < 0 || tx >= screenW || index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      uint8_t* px = row + tx * 3;
      px[0] = c.Blue;
      px[1] = c.Green;
      px[2] = c.Red;
    }
  }
  return image;
}

std::string EncodeGif(const QImage& source, std::string& error) {
  if (source.isNull() || source.width() > 65535 || source.height() > 65535) {
    error = "the picture cannot be a GIF";
    return {};
  }
  QImage image = source.convertToFormat(QImage::Format_BGR888);
  const int w = image.width(), h = image.height();
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);

  std::vector<GifByteType> indices(count);
  std::vector<GifColorType> palette;
  // Pictures of few colours keep them exactly.
  std::unordered_map<uint32_t, int> seen;
  bool exact = true;
  for (int y = 0; y < h && exact; ++y) {
    const uint8_t* row = image.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* px = row + x * 3;
      uint32_t key = px[0] | (px[1] << 8) | (px[2] << 16);
      auto [it, added] = seen.emplace(key, static_cast<int>(palette.size()));
      if (added) {
        // The 257th distinct colour ends the exact attempt; the indices stored so far are
        // overwritten by the quantizer below.
        if (palette.size() == 256) {
          exact = false;
          break;
        }
        palette.push_back(GifColorType{px[2], px[1], px[0]});
      }
      indices[static_cast<size_t>(y) * w + x] = static_cast<GifByteType>(it->second);
    }
  }
  if (!exact) {
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = image.constScanLine(y);
      for (int x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        blue[i] = row[x * 3];
        green[i] = row[x * 3 + 1];
        red[i] = row[x * 3 + 2];
      }
    }
    // In: the colours wanted; out: the colours the quantizer used.
    int size = 256;
    palette.assign(256, GifColorType{0, 0, 0});
    if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, red.data(),
                          green.data(), blue.data(), indices.data(), palette.data()) != GIF_OK) {
      error = "the colours of the picture cannot be reduced";
      return {};
    }
    palette.resize(static_cast<size_t>(std::max(size, 1)));
  }
  // giflib takes only maps whose size is a power of two: 5 colours give 3 bits and a map of 8, the
  // rest filled with black.
  const int mapSize = 1 << GifBitSize(static_cast<int>(palette.size()));
  palette.resize(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
  ColorMapObject* map = GifMakeMapObject(mapSize, palette.data());
  if (!map) {
    error = "no memory for the GIF palette";
    return {};
  }

  std::string out;
  int code = 0;
  GifFileType* gif = EGifOpen(&out, WriteBytes, &code);
  bool ok = gif != nullptr;
  if (ok) {
    ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
      ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * w, w) == GIF_OK;
    // Read before the close, which frees the handle.
    if (!ok) code = gif->Error;
    int closeCode = 0;
    // Closing writes the end of the file, so success is known only afterwards. An earlier error
    // keeps its code.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
      ok = false;
      code = closeCode;
    }
  }
  GifFreeMapObject(map);
  if (!ok) {
    error = GifErrorString(code) ? GifErrorString(code) : "GIF error";
    return {};
  }
  return out;
}

}  // namespace print
