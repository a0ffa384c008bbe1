#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "office/TextWidths.h"
#include "office/Workbook.h"

namespace office {

namespace {

// Advance widths of Arial in thousandths of an em for the characters
// 32 .. 126.
constexpr short kAsciiWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0-9:;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P-Z[\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};       // p-z{|}~

// A character of code page 1250 in thousandths of an em: the accented
// capitals as the widest capitals, every other letter of the upper half as a
// lower-case one.
int CharWidth(unsigned char c) {
  if (c >= 32 && c <= 126) return kAsciiWidths[c - 32];
  if (c >= 0xC0 && c <= 0xDE) return 722;
  if (c == 0x8A || c == 0x8C || c == 0x8D || c == 0x8E || c == 0x8F) return 722;
  return 556;
}

// The room for text in a cell `width` characters wide: the column width
// counts digits of the default font (7 pixels) plus 5 pixels of padding; the
// text keeps 2 pixels off each edge. Pixels at 96 per inch, 0.75 points each.
double UsableWidth(double width) { return std::max(1.0, (width * 7 + 5 - 6) * 0.75); }

// Points per thousandth of an em: bold faces and the renderers' rounding
// take a little more room.
double Scale(const Font& font) { return font.size / 1000.0 * (font.bold ? 1.12 : 1.04); }

}  // namespace

double TextWidth(std::string_view text, const Font& font) {
  double width = 0;
  for (char c : text) width += CharWidth(static_cast<unsigned char>(c));
  return width * Scale(font);
}

// A hair wider, so that sums of the same widths in another order still fit.
double ColumnWidthForPoints(double points) { return (points / 0.75 + 1) / 7 + 1e-6; }

double LongestWordWidth(std::string_view text, const Font& font) {
  double widest = 0;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of(" \r\n", i);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    widest = std::max(widest, TextWidth(text.substr(i, stop - i), font));
    i = stop + 1;
  }
  return widest;
}

namespace {

// The font's size when `width` of the text fits, else the largest whole size
// below it down to `floor` at which it fits; `floor` when none does.
template <class Width>
double FittingSize(const Font& font, double floor, double room, Width width) {
  Font f = font;
  if (width(f) <= room || f.size <= floor) return f.size;
  for (f.size = std::ceil(font.size) - 1; f.size > floor; f.size -= 1)
    if (width(f) <= room) return f.size;
  return floor;
}

}  // namespace

double FittingFontSize(std::string_view text, double width, const Font& font, double floor) {
  return FittingSize(font, floor, UsableWidth(width), [&](const Font& f) { return TextWidth(text, f); });
}

double FittingWordFontSize(std::string_view text, double width, const Font& font, double floor) {
  return FittingSize(font, floor, UsableWidth(width), [&](const Font& f) { return LongestWordWidth(text, f); });
}

std::string PartAtCommas(std::string_view text, double width, const Font& font) {
  const double usable = UsableWidth(width);
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = std::min(text.find_first_of(" \r\n", i), text.size());
    const std::string_view word = text.substr(i, end - i);
    if (TextWidth(word, font) <= usable) {
      out += word;
    } else {
      // Pieces up to and with each comma, as many on a line as it holds.
      double used = 0;
      size_t at = 0;
      while (at < word.size()) {
        const size_t comma = word.find(',', at);
        const size_t stop = comma == std::string_view::npos ? word.size() : comma + 1;
        const double piece = TextWidth(word.substr(at, stop - at), font);
        if (used > 0 && used + piece > usable) {
          out += '\n';
          used = 0;
        }
        out += word.substr(at, stop - at);
        used += piece;
        at = stop;
      }
    }
    if (end < text.size()) out += text[end];
    i = end + 1;
  }
  return out;
}

bool FitsOnOneLine(std::span<const FontRun> runs, double width) {
  double used = 0;
  for (const FontRun& run : runs) used += TextWidth(run.text, run.font);
  return used <= UsableWidth(width);
}

