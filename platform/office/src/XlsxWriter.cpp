/*
 * Turns a workbook in memory into an .xlsx or .xltx package: XML parts built as strings, then
 * zipped into one file. Write drives the work: styles come first, because cells refer to their
 * numbers, then the sheets, which fill a shared-string list as they meet texts, and after them
 * that list, the workbook part, the relationships and the content types. All parts stay in memory
 * until Store has closed the archive. Text is taken as code page 1250 and leaves as escaped UTF-8,
 * and numbers pass through one formatter, so every part follows the same rules. The palette and
 * number-format tables also answer lookups from outside through the functions at the end.
 */
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "Formula.h"
#include "Xlsx.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"

namespace office {

namespace {

// Default indexed colours as 0xRRGGBB. Entries 8 to 15 repeat 0 to 7, and a workbook's own palette
// replaces entries from 8 upwards only, so the first eight always come from here.
const uint32_t kPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

const char* const kBuiltinFormats[50] = {
    "General", "0", "0.00", "#,##0", "#,##0.00", nullptr, nullptr, nullptr, nullptr, "0%",
    "0.00%", "0.00E+00", "# ?/?", "# ?\?/?\?", "mm-dd-yy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM",
    "h:mm", "h:mm:ss", "m/d/yy h:mm", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "#,##0 ;(#,##0)", "#,##0 ;[Red](#,##0)",
    "#,##0.00;(#,##0.00)", "#,##0.00;[Red](#,##0.00)", nullptr, nullptr, nullptr, nullptr, "mm:ss", "[h]:mm:ss",
    "mmss.0", "##0.0E+0", "@"};

// Text of the system as XML character data: UTF-8, markup escaped, control
// characters as Excel writes them (_x0001_).
void AppendText(std::string& out, std::string_view cp1250, bool attribute = false) {
  // The loop variable must be unsigned: with a signed char, bytes from 0x80 up would be negative
  // and land in the control-character branch.
  for (unsigned char c : cp1250) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) out += "&quot;";
        else out += '"';
        break;
      case '\t':
      case '\n':
      case '\r':
        // An XML parser turns a raw tab or line break inside an attribute into a space, so there
        // they go out as character references: a newline becomes &#10;.
        if (attribute) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "&#%d;", c);
          out += buf;
        } else {
          out += char(c);
        }
        break;
      default:
        if (c < 0x20) {
          char buf[10];
          std::snprintf(buf, sizeof buf, "_x%04X_", c);
          out += buf;
        } else if (c < 0x80) {
          out += char(c);
        } else {
          // Two or three UTF-8 bytes are enough, as code page 1250 has no character above U+FFFF.
          // Byte 0xE1 is U+00E1 and gives C3 A1; byte 0x80 is U+20AC and gives E2 82 AC.
          char32_t cp = rtl::Cp1250ToUnicode(c);
          if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
          } else {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
          }
        }
    }
  }
}

// A number as spreadsheet programs keep it: to 15 significant digits, in the
// shortest text that gives them back (5.47 for 5.470000000000001, 0.35 for
// 0.35000000000000003), so that the last binary digits of a computation
// never show in a cell.
void AppendNumber(std::string& out, double v) {
  // The longest result, such as -1.23456789012345e-308, has 22 characters, so 32 are enough.
  // to_chars ignores the locale, so the decimal sign is always a point, and it writes no
  // terminating zero, which is why the end is taken from res.ptr.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  out.append(buf, res.ptr);
}

std::string Num(double v) {
  std::string s;
  AppendNumber(s, v);
  return s;
}

// The default here is attribute text, the opposite of AppendText, since most callers put the
// result between quotes. Pass false for element content, where quotes and line breaks may stay as
// they are.
std::string Esc(std::string_view text, bool attribute = true) {
  std::string s;
  AppendText(s, text, attribute);
  return s;
}

