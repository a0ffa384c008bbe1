// Reads the text and the formats the rich-text pane keeps from an RTF file.
// The reader walks the file once, keeps a character format per group, and
// never fails: what it does not know it passes over.
#include <algorithm>
#include <cctype>
#include <map>

#include "ui/RichText.h"
#include "rtl/CodePage.h"

namespace ui::rtf {

namespace {

enum class RtfDest { Text, Skip, FontTable, ColorTable };

// State that belongs to one brace level: an opening brace copies it and the closing brace drops
// the copy, so formats and destinations end with their group.
struct RtfGroup {
  CharFormat format;
  RtfDest dest = RtfDest::Text;
};

struct RtfFace {
  std::string name;
  uint8_t charset = 238;
};

int RtfHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"stylesheet", "info", "pict", "object", "header", "footer", "headerl",
                                         "headerr", "headerf", "footerl", "footerr", "footerf", "footnote",
                                         "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
                                         "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
                                         "datastore", "fldinst", "pntext", "pntxta", "pntxtb"};
  return std::any_of(std::begin(kSkipped), std::end(kSkipped), [&](const char* w) { return word == w; });
}

// Step takes one character and sends it to a brace, a control word or Char, which files it by the
// destination of the current group. Paragraph indents, tab stops and the font and colour tables
// belong to the parser, not the group, so a closing brace does not undo them.
class RtfParser {
 public:
  RtfParser(const std::string& rtf, const CharFormat& defaults) : rtf_(rtf), defaults_(defaults) {
    groups_.push_back({defaults, RtfDest::Text});
  }

  Document Parse() {
    while (pos_ < rtf_.size()) Step();
    // Closes the text after the last paragraph mark, so even empty input yields one paragraph.
    EndParagraph();
    return std::move(doc_);
  }

 private:
  // Groups nest at most this deep; deeper ones share the innermost state.
  static constexpr size_t kMaxDepth = 256;
  // Indents and stops beyond a few metres are damage, not layout.
  static constexpr int kMaxTwips = 10000000;

  RtfGroup& Group() { return groups_.back(); }

  void Step() {
    char c = rtf_[pos_++];
    switch (c) {
      case '{':
        // Braces past the limit are only counted, and closing braces use up that count first, so
        // the stack matches the file again once the nesting comes back down.
        if (groups_.size() < kMaxDepth) groups_.push_back(Group());
        else ++overflow_;
        return;
      case '}':
        if (overflow_ > 0) --overflow_;
        else if (groups_.size() > 1) {
          // Catches a face whose name was not ended by a semicolon; after a semicolon face_ is
          // already -1 and the call does nothing.
          if (Group().dest == RtfDest::FontTable) EndFace();
          groups_.pop_back();
        }
        return;
      case '\r':
      case '\n':
        return;
      case '\\':
        ControlWord();
        return;
      default:
        Char(c);
    }
  }

  void Char(char c) {
    switch (Group().dest) {
      case RtfDest::Text:
        Text(std::string(1, c));
        break;
      case RtfDest::FontTable:
        if (c == ';') EndFace();
        else faceName_ += c;
        break;
      case RtfDest::ColorTable:
        if (c == ';') {
          // The semicolon ends an entry, so a table opening with a bare one still gets its entry 0
          // and later colours keep their numbers.
          colors_.push_back(red_ | (green_ << 8) | (blue_ << 16));
          red_ = green_ = blue_ = 0;
        }
        break;
      case RtfDest::Skip:
        break;
    }
  }

  void Text(const std::string& text) {
    std::vector<Run>& runs = para_.runs;
    // A new run starts only when the format differs from the last run's, so format words that
    // change nothing do not split the text.
    if (runs.empty() || !(runs.back().format == Group().format)) runs.push_back({{}, Group().format});
    runs.back().text += text;
  }

  void EndFace() {
    if (face_ < 0) return;
    std::string name = faceName_;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    size_t start = name.find_first_not_of(' ');
    fonts_[face_] = {start == std::string::npos ? std::string() : name.substr(start), faceCharset_};
    face_ = -1;
    faceName_.clear();
    faceCharset_ = 238;
  }

  void EndParagraph() {
    // Converts twips, 20 to the point, into the first line's position and the distance of the
    // other lines from it. \li720\fi-360 gives (720 - 360) / 20 = 18 and 360 / 20 = 18. li_, fi_
    // and tabs_ are kept on purpose, since RTF paragraphs inherit them until \pard.
    para_.format.firstIndent = (li_ + fi_) / 20;
    para_.format.leftIndent = -fi_ / 20;
    para_.format.tabs = tabs_;
    doc_.paragraphs.push_back(std::move(para_));
    para_ = {};
  }

