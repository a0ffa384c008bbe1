#pragma once
// Colours, points and rectangles of the drawing layer.
#include <cstdint>

// A colour as the system stores it: 0x00BBGGRR, or a system colour
// (0x80000000 + the number of the system colour).
using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                 clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                 clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0,
                 clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clNone = 0x1FFFFFFF;
// System colours.
constexpr TColor clScrollBar = static_cast<TColor>(0x80000000),
                 clWindow = static_cast<TColor>(0x80000005),
                 clWindowText = static_cast<TColor>(0x80000008),
                 clBtnFace = static_cast<TColor>(0x8000000F),
                 clBtnShadow = static_cast<TColor>(0x80000010),
                 clBtnText = static_cast<TColor>(0x80000012),
                 clBtnHighlight = static_cast<TColor>(0x80000014),
                 cl3DLight = static_cast<TColor>(0x80000016),
                 clInfoBk = static_cast<TColor>(0x80000018);

// The plain 0x00BBGGRR value of a colour: system colours take the values of
// the standard Windows scheme, so that screens and printouts agree.
uint32_t ColorToRGB(TColor color);

constexpr uint8_t GetRValue(uint32_t rgb) { return rgb & 0xFF; }
constexpr uint8_t GetGValue(uint32_t rgb) { return (rgb >> 8) & 0xFF; }
constexpr uint8_t GetBValue(uint32_t rgb) { return (rgb >> 16) & 0xFF; }
constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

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
