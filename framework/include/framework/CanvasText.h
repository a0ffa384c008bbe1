#pragma once
// Free routines with which page layouts place text on a printer or preview
// canvas. They draw with the canvas's current font, colour and brush and keep
// no state.
#include <cstdint>
#include <string>

class TCanvas;
class TFont;

// A position on a layout 28.6 units wide, on a page Extent pixels wide.
int32_t LayoutToPixelsX(int32_t extent, double x);
// A position on a layout 20 units high, on a page Extent pixels high.
int32_t LayoutToPixelsY(int32_t extent, double y);
// Ends the text at Right.
void TextOutRight(TCanvas* canvas, int32_t right, int32_t y, const std::string& text);
// Ends the text one width of "I" before Right.
void TextOutRightPadded(TCanvas* canvas, int32_t right, int32_t y, const std::string& text);
void TextOutCentered(TCanvas* canvas, int32_t left, int32_t right, int32_t y, const std::string& text);
// Centred by the text's height: for a font turned by 90 degrees.
void TextOutCenteredByHeight(TCanvas* canvas, int32_t left, int32_t right, int32_t y, const std::string& text);
// Turns the canvas font by the angle (degrees, counter-clockwise), keeping its
// height, weight, style, character set and name. Nothing for a nil canvas.
void SetFontAngle(TCanvas* canvas, double angle);
// The rule itself, on a font.
void SetFontAngle(TFont& font, double angle);
