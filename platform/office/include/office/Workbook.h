#pragma once
// Excel-style workbooks kept in memory and stored as Office Open XML (.xlsx,
// templates .xltx). The object model follows Excel's automation interface as
// far as the system drives it: an application with its open workbooks, a
// workbook with worksheets and defined names, ranges of cells with values,
// formulas and formats, whole-row and whole-column insertion and deletion.
//
// Every text crossing this interface (cell texts, formulas, sheet and defined
// names, number formats, font names, headers and footers, file names) is code
// page 1250; the files hold UTF-8. Rows and columns are 1-based as in Excel.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtl/Exception.h"

namespace office {

// Every failure of the layer: a bad address, a closed workbook, a file that
// cannot be read or written. The message names what failed.
class EOfficeError : public Exception {
 public:
  using Exception::Exception;
};

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// "A", "Z", "AA" ... for column numbers 1 .. MaxColumns.
std::string ColumnName(int column);
// "B7" for row 7, column 2.
std::string CellAddress(int row, int column);

// A colour of a font, fill or border edge.
struct Color {
  enum class Kind : uint8_t { None, Rgb, Indexed, Automatic };
  Kind kind = Kind::None;
  uint32_t value = 0;  // 0xRRGGBB, or the palette index of the file (0 .. 63)

  static Color Rgb(uint32_t rrggbb) { return {Kind::Rgb, rrggbb & 0xFFFFFFu}; }
  // Excel's ColorIndex 1 .. 56 (entry n of the palette is index n + 7 of the file).
  static Color FromColorIndex(int colorIndex) { return {Kind::Indexed, uint32_t(colorIndex + 7)}; }
  static Color Automatic() { return {Kind::Automatic, 0}; }
  bool operator==(const Color&) const = default;
};

enum class BorderLine : uint8_t {
  None, Thin, Medium, Thick, Hair, Dotted, Dashed, Double,
  MediumDashed, DashDot, MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};
// Excel's LineStyle and Weight constants of a border (xlContinuous 1,
// xlDot -4118, xlDash -4115, xlDouble -4119, xlLineStyleNone -4142; weights
// xlHairline 1, xlThin 2, xlMedium -4138 or 3, xlThick 4) as one line kind.
BorderLine BorderLineFromExcel(int lineStyle, int weight);

struct BorderEdge {
  BorderLine line = BorderLine::None;
  Color color;
  bool operator==(const BorderEdge&) const = default;
};

enum class HAlign : uint8_t { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign : uint8_t { Bottom, Top, Center, Justify, Distributed };

struct Font {
  std::string name = "Arial";
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeout = false;
  Color color;
  bool operator==(const Font&) const = default;
};

// The whole format of a cell.
struct Style {
  std::string numberFormat = "General";
  Font font;
  Color fill;  // a solid fill; Kind::None for no fill
  BorderEdge left, right, top, bottom;
  HAlign horizontal = HAlign::General;
  VAlign vertical = VAlign::Bottom;
  bool wrapText = false;
  bool operator==(const Style&) const = default;
};

enum class CellType : uint8_t { Empty, Number, Text, Boolean, Error };

// A cell's value; for a formula cell the value last computed.
struct CellValue {
  CellType type = CellType::Empty;
  double number = 0;  // Number; Boolean as 0 or 1
  std::string text;   // Text; Error as "#REF!", "#DIV/0!" ...
  bool operator==(const CellValue&) const = default;
};

// A part of a cell's text in a font of its own: the characters start ..
// start + length - 1, counted from 1 as Excel's Characters counts them.
struct RichTextRun {
  int start = 1;
  int length = 0;
  Font font;
  bool operator==(const RichTextRun&) const = default;
};

struct Cell {
  CellValue value;
  std::string formula;  // without the leading "="; empty when none
  uint32_t style = 0;   // index into the workbook's style table
  // Only a text cell without a formula has runs: ordered, apart from each
  // other, non-empty and inside the text. Characters outside every run have
  // the font of the cell's style. Any new value of the cell drops them.
  std::vector<RichTextRun> runs;
};

// A rectangle of cells (inclusive).
struct CellRect {
  int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  int Rows() const { return row2 - row1 + 1; }
  int Columns() const { return col2 - col1 + 1; }
  bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool Intersects(const CellRect& o) const {
    return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
  }
  bool operator==(const CellRect&) const = default;
};
// "B2:D5" (or "B2" for one cell); "$3:$5" style whole rows and "$A:$C" columns
// are accepted on reading. Raises EOfficeError on a malformed address.
CellRect ParseRange(std::string_view address);
std::string RangeAddress(const CellRect& rect, bool absolute = false);

enum class Orientation : uint8_t { Default, Portrait, Landscape };

struct PageSetup {
  Orientation orientation = Orientation::Default;
  int paperSize = 0;        // Excel's paper code (9 = A4); 0 when not set
  int scale = 100;
  bool fitToPage = false;   // FitToPagesWide/Tall apply
  int fitToWidth = 1;       // 0: as many as needed
  int fitToHeight = 1;
  // Inches, as Excel stores them.
  double leftMargin = 0.7, rightMargin = 0.7, topMargin = 0.75, bottomMargin = 0.75;
  double headerMargin = 0.3, footerMargin = 0.3;
  bool centerHorizontally = false, centerVertically = false;
  bool printGridLines = false;
  std::string header, footer;  // Excel's codes: "&C&P", "&L&D" ...
};

class Application;
class Workbook;
class Worksheet;
class Range;
class CharacterRange;

enum class Shift : uint8_t { Automatic, Up, Left, Down, Right };

// A rectangle of one worksheet, Excel's Range. A light handle: it stays valid
// while its sheet exists. Whole rows span every column, whole columns every row.
class Range {
 public:
  Range(Worksheet& sheet, CellRect rect);

