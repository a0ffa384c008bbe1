#pragma once
// Text laid out in a column of a canvas: paragraphs separated by "@$&", lines
// broken at blanks when too wide, single lines aligned by TPoziceTisku. Grid
// cells and the printed pages draw their texts through these routines, on
// screen and printer canvases alike.
#include <cstdint>
#include <string>

#include "forest/PropertyDescriptors.h"

class TCanvas;

// Lays out the text from Y down with the canvas's current font, drawing it
// when Draw is set; the column runs from Left to Right (Right - Left - 1
// pixels wide). Alignment 0 left, 1 right (one width of "I" before Right),
// 2 centred; another value draws single lines nowhere but still counts their
// height. A paragraph wider than the column is broken at blanks and drawn
// left-aligned. Y ends below the last line; Fits tells whether the last
// paragraph fitted on one line; the result is Y < Bottom.
bool WrapTextOut(TCanvas* canvas, int32_t left, int32_t right, bool& fits, bool draw, const std::string& text,
                 int32_t alignment, int32_t bottom, int32_t& y);
// Draws the text from Top; with Shrink the font is first made smaller, a point
// at a time down to 7, until the text fits and ends above Bottom. The canvas's
// font name and size are the same afterwards as before.
bool WrapTextOutFit(TCanvas* canvas, int32_t left, int32_t right, const std::string& text, int32_t alignment,
                    bool shrink, int32_t bottom, int32_t top);
// WrapTextOutFit with shrinking.
bool WrapTextOutShrink(TCanvas* canvas, int32_t left, int32_t right, const std::string& text, int32_t alignment,
                       int32_t bottom, int32_t top);
