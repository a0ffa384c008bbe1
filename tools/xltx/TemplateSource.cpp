/*
 * Builds a workbook from text statements, one a line. BuildTemplate passes each line to a single
 * Builder, which converts it to code page 1250, splits it into tokens and picks a handler by the
 * first word; the handler then takes its arguments from the tokens in order. The current sheet and
 * the named styles carry over from line to line, so a sheet must come before the statements that
 * fill it and a style before its use. Mistakes are thrown as EOfficeError with the line number.
 */
#include "TemplateSource.h"

#include <charconv>
#include <map>

#include "rtl/CodePage.h"

namespace xltx {

using namespace office;

namespace {

// The quoted flag lets CellLine tell the text "12" or "=A1" from a number or a formula once the
// quotes are gone.
struct Token {
  std::string text;
  bool quoted = false;
};

std::vector<Token> Split(const std::string& line, int lineNo) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A "#" starts a comment only where a token would begin; inside a word, as in =A1&"#", it is
    // kept.
    if (c == '#') break;
    if (c == '"') {
      Token t{"", true};
      ++i;
      for (;;) {
        if (i >= line.size()) throw EOfficeError("line " + std::to_string(lineNo) + ": a text lacks its closing quote");
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += line[i++];
      }
      // Pushed even when empty, because "" is a meaningful argument.
      out.push_back(std::move(t));
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    out.push_back(Token{line.substr(i, j - i), false});
    i = j;
  }
  return out;
}

class Builder {
 public:
  std::unique_ptr<Workbook> book = std::make_unique<Workbook>();

  void Line(const std::string& utf8, int lineNo) {
    lineNo_ = lineNo;
    // Converted before splitting, so all texts, names and formulas reach the workbook in code page
    // 1250.
    tokens_ = Split(rtl::Utf8ToCp1250(utf8), lineNo);
    pos_ = 0;
    if (tokens_.empty()) return;
    std::string what = Word();
    // Where a branch takes several words in one expression, the order counts: since C++17 the
    // object is evaluated before the arguments, so "format" reads its range first and its style
    // second.
    if (what == "sheet") Sheet();
    else if (what == "style") StyleLine();
    else if (what == "width") Width();
    else if (what == "height") Height();
    else if (what == "cell") CellLine();
    else if (what == "format") Ws().GetRange(Word()).SetStyle(StyleNamed(Word()));
    else if (what == "merge") Ws().GetRange(Word()).Merge();
    else if (what == "name") NameLine();
    else if (what == "break") Ws().AddHPageBreak(Int());
    else if (what == "page") Page();
    else Fail("unknown statement '" + what + "'");
    // Handlers take only what they need; words left over are refused here for all of them.
    if (pos_ < tokens_.size()) Fail("unexpected '" + tokens_[pos_].text + "'");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) {
    throw EOfficeError("line " + std::to_string(lineNo_) + ": " + why);
  }
  bool More() const { return pos_ < tokens_.size(); }
  // The reference points into tokens_ and holds until the next call of Line replaces the vector.
  const Token& Next() {
    if (!More()) Fail("the statement is incomplete");
    return tokens_[pos_++];
  }
  std::string Word() { return Next().text; }
  double Number() {
    std::string t = Word();
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole word must be used up: 12.5 passes, while 12,5 stops at the comma and fails.
    // from_chars ignores the locale, so the decimal sign is always a point.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) Fail("'" + t + "' is not a number");
    return v;
  }
  int Int() {
    double v = Number();
    // 2.5 is cut to 2, which differs from 2.5, so it is refused; 2.0 passes.
    if (v != int(v)) Fail("a whole number is expected");
    return int(v);
  }
  uint32_t Rgb() {
    std::string t = Word();
    unsigned v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v, 16);
    // The length test refuses short forms such as FFF, which would parse as hexadecimal but give a
    // different colour.
    if (t.size() != 6 || r.ec != std::errc() || r.ptr != t.data() + t.size()) Fail("'" + t + "' is not a colour RRGGBB");
    return v;
  }