  Worksheet& Sheet() const { return *sheet_; }
  const CellRect& Rect() const { return rect_; }
  int Row() const { return rect_.row1; }
  int Column() const { return rect_.col1; }
  bool IsWholeRows() const { return rect_.col1 == 1 && rect_.col2 == MaxColumns; }
  bool IsWholeColumns() const { return rect_.row1 == 1 && rect_.row2 == MaxRows; }
  std::string Address() const { return RangeAddress(rect_, true); }

  // Value of the first cell (the computed value of a formula).
  CellValue Value() const;
  // As Excel takes typed input: a text that reads as a number (with the
  // process's decimal separator) becomes a number, a leading "=" makes a
  // formula, a leading "'" keeps the rest as text, an empty text clears.
  void SetValue(std::string_view text);
  void SetValue(const char* text) { SetValue(std::string_view(text)); }
  void SetValue(double number);
  void SetValue(bool flag);
  // A date as a day count (days since 1899-12-30), stored as the workbook's
  // serial number (which counts 29 February 1900); a cell still formatted
  // "General" gets the format "d.m.yyyy".
  void SetDate(double days);
  // The text as it stands, never converted.
  void SetText(std::string_view text);
  void ClearContents();

  // A1 formula with its leading "=" ("" when the cell has none).
  std::string Formula() const;
  // "=SUM(A1:A3)": a formula; anything else as SetValue.
  void SetFormula(std::string_view text);
  // The same with R1C1 references (R[-1]C, R2C3, RC[2]) relative to each cell.
  void SetFormulaR1C1(std::string_view text);
  void SetFormulaR1C1(double number) { SetValue(number); }

  // Formats: the getters read the first cell, the setters change every cell.
  const Style& GetStyle() const;
  void SetStyle(const Style& style);
  void SetNumberFormat(std::string_view format);
  void SetFont(const Font& font);
  void SetFontName(std::string_view name);
  void SetFontSize(double size);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetFontColor(Color color);
  void SetHorizontalAlignment(HAlign align);
  void SetVerticalAlignment(VAlign align);
  void SetWrapText(bool wrap);
  void SetFill(Color color);
  enum class Edge : uint8_t { Left, Top, Bottom, Right, InsideVertical, InsideHorizontal, All };
  // Outline edges of the range (Excel's Borders(xlEdgeBottom) ...) or every cell's (All).
  void SetBorder(Edge edge, BorderEdge border);

