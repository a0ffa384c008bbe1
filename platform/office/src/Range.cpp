/*
 * Reads and changes the cells of one rectangle of a worksheet and copies blocks between sheets and
 * workbooks. Setters that write to every cell go through ForEachCell, which has a size limit,
 * while clearing visits stored cells alone. Formats are shared style numbers, so a format setter
 * hands a small change to ChangeStyle, which swaps each number for that of the altered style.
 * Copying takes a self-contained Clip with Snapshot, and SheetPaste writes it out, at once or
 * later from the clipboard. CharacterRange passes font changes to ChangeCharacters, which rebuilds
 * the text runs of a cell.
 */
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Formula.h"
#include "office/Workbook.h"
#include "rtl/Numbers.h"

namespace office {

namespace {

// ForEachCell refuses only ranges above this: 2000 x 2000 cells still pass, 2001 x 2000 throw.
constexpr int64_t kMaxCellsAtOnce = 4'000'000;

// What a copy takes along: cells relative to the block's first cell, with
// their formats by value so that a paste into another workbook keeps them.
struct Clip {
  // Where the block came from, in sheet coordinates. Paste needs its size for the target and its
  // first cell for the distance that formulas move.
  CellRect rect;
  bool wholeRows = false;
  bool wholeColumns = false;
  struct Item {
    // Zero-based offset from the first cell of the block.
    int dr, dc;
    // Its style is an index into Clip::styles, not a style number of the source workbook.
    Cell cell;
  };
  std::vector<Item> cells;
  std::vector<std::pair<int, RowInfo>> rows;  // without cells
  std::vector<std::pair<int, ColumnInfo>> columns;
  std::vector<CellRect> merges;  // relative, 0-based
  // Each format used by the block once, in the order Snapshot met them.
  std::vector<Style> styles;
};

// One clipboard for all workbooks of the process; a null pointer means it is empty.
std::unique_ptr<Clip>& Clipboard() {
  static std::unique_ptr<Clip> clip;
  return clip;
}

// Takes a copy that no longer depends on the sheet, so the source may change or close before the
// paste. Only stored rows and cells are visited, which keeps whole rows and columns cheap.
Clip Snapshot(const Worksheet& ws, const CellRect& rect, bool wholeRows, bool wholeColumns) {
  Clip clip;
  clip.rect = rect;
  clip.wholeRows = wholeRows;
  clip.wholeColumns = wholeColumns;
  std::unordered_map<uint32_t, uint32_t> local;
  auto styleOf = [&](uint32_t id) {
    // Workbook style numbers become indices into clip.styles: cells with the numbers 7, 3, 7 get
    // 0, 1, 0, and two styles are stored.
    auto [it, added] = local.try_emplace(id, uint32_t(clip.styles.size()));
    if (added) clip.styles.push_back(ws.Parent().StyleAt(id));
    return it->second;
  };
  const auto& rows = ws.RowMap();
  // The row map is sorted, so the walk starts at the first stored row inside the block and stops
  // after its last one.
  for (auto it = rows.lower_bound(rect.row1); it != rows.end() && it->first <= rect.row2; ++it) {
    if (wholeRows) {
      RowInfo ri;
      ri.height = it->second.height;
      ri.hidden = it->second.hidden;
      ri.style = it->second.style ? styleOf(it->second.style) : 0;
      clip.rows.emplace_back(it->first - rect.row1, std::move(ri));
    }
    const auto& cells = it->second.cells;
    for (auto ct = cells.lower_bound(rect.col1); ct != cells.end() && ct->first <= rect.col2; ++ct) {
      Cell c = ct->second;
      c.style = styleOf(c.style);
      clip.cells.push_back({it->first - rect.row1, ct->first - rect.col1, std::move(c)});
    }
  }
  if (wholeColumns) {
    const auto& cols = ws.ColumnMap();
    for (auto it = cols.lower_bound(rect.col1); it != cols.end() && it->first <= rect.col2; ++it) {
      ColumnInfo ci = it->second;
      ci.style = ci.style ? styleOf(ci.style) : 0;
      clip.columns.emplace_back(it->first - rect.col1, ci);
    }
  }
  // A merged area comes along only if it lies wholly inside the block; one that crosses its edge
  // is left out.
  for (const CellRect& m : ws.MergedAreas())
    if (m.row1 >= rect.row1 && m.row2 <= rect.row2 && m.col1 >= rect.col1 && m.col2 <= rect.col2)
      clip.merges.push_back({m.row1 - rect.row1, m.col1 - rect.col1, m.row2 - rect.row1, m.col2 - rect.col1});
  return clip;
}

}  // namespace

void ClearClipboard() { Clipboard().reset(); }

// Pasting lives with the sheet's row moves; the sheet's internals are its friends.
struct SheetPaste {
  // Writes the clip with its first cell at row, col. The fit and the styles are settled before the
  // sheet is touched, then the target is emptied, and rows, cells, columns and merges follow.
  static void Paste(Worksheet& ws, const Clip& clip, int row, int col) {
    // Whole rows can only start in column 1 and whole columns in row 1, whatever cell the caller
    // named.
    if (clip.wholeRows) col = 1;
    if (clip.wholeColumns) row = 1;
    // Both ends are inclusive, hence the -1: a block of 3 rows and 2 columns pasted at D5 covers
    // rows 5 to 7 and columns 4 to 5.
    CellRect target{row, col, row + clip.rect.Rows() - 1, col + clip.rect.Columns() - 1};
    if (target.row2 > MaxRows || target.col2 > MaxColumns)
      throw EOfficeError("The copied block does not fit on the worksheet at " + CellAddress(row, col));
    Workbook& book = ws.Parent();
    std::vector<uint32_t> ids;
    // ids[k] is the number in the target workbook of the clip's style k. StyleId throws when the
    // workbook has too many formats, and here that still happens before any cell is lost.
    for (const Style& s : clip.styles) ids.push_back(book.StyleId(s));
    ws.UnMerge(target);
    // The target is replaced whole, empty cells of the block included.
    auto& rows = ws.rows_;
    for (auto it = rows.lower_bound(target.row1); it != rows.end() && it->first <= target.row2; ++it) {
      auto& cells = it->second.cells;
      cells.erase(cells.lower_bound(target.col1), cells.upper_bound(target.col2));
      // Height, visibility and row style go back to their defaults too, as a source row that was
      // not stored has no entry in clip.rows to overwrite them.
      if (clip.wholeRows) it->second = RowInfo{};
    }
    for (auto& [dr, ri] : clip.rows) {
      RowInfo& dst = rows[row + dr];
      dst.height = ri.height;
      dst.hidden = ri.hidden;
      dst.style = ri.style ? ids[ri.style] : 0;
    }
    // The block moves as one piece, so one distance serves all its formulas: from B2 to D5 it is 3
    // rows and 2 columns.
    int dRows = row - clip.rect.row1, dCols = col - clip.rect.col1;
    for (const Clip::Item& item : clip.cells) {
      Cell c = item.cell;
      c.style = ids[c.style];
      if (!c.formula.empty()) c.formula = detail::OffsetFormula(c.formula, dRows, dCols);
      rows[row + item.dr].cells[col + item.dc] = std::move(c);
    }
    for (auto& [dc, ci] : clip.columns) {
      ColumnInfo c = ci;
      c.style = c.style ? ids[c.style] : 0;
      ws.cols_[col + dc] = c;
    }
    for (const CellRect& m : clip.merges)
      ws.Merge(CellRect{row + m.row1, col + m.col1, row + m.row2, col + m.col2});
  }
};

Range::Range(Worksheet& sheet, CellRect rect) : sheet_(&sheet), rect_(rect) {}

// Calls f for each position row by row, with the cell that CellAt gives for it, stored before or
// not. The workbook and the size are checked first, so a refused call changes nothing.
template <class F>
void Range::ForEachCell(F&& f) {
  sheet_->Parent().CheckOpen();
  // The product is taken in 64 bits, since rows times columns of a large range can exceed an int.
  if (int64_t(rect_.Rows()) * rect_.Columns() > kMaxCellsAtOnce)
    throw EOfficeError("The range " + Address() + " is too large for this operation");
  for (int r = rect_.row1; r <= rect_.row2; ++r)
    for (int c = rect_.col1; c <= rect_.col2; ++c) f(r, c, sheet_->CellAt(r, c));
}

// Reads the first cell only. A formula is evaluated anew on each call; the stored value answers
// when there is no formula or when Evaluate gives no result.
CellValue Range::Value() const {
  sheet_->Parent().CheckOpen();
  const Cell* cell = sheet_->FindCell(rect_.row1, rect_.col1);
  if (!cell) return CellValue{};
  if (!cell->formula.empty())
    if (auto v = detail::Evaluate(*sheet_, cell->formula)) return *v;
  return cell->value;
}

// Sorts typed text the way a cell entry is read: empty clears, a leading apostrophe forces text
// ('12 stays the text 12), = starts a formula, then a number is tried, and the rest is text. A
// lone = falls through to text, which also keeps SetFormula and this method from calling each
// other forever.
void Range::SetValue(std::string_view text) {
  if (text.empty()) return ClearContents();
  if (text[0] == '\'') return SetText(text.substr(1));
  if (text[0] == '=' && text.size() > 1) return SetFormula(text);
  double v;
  if (rtl::TryStrToFloat(text, v)) return SetValue(v);
  SetText(text);
}

// The formula goes because Value would prefer it to the number, and the runs go because they
// describe characters of the old text.
void Range::SetValue(double number) {
  if (!std::isfinite(number)) throw EOfficeError("A cell cannot hold an infinite or undefined number");
  ForEachCell([&](int, int, Cell& c) {
    c.formula.clear();
    c.runs.clear();
    c.value = CellValue{CellType::Number, number, {}};
  });
}

void Range::SetValue(bool flag) {
  ForEachCell([&](int, int, Cell& c) {
    c.formula.clear();
    c.runs.clear();
    // A boolean is kept in the number field, as 1 or 0.
    c.value = CellValue{CellType::Boolean, flag ? 1.0 : 0.0, {}};
  });
}

// Writes the serial number first, then gives a date format to the cells in a second pass. Day 60
// is stored as 59, while day 61 stays 61.
void Range::SetDate(double days) {
  // Workbook serial numbers count a 29 February 1900 that never was: days
  // before 1 March 1900 are one less as a serial number.
  SetValue(days < 61 ? days - 1 : days);
  Workbook& book = sheet_->Parent();
  ForEachCell([&](int, int, Cell& c) {
    // Only cells still in the General format become dates; a format chosen earlier is kept.
    if (book.StyleAt(c.style).numberFormat == "General") {
      Style s = book.StyleAt(c.style);
      s.numberFormat = "d.m.yyyy";
      c.style = book.StyleId(s);
    }
  });
}

void Range::SetText(std::string_view text) {
  // The length is counted in bytes of the string, and checked before any cell changes.
  if (text.size() > 32767) throw EOfficeError("A cell text may have at most 32767 characters");
  ForEachCell([&](int, int, Cell& c) {
    c.formula.clear();
    c.runs.clear();
    c.value = CellValue{CellType::Text, 0, std::string(text)};
  });
}

// Empties stored cells but keeps them and their styles. Nothing is created, so the size limit of
// ForEachCell does not apply here, and whole columns can be cleared.
void Range::ClearContents() {
  sheet_->Parent().CheckOpen();
  auto& rows = sheet_->rows_;
  for (auto it = rows.lower_bound(rect_.row1); it != rows.end() && it->first <= rect_.row2; ++it)
    for (auto ct = it->second.cells.lower_bound(rect_.col1);
         ct != it->second.cells.end() && ct->first <= rect_.col2; ++ct) {
      ct->second.value = CellValue{};
      ct->second.formula.clear();
      ct->second.runs.clear();
    }
}

std::string Range::Formula() const {
  sheet_->Parent().CheckOpen();
  const Cell* cell = sheet_->FindCell(rect_.row1, rect_.col1);
  // Formulas are stored without their = sign; it is put back here and cut off in SetFormula.
  return cell && !cell->formula.empty() ? "=" + cell->formula : std::string();
}

// Text that is no formula goes to SetValue.
void Range::SetFormula(std::string_view text) {
  if (text.size() < 2 || text[0] != '=') return SetValue(text);
  std::string f(text.substr(1));
  if (f.size() > 8192) throw EOfficeError("A formula may have at most 8192 characters");
  ForEachCell([&](int r, int c, Cell& cell) {
    // The text is meant for the first cell, and each other cell gets it moved by its distance from
    // there: the third cell down passes 2 rows and 0 columns.
    cell.formula = detail::OffsetFormula(f, r - rect_.row1, c - rect_.col1);
    // The old result no longer belongs to this formula. Value evaluates on reading, and
    // Workbook::Calculate fills the stored value.
    cell.value = CellValue{};
    cell.runs.clear();
  });
}

void Range::SetFormulaR1C1(std::string_view text) {
  if (text.size() < 2 || text[0] != '=') return SetValue(text);
  std::string f(text.substr(1));
  if (f.size() > 8192) throw EOfficeError("A formula may have at most 8192 characters");
  ForEachCell([&](int r, int c, Cell& cell) {
    // R1C1 text is converted with the cell's own row and column, so the same text serves every
    // cell without a shift.
    cell.formula = detail::R1C1ToA1(f, r, c);
    cell.value = CellValue{};
    cell.runs.clear();
  });
}

// Answers for the first cell; if it is not stored, style 0 stands in.
const Style& Range::GetStyle() const {
  const Cell* cell = sheet_->FindCell(rect_.row1, rect_.col1);
  return sheet_->Parent().StyleAt(cell ? cell->style : 0);
}

// Applies a change to every format in the range while keeping what the change does not touch. The
// result may depend on the old style only, never on the cell, since change runs once per distinct
// style number.
void Range::ChangeStyle(const std::function<void(Style&)>& change) {
  Workbook& book = sheet_->Parent();
  book.CheckOpen();
  std::unordered_map<uint32_t, uint32_t> done;
  auto restyle = [&](uint32_t id) {
    auto it = done.find(id);
    // A thousand cells sharing two formats cost two changes and two StyleId lookups.
    if (it != done.end()) return it->second;
    // The change is made on a copy: other cells, also outside the range, share the style behind
    // this number.
    Style s = book.StyleAt(id);
    change(s);
    return done[id] = book.StyleId(s);
  };
  auto& rows = sheet_->rows_;
  if (IsWholeRows() || IsWholeColumns()) {
    // Whole rows (columns) take the format themselves, and so do their cells.
    if (IsWholeRows()) {
      for (int r = rect_.row1; r <= rect_.row2; ++r) rows[r].style = restyle(rows[r].style);
    } else {
      auto& cols = sheet_->cols_;
      for (int c = rect_.col1; c <= rect_.col2; ++c) cols[c].style = restyle(cols[c].style);
    }
    for (auto it = rows.lower_bound(rect_.row1); it != rows.end() && it->first <= rect_.row2; ++it)
      for (auto ct = it->second.cells.lower_bound(rect_.col1);
           ct != it->second.cells.end() && ct->first <= rect_.col2; ++ct)
        ct->second.style = restyle(ct->second.style);
    return;
  }
  // Here empty positions take the format too, so the range has to stay within the limit of
  // ForEachCell.
  ForEachCell([&](int, int, Cell& c) { c.style = restyle(c.style); });
}

void Range::SetStyle(const Style& style) {
  ChangeStyle([&](Style& s) { s = style; });
}
void Range::SetNumberFormat(std::string_view format) {
  // An empty format means General, the name that SetDate looks for.
  ChangeStyle([&](Style& s) { s.numberFormat = format.empty() ? "General" : std::string(format); });
}
void Range::SetFont(const Font& font) {
  ChangeStyle([&](Style& s) { s.font = font; });
}
void Range::SetFontName(std::string_view name) {
  ChangeStyle([&](Style& s) { s.font.name = std::string(name); });
}
void Range::SetFontSize(double size) {
  // Both bounds are allowed. The check comes before ChangeStyle, so a bad size leaves the range as
  // it was.
  if (size < 1 || size > 409) throw EOfficeError("Font size must lie between 1 and 409 points");
  ChangeStyle([&](Style& s) { s.font.size = size; });
}
void Range::SetBold(bool bold) {
  ChangeStyle([&](Style& s) { s.font.bold = bold; });
}
void Range::SetItalic(bool italic) {
  ChangeStyle([&](Style& s) { s.font.italic = italic; });
}
void Range::SetFontColor(Color color) {
  ChangeStyle([&](Style& s) { s.font.color = color; });
}
void Range::SetHorizontalAlignment(HAlign align) {
  ChangeStyle([&](Style& s) { s.horizontal = align; });
}
void Range::SetVerticalAlignment(VAlign align) {
  ChangeStyle([&](Style& s) { s.vertical = align; });
}
void Range::SetWrapText(bool wrap) {
  ChangeStyle([&](Style& s) { s.wrapText = wrap; });
}
void Range::SetFill(Color color) {
  ChangeStyle([&](Style& s) { s.fill = color; });
}

void Range::SetBorder(Edge edge, BorderEdge border) {
  // All sets the four sides of each cell, so the range gets a full grid and not just an outline.
  if (edge == Edge::All) return ChangeStyle([&](Style& s) { s.left = s.right = s.top = s.bottom = border; });
  // An outline edge belongs to the cells along that side only.
  CellRect part = rect_;
  switch (edge) {
    // The part shrinks to the cells along that side: Left on B2:D4 leaves B2:B4.
    case Edge::Left: part.col2 = part.col1; break;
    case Edge::Right: part.col1 = part.col2; break;
    case Edge::Top: part.row2 = part.row1; break;
    case Edge::Bottom: part.row1 = part.row2; break;
    case Edge::InsideVertical:
      if (rect_.col1 == rect_.col2) return;
      {
        Range(*sheet_, {rect_.row1, rect_.col1, rect_.row2, rect_.col2 - 1}).SetBorder(Edge::Right, border);
        Range(*sheet_, {rect_.row1, rect_.col1 + 1, rect_.row2, rect_.col2}).SetBorder(Edge::Left, border);
      }
      return;
    case Edge::InsideHorizontal:
      if (rect_.row1 == rect_.row2) return;
      {
        Range(*sheet_, {rect_.row1, rect_.col1, rect_.row2 - 1, rect_.col2}).SetBorder(Edge::Bottom, border);
        Range(*sheet_, {rect_.row1 + 1, rect_.col1, rect_.row2, rect_.col2}).SetBorder(Edge::Top, border);
      }
      return;
    case Edge::All: break;
  }
  Range(*sheet_, part).ChangeStyle([&](Style& s) {
    switch (edge) {
      case Edge::Left: s.left = border; break;
      case Edge::Right: s.right = border; break;
      case Edge::Top: s.top = border; break;
      // Only Bottom can arrive here, as All and the inside edges have returned earlier.
      default: s.bottom = border; break;
    }
  });
}

CharacterRange Range::Characters(int start, int length) { return CharacterRange(*this, start, length); }

const std::vector<RichTextRun>& Range::TextRuns() const {
  // Static, so that the reference returned for a missing cell stays valid after the call.
  static const std::vector<RichTextRun> none;
  const Cell* cell = sheet_->FindCell(rect_.row1, rect_.col1);
  return cell ? cell->runs : none;
}

// Each character of a text gets a font number (-1: the cell's own font),
// the characters asked for are changed, and equal neighbours become runs again.
void Range::ChangeCharacters(int start, int length, const std::function<void(Font&)>& change) {
  Workbook& book = sheet_->Parent();
  book.CheckOpen();
  auto& rows = sheet_->rows_;
  for (auto it = rows.lower_bound(rect_.row1); it != rows.end() && it->first <= rect_.row2; ++it)
    for (auto ct = it->second.cells.lower_bound(rect_.col1); ct != it->second.cells.end() && ct->first <= rect_.col2;
         ++ct) {
      Cell& cell = ct->second;
      // Runs exist for plain text only; numbers, booleans and formula cells are passed over.
      if (cell.value.type != CellType::Text || !cell.formula.empty()) continue;
      int64_t n = int64_t(cell.value.text.size());
      // Positions count from 1 and are cut to the text: start 0 with length 3 gives characters 1
      // to 2, start 3 with length 10 in a text of 5 gives 3 to 5. The sum is done in 64 bits, so a
      // huge length cannot overflow.
      int64_t first = std::max<int64_t>(start, 1);
      int64_t last = std::min<int64_t>(n, int64_t(start) + length - 1);
      if (first > last) continue;
      std::vector<Font> fonts;
      std::vector<int> of(size_t(n), -1);
      for (const RichTextRun& run : cell.runs) {
        fonts.push_back(run.font);
        for (int64_t k = run.start; k < int64_t(run.start) + run.length && k <= n; ++k)
          if (k >= 1) of[size_t(k - 1)] = int(fonts.size()) - 1;
      }
      // Maps each old font number to its changed copy. Take six characters with a run R on 1 to 3,
      // and change 2 to 5: the numbers 0 0 0 -1 -1 -1 become 0 1 1 2 2 -1, where 1 is R changed
      // and 2 the cell's font changed.
      std::unordered_map<int, int> changed;
      for (int64_t k = first; k <= last; ++k) {
        int& f = of[size_t(k - 1)];
        // The size before the push is the index the new font will get.
        auto [pos, added] = changed.try_emplace(f, int(fonts.size()));
        if (added) {
          Font font = f < 0 ? book.StyleAt(cell.style).font : fonts[size_t(f)];
          change(font);
          fonts.push_back(std::move(font));
        }
        f = pos->second;
      }
      std::vector<RichTextRun> runs;
      for (int64_t k = 0; k < n;) {
        int64_t e = k;
        while (e < n && of[size_t(e)] == of[size_t(k)]) ++e;
        // Characters still at -1 get no run and go on following the cell's font.
        if (of[size_t(k)] >= 0) {
          const Font& font = fonts[size_t(of[size_t(k)])];
          // Different numbers can hold equal fonts after a change, so touching runs with the same
          // font are joined. The position test keeps runs apart when plain characters lie between
          // them.
          if (!runs.empty() && runs.back().start + runs.back().length == k + 1 && runs.back().font == font)
            runs.back().length += int(e - k);
          else
            runs.push_back({int(k + 1), int(e - k), font});
        }
        k = e;
      }
      cell.runs = std::move(runs);
    }
}

// Gives the font of the first character asked for, in the first cell of the range. A start below 1
// counts as 1, and a position outside all runs has the cell's own font.
Font CharacterRange::GetFont() const {
  const std::vector<RichTextRun>& runs = range_.TextRuns();
  int at = std::max(start_, 1);
  for (const RichTextRun& run : runs)
    if (at >= run.start && at < run.start + run.length) return run.font;
  return range_.GetStyle().font;
}

void CharacterRange::SetFont(const Font& font) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f = font; });
}
void CharacterRange::SetFontName(std::string_view name) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.name = std::string(name); });
}
void CharacterRange::SetFontSize(double size) {
  if (size < 1 || size > 409) throw EOfficeError("Font size must lie between 1 and 409 points");
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.size = size; });
}
void CharacterRange::SetBold(bool bold) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.bold = bold; });
}
void CharacterRange::SetItalic(bool italic) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.italic = italic; });
}
void CharacterRange::SetUnderline(bool underline) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.underline = underline; });
}
void CharacterRange::SetStrikethrough(bool strikethrough) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.strikeout = strikethrough; });
}
void CharacterRange::SetFontColor(Color color) {
  range_.ChangeCharacters(start_, length_, [&](Font& f) { f.color = color; });
}