  Worksheet& Ws() {
    if (!sheet_) Fail("no sheet yet");
    return *sheet_;
  }

  void Sheet() {
    std::string name = Word();
    if (!first_) {
      sheet_ = &book->AddWorksheet(name);
    } else {
      // A new workbook already has one sheet, so the first statement renames it and later ones add
      // sheets.
      sheet_ = &book->Worksheets(1);
      sheet_->SetName(name);
      first_ = false;
    }
  }

  const Style& StyleNamed(const std::string& name) {
    auto it = styles_.find(name);
    if (it == styles_.end()) Fail("no style '" + name + "'");
    return it->second;
  }

  void StyleLine() {
    std::string name = Word();
    // Starts from the defaults each time, so a second line with the same name replaces the style
    // and does not extend it.
    Style s;
    while (More()) {
      std::string key = Word();
      if (key == "font") s.font.name = Word();
      else if (key == "size") s.font.size = Number();
      else if (key == "bold") s.font.bold = true;
      else if (key == "italic") s.font.italic = true;
      else if (key == "underline") s.font.underline = true;
      else if (key == "color") s.font.color = Color::Rgb(Rgb());
      else if (key == "fill") s.fill = Color::Rgb(Rgb());
      else if (key == "format") s.numberFormat = Word();
      else if (key == "wrap") s.wrapText = true;
      else if (key == "align") {
        std::string a = Word();
        if (a == "left") s.horizontal = HAlign::Left;
        else if (a == "center") s.horizontal = HAlign::Center;
        else if (a == "right") s.horizontal = HAlign::Right;
        else Fail("unknown alignment '" + a + "'");
      } else if (key == "valign") {
        std::string a = Word();
        if (a == "top") s.vertical = VAlign::Top;
        else if (a == "center") s.vertical = VAlign::Center;
        else if (a == "bottom") s.vertical = VAlign::Bottom;
        else Fail("unknown alignment '" + a + "'");
      } else if (key == "border") {
        std::string edge = Word(), line = Word();
        static const std::map<std::string, BorderLine> lines = {
            {"thin", BorderLine::Thin},     {"medium", BorderLine::Medium}, {"thick", BorderLine::Thick},
            {"hair", BorderLine::Hair},     {"dotted", BorderLine::Dotted}, {"dashed", BorderLine::Dashed},
            {"double", BorderLine::Double}, {"none", BorderLine::None}};
        auto l = lines.find(line);
        if (l == lines.end()) Fail("unknown border line '" + line + "'");
        BorderEdge e{l->second, {}};
        // Edges are applied in the order written: "border all hair border bottom thin" ends with a
        // thin bottom, while the reverse order makes all four hair.
        if (edge == "all") s.left = s.right = s.top = s.bottom = e;
        else if (edge == "left") s.left = e;
        else if (edge == "right") s.right = e;
        else if (edge == "top") s.top = e;
        else if (edge == "bottom") s.bottom = e;
        else Fail("unknown border edge '" + edge + "'");
      } else {
        Fail("unknown style property '" + key + "'");
      }
    }
    styles_[name] = s;
  }

  // Returns the first and last index of "B:F" or "5:7"; a single "B" or "5" gives the same index
  // twice.
  std::pair<int, int> Span(const std::string& t, bool columns) {
    size_t colon = t.find(':');
    auto one = [&](const std::string& part) {
      if (columns) {
        // ParseRange expects a cell address, so a row is added: "B" is read as "B1" and only its
        // column is used.
        CellRect r = ParseRange(part + "1");
        return r.col1;
      }
      int v = 0;
      auto r = std::from_chars(part.data(), part.data() + part.size(), v);
      if (r.ec != std::errc() || r.ptr != part.data() + part.size() || v < 1 || v > MaxRows)
        Fail("'" + part + "' is not a row");
      return v;
    };
    try {
      if (colon == std::string::npos) return {one(t), one(t)};
      return {one(t.substr(0, colon)), one(t.substr(colon + 1))};
    } catch (const EOfficeError&) {
      Fail("'" + t + "' is not a column");
    }
  }

