#pragma once
// Vector features: points, texts, polylines, areas with holes, areas whose
// boundary is a chain of lines, and collections of them. Each is a placed
// entity whose coordinates are its children, so ownership, streams, scripts
// and recursors work on geometry unchanged.
//
// A chain of lines (TMultiPolyLineElement, TPolyLineAreaElement) walks each
// child line forwards or backwards; the direction flag of child line i is bit
// (i mod 8) of byte (i div 8) of a byte string, set for forwards. A missing
// byte reads as all flags clear.
#include <cstdint>
#include <string>

#include "framework/RectEntity.h"

class TNerionMessage;
class TAreaElement;

// Message code of a new geometry element to be inserted or appended.
constexpr int32_t kInsertGeometryMessage = 64;

class TGeometry : public TRectEntity {
  SX_CLASS(TGeometry)
 public:
  double Angle = 0;    // for lines the direction of the label
  int32_t GIndex = 0;  // free for the user
  // A view of ID: done is any ID but -1.
  bool GetIsDone() { return ID != -1; }
  void SetIsDone(bool value) { ID = value ? 0 : -1; }

  virtual void HandleInsertMessage(TNerionMessage& message, bool& handled);
  // The element itself when it holds the point, else nil.
  virtual TGeometry* FindAt(double x, double y, double tolerance);

  // Near the absolute reference point, closer than |Tolerance|.
  bool ContainsPoint(double x, double y, double tolerance) override;
  // An unhandled insert message goes to HandleInsertMessage.
  void HandleMessage(TNerionMessage& message, bool& handled) override;
};

// A container of geometry elements of one kind.
class TGeometryString : public TGeometry {
  SX_CLASS(TGeometryString)
 public:
  // Appends the message's Data.
  void HandleInsertMessage(TNerionMessage& message, bool& handled) override;
};

class TPointString : public TGeometryString {
  SX_CLASS(TPointString)
};
class TTextString : public TGeometryString {
  SX_CLASS(TTextString)
};
class TPolyLineString : public TGeometryString {
  SX_CLASS(TPolyLineString)
};
class TAreaString : public TGeometryString {
  SX_CLASS(TAreaString)
};

// A point feature: its box is always the point.
class TPointElement : public TGeometry {
  SX_CLASS(TPointElement)
 public:
  void SetMinX(double value) override;
  void SetMinY(double value) override;
};

class TTextElement : public TGeometry {
  SX_CLASS(TTextElement)
 public:
  std::string Text;
  // In the box; the tolerance does not apply.
  bool ContainsPoint(double x, double y, double tolerance) override;
};

// A sequence of coordinates, its children in order.
class TPolyElement : public TGeometry {
  SX_CLASS(TPolyElement)
 public:
  double GetLastLength();
  double GetAreaProp() { return GetArea(); }
  double GetLengthProp() { return GetLength(); }
  // Puts the reference point (not the box) at half the length and Angle to
  // the direction there.
  void SetRecalculateLabelProps(bool value);

  virtual int32_t GetCoordsCount();
  // The coordinate at Index, nil beyond the end or for a child that is none.
  virtual T2DCoordinate* GetCoord(int index);
  virtual double GetLength();
  // Trapezoid sum over the ring; clockwise rings are positive.
  virtual double GetArea();
  // Appends Source's elements (in order, or from the last when not Forward).
  virtual void AddCoords(TEntity* source, bool forward);

  T2DCoordinate* GetDirectedCoord(int index, bool forward);
  // (0, 0) beyond the end.
  void GetDirectedXY(int index, bool forward, double& x, double& y);
  // The point at Distance along the line and the segment's direction + pi/2;
  // at or beyond the length the last coordinate with angle 0.
  void GetPointAtDistance(double distance, double& x, double& y, double& angle);

 protected:
  // The trapezoid sum of the ring given by GetCoord; a coordinate that cannot
  // be read shows "GetCalculatedArea Error" and ends the sum.
  double RingArea();
};

class TPolyLineElement : public TPolyElement {
  SX_CLASS(TPolyLineElement)
 public:
  // Near a vertex, or near the perpendicular foot on a segment.
  bool ContainsPoint(double x, double y, double tolerance) override;
  // Any segment's box overlaps the box.
  bool IntersectsBox(double minX, double minY, double maxX, double maxY) override;
};

// The direction flags of a chain of lines and the operations on them; the
// chain's entity holds one.
class TLineChain {
 public:
  bool Flag(int index) const;
  void SetFlag(int index, bool forward);
  // Flags from Index on move one place up (insert) or down (removal).
  void ShiftUp(int index);
  void ShiftDown(int index);
  std::string GetHex() const;
  void SetHex(const std::string& hex);

  // The chain's coordinates: each line gives (count - 1) in its direction.
  int32_t CoordsCount(TEntity& chain) const;
  T2DCoordinate* Coord(TEntity& chain, int index) const;
  void AddLine(TRectEntity& chain, TEntity* line, bool forward);
  void InsertLine(TEntity& chain, int index, TEntity* line, bool forward);
  // The new line goes before a forwards sender, after a backwards one.
  void HandleInsert(TEntity& chain, TNerionMessage& message, bool& handled);
  void Removing(TEntity& chain, TElement* element);

