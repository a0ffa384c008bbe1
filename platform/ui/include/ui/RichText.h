#pragma once
// A rich-text document as the rich-text pane stores it in files: paragraphs
// with their indents and tab stops, each a row of runs of equally formatted
// text. The writer and the reader of RTF work on this form only, so they
// need no widgets; the pane converts its document to and from it.
//
// Texts are code page 1250, a tab is the character 9. Measures are points.
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Colors.h"

namespace ui::rtf {

struct CharFormat {
  std::string font;       // the font's name
  uint8_t charset = 238;  // the font's character set
  int halfPoints = 20;    // the size in half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TColor color = clBlack;
  bool operator==(const CharFormat&) const = default;
};

struct Run {
  std::string text;
  CharFormat format;
};

// Indents as the rich-text pane counts them: the first line starts
// `firstIndent` points from the margin, the further lines `leftIndent` points
// right of the first line's start.
struct ParaFormat {
  int firstIndent = 0;
  int leftIndent = 0;
  std::vector<int> tabs;  // tab stops, points from the margin, ascending
  bool operator==(const ParaFormat&) const = default;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  std::string Text() const;
};

// The paper a document is laid out on, in points; a width of 0 names none
// (a word processor then takes its own).
struct PageFormat {
  int width = 0;
  int height = 0;
  bool landscape = false;
  int marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  bool operator==(const PageFormat&) const = default;
};

// The paragraphs in order; a file separates them by \par, so a document that
// ends with a line end has an empty last paragraph.
struct Document {
  PageFormat page;
  std::vector<Paragraph> paragraphs;
};

// An RTF file in code page 1250: the font table (every face used), the colour
// table, the paper when the document names one, and per paragraph its indents and tab stops, per run its font, size,
// weight and colour.
std::string WriteRtf(const Document& document);

// Reads the text, paragraphs, indents, tab stops, fonts, sizes, weights and
// colours of an RTF file and passes over everything else. Damaged input gives
// what could be read, never an error. `defaults` is the format of text that
// sets none.
Document ReadRtf(const std::string& rtf, const CharFormat& defaults);

}  // namespace ui::rtf
