#pragma once
// The map from model coordinates (metres, Y up) to device pixels (Y down) at
// a scale around a centre. Scale is the denominator (5000 for 1:5000): model
// metres per metre of device surface.
#include <cstdint>

#include "framework/Element.h"
#include "framework/RectEntity.h"
#include "print/Types.h"
#include "rtl/Exception.h"

class T_Page;

// A projection asked to work on a page that has no resolution.
class EPageResolution : public Exception {
 public:
  using Exception::Exception;
};

class TProjection : public TOwnerElement {
  SX_CLASS(TProjection)
 public:
  double RotateCenter_X = 0;
  double RotateCenter_Y = 0;

  double GetAngle() { return angle_; }
  // A rotation centre still at (0, 0) moves to the current centre.
  void SetAngle(double value);
  double GetCenter_X() { return centerX_; }
  double GetCenter_Y() { return centerY_; }
  double GetScale() { return scale_; }
  // Reading 0 sets and answers 5000.
  double GetVirtualScale();
  void SetVirtualScale(double value) { virtualScale_ = value; }
  double GetPixelSizeX() const { return pixelSizeX_; }
  double GetPixelSizeY() const { return pixelSizeY_; }
  double GetPixelSizeMax() const { return pixelSizeMax_; }
  double GetOriginX() const { return originX_; }
  double GetOriginY() const { return originY_; }
  // The centre is set (not (0, 0)) and 0 < Scale < 1e30.
  bool IsOK();
  double GetModelMinX();
  double GetModelMinY();
  double GetModelMaxX();
  double GetModelMaxY();

  virtual void GetModelRect(TBoxRecord& box) = 0;
  virtual void GetModelClipRect(TBoxRecord& box) = 0;
  virtual void SetCenter(double x, double y) = 0;
  virtual void SetCenter_X(double value) = 0;
  virtual void SetCenter_Y(double value) = 0;
  virtual void SetScale(double value) = 0;
  virtual void FitToBox(const TBoxRecord& box) = 0;
  virtual void SetClipBox(const TBoxRecord& box) = 0;

  // Centre and scale through the setters, then the virtual scale, the pixel
  // sizes and the origins; the angle and the rotation centre stay.
  virtual void Assign(TElement* source);
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

  static constexpr int kRawSize = 64;

 protected:
  double angle_ = 0;
  double centerX_ = 0;
  double centerY_ = 0;
  double scale_ = 0;
  double virtualScale_ = 0;
  double pixelSizeX_ = 0;
  double pixelSizeY_ = 0;
  double pixelSizeMax_ = 0;
  double originX_ = 0;
  double originY_ = 0;
};

class TPageProjection : public TProjection {
  SX_CLASS(TPageProjection)
 public:
  T_Page* GetPage();

  void GetModelRect(TBoxRecord& box) override;
  void GetModelClipRect(TBoxRecord& box) override;
  void SetCenter(double x, double y) override;
  void SetCenter_X(double value) override;
  void SetCenter_Y(double value) override;
  void SetScale(double value) override;
  // Centre and scale that fit the box onto the page; a page that cannot take
  // it (no resolution) leaves the projection as it was.
  void FitToBox(const TBoxRecord& box) override;
  // The page's ClipRect becomes the box in pixels.
  void SetClipBox(const TBoxRecord& box) override;
  void SetPage(T_Page* page);
  // The one place where the pixel sizes and the origins are derived. Centre,
  // scale and page are stored first; without a page nothing more is done, and
  // a page without resolution raises EPageResolution.
  void Setup(double centerX, double centerY, T_Page* page, double scale);

  double PixToModelX(double px) { return px * pixelSizeX_ + originX_; }
  double PixToModelY(double py) { return originY_ - py * pixelSizeY_; }
  // Rounded halves to even after clamping into 32 bits; 0 for a pixel size of
  // 0 or a value that is no number.
  int32_t ModelToPixX(double x);
  int32_t ModelToPixY(double y);
  // 0 for a pixel size of 0 or a length that does not fit 32 bits.
  int32_t ModelLengthToPixX(double length);
  int32_t ModelLengthToPixY(double length);
  double PixLengthToModel(int32_t n) { return n * pixelSizeMax_; }
  // Without clamping: (0, 0) for a pixel size of 0; a result that does not fit
  // 32 bits stops the conversion, leaving the part not yet computed at 0.
  void ModelToPixel(double x, double y, int32_t& px, int32_t& py);
  TRect ModelBoxToPixelRect(double minX, double minY, double maxX, double maxY);
  TRect ModelBoxToPixelRect(const TBoxRecord& box) {
    return ModelBoxToPixelRect(box.MinX, box.MinY, box.MaxX, box.MaxY);
  }
  void PixelToModel(double px, double py, double& x, double& y);
  TBoxRecord PixelRectToModelBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
  TBoxRecord PixelRectToModelBox(const TRect& r) { return PixelRectToModelBox(r.Left, r.Top, r.Right, r.Bottom); }
  // Turns the point by Angle (clockwise with Y up) about the rotation centre;
  // nothing at an angle of exactly 0.
  void RotatePoint(double& x, double& y);

  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 private:
  int32_t pageRef_ = 0;  // reference number of the page: not owned
};

void RegisterProjectionClasses();
