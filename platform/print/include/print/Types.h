#pragma once
// Colours, points and rectangles of the drawing layer.
#include <cstdint>

#include "rtl/Colors.h"

// The plain 0x00BBGGRR value of a colour: system colours take the values of
// the standard Windows scheme, so that screens and printouts agree.
uint32_t ColorToRGB(TColor color);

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

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TPoint Point(int x, int y) { return {x, y}; }
