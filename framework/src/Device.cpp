/*
 * Turns drawing requests given in model coordinates into pixel calls on a canvas. The base device
 * holds a page and a projection as child elements and throws for the operations it leaves to
 * subclasses. The canvas device sends coordinates through the projection, limits lines and areas
 * to the page's clip rectangle, and does nothing visible while no canvas is attached. The bitmap
 * device only supplies the canvas of a bitmap, so it shares that whole path. Attaching a canvas
 * refreshes the page and projection unless KeepPage is set, so it should come before drawing. The
 * device tool reaches a device through a reference number and exposes its scale.
 */
#include "framework/Device.h"

#include <memory>

#include "framework/CanvasText.h"
#include "framework/Clipping.h"
#include "framework/NerionClasses.h"
#include "print/Bitmap.h"
#include "rtl/System.h"

namespace {

// Rings of one area: the outer ring and its holes.
constexpr int32_t kMaxRings = 10001;

// The entity of holes an area publishes as "Holes", when it has one.
TEntity* HolesOf(TElement* entity) {
  // The holes are found through the published property, so this code needs no knowledge of the
  // concrete area class. A missing, unreadable or non-class property gives null, as does a value
  // that is not a TEntity.
  const TPropInfo* prop = entity->ClassType().FindProp("Holes");
  if (!prop || !prop->Readable() || prop->Kind != rtl::tkClass) return nullptr;
  TObject* holes = rtl::AsObject(prop->Get(*entity));
  return holes ? dynamic_cast<TEntity*>(holes) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TDevice

const TClassInfo& TDevice::StaticClass() {
  return rtl::PlainClassInfo<TDevice>("TDevice", TOwnerEntity::StaticClass(), "Device");
}

TDevice::TDevice() {
  // The page goes in first and so takes index 0 among the children; EnsurePage puts a replacement
  // back at that same place.
  page_ = new T_Page;
  SetNextElement(page_);
  projection_ = new TPageProjection;
  SetNextElement(projection_);
}

// Builds texts such as "Abstract Error (TDevice.Clear)". It must not return: GetHandle relies on
// the throw, having no return value of its own.
void TDevice::Abstract(const char* operation) {
  throw EAbstractError("Abstract Error (" + ClassName() + "." + operation + ")");
}

T_Page* TDevice::EnsurePage() {
  // IndexOf compares pointers without reading through them, so this test works even when the page
  // was removed from the children and page_ is left over.
  if (!page_ || IndexOf(page_) < 0) {
    page_ = new T_Page;
    InsertElement(0, page_);
  }
  return page_;
}

int64_t TDevice::GetHandle() { Abstract("GetHandle"); }
void TDevice::SetVisible(bool) { Abstract("SetVisible"); }
void TDevice::Clear() { Abstract("Clear"); }
void TDevice::WriteText(const std::string&) { Abstract("WriteText"); }
void TDevice::WriteLine(const std::string&) { Abstract("WriteLine"); }
void TDevice::Open() { Abstract("Open"); }
void TDevice::ReservedOperation() { Abstract("ReservedOperation"); }
void TDevice::UpdatePage() { Abstract("UpdatePage"); }

// The width is a model length, converted with the horizontal scale. Anything that comes out below
// one pixel is raised to 1, so a thin line stays visible at small scales.
void TDevice::SetPenWidth(double width) {
  TPen* pen = GetPen();
  if (!pen) return;
  int32_t pixels = projection_->ModelLengthToPixX(width);
  pen->SetWidth(pixels < 1 ? 1 : pixels);
}

// Only resets the outputs. The canvas version calls this first, so callers get empty lists and
// zero counts when nothing is built.
void TDevice::BuildRings(TElement* entity, std::vector<TPoint>& points, std::vector<int>& counts, int32_t& byteSize,
                         int32_t& ringCount) {
  points.clear();
  counts.clear();
  byteSize = 0;
  ringCount = 0;
}

// ---------------------------------------------------------------- TCanvasDevice

const TClassInfo& TCanvasDevice::StaticClass() {
  return rtl::PlainClassInfo<TCanvasDevice>("TCanvasDevice", TDevice::StaticClass(), "Device");
}

void TCanvasDevice::SetCanvas(TCanvas* canvas) {
  canvas_ = canvas;
  // With KeepPage set, the page keeps its own rectangle and resolution instead of taking those of
  // the canvas. Detaching with null leaves the page as it was.
  if (canvas_ && !KeepPage) UpdatePage();
}

void TCanvasDevice::UpdatePage() {
  T_Page* page = EnsurePage();
  if (!canvas_) return;
  TRect r = canvas_->ClipRect();
  page->PageRect = r;
  page->ClipRect = r;
  // Dots per inch become dots per metre, an inch being 25.4 mm: 96 gives 96 * 1000 / 25.4, about
  // 3779.5.
  page->HRes = canvas_->PixelsPerInchX() * 1000 / 25.4;
  page->VRes = canvas_->PixelsPerInchY() * 1000 / 25.4;
  TPageProjection* p = GetProjection();
  // Centre and scale are passed back unchanged, so the view stays where it was while the
  // projection takes in the new page measures.
  p->Setup(p->GetCenter_X(), p->GetCenter_Y(), page, p->GetScale());
}

// These getters hand out the canvas's own objects, not copies, so changes made through them act on
// later drawing. Callers must expect null while no canvas is attached.
TBrush* TCanvasDevice::GetBrush() { return canvas_ ? &canvas_->Brush() : nullptr; }
TFont* TCanvasDevice::GetFont() { return canvas_ ? &canvas_->Font() : nullptr; }
TPen* TCanvasDevice::GetPen() { return canvas_ ? &canvas_->Pen() : nullptr; }

void TCanvasDevice::SetBrush(const TBrush* brush) {
  if (canvas_ && brush) canvas_->Brush().Assign(*brush);
}

void TCanvasDevice::SetFont(const TFont* font) {
  if (canvas_ && font) canvas_->Font().Assign(*font);
}

void TCanvasDevice::SetPen(const TPen* pen) {
  if (canvas_ && pen) canvas_->Pen().Assign(*pen);
}

// A result of 0 is also what a device without a canvas returns, so it can't be told apart from a
// pixel of colour 0.
TColor TCanvasDevice::GetPixel(double x, double y) {
  if (!canvas_) return 0;
  return canvas_->Pixel(GetProjection()->ModelToPixX(x), GetProjection()->ModelToPixY(y));
}

void TCanvasDevice::SetPixel(double x, double y, TColor color) {
  if (canvas_) canvas_->SetPixel(GetProjection()->ModelToPixX(x), GetProjection()->ModelToPixY(y), color);
}

TColor TCanvasDevice::GetTextColor() { return canvas_ ? canvas_->Font().Color() : 0; }

void TCanvasDevice::SetTextColor(TColor color) {
  if (canvas_) canvas_->Font().SetColor(color);
}

void TCanvasDevice::Clear() {
  if (!canvas_) return;
  T_Page* page = GetPage();
  // The brush is not put back afterwards: the canvas is left with a solid brush in the page
  // colour.
  canvas_->Brush().SetColor(page->Color);
  canvas_->Brush().SetStyle(bsSolid);
  canvas_->FillRect(page->UseClip ? page->ClipRect : canvas_->ClipRect());
}

void TCanvasDevice::FillBox(const TBoxRecord& box) {
  if (canvas_) canvas_->FillRect(GetProjection()->ModelBoxToPixelRect(box));
}

void TCanvasDevice::FrameBox(const TBoxRecord& box) {
  if (canvas_) canvas_->FrameRect(GetProjection()->ModelBoxToPixelRect(box));
}

void TCanvasDevice::SetFontAngle(double degrees) {
  ::SetFontAngle(canvas_, degrees);
  // The angle is recorded here even while no canvas is attached.
  FontAngle = degrees;
}

// Rotation happens in model space, before the conversion to pixels, and works on the by-value x
// and y. LineTo and MoveTo come through here; Rectangle, TextOut and the pixel access convert
// their points without turning them.
TPoint TCanvasDevice::ProjectRotated(double x, double y) {
  TPageProjection* p = GetProjection();
  if (p->GetAngle() != 0) p->RotatePoint(x, y);
  return {p->ModelToPixX(x), p->ModelToPixY(y)};
}

// CurX and CurY hold the logical pen position in pixels, before clipping, while the canvas has its
// own position. A segment is drawn whole, drawn in part, or skipped, and the logical position
// normally moves to its end in each case.
void TCanvasDevice::LineTo(double x, double y) {
  if (!canvas_) return;
  TPoint to = ProjectRotated(x, y);
  // A segment that shrinks to a single pixel position is dropped; the position is already right.
  if (to.X == CurX && to.Y == CurY) return;
  T_Page* page = GetPage();
  bool inside = true, needsClip = false;
  if (page->UseClip) TrivialTest(page->ClipRect, CurX, CurY, to.X, to.Y, inside, needsClip);
  if (inside) {
    CurX = to.X;
    CurY = to.Y;
    canvas_->LineTo(to.X, to.Y);
  } else if (needsClip) {
    bool visible = false;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    try {
      ClipLine(page->ClipRect, CurX, CurY, to.X, to.Y, visible, x1, y1, x2, y2);
    } catch (const EClipRange&) {
      // When the coordinates are out of range for clipping, the segment is given up. CurX and CurY
      // stay at the old point and the canvas is moved there too, so the next LineTo starts from
      // it.
      canvas_->MoveTo(CurX, CurY);
      return;
    }
    // The unclipped end is kept, so the next segment has its true direction. With a clip range of
    // 0 to 100, a level line from -50 to 150 is drawn only across the rectangle, yet the next one
    // starts at 150.
    CurX = to.X;
    CurY = to.Y;
    if (visible) {
      // The canvas may still stand at an earlier point, as skipped segments don't move it, so the
      // visible part needs its own starting move.
      canvas_->MoveTo(x1, y1);
      canvas_->LineTo(x2, y2);
    }
  } else {
    CurX = to.X;
    CurY = to.Y;
  }
}

void TCanvasDevice::MoveTo(double x, double y) {
  if (!canvas_) return;
  TPoint to = ProjectRotated(x, y);
  CurX = to.X;
  CurY = to.Y;
  canvas_->MoveTo(to.X, to.Y);
}

// The pixel variants neither clip nor touch CurX and CurY. Call MoveTo before returning to LineTo,
// which measures from those two fields.
void TCanvasDevice::LineToPixel(int32_t x, int32_t y) {
  if (canvas_) canvas_->LineTo(x, y);
}

void TCanvasDevice::MoveToPixel(int32_t x, int32_t y) {
  if (canvas_) canvas_->MoveTo(x, y);
}

namespace {

// The buffer of one entity as the device sees it: turned by the projection's
// angle (on a copy), converted and limited to the page's clip rectangle.
class TRingSource {
 public:
  TRingSource(TPageProjection* projection, T_Page* page, TRectEntity* entity, int32_t minPointNo) {
    TRectEntity* source = entity;
    // The turned points go into a temporary entity, so the caller's coordinates stay untouched.
    // Children that are not T2DCoordinate are left out of the copy.
    if (projection->GetAngle() != 0) {
      rotated_ = std::make_unique<TRectEntity>();
      for (TElement* child : entity->Items()) {
        auto* c = child ? child->As<T2DCoordinate>() : nullptr;
        if (!c) continue;
        double x = c->GetX(), y = c->GetY();
        projection->RotatePoint(x, y);
        rotated_->AddAndGrow(new T2DCoordinate(x, y));
      }
      source = rotated_.get();
    }
    // The buffer receives the same limit twice: as a model box, and as the pixel rectangle it was
    // derived from.
    TBoxRecord clipBox = projection->PixelRectToModelBox(page->ClipRect);
    buffer_.SetMinX(clipBox.MinX);
    buffer_.SetMinY(clipBox.MinY);
    buffer_.SetMaxX(clipBox.MaxX);
    buffer_.SetMaxY(clipBox.MaxY);
    buffer_.SetClipRect(page->ClipRect);
    buffer_.SetProjection(projection);
    buffer_.MinPointNo = minPointNo;
    // The entity is handed over last, once the projection, limits and minimum point count are in
    // place. Polyline reads the points straight after construction, without calling Clip.
    buffer_.SetRectEntity(source);
  }
  TBorderBuffer& Buffer() { return buffer_; }

 private:
  // Declared before the buffer so that it is destroyed after it: the buffer was given a pointer to
  // this entity.
  std::unique_ptr<TRectEntity> rotated_;
  TBorderBuffer buffer_;
};

}  // namespace

// Gives the clipped pixel ring of one closed area. Callers take an empty result to mean that there
// is nothing to draw.
std::vector<TPoint> TCanvasDevice::BuildRing(TRectEntity* entity, int32_t minPointNo) {
  TRingSource source(GetProjection(), GetPage(), entity, minPointNo);
  source.Buffer().Clip();
  return source.Buffer().TakePoints();
}

void TCanvasDevice::Polyline(TElement* entity) {
  auto* e = entity ? entity->As<TRectEntity>() : nullptr;
  if (!canvas_ || !e) return;
  TRingSource source(GetProjection(), GetPage(), e, 2);
  TBorderBuffer& buffer = source.Buffer();
  if (buffer.Points().empty()) return;
  if (buffer.EntityInsideClipBox()) {
    canvas_->Polyline(buffer.Points());
    return;
  }
  // An open line can leave the clip rectangle and come back. Each visible run is drawn by itself,
  // so no stroke joins the exit point to the next entry point.
  for (const std::vector<TPoint>& run : ClipPolyline(buffer.GetClipRect(), buffer.Points())) canvas_->Polyline(run);
}

void TCanvasDevice::Polygon(TElement* entity) {
  auto* e = entity ? entity->As<TRectEntity>() : nullptr;
  if (!canvas_ || !e) return;
  std::vector<TPoint> points = BuildRing(e, 3);
  if (!points.empty()) canvas_->Polygon(points);
}

// Rings are laid end to end in one point list, with counts telling where each stops. An outer ring
// of 4 points and one hole of 3 give 7 points, counts 4 and 3, and ringCount 2.
void TCanvasDevice::BuildRings(TElement* entity, std::vector<TPoint>& points, std::vector<int>& counts,
                               int32_t& byteSize, int32_t& ringCount) {
  TDevice::BuildRings(entity, points, counts, byteSize, ringCount);
  auto* e = entity ? entity->As<TRectEntity>() : nullptr;
  if (!e) return;
  auto add = [&](std::vector<TPoint> ring) {
    counts.push_back(static_cast<int>(ring.size()));
    points.insert(points.end(), ring.begin(), ring.end());
    ++ringCount;
  };
  std::vector<TPoint> outer = BuildRing(e, 3);
  // Holes mean nothing without the outer ring, so an area clipped away entirely leaves the outputs
  // at their reset values.
  if (outer.empty()) return;
  add(std::move(outer));
  if (TEntity* holes = HolesOf(e)) {
    for (TElement* child : holes->Items()) {
      // The outer ring is already counted here, so at most 10000 holes are taken; further ones are
      // dropped silently.
      if (ringCount >= kMaxRings) break;
      auto* hole = child ? child->As<TRectEntity>() : nullptr;
      if (!hole) continue;
      std::vector<TPoint> ring = BuildRing(hole, 3);
      if (!ring.empty()) add(std::move(ring));
    }
  }
  byteSize = static_cast<int32_t>(points.size()) * TBorderBuffer::kPointSize;
}

void TCanvasDevice::PolyPolygon(TElement* entity) {
  if (!canvas_ || !entity) return;
  TEntity* holes = HolesOf(entity);
  // Without holes the plain polygon call is enough and the ring lists need not be built.
  if (!holes || holes->GetCount() == 0) {
    Polygon(entity);
    return;
  }
  std::vector<TPoint> points;
  std::vector<int> counts;
  int32_t byteSize = 0, ringCount = 0;
  BuildRings(entity, points, counts, byteSize, ringCount);
  // An area wholly outside the clip rectangle leaves nothing to draw.
  if (ringCount == 0) return;
  // A refusal by the canvas is signalled by a beep only; the caller is not told.
  if (!canvas_->PolyPolygon(points, counts)) rtl::Beep();
}

void TCanvasDevice::Rectangle(double x1, double y1, double x2, double y2) {
  if (!canvas_) return;
  TPageProjection* p = GetProjection();
  canvas_->Rectangle(p->ModelToPixX(x1), p->ModelToPixY(y1), p->ModelToPixX(x2), p->ModelToPixY(y2));
}

void TCanvasDevice::TextOut(const std::string& text, double x, double y) {
  TextOutPixel(GetProjection()->ModelToPixX(x), GetProjection()->ModelToPixY(y), text);
}

// Takes pixel coordinates as they are, with no rotation and no test against the page's clip
// rectangle.
void TCanvasDevice::TextOutPixel(int32_t x, int32_t y, const std::string& text) {
  if (!canvas_) return;
  // Transparent: the background stays, whatever the brush.
  TBrush brush = canvas_->Brush();
  canvas_->Brush().SetStyle(bsClear);
  canvas_->TextOut(x, y, text);
  canvas_->Brush().Assign(brush);
}

int32_t TCanvasDevice::TextHeight(const std::string& text) { return canvas_ ? canvas_->TextHeight(text) : 0; }
int32_t TCanvasDevice::TextWidth(const std::string& text) { return canvas_ ? canvas_->TextWidth(text) : 0; }

// Text is measured in canvas pixels with the current font, then scaled back, so the model size
// depends on both font and projection. Without a canvas the measured length is 0.
double TCanvasDevice::TextHeightModel(const std::string& text) {
  return GetProjection()->PixLengthToModel(TextHeight(text));
}

double TCanvasDevice::TextWidthModel(const std::string& text) {
  return GetProjection()->PixLengthToModel(TextWidth(text));
}

void TCanvasDevice::Draw(const TGraphic* graphic, double x, double y) {
  if (canvas_ && graphic)
    canvas_->Draw(GetProjection()->ModelToPixX(x), GetProjection()->ModelToPixY(y), *graphic);
}

// The corner is converted as a position but the size as a length. A given width thus has the same
// pixel width wherever it stands, which rounding two corners separately would not ensure. The
// image extends towards larger pixel y from the given point.
TRect TCanvasDevice::StretchRect(double x, double y, double w, double h) {
  TPageProjection* p = GetProjection();
  TRect r;
  r.Left = p->ModelToPixX(x);
  r.Top = p->ModelToPixY(y);
  r.Right = r.Left + p->ModelLengthToPixX(w);
  r.Bottom = r.Top + p->ModelLengthToPixY(h);
  return r;
}

void TCanvasDevice::StretchDraw(int32_t, int32_t, double x, double y, double w, double h, int32_t, int32_t,
                                const TGraphic* graphic) {
  if (canvas_ && graphic) canvas_->StretchDraw(StretchRect(x, y, w, h), *graphic);
}

void TCanvasDevice::DrawPixel(int32_t x, int32_t y, const TGraphic* graphic) {
  if (canvas_ && graphic) canvas_->Draw(x, y, *graphic);
}

void TCanvasDevice::StretchDrawPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t, int32_t, int32_t, int32_t,
                                     const TGraphic* graphic) {
  // The canvas wants edges, not a size: x = 10 with w = 30 gives a right edge of 40.
  if (canvas_ && graphic) canvas_->StretchDraw({x, y, x + w, y + h}, *graphic);
}

// ---------------------------------------------------------------- TBitmapDevice

const TClassInfo& TBitmapDevice::StaticClass() {
  return rtl::PlainClassInfo<TBitmapDevice>("TBitmapDevice", TCanvasDevice::StaticClass(), "Device");
}

TBitmapDevice::~TBitmapDevice() {
  if (OwnsBitmap) delete bitmap_;
}

// OwnsBitmap first decides the fate of the bitmap being replaced and afterwards applies to the new
// one, so mind its value on both sides of the call. Setting the same bitmap again doesn't delete
// it.
void TBitmapDevice::SetBitmap(TBitmap* bitmap) {
  if (OwnsBitmap && bitmap_ && bitmap_ != bitmap) delete bitmap_;
  bitmap_ = bitmap;
  SetCanvas(bitmap ? &bitmap->Canvas() : nullptr);
}

// ---------------------------------------------------------------- TDeviceTool

const TClassInfo& TDeviceTool::StaticClass() {
  // The scale lives in the device's projection, so it is not stored with the tool.
  static const TClassInfo info = rtl::ClassBuilder<TDeviceTool>("TDeviceTool", &TTechnology::StaticClass(), "Device")
      .prop("Scale", &TDeviceTool::GetScale, &TDeviceTool::SetScale).stored(false);
  return info;
}

// The tool keeps a number instead of a pointer and looks the device up on each call. Number 0
// stands for no device, and an object of another kind also gives null.
TDevice* TDeviceTool::GetDevice() {
  TObject* device = TObject::FromRefNumber(deviceRef_);
  return device ? dynamic_cast<TDevice*>(device) : nullptr;
}

void TDeviceTool::SetDevice(TDevice* device) { deviceRef_ = device ? device->RefNumber() : 0; }

double TDeviceTool::GetScale() {
  TDevice* device = GetDevice();
  return device ? device->GetProjection()->GetScale() : 0;
}

void TDeviceTool::SetScale(double value) {
  if (TDevice* device = GetDevice()) device->GetProjection()->SetScale(value);
}

void RegisterDeviceClasses() { RegisterElementClass(TDeviceTool::StaticClass()); }
