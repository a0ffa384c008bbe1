#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/PrintDevice.h"
#include "framework/SystemRegister.h"
#include "framework/TileDevice.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "print/Bitmap.h"
#include "print/Printer.h"
#include "print/RecordingCanvas.h"
#include "rtl/Application.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {

constexpr double kTilePixelsPerMetre = 96 * 1000 / 25.4;

// Stands for the main tool: keeps the texts posted to it, by kind.
class TTileTextCatcher : public TTechnology {
 public:
  std::vector<std::pair<int32_t, std::string>> texts;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    if (auto* t = dynamic_cast<TNerionTextMessage*>(&m)) texts.emplace_back(m.Message, t->Text);
    handled = true;
  }
};

rtl::MemoryStatus PlentyOfMemory() {
  rtl::MemoryStatus m;
  m.AvailVirtual = m.TotalVirtual = 0xF0000000u;
  m.AvailPageFile = m.TotalPageFile = 0xF0000000u;
  return m;
}

// A world whose main tool catches the texts, memory as the test pins it, and
// bitmaps of any size unless a test limits them.
struct TileDevices : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TTileTextCatcher* main = new TTileTextCatcher;

  void SetUp() override {
    world->SetMainTool(main);
    world->InstallApplicationHooks();
    rtl::PinMemoryStatus(PlentyOfMemory());
  }
  void TearDown() override {
    rtl::UnpinMemoryStatus();
    TBitmap::SetPixelLimit(-1);
    Application().ProcessMessages();
  }
  void SetMemoryTile(const std::string& value) {
    auto* raster = new TStringListElement;
    raster->SetName("RASTER");
    raster->SetValueOfName("MEMORY_TILE", value);
    world->GetSystemRegister()->SetNextElement(raster);
  }
  std::vector<std::string> TextsOfKind(int32_t kind) {
    Application().ProcessMessages();
    std::vector<std::string> out;
    for (auto& [k, text] : main->texts)
      if (k == kind) out.push_back(text);
    return out;
  }
};

// A target of width x height pixels at 96 dpi, one metre per pixel, its
// centre at model (0, 0).
struct TileTarget {
  TRecordingCanvas canvas;
  TCanvasDevice device;
  TileTarget(int width, int height) : canvas(width, height, 96) {
    device.SetCanvas(&canvas);
    device.GetProjection()->SetScale(kTilePixelsPerMetre);
    device.GetProjection()->SetCenter(0.5, -0.5);
    canvas.Clear();
  }
};

}  // namespace

TEST_F(TileDevices, MemoryLimitFromTheRegisterAndTheMemoryStatus) {
  EXPECT_EQ(TileMemoryLimit(nullptr), 20000000);
  SetMemoryTile("0");  // means the default
  EXPECT_EQ(TileMemoryLimit(nullptr), 20000000);
  dynamic_cast<TStringListElement*>(world->GetSystemRegister()->FindByName("RASTER"))
      ->SetValueOfName("MEMORY_TILE", "7000000");
  EXPECT_EQ(TileMemoryLimit(nullptr), 7000000);

  rtl::MemoryStatus m = PlentyOfMemory();
  m.AvailVirtual = 5000000;
  rtl::PinMemoryStatus(m);
  EXPECT_EQ(TileMemoryLimit(nullptr), 5000000);
  m.AvailVirtual = 1000000;  // below the least limit, the page file still has room
  rtl::PinMemoryStatus(m);
  EXPECT_EQ(TileMemoryLimit(nullptr), 2000000);
  EXPECT_TRUE(TextsOfKind(8).empty());

  m.AvailPageFile = 2000000;  // and now it has not
  rtl::PinMemoryStatus(m);
  TTileDevice poster;
  EXPECT_EQ(TileMemoryLimit(&poster), 0);
  EXPECT_EQ(TextsOfKind(8), std::vector<std::string>{
                                "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!"});
}

