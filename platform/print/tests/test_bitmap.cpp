#include <gif_lib.h>
#include <gtest/gtest.h>

#include "PrintTestSupport.h"
#include "print/Bitmap.h"
#include "rtl/TestSupport.h"

using print::test::PixelAt;

namespace {

// A picture of a few colours with a pattern every format must keep in place.
void Paint(TBitmap& b) {
  b.SetSize(37, 23);  // rows of 111 bytes: the row stride pads them to 112
  for (int y = 0; y < b.Height(); ++y) {
    uint8_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      bool dark = (x / 8 + y / 8) % 2 == 0;
      row[x * 3] = dark ? 0x20 : 0xF0;                  // blue
      row[x * 3 + 1] = static_cast<uint8_t>(x < 18 ? 0x80 : 0x10);  // green
      row[x * 3 + 2] = static_cast<uint8_t>(y < 11 ? 0xC0 : 0x40);   // red
    }
  }
}

int MaxDifference(const TBitmap& a, const TBitmap& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int i = 0; i < a.Width() * 3; ++i)
      worst = std::max(worst, std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]));
  return worst;
}

// The mean difference of the bytes, for the formats that lose detail.
double MeanDifference(const TBitmap& a, const TBitmap& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int i = 0; i < a.Width() * 3; ++i) sum += std::abs(a.ScanLine(y)[i] - b.ScanLine(y)[i]);
  return sum / (a.Height() * a.Width() * 3.0);
}

}  // namespace

TEST(Bitmap, RowsAreBlueGreenRedAndReadBack) {
  TBitmap b;
  Paint(b);
  EXPECT_EQ(b.PixelFormat(), pf24bit);
  EXPECT_EQ(b.BytesPerLine(), 112);
  EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), 112);
  EXPECT_EQ(PixelAt(b, 0, 0), 0x2080C0u);
  EXPECT_EQ(b.Canvas().Pixel(0, 0), RGB(0xC0, 0x80, 0x20));
  EXPECT_EQ(b.Canvas().Pixel(36, 22), RGB(0x40, 0x10, 0x20));
  EXPECT_THROW(b.ScanLine(23), EInvalidGraphic);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);

  // Drawing and row access take turns on the same pixels.
  b.Canvas().Brush().SetColor(clWhite);
  b.Canvas().FillRect(Rect(0, 0, 2, 1));
  EXPECT_EQ(b.ScanLine(0)[0], 0xFF);
  b.ScanLine(0)[3] = 0;
  EXPECT_EQ(b.Canvas().Pixel(1, 0), RGB(0xFF, 0xFF, 0));
}

TEST(Bitmap, ResizeKeepsThePictureAndRefusesWhatMemoryCannotHold) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  Paint(b);
  b.SetSize(50, 10);
  EXPECT_EQ(PixelAt(b, 0, 0), 0x2080C0u);
  EXPECT_EQ(PixelAt(b, 40, 5), 0xFFFFFFu);
  // Beyond what 32-bit offsets address: refused, the old picture kept.
  EXPECT_FALSE(b.TrySetSize(100000, 100000));
  EXPECT_EQ(b.Width(), 50);
  EXPECT_THROW(b.SetSize(100000, 100000), EOutOfResources);
  EXPECT_THROW(b.SetSize(-1, 10), EInvalidGraphic);
  EXPECT_EQ(PixelAt(b, 0, 0), 0x2080C0u);
}

TEST(Bitmap, FilesOfEveryFormatReadBack) {
  rtl::test::TempDir dir;
  TBitmap original;
  Paint(original);
  // A picture of few colours is kept exactly by all but JPEG.
  struct Case { const char* name; double tolerance; } cases[] = {
      {"OBRAZ.BMP", 0}, {"obraz.png", 0}, {"obraz.gif", 0}, {"obraz.jpg", 16}, {"obraz.dat", 0}};
  for (const auto& c : cases) {
    original.SaveToFile(dir.File(c.name));
    TBitmap read;
    read.LoadFromFile(dir.File(c.name));
    ASSERT_EQ(read.Width(), 37) << c.name;
    ASSERT_EQ(read.Height(), 23) << c.name;
    if (c.tolerance == 0)
      EXPECT_EQ(MaxDifference(original, read), 0) << c.name;
    else {
      EXPECT_LE(MeanDifference(original, read), c.tolerance) << c.name;
      // Inside the squares the colours stay, each channel in its place.
      for (auto [x, y] : {std::pair{3, 3}, {30, 18}})
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(read.ScanLine(y)[x * 3 + i], original.ScanLine(y)[x * 3 + i], 4) << x << "," << y;
    }
  }
  EXPECT_EQ(dir.Read("obraz.gif").substr(0, 4), "GIF8");
  EXPECT_EQ(dir.Read("obraz.dat").substr(0, 2), "BM");  // other names get a bitmap file
}

