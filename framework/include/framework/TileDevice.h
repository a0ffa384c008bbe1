#pragma once
// Tiled raster devices: a target device's surface drawn piece by piece into
// bitmaps that fit the memory limit. Each tile gets a projection of its own
// so that the model lands exactly where it would land on the target; the
// finished tile is copied onto the target.
//
// Use: Prepare (Target) once; then for each tile Open, draw, Close, NextTile,
// until Done. ShowTile may show the tile being drawn on a screen target.
// After Done the drawing bitmap has been released. A device that could not
// get any bitmap is Done at once, with TileCount 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/Device.h"

// The bytes the tile bitmaps of one drawing may take: 20,000,000, or the
// non-zero "MEMORY_TILE" item of the system register's "RASTER" list, lowered
// to the memory the process still has. 0 means no limit (the memory is
// critically short: the poster then reports it).
int64_t TileMemoryLimit(TElement* poster);

// Full-width horizontal bands of the target's page.
class TTileDevice : public TBitmapDevice {
  SX_CLASS(TTileDevice)
 public:
  bool Done = false;         // the last tile has been drawn
  int32_t TileCount = 0;
  int32_t CurrentTile = 0;
  int32_t TileTop = 0;       // target pixels of the current tile's top-left corner
  int32_t TileLeft = 0;

  TDevice* GetTarget();

  virtual void Prepare(TDevice* target);
  // Shows the tile being drawn on a screen target.
  virtual void ShowTile();
  virtual void NextTile();

  void Open() override { Clear(); }
  // Copies the tile onto the target at its place.
  void Close() override;
  void BeginLayer(int32_t transparency) override {}
  void EndLayer() override {}

 protected:
  void SetTarget(TDevice* target);
  bool TargetIsPrinter();
  // The target's projection; nullptr without a target.
  TPageProjection* TargetProjection();
  // The device's page takes the target's resolution and the projection is set
  // up around the model point, at the target's scale.
  void SetupTile(double centerX, double centerY);
  // Reports that no bitmap could be had and leaves the device done.
  void GiveUp();

 private:
  int32_t targetRef_ = 0;  // reference number: not owned
  int32_t bandHeight_ = 0;  // H: the full height of every band
};

// One tile of the grid: the part inside the tiled area, its corner in target
// pixels and the model point at its centre.
struct TTileRecord {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t X = 0;
  int32_t Y = 0;
  double CenterX = 0;
  double CenterY = 0;
};

// A grid of tiles over the target's page or over a model frame on it, with
// layers drawn at partial transparency.
class TTransparentTileDevice : public TTileDevice {
  SX_CLASS(TTransparentTileDevice)
 public:
  ~TTransparentTileDevice() override;

  bool LayerPending = false;
  int32_t Transparency = 0;       // percent, of the layer being drawn
  std::vector<TTileRecord> Tiles; // column by column, top to bottom within a column
  int32_t TileHeight = 0;
  int32_t TileWidth = 0;
  TBoxRecord FrameBox;
  bool UseFrame = false;
  int32_t OffsetY = 0;            // target pixels of the tiled area's top-left corner
  int32_t OffsetX = 0;
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;

  TBitmap* GetLayerBitmap() { return layer_.get(); }

  // A placed entity gives the frame; anything else clears it.
  void SetFrame(TElement* entity);

  void Prepare(TDevice* target) override;
  void NextTile() override;
  void Close() override;
  // 0 and 100 draw straight into the tile; otherwise the drawing goes into
  // the layer bitmap until EndLayer blends it into the tile.
  void BeginLayer(int32_t transparency) override;
  void EndLayer() override;

 private:
  // Halves the larger side (the width when it is larger, else the height),
  // rounding up, and doubles its count.
  void HalveLargerSide();
  // Draws on the canvas of the bitmap, keeping the page, the pen, the brush
  // and the font.
  void SwitchCanvas(TBitmap* bitmap);

  std::unique_ptr<TBitmap> layer_;
};