 private:
  std::string flags_;
};

// A chain of TPolyLineElement children, each walked forwards or backwards.
class TMultiPolyLineElement : public TPolyLineElement {
  SX_CLASS(TMultiPolyLineElement)
 public:
  std::string GetLinesOriginesHex() const { return chain_.GetHex(); }
  void SetLinesOriginesHex(const std::string& hex) { chain_.SetHex(hex); }
  bool IsForward(int index) const { return chain_.Flag(index); }
  void InsertLine(int index, TPolyLineElement* line, bool forward) { chain_.InsertLine(*this, index, line, forward); }

  int32_t GetCoordsCount() override { return chain_.CoordsCount(*this); }
  T2DCoordinate* GetCoord(int index) override { return chain_.Coord(*this, index); }
  double GetLength() override;
  // Appends one line and sets its flag.
  void AddCoords(TEntity* line, bool forward) override { chain_.AddLine(*this, line, forward); }
  void HandleInsertMessage(TNerionMessage& message, bool& handled) override;
  bool ContainsPoint(double x, double y, double tolerance) override;
  TGeometry* FindAt(double x, double y, double tolerance) override;
  void SetElementToRemove(TElement* element) override;

 private:
  TLineChain chain_;
};

// A closed ring (the last coordinate joined to the first) with optional holes.
class TAreaElement : public TPolyElement {
  SX_CLASS(TAreaElement)
 public:
  ~TAreaElement() override;

  bool IsHole = false;
  double FixedArea = 0;
  uint8_t FixedAreaIndex = 0;

  TRectEntity* GetHoles() const { return holes_; }
  // Keeps the entity (freeing one held before); a THolesEntity learns its area.
  void SetHoles(TRectEntity* holes);
  double GetSavedArea() const { return savedArea_; }
  double GetFixedAreaProp() { return GetFixedArea(); }
  int32_t GetFixedAreaIndexProp() { return GetFixedAreaIndex(); }
  bool GetSameFAIProp() { return GetSameFAI(); }
  // For a hole, the area whose holes entity holds it.
  TAreaElement* GetHoleOwnerArea();
  // The area of the own ring, remembered as SavedArea.
  double GetWholeArea();

  void AddHole(TAreaElement* hole);
  TAreaElement* HoleAt(double x, double y);
  bool ContainsXYWithHoles(double x, double y);

  virtual double GetFixedArea() { return FixedArea; }
  virtual int32_t GetFixedAreaIndex() { return FixedAreaIndex; }
  virtual bool GetSameFAI() { return true; }
  virtual bool ContainsXY(double x, double y);

  // The ring's area less the holes, keeping the ring's sign.
  double GetArea() override;
  bool ContainsPoint(double x, double y, double tolerance) override;
  void Mark() override;

 private:
  TRectEntity* holes_ = nullptr;  // owned
  double savedArea_ = 0;
};

// An area made of area parts, its children.
class TMultiAreaElement : public TAreaElement {
  SX_CLASS(TMultiAreaElement)
 public:
  double GetArea() override;
  double GetFixedArea() override;
  int32_t GetFixedAreaIndex() override;
  bool GetSameFAI() override;
  bool ContainsPoint(double x, double y, double tolerance) override;
  TGeometry* FindAt(double x, double y, double tolerance) override;
};

// An area whose boundary is a chain of TPolyLineElement children.
class TPolyLineAreaElement : public TAreaElement {
  SX_CLASS(TPolyLineAreaElement)
 public:
  std::string GetLinesOriginesHex() const { return chain_.GetHex(); }
  void SetLinesOriginesHex(const std::string& hex) { chain_.SetHex(hex); }
  bool IsForward(int index) const { return chain_.Flag(index); }
  void InsertLine(int index, TPolyLineElement* line, bool forward) { chain_.InsertLine(*this, index, line, forward); }

  // A new area whose ring is the chain (the caller owns it).
  TAreaElement* ToAreaElement();
  // ToAreaElement with the fixed area and the holes that are chains too.
  TAreaElement* ToAreaWithHoles();

  int32_t GetCoordsCount() override { return chain_.CoordsCount(*this); }
  T2DCoordinate* GetCoord(int index) override { return chain_.Coord(*this, index); }
  void AddCoords(TEntity* line, bool forward) override { chain_.AddLine(*this, line, forward); }
  void HandleInsertMessage(TNerionMessage& message, bool& handled) override;
  bool ContainsXY(double x, double y) override;
  void SetElementToRemove(TElement* element) override;

 private:
  TLineChain chain_;
};

// The container of an area's holes.
class THolesEntity : public TRectEntity {
  SX_CLASS(THolesEntity)
 public:
  TAreaElement* GetOwnerArea() const;
  void SetOwnerArea(TAreaElement* area);

 private:
  int32_t ownerAreaRef_ = 0;
};

void RegisterGeometryClasses();
