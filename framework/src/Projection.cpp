/*
 * Converts between model coordinates and page pixels. Setup takes a centre, a scale and a page,
 * and derives from them the model size of a pixel and the model position of pixel 0,0; the
 * conversions use only these derived values. In the page projection the setters for centre, scale
 * and page all go through Setup to keep them in step. Model Y grows upwards and pixel Y downwards,
 * so top and bottom swap in each box conversion. The page is held by reference number and looked
 * up when needed, and it must have a resolution before it is set.
 */
#include "framework/Projection.h"

#include <cmath>
#include <limits>

#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "framework/Page.h"
#include "framework/PlaneGeometry.h"
#include "rtl/Numbers.h"

namespace {

constexpr double kDefaultVirtualScale = 5000;
constexpr double kMaxScale = 1e30;
constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

bool FitsInt32(double value) { return value >= kInt32Min && value <= kInt32Max; }

// Rounded halves to even; false when the result does not fit 32 bits.
bool TryRound32(double value, int32_t& result) {
  if (std::isnan(value)) return false;
  // Rounding precedes the range test: 2147483647.4 becomes 2147483647 and passes, while
  // 2147483647.5 becomes 2147483648 and fails. On failure result is untouched.
  double r = std::nearbyint(value);
  if (!FitsInt32(r)) return false;
  result = static_cast<int32_t>(r);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- TProjection

const TClassInfo& TProjection::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TProjection>("TProjection", &TOwnerElement::StaticClass(), "Page")
      .prop("Scale", &TProjection::GetScale, &TProjection::SetScale)
      .prop("Angle", &TProjection::GetAngle, &TProjection::SetAngle)
      .field("RotateCenter_X", &TProjection::RotateCenter_X)
      .field("RotateCenter_Y", &TProjection::RotateCenter_Y)
      .prop("VirtualScale", &TProjection::GetVirtualScale, &TProjection::SetVirtualScale)
      .prop("Center_X", &TProjection::GetCenter_X, &TProjection::SetCenter_X)
      .prop("Center_Y", &TProjection::GetCenter_Y, &TProjection::SetCenter_Y)
      .read("IsOK", &TProjection::IsOK)
      .read("ModelMinX", &TProjection::GetModelMinX).stored(false)
      .read("ModelMinY", &TProjection::GetModelMinY).stored(false)
      .read("ModelMaxX", &TProjection::GetModelMaxX).stored(false)
      .read("ModelMaxY", &TProjection::GetModelMaxY).stored(false);
  return info;
}

void TProjection::SetAngle(double value) {
  angle_ = value;
  // A rotation centre of exactly 0,0 counts as not chosen and takes the current projection centre.
  // Once set, it does not follow later moves of that centre.
  if (RotateCenter_X == 0 && RotateCenter_Y == 0) {
    RotateCenter_X = centerX_;
    RotateCenter_Y = centerY_;
  }
}

double TProjection::GetVirtualScale() {
  // Zero stands for not set, and the first read stores the default. Saving writes the raw field,
  // so a value never read goes out as 0 and gets the default after loading.
  if (virtualScale_ == 0) virtualScale_ = kDefaultVirtualScale;
  return virtualScale_;
}

// A centre of exactly 0,0 counts as not set. A NaN scale fails too, as both comparisons are then
// false.
bool TProjection::IsOK() { return !(centerX_ == 0 && centerY_ == 0) && scale_ > 0 && scale_ < kMaxScale; }

double TProjection::GetModelMinX() {
  TBoxRecord box;
  GetModelRect(box);
  return box.MinX;
}

double TProjection::GetModelMinY() {
  TBoxRecord box;
  GetModelRect(box);
  return box.MinY;
}

double TProjection::GetModelMaxX() {
  TBoxRecord box;
  GetModelRect(box);
  return box.MaxX;
}

double TProjection::GetModelMaxY() {
  TBoxRecord box;
  GetModelRect(box);
  return box.MaxY;
}

void TProjection::Assign(TElement* source) {
  auto* other = source ? source->As<TProjection>() : nullptr;
  if (!other) return;
  SetCenter(other->centerX_, other->centerY_);
  SetScale(other->scale_);
  virtualScale_ = other->GetVirtualScale();
  // These copies must follow SetCenter and SetScale, which in a page projection recompute the same
  // fields from its own page and would overwrite them. The page, angle and rotation centre are not
  // taken over.
  pixelSizeX_ = other->pixelSizeX_;
  pixelSizeY_ = other->pixelSizeY_;
  pixelSizeMax_ = other->pixelSizeMax_;
  originX_ = other->originX_;
  originY_ = other->originY_;
}

void TProjection::SaveToWriter(TWriter& writer) {
  TOwnerElement::SaveToWriter(writer);
  // The loader below reads the same fields in the same order without any tags, so both lists must
  // change together.
  for (double v : {centerX_, centerY_, scale_, virtualScale_, pixelSizeX_, pixelSizeY_, pixelSizeMax_, originX_})
    writer.WriteRawDouble(v);
}

void TProjection::LoadFromReader(TReader& reader, TEntity* loaded) {
  TOwnerElement::LoadFromReader(reader, loaded);
  for (double* v : {&centerX_, &centerY_, &scale_, &virtualScale_, &pixelSizeX_, &pixelSizeY_, &pixelSizeMax_, &originX_})
    *v = reader.ReadRawDouble();
}

// ---------------------------------------------------------------- TPageProjection

const TClassInfo& TPageProjection::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPageProjection>("TPageProjection", &TProjection::StaticClass(), "Page");
  return info;
}

