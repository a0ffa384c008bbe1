/*
 * Draws lines, shapes, texts and pictures with Qt, using the pen, brush, font and clip kept in the
 * canvas. A drawing call asks Painter() for a painter, which is opened on the device at first need
 * and stays open until ReleasePainter; without a surface there is none and nothing is drawn.
 * Prepare then sets the painter's state from the canvas's own values, so no call depends on what
 * the one before left behind. Fonts and text widths come from one process-wide cache, which makes
 * measuring and drawing agree.
 */
#include "print/Canvas.h"

#include <QtCore/QLineF>
#include <QtCore/QRect>
#include <QtGui/QBrush>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QPolygon>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "QtSupport.h"
#include "print/GuiApplication.h"
#include "rtl/Files.h"
#include "rtl/FontMap.h"
#include "rtl/Numbers.h"

namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
  // A zero divisor gives -1 rather than a fault. Below, the product is formed in double, so it
  // cannot overflow an int.
  if (c == 0) return -1;
  return static_cast<int>(rtl::RoundHalfAway(static_cast<double>(a) * b / c));
}

}  // namespace

// ---- TFont ----

TFont::TFont(const TFont& other) { CopyValues(other); }

// Takes over the other font's resolution along with its height, unlike Assign, and reports a
// change only when some value differs.
TFont& TFont::operator=(const TFont& other) {
  if (this != &other && !SameValues(other)) {
    CopyValues(other);
    Changed();
  }
  return *this;
}

// Does not call Changed; that is left to the callers. A value added to the font belongs here and
// in SameValues, or assignments will lose it or miss its change.
void TFont::CopyValues(const TFont& o) {
  name_ = o.name_;
  height_ = o.height_;
  pixelsPerInch_ = o.pixelsPerInch_;
  style_ = o.style_;
  color_ = o.color_;
  charset_ = o.charset_;
  pitch_ = o.pitch_;
  escapement_ = o.escapement_;
}

bool TFont::SameValues(const TFont& o) const {
  return name_ == o.name_ && height_ == o.height_ && pixelsPerInch_ == o.pixelsPerInch_ &&
         style_ == o.style_ && color_ == o.color_ && charset_ == o.charset_ && pitch_ == o.pitch_ &&
         escapement_ == o.escapement_;
}

// Setting the name, height, style, character set or pitch also turns the text level again, even
// when the value itself stays the same. The escapement therefore has to be set after these; the
// colour does not touch it.
void TFont::SetName(std::string name) {
  if (name == name_ && escapement_ == 0) return;
  name_ = std::move(name);
  escapement_ = 0;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_ && escapement_ == 0) return;
  height_ = height;
  escapement_ = 0;
  Changed();
}

// A negative height gives a positive size: -13 at 96 pixels per inch is -9.75, rounded to -10, so
// the size is 10. A positive (cell) height gives a negative size.
int TFont::Size() const { return -MulDiv(height_, 72, pixelsPerInch_); }

// Size 10 at 96 pixels per inch is 13.33 pixels, so the height becomes -13.
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, pixelsPerInch_, 72)); }

void TFont::SetStyle(TFontStyles style) {
  if (style == style_ && escapement_ == 0) return;
  style_ = style;
  escapement_ = 0;
  Changed();
}

void TFont::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void TFont::SetCharset(uint8_t charset) {
  if (charset == charset_ && escapement_ == 0) return;
  charset_ = charset;
  escapement_ = 0;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (pitch == pitch_ && escapement_ == 0) return;
  pitch_ = pitch;
  escapement_ = 0;
  Changed();
}

// In tenths of a degree, counterclockwise: 900 makes the text run upwards.
void TFont::SetEscapement(int tenths) {
  if (tenths == escapement_) return;
  escapement_ = tenths;
  Changed();
}

