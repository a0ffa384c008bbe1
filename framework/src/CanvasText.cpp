/*
 * Places text on a canvas by its measured size, and turns layout positions and font angles into
 * whole device units.
 */
#include "framework/CanvasText.h"

#include <cmath>
#include <limits>

#include "print/Canvas.h"
#include "rtl/Numbers.h"

namespace {

// The layout area is 28.6 units wide and 20 high, stretched over the given extent: x = 14.3 on an
// extent of 1000 gives pixel 500.
constexpr double kLayoutWidth = 28.6;
constexpr double kLayoutHeight = 20;

int32_t RoundClamped(double value) {
  // NaN passes both range tests below, and converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  if (value < lo) value = lo;
  if (value > hi) value = hi;
  return static_cast<int32_t>(rtl::RoundHalfEven(value));
}

}  // namespace

int32_t LayoutToPixelsX(int32_t extent, double x) { return RoundClamped(x / kLayoutWidth * extent); }

int32_t LayoutToPixelsY(int32_t extent, double y) { return RoundClamped(y / kLayoutHeight * extent); }

void TextOutRight(TCanvas* canvas, int32_t right, int32_t y, const std::string& text) {
  if (!canvas) return;
  canvas->TextOut(right - canvas->TextWidth(text), y, text);
}

// Leaves a gap as wide as "I" in the current font: right 200, text 50 and "I" 4 wide start the
// text at 146.
void TextOutRightPadded(TCanvas* canvas, int32_t right, int32_t y, const std::string& text) {
  if (!canvas) return;
  canvas->TextOut(right - canvas->TextWidth(text) - canvas->TextWidth("I"), y, text);
}

void TextOutCentered(TCanvas* canvas, int32_t left, int32_t right, int32_t y, const std::string& text) {
  if (!canvas) return;
  canvas->TextOut((left + right - canvas->TextWidth(text)) / 2, y, text);
}

// Suits text turned by 90 degrees, whose height lies across the page.
void TextOutCenteredByHeight(TCanvas* canvas, int32_t left, int32_t right, int32_t y, const std::string& text) {
  if (!canvas) return;
  canvas->TextOut((left + right - canvas->TextHeight(text)) / 2, y, text);
}

// The rotated font keeps height, weight (bold), italic, underline,
// strike-out, character set, name and pitch; only the escapement, in tenths
// of a degree, is new.
void SetFontAngle(TFont& font, double angle) { font.SetEscapement(RoundClamped(angle * 10)); }

void SetFontAngle(TCanvas* canvas, double angle) {
  if (!canvas) return;
  // Changes the canvas's own font, so later text is turned too until the angle is set again.
  SetFontAngle(canvas->Font(), angle);
}
