// Writes a rich-text document as RTF in code page 1250.
#include <cstdio>

#include "ui/RichText.h"

namespace ui::rtf {

// Joins the runs with nothing between them and adds no paragraph end; a paragraph without runs
// gives an empty string.
std::string Paragraph::Text() const {
  std::string text;
  for (const Run& run : runs) text += run.text;
  return text;
}

namespace {

// Index of a value in a table of the file, added when new.
template <class T>
int RtfTableIndex(std::vector<T>& table, const T& value) {
  // The position found becomes the \f or \cf number in the body, so entries are appended and never
  // moved. Runs in fonts A, B, A give 0, 1, 0 and two entries.
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == value) return static_cast<int>(i);
  table.push_back(value);
  return static_cast<int>(table.size()) - 1;
}

void AppendRtfText(std::string& out, const std::string& text) {
  // Read as unsigned, so that bytes from 0x80 up pass the range test below instead of turning
  // negative.
  for (unsigned char ch : text) {
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch == '\t') {
      // The space ends the control word and is swallowed by the reader; without it, a following
      // letter would become part of the word.
      out += "\\tab ";
    } else if (ch >= 0x80 || ch < 0x20) {
      // Byte 0xE1 becomes \'e1: four characters and the terminator. A line end in the text goes
      // the same way, as \'0a.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\'%02x", ch);
      out += hex;
    } else {
      out += static_cast<char>(ch);
    }
  }
}

}  // namespace

// Builds the body first, as the font and colour tables must stand before it in the output but are
// known only once the runs have been walked.
std::string WriteRtf(const Document& document) {
  struct Face {
    std::string name;
    uint8_t charset;
    bool operator==(const Face&) const = default;
  };
  std::vector<Face> fonts;
  std::vector<TColor> colors;
  std::string body;
  for (size_t p = 0; p < document.paragraphs.size(); ++p) {
    const Paragraph& para = document.paragraphs[p];
    const ParaFormat& pf = para.format;
    body += "\\pard";
    // The first line at firstIndent, the others leftIndent further right.
    const int64_t first = pf.firstIndent, left = pf.leftIndent;
    // RTF measures in twentieths of a point. With firstIndent 10 and leftIndent 20 this writes
    // \li600 and \fi-400: the lines start at 30 points, the first one 20 back, at 10.
    if (first + left != 0) body += "\\li" + std::to_string((first + left) * 20);
    if (left != 0) body += "\\fi" + std::to_string(-left * 20);
    for (int64_t tab : pf.tabs) body += "\\tx" + std::to_string(tab * 20);
    body += "\r\n";
    for (const Run& run : para.runs) {
      const CharFormat& f = run.format;
      // Text is code page 1250 whatever set the font names; the default set
      // is written as the Central European one.
      uint8_t charset = f.charset == 1 ? 238 : f.charset;
      // \plain clears the formatting of the run before, which is why italic and underline need
      // writing only when they are on.
      body += "\\plain\\f" + std::to_string(RtfTableIndex(fonts, Face{f.font, charset}));
      body += "\\fs" + std::to_string(f.halfPoints);
      body += f.bold ? "\\b" : "\\b0";
      if (f.italic) body += "\\i";
      if (f.underline) body += "\\ul";
      // Entry 0 of the colour table is the empty one written ahead of the colours, so the first
      // colour is number 1.
      body += "\\cf" + std::to_string(RtfTableIndex(colors, f.color) + 1) + " ";
      AppendRtfText(body, run.text);
    }
    if (p + 1 < document.paragraphs.size()) body += "\\par\r\n";
  }
  // \deff0 names font 0, which has to exist even when the document has no runs.
  if (fonts.empty()) fonts.push_back({"Arial", 238});
  std::string out = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl";
  for (size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fcharset" + std::to_string(fonts[i].charset) + " ";
    AppendRtfText(out, fonts[i].name);
    out += ";}";
  }
  out += "}\r\n{\\colortbl ;";
  // The lowest byte is red: 0x0000FF gives \red255\green0\blue0.
  for (TColor c : colors)
    out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
           std::to_string((c >> 16) & 0xFF) + ";";
  out += "}\r\n";
  if (const PageFormat& pg = document.page; pg.width > 0) {
    out += "\\paperw" + std::to_string(pg.width * 20) + "\\paperh" + std::to_string(pg.height * 20) + "\\margl" +
           std::to_string(pg.marginLeft * 20) + "\\margr" + std::to_string(pg.marginRight * 20) + "\\margt" +
           std::to_string(pg.marginTop * 20) + "\\margb" + std::to_string(pg.marginBottom * 20);
    if (pg.landscape) out += "\\landscape";
    out += "\r\n";
  }
  out += body + "}\r\n";
  return out;
}

}  // namespace ui::rtf
