/*
 * Splits text into paragraphs at a marker, wraps each one word by word between left and right, and
 * draws it or only measures it. The vertical position y is passed by reference through the calls
 * and moves down by the height of each line. Measuring and drawing share this path, so both break
 * lines alike, and the fitting variant measures at smaller font sizes before it draws.
 */
#include "unit/TextLayout.h"

#include <string_view>

#include "framework/CanvasText.h"
#include "print/Canvas.h"

namespace {

constexpr std::string_view kParagraphBreak = "@$&";

std::string_view TrimLeadingBlanks(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// The next word of s (s starts with no blank), and s after it.
std::string_view TakeWord(std::string_view& s) {
  // Trailing blanks leave no empty word behind: "ab  " yields "ab" and an empty s.
  size_t end = s.find(' ');
  std::string_view word = s.substr(0, end);
  s = end == std::string_view::npos ? std::string_view() : TrimLeadingBlanks(s.substr(end));
  return word;
}

// Lays one paragraph out; true when it fitted the width on one line.
bool LayOutParagraph(TCanvas& canvas, int32_t left, int32_t right, int32_t width, bool draw, std::string_view text,
                     int32_t alignment, int32_t bottom, int32_t& y, std::string& buffer) {
  buffer.assign(text);
  if (canvas.TextWidth(buffer) <= width) {
    if (draw && !buffer.empty()) {
      // Alignment applies only to a paragraph that fits on one line; wrapped lines are drawn from
      // left.
      switch (alignment) {
        case naLevo: canvas.TextOut(left, y, buffer); break;
        case naPravo: TextOutRightPadded(&canvas, right, y, buffer); break;
        case uprostred: TextOutCentered(&canvas, left, right, y, buffer); break;
        default: break;
      }
    }
    y += canvas.TextHeight(buffer);
    return true;
  }
  std::string_view rest = TrimLeadingBlanks(text);
  std::string candidate;
  // The test looks at the top of the line, so a line starting exactly at bottom is still laid out.
  while (!rest.empty() && y <= bottom) {
    buffer.assign(TakeWord(rest));
    // Further words join while the line still fits; a word wider than the
    // column stands on a line of its own.
    while (!rest.empty()) {
      // Reading from a copy leaves the word in rest when it does not fit, so it opens the next
      // line.
      std::string_view probe = rest;
      std::string_view word = TakeWord(probe);
      candidate.assign(buffer).append(1, ' ').append(word);
      if (canvas.TextWidth(candidate) > width) break;
      buffer.swap(candidate);
      rest = probe;
    }
    if (draw) canvas.TextOut(left, y, buffer);
    y += canvas.TextHeight(buffer);
  }
  // What is left over is not drawn; its line still counts.
  buffer.assign(rest);
  y += canvas.TextHeight(buffer);
  return false;
}

}  // namespace

bool WrapTextOut(TCanvas* canvas, int32_t left, int32_t right, bool& fits, bool draw, const std::string& text,
                 int32_t alignment, int32_t bottom, int32_t& y) {
  fits = true;
  if (!canvas) return y < bottom;
  // With left 10 and right 110 the usable width is 99.
  const int32_t width = right - left - 1;
  std::string buffer;
  buffer.reserve(text.size());
  std::string_view rest = text;
  for (;;) {
    size_t at = rest.find(kParagraphBreak);
    std::string_view paragraph = rest.substr(0, at);
    fits = LayOutParagraph(*canvas, left, right, width, draw, paragraph, alignment, bottom, y, buffer);
    if (at == std::string_view::npos) break;
    // Text that ends with the marker gives one more, empty paragraph, which is laid out too.
    rest = rest.substr(at + kParagraphBreak.size());
  }
  return y < bottom;
}

bool WrapTextOutFit(TCanvas* canvas, int32_t left, int32_t right, const std::string& text, int32_t alignment,
                    bool shrink, int32_t bottom, int32_t top) {
  if (!canvas) return top < bottom;
  TFont& font = canvas->Font();
  const std::string name = font.Name();
  // SetSize below alters the shared canvas font, so its state is kept here and put back after
  // drawing.
  const int height = font.Height();
  bool fits = true;
  if (shrink) {
    for (;;) {
      int32_t y = top;
      bool above = WrapTextOut(canvas, left, right, fits, false, text, alignment, bottom, y);
      // Size 7 ends the search even without a fit: starting at 9, it measures at 9, 8 and 7, then
      // draws at 7.
      if ((above && fits) || font.Size() <= 7) break;
      font.SetSize(font.Size() - 1);
    }
  }
  int32_t y = top;
  bool result = WrapTextOut(canvas, left, right, fits, true, text, alignment, bottom, y);
  font.SetName(name);
  font.SetHeight(height);
  return result;
}

bool WrapTextOutShrink(TCanvas* canvas, int32_t left, int32_t right, const std::string& text, int32_t alignment,
                       int32_t bottom, int32_t top) {
  return WrapTextOutFit(canvas, left, right, text, alignment, true, bottom, top);
}