// Looks at the first cell only: true if a merged area contains it, even when the rest of the range
// lies outside.
bool Range::MergeCells() const {
  for (const CellRect& m : sheet_->MergedAreas())
    if (m.Contains(rect_.row1, rect_.col1)) return true;
  return false;
}

void Range::SetMergeCells(bool merge) {
  if (merge) sheet_->Merge(rect_);
  else sheet_->UnMerge(rect_);
}

// The snapshot is complete before anything is written, so source and target may overlap. Of the
// destination only the sheet and the first cell count; the size comes from the source.
void Range::Copy(const Range& destination) const {
  Workbook& src = sheet_->Parent();
  src.CheckOpen();
  destination.Sheet().Parent().CheckOpen();
  Clip clip = Snapshot(*sheet_, rect_, IsWholeRows(), IsWholeColumns());
  SheetPaste::Paste(destination.Sheet(), clip, destination.Row(), destination.Column());
}

void Range::Copy() const {
  sheet_->Parent().CheckOpen();
  Clipboard() = std::make_unique<Clip>(Snapshot(*sheet_, rect_, IsWholeRows(), IsWholeColumns()));
}

// The clipboard is left filled, so one copy can be pasted many times.
void Worksheet::Paste(const Range& destination) {
  book_->CheckOpen();
  if (!Clipboard()) throw EOfficeError("The clipboard is empty");
  if (&destination.Sheet() != this) throw EOfficeError("The destination lies on another worksheet");
  SheetPaste::Paste(*this, *Clipboard(), destination.Row(), destination.Column());
}

// Whole rows and columns have just one direction to close up, so shift matters only for a block of
// cells. Insert follows the same rule.
void Range::Delete(Shift shift) {
  if (IsWholeRows()) return sheet_->DeleteRows(rect_.row1, rect_.Rows());
  if (IsWholeColumns()) return sheet_->DeleteColumns(rect_.col1, rect_.Columns());
  sheet_->DeleteCells(rect_, shift);
}

void Range::Insert(Shift shift) {
  if (IsWholeRows()) return sheet_->InsertRows(rect_.row1, rect_.Rows());
  if (IsWholeColumns()) return sheet_->InsertColumns(rect_.col1, rect_.Columns());
  sheet_->InsertCells(rect_, shift);
}

}  // namespace office
