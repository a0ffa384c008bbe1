#pragma once
// The drawing surface: pen, brush and font, and the drawing operations of a
// bitmap, a printer page or a window. Texts are code page 1250; coordinates are
// device pixels with y growing downwards.
//
// A canvas draws on a Qt paint device through a painter that it opens when it
// first draws, or through a painter that its owner keeps open (the printer for
// a whole job, a window during its paint event). Without either it still
// answers text metrics, so layouts can be measured before a job starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/Types.h"
#include "rtl/DrawStyles.h"

class QPaintDevice;
class QPainter;
class QImage;

// Raster operations of the pen; only bitmaps honour those other than pmCopy.
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMerge, pmMask, pmXor, pmNotXor };
enum TFontPitch { fpDefault, fpVariable, fpFixed };

// Character sets of fonts; texts are code page 1250 whatever the set.
constexpr uint8_t ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, EASTEUROPE_CHARSET = 238;

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; }
  // Device pixels; 0 draws as 1.
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w < 0 ? 0 : w; }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { style_ = s; }
  TPenMode Mode() const { return mode_; }
  void SetMode(TPenMode m) { mode_ = m; }
  void Assign(const TPen& other) { *this = other; }

 private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
  TPenMode mode_ = pmCopy;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  // A colour given to a clear brush makes it solid again.
  void SetColor(TColor c) {
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) { style_ = s; }
  void Assign(const TBrush& other) { *this = other; }

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

// A font: a name of the system (mapped to an installed family), the height in
// pixels of the device it is used on (negative: the character height without
// internal leading, as the size in points gives it), style, colour, character
// set and pitch. The escapement rotates the text; it belongs to the font made
// by SetEscapement only, and any other change gives an unrotated font again.
//
// The font of a control is one of these too: the control listens to OnChange.
// A copy takes the values, never the handler, so a font copied into a record
// or another control does not call back into the control it came from.
class TFont {
 public:
  TFont() = default;
  TFont(const TFont& other);
  // Takes the values as they are (no conversion between resolutions) and keeps
  // this font's handler, which is told when a value changed.
  TFont& operator=(const TFont& other);
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  int Height() const { return height_; }
  void SetHeight(int height);
  // Points at PixelsPerInch: Height = -round(Size * PixelsPerInch / 72).
  int Size() const;
  void SetSize(int size);
  int PixelsPerInch() const { return pixelsPerInch_; }
  // Keeps the height; the size read afterwards follows the new resolution.
  void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi > 0 ? ppi : 96; }
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor c);
  uint8_t Charset() const { return charset_; }
  void SetCharset(uint8_t charset);
  TFontPitch Pitch() const { return pitch_; }
  void SetPitch(TFontPitch pitch);
  // Tenths of a degree, counter-clockwise.
  int Escapement() const { return escapement_; }
  void SetEscapement(int tenths);
  // Copies the font; from a font of another resolution the size is taken, so
  // a screen font keeps its point size on the printer.
  void Assign(const TFont& other);

  // Called after a change of name, height, style, colour, character set,
  // pitch or escapement (not after a change to the same value).
  std::function<void()> OnChange;

 private:
  void CopyValues(const TFont& other);
  bool SameValues(const TFont& other) const;
  void Changed() {
    if (OnChange) OnChange();
  }

  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  int pixelsPerInch_ = 96;
  TFontStyles style_ = 0;
  TColor color_ = clWindowText;
  uint8_t charset_ = DEFAULT_CHARSET;
  TFontPitch pitch_ = fpDefault;
  int escapement_ = 0;
};

class TCanvas;

// A picture that a canvas can draw.
class TGraphic {
 public:
  virtual ~TGraphic() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // The pixels, for the drawing layer.
  virtual const QImage& Image() const = 0;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const TSize&) const = default;
};

class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TFont& Font() const { return font_; }
  TPoint PenPos() const { return penPos_; }

  virtual void MoveTo(int x, int y);
  // A line from the pen position to the point, which becomes the pen position.
  virtual void LineTo(int x, int y);
  // Outline with the pen, inside filled with the brush; x2 and y2 lie outside.
  virtual void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // The rectangle filled with the brush (no outline).
  virtual void FillRect(const TRect& r);
  // A border one pixel wide in the brush colour.
  virtual void FrameRect(const TRect& r);
  virtual void Ellipse(int x1, int y1, int x2, int y2);
  virtual void Polyline(const std::vector<TPoint>& points);
  // Closed and filled with the brush (alternate filling).
  virtual void Polygon(const std::vector<TPoint>& points);
  // Rings one after another in points, counts giving the size of each; the
  // rings overlap alternately (holes). False, drawing nothing, when a ring has
  // fewer than two points or the counts do not match the points.
  virtual bool PolyPolygon(const std::vector<TPoint>& points, const std::vector<int>& counts);
  // Text whose top-left corner is (x, y), on the brush colour unless the brush
  // is clear, rotated by the font's escapement about that corner. The pen
  // moves to the end of the text.
  virtual void TextOut(int x, int y, const std::string& text);
  // TextOut limited to the rectangle, which is first filled with the brush
  // unless the brush is clear.
  virtual void TextRect(const TRect& r, int x, int y, const std::string& text);
  virtual TSize TextExtent(const std::string& text);
  int TextWidth(const std::string& text) { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) { return TextExtent(text).cy; }
  // The graphic with its top-left corner at (x, y), and stretched into r.
  virtual void Draw(int x, int y, const TGraphic& graphic);
  virtual void StretchDraw(const TRect& r, const TGraphic& graphic);
  // Pixels of a bitmap; other surfaces read clNone.
  virtual TColor Pixel(int x, int y);
  virtual void SetPixel(int x, int y, TColor color);

  // The part of the surface that drawing reaches: the device's rectangle, cut
  // down to the clip rectangle when one is set.
  TRect ClipRect() const;
  virtual void SetClipRect(const TRect& r);
  virtual void RemoveClip();
  bool HasClip() const { return hasClip_; }

  // Device capabilities: logical pixels per inch and the surface size in pixels.
  int PixelsPerInchX() const { return pixelsPerInch_; }
  int PixelsPerInchY() const { return pixelsPerInch_; }
  int DeviceWidth() const { return width_; }
  int DeviceHeight() const { return height_; }

  // ---- for the platform layers that own surfaces ----
  // The surface drawn on (not owned), its size and resolution; the font keeps
  // its size in points. nullptr detaches (drawing is then ignored).
  void SetDevice(QPaintDevice* device, int width, int height, int pixelsPerInch);
  // A painter that the owner keeps open on the device (not owned); nullptr
  // returns to painters of the canvas's own.
  void SetPainter(QPainter* painter);
  // Ends the canvas's own painter, so that the device may be changed or read.
  void ReleasePainter();
  // The painter to draw with, opened when needed; nullptr without a device.
  QPainter* Painter();
  // A recording canvas measures without a device.
  void SetMetrics(int width, int height, int pixelsPerInch);
  // How many drawing calls have reached a surface so far (measuring counts
  // none): a printer job can tell whether anything was drawn on it.
  uint64_t DrawCount() const { return drawCount_; }

 private:
  void Prepare(QPainter& p, bool withPen, bool withBrush);
  QImage* DeviceImage() const;

  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_;
  QPaintDevice* device_ = nullptr;
  QPainter* external_ = nullptr;
  std::unique_ptr<QPainter> own_;
  int width_ = 0;
  int height_ = 0;
  int pixelsPerInch_ = 96;
  bool hasClip_ = false;
  TRect clip_;
  uint64_t drawCount_ = 0;
};