  // Excel's Characters(Start, Length): part of the text of the cells, counted
  // from 1, with fonts of its own.
  CharacterRange Characters(int start, int length);
  // The runs of the first cell (empty when its text has the cell's font only).
  const std::vector<RichTextRun>& TextRuns() const;

  bool MergeCells() const;
  void SetMergeCells(bool merge);
  void Merge() { SetMergeCells(true); }
  void UnMerge() { SetMergeCells(false); }

  // Copy with a destination: the first cell (or first row for whole rows) of
  // the target, on this or another sheet of the same workbook.
  void Copy(const Range& destination) const;
  // Copy to the clipboard (Worksheet::Paste takes it from there).
  void Copy() const;
  void Delete(Shift shift = Shift::Automatic);
  void Insert(Shift shift = Shift::Automatic);

 private:
  friend class CharacterRange;
  template <class F> void ForEachCell(F&& f);
  void ChangeStyle(const std::function<void(Style&)>& change);
  void ChangeCharacters(int start, int length, const std::function<void(Font&)>& change);
  Worksheet* sheet_;
  CellRect rect_;
};

// The fonts of part of the text of every text cell of a range. Characters
// beyond the end of a text are ignored; cells that hold no text (numbers,
// formulas, empty cells) are left as they are.
class CharacterRange {
 public:
  CharacterRange(Range range, int start, int length) : range_(range), start_(start), length_(length) {}

  // The font of the first character of the first cell.
  Font GetFont() const;
  void SetFont(const Font& font);
  void SetFontName(std::string_view name);
  void SetFontSize(double size);
  void SetBold(bool bold);
  void SetItalic(bool italic);
  void SetUnderline(bool underline);
  void SetStrikethrough(bool strikethrough);
  void SetFontColor(Color color);

 private:
  Range range_;
  int start_, length_;
};

struct RowInfo {
  double height = 0;  // points; 0: the sheet's default height
  bool hidden = false;
  uint32_t style = 0;  // the row's own format (0: none)
  std::map<int, Cell> cells;
};

struct ColumnInfo {
  double width = 0;  // characters; 0: the sheet's default width
  bool hidden = false;
  uint32_t style = 0;
};

class Worksheet {
 public:
  Worksheet(Workbook& book, std::string name);

  Workbook& Parent() const { return *book_; }
  const std::string& Name() const { return name_; }
  // Renames the sheet; formulas and names that refer to it follow.
  void SetName(std::string_view name);
  int Index() const;  // 1-based

  Range Cells(int row, int column);
  Range Cells(int row1, int col1, int row2, int col2);
  Range GetRange(std::string_view address);
  Range GetRange(const Range& first, const Range& last);
  Range Rows(int row1, int row2);
  Range Rows(int row) { return Rows(row, row); }
  Range Columns(int col1, int col2);
  Range Columns(int col) { return Columns(col, col); }

  // The cell if it exists (no cell is created).
  const Cell* FindCell(int row, int column) const;
  Cell& CellAt(int row, int column);  // created when missing

  double StandardHeight() const { return defaultRowHeight_; }
  void SetStandardHeight(double points) { defaultRowHeight_ = points; }
  double StandardWidth() const { return defaultColumnWidth_; }
  double RowHeight(int row) const;
  void SetRowHeight(int row, double points);
  double ColumnWidth(int column) const;
  void SetColumnWidth(int column, double width);
  void SetRowHidden(int row, bool hidden);
  void SetColumnHidden(int column, bool hidden);

