/*
 * Draws a page through a bitmap device in pieces small enough for the memory at hand. Prepare
 * picks the tile size, allocates the bitmap and points the device at the first tile; the caller
 * then draws, calls Close to copy the tile to the target, and calls NextTile until Done is set.
 * Close has to come before NextTile, which drops the bitmap after the last tile. The plain device
 * cuts the page into full-width bands, while the transparent one uses a grid of columns and rows,
 * can be limited to a frame, and keeps a second bitmap for blending layers.
 */
#include "framework/TileDevice.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/PrintDevice.h"
#include "framework/SystemRegister.h"
#include "framework/TypeElements.h"
#include "framework/World.h"
#include "print/Bitmap.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"

namespace {

constexpr int64_t kDefaultTileMemory = 20000000;
constexpr int64_t kLeastTileMemory = 2000000;
constexpr int64_t kLongestTileRow = 32767;  // bytes: rows are blended byte by byte
// Pixels by which a tile's clip rectangle reaches past its bitmap: areas are
// cut there, so that the outline along the cut falls outside the tile (even
// for a wide pen) and tiles join without seams.
constexpr int32_t kTileClipMargin = 64;

// Rounds up, so two halves still cover the whole: 5 gives 3, not 2.
int32_t HalfUp(int32_t n) { return n / 2 + n % 2; }

// The result is 64 bits wide so that multiplying it by a height cannot overflow 32 bits. Three
// bytes per pixel are counted, without row padding.
int64_t RowBytes24(int64_t width) { return width * 3; }

const char* const kNoTileBitmap = "TILE... Nedostatek paměti pro bitmapu dlaždice ... kreslení se neprovede!";

}  // namespace

// Byte budget for tile bitmaps: the configured or default amount, capped by available memory. With
// 1500000 bytes available the floor of 2000000 is returned as long as the page file has more than
// that left. A result of 0 tells both Prepare methods to skip the budget and let the allocation
// attempts alone decide the size.
int64_t TileMemoryLimit(TElement* poster) {
  int64_t limit = kDefaultTileMemory;
  if (TWorld* world = TWorld::Current()) {
    auto* raster = dynamic_cast<TStringListElement*>(world->GetSystemRegister()->FindByName("RASTER"));
    if (raster) {
      int32_t value = raster->IntegerOfName("MEMORY_TILE");
      // A value of 0 keeps the default.
      if (value != 0) limit = value;
    }
  }
  auto memory = std::make_unique<TMemoryElement>();
  limit = std::min<int64_t>(limit, memory->GetAvailMemory());
  if (limit < kLeastTileMemory) {
    if (memory->GetAvailPageFile() < kLeastTileMemory + 1) {
      if (poster)
        poster->PostTextMessage(
            8, "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!", nullptr);
      limit = 0;
    } else {
      limit = kLeastTileMemory;
    }
  }
  return limit;
}

// ---------------------------------------------------------------- TTileDevice

const TClassInfo& TTileDevice::StaticClass() {
  return rtl::PlainClassInfo<TTileDevice>("TTileDevice", TBitmapDevice::StaticClass(), "TileDevice");
}

TDevice* TTileDevice::GetTarget() { return dynamic_cast<TDevice*>(TObject::FromRefNumber(targetRef_)); }

// The target is held by reference number, 0 for none, and looked up again at each use, so callers
// test GetTarget for null.
void TTileDevice::SetTarget(TDevice* target) { targetRef_ = target ? target->RefNumber() : 0; }

bool TTileDevice::TargetIsPrinter() {
  TDevice* target = GetTarget();
  return target && target->Is<TPrintDevice>();
}

TPageProjection* TTileDevice::TargetProjection() {
  TDevice* target = GetTarget();
  return target ? target->GetProjection() : nullptr;
}