T_Page* TPageProjection::GetPage() {
  TObject* page = TObject::FromRefNumber(pageRef_);
  return page ? dynamic_cast<T_Page*>(page) : nullptr;
}

void TPageProjection::Setup(double centerX, double centerY, T_Page* page, double scale) {
  // Centre, scale and page are stored before the checks. Without a page, or when the resolution
  // error is thrown, they are already new while pixel sizes and origin keep their former values.
  centerX_ = centerX;
  centerY_ = centerY;
  scale_ = scale;
  pageRef_ = page ? page->RefNumber() : 0;
  if (!page) return;
  int32_t cx, cy;
  if (page->UseClip && page->CenterOnClip) {
    const TRect& c = page->ClipRect;
    // The clip rectangle need not start at 0, so its edge is added to half its size: Left 100 and
    // Right 301 give 100 + 100 = 200.
    cx = c.Left + (c.Right - c.Left) / 2;
    cy = c.Top + (c.Bottom - c.Top) / 2;
  } else {
    const TRect& p = page->PageRect;
    cx = (p.Right - p.Left) / 2;
    cy = (p.Bottom - p.Top) / 2;
  }
  if (page->HRes == 0 || page->VRes == 0) throw EPageResolution("Stránka zařízení nemá nastavené rozlišení.");
  // Model units per pixel: scale 1000 at resolution 100 gives 10.
  pixelSizeX_ = scale / page->HRes;
  pixelSizeY_ = scale / page->VRes;
  pixelSizeMax_ = pixelSizeY_ > pixelSizeX_ ? pixelSizeY_ : pixelSizeX_;
  // Chosen so that the centre pixel maps to the model centre. With 10 units per pixel, centre
  // 5000, 3000 and centre pixel 400, 300, the origin is 5000 - 4000 = 1000 and 3000 + 3000 = 6000,
  // the upper left corner.
  originX_ = centerX - cx * pixelSizeX_;
  originY_ = cy * pixelSizeY_ + centerY;
}

void TPageProjection::SetPage(T_Page* page) { Setup(centerX_, centerY_, page, scale_); }

void TPageProjection::SetCenter(double x, double y) { Setup(x, y, GetPage(), scale_); }

void TPageProjection::SetCenter_X(double value) { Setup(value, centerY_, GetPage(), scale_); }

void TPageProjection::SetCenter_Y(double value) { Setup(centerX_, value, GetPage(), scale_); }

void TPageProjection::SetScale(double value) { Setup(centerX_, centerY_, GetPage(), value); }

void TPageProjection::GetModelRect(TBoxRecord& box) {
  T_Page* page = GetPage();
  TRect r = page ? page->PageRect : TRect{};
  box = PixelRectToModelBox(r);
}

void TPageProjection::GetModelClipRect(TBoxRecord& box) {
  T_Page* page = GetPage();
  if (page && page->UseClip) box = PixelRectToModelBox(page->ClipRect);
  else GetModelRect(box);
}

void TPageProjection::FitToBox(const TBoxRecord& box) {
  T_Page* page = GetPage();
  if (!page || page->HRes == 0 || page->VRes == 0) return;
  double w = box.MaxX - box.MinX;
  double h = box.MaxY - box.MinY;
  // Each quotient is the scale at which the box just fills the page in one direction, and the
  // larger one makes both fit. A box of 2000 by 1000 on 800 by 800 pixels at resolution 100 gives
  // 250 and 125, so 250 is used.
  double a = w / (page->PageRect.Right / page->HRes);
  double b = h / (page->PageRect.Bottom / page->VRes);
  // A page of no extent gives no scale: the projection stays as it was.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  double scale = a > b ? a : b;
  try {
    Setup(box.MinX + w / 2, box.MinY + h / 2, page, scale);
  } catch (const Exception&) {
  }
}

void TPageProjection::SetClipBox(const TBoxRecord& box) {
  // The clip rectangle belongs to the page, so other projections on that page see it as well.
  // UseClip is not switched on here.
  if (T_Page* page = GetPage()) page->ClipRect = ModelBoxToPixelRect(box);
}