// Gives the style name used in the border XML, or nullptr for no line, on which Styles writes an
// empty element for that side.
const char* LineName(BorderLine l) {
  switch (l) {
    case BorderLine::None: return nullptr;
    case BorderLine::Thin: return "thin";
    case BorderLine::Medium: return "medium";
    case BorderLine::Thick: return "thick";
    case BorderLine::Hair: return "hair";
    case BorderLine::Dotted: return "dotted";
    case BorderLine::Dashed: return "dashed";
    case BorderLine::Double: return "double";
    case BorderLine::MediumDashed: return "mediumDashed";
    case BorderLine::DashDot: return "dashDot";
    case BorderLine::MediumDashDot: return "mediumDashDot";
    case BorderLine::DashDotDot: return "dashDotDot";
    case BorderLine::MediumDashDotDot: return "mediumDashDotDot";
    case BorderLine::SlantDashDot: return "slantDashDot";
  }
  return nullptr;
}

// Builds one colour element under the given tag, or an empty string for no colour, so callers can
// append the result unconditionally. An RGB value is expected as 0xRRGGBB and gets an opaque alpha
// in front: 0x0000FF becomes FF0000FF.
std::string ColorXml(const char* tag, const Color& c) {
  char buf[64];
  switch (c.kind) {
    case Color::Kind::None: return "";
    case Color::Kind::Automatic: std::snprintf(buf, sizeof buf, "<%s auto=\"1\"/>", tag); break;
    case Color::Kind::Indexed: std::snprintf(buf, sizeof buf, "<%s indexed=\"%u\"/>", tag, c.value); break;
    case Color::Kind::Rgb: std::snprintf(buf, sizeof buf, "<%s rgb=\"FF%06X\"/>", tag, c.value); break;
  }
  return buf;
}