// Aims the device at one tile: resolution and scale come from the target, and the given model
// point becomes the middle of the tile. A target must be set, since it is used here without a
// test.
void TTileDevice::SetupTile(double centerX, double centerY) {
  TDevice* target = GetTarget();
  T_Page* page = GetPage();
  page->SetResolution(target->GetPage()->HRes, target->GetPage()->VRes);
  TPageProjection* own = GetProjection();
  TPageProjection* theirs = target->GetProjection();
  // Symbols sized by the virtual scale come out as they would on the target.
  own->SetVirtualScale(theirs->GetVirtualScale());
  own->Setup(centerX, centerY, page, theirs->GetScale());
  const TRect& r = page->PageRect;
  page->ClipRect = {r.Left - kTileClipMargin, r.Top - kTileClipMargin, r.Right + kTileClipMargin,
                    r.Bottom + kTileClipMargin};
}

// Leaves the device with no tiles and Done set, so a loop that runs until Done ends without
// drawing.
void TTileDevice::GiveUp() {
  PostTextMessage(8, kNoTileBitmap, nullptr);
  SetBitmap(nullptr);
  TileCount = 0;
  CurrentTile = 0;
  Done = true;
}

// Halves the band height until one band fits the budget, then goes on halving while the allocation
// itself fails. A page of 2480 by 3508 pixels needs 26099520 bytes; against 20000000 it becomes
// two bands of 1754 rows. The width is not reduced, so a single row that cannot be allocated ends
// in GiveUp.
void TTileDevice::Prepare(TDevice* target) {
  SetTarget(target);
  TileCount = 1;
  CurrentTile = 0;
  TileTop = 0;
  TileLeft = 0;
  SetBitmap(nullptr);
  T_Page* targetPage = target ? target->GetPage() : nullptr;
  int32_t w = targetPage ? targetPage->GetWidth() : 0;
  int32_t h = targetPage ? targetPage->GetHeight() : 0;
  // A page without surface has nothing to tile.
  if (w <= 0 || h <= 0) {
    TileCount = 0;
    Done = true;
    return;
  }
  auto bitmap = std::make_unique<TBitmap>();
  int64_t limit = TileMemoryLimit(this);
  if (limit != 0)
    while (RowBytes24(w) * h > limit && h > 1) {
      TileCount *= 2;
      h = HalfUp(h);
    }
  while (!bitmap->TrySetSize(w, h)) {
    // One row that cannot be had: there is nothing smaller to try.
    if (h <= 1) {
      GiveUp();
      return;
    }
    // Rounding up can leave whole bands beyond the page, which the loop below trims. A height of 5
    // halves to 3 and then 2 with a count of 4; the fourth band would start at row 6, so 3 bands
    // remain, starting at rows 0, 2 and 4.
    TileCount *= 2;
    h = HalfUp(h);
  }
  while (static_cast<int64_t>(h) * TileCount - h >= targetPage->GetHeight()) --TileCount;
  PostTextMessage(47, "TILE... Počet dlaždic " + rtl::IntToStr(TileCount), nullptr);
  Application().ProcessMessages();
  // The device takes over the bitmap from the local pointer.
  OwnsBitmap = true;
  SetBitmap(bitmap.release());
  Application().ProcessMessages();
  // The full height is remembered because NextTile may shorten the bitmap for the last band, while
  // tile centres are still reckoned from full bands.
  bandHeight_ = h;
  TPageProjection* p = target->GetProjection();
  // With an even height the middle is the edge between two rows. With an odd one it lies inside a
  // row, so the model positions of that row's two edges are averaged: for 5 rows, edges 2 and 3
  // give 2.5.
  double centerY = h % 2 == 0 ? p->PixToModelY(h / 2) : (p->PixToModelY(h / 2 + 1) + p->PixToModelY(h / 2)) / 2;
  SetupTile(p->GetCenter_X(), centerY);
  GetPage()->Color = targetPage->Color;
  Done = false;
}