int32_t TPageProjection::ModelToPixX(double x) {
  // A zero pixel size, as before a page is set, gives 0 instead of a division by zero.
  if (pixelSizeX_ == 0) return 0;
  return rtl::ClampedRound32((x - originX_) / pixelSizeX_);
}

int32_t TPageProjection::ModelToPixY(double y) {
  if (pixelSizeY_ == 0) return 0;
  return rtl::ClampedRound32((originY_ - y) / pixelSizeY_);
}

// A length that does not fit 32 bits gives 0, unlike a position, which goes through
// ClampedRound32.
int32_t TPageProjection::ModelLengthToPixX(double length) {
  int32_t n = 0;
  if (pixelSizeX_ == 0 || !TryRound32(length / pixelSizeX_, n)) return 0;
  return n;
}

int32_t TPageProjection::ModelLengthToPixY(double length) {
  int32_t n = 0;
  if (pixelSizeY_ == 0 || !TryRound32(length / pixelSizeY_, n)) return 0;
  return n;
}

void TPageProjection::ModelToPixel(double x, double y, int32_t& px, int32_t& py) {
  px = 0;
  py = 0;
  if (pixelSizeX_ == 0 || pixelSizeY_ == 0) return;
  int32_t rx = 0, ry = 0;
  // X is stored before Y is tried: if only Y does not fit, px stays valid and py is 0; if X does
  // not fit, both are 0.
  if (!TryRound32((x - originX_) / pixelSizeX_, rx)) return;
  px = rx;
  if (!TryRound32((originY_ - y) / pixelSizeY_, ry)) return;
  py = ry;
}

TRect TPageProjection::ModelBoxToPixelRect(double minX, double minY, double maxX, double maxY) {
  TRect r;
  // The upper left pixel comes from the smallest X and the largest Y. With origin 1000, 6000 and
  // 10 units per pixel, the box 2000 to 3000 by 4000 to 5000 gives Left 100, Top 100, Right 200,
  // Bottom 200.
  ModelToPixel(minX, maxY, r.Left, r.Top);
  ModelToPixel(maxX, minY, r.Right, r.Bottom);
  return r;
}

void TPageProjection::PixelToModel(double px, double py, double& x, double& y) {
  x = PixToModelX(px);
  y = PixToModelY(py);
}

TBoxRecord TPageProjection::PixelRectToModelBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TBoxRecord box;
  box.MinX = PixToModelX(left);
  box.MinY = PixToModelY(bottom);
  box.MaxX = PixToModelX(right);
  box.MaxY = PixToModelY(top);
  return box;
}

void TPageProjection::RotatePoint(double& x, double& y) {
  if (angle_ == 0) return;
  double dx = x - RotateCenter_X;
  double dy = y - RotateCenter_Y;
  double r = std::sqrt(dx * dx + dy * dy);
  if (r == 0) return;
  // The arguments are swapped on purpose to measure the angle from the Y axis, hence sine for X
  // and cosine for Y below. A positive angle in radians turns clockwise: a point 10 above the
  // centre, turned by pi / 2, ends 10 to its right.
  double t = DirectionAngle(dy, dx);
  double nx = RotateCenter_X + r * std::sin(angle_ + t);
  double ny = RotateCenter_Y + r * std::cos(angle_ + t);
  if (!std::isfinite(nx) || !std::isfinite(ny)) return;
  x = nx;
  y = ny;
}

void TPageProjection::SaveToWriter(TWriter& writer) {
  TProjection::SaveToWriter(writer);
  T_Page* page = GetPage();
  writer.WriteInteger(page ? page->ID : -1);
}

void TPageProjection::LoadFromReader(TReader& reader, TEntity* loaded) {
  TProjection::LoadFromReader(reader, loaded);
  int32_t id = reader.ReadInteger();
  T_Page* page = nullptr;
  // The saved page ID serves as an index into the loaded entity, so the page must already be there
  // when its projection is read. An index out of range or an element of another type counts as no
  // page.
  if (id >= 0 && loaded && id < loaded->GetCount()) {
    TElement* e = loaded->GetElement(id);
    page = e ? e->As<T_Page>() : nullptr;
  }
  if (!page) return;
  try {
    // Runs Setup again, so pixel sizes and origin follow the page's resolution and replace those
    // just read.
    SetPage(page);
  } catch (const EPageResolution&) {
    // The page is kept; the derived values stay as the stream gave them.
  }
}

// Makes both classes available to lookup by name. Call it once: a second call would add a second
// record for each.
void RegisterProjectionClasses() {
  for (const TClassInfo* c : {&TProjection::StaticClass(), &TPageProjection::StaticClass()}) RegisterElementClass(*c);
}
