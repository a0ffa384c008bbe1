#pragma once
// Points and rectangles of the drawing and user-interface layers (colours
// are the runtime's, rtl/Colors.h).
#include <cstdint>

#include "rtl/Colors.h"

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

// A rectangle whose right and bottom edges lie just outside it.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect&) const = default;
};

// Placement of a text in its box: controls on forms and on printed layouts.
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TPoint Point(int x, int y) { return {x, y}; }