TEST_F(TileDevices, BandsCoverThePageAndContinueEachOther) {
  struct Case {
    int width, height;
    const char* memoryTile;  // nullptr: no register entry
    int64_t pixelLimit;      // -1: bitmaps of any size
    int bandHeight, tileCount, lastBand;
  };
  const Case cases[] = {
      {3000, 4000, nullptr, -1, 2000, 2, 2000},  // 36,000,000 bytes over 20,000,000: halved once
      {3000, 4000, "0", -1, 2000, 2, 2000},      // 0 in the register is the default
      {3000, 4001, nullptr, -1, 2001, 2, 2000},  // the last band one row shorter
      {3000, 4000, "5000000", -1, 500, 8, 500},
      {3000, 3000, nullptr, 3000 * 1000, 750, 4, 750},  // the bitmap refuses 1500 rows
      {100, 5, nullptr, 200, 2, 3, 1},           // four bands of 2 rows are one too many
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    if (c.memoryTile) SetMemoryTile(c.memoryTile);
    TBitmap::SetPixelLimit(c.pixelLimit);
    TileTarget target(c.width, c.height);
    TTileDevice tiles;
    tiles.Prepare(&target.device);
    EXPECT_EQ(tiles.TileCount, c.tileCount);
    ASSERT_NE(tiles.GetBitmap(), nullptr);
    EXPECT_EQ(tiles.GetBitmap()->Width(), c.width);
    EXPECT_EQ(tiles.GetBitmap()->Height(), c.bandHeight);
    EXPECT_EQ(tiles.GetPage()->HRes, target.device.GetPage()->HRes);
    EXPECT_EQ(tiles.GetProjection()->GetScale(), kTilePixelsPerMetre);
    EXPECT_EQ(TextsOfKind(47).back(), "TILE... Počet dlaždic " + std::to_string(c.tileCount));

    std::vector<int> tops, heights;
    TPageProjection* target_p = target.device.GetProjection();
    while (!tiles.Done) {
      tops.push_back(tiles.TileTop);
      heights.push_back(tiles.GetBitmap()->Height());
      // Row r of the band is row TileTop + r of the target, to the same half pixel in every band.
      double shift = tiles.GetProjection()->PixToModelY(0) - target_p->PixToModelY(tiles.TileTop);
      EXPECT_NEAR(tiles.GetProjection()->PixToModelY(c.bandHeight) - target_p->PixToModelY(tiles.TileTop + c.bandHeight),
                  shift, 1e-9);
      EXPECT_NEAR(shift, c.bandHeight % 2 ? -0.5 : 0, 1e-9);
      EXPECT_NEAR(tiles.GetProjection()->PixToModelX(17), target_p->PixToModelX(17), 1e-9);
      tiles.NextTile();
    }
    EXPECT_EQ(static_cast<int>(tops.size()), c.tileCount);
    EXPECT_EQ(heights.back(), c.lastBand);
    EXPECT_EQ(tops.back() + heights.back(), c.height);
    EXPECT_EQ(tiles.GetBitmap(), nullptr);  // released after the last band
    world->GetSystemRegister()->FreeAll();
  }
}

TEST_F(TileDevices, CriticalMemoryPostsItsTextAndTilesWithoutLimit) {
  rtl::MemoryStatus m;
  m.AvailVirtual = 1000000;
  m.AvailPageFile = 1500000;
  rtl::PinMemoryStatus(m);
  TileTarget target(3000, 4000);
  TTileDevice tiles;
  tiles.Prepare(&target.device);
  EXPECT_EQ(tiles.TileCount, 1);
  EXPECT_EQ(tiles.GetBitmap()->Height(), 4000);
  EXPECT_EQ(TextsOfKind(8), std::vector<std::string>{
                                "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!"});
}

