#pragma once
// The surface of an output device: its size and clip rectangle in pixels and
// its resolution in pixels per metre.
#include <cstdint>

#include "framework/Element.h"
#include "print/Types.h"

class T_Page : public TOwnerElement {
  SX_CLASS(T_Page)
 public:
  // The first six fields travel as one raw block of 56 bytes in the
  // element-written stream (little-endian, in this order).
  int32_t Reserved = 0;  // kept and streamed only
  TColor Color = 0;      // the background a device is cleared with
  double HRes = 0;       // pixels per metre
  double VRes = 0;
  TRect PageRect;        // the device surface in pixels
  TRect ClipRect;        // where drawing is restricted to with UseClip
  bool UseClip = false;
  // With UseClip, the projection centres on ClipRect instead of PageRect.
  bool CenterOnClip = false;

  static constexpr int kRawSize = 56;

  int32_t GetWidth() { return PageRect.Right - PageRect.Left; }
  int32_t GetHeight() { return PageRect.Bottom - PageRect.Top; }
  double GetHRes() { return HRes; }
  double GetVRes() { return VRes; }

  void SetColor(TColor color) { Color = color; }
  void SetClipRect(const TRect& rect) { ClipRect = rect; }
  void SetResolution(double hRes, double vRes);
  // From another page: everything but Reserved.
  virtual void Assign(TElement* source);

  void LoadFromReader(TReader& reader, TEntity* loaded) override;
  void SaveToWriter(TWriter& writer) override;
};

void RegisterPageClasses();
