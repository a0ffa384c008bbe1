#pragma once
// Output devices: the one interface through which model geometry, texts and
// pictures reach a surface. A device owns a page and a page projection (its
// first two children); operations taking model coordinates (metres, Y up)
// project them, those whose names end in Pixel take device pixels.
//
// TDevice gives every drawing operation a default that does nothing; the
// operations a concrete device must provide raise EAbstractError naming
// themselves until it does.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Page.h"
#include "framework/Projection.h"
#include "framework/Tools.h"
#include "print/Canvas.h"
#include "rtl/Exception.h"

class TBitmap;

// An operation called on a device that does not provide it.
class EAbstractError : public Exception {
 public:
  using Exception::Exception;
};

class TDevice : public TOwnerEntity {
  SX_CLASS(TDevice)
 public:
  // Creates the page and the projection as children; UpdatePage connects them.
  TDevice();

  T_Page* GetPage() { return page_; }
  TPageProjection* GetProjection() { return projection_; }

  virtual TBrush* GetBrush() { return nullptr; }
  virtual TFont* GetFont() { return nullptr; }
  virtual TPen* GetPen() { return nullptr; }
  virtual TColor GetPixel(double x, double y) { return 0; }
  // Non-zero while the device has a surface to draw on.
  virtual int64_t GetHandle();
  virtual void SetBrush(const TBrush* brush) {}
  virtual void SetFont(const TFont* font) {}
  virtual void SetPen(const TPen* pen) {}
  // The pen's width: the model length in pixels, at least 1.
  virtual void SetPenWidth(double width);
  virtual void SetPixel(double x, double y, TColor color) {}
  virtual void SetVisible(bool visible);
  virtual void SetCaption(const std::string& text) {}
  virtual TColor GetTextColor() { return 0; }
  virtual void SetTextColor(TColor color) {}
  virtual void Clear();
  virtual void BeginLayer(int32_t transparency) {}
  virtual void EndLayer() {}
  virtual void FillBox(const TBoxRecord& box) {}
  virtual void FrameBox(const TBoxRecord& box) {}
  virtual void WriteText(const std::string& text);
  virtual void WriteLine(const std::string& text);
  virtual void SetFontAngle(double degrees) {}
  virtual void LineTo(double x, double y) {}
  virtual void MoveTo(double x, double y) {}
  virtual void LineToPixel(int32_t x, int32_t y) {}
  virtual void MoveToPixel(int32_t x, int32_t y) {}
  // The rings of an area with holes, outer ring first: their points one
  // after another, the point count of each, the bytes of all points and the
  // number of rings. Empty here.
  virtual void BuildRings(TElement* entity, std::vector<TPoint>& points, std::vector<int>& counts,
                          int32_t& byteSize, int32_t& ringCount);
  virtual void Polyline(TElement* entity) {}
  virtual void Polygon(TElement* entity) {}
  virtual void PolyPolygon(TElement* entity) {}
  virtual void Rectangle(double x1, double y1, double x2, double y2) {}
  virtual void TextOut(const std::string& text, double x, double y) {}
  virtual void TextOutPixel(int32_t x, int32_t y, const std::string& text) {}
  virtual int32_t TextHeight(const std::string& text) { return 0; }
  virtual int32_t TextWidth(const std::string& text) { return 0; }
  virtual double TextHeightModel(const std::string& text) { return 0; }
  virtual double TextWidthModel(const std::string& text) { return 0; }
  virtual void Draw(const TGraphic* graphic, double x, double y) {}
  virtual void StretchDraw(int32_t xSrc, int32_t ySrc, double x, double y, double w, double h, int32_t srcW,
                           int32_t srcH, const TGraphic* graphic) {}
  virtual void DrawPixel(int32_t x, int32_t y, const TGraphic* graphic) {}
  virtual void StretchDrawPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xSrc, int32_t ySrc,
                                int32_t srcW, int32_t srcH, const TGraphic* graphic) {}
  virtual void Open();
  virtual void Close() {}
  virtual void ReservedOperation();
  virtual void UpdatePage();

 protected:
  [[noreturn]] void Abstract(const char* operation);
  // Makes the page again when it has gone.
  T_Page* EnsurePage();

 private:
  T_Page* page_ = nullptr;                    // a child
  TPageProjection* projection_ = nullptr;     // a child
};