TEST_F(TileDevices, NoBitmapAtAllLeavesTheDeviceDone) {
  TBitmap::SetPixelLimit(0);
  for (bool transparent : {false, true}) {
    TileTarget target(300, 400);
    std::unique_ptr<TTileDevice> tiles(transparent ? new TTransparentTileDevice : new TTileDevice);
    tiles->Prepare(&target.device);
    EXPECT_TRUE(tiles->Done);
    EXPECT_EQ(tiles->TileCount, 0);
    EXPECT_EQ(tiles->GetBitmap(), nullptr);
    tiles->Close();  // copies nothing
    EXPECT_TRUE(target.canvas.Calls().empty());
  }
  EXPECT_EQ(TextsOfKind(8),
            std::vector<std::string>(2, "TILE... Nedostatek paměti pro bitmapu dlaždice ... kreslení se neprovede!"));
}

TEST_F(TileDevices, TilesAreCopiedToTheirPlaceOnScreenAndPrinter) {
  TBitmap::SetPixelLimit(200);
  TileTarget target(100, 5);
  TTileDevice tiles;
  tiles.Prepare(&target.device);
  while (!tiles.Done) {
    tiles.Open();
    tiles.ShowTile();
    tiles.Close();
    tiles.NextTile();
  }
  // Shown while drawn, then copied; the last band shortened to the page.
  EXPECT_EQ(target.canvas.Lines(),
            (std::vector<std::string>{"Draw(0,0,100x2)", "Draw(0,0,100x2)", "Draw(0,2,100x2)", "Draw(0,2,100x2)",
                                      "Draw(0,4,100x1)", "Draw(0,4,100x1)"}));

  // A printer gets the tile stretched over its own size and is not shown the tile being drawn.
  rtl::test::TempDir dir;
  Printer().FileName = dir.File("dlazdice.pdf");
  Printer().BeginDoc();
  std::unique_ptr<TPrintDevice> printer(TPrintDevice::CreateForJob());
  TRecordingCanvas canvas(100, 5, 96);
  printer->SetCanvas(&canvas);
  printer->GetProjection()->SetScale(1000);
  tiles.Prepare(printer.get());
  tiles.ShowTile();
  EXPECT_TRUE(canvas.Calls().empty());
  tiles.Close();
  ASSERT_EQ(canvas.Calls().size(), 1u);
  EXPECT_EQ(canvas.Calls()[0].Kind, TCanvasCall::Op::StretchDraw);
  EXPECT_EQ(canvas.Calls()[0].R, (TRect{0, 0, 100, 2}));
  printer.reset();
  Printer().Abort();
  Printer().FileName.clear();
}