void TTileDevice::NextTile() {
  TBitmap* bitmap = GetBitmap();
  ++CurrentTile;
  // This has to read the height of the band just finished, before the bitmap is cut for the next
  // one.
  TileTop += bitmap ? bitmap->Height() : 0;
  Done = CurrentTile >= TileCount || !bitmap;
  if (Done) {
    SetBitmap(nullptr);
    return;
  }
  TDevice* target = GetTarget();
  int32_t pageHeight = target->GetPage()->GetHeight();
  // The last band is cut to the page; the page of the device keeps the full
  // band, so its rows continue those of the band above.
  if (TileTop + bitmap->Height() > pageHeight) bitmap->SetSize(bitmap->Width(), pageHeight - TileTop);
  int32_t h = bandHeight_;
  // Middle row of this band in target pixels. With bands of 100 rows, band 2 gives 2 * 100 + 50 =
  // 250.
  int32_t row = CurrentTile * h + h / 2;
  TPageProjection* p = target->GetProjection();
  double centerY = h % 2 == 0 ? p->PixToModelY(row) : (p->PixToModelY(row + 1) + p->PixToModelY(row)) / 2;
  SetupTile(p->GetCenter_X(), centerY);
}

// Copies the finished band to the target at its place on the page. The printer call uses equal
// source and destination sizes, so nothing is scaled there either.
void TTileDevice::Close() {
  TDevice* target = GetTarget();
  TBitmap* bitmap = GetBitmap();
  if (!target || !bitmap) return;
  if (TargetIsPrinter()) {
    int32_t w = bitmap->Width(), h = bitmap->Height();
    target->StretchDrawPixel(0, TileTop, w, h, 0, 0, w, h, bitmap);
  } else {
    target->DrawPixel(0, TileTop, bitmap);
  }
}

// Shows the tile on the target without moving on. A printer is left out and receives the tile from
// Close.
void TTileDevice::ShowTile() {
  TDevice* target = GetTarget();
  TBitmap* bitmap = GetBitmap();
  if (target && bitmap && !TargetIsPrinter()) target->DrawPixel(TileLeft, TileTop, bitmap);
}

// ---------------------------------------------------------------- TTransparentTileDevice

const TClassInfo& TTransparentTileDevice::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TTransparentTileDevice>("TTransparentTileDevice", &TTileDevice::StaticClass(), "TileDevice");
  return info;
}

TTransparentTileDevice::~TTransparentTileDevice() = default;

// Has to be called before Prepare, which reads the frame. Null, or an element that is no
// TRectEntity, removes the frame, and the whole target page is tiled.
void TTransparentTileDevice::SetFrame(TElement* entity) {
  UseFrame = false;
  if (auto* placed = dynamic_cast<TRectEntity*>(entity)) {
    FrameBox = {placed->GetMinX(), placed->GetMinY(), placed->GetMaxX(), placed->GetMaxY()};
    UseFrame = true;
  }
}

// Keeps tiles close to square; on a tie the height is halved. A tile of 1000 by 600 becomes 500 by
// 600 and then 500 by 300. Doubling the matching count keeps the area covered.
void TTransparentTileDevice::HalveLargerSide() {
  if (TileHeight < TileWidth) {
    TileWidth = HalfUp(TileWidth);
    ColumnCount *= 2;
  } else {
    TileHeight = HalfUp(TileHeight);
    RowCount *= 2;
  }
}

