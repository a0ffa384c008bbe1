#pragma once
// Pen, brush and font styles as the system stores them in model files and
// forms: the drawing layer paints with them, the framework's placed entities
// keep them without drawing anything.
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Object.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

template <>
struct rtl::EnumNames<TPenStyle> {
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> names{"psSolid", "psDash", "psDot", "psDashDot",
                                                "psDashDotDot", "psClear", "psInsideFrame"};
    return names;
  }
};

template <>
struct rtl::EnumNames<TBrushStyle> {
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> names{"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                                "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"};
    return names;
  }
};