  // Whole rows and columns. Cells, merged areas, formulas and defined names of
  // the workbook, page breaks and print areas move as Excel moves them; new
  // rows (columns) take the format of the row above (the column to the left).
  void InsertRows(int row, int count = 1);
  void DeleteRows(int row, int count = 1);
  void InsertColumns(int column, int count = 1);
  void DeleteColumns(int column, int count = 1);
  // The cells of the block removed, values and formats; nothing moves, and a
  // row left without cells and without a format of its own goes too.
  void RemoveCells(const CellRect& rect);
  // Part of the sheet: cells right of (below) the block move to fill it.
  void DeleteCells(const CellRect& rect, Shift shift);
  void InsertCells(const CellRect& rect, Shift shift);

  const std::vector<CellRect>& MergedAreas() const { return merges_; }
  void Merge(const CellRect& rect);
  void UnMerge(const CellRect& rect);

  // Horizontal page breaks, each before the row given.
  const std::set<int>& HPageBreaks() const { return rowBreaks_; }
  void AddHPageBreak(int beforeRow);
  void RemoveHPageBreak(int beforeRow);
  const std::set<int>& VPageBreaks() const { return colBreaks_; }
  void AddVPageBreak(int beforeColumn);

  PageSetup& GetPageSetup() { return pageSetup_; }
  const PageSetup& GetPageSetup() const { return pageSetup_; }
  // The print area ("$A$1:$H$40") and print titles ("$1:$3", "$A:$B", or
  // both joined by ","), kept as the sheet's names _xlnm.Print_Area and
  // _xlnm.Print_Titles so that they move with the rows. "" removes them.
  std::string PrintArea() const;
  void SetPrintArea(std::string_view area);
  std::string PrintTitles() const;
  void SetPrintTitles(std::string_view titles);

  // Pastes the clipboard with its first cell (row) at `destination`; raises
  // when the clipboard is empty.
  void Paste(const Range& destination);

  // The last used row and column (0 when the sheet is empty).
  int UsedRows() const;
  int UsedColumns() const;

  const std::map<int, RowInfo>& RowMap() const { return rows_; }
  const std::map<int, ColumnInfo>& ColumnMap() const { return cols_; }

 private:
  friend class Workbook;
  friend class Range;
  friend struct XlsxReader;
  friend struct XlsxWriter;
  friend struct SheetOps;
  friend struct SheetPaste;

  Workbook* book_;
  std::string name_;
  std::map<int, RowInfo> rows_;
  std::map<int, ColumnInfo> cols_;
  std::vector<CellRect> merges_;
  std::set<int> rowBreaks_, colBreaks_;
  PageSetup pageSetup_;
  double defaultRowHeight_ = 12.75;
  double defaultColumnWidth_ = 8.43;
};

// A defined name; a sheet-scoped one has a sheet.
struct DefinedName {
  std::string name;
  std::string refersTo;  // a formula without "=": "List1!$B$5", "'List 1'!$A$1:$C$3"
  Worksheet* sheet = nullptr;
  bool hidden = false;
};

class Workbook {
 public:
  // A new workbook with one sheet named "List1".
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Reads an .xlsx, .xlsm, .xltx or .xltm file. A template gives a new,
  // unnamed workbook. Raises EOfficeError for a missing, damaged or foreign file.
  static std::unique_ptr<Workbook> Load(std::string_view fileName);

  // The name it was read from or last saved as ("" for a new workbook).
  const std::string& FullName() const { return fullName_; }

  int WorksheetCount() const { return int(sheets_.size()); }
  Worksheet& Worksheets(int index);  // 1-based
  Worksheet& Worksheets(std::string_view name);  // case-insensitive
  Worksheet* FindWorksheet(std::string_view name);
  // A new empty sheet after the last ("List2" ... when name is "").
  Worksheet& AddWorksheet(std::string_view name = "");
  // A copy of the sheet (cells, formats, merges, page set-up and its names) after it.
  Worksheet& CopyWorksheet(Worksheet& sheet, std::string_view newName = "");
  // Deletes the sheet; names and references that pointed at it become #REF!.
  void DeleteWorksheet(Worksheet& sheet);

