#pragma once
// The model plane: coordinates, boxes and placed entities.
//
// Model units are metres and the Y axis points up. A placed entity
// (TRectEntity) is an entity with a bounding box and a reference point given
// relative to the box (0 = left or bottom edge, 0.5 = centre, 1 = right or top
// edge). Shifting the box keeps the relative position of the reference point;
// changing the relative position keeps the absolute one, so that a label
// aligned "LEFT" at a point and switched to "RIGHT" ends with its right edge
// on that point.
#include <cstdint>
#include <string>

#include "framework/Element.h"
#include "rtl/Colors.h"
#include "rtl/DrawStyles.h"

// A box as a plain record (for callers that do not need an element).
struct TBoxRecord {
  double MinX = 0;
  double MinY = 0;
  double MaxX = 0;
  double MaxY = 0;
};

// An abstract point; it keeps no coordinates of its own.
class TCoordinate : public TElement {
  SX_CLASS(TCoordinate)
 public:
  uint8_t CS = 0;  // coordinate-system number, kept and streamed only

  virtual double GetX() { return -1; }
  virtual double GetY() { return -1; }
  virtual double GetZ() { return -1; }
  virtual void SetX(double) {}
  virtual void SetY(double) {}
  virtual void SetZ(double) {}
  // A new coordinate of the same class with the same X, Y, Z and CS.
  virtual TCoordinate* Clone();
  virtual void GetBounds(TBoxRecord& box);

  TElement* CreateEnvelope() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;
};

// X and Y; in the element-written stream two raw little-endian doubles, X first.
class T2DCoordinate : public TCoordinate {
  SX_CLASS(T2DCoordinate)
 public:
  T2DCoordinate() = default;
  T2DCoordinate(double x, double y) : x_(x), y_(y) {}

  double GetX() override { return x_; }
  double GetY() override { return y_; }
  void SetX(double value) override { x_ = value; }
  void SetY(double value) override { y_ = value; }
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 private:
  double x_ = 0;
  double y_ = 0;
};

class T3DCoordinate : public T2DCoordinate {
  SX_CLASS(T3DCoordinate)
 public:
  T3DCoordinate() = default;
  T3DCoordinate(double x, double y, double z) : T2DCoordinate(x, y), z_(z) {}

  double GetZ() override { return z_; }
  void SetZ(double value) override { z_ = value; }
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 private:
  double z_ = 0;
};

// An axis-parallel box held as two corners it owns. The empty box runs from
// (1e30, 1e30) to (-1e30, -1e30), so that the first point grown into it
// becomes both corners.
class TRectangle : public TElement {
  SX_CLASS(TRectangle)
 public:
  TRectangle();
  ~TRectangle() override;

  double GetMinX() { return Min()->GetX(); }
  double GetMinY() { return Min()->GetY(); }
  double GetMaxX() { return Max()->GetX(); }
  double GetMaxY() { return Max()->GetY(); }
  void SetMinX(double value) { Min()->SetX(value); }
  void SetMinY(double value) { Min()->SetY(value); }
  void SetMaxX(double value) { Max()->SetX(value); }
  void SetMaxY(double value) { Max()->SetY(value); }
  double GetWidth() { return GetMaxX() - GetMinX(); }
  double GetHeight() { return GetMaxY() - GetMinY(); }
  void SetWidth(double value) { SetMaxX(GetMinX() + value); }
  void SetHeight(double value) { SetMaxY(GetMinY() + value); }

  void Reset();
  bool IsValid();
  void GetCenter(double& x, double& y);
  void GrowToPoint(double x, double y);
  // Grows to the other box's corners; an invalid other box changes nothing.
  void GrowToRectangle(TRectangle* other);
  void Offset(double dx, double dy);
  // The box, 10 model units larger on every side.
  TBoxRecord GetInflatedBox();

  virtual TRectangle* Clone();
  // From another rectangle: the four bounds.
  virtual void Assign(TElement* source);
  int32_t GetSize() override;
  TElement* CreateEnvelope() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 private:
  T2DCoordinate* Min();
  T2DCoordinate* Max();
  T2DCoordinate* min_ = nullptr;
  T2DCoordinate* max_ = nullptr;
};

// An entity placed in the model plane by its box and reference point.
class TRectEntity : public TOwnerEntity {
  SX_CLASS(TRectEntity)
 public:
  ~TRectEntity() override;

  int32_t Index = 0;  // free for the user of the entity