// Takes the other font's look but keeps this font's resolution, so that a font from the screen can
// be given to a printer's canvas.
void TFont::Assign(const TFont& other) {
  if (this == &other) return;
  TFont before(*this);
  int ppi = pixelsPerInch_;
  CopyValues(other);
  pixelsPerInch_ = ppi;
  // Converts through the point size: -13 at 96 pixels per inch is size 10, which at 600 becomes
  // -83. With equal resolutions the copied height stays, free of a second rounding.
  if (ppi != other.pixelsPerInch_) height_ = -MulDiv(other.Size(), ppi, 72);
  if (!SameValues(before)) Changed();
}

namespace print {

QString ToQPath(const std::string& path) {
  return QString::fromStdString(rtl::LocalPath(path));
}

namespace {

QFont BuildQFont(const TFont& font) {
  QFont q(QString::fromStdString(rtl::MapFontFamily(font.Name())));
  // Unhinted outlines and no kerning: widths are the same on every surface.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  q.setStyleStrategy(QFont::PreferOutline);
  int height = font.Height();
  // Height 0 asks for a default, taken as 8 points: 11 pixels at 96 per inch.
  if (height == 0) height = -MulDiv(8, font.PixelsPerInch(), 72);
  int pixels = -height;
  if (height > 0) {
    // A positive height is the whole cell: find the character height that fills it.
    q.setPixelSize(1000);
    // Measured at a large size so that rounding hardly matters. If the cell is 1150 high at 1000
    // pixels, a wanted cell of 20 gives 17.39, so 17 pixels.
    QFontMetricsF fm(q);
    pixels = static_cast<int>(std::lround(height * 1000.0 / std::max(1.0, fm.height())));
  }
  // Qt accepts only pixel sizes above zero.
  q.setPixelSize(std::max(1, pixels));
  q.setBold((font.Style() & fsBold) != 0);
  q.setItalic((font.Style() & fsItalic) != 0);
  q.setUnderline((font.Style() & fsUnderline) != 0);
  q.setStrikeOut((font.Style() & fsStrikeOut) != 0);
  if (font.Pitch() == fpFixed) q.setFixedPitch(true);
  return q;
}

// What makes the Qt font of a font: colour, character set and escapement do not.
struct FontKey {
  // These must cover each value that BuildQFont reads; one left out would make two different fonts
  // share an entry.
  std::string name;
  int height, pixelsPerInch;
  TFontStyles style;
  TFontPitch pitch;
  bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
  size_t operator()(const FontKey& k) const {
    size_t h = std::hash<std::string>()(k.name);
    for (int v : {k.height, k.pixelsPerInch, static_cast<int>(k.style), static_cast<int>(k.pitch)})
      h = h * 1000003u ^ std::hash<int>()(v);
    return h;
  }
};

// A text as drawn: the Qt string and its advance rounded once.
struct MeasuredText {
  QString text;
  int width;
};

// A Qt font with its cell metrics, and the texts measured in it so far.
struct MeasuredFont {
  // The metrics are built from the font member and both numbers from the metrics, so the members
  // must stay declared in this order.
  explicit MeasuredFont(const QFont& qfont)
      : font(qfont),
        metrics(font),
        height(static_cast<int>(std::lround(metrics.ascent() + metrics.descent()))),
        ascent(static_cast<int>(std::lround(metrics.ascent()))) {}
  QFont font;
  QFontMetricsF metrics;
  // The sum is rounded, not its parts: 14.4 plus 3.4 gives 18, where separate rounding would give
  // 17.
  int height;  // ascent plus descent, rounded once
  int ascent;
  std::unordered_map<std::string, MeasuredText> texts;
};

// Fonts and text widths are asked for again and again (every row of a
// printout measures and draws the same captions in the same few fonts), and
// building a Qt font or shaping a text costs far more than looking it up.
// The answers depend on nothing but the font's values, the text and the
// installed fonts, so they are kept for the whole run, as the application is.
class FontCache {
 public:
  // Created on first use and never deleted, so objects destroyed at program exit can still
  // measure, and no cached Qt font outlives its turn in the order of static destruction.
  static FontCache& Instance() {
    static FontCache* cache = new FontCache;
    return *cache;
  }