TEST_F(TileDevices, TransparentGridOverAWidePageAndOverAFrame) {
  {
    // Rows of at most 32,767 bytes: 40,000 pixels make four columns of 10,000.
    TileTarget target(40000, 300);
    TTransparentTileDevice tiles;
    tiles.Prepare(&target.device);
    EXPECT_EQ(tiles.ColumnCount, 4);
    EXPECT_EQ(tiles.RowCount, 1);
    ASSERT_EQ(tiles.Tiles.size(), 4u);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(tiles.Tiles[c].X, c * 10000);
      EXPECT_EQ(tiles.Tiles[c].Width, 10000);
      EXPECT_EQ(tiles.Tiles[c].Height, 300);
    }
    EXPECT_EQ(tiles.GetBitmap()->Width(), 10000);
    EXPECT_EQ(tiles.GetLayerBitmap()->Width(), 10000);
  }
  {
    // A frame of 600 x 600 pixels at (100, 50) in bitmaps of at most 40,000
    // pixels: the larger side halved until they fit, 4 x 4 tiles of 150.
    TBitmap::SetPixelLimit(40000);
    TileTarget target(1000, 800);
    TTransparentTileDevice tiles;
    TRectEntity frame;
    TPageProjection* p = target.device.GetProjection();
    frame.SetMinX(p->PixToModelX(100));
    frame.SetMaxX(p->PixToModelX(700));
    frame.SetMinY(p->PixToModelY(650));
    frame.SetMaxY(p->PixToModelY(50));
    tiles.SetFrame(&frame);
    ASSERT_TRUE(tiles.UseFrame);
    tiles.Prepare(&target.device);
    EXPECT_EQ(tiles.OffsetX, 100);
    EXPECT_EQ(tiles.OffsetY, 50);
    EXPECT_EQ(tiles.ColumnCount, 4);
    EXPECT_EQ(tiles.RowCount, 4);
    int n = 0;
    while (!tiles.Done) {
      const TTileRecord& t = tiles.Tiles[n];
      EXPECT_EQ(t.X, 100 + (n / 4) * 150);  // column by column
      EXPECT_EQ(t.Y, 50 + (n % 4) * 150);
      EXPECT_EQ(tiles.TileLeft, t.X);
      EXPECT_EQ(tiles.TileTop, t.Y);
      // A model point lands where it lands on the target, moved by the tile's corner.
      for (auto [px, py] : {std::pair{t.X + 3, t.Y + 7}, std::pair{t.X + 149, t.Y + 149}}) {
        double x = p->PixToModelX(px), y = p->PixToModelY(py);
        EXPECT_EQ(tiles.GetProjection()->ModelToPixX(x) + t.X, px);
        EXPECT_EQ(tiles.GetProjection()->ModelToPixY(y) + t.Y, py);
      }
      tiles.NextTile();
      ++n;
    }
    EXPECT_EQ(n, 16);

    // A frame beside the page has no tiles.
    frame.SetMaxX(frame.GetMinX());
    tiles.SetFrame(&frame);
    tiles.Prepare(&target.device);
    EXPECT_TRUE(tiles.Done);
    EXPECT_EQ(tiles.TileCount, 0);
  }
}

TEST_F(TileDevices, LayersBlendByTheirTransparency) {
  TileTarget target(40, 20);
  TTransparentTileDevice tiles;
  tiles.Prepare(&target.device);
  TBitmap* drawing = tiles.GetBitmap();
  auto fill = [&](TCanvas* canvas, TColor color, const TRect& r) {
    canvas->Brush().SetColor(color);
    canvas->Brush().SetStyle(bsSolid);
    canvas->FillRect(r);
  };
  const TColor grey100 = 0x646464, grey200 = 0xC8C8C8;
  for (int t : {0, 100}) {
    fill(tiles.GetCanvas(), grey100, {0, 0, 40, 20});
    tiles.BeginLayer(t);
    EXPECT_EQ(tiles.GetCanvas(), &drawing->Canvas());  // straight into the tile
    fill(tiles.GetCanvas(), grey200, {0, 0, 10, 20});
    tiles.EndLayer();
    EXPECT_EQ(drawing->ScanLine(5)[0], 200);
  }

  fill(tiles.GetCanvas(), grey100, {0, 0, 40, 20});
  tiles.GetCanvas()->Pen().SetWidth(3);
  tiles.BeginLayer(30);
  EXPECT_TRUE(tiles.LayerPending);
  EXPECT_EQ(tiles.GetCanvas(), &tiles.GetLayerBitmap()->Canvas());
  EXPECT_EQ(tiles.GetCanvas()->Pen().Width(), 3);  // the pen goes along
  EXPECT_EQ(tiles.GetPage()->GetWidth(), 40);
  fill(tiles.GetCanvas(), grey200, {0, 0, 10, 20});
  EXPECT_EQ(drawing->ScanLine(5)[0], 100);  // not yet
  tiles.EndLayer();
  EXPECT_FALSE(tiles.LayerPending);
  EXPECT_EQ(tiles.Transparency, 0);
  EXPECT_EQ(tiles.GetCanvas(), &drawing->Canvas());
  EXPECT_EQ(drawing->ScanLine(5)[0], 170);        // 70 * 200 div 100 + 30 * 100 div 100
  EXPECT_EQ(drawing->ScanLine(5)[29 * 3], 100);   // equal bytes stay
  tiles.EndLayer();                               // nothing pending
  EXPECT_EQ(drawing->ScanLine(5)[0], 170);
}