// Draws on a canvas it does not own.
class TCanvasDevice : public TDevice {
  SX_CLASS(TCanvasDevice)
 public:
  bool KeepPage = false;   // while set, a new canvas keeps the page as it is
  double FontAngle = 0;    // degrees, as last given to SetFontAngle
  int32_t CurX = 0;        // the pen as the model line operations see it
  int32_t CurY = 0;

  TCanvas* GetCanvas() { return canvas_; }
  // Takes the canvas; the page follows it unless KeepPage is set.
  virtual void SetCanvas(TCanvas* canvas);

  TBrush* GetBrush() override;
  TFont* GetFont() override;
  TPen* GetPen() override;
  TColor GetPixel(double x, double y) override;
  int64_t GetHandle() override { return canvas_ ? 1 : 0; }
  void SetBrush(const TBrush* brush) override;
  void SetFont(const TFont* font) override;
  void SetPen(const TPen* pen) override;
  void SetPixel(double x, double y, TColor color) override;
  void SetVisible(bool visible) override {}
  TColor GetTextColor() override;
  void SetTextColor(TColor color) override;
  // Fills the clip rectangle (with UseClip) or the canvas with the page colour.
  void Clear() override;
  void FillBox(const TBoxRecord& box) override;
  void FrameBox(const TBoxRecord& box) override;
  void SetFontAngle(double degrees) override;
  void LineTo(double x, double y) override;
  void MoveTo(double x, double y) override;
  void LineToPixel(int32_t x, int32_t y) override;
  void MoveToPixel(int32_t x, int32_t y) override;
  void BuildRings(TElement* entity, std::vector<TPoint>& points, std::vector<int>& counts, int32_t& byteSize,
                  int32_t& ringCount) override;
  // The visible runs of the entity's line, cut segment by segment.
  void Polyline(TElement* entity) override;
  void Polygon(TElement* entity) override;
  void PolyPolygon(TElement* entity) override;
  void Rectangle(double x1, double y1, double x2, double y2) override;
  void TextOut(const std::string& text, double x, double y) override;
  void TextOutPixel(int32_t x, int32_t y, const std::string& text) override;
  int32_t TextHeight(const std::string& text) override;
  int32_t TextWidth(const std::string& text) override;
  double TextHeightModel(const std::string& text) override;
  double TextWidthModel(const std::string& text) override;
  void Draw(const TGraphic* graphic, double x, double y) override;
  // The whole graphic into the box whose top-left corner is (X, Y), W to the
  // right and H downwards; the source arguments are not used.
  void StretchDraw(int32_t xSrc, int32_t ySrc, double x, double y, double w, double h, int32_t srcW,
                   int32_t srcH, const TGraphic* graphic) override;
  void DrawPixel(int32_t x, int32_t y, const TGraphic* graphic) override;
  void StretchDrawPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t xSrc, int32_t ySrc, int32_t srcW,
                        int32_t srcH, const TGraphic* graphic) override;
  void Open() override { Clear(); }
  // Page and clip rectangle from the canvas, resolution from its pixels per inch.
  void UpdatePage() override;

 protected:
  // The model point projected, turned by the projection's angle first.
  TPoint ProjectRotated(double x, double y);
  // The entity's pixel ring, cut to the clip rectangle; MinPointNo as given.
  std::vector<TPoint> BuildRing(TRectEntity* entity, int32_t minPointNo);
  TRect StretchRect(double x, double y, double w, double h);

 private:
  TCanvas* canvas_ = nullptr;  // not owned
};

// Draws into a bitmap, owned or not.
class TBitmapDevice : public TCanvasDevice {
  SX_CLASS(TBitmapDevice)
 public:
  ~TBitmapDevice() override;

  bool OwnsBitmap = false;  // the device frees the bitmap it holds

  TBitmap* GetBitmap() { return bitmap_; }
  // Frees the bitmap held before when it is owned, and draws on the new one.
  void SetBitmap(TBitmap* bitmap);

 private:
  TBitmap* bitmap_ = nullptr;
};

// A tool bound to a device; its Scale is the device's.
class TDeviceTool : public TTechnology {
  SX_CLASS(TDeviceTool)
 public:
  TDevice* GetDevice();
  void SetDevice(TDevice* device);
  // The bound device's projection scale; 0 without a device.
  double GetScale();
  // Ignored without a device.
  void SetScale(double value);

 private:
  int32_t deviceRef_ = 0;  // reference number: not owned
};

void RegisterDeviceClasses();