// Sizes the grid under several limits in turn: bytes in a row, bytes in a bitmap, the memory
// budget, and finally what can really be allocated. It then records position, centre and size of
// the tiles and sets up the first one itself, so the caller can draw at once.
void TTransparentTileDevice::Prepare(TDevice* target) {
  SetTarget(target);
  OffsetX = OffsetY = 0;
  ColumnCount = RowCount = TileCount = 1;
  CurrentTile = -1;
  TileTop = TileLeft = 0;
  Tiles.clear();
  LayerPending = false;
  Transparency = 0;
  SetBitmap(nullptr);
  layer_.reset();
  int32_t areaW = 0, areaH = 0;
  if (target) {
    TPageProjection* p = target->GetProjection();
    if (UseFrame) {
      OffsetX = p->ModelToPixX(FrameBox.MinX);
      // The largest model Y is the top edge, because pixel rows count downwards.
      OffsetY = p->ModelToPixY(FrameBox.MaxY);
      areaW = p->ModelLengthToPixX(FrameBox.MaxX - FrameBox.MinX);
      areaH = p->ModelLengthToPixY(FrameBox.MaxY - FrameBox.MinY);
    } else {
      areaW = target->GetPage()->GetWidth();
      areaH = target->GetPage()->GetHeight();
    }
  }
  // A frame off the target or without extent has no tiles.
  if (areaW <= 0 || areaH <= 0) {
    TileCount = ColumnCount = RowCount = 0;
    Done = true;
    return;
  }
  TileWidth = areaW;
  TileHeight = areaH;
  auto drawing = std::make_unique<TBitmap>();
  auto layer = std::make_unique<TBitmap>();
  // Just the width can shorten a row, so this limit comes first. A width of 12000 pixels needs
  // 36000 bytes and is halved to 6000 in two columns.
  while (RowBytes24(TileWidth) > kLongestTileRow) {
    TileWidth = HalfUp(TileWidth);
    ColumnCount *= 2;
  }
  while (RowBytes24(TileWidth) * TileHeight > std::numeric_limits<int32_t>::max()) HalveLargerSide();
  // The drawing and the layer have the same size, so each bitmap may take half the budget.
  int64_t limit = TileMemoryLimit(this);
  if (limit != 0)
    while (RowBytes24(TileWidth) * TileHeight > limit / 2 && (TileWidth > 1 || TileHeight > 1)) HalveLargerSide();
  for (;;) {
    if (drawing->TrySetSize(TileWidth, TileHeight)) {
      if (layer->TrySetSize(TileWidth, TileHeight)) break;
      // The first bitmap is released before a smaller size is tried, otherwise it would hold
      // memory the next attempt needs.
      drawing->SetSize(0, 0);
    }
    if (TileWidth <= 1 && TileHeight <= 1) {
      // GiveUp resets TileCount but not the grid counts, so they are cleared here.
      TileCount = ColumnCount = RowCount = 0;
      GiveUp();
      return;
    }
    HalveLargerSide();
  }
  while (static_cast<int64_t>(TileWidth) * ColumnCount - TileWidth >= areaW) --ColumnCount;
  while (static_cast<int64_t>(TileHeight) * RowCount - TileHeight >= areaH) --RowCount;
  // The counts have been trimmed by now, so each remaining column and row starts inside the area.
  TileCount = ColumnCount * RowCount;
  PostTextMessage(47, "TILE... Počet dlaždic " + rtl::IntToStr(TileCount), nullptr);
  Application().ProcessMessages();
  OwnsBitmap = true;
  SetBitmap(drawing.release());
  layer_ = std::move(layer);
  Application().ProcessMessages();

  TPageProjection* p = target->GetProjection();
  Tiles.resize(static_cast<size_t>(TileCount));
  for (int32_t c = 0; c < ColumnCount; ++c)
    for (int32_t r = 0; r < RowCount; ++r) {
      // Tiles are stored column by column: with 3 rows, the top tile of the second column has
      // index 3.
      TTileRecord& t = Tiles[static_cast<size_t>(c * RowCount + r)];
      int32_t x = c * TileWidth + TileWidth / 2 + OffsetX;
      int32_t y = r * TileHeight + TileHeight / 2 + OffsetY;
      // For an odd size the two positions are the edges of the middle pixel; for an even size both
      // calls use the same edge and the average changes nothing. The centre belongs to the full
      // bitmap, even where the recorded size is cut.
      t.CenterX = (p->PixToModelX(x + TileWidth % 2) + p->PixToModelX(x)) / 2;
      t.CenterY = (p->PixToModelY(y + TileHeight % 2) + p->PixToModelY(y)) / 2;
      t.X = OffsetX + c * TileWidth;
      t.Y = OffsetY + r * TileHeight;
      // The last column and row are cut to the area: 5 pixels in columns of 2 give widths 2, 2 and
      // 1.
      t.Width = std::min(TileWidth, areaW - c * TileWidth);
      t.Height = std::min(TileHeight, areaH - r * TileHeight);
    }
  GetPage()->SetResolution(target->GetPage()->HRes, target->GetPage()->VRes);
  GetPage()->Color = target->GetPage()->Color;
  // NextTile increments first, so starting from -1 makes it load tile 0.
  CurrentTile = -1;
  TileTop = 0;
  Done = false;
  NextTile();
}