namespace {

// How far a character's ink reaches above and below the baseline, in ems of
// Arial (its metric twin Liberation Sans measured, rounded up): the
// capitals, digits and letters with ascenders of ASCII up to 0.75, its
// descenders (and brackets, commas) down to 0.23; the accented letters of
// code page 1250 higher, the capitals up to 0.97, and every one of them may
// have an ogonek or a cedilla below.
struct Ink {
  double top = 0, depth = 0;
};

Ink CharInk(unsigned char c) {
  if (c <= ' ' || c == 0x7F || c == 0xA0) return {};
  if (c < 0x80) {
    if (std::string_view("gjpqy,;()[]{}|@$Q_").find(static_cast<char>(c)) != std::string_view::npos)
      return {0.75, 0.23};
    return {0.75, 0.02};  // round letters dip a little below the baseline
  }
  const bool capital = (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || (c >= 0x8C && c <= 0x8F) ||
                       c == 0xA3 || c == 0xA5 || c == 0xAA || c == 0xAF || c == 0xBC;
  return {capital ? 0.97 : 0.81, 0.23};
}

// Arial's line box: its ascent and descent in ems, which office programs
// place in the row; the bottom alignment keeps the descent about a point
// above the row's bottom; what the clip at the row's edges may take off.
constexpr double kAscent = 0.905;
constexpr double kDescent = 0.212;
constexpr double kBottomPadding = 1.0;
constexpr double kEdge = 0.1;

}  // namespace

bool RowShowsLineWhole(std::span<const FontRun> runs, double height, VAlign vertical) {
  const Font* largest = nullptr;
  for (const FontRun& run : runs)
    if (!run.text.empty() && (!largest || run.font.size > largest->size)) largest = &run.font;
  if (!largest || LineHeight(*largest) <= height + 1e-9) return true;
  double baseline;
  switch (vertical) {
    case VAlign::Bottom: baseline = kDescent * largest->size + kBottomPadding; break;
    case VAlign::Center: baseline = height / 2 - (kAscent - kDescent) / 2 * largest->size; break;
    default: return false;
  }
  for (const FontRun& run : runs) {
    for (char c : run.text) {
      const Ink ink = CharInk(static_cast<unsigned char>(c));
      if (ink.top == 0 && ink.depth == 0) continue;
      if (baseline + ink.top * run.font.size > height - kEdge) return false;
      if (baseline - ink.depth * run.font.size < kEdge) return false;
    }
  }
  return true;
}

int WrappedLineCount(std::string_view text, double width, const Font& font) {
  const double usable = UsableWidth(width);
  const double scale = Scale(font);
  const double space = CharWidth(' ') * scale;
  int lines = 1;
  double used = 0;       // the width taken on the current line
  bool inLine = false;   // a word stands on the current line
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      ++lines;
      used = 0;
      inLine = false;
      ++i;
      continue;
    }
    if (text[i] == ' ' || text[i] == '\r') {
      if (text[i] == ' ' && inLine) used += space;
      ++i;
      continue;
    }
    size_t end = i;
    double word = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r')
      word += CharWidth(static_cast<unsigned char>(text[end++])) * scale;
    if (inLine && used + word <= usable) {
      used += word;
      i = end;
      continue;
    }
    if (inLine) {  // the word starts a new line; the blanks before it vanish
      ++lines;
      used = 0;
    }
    // A word wider than a whole line is broken where it reaches the edge.
    for (; i < end; ++i) {
      const double w = CharWidth(static_cast<unsigned char>(text[i])) * scale;
      if (used > 0 && used + w > usable) {
        ++lines;
        used = 0;
      }
      used += w;
    }
    inLine = true;
  }
  return lines;
}

double LineHeight(const Font& font) {
  // Excel's row heights step by 0.75 points: 12.75 for 10 points, 12 for 9.
  return std::ceil(font.size * 1.275 / 0.75 - 1e-9) * 0.75;
}

}  // namespace office