  void ControlWord() {
    if (pos_ >= rtf_.size()) return;
    char c = rtf_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      ControlSymbol(c);
      return;
    }
    std::string word;
    while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_])) && word.size() < 32)
      word += rtf_[pos_++];
    bool hasNumber = false, negative = false;
    long long n = 0;
    if (pos_ < rtf_.size() && rtf_[pos_] == '-') negative = true, ++pos_;
    while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) {
      hasNumber = true;
      // Digits stop counting once n reaches 100000000 but are still consumed; n stays below
      // 1000000000 and fits the int passed on.
      if (n < 100000000) n = n * 10 + (rtf_[pos_] - '0');
      ++pos_;
    }
    if (negative) n = -n;
    if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;  // the delimiter of the word
    Apply(word, static_cast<int>(n), hasNumber);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Char(c);
        break;
      case '\'': {
        int hi = pos_ < rtf_.size() ? RtfHexDigit(rtf_[pos_]) : -1;
        int lo = pos_ + 1 < rtf_.size() ? RtfHexDigit(rtf_[pos_ + 1]) : -1;
        // With a bad or cut-off pair nothing more is consumed, and what follows is read as
        // ordinary input. A good pair such as e1 gives 14 * 16 + 1 = 225.
        if (hi < 0 || lo < 0) break;
        pos_ += 2;
        Char(static_cast<char>(hi * 16 + lo));
        break;
      }
      case '*':
        // Marks an optional destination, whose text is passed over up to the end of the group;
        // groups opened inside inherit the skip.
        Group().dest = RtfDest::Skip;
        break;
      case '~':
        Char(' ');
        break;
      case '_':
        Char('-');
        break;
      case '\r':
      case '\n':
        if (Group().dest == RtfDest::Text) EndParagraph();
        break;
      default:
        break;
    }
  }

  // The order of the checks matters: destination words come first, then the words of the two
  // tables, and only then text formatting. That way \f inside the font table opens a face instead
  // of changing the font of the text.
  void Apply(const std::string& word, int n, bool hasNumber) {
    RtfGroup& g = Group();
    if (word == "fonttbl") {
      g.dest = RtfDest::FontTable;
      return;
    }
    if (word == "colortbl") {
      g.dest = RtfDest::ColorTable;
      return;
    }
    if (IsSkippedDestination(word)) {
      g.dest = RtfDest::Skip;
      return;
    }
    if (g.dest == RtfDest::FontTable) {
      if (word == "f") {
        EndFace();
        face_ = n;
      } else if (word == "fcharset") {
        faceCharset_ = static_cast<uint8_t>(std::clamp(n, 0, 255));
      }
      return;
    }
    if (g.dest == RtfDest::ColorTable) {
      int v = std::clamp(n, 0, 255);
      if (word == "red") red_ = v;
      else if (word == "green") green_ = v;
      else if (word == "blue") blue_ = v;
      return;
    }
    if (word == "deff") deff_ = n;
    if (g.dest == RtfDest::Skip) return;
    CharFormat& f = g.format;
    // A bare switch word turns the attribute on and a zero turns it off: \b and \b1 set bold, \b0
    // clears it.
    bool on = !hasNumber || n != 0;
    if (word == "par" || word == "line") EndParagraph();
    else if (word == "tab") Text("\t");
    else if (word == "pard") li_ = fi_ = 0, tabs_.clear();
    else if (word == "li") li_ = std::clamp(n, -kMaxTwips, kMaxTwips);
    else if (word == "fi") fi_ = std::clamp(n, -kMaxTwips, kMaxTwips);
    else if (word == "tx") {
      int tx = std::clamp(n, -kMaxTwips, kMaxTwips);
      // Rounds to the nearest point on both sides of zero: 1134 twips gives 1144 / 20 = 57.
      tabs_.push_back((tx + (tx >= 0 ? 10 : -10)) / 20);
    }
    else if (word == "plain") {
      f = defaults_;
      // If the default font is not in the table, the face from defaults_ stays.
      SetFont(f, deff_);
    } else if (word == "f") SetFont(f, n);
    else if (word == "fs") f.halfPoints = hasNumber ? std::clamp(n, 1, 3276) : 24;
    else if (word == "b") f.bold = on;
    else if (word == "i") f.italic = on;
    else if (word == "ul") f.underline = on;
    else if (word == "ulnone") f.underline = false;
    else if (word == "cf") f.color = n > 0 && n < static_cast<int>(colors_.size()) ? colors_[n] : defaults_.color;
    else if (word == "u") {
      // RTF writes the number as signed 16 bits, so codes above 32767 arrive negative: -3 stands
      // for 65533.
      int code = n < 0 ? n + 65536 : n;
      Text(rtl::Utf16ToCp1250(std::u16string(1, static_cast<char16_t>(code))));
      SkipFallback();
    }
  }

  void SetFont(CharFormat& f, int index) {
    auto it = fonts_.find(index);
    // An index missing from the table leaves the format's present face alone.
    if (it == fonts_.end()) return;
    f.font = it->second.name;
    f.charset = it->second.charset;
  }

  // The one character that stands in for a \u character in readers that do not know it.
  void SkipFallback() {
    if (pos_ >= rtf_.size()) return;
    if (rtf_[pos_] == '\\' && pos_ + 1 < rtf_.size() && rtf_[pos_ + 1] == '\'') pos_ = std::min(rtf_.size(), pos_ + 4);
    else if (rtf_[pos_] != '\\' && rtf_[pos_] != '{' && rtf_[pos_] != '}') ++pos_;
  }

  // Held by reference, so the string must live as long as the parser; ReadRtf uses it within a
  // single expression.
  const std::string& rtf_;
  CharFormat defaults_;
  size_t pos_ = 0;
  std::vector<RtfGroup> groups_;
  size_t overflow_ = 0;
  Document doc_;
  Paragraph para_;
  int li_ = 0, fi_ = 0;
  // Already in points, while li_ and fi_ stay in twips until EndParagraph.
  std::vector<int> tabs_;
  std::map<int, RtfFace> fonts_;
  // The index of the face being read in the font table, or -1 when none is open.
  int face_ = -1;
  std::string faceName_;
  uint8_t faceCharset_ = 238;
  int deff_ = 0;
  // Entry 0 is stored but not used by \cf, which takes the default colour for 0 and for numbers
  // past the end.
  std::vector<TColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
};

}  // namespace

// Each call needs a fresh parser, because Parse moves the document out and leaves the position at
// the end.
Document ReadRtf(const std::string& rtf, const CharFormat& defaults) { return RtfParser(rtf, defaults).Parse(); }

}  // namespace ui::rtf