  // The font's entry; stays valid for the whole run.
  MeasuredFont& Font(const TFont& font) {
    std::lock_guard lock(mutex_);
    FontKey key{font.Name(), font.Height(), font.PixelsPerInch(), font.Style(), font.Pitch()};
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
      // The entry lies behind a pointer and is never erased, so the reference handed out survives
      // the map's growth and the end of the lock.
      it = fonts_.emplace(std::move(key), std::make_unique<MeasuredFont>(BuildQFont(font))).first;
    }
    return *it->second;
  }

  // The text (code page 1250) in the font, measured once.
  MeasuredText Text(MeasuredFont& font, const std::string& text) {
    // The result is returned as a copy because a later call may clear the font's list. The mutex
    // is not recursive, so Font must not be called while it is held here.
    std::lock_guard lock(mutex_);
    auto it = font.texts.find(text);
    if (it != font.texts.end()) return it->second;
    // A bound on what one font keeps: a run printing many different texts
    // starts the font's list again rather than growing without end.
    if (font.texts.size() >= kTextsPerFont) font.texts.clear();
    QString s = print::ToQString(text);
    // The advance of the whole string is rounded, so the widths of a text's parts need not add up
    // to the width of the text.
    MeasuredText measured{s, static_cast<int>(std::lround(font.metrics.horizontalAdvance(s)))};
    font.texts.emplace(text, measured);
    return measured;
  }

 private:
  // 65536 texts for each font; the number of fonts is not bounded.
  static constexpr size_t kTextsPerFont = 1 << 16;
  std::mutex mutex_;
  std::unordered_map<FontKey, std::unique_ptr<MeasuredFont>, FontKeyHash> fonts_;
};

}  // namespace

// Carries neither colour nor escapement; whoever draws with the font has to apply them to the
// painter.
QFont ToQFont(const TFont& font) { return FontCache::Instance().Font(font).font; }

}  // namespace print

using print::ToQColor;
using print::ToQString;
using print::FontCache;
using print::MeasuredFont;
using print::MeasuredText;