  // Defined names, compared without regard to case; a sheet's own name first.
  const std::vector<DefinedName>& Names() const { return names_; }
  int NameCount() const { return int(names_.size()); }
  const DefinedName* FindName(std::string_view name, const Worksheet* scope = nullptr) const;
  void AddName(std::string_view name, std::string_view refersTo, Worksheet* scope = nullptr);
  void DeleteName(std::string_view name, Worksheet* scope = nullptr);
  // The range a name refers to (Names.Item(Name).RefersToRange); nullopt when
  // the name is missing or does not refer to one range.
  std::optional<Range> NameRange(std::string_view name);

  // Excel's palette: Colors(1 .. 56) as R + 256 G + 65536 B.
  int32_t Colors(int colorIndex) const;
  void SetColors(int colorIndex, int32_t bgr);

  // Styles are shared: cells hold an index into this table.
  uint32_t StyleId(const Style& style);
  const Style& StyleAt(uint32_t id) const { return styles_.at(id); }
  size_t StyleCount() const { return styles_.size(); }

  // Formula results: computes every formula of the workbook now (the values
  // are also written into the file, and the file asks for a recalculation
  // when it is opened).
  void Calculate();

  // Writes the workbook as .xlsx (.xltx when the name ends so), creating
  // every missing folder; an existing file is replaced only by a complete one.
  void SaveAs(std::string_view fileName);
  void Save();

  // Excel's automation side.
  Application* Parent() const { return app_; }
  bool IsClosed() const { return closed_; }
  // Leaves the application's workbooks (never saves). The object stays
  // alive for those still holding it; using it afterwards raises.
  void Close();

 private:
  friend class Application;
  friend class Worksheet;
  friend class Range;
  friend struct XlsxReader;
  friend struct XlsxWriter;
  friend struct SheetOps;
  void CheckOpen() const;
  // The style table holding only `normal`, the format of cells without one.
  void ResetStyles(const Style& normal);
  // Applies `shift` to every formula and name that refers to `sheet`.
  void RewriteReferences(const std::function<std::string(const std::string& formula, Worksheet* host)>& rewrite);

  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::vector<DefinedName> names_;
  std::vector<Style> styles_;
  std::unordered_map<std::string, uint32_t> styleIndex_;
  std::vector<int32_t> palette_;  // 56 entries once changed, else empty
  std::string fullName_;
  bool closed_ = false;
  Application* app_ = nullptr;
};

// Excel.Application: the open workbooks and the clipboard.
class Application {
 public:
  Application();
  ~Application();

  bool Visible = false;
  bool DisplayAlerts = true;

  int WorkbookCount() const { return int(books_.size()); }
  std::shared_ptr<Workbook> Workbooks(int index);  // 1-based
  // Workbooks.Add: a new workbook (from a template when a name is given).
  std::shared_ptr<Workbook> Add(std::string_view templateName = "");
  // Workbooks.Open: a template opens as a new workbook made from it.
  std::shared_ptr<Workbook> Open(std::string_view fileName);
  // Closes every workbook without saving.
  void Quit();

 private:
  friend class Workbook;
  std::shared_ptr<Workbook> Adopt(std::unique_ptr<Workbook> book);
  std::vector<std::shared_ptr<Workbook>> books_;
};

// The lines a text needs in a wrapped cell `width` characters wide (the
// column width unit of a worksheet) in `font`: a word that does not fit moves
// to the next line, a word longer than a whole line is broken, a line feed
// starts a line. An estimate from the character widths of Arial (which the
// office programs' sans fonts share), kept on the safe side; at least 1.
int WrappedLineCount(std::string_view text, double width, const Font& font);
// The height in points of one line of `font` in a row (12.75 for Arial 10).
double LineHeight(const Font& font);

// Range::Copy() without a destination fills one process-wide clipboard, as
// Excel's does; Worksheet::Paste takes it from there. Cleared by this call.
void ClearClipboard();

}  // namespace office
