/*
 * Turns an .xlsx or .xltx package into a Workbook. Read loads the file into memory, opens it as a
 * zip, follows relationships to the workbook part, and then reads styles, shared strings, sheets
 * and defined names. That order matters: cells refer to styles and strings by index, and local
 * names point at sheets already built. Values go straight into the private members of Workbook and
 * Worksheet, so ranges are checked here rather than by their setters. Broken content ends in an
 * EOfficeError through Damaged, while many odd attributes fall back to a default.
 */
#include <zip.h>

#include <charconv>
#include <cstring>
#include <pugixml.hpp>
#include <unordered_map>

#include "Formula.h"
#include "Xlsx.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"

namespace office {

namespace {

// 512 MiB, compared with the unpacked size a part declares before a buffer of that size is
// allocated.
constexpr zip_uint64_t kMaxPartSize = 512ull << 20;

// Local name of an element or attribute, without its namespace prefix.
const char* Local(const char* name) {
  // "x:row" and "row" both give "row", so files may bind the namespaces to whatever prefixes they
  // like.
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}
bool Is(pugi::xml_node n, const char* name) { return std::strcmp(Local(n.name()), name) == 0; }

// A missing child gives an empty node, whose children and attributes are empty as well. Calls can
// therefore be chained, as in Child(Child(root, "colors"), "indexedColors"), without tests in
// between.
pugi::xml_node Child(pugi::xml_node n, const char* name) {
  for (pugi::xml_node c : n.children())
    if (Is(c, name)) return c;
  return {};
}

pugi::xml_attribute Attr(pugi::xml_node n, const char* name) {
  for (pugi::xml_attribute a : n.attributes())
    if (std::strcmp(Local(a.name()), name) == 0) return a;
  return {};
}

// UTF-8 of the file as code page 1250, with Excel's _xHHHH_ escapes undone.
std::string Text(std::string_view utf8) {
  std::string s = rtl::Utf8ToCp1250(utf8);
  if (s.find("_x") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The escape is seven characters long, so i + 6 must still be inside the string.
    // "_x005F_x000D_" yields "_" for the first seven and then copies "x000D_" as it stands, which
    // gives the literal text "_x000D_".
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      unsigned v = 0;
      auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
      // All four digits must be hexadecimal; otherwise the underscore is copied and the text stays
      // as written.
      if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
        out += char(rtl::UnicodeToCp1250(char32_t(v)));
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// from_chars ignores the locale, so a decimal point is read the same on every system. A missing or
// unreadable attribute gives the fallback, but text after a valid number is ignored.
double Number(pugi::xml_attribute a, double fallback) {
  if (!a) return fallback;
  const char* v = a.value();
  double d = 0;
  auto r = std::from_chars(v, v + std::strlen(v), d);
  return r.ec == std::errc() ? d : fallback;
}

int Int(pugi::xml_attribute a, int fallback) {
  if (!a) return fallback;
  const char* v = a.value();
  // Read into a wider type so that a value such as 3000000000 is noticed as out of range and gives
  // the fallback instead of wrapping.
  long long d = 0;
  auto r = std::from_chars(v, v + std::strlen(v), d);
  if (r.ec != std::errc() || d < INT32_MIN || d > INT32_MAX) return fallback;
  return int(d);
}

// The fallback is for a missing attribute; one that is present with any text but "1" or "true" is
// false.
bool Bool(pugi::xml_attribute a, bool fallback = false) {
  if (!a) return fallback;
  std::string_view v = a.value();
  return v == "1" || v == "true";
}

// Folder part of a package name, with its "/".
std::string FolderOf(const std::string& part) {
  // "xl/workbook.xml" gives "xl/"; a name without a slash gives an empty folder, which stands for
  // the package root.
  size_t slash = part.rfind('/');
  return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship target relative to the folder of its source part.
std::string Resolve(const std::string& folder, std::string target) {
  // Zip entry names have no leading slash, so an absolute target loses it and is otherwise used as
  // written.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  std::string path = folder + target;
  std::vector<std::string> segs;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // "xl/worksheets/" with "../media/a.png" becomes "xl/media/a.png". A ".." beyond the root is
    // ignored.
    if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segs.push_back(seg);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string out;
  for (auto& s : segs) out += (out.empty() ? "" : "/") + s;
  return out;
}

Color ReadColor(pugi::xml_node n) {
  if (!n) return {};
  if (Bool(Attr(n, "auto"))) return Color::Automatic();
  if (auto rgb = Attr(n, "rgb")) {
    std::string_view v = rgb.value();
    // Eight digits are alpha, red, green and blue; the alpha pair is cut off, so "FFFF0000" is
    // read as FF0000.
    if (v.size() == 8) v.remove_prefix(2);
    unsigned value = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    if (r.ec == std::errc()) return Color::Rgb(value);
    return {};
  }
  if (auto ix = Attr(n, "indexed")) {
    int i = Int(ix, -1);
    // The index is kept instead of a resolved colour, so the colour goes on depending on the
    // palette.
    if (i >= 0 && i < 64) return Color{Color::Kind::Indexed, uint32_t(i)};
    return Color::Automatic();  // 64: the system's foreground colour
  }
  return {};  // theme colours: left to the default
}

BorderLine ReadLine(std::string_view s) {
  static const std::pair<const char*, BorderLine> names[] = {
      {"thin", BorderLine::Thin},           {"medium", BorderLine::Medium},
      {"thick", BorderLine::Thick},         {"hair", BorderLine::Hair},
      {"dotted", BorderLine::Dotted},       {"dashed", BorderLine::Dashed},
      {"double", BorderLine::Double},       {"mediumDashed", BorderLine::MediumDashed},
      {"dashDot", BorderLine::DashDot},     {"mediumDashDot", BorderLine::MediumDashDot},
      {"dashDotDot", BorderLine::DashDotDot}, {"mediumDashDotDot", BorderLine::MediumDashDotDot},
      {"slantDashDot", BorderLine::SlantDashDot}};
  // A missing style attribute arrives as an empty string and, like an unknown name, ends as None.
  for (auto& [n, l] : names)
    if (s == n) return l;
  return BorderLine::None;
}

HAlign ReadH(std::string_view s) {
  // The position in the list is cast to HAlign, so the order must match the enumerators: "center"
  // is at 2 and becomes HAlign(2). A change to either side has to be made in both.
  static const char* names[] = {"general", "left", "center", "right", "fill", "justify", "centerContinuous", "distributed"};
  for (int i = 0; i < 8; ++i)
    if (s == names[i]) return HAlign(i);
  return HAlign::General;
}

VAlign ReadV(std::string_view s) {
  // Cast by position as in ReadH, so the order is tied to VAlign.
  static const char* names[] = {"bottom", "top", "center", "justify", "distributed"};
  for (int i = 0; i < 5; ++i)
    if (s == names[i]) return VAlign(i);
  return VAlign::Bottom;
}

}  // namespace

// State of reading one file. The vectors are lookup tables filled by ReadStyles and ReadStrings
// and used by ReadSheet.
struct XlsxReader {
  std::string fileName;
  zip_t* za = nullptr;
  std::unique_ptr<Workbook> book = std::make_unique<Workbook>();
  std::vector<std::string> strings;
  std::vector<std::vector<RichTextRun>> stringRuns;  // beside strings
  // Maps the index of a format in the file, as given by a cell's "s", to the workbook's own style
  // id. It holds at least one entry once the styles step is done.
  std::vector<uint32_t> xfStyle;

  // A font of the style sheet (<font>, names in <name>) or of a text run
  // (<rPr>, names in <rFont>).
  static Font ReadFont(pugi::xml_node f) {
    Font font;
    font.name = "Calibri";
    font.size = 11;
    for (pugi::xml_node p : f.children()) {
      std::string_view n = Local(p.name());
      pugi::xml_attribute val = Attr(p, "val");
      // An element without "val" switches the property on: <b/> is bold, <b val="0"/> is not.
      bool on = !val || Bool(val, true);
      if (n == "b") font.bold = on;
      else if (n == "i") font.italic = on;
      else if (n == "u") font.underline = !val || std::string_view(val.value()) != "none";
      else if (n == "strike") font.strikeout = on;
      else if (n == "sz") font.size = Number(val, 11);
      else if (n == "name" || n == "rFont") font.name = Text(val.value());
      else if (n == "color") font.color = ReadColor(p);
    }
    // Written as a negated range so that NaN, for which both comparisons are false, is replaced by
    // 11 too.
    if (!(font.size >= 1 && font.size <= 409)) font.size = 11;
    return font;
  }

  // The text of an <si> or <is> element; runs with properties become text runs.
  static std::string ReadRichText(pugi::xml_node parent, std::vector<RichTextRun>& runs) {
    std::string text;
    for (pugi::xml_node p : parent.children()) {
      if (Is(p, "t")) {
        text += Text(p.text().get());
      } else if (Is(p, "r")) {
        std::string piece = Text(Child(p, "t").text().get());
        // The start counts from 1 and is taken before the piece is appended: after "ab", a
        // formatted "cd" becomes start 3, length 2. Lengths are those of the converted text, not
        // of the UTF-8 in the file.
        if (pugi::xml_node pr = Child(p, "rPr"); pr && !piece.empty())
          runs.push_back({int(text.size()) + 1, int(piece.size()), ReadFont(pr)});
        text += piece;
      }
    }
    // Past this length the text is still returned whole, but without its formatted runs.
    if (text.size() > 32767) runs.clear();
    return text;
  }

  // The Czech literals are UTF-8 in this source and have to be converted, while the path is joined
  // as ShownPath returns it.
  std::string NotAWorkbookText() const {
    return rtl::Utf8ToCp1250("Soubor \"") + rtl::ShownPath(fileName) +
           rtl::Utf8ToCp1250("\" není sešit Excelu (.xlsx).");
  }

  // Being noreturn, it lets callers use a value right after the test that guards it.
  [[noreturn]] void Damaged(const std::string& why) {
    throw EOfficeError(rtl::Utf8ToCp1250("Sešit \"") + rtl::ShownPath(fileName) +
                       rtl::Utf8ToCp1250("\" je poškozený (") + why + ").");
  }

  // Returns nullopt when the package has no such entry, leaving it to the caller whether that
  // matters: styles and strings may be absent, a sheet may not. An entry that exists but cannot be
  // read is damage. Names are matched without regard to case.
  std::optional<std::string> Part(const std::string& name) {
    zip_int64_t idx = zip_name_locate(za, name.c_str(), ZIP_FL_NOCASE);
    if (idx < 0) return std::nullopt;
    zip_stat_t st;
    if (zip_stat_index(za, zip_uint64_t(idx), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) Damaged(name);
    if (st.size > kMaxPartSize) Damaged(name + " is too large");
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(idx), 0);
    if (!f) Damaged(name + ": " + zip_strerror(za));
    std::string data(st.size, '\0');
    // An empty part skips the read. The handle is closed before the length is compared, so that a
    // short read does not leave it open when Damaged throws.
    zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
    zip_fclose(f);
    if (got != zip_int64_t(data.size())) Damaged(name + " cannot be read");
    return data;
  }

  // Parsing happens in place: the document points into `data`, which must stay alive and unchanged
  // as long as the document is used. Callers declare the data first, so it is destroyed last. The
  // parse_ws_pcdata_single flag keeps text made of blanks alone, such as <t> </t>.
  void Parse(pugi::xml_document& doc, std::string& data, const std::string& name) {
    auto res = doc.load_buffer_inplace(data.data(), data.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                       pugi::encoding_utf8);
    if (!res) Damaged(name + ": " + res.description());
  }

  // Relationship id -> target of a part's .rels.
  std::unordered_map<std::string, std::string> Rels(const std::string& part) {
    std::unordered_map<std::string, std::string> out;
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name of the package
    // itself gives "_rels/.rels".
    std::string relsName = FolderOf(part) + "_rels/" + part.substr(FolderOf(part).size()) + ".rels";
    auto data = Part(relsName);
    if (!data) return out;
    pugi::xml_document doc;
    Parse(doc, *data, relsName);
    for (pugi::xml_node r : doc.document_element().children()) {
      if (!Is(r, "Relationship")) continue;
      std::string target = Attr(r, "Target").value();
      if (std::string_view(Attr(r, "TargetMode").value()) == "External") continue;
      out[Attr(r, "Id").value()] = Resolve(FolderOf(part), target);
      std::string type = Attr(r, "Type").value();
      // A second key is the last segment of the type, for example "type:styles", for parts that
      // occur once. With several of one type the last wins, so sheets are looked up by id instead.
      out["type:" + type.substr(type.rfind('/') + 1)] = Resolve(FolderOf(part), target);
    }
    return out;
  }

  void ReadStyles(const std::string& name) {
    auto data = Part(name);
    if (!data) {
      // Without a style part, index 0 still has to lead somewhere: to style 0.
      xfStyle.push_back(0);
      return;
    }
    pugi::xml_document doc;
    Parse(doc, *data, name);
    pugi::xml_node root = doc.document_element();
    std::unordered_map<int, std::string> formats;
    for (pugi::xml_node f : Child(root, "numFmts").children())
      if (Is(f, "numFmt")) formats[Int(Attr(f, "numFmtId"), -1)] = Text(Attr(f, "formatCode").value());
    std::vector<Font> fonts;
    for (pugi::xml_node f : Child(root, "fonts").children()) {
      if (!Is(f, "font")) continue;
      fonts.push_back(ReadFont(f));
    }
    std::vector<Color> fills;
    for (pugi::xml_node f : Child(root, "fills").children()) {
      if (!Is(f, "fill")) continue;
      pugi::xml_node p = Child(f, "patternFill");
      Color c;
      if (p && std::string_view(Attr(p, "patternType").value()) == "solid") {
        c = ReadColor(Child(p, "fgColor"));
        // A solid fill whose colour is unset or automatic becomes white rather than no fill.
        if (c.kind == Color::Kind::None || c.kind == Color::Kind::Automatic) c = Color::Rgb(0xFFFFFF);
      }
      // An entry is added for other patterns as well, with no colour set, because fillId is a
      // position in this list.
      fills.push_back(c);
    }
    struct Borders {
      BorderEdge left, right, top, bottom;
    };
    std::vector<Borders> borders;
    for (pugi::xml_node b : Child(root, "borders").children()) {
      if (!Is(b, "border")) continue;
      Borders e;
      auto edge = [&](const char* tag, BorderEdge& out) {
        pugi::xml_node n = Child(b, tag);
        if (!n) return;
        out.line = ReadLine(Attr(n, "style").value());
        out.color = ReadColor(Child(n, "color"));
        if (out.color.kind == Color::Kind::Automatic) out.color = {};  // no colour means automatic
      };
      edge("left", e.left);
      edge("right", e.right);
      edge("top", e.top);
      edge("bottom", e.bottom);
      // "start" and "end" are another spelling of the left and right edges; they are consulted
      // when the usual tags gave no line.
      if (e.left.line == BorderLine::None) edge("start", e.left);
      if (e.right.line == BorderLine::None) edge("end", e.right);
      borders.push_back(e);
    }
    std::vector<Style> fileStyles;
    for (pugi::xml_node xf : Child(root, "cellXfs").children()) {
      if (!Is(xf, "xf")) continue;
      Style s;
      int nf = Int(Attr(xf, "numFmtId"), 0);
      // A format defined in the file goes before the built-in one of the same id. If neither is
      // known, the style keeps its default format.
      if (auto it = formats.find(nf); it != formats.end()) s.numberFormat = it->second;
      else if (*detail::BuiltinNumberFormat(nf)) s.numberFormat = detail::BuiltinNumberFormat(nf);
      int font = Int(Attr(xf, "fontId"), 0), fill = Int(Attr(xf, "fillId"), 0), border = Int(Attr(xf, "borderId"), 0);
      // An index outside its list is passed over, and the style keeps its default for that part.
      if (font >= 0 && font < int(fonts.size())) s.font = fonts[font];
      if (fill >= 0 && fill < int(fills.size())) s.fill = fills[fill];
      if (border >= 0 && border < int(borders.size())) {
        s.left = borders[border].left, s.right = borders[border].right;
        s.top = borders[border].top, s.bottom = borders[border].bottom;
      }
      if (pugi::xml_node a = Child(xf, "alignment")) {
        s.horizontal = ReadH(Attr(a, "horizontal").value());
        s.vertical = ReadV(Attr(a, "vertical").value());
        s.wrapText = Bool(Attr(a, "wrapText"));
      }
      fileStyles.push_back(std::move(s));
    }
    // The file's first format is the workbook's default: cells without one get it.
    if (!fileStyles.empty()) book->ResetStyles(fileStyles[0]);
    // Runs after ResetStyles, once the default is in place. File order is kept, so xfStyle[k]
    // answers s="k" even where two formats share an id.
    for (const Style& s : fileStyles) xfStyle.push_back(book->StyleId(s));
    if (xfStyle.empty()) xfStyle.push_back(0);
    if (pugi::xml_node ic = Child(Child(root, "colors"), "indexedColors")) {
      std::vector<uint32_t> rgb;
      for (pugi::xml_node c : ic.children())
        if (Is(c, "rgbColor")) rgb.push_back(ReadColor(c).value);
      // A shorter list is ignored and the workbook keeps the palette it has.
      if (rgb.size() >= 64) {
        book->palette_.clear();
        // Entries 0 to 7 are left out, so palette_ gets 56 colours. Red and blue change places on
        // the way: 0xFF8000 is stored as 0x0080FF.
        for (int i = 8; i < 64; ++i)
          book->palette_.push_back(int32_t(((rgb[i] >> 16) & 0xFF) | (rgb[i] & 0xFF00) | ((rgb[i] & 0xFF) << 16)));
      }
    }
  }

  void ReadStrings(const std::string& name) {
    auto data = Part(name);
    if (!data) return;
    pugi::xml_document doc;
    Parse(doc, *data, name);
    for (pugi::xml_node si : doc.document_element().children()) {
      if (!Is(si, "si")) continue;
      std::vector<RichTextRun> runs;
      // An empty <si> is stored too, because cells address strings by position. Both vectors grow
      // together, so one index serves for text and runs.
      strings.push_back(ReadRichText(si, runs));
      stringRuns.push_back(std::move(runs));
    }
  }

  // Fills an empty sheet already owned by the book. Rows, cells and merged areas that make no
  // sense abort the reading, while most settings outside their range return to a default.
  void ReadSheet(Worksheet& ws, const std::string& name) {
    auto data = Part(name);
    if (!data) Damaged(name + " is missing");
    pugi::xml_document doc;
    Parse(doc, *data, name);
    pugi::xml_node root = doc.document_element();
    if (!Is(root, "worksheet")) Damaged(name + " is not a worksheet");
    PageSetup& ps = ws.pageSetup_;
    if (pugi::xml_node p = Child(Child(root, "sheetPr"), "pageSetUpPr")) ps.fitToPage = Bool(Attr(p, "fitToPage"));
    if (pugi::xml_node f = Child(root, "sheetFormatPr")) {
      ws.defaultRowHeight_ = Number(Attr(f, "defaultRowHeight"), 12.75);
      if (ws.defaultRowHeight_ <= 0 || ws.defaultRowHeight_ > 409) ws.defaultRowHeight_ = 12.75;
      double w = Number(Attr(f, "defaultColWidth"), 0);
      if (w > 0 && w <= 255) ws.defaultColumnWidth_ = w;
    }
    // An index missing from the attribute counts as 0, and one outside the table gives style 0.
    auto style = [&](pugi::xml_attribute a) -> uint32_t {
      int s = Int(a, 0);
      return s >= 0 && s < int(xfStyle.size()) ? xfStyle[s] : 0;
    };
    for (pugi::xml_node c : Child(root, "cols").children()) {
      if (!Is(c, "col")) continue;
      int lo = Int(Attr(c, "min"), 0), hi = Int(Attr(c, "max"), 0);
      if (lo < 1 || hi < lo || hi > MaxColumns) Damaged(name + ": column range " + std::to_string(lo) + ".." + std::to_string(hi));
      ColumnInfo ci;
      // Width 0 means not set, and ColumnWidth then answers with the sheet's default.
      ci.width = Bool(Attr(c, "customWidth")) || Attr(c, "width") ? Number(Attr(c, "width"), 0) : 0;
      if (ci.width < 0 || ci.width > 255) ci.width = 0;
      ci.hidden = Bool(Attr(c, "hidden"));
      ci.style = style(Attr(c, "style"));
      // A column run to the sheet's end is kept as one entry per used column only.
      if (hi - lo > 1024 && !ci.hidden && ci.width == 0 && !ci.style) continue;
      // One <col> can stand for a long run of columns; this limits it to 16384 entries in cols_.
      hi = std::min(hi, lo + 16383);
      for (int k = lo; k <= hi; ++k) ws.cols_[k] = ci;
    }
    std::map<int, std::tuple<int, int, std::string>> shared;  // si -> master cell and formula
    int rowNo = 0;
    for (pugi::xml_node row : Child(root, "sheetData").children()) {
      if (!Is(row, "row")) continue;
      // A row without a number follows the one before it. The counter starts at 0, so the first
      // such row is 1.
      rowNo = Int(Attr(row, "r"), rowNo + 1);
      if (rowNo < 1 || rowNo > MaxRows) Damaged(name + ": row " + std::to_string(rowNo));
      RowInfo& ri = ws.rows_[rowNo];
      if (Bool(Attr(row, "customHeight")) || Attr(row, "ht")) {
        double h = Number(Attr(row, "ht"), 0);
        // A height counts when the file marks it as custom; a plain "ht" leaves the row at the
        // default height.
        if (Bool(Attr(row, "customHeight")) && h >= 0 && h <= 409) ri.height = h;
      }
      ri.hidden = Bool(Attr(row, "hidden"));
      if (Bool(Attr(row, "customFormat"))) ri.style = style(Attr(row, "s"));
      int colNo = 0;
      for (pugi::xml_node c : row.children()) {
        if (!Is(c, "c")) continue;
        if (pugi::xml_attribute r = Attr(c, "r")) {
          auto ref = detail::ParseRef(r.value());
          if (!ref || ref->kind != detail::Ref::Kind::Cell) Damaged(name + ": cell reference '" + r.value() + "'");
          // The column comes from the reference, the row from the enclosing element. A cell
          // without a reference takes the next column: after B comes C.
          colNo = ref->c1;
        } else {
          ++colNo;
        }
        if (colNo < 1 || colNo > MaxColumns) Damaged(name + ": column " + std::to_string(colNo));
        Cell& cell = ri.cells[colNo];
        // A cell without "s" gets the file's first format, not that of its row or column as CellAt
        // would give it.
        cell.style = style(Attr(c, "s"));
        std::string_view t = Attr(c, "t").value();
        pugi::xml_node v = Child(c, "v");
        const char* vt = v.text().get();
        if (t == "s") {
          char* end = nullptr;
          long k = std::strtol(vt, &end, 10);
          // The index must be a whole number inside the table read by ReadStrings. Without a
          // string part the table is empty, and any such cell is reported.
          if (!v || *end || k < 0 || k >= long(strings.size())) Damaged(name + ": string index of " + CellAddress(rowNo, colNo));
          cell.value = CellValue{CellType::Text, 0, strings[k]};
          cell.runs = stringRuns[size_t(k)];
        } else if (t == "inlineStr") {
          std::string text = ReadRichText(Child(c, "is"), cell.runs);
          cell.value = CellValue{CellType::Text, 0, std::move(text)};
        } else if (t == "str" || t == "d") {
          if (v) cell.value = CellValue{CellType::Text, 0, Text(vt)};
        } else if (t == "b") {
          if (v) cell.value = CellValue{CellType::Boolean, std::strcmp(vt, "1") == 0 || std::strcmp(vt, "true") == 0 ? 1.0 : 0.0, {}};
        } else if (t == "e") {
          if (v) cell.value = CellValue{CellType::Error, 0, Text(vt)};
        } else if (v) {
          double d = 0;
          auto res = std::from_chars(vt, vt + std::strlen(vt), d);
          // Requires the text to be used up to its end, so "12abc" is damage and not 12.
          if (res.ec != std::errc() || *res.ptr) Damaged(name + ": value of " + CellAddress(rowNo, colNo));
          cell.value = CellValue{CellType::Number, d, {}};
        }
        // The formula is stored beside the value read above, which is the result the file holds
        // for it.
        if (pugi::xml_node f = Child(c, "f")) {
          std::string text = Text(f.text().get());
          if (std::string_view(Attr(f, "t").value()) == "shared") {
            int si = Int(Attr(f, "si"), -1);
            // The first cell of a shared formula carries its text, later ones just the "si". With
            // "A2*2" in C2, a follower in C5 is 3 rows and 0 columns away and gets "A5*2". The
            // text has to come earlier in the file than its followers.
            if (!text.empty()) shared[si] = {rowNo, colNo, text};
            else if (auto it = shared.find(si); it != shared.end())
              text = detail::OffsetFormula(std::get<2>(it->second), rowNo - std::get<0>(it->second),
                                           colNo - std::get<1>(it->second));
          }
          cell.formula = text;
        }
      }
    }
    for (pugi::xml_node m : Child(root, "mergeCells").children()) {
      if (!Is(m, "mergeCell")) continue;
      auto ref = detail::ParseRef(Attr(m, "ref").value());
      if (!ref) Damaged(name + ": merged area '" + Attr(m, "ref").value() + "'");
      CellRect r = ref->Rect();
      // Sorted here because other code takes row1 and col1 as the upper left corner. The area goes
      // straight to merges_, not through Merge, so contents of covered cells are kept as read.
      if (r.row1 > r.row2) std::swap(r.row1, r.row2);
      if (r.col1 > r.col2) std::swap(r.col1, r.col2);
      if (r.Rows() > 1 || r.Columns() > 1) ws.merges_.push_back(r);
    }
    if (pugi::xml_node p = Child(root, "printOptions")) {
      ps.centerHorizontally = Bool(Attr(p, "horizontalCentered"));
      ps.centerVertically = Bool(Attr(p, "verticalCentered"));
      ps.printGridLines = Bool(Attr(p, "gridLines"));
    }
    if (pugi::xml_node p = Child(root, "pageMargins")) {
      // A margin that is missing or unreadable keeps the value PageSetup already had.
      ps.leftMargin = Number(Attr(p, "left"), ps.leftMargin);
      ps.rightMargin = Number(Attr(p, "right"), ps.rightMargin);
      ps.topMargin = Number(Attr(p, "top"), ps.topMargin);
      ps.bottomMargin = Number(Attr(p, "bottom"), ps.bottomMargin);
      ps.headerMargin = Number(Attr(p, "header"), ps.headerMargin);
      ps.footerMargin = Number(Attr(p, "footer"), ps.footerMargin);
    }
    if (pugi::xml_node p = Child(root, "pageSetup")) {
      ps.paperSize = Int(Attr(p, "paperSize"), 0);
      ps.scale = Int(Attr(p, "scale"), 100);
      ps.fitToWidth = Int(Attr(p, "fitToWidth"), 1);
      ps.fitToHeight = Int(Attr(p, "fitToHeight"), 1);
      std::string_view o = Attr(p, "orientation").value();
      ps.orientation = o == "landscape" ? Orientation::Landscape : o == "portrait" ? Orientation::Portrait : Orientation::Default;
    }
    if (pugi::xml_node h = Child(root, "headerFooter")) {
      ps.header = Text(Child(h, "oddHeader").text().get());
      ps.footer = Text(Child(h, "oddFooter").text().get());
    }
    for (pugi::xml_node b : Child(root, "rowBreaks").children())
      if (Is(b, "brk")) {
        // The file names the row after which the page ends, rowBreaks_ the row before which it
        // begins: id 40 becomes 41. An id of MaxRows has no row after it and is dropped.
        int id = Int(Attr(b, "id"), -1);
        if (id >= 1 && id < MaxRows) ws.rowBreaks_.insert(id + 1);
      }
    for (pugi::xml_node b : Child(root, "colBreaks").children())
      if (Is(b, "brk")) {
        int id = Int(Attr(b, "id"), -1);
        if (id >= 1 && id < MaxColumns) ws.colBreaks_.insert(id + 1);
      }
  }

  void Read() {
    std::string bytes;
    std::string refusal;
    if (!rtl::FileExists(fileName) || !rtl::ReadFileBytes(fileName, bytes, rtl::kChosenFileBound, &refusal))
      throw EOfficeError(!refusal.empty() ? refusal : rtl::FileNotReadText(fileName));
    // Older workbooks are recognised by their first bytes and get a message of their own, before
    // the zip test could call them no workbook at all.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "\xD0\xCF\x11\xE0", 4) == 0)
      throw EOfficeError(rtl::Utf8ToCp1250("Sešit \"") + rtl::ShownPath(fileName) +
                         rtl::Utf8ToCp1250("\" je ve starém formátu Excelu 97-2003; číst lze jen sešity .xlsx a .xltx."));
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "PK\x03\x04", 4) != 0)
      throw EOfficeError(NotAWorkbookText());
    zip_error_t ze;
    zip_error_init(&ze);
    // With 0 as the third argument the source neither copies nor frees the buffer, so `bytes` must
    // outlive the archive.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (src) za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!za) {
      // A successful open hands the source over to the archive; after a failed one it is still
      // ours to free.
      if (src) zip_source_free(src);
      // Copied into a string first, since zip_error_fini releases the memory of the message.
      std::string why = zip_error_strerror(&ze);
      zip_error_fini(&ze);
      Damaged(why);
    }
    zip_error_fini(&ze);
    // Closes the archive on return and on exceptions alike, without writing anything. It is
    // declared after `bytes` and so runs before the buffer goes away.
    struct Closer {
      zip_t*& z;
      ~Closer() {
        if (z) zip_discard(z);
        z = nullptr;
      }
    } closer{za};

    auto rootRels = Rels("");
    // The usual place of the main part, used when the root relationships name none.
    std::string main = "xl/workbook.xml";
    if (auto it = rootRels.find("type:officeDocument"); it != rootRels.end()) main = it->second;
    auto wbData = Part(main);
    if (!wbData) throw EOfficeError(NotAWorkbookText());
    bool isTemplate = false;
    if (auto ct = Part("[Content_Types].xml")) {
      isTemplate = ct->find("spreadsheetml.template.main") != std::string::npos ||
                   ct->find("ms-excel.template.macroEnabled.main") != std::string::npos;
      // Tested before the main part is parsed: a binary workbook has no XML there and would
      // otherwise be reported as damaged.
      if (ct->find("ms-excel.sheet.binary") != std::string::npos)
        throw EOfficeError(rtl::Utf8ToCp1250("Sešit \"") + rtl::ShownPath(fileName) +
                           rtl::Utf8ToCp1250("\" je binární sešit (.xlsb); číst lze jen sešity .xlsx a .xltx."));
    }
    auto rels = Rels(main);
    if (auto it = rels.find("type:styles"); it != rels.end()) ReadStyles(it->second);
    else xfStyle.push_back(0);
    if (auto it = rels.find("type:sharedStrings"); it != rels.end()) ReadStrings(it->second);

    pugi::xml_document doc;
    Parse(doc, *wbData, main);
    pugi::xml_node root = doc.document_element();
    if (!Is(root, "workbook")) throw EOfficeError(NotAWorkbookText());
    // Clears whatever sheets a new Workbook starts with, so that names and order come from the
    // file alone.
    book->sheets_.clear();
    for (pugi::xml_node s : Child(root, "sheets").children()) {
      if (!Is(s, "sheet")) continue;
      std::string sheetName = Text(Attr(s, "name").value());
      // Attr compares local names, so this finds "r:id" and not "sheetId". The relationship id
      // leads to the part.
      auto it = rels.find(Attr(s, "id").value());
      if (sheetName.empty() || it == rels.end()) Damaged("sheet '" + sheetName + "' has no part");
      if (book->FindWorksheet(sheetName)) Damaged("sheet '" + sheetName + "' appears twice");
      book->sheets_.push_back(std::make_unique<Worksheet>(*book, sheetName));
      // Chart sheets and dialog sheets are not worksheets: they are skipped.
      auto data = Part(it->second);
      if (!data) Damaged(it->second + " is missing");
      if (data->find("<chartsheet") != std::string::npos || data->find(":chartsheet") != std::string::npos ||
          data->find("<dialogsheet") != std::string::npos) {
        book->sheets_.pop_back();
        continue;
      }
      ReadSheet(*book->sheets_.back(), it->second);
    }
    // Reached also when the file has nothing but chart or dialog sheets, since those were taken
    // out again.
    if (book->sheets_.empty()) Damaged("it has no worksheet");
    // Names come after the sheets because a local one stores a pointer to its Worksheet.
    for (pugi::xml_node d : Child(root, "definedNames").children()) {
      if (!Is(d, "definedName")) continue;
      DefinedName dn;
      dn.name = Text(Attr(d, "name").value());
      dn.refersTo = Text(d.text().get());
      dn.hidden = Bool(Attr(d, "hidden"));
      if (auto ls = Attr(d, "localSheetId")) {
        int ix = Int(ls, -1);
        if (ix < 0 || ix >= int(book->sheets_.size())) continue;
        dn.sheet = book->sheets_[ix].get();
      }
      if (dn.name.empty()) continue;
      book->names_.push_back(std::move(dn));
    }
    // A template opens as a new workbook; the template itself is never written.
    book->fullName_ = isTemplate ? "" : fileName;
  }
};

namespace detail {

// The Workbook stays at the same address when its unique_ptr is moved out, so the references its
// sheets hold to it remain valid. If Read throws, the half-filled book is destroyed with the
// reader.
std::unique_ptr<Workbook> ReadXlsx(std::string_view fileName) {
  XlsxReader reader;
  reader.fileName = std::string(fileName);
  reader.Read();
  return std::move(reader.book);
}

}  // namespace detail
}  // namespace office