void TTransparentTileDevice::NextTile() {
  ++CurrentTile;
  Done = CurrentTile >= TileCount || !GetBitmap();
  if (Done) {
    SetBitmap(nullptr);
    return;
  }
  const TTileRecord& t = Tiles[static_cast<size_t>(CurrentTile)];
  TileLeft = t.X;
  TileTop = t.Y;
  // From here on these fields hold the cut size of the current tile, no longer the grid step. That
  // works because positions were worked out in Prepare; the bitmap keeps its full size.
  TileWidth = t.Width;
  TileHeight = t.Height;
  SetupTile(t.CenterX, t.CenterY);
}

void TTransparentTileDevice::Close() {
  TDevice* target = GetTarget();
  TBitmap* bitmap = GetBitmap();
  if (!target || !bitmap) return;
  // A printer gets only the part inside the area.
  if (TargetIsPrinter())
    target->StretchDrawPixel(TileLeft, TileTop, TileWidth, TileHeight, 0, 0, TileWidth, TileHeight, bitmap);
  else
    target->DrawPixel(TileLeft, TileTop, bitmap);
}

// Moves drawing to another bitmap and carries pen, brush and font along, so the drawing code need
// not set them again. KeepPage is raised for the SetCanvas call alone.
void TTransparentTileDevice::SwitchCanvas(TBitmap* bitmap) {
  TCanvas* from = GetCanvas();
  TCanvas& to = bitmap->Canvas();
  if (from && from != &to) {
    to.Pen().Assign(from->Pen());
    to.Brush().Assign(from->Brush());
    to.Font().Assign(from->Font());
  }
  KeepPage = true;
  SetCanvas(&to);
  KeepPage = false;
}

// Redirects drawing to the second bitmap until EndLayer. Just values from 1 to 99 open a layer,
// and a layer already open is not nested.
void TTransparentTileDevice::BeginLayer(int32_t transparency) {
  if (transparency <= 0 || transparency >= 100) return;
  TBitmap* drawing = GetBitmap();
  if (!drawing || !layer_ || LayerPending) return;
  SwitchCanvas(layer_.get());
  // The layer starts as a copy of the tile, so that EndLayer can tell drawn bytes by their
  // difference.
  size_t rowBytes = static_cast<size_t>(drawing->Width()) * 3;
  for (int y = 0; y < drawing->Height(); ++y) std::memcpy(layer_->ScanLine(y), drawing->ScanLine(y), rowBytes);
  Transparency = transparency;
  LayerPending = true;
}

// Blends the layer into the tile, where Transparency is the percentage kept of the old picture. At
// 30, an old byte of 100 under a drawn 200 becomes 140 + 30 = 170. Equal bytes are skipped, which
// spares untouched areas the loss from the two truncating divisions.
void TTransparentTileDevice::EndLayer() {
  if (!LayerPending) return;
  LayerPending = false;
  TBitmap* drawing = GetBitmap();
  if (!drawing) return;
  // Drawing returns to the tile bitmap before blending, with the pen, brush and font last used on
  // the layer.
  SwitchCanvas(drawing);
  const int t = Transparency;
  // Declared outside the try block so the handler can report the position reached.
  int row = 0, byte = 0;
  try {
    for (row = 0; row < drawing->Height(); ++row) {
      uint8_t* a = drawing->ScanLine(row);
      const uint8_t* b = layer_->ScanLine(row);
      const int bytes = drawing->Width() * 3;
      for (byte = 0; byte < bytes; ++byte)
        if (a[byte] != b[byte]) a[byte] = static_cast<uint8_t>((100 - t) * b[byte] / 100 + t * a[byte] / 100);
    }
  } catch (const std::exception& e) {
    rtl::ShowMessage("Transp i:" + rtl::IntToStr(row) + " j:" + rtl::IntToStr(byte) + " " + rtl::ErrorMessage(e));
  }
  Transparency = 0;
  Application().ProcessMessages();
}