  // Bounds, read and written on the box as they are.
  double GetMinX() { return GetRectangle()->GetMinX(); }
  double GetMinY() { return GetRectangle()->GetMinY(); }
  double GetMaxX() { return GetRectangle()->GetMaxX(); }
  double GetMaxY() { return GetRectangle()->GetMaxY(); }
  void SetMaxX(double value) { GetRectangle()->SetMaxX(value); }
  void SetMaxY(double value) { GetRectangle()->SetMaxY(value); }
  bool IsValid() { return GetRectangle()->IsValid(); }
  // The extent; exactly 0 reads 0.00001 so that dividing by it never fails.
  double GetWidth();
  double GetHeight();
  // Keeps the left (bottom) edge and the absolute reference point.
  void SetWidth(double value);
  void SetHeight(double value);
  double GetCenterX();
  double GetCenterY();
  // The absolute reference point; setting it moves the box (an invalid box
  // collapses onto the value).
  double GetX();
  double GetY();
  void SetX(double value);
  void SetY(double value);
  double GetRelRefX() { return GetRefCoordinate()->GetX(); }
  double GetRelRefY() { return GetRefCoordinate()->GetY(); }
  // Keeps the absolute reference point; the box moves around it.
  void SetRelRefX(double value);
  void SetRelRefY(double value);
  double GetDeltaRefX() { return GetRelRefX() * GetWidth(); }
  double GetDeltaRefY() { return GetRelRefY() * GetHeight(); }
  void SetDeltaRefX(double value);
  void SetDeltaRefY(double value);
  double GetAbsRefX() { return GetX(); }
  double GetAbsRefY() { return GetY(); }
  // Moves the reference point, not the box.
  void SetAbsRefX(double value);
  void SetAbsRefY(double value);
  std::string GetHorizAllign();
  void SetHorizAllign(const std::string& value);
  std::string GetVertAllign();
  void SetVertAllign(const std::string& value);
  int32_t GetRefPosition();
  void SetDeltaX(double value) { GetRectangle()->Offset(value, 0); }
  void SetDeltaY(double value) { GetRectangle()->Offset(0, value); }
  void SetUpdateNoReset(bool value);
  void SetUpdateByElement(TElement* element) { GrowBy(element); }

  // Both relative values at once; the absolute reference point stays.
  void SetRelRef(double x, double y);
  // Grows the box by the element, then appends it as a child.
  void AddAndGrow(TElement* element);
  bool IsInsideBox(double minX, double minY, double maxX, double maxY);
  bool ContainsBox(double minX, double minY, double maxX, double maxY);

  virtual void SetMinX(double value);
  virtual void SetMinY(double value);
  virtual void SetRefPosition(int32_t value);
  virtual TRectangle* GetRectangle();
  // Frees the old box and keeps the given one.
  virtual void SetRectangle(TRectangle* rectangle);
  virtual T2DCoordinate* GetRefCoordinate();
  // Frees the old reference point and keeps the given one (nil: a new (0, 0)
  // on the next access); the box stays where it is.
  virtual void SetRefCoordinate(T2DCoordinate* coordinate);
  // Box tests include the borders; the tolerance is for geometry elements.
  virtual bool IntersectsBox(double minX, double minY, double maxX, double maxY);
  virtual bool ContainsCoordinate(TCoordinate* coordinate, double tolerance);
  virtual bool ContainsPoint(double x, double y, double tolerance);
  // Grows the box by every child in order, without resetting it first.
  virtual void UpdateByChildren();
  virtual void Recalculate();

  // From another placed entity: Index and a copy of its box.
  virtual void Assign(TElement* source);
  int32_t GetSize() override;
  TElement* CreateEnvelope() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;

 protected:
  // A coordinate grows the box to its point, a placed entity to its valid
  // box; anything else is ignored.
  void GrowBy(TElement* element);
  // Moves the box so that the reference point keeps its place when its
  // relative position changes.
  void ShiftAroundReference(double dx, double dy);

 private:
  TRectangle* rectangle_ = nullptr;
  T2DCoordinate* reference_ = nullptr;
};

// A box to be drawn.
class TDrawRectangle : public TRectEntity {
  SX_CLASS(TDrawRectangle)
 public:
  TColor PenColor = clBlack;
  TPenStyle PenStyle = psSolid;
  double PenWidth = 0;
  TColor BrushColor = clBlack;
  TBrushStyle BrushStyle = bsSolid;

  TElement* CreateEnvelope() override;
};

// A text placed in the model; its box height is the text height.
class TText : public TRectEntity {
  SX_CLASS(TText)
 public:
  std::string Text;
  double Orientation = 0;
  TColor Color = clBlack;
  std::string FontName;
  TFontStyles FontStyle = 0;
  uint8_t Charset = 0;

  // Applies the current height again; the children do not size a text.
  void UpdateByChildren() override;
  TElement* CreateEnvelope() override;
  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;
};

// Holds one selected element by its reference number: an element freed
// meanwhile is simply no longer held.
class TSelectedElement : public TRectEntity {
  SX_CLASS(TSelectedElement)
 public:
  std::string GetSelectName();
  TElement* Selected() const;
  void Select(TElement* element);

 private:
  int32_t selectedRef_ = 0;
};

void RegisterRectEntityClasses();