// The enum value is the index, so the array must keep the order of HAlign, and a new enumerator
// needs an entry or the read runs past the end. The null first entry makes Styles leave the
// attribute out. VName works the same way.
const char* HName(HAlign a) {
  static const char* names[] = {nullptr, "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};
  return names[int(a)];
}
const char* VName(VAlign a) {
  static const char* names[] = {nullptr, "top", "center", "justify", "distributed"};
  return names[int(a)];
}

const char* kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

// Holds only a reference to the workbook, which must outlive it. What Styles and Sheet produce for
// each other travels through parameters owned by Write, so their order of calls matters.
struct XlsxWriter {
  Workbook& book;

  // An entry of the shared-string table: a plain text, or the <si> content of a rich one.
  struct SharedString {
    // Not owned: points to a key of one of the string maps in Write. unordered_map keeps its keys
    // in place when it grows, so the pointer holds as long as the map lives and the entry is not
    // erased.
    const std::string* text;
    bool rich;
  };

  // The runs of a text as <r> elements; characters outside every run get a
  // run without properties, which takes the cell's font.
  static std::string RichString(const std::string& text, const std::vector<RichTextRun>& runs) {
    std::string out;
    // Positions count from 1 and one byte is one character. pos is the first character not yet
    // written.
    int n = int(text.size()), pos = 1;
    // Writes characters from..to, both ends included, and nothing for an empty range, so the
    // callers need not test for gaps of zero length.
    auto piece = [&](int from, int to, const Font* font) {
      if (from > to) return;
      out += "<r>";
      if (font) {
        out += "<rPr>";
        if (font->bold) out += "<b/>";
        if (font->italic) out += "<i/>";
        if (font->strikeout) out += "<strike/>";
        if (font->underline) out += "<u/>";
        out += "<sz val=\"" + Num(font->size) + "\"/>" + ColorXml("color", font->color) + "<rFont val=\"" +
               Esc(font->name) + "\"/><family val=\"2\"/><charset val=\"238\"/></rPr>";
      }
      // Cutting a text into runs often leaves spaces at the edges of a piece; without this
      // attribute a reader may drop them.
      out += "<t xml:space=\"preserve\">";
      AppendText(out, std::string_view(text).substr(size_t(from - 1), size_t(to - from + 1)));
      out += "</t></r>";
    };
    for (const RichTextRun& run : runs) {
      // Clipping to pos and n keeps each character written exactly once: where runs overlap the
      // earlier one wins, and a run outside the text or wholly behind pos is skipped. In a text of
      // 10 characters, a run with start 4 and length 3 gives the pieces 1-3, 4-6 and 7-10.
      int from = std::max(run.start, pos), to = std::min(n, run.start + run.length - 1);
      if (from > to) continue;
      piece(pos, from - 1, nullptr);
      piece(from, to, &run.font);
      pos = to + 1;
    }
    piece(pos, n, nullptr);
    return out;
  }

  // Styles as the file numbers them.
  std::string Styles(std::vector<uint32_t>& xfOfStyle) {
    std::map<std::string, int> numFmts;  // custom formats from 164
    // Spreadsheet programs reserve fills 0 and 1 for "none" and "gray125", so both are always
    // present in this order and the first solid fill gets number 2.
    std::vector<std::string> fonts, fills{"<fill><patternFill patternType=\"none\"/></fill>",
                                          "<fill><patternFill patternType=\"gray125\"/></fill>"},
        borders, xfs;
    std::unordered_map<std::string, int> fontIx, fillIx, borderIx;
    // Returns the index of an XML fragment, adding it to the list at its first appearance.
    // try_emplace copies the text for its key, so moving xml into the list afterwards is fine, and
    // the index is computed before the insertion, so it equals the new item's position.
    auto intern = [](std::vector<std::string>& list, std::unordered_map<std::string, int>& ix, std::string xml) {
      auto [it, added] = ix.try_emplace(xml, int(list.size()));
      if (added) list.push_back(std::move(xml));
      return it->second;
    };
    // Registers the two fixed fills, so that the map and the list agree from the start.
    for (size_t i = 0; i < fills.size(); ++i) fillIx[fills[i]] = int(i);
    for (size_t id = 0; id < book.StyleCount(); ++id) {
      const Style& s = book.StyleAt(uint32_t(id));
      int numFmt = -1;
      for (int k = 0; k < 50; ++k)
        if (kBuiltinFormats[k] && s.numberFormat == kBuiltinFormats[k]) numFmt = k;
      // The new id is computed before the insertion: the first custom format gets 164, the next
      // one 165, and a format seen before keeps its id. The map sorts by format text, which does
      // no harm since each entry carries its id.
      if (numFmt < 0) numFmt = numFmts.try_emplace(s.numberFormat, 164 + int(numFmts.size())).first->second;
      std::string f = "<font>";
      if (s.font.bold) f += "<b/>";
      if (s.font.italic) f += "<i/>";
      if (s.font.strikeout) f += "<strike/>";
      if (s.font.underline) f += "<u/>";
      f += "<sz val=\"" + Num(s.font.size) + "\"/>" + ColorXml("color", s.font.color) + "<name val=\"" +
           Esc(s.font.name) + "\"/><family val=\"2\"/><charset val=\"238\"/></font>";
      int font = intern(fonts, fontIx, f);
      // Fill 0 is the "none" pattern, so a style without a fill colour needs no entry of its own.
      // In a solid pattern the foreground colour is the one that shows in the cell.
      int fill = 0;
      if (s.fill.kind != Color::Kind::None)
        fill = intern(fills, fillIx,
                      "<fill><patternFill patternType=\"solid\">" + ColorXml("fgColor", s.fill) +
                          "<bgColor indexed=\"64\"/></patternFill></fill>");
      std::string b = "<border>";
      // The schema fixes the order left, right, top, bottom, diagonal.
      for (auto [tag, e] : {std::pair{"left", &s.left}, {"right", &s.right}, {"top", &s.top}, {"bottom", &s.bottom}}) {
        if (const char* line = LineName(e->line)) {
          // A line without a colour of its own is written with the automatic colour.
          Color c = e->color.kind == Color::Kind::None ? Color::Automatic() : e->color;
          b += std::string("<") + tag + " style=\"" + line + "\">" + ColorXml("color", c) + "</" + tag + ">";
        } else {
          b += std::string("<") + tag + "/>";
        }
      }
      b += "<diagonal/></border>";
      int border = intern(borders, borderIx, b);
      std::string xf = "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" + std::to_string(font) +
                       "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"" + std::to_string(border) +
                       "\" xfId=\"0\"";
      // The apply flags follow from the numbers: index 0 is what the base format in cellStyleXfs
      // already refers to, so only other values are marked. Style 0 is handled first, so its font
      // and border are the ones that get index 0.
      if (numFmt) xf += " applyNumberFormat=\"1\"";
      if (id) xf += " applyFont=\"1\"";
      if (fill) xf += " applyFill=\"1\"";
      if (border) xf += " applyBorder=\"1\"";
      // General and Bottom are the defaults of the format, so the alignment element appears only
      // when something differs from them.
      bool align = s.horizontal != HAlign::General || s.vertical != VAlign::Bottom || s.wrapText;
      if (align) {
        xf += " applyAlignment=\"1\"><alignment";
        if (const char* h = HName(s.horizontal)) xf += std::string(" horizontal=\"") + h + "\"";
        if (const char* v = VName(s.vertical)) xf += std::string(" vertical=\"") + v + "\"";
        if (s.wrapText) xf += " wrapText=\"1\"";
        xf += "/></xf>";
      } else {
        xf += "/>";
      }
      // One xf is written per style, equal ones included, so at present the index equals the style
      // id. Sheet still goes through this table, so styles could be merged here without touching
      // it.
      xfOfStyle.push_back(uint32_t(xfs.size()));
      xfs.push_back(std::move(xf));
    }
    std::string out = kHead;
    out += std::string("<styleSheet xmlns=\"") + kMainNs + "\">";
    if (!numFmts.empty()) {
      out += "<numFmts count=\"" + std::to_string(numFmts.size()) + "\">";
      for (auto& [code, id] : numFmts)
        out += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + Esc(code) + "\"/>";
      out += "</numFmts>";
    }
    // Writes a counted list element. The calls below follow the sequence the schema demands,
    // fonts, fills, borders, cellStyleXfs, cellXfs, cellStyles, colors; the entries are referred
    // to by position, so the items must not be reordered either.
    auto list = [&](const char* tag, const std::vector<std::string>& items) {
      out += std::string("<") + tag + " count=\"" + std::to_string(items.size()) + "\">";
      for (auto& i : items) out += i;
      out += std::string("</") + tag + ">";
    };
    list("fonts", fonts);
    list("fills", fills);
    list("borders", borders);
    out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    list("cellXfs", xfs);
    out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
    if (!book.palette_.empty()) {
      out += "<colors><indexedColors>";
      char buf[40];
      for (int i = 0; i < 64; ++i) {
        uint32_t rgb = kPalette[i];
        if (i >= 8 && i < 64) {
          // The book's palette starts at colour index 8 and keeps red in the low byte, so red and
          // blue are swapped: 0x0000FF becomes 0xFF0000. A palette that is not empty must hold at
          // least 56 entries.
          uint32_t bgr = uint32_t(book.palette_[i - 8]);
          rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        }
        std::snprintf(buf, sizeof buf, "<rgbColor rgb=\"FF%06X\"/>", rgb);
        out += buf;
      }
      out += "</indexedColors></colors>";
    }
    out += "</styleSheet>";
    return out;
  }

  // Builds the XML of one worksheet in the element order the schema fixes; sections without
  // content are left out. As a side effect it adds the sheet's texts to strings and the two maps,
  // which all sheets of the book share, so the caller must pass the same three objects each time.
  std::string Sheet(Worksheet& ws, bool selected, const std::vector<uint32_t>& xf,
                    std::unordered_map<std::string, int>& sst, std::vector<SharedString>& strings,
                    std::unordered_map<std::string, int>& richSst) {
    std::string out = kHead;
    // Reserves a megabyte at once, which spares most sheets the repeated copying of a growing
    // string.
    out.reserve(1 << 20);
    out += std::string("<worksheet xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    const PageSetup& ps = ws.pageSetup_;
    // This flag switches fitting to pages on; the page counts themselves follow in pageSetup.
    // sheetPr has to be the first child of the worksheet.
    if (ps.fitToPage) out += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    int lastRow = ws.UsedRows(), lastCol = ws.UsedColumns();
    // An empty sheet still gets a reference, A1.
    out += "<dimension ref=\"" +
           (lastRow && lastCol ? "A1:" + CellAddress(lastRow, lastCol) : std::string("A1")) + "\"/>";
    out += std::string("<sheetViews><sheetView") + (selected ? " tabSelected=\"1\"" : "") +
           " workbookViewId=\"0\"/></sheetViews>";
    out += "<sheetFormatPr defaultRowHeight=\"" + Num(ws.defaultRowHeight_) + "\"";
    if (ws.defaultColumnWidth_ != 8.43) out += " defaultColWidth=\"" + Num(ws.defaultColumnWidth_) + "\"";
    out += "/>";
    // Columns, neighbours with equal settings joined.
    std::string cols;
    for (auto it = ws.cols_.begin(); it != ws.cols_.end();) {
      auto end = std::next(it);
      int last = it->first;
      // A range grows only over consecutive numbers with equal width, hidden state and style:
      // columns 2, 3 and 4 of width 12 become one element with min 2 and max 4, while a gap at 3
      // would give two. This relies on cols_ being in ascending order.
      while (end != ws.cols_.end() && end->first == last + 1 && end->second.width == it->second.width &&
             end->second.hidden == it->second.hidden && end->second.style == it->second.style)
        last = end->first, ++end;
      const ColumnInfo& ci = it->second;
      if (ci.width > 0 || ci.hidden || ci.style) {
        // A column that is only hidden or styled gets the sheet's default width, and customWidth
        // is left out so that it does not count as set by hand.
        cols += "<col min=\"" + std::to_string(it->first) + "\" max=\"" + std::to_string(last) + "\" width=\"" +
                Num(ci.width > 0 ? ci.width : ws.defaultColumnWidth_) + "\"";
        if (ci.style) cols += " style=\"" + std::to_string(xf[ci.style]) + "\"";
        if (ci.hidden) cols += " hidden=\"1\"";
        if (ci.width > 0) cols += " customWidth=\"1\"";
        cols += "/>";
      }
      it = end;
    }
    if (!cols.empty()) out += "<cols>" + cols + "</cols>";
    out += "<sheetData>";
    std::vector<std::string> colNames;
    // Computes each column name once per sheet instead of once per cell. Columns count from 1. The
    // returned reference is good only until the next call, which may resize the vector.
    auto colName = [&](int c) -> const std::string& {
      if (int(colNames.size()) < c) colNames.resize(c);
      if (colNames[c - 1].empty()) colNames[c - 1] = ColumnName(c);
      return colNames[c - 1];
    };
    // Rows and cells go out in the order of their containers; nothing is sorted here, and the
    // format expects both ascending.
    for (auto& [r, row] : ws.rows_) {
      bool custom = row.height > 0;
      // A row without cells is still written if it has a height, is hidden or has a style;
      // otherwise it would only take up space.
      if (row.cells.empty() && !custom && !row.hidden && !row.style) continue;
      out += "<row r=\"";
      out += std::to_string(r);
      out += '"';
      if (row.style) out += " s=\"" + std::to_string(xf[row.style]) + "\" customFormat=\"1\"";
      if (custom) {
        out += " ht=\"";
        AppendNumber(out, row.height);
        out += "\" customHeight=\"1\"";
      }
      if (row.hidden) out += " hidden=\"1\"";
      out += '>';
      std::string rs = std::to_string(r);
      for (auto& [c, cell] : row.cells) {
        out += "<c r=\"";
        out += colName(c);
        out += rs;
        out += '"';
        if (cell.style) {
          out += " s=\"";
          out += std::to_string(xf[cell.style]);
          out += '"';
        }
        const CellValue& v = cell.value;
        // A formula cell carries its last result beside the formula. A text result is written in
        // place with type "str" and never enters the shared strings; a number needs no type, and
        // an empty result gets no <v> at all.
        if (!cell.formula.empty()) {
          switch (v.type) {
            case CellType::Text: out += " t=\"str\""; break;
            case CellType::Boolean: out += " t=\"b\""; break;
            case CellType::Error: out += " t=\"e\""; break;
            default: break;
          }
          out += "><f>";
          AppendText(out, cell.formula);
          out += "</f>";
          if (v.type == CellType::Number || v.type == CellType::Boolean) {
            out += "<v>";
            AppendNumber(out, v.number);
            out += "</v>";
          } else if (v.type != CellType::Empty) {
            out += "<v>";
            AppendText(out, v.text);
            out += "</v>";
          }
          out += "</c>";
          continue;
        }
        switch (v.type) {
          case CellType::Empty: out += "/>"; break;
          case CellType::Number:
            out += "><v>";
            AppendNumber(out, v.number);
            out += "</v></c>";
            break;
          case CellType::Boolean: out += v.number ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>"; break;
          case CellType::Error:
            out += " t=\"e\"><v>";
            AppendText(out, v.text);
            out += "</v></c>";
            break;
          case CellType::Text: {
            // A rich text is kept as its <si> content, apart from the plain texts.
            auto& table = cell.runs.empty() ? sst : richSst;
            auto [it, added] = table.try_emplace(cell.runs.empty() ? v.text : RichString(v.text, cell.runs),
                                                 int(strings.size()));
            if (added) strings.push_back({&it->first, !cell.runs.empty()});
            out += " t=\"s\"><v>";
            out += std::to_string(it->second);
            out += "</v></c>";
            break;
          }
        }
      }
      out += "</row>";
    }
    out += "</sheetData>";
    if (!ws.merges_.empty()) {
      out += "<mergeCells count=\"" + std::to_string(ws.merges_.size()) + "\">";
      for (const CellRect& m : ws.merges_) out += "<mergeCell ref=\"" + RangeAddress(m) + "\"/>";
      out += "</mergeCells>";
    }
    if (ps.centerHorizontally || ps.centerVertically || ps.printGridLines) {
      out += "<printOptions";
      if (ps.centerHorizontally) out += " horizontalCentered=\"1\"";
      if (ps.centerVertically) out += " verticalCentered=\"1\"";
      if (ps.printGridLines) out += " gridLines=\"1\"";
      out += "/>";
    }
    out += "<pageMargins left=\"" + Num(ps.leftMargin) + "\" right=\"" + Num(ps.rightMargin) + "\" top=\"" +
           Num(ps.topMargin) + "\" bottom=\"" + Num(ps.bottomMargin) + "\" header=\"" + Num(ps.headerMargin) +
           "\" footer=\"" + Num(ps.footerMargin) + "\"/>";
    out += "<pageSetup";
    // Zero stands for no paper size chosen, and a scale of 100 is the default of the format; both
    // are left out.
    if (ps.paperSize) out += " paperSize=\"" + std::to_string(ps.paperSize) + "\"";
    if (ps.scale != 100) out += " scale=\"" + std::to_string(ps.scale) + "\"";
    if (ps.fitToPage) {
      out += " fitToWidth=\"" + std::to_string(ps.fitToWidth) + "\" fitToHeight=\"" + std::to_string(ps.fitToHeight) + "\"";
    }
    if (ps.orientation != Orientation::Default)
      out += ps.orientation == Orientation::Landscape ? " orientation=\"landscape\"" : " orientation=\"portrait\"";
    out += "/>";
    if (!ps.header.empty() || !ps.footer.empty()) {
      out += "<headerFooter>";
      if (!ps.header.empty()) out += "<oddHeader>" + Esc(ps.header, false) + "</oddHeader>";
      if (!ps.footer.empty()) out += "<oddFooter>" + Esc(ps.footer, false) + "</oddFooter>";
      out += "</headerFooter>";
    }
    // The set holds the first row or column after a break, while the file counts from 0: entry 11
    // gives id 10, a break between rows 10 and 11. max is the last index, also from 0, along the
    // other axis, which is why row breaks are given MaxColumns and column breaks MaxRows.
    auto breaks = [&](const char* tag, const std::set<int>& set, int max) {
      if (set.empty()) return;
      out += std::string("<") + tag + " count=\"" + std::to_string(set.size()) + "\" manualBreakCount=\"" +
             std::to_string(set.size()) + "\">";
      for (int b : set) out += "<brk id=\"" + std::to_string(b - 1) + "\" max=\"" + std::to_string(max - 1) + "\" man=\"1\"/>";
      out += std::string("</") + tag + ">";
    };
    breaks("rowBreaks", ws.rowBreaks_, MaxColumns);
    breaks("colBreaks", ws.colBreaks_, MaxRows);
    out += "</worksheet>";
    return out;
  }

  // Collects the parts as pairs of path and content, then hands them to Store. The file name is
  // not touched until every part has been built, so an exception while building leaves the disk as
  // it was.
  void Write(std::string_view fileName, bool asTemplate) {
    std::vector<std::pair<std::string, std::string>> parts;
    std::vector<uint32_t> xf;
    std::string styles = Styles(xf);
    // The maps must live until the shared strings are written below, because strings points into
    // them.
    std::unordered_map<std::string, int> sst, richSst;
    std::vector<SharedString> strings;
    int sheetCount = book.WorksheetCount();
    // Has to come before sharedStrings.xml, since Sheet is what fills the list. The first sheet is
    // marked as selected, in line with activeTab 0 in the workbook part.
    for (int i = 0; i < sheetCount; ++i)
      parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                         Sheet(*book.sheets_[i], i == 0, xf, sst, strings, richSst));

    std::string ss = kHead;
    ss += std::string("<sst xmlns=\"") + kMainNs + "\" count=\"" + std::to_string(strings.size()) +
          "\" uniqueCount=\"" + std::to_string(strings.size()) + "\">";
    // The order of the list is the numbering used in the cells, so it must be written as it
    // stands. Rich entries are already finished XML and must not be escaped again.
    for (size_t k = 0; k < strings.size(); ++k) {
      const std::string* s = strings[k].text;
      if (strings[k].rich) {
        ss += "<si>";
        ss += *s;
        ss += "</si>";
        continue;
      }
      // Marks texts whose outer spaces or line breaks a reader might otherwise drop. The test for
      // empty comes first because front() and back() need at least one character.
      bool keep = !s->empty() && (s->front() == ' ' || s->back() == ' ' || s->find('\n') != std::string::npos);
      ss += keep ? "<si><t xml:space=\"preserve\">" : "<si><t>";
      AppendText(ss, *s);
      ss += "</t></si>";
    }
    ss += "</sst>";
    parts.emplace_back("xl/sharedStrings.xml", std::move(ss));
    parts.emplace_back("xl/styles.xml", std::move(styles));

    std::string wb = kHead;
    wb += std::string("<workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    wb += "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    // Each r:id must match the Id of the same sheet in workbook.xml.rels, written below with the
    // same numbering.
    for (int i = 0; i < sheetCount; ++i)
      wb += "<sheet name=\"" + Esc(book.sheets_[i]->Name()) + "\" sheetId=\"" + std::to_string(i + 1) +
            "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
    wb += "</sheets>";
    if (!book.names_.empty()) {
      wb += "<definedNames>";
      for (const DefinedName& dn : book.names_) {
        wb += "<definedName name=\"" + Esc(dn.name) + "\"";
        // localSheetId counts from 0 and Index() from 1. A name without a sheet belongs to the
        // whole workbook.
        if (dn.sheet) wb += " localSheetId=\"" + std::to_string(dn.sheet->Index() - 1) + "\"";
        if (dn.hidden) wb += " hidden=\"1\"";
        wb += ">" + Esc(dn.refersTo, false) + "</definedName>";
      }
      wb += "</definedNames>";
    }
    // Our formula results are written, and the opening program computes all anew.
    wb += "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/></workbook>";
    parts.emplace_back("xl/workbook.xml", std::move(wb));

    std::string rels = kHead;
    rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < sheetCount; ++i)
      rels += "<Relationship Id=\"rId" + std::to_string(i + 1) +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet" +
              std::to_string(i + 1) + ".xml\"/>";
    // Styles and shared strings take the ids after the sheets: with three sheets, rId4 and rId5.
    rels += "<Relationship Id=\"rId" + std::to_string(sheetCount + 1) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/>";
    rels += "<Relationship Id=\"rId" + std::to_string(sheetCount + 2) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    parts.emplace_back("xl/_rels/workbook.xml.rels", std::move(rels));

    std::string ct = kHead;
    ct += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // The content type of the main part is the only difference in content between a template and
    // an ordinary workbook.
    ct += std::string("<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.spreadsheetml.") +
          (asTemplate ? "template" : "sheet") + ".main+xml\"/>";
    for (int i = 0; i < sheetCount; ++i)
      ct += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i + 1) +
            ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    ct += "<Override PartName=\"/xl/styles.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
          "<Override PartName=\"/xl/sharedStrings.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
          "</Types>";
    parts.emplace_back("[Content_Types].xml", std::move(ct));
    parts.emplace_back("_rels/.rels",
                       std::string(kHead) +
                           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                           "<Relationship Id=\"rId1\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                           "officeDocument\" Target=\"xl/workbook.xml\"/>"
                           "<Relationship Id=\"rId2\" "
                           "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                           "extended-properties\" Target=\"docProps/app.xml\"/>"
                           "</Relationships>");
    parts.emplace_back("docProps/app.xml",
                       std::string(kHead) +
                           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                           "extended-properties\"><Application>Microsoft Excel</Application></Properties>");
    Store(fileName, parts);
  }

  // The package is written beside the target and renamed over it once complete.
  static void Store(std::string_view fileName, const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string path = rtl::LocalPath(fileName);
    // The same directory means the same file system, which a plain rename needs. ZIP_TRUNCATE
    // below discards what an earlier run may have left under this name.
    std::string temp = path + ".tmp~";
    int err = 0;
    zip_t* za = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    // Never returns. The message arrives as a std::string, so text from zip_strerror(za) has been
    // copied before zip_discard frees the archive it belongs to. za is null when opening failed,
    // and then there is nothing to discard.
    auto fail = [&](const std::string& why) {
      if (za) zip_discard(za);
      std::remove(temp.c_str());
      throw EOfficeError("Cannot write the workbook " + std::string(fileName) + ": " + why);
    };
    // Without an archive handle there is no zip_strerror, so the text is made from the error code
    // that zip_open returned.
    if (!za) {
      zip_error_t ze;
      zip_error_init_with_code(&ze, err);
      std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      fail(why);
    }
    for (auto& [name, data] : parts) {
      // The final 0 tells libzip not to free the buffer, which belongs to the string in parts.
      zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
      if (!src) fail(zip_strerror(za));
      zip_int64_t idx = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (idx < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free.
        zip_source_free(src);
        fail(zip_strerror(za));
      }
      // Level 1 is the fastest deflate setting, trading some file size for speed.
      zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, 1);
    }
    // The compressing and writing happen here, so a full disk shows up at this point. A failed
    // close leaves the archive open, and fail still has to discard it.
    if (zip_close(za) != 0) fail(zip_strerror(za));
    // A successful close has freed the archive; clearing the pointer keeps fail from discarding it
    // a second time.
    za = nullptr;
    if (!rtl::ReplaceFileSynced(temp, path)) {
      std::remove(temp.c_str());
      throw EOfficeError("Cannot write the workbook " + std::string(fileName));
    }
  }
};

namespace detail {

void WriteXlsx(Workbook& book, std::string_view fileName, bool asTemplate) {
  XlsxWriter{book}.Write(fileName, asTemplate);
}

// An index outside 0 to 63 gives 0, which is also the value of the black entries, so the result
// does not tell the two apart.
uint32_t DefaultPalette(int index) { return index >= 0 && index < 64 ? kPalette[index] : 0; }

// Returns an empty string, not null, for an id out of range or without a text in the table, such
// as 5, so the result can always be used as a string.
const char* BuiltinNumberFormat(int id) {
  if (id >= 0 && id < 50 && kBuiltinFormats[id]) return kBuiltinFormats[id];
  return "";
}

}  // namespace detail
}  // namespace office