TEST(Bitmap, GifOfManyColoursGetsAPaletteOfItsOwn) {
  TBitmap b(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* px = b.ScanLine(y) + x * 3;
      px[0] = static_cast<uint8_t>(x * 4);
      px[1] = static_cast<uint8_t>(y * 4);
      px[2] = 128;
    }
  TBitmap read;
  read.LoadFromBytes(b.SaveToBytes(TImageFormat::Gif));
  ASSERT_EQ(read.Width(), 64);
  EXPECT_LE(MaxDifference(b, read), 40);
  EXPECT_LE(MeanDifference(b, read), 6);
}

TEST(Bitmap, DamagedFilesGiveAnErrorAndLeaveTheBitmap) {
  TBitmap good;
  Paint(good);
  std::string png = good.SaveToBytes(TImageFormat::Png);
  std::string gif = good.SaveToBytes(TImageFormat::Gif);
  std::string bmp = good.SaveToBytes(TImageFormat::Bmp);
  std::string jpeg = good.SaveToBytes(TImageFormat::Jpeg);
  std::string badScreen = gif;
  badScreen[6] = badScreen[7] = badScreen[8] = badScreen[9] = 0;  // a screen of 0 x 0
  const std::string damaged[] = {
      "", "hello", png.substr(0, 40), gif.substr(0, 20), gif.substr(0, 13), badScreen,
      bmp.substr(0, 30), jpeg.substr(0, 4), "GIF89a" + std::string(100, '\xFF')};
  for (const std::string& bytes : damaged) {
    TBitmap b;
    Paint(b);
    EXPECT_THROW(b.LoadFromBytes(bytes), EInvalidGraphic) << bytes.size();
    EXPECT_EQ(b.Width(), 37);
    EXPECT_EQ(PixelAt(b, 0, 0), 0x2080C0u);
  }
  TBitmap b;
  rtl::test::TempDir dir;
  try {
    b.LoadFromFile(dir.File("chybi.bmp"));
    ADD_FAILURE() << "a missing file was read";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find("chybi.bmp"), std::string::npos);
  }
  EXPECT_THROW(good.SaveToFile(dir.File("no/such/folder/a.png")), EInvalidGraphic);
  EXPECT_THROW(TBitmap().SaveToBytes(TImageFormat::Gif), EInvalidGraphic);
}

namespace {

// A GIF made directly with giflib: interlaced rows, a local palette, a
// transparent index and a picture smaller than its screen.
std::string InterlacedGif() {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, [](GifFileType* g, const GifByteType* b, int n) {
    static_cast<std::string*>(g->UserData)->append(reinterpret_cast<const char*>(b), n);
    return n;
  }, &error);
  GifColorType global[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* screenMap = GifMakeMapObject(2, global);
  GifColorType local[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
  ColorMapObject* imageMap = GifMakeMapObject(4, local);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 6, 12, 8, 1, screenMap);
  GraphicsControlBlock gcb{};
  gcb.TransparentColor = 3;
  GifByteType ext[4];
  size_t len = EGifGCBToExtension(&gcb, ext);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
  EGifPutImageDesc(gif, 1, 1, 4, 10, true, imageMap);
  // Interlaced order: rows 0, 8; 4; 2, 6; 1, 3, 5, 7, 9. Row r holds colour r % 3,
  // except its last pixel, which is transparent.
  for (int r : {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}) {
    GifByteType line[4];
    for (int x = 0; x < 3; ++x) line[x] = static_cast<GifByteType>(r % 3);
    line[3] = 3;
    EGifPutLine(gif, line, 4);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(screenMap);
  GifFreeMapObject(imageMap);
  return out;
}

}  // namespace

TEST(Bitmap, InterlacedTransparentGifReadsOnItsScreen) {
  TBitmap b;
  b.LoadFromBytes(InterlacedGif());
  ASSERT_EQ(b.Width(), 6);
  ASSERT_EQ(b.Height(), 12);
  const uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue as 0xBBGGRR
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(PixelAt(b, 1, r + 1), colours[r % 3]) << "row " << r;
    EXPECT_EQ(PixelAt(b, 3, r + 1), colours[r % 3]) << "row " << r;
    EXPECT_EQ(PixelAt(b, 4, r + 1), 0xFFFFFFu) << "row " << r;  // transparent
  }
  EXPECT_EQ(PixelAt(b, 0, 0), 0xFFFFFFu);   // screen outside the picture
  EXPECT_EQ(PixelAt(b, 5, 11), 0xFFFFFFu);
}