namespace {

QPen MakePen(const TPen& pen) {
  // Either setting leaves shapes without an outline, while their filling is still drawn.
  if (pen.Style() == psClear || pen.Mode() == pmNop) return QPen(Qt::NoPen);
  QColor color = ToQColor(pen.Color());
  if (pen.Mode() == pmBlack) color = Qt::black;
  if (pen.Mode() == pmWhite) color = Qt::white;
  // Qt would take width 0 as a line that ignores scaling, so the least width is 1.
  int width = std::max(1, pen.Width());
  QPen q(color, width);
  // Wide pens draw solid, whatever their style, and with round ends.
  if (width == 1) {
    switch (pen.Style()) {
      case psDash: q.setStyle(Qt::DashLine); break;
      case psDot: q.setStyle(Qt::DotLine); break;
      case psDashDot: q.setStyle(Qt::DashDotLine); break;
      case psDashDotDot: q.setStyle(Qt::DashDotDotLine); break;
      default: break;
    }
    // Flat ends keep dashes and dots at their length; longer ends would eat into the gaps.
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
  } else {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

// The hatched styles paint only their lines, and what lies between them shows through. Styles not
// named here fill solid.
QBrush MakeBrush(const TBrush& brush) {
  QColor color = ToQColor(brush.Color());
  switch (brush.Style()) {
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(color, Qt::HorPattern);
    case bsVertical: return QBrush(color, Qt::VerPattern);
    case bsFDiagonal: return QBrush(color, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(color, Qt::BDiagPattern);
    case bsCross: return QBrush(color, Qt::CrossPattern);
    case bsDiagCross: return QBrush(color, Qt::DiagCrossPattern);
    default: return QBrush(color);
  }
}

// These combine with the pixels already there: a shape drawn twice with pmXor or pmNot leaves the
// picture as it was. pmBlack and pmWhite fall to the default because MakePen has already settled
// their colour.
QPainter::CompositionMode Composition(TPenMode mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// Passes width and height, not the far corner: {2, 3, 10, 8} becomes 8 x 5 pixels, columns 2 to 9.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Lets callers give any two opposite corners: (10, 8) and (2, 3) become {2, 3, 10, 8}.
TRect Normalized(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

QPolygon ToQPolygon(const TPoint* points, size_t count) {
  QPolygon poly(static_cast<int>(count));
  for (size_t i = 0; i < count; ++i) poly.setPoint(static_cast<int>(i), points[i].X, points[i].Y);
  return poly;
}

}  // namespace

// ---- TCanvas ----

TCanvas::TCanvas() { print::EnsureGuiApplication(); }

TCanvas::~TCanvas() { ReleasePainter(); }

// The old painter ends while the old device is still set, so the caller must keep that device
// alive until this call. A null device is allowed and turns drawing off.
void TCanvas::SetDevice(QPaintDevice* device, int width, int height, int pixelsPerInch) {
  ReleasePainter();
  device_ = device;
  SetMetrics(width, height, pixelsPerInch);
}

void TCanvas::SetMetrics(int width, int height, int pixelsPerInch) {
  width_ = width;
  height_ = height;
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  // Going from 96 to 600 pixels per inch, a height of -13 is read as size 10 and set again as -83.
  // SetSize also makes the font level, so an escapement has to be set after the change of
  // resolution.
  if (pixelsPerInch != pixelsPerInch_) {
    // The font keeps its size in points on the new surface.
    int size = font_.Size();
    font_.SetPixelsPerInch(pixelsPerInch);
    font_.SetSize(size);
    pixelsPerInch_ = pixelsPerInch;
  }
}

// A painter given here is used before the canvas's own and stays the caller's: it is not ended or
// deleted. Null goes back to painting on the device. The own painter is ended first because Qt
// allows one active painter on a device.
void TCanvas::SetPainter(QPainter* painter) {
  if (painter) ReleasePainter();
  external_ = painter;
}

// Completes what was drawn on the device; a painter from SetPainter is left alone. Pen, font and
// clip live in the canvas, so the next drawing call opens a new painter and nothing is lost.
void TCanvas::ReleasePainter() {
  if (own_) {
    if (own_->isActive()) own_->end();
    own_.reset();
  }
}

// Null means there is nothing to draw on, and callers skip their drawing. The count goes up each
// time a painter is handed out, even if the caller then draws nothing.
QPainter* TCanvas::Painter() {
  if (external_) {
    ++drawCount_;
    return external_;
  }
  if (own_) {
    ++drawCount_;
    return own_.get();
  }
  if (!device_ || width_ <= 0 || height_ <= 0) return nullptr;
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(device_)) return nullptr;
  // Kept only after begin succeeded, so a device that refused is tried again at the next call.
  own_ = std::move(painter);
  ++drawCount_;
  return own_.get();
}

// Null for a device that is not an image, such as a PDF page; the type check is what makes the
// cast valid.
QImage* TCanvas::DeviceImage() const {
  if (device_ && device_->devType() == QInternal::Image) return static_cast<QImage*>(device_);
  return nullptr;
}

// Sets pen, brush, mode and clip anew each time, so changes to the canvas take effect at the next
// drawing call. The pen's mode goes for the whole painter, so on a bitmap fillings follow it too.
void TCanvas::Prepare(QPainter& p, bool withPen, bool withBrush) {
  p.setRenderHint(QPainter::Antialiasing, false);
  // Pictures go to PDF pages as they are, not recompressed with losses.
  p.setRenderHint(QPainter::LosslessImageRendering, true);
  p.setPen(withPen ? MakePen(pen_) : QPen(Qt::NoPen));
  p.setBrush(withBrush ? MakeBrush(brush_) : QBrush(Qt::NoBrush));
  // Raster operations exist on bitmaps only.
  p.setCompositionMode(DeviceImage() ? Composition(pen_.Mode()) : QPainter::CompositionMode_SourceOver);
  // The painter stays open between calls and would otherwise keep an earlier clip.
  if (hasClip_)
    p.setClipRect(ToQRect(clip_));
  else
    p.setClipping(false);
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  if (QPainter* p = Painter()) {
    Prepare(*p, true, false);
    p->drawLine(penPos_.X, penPos_.Y, x, y);
  }
  // The position moves even without a surface, so lines drawn later start where they should.
  penPos_ = {x, y};
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QPainter* p = Painter();
  if (!p) return;
  TRect r = Normalized(x1, y1, x2, y2);
  if (r.IsEmpty()) return;
  Prepare(*p, true, true);
  // Qt draws the outline one pixel beyond the given width and height. For {0, 0, 10, 5} the size
  // passed is 9 x 4, which puts a thin outline on columns 0 to 9 and rows 0 to 4.
  p->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TCanvas::FillRect(const TRect& r) {
  QPainter* p = Painter();
  if (!p || r.IsEmpty() || brush_.Style() == bsClear) return;
  Prepare(*p, false, true);
  // No pixel is taken off here, as a fill covers exactly the rectangle's own pixels.
  p->fillRect(ToQRect(r), MakeBrush(brush_));
}

void TCanvas::FrameRect(const TRect& r) {
  QPainter* p = Painter();
  if (!p || r.IsEmpty() || brush_.Style() == bsClear) return;
  Prepare(*p, false, true);
  // The frame is drawn with the brush, one device pixel thick inside the rectangle: for {0, 0, 10,
  // 5} the lower strip is row 4 and the right one column 9.
  QBrush b = MakeBrush(brush_);
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QPainter* p = Painter();
  if (!p) return;
  TRect r = Normalized(x1, y1, x2, y2);
  if (r.IsEmpty()) return;
  Prepare(*p, true, true);
  p->drawEllipse(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  QPainter* p = Painter();
  if (!p || points.size() < 2) return;
  Prepare(*p, true, false);
  p->drawPolyline(ToQPolygon(points.data(), points.size()));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  QPainter* p = Painter();
  if (!p || points.size() < 2) return;
  Prepare(*p, true, true);
  // Parts that the outline encloses twice stay unfilled, such as the middle of a five-pointed
  // star.
  p->drawPolygon(ToQPolygon(points.data(), points.size()), Qt::OddEvenFill);
}

// The counts cut the points into consecutive polygons: {4, 3} needs exactly 7 points. False means
// wrong arguments and nothing drawn; sound arguments give true even when there is no surface.
bool TCanvas::PolyPolygon(const std::vector<TPoint>& points, const std::vector<int>& counts) {
  if (counts.empty()) return false;
  size_t total = 0;
  for (int n : counts) {
    if (n < 2) return false;
    total += static_cast<size_t>(n);
  }
  if (total != points.size()) return false;
  QPainter* p = Painter();
  if (!p) return true;
  // All polygons go into one path, so that one lying inside another becomes a hole. Drawn singly,
  // the inner one would be filled over.
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  size_t at = 0;
  for (int n : counts) {
    path.addPolygon(QPolygonF(ToQPolygon(points.data() + at, static_cast<size_t>(n))));
    // A polygon added to a path stays open, and its outline would lack the edge back to the first
    // point.
    path.closeSubpath();
    at += static_cast<size_t>(n);
  }
  Prepare(*p, true, true);
  p->drawPath(path);
  return true;
}

// Needs no surface, so texts can be measured before a page exists. The height is that of the
// font's cell whatever the text, and the escapement is not taken into account.
TSize TCanvas::TextExtent(const std::string& text) {
  FontCache& cache = FontCache::Instance();
  MeasuredFont& font = cache.Font(font_);
  return {cache.Text(font, text).width, font.height};
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  FontCache& cache = FontCache::Instance();
  MeasuredFont& font = cache.Font(font_);
  MeasuredText measured = cache.Text(font, text);
  if (QPainter* p = Painter()) {
    Prepare(*p, false, false);
    // Turned text is drawn in its own coordinates; level text where it
    // stands, so that a page's text leaves the drawing state as it was (each
    // change of that state is written into a PDF page again).
    const bool turned = font_.Escapement() != 0;
    QPoint at(x, y);
    if (turned) {
      p->save();
      p->translate(x, y);
      // Qt turns clockwise for positive angles, hence the sign: an escapement of 900 becomes -90
      // degrees.
      p->rotate(-font_.Escapement() / 10.0);
      at = QPoint(0, 0);
    }
    // A solid brush is the text's background, as the system's printouts expect.
    if (brush_.Style() == bsSolid)
      p->fillRect(QRect(at.x(), at.y(), measured.width, font.height), ToQColor(brush_.Color()));
    p->setFont(font.font);
    p->setPen(ToQColor(font_.Color()));
    // Qt places text by its baseline while x and y name the top of the cell, so the ascent is
    // added.
    p->drawText(QPoint(at.x(), at.y() + font.ascent), measured.text);
    if (turned) p->restore();
  }
  // The position moves on by the measured width whether or not there was a surface, so it can be
  // relied on for the next text.
  penPos_ = {x + measured.width, y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  QPainter* p = Painter();
  if (!p) return;
  Prepare(*p, false, false);
  p->save();
  // Narrows the canvas's clip rather than replacing it; without one the painter may still have an
  // old region, which must not count. The restore at the end undoes this.
  p->setClipRect(ToQRect(r), hasClip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  // The background fills the whole rectangle, not just the text's cell as in TextOut. It comes
  // before the move to (x, y), because r is in canvas coordinates.
  if (brush_.Style() == bsSolid) p->fillRect(ToQRect(r), ToQColor(brush_.Color()));
  FontCache& cache = FontCache::Instance();
  MeasuredFont& font = cache.Font(font_);
  p->translate(x, y);
  if (font_.Escapement() != 0) p->rotate(-font_.Escapement() / 10.0);
  p->setFont(font.font);
  p->setPen(ToQColor(font_.Color()));
  p->drawText(QPoint(0, font.ascent), cache.Text(font, text).text);
  p->restore();
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  QPainter* p = Painter();
  if (!p || graphic.Empty()) return;
  Prepare(*p, false, false);
  // Pictures are laid over what is there, whatever mode the pen has.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(QPoint(x, y), graphic.Image());
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
  QPainter* p = Painter();
  if (!p || graphic.Empty() || r.IsEmpty()) return;
  Prepare(*p, false, false);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The picture is stretched to fill the rectangle, without keeping its proportions.
  p->drawImage(ToQRect(r), graphic.Image());
}

// Only an image can be read back. Other devices, and points outside the image or the clip, give
// clNone.
TColor TCanvas::Pixel(int x, int y) {
  const QImage* image = DeviceImage();
  if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height()) return clNone;
  if (hasClip_ && (x < clip_.Left || y < clip_.Top || x >= clip_.Right || y >= clip_.Bottom)) return clNone;
  QColor c = image->pixelColor(x, y);
  return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  QPainter* p = Painter();
  if (!p) return;
  Prepare(*p, false, false);
  // The pixel takes the colour as given, whatever the pen's mode; the clip set by Prepare still
  // applies.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->setPen(QPen(ToQColor(color), 1));
  p->drawPoint(x, y);
}

// The part of the surface that can be drawn on: a clip of {80, 10, 120, 60} on 100 x 50 pixels
// gives {80, 10, 100, 50}. A clip wholly outside gives a rectangle of zeros, not one with its
// edges crossed.
TRect TCanvas::ClipRect() const {
  TRect r{0, 0, width_, height_};
  if (hasClip_) {
    r.Left = std::max(r.Left, clip_.Left);
    r.Top = std::max(r.Top, clip_.Top);
    r.Right = std::min(r.Right, clip_.Right);
    r.Bottom = std::min(r.Bottom, clip_.Bottom);
    if (r.IsEmpty()) r = {};
  }
  return r;
}

// Replaces an earlier clip instead of narrowing it, and reaches the painter at the next drawing
// call.
void TCanvas::SetClipRect(const TRect& r) {
  clip_ = r;
  hasClip_ = true;
}

void TCanvas::RemoveClip() { hasClip_ = false; }