  void Width() {
    auto [a, b] = Span(Word(), true);
    double w = Number();
    // Both ends are included: B:F sets five columns.
    for (int c = a; c <= b; ++c) Ws().SetColumnWidth(c, w);
  }

  void Height() {
    auto [a, b] = Span(Word(), false);
    double h = Number();
    for (int r = a; r <= b; ++r) Ws().SetRowHeight(r, h);
  }

  void CellLine() {
    Range r = Ws().GetRange(Word());
    const Token& v = Next();
    // Quoted texts are tested first, so "=A1" in quotes stays a text and is not taken for a
    // formula.
    if (v.quoted) {
      if (!v.text.empty()) r.SetText(v.text);  // "" gives a cell with a format only
    }
    else if (!v.text.empty() && v.text[0] == '=') r.SetFormula(v.text);
    else {
      // Steps back so that Number reads the same token again, with its own checks and message.
      pos_--;
      r.SetValue(Number());
    }
    if (More()) r.SetStyle(StyleNamed(Word()));
  }

  void NameLine() {
    std::string name = Word();
    std::string ref = Word();
    std::string qualified;
    // Only digits and colons means rows, since a cell address has letters. 5:5 becomes $5:$5.
    if (ref.find_first_not_of("0123456789:") == std::string::npos) {  // whole rows
      auto [a, b] = Span(ref, false);
      qualified = "$" + std::to_string(a) + ":$" + std::to_string(b);
    } else {
      qualified = RangeAddress(Ws().GetRange(ref).Rect(), true);
    }
    std::string sheet = Ws().Name();
    // A sheet name with one of these characters must stand in apostrophes in a reference: List 1
    // gives 'List 1'!$5:$5.
    bool plain = sheet.find_first_of(" -'()") == std::string::npos;
    book->AddName(name, (plain ? sheet : "'" + sheet + "'") + "!" + qualified);
  }

  void Page() {
    PageSetup& ps = Ws().GetPageSetup();
    while (More()) {
      std::string key = Word();
      if (key == "landscape") ps.orientation = Orientation::Landscape;
      else if (key == "portrait") ps.orientation = Orientation::Portrait;
      else if (key == "paper") ps.paperSize = Int();
      else if (key == "scale") ps.scale = Int();
      else if (key == "fit") {
        ps.fitToPage = true;
        ps.fitToWidth = Int();
        ps.fitToHeight = Int();
      } else if (key == "margins") {
        // The order of the four numbers is fixed: left, right, top, bottom.
        ps.leftMargin = Number();
        ps.rightMargin = Number();
        ps.topMargin = Number();
        ps.bottomMargin = Number();
      } else if (key == "header") ps.header = Word();
      else if (key == "footer") ps.footer = Word();
      else if (key == "area") Ws().SetPrintArea(Word());
      else if (key == "titles") {
        std::string t = Word();
        // Going through Span checks the rows and lets a single 4 stand for 4:4; both give $4:$4.
        auto [a, b] = Span(t, false);
        Ws().SetPrintTitles("$" + std::to_string(a) + ":$" + std::to_string(b));
      } else if (key == "center") ps.centerHorizontally = true;
      else Fail("unknown page setting '" + key + "'");
    }
  }

  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  bool first_ = true;
  // Points into book, which owns the sheet; null until the first sheet statement, which Ws checks.
  Worksheet* sheet_ = nullptr;
  std::map<std::string, Style> styles_;
};

}  // namespace

std::unique_ptr<Workbook> BuildTemplate(const std::vector<std::string>& lines) {
  Builder b;
  int n = 0;
  for (const std::string& line : lines) {
    ++n;
    try {
      b.Line(line, n);
    } catch (const EOfficeError& e) {
      // Errors raised by Builder already carry their line number and pass unchanged; those from
      // the workbook classes get it here.
      if (e.Message().rfind("line ", 0) == 0) throw;
      throw EOfficeError("line " + std::to_string(n) + ": " + e.Message());
    }
  }
  // The move must be written out, because a member of a local object is not moved implicitly on
  // return.
  return std::move(b.book);
}

}  // namespace xltx
