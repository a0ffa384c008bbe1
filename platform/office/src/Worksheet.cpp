/*
 * Holds the cells of one sheet and lets callers address, size, merge, insert and delete them.
 * Cells sit in rows_, keyed by 1-based row and then column, and cols_ carries the looks of
 * columns; an absent entry means defaults. Insertion and deletion are expressed as a Move and go
 * through SheetOps::Apply, which shifts the stored cells first and then merged areas, breaks,
 * formulas and names. Formulas and defined names are reached through book_, so the workbook has to
 * outlive the sheet.
 */
#include <algorithm>

#include "Formula.h"
#include "office/Workbook.h"

namespace office {

using detail::Move;
using detail::SameName;

namespace {

void CheckCell(int row, int col) {
  if (row < 1 || row > MaxRows || col < 1 || col > MaxColumns)
    throw EOfficeError("Cell (" + std::to_string(row) + ", " + std::to_string(col) + ") is outside the worksheet");
}

// Corners are checked against the sheet before their order. Merge, InsertCells and DeleteCells
// need the order test because they take a rectangle as given, while Cells sorts the corners
// itself.
void CheckRect(const CellRect& r) {
  CheckCell(r.row1, r.col1);
  CheckCell(r.row2, r.col2);
  if (r.row1 > r.row2 || r.col1 > r.col2) throw EOfficeError("The range " + RangeAddress(r) + " is reversed");
}

}  // namespace

// Row and column moves shared by insertion and deletion.
struct SheetOps {
  // Moves the cells of the sheet for `m`; whole rows (columns) carry their
  // own height, width and format as well.
  static void MoveCells(Worksheet& ws, const Move& m) {
    // The band is the span across the movement: columns when rows move, rows when columns move.
    // With a band narrower than the sheet, cells beside it stay put and still need their heights,
    // widths and breaks, so those move for a full band only.
    bool whole = m.bandLo == 1 && m.bandHi == (m.rows ? MaxColumns : MaxRows);
    int n = m.count < 0 ? -m.count : m.count;
    // Inserting 2 at 5 sends 5 to 7. Deleting 2 at 5 leaves 4 alone, gives 0 for 5 and 6 and sends
    // 7 to 5. Zero can mean deleted because coordinates start at 1.
    auto target = [&](int k) -> int {  // new coordinate; 0 when deleted
      if (k < m.at) return k;
      if (m.count > 0) return k + n;
      if (k < m.at + n) return 0;
      return k - n;
    };
    auto limit = m.rows ? MaxRows : MaxColumns;
    // Runs before anything is changed, so a refused insertion leaves the sheet as it was. With n =
    // 2 the last two rows or columns are examined; cells that have a format but no content do not
    // block.
    if (m.count > 0) {
      // Nothing may be pushed off the sheet.
      if (m.rows) {
        for (auto it = ws.rows_.lower_bound(limit - n + 1); it != ws.rows_.end(); ++it)
          for (auto& [c, cell] : it->second.cells)
            if (c >= m.bandLo && c <= m.bandHi && (cell.value.type != CellType::Empty || !cell.formula.empty()))
              throw EOfficeError("Cannot shift non-blank cells off the worksheet");
      } else {
        for (auto& [r, row] : ws.rows_)
          if (r >= m.bandLo && r <= m.bandHi)
            for (auto it = row.cells.lower_bound(limit - n + 1); it != row.cells.end(); ++it)
              if (it->second.value.type != CellType::Empty || !it->second.formula.empty())
                throw EOfficeError("Cannot shift non-blank cells off the worksheet");
      }
    }
    // Shifts the keys of one map from m.at on. Nodes are re-keyed, so their contents are not
    // copied. They wait in `moved` until the walk ends, because a node put straight back could
    // meet a key not yet shifted or be visited twice.
    auto moveMap = [&](auto& map) {
      using Map = std::remove_reference_t<decltype(map)>;
      Map moved;
      for (auto it = map.lower_bound(m.at); it != map.end();) {
        auto node = map.extract(it++);
        int k = target(node.key());
        // Skipping a node destroys it with its contents; this is how deleted entries and blank
        // ones pushed past the limit disappear.
        if (k == 0 || k > limit) continue;
        node.key() = k;
        moved.insert(std::move(node));
      }
      // No clash is possible here: the keys from m.at on have left the map, and the new keys are
      // distinct and not below m.at.
      map.merge(moved);
    };
    if (m.rows) {
      if (whole) {
        moveMap(ws.rows_);
      } else {
        // A partial band cannot re-key whole rows, so its cells are lifted out and then put back
        // under their new rows. Writing waits until the walk is over because rows_[k] may create
        // rows.
        std::vector<std::tuple<int, int, Cell>> cells;
        for (auto it = ws.rows_.lower_bound(m.at); it != ws.rows_.end(); ++it) {
          auto& row = it->second.cells;
          for (auto ct = row.lower_bound(m.bandLo); ct != row.end() && ct->first <= m.bandHi;) {
            cells.emplace_back(it->first, ct->first, std::move(ct->second));
            ct = row.erase(ct);
          }
        }
        for (auto& [r, c, cell] : cells)
          if (int k = target(r); k && k <= limit) ws.rows_[k].cells[c] = std::move(cell);
      }
    } else {
      for (auto& [r, row] : ws.rows_)
        if (r >= m.bandLo && r <= m.bandHi) moveMap(row.cells);
      if (whole) moveMap(ws.cols_);
    }
  }

  // Everything that refers to places: merged areas, page breaks, formulas and names.
  static void MoveReferences(Worksheet& ws, const Move& m) {
    // An area cut down to a single cell is dropped, since nothing is left to merge.
    std::vector<CellRect> merges;
    for (const CellRect& r : ws.merges_)
      if (auto moved = detail::MoveRect(r, m); moved && (moved->Rows() > 1 || moved->Columns() > 1))
        merges.push_back(*moved);
    ws.merges_ = std::move(merges);
    bool whole = m.bandLo == 1 && m.bandHi == (m.rows ? MaxColumns : MaxRows);
    if (whole) {
      // A break is stored as the row or column it precedes and moves with it. Deleting 2 rows at 5
      // drops the breaks before 5 and 6 and turns the one before 7 into one before 5.
      std::set<int>& breaks = m.rows ? ws.rowBreaks_ : ws.colBreaks_;
      std::set<int> moved;
      int n = m.count < 0 ? -m.count : m.count;
      for (int b : breaks) {
        if (b < m.at) moved.insert(b);
        else if (m.count > 0) moved.insert(b + n);
        else if (b >= m.at + n) moved.insert(b - n);  // a break of a deleted row goes with it
      }
      breaks = std::move(moved);
    }
    // A reference without a sheet means the sheet its formula stands on, hence the host's name
    // goes along with the moved sheet's. A null host gives an empty name.
    std::string target = ws.name_;
    ws.book_->RewriteReferences([&](const std::string& f, Worksheet* host) {
      std::string hostName = host ? host->name_ : std::string();
      return detail::RewriteRefs(f, [&](const detail::Ref& r) { return detail::MoveRef(r, hostName, target, m); });
    });
  }

  // MoveCells may refuse by throwing, so it goes first; the references are then still untouched
  // and match the cells.
  static void Apply(Worksheet& ws, const Move& m) {
    ws.book_->CheckOpen();
    MoveCells(ws, m);
    MoveReferences(ws, m);
  }
};

Worksheet::Worksheet(Workbook& book, std::string name) : book_(&book), name_(std::move(name)) {}

// A spelling that SameName counts as equal to the present one is still a rename. It gets past the
// duplicate test because the sheet found is then this one.
void Worksheet::SetName(std::string_view name) {
  book_->CheckOpen();
  if (SameName(name, name_) && name == name_) return;
  if (name.empty() || name.size() > 31 || name.find_first_of("[]:*?/\\") != std::string_view::npos)
    throw EOfficeError("'" + std::string(name) + "' is not a valid worksheet name");
  if (Worksheet* other = book_->FindWorksheet(name); other && other != this)
    throw EOfficeError("A worksheet named '" + std::string(name) + "' already exists");
  // name_ changes before the rewrite, so the old name is kept for the callback to compare with.
  // References without a sheet pass through unchanged.
  std::string old = name_;
  name_ = std::string(name);
  book_->RewriteReferences([&](const std::string& f, Worksheet*) {
    return detail::RewriteRefs(f, [&](const detail::Ref& r) -> std::optional<detail::Ref> {
      detail::Ref x = r;
      if (x.hasSheet && SameName(x.sheet, old)) x.sheet = name_;
      return x;
    });
  });
}

// Counts from 1; 0 means that the workbook does not hold this sheet.
int Worksheet::Index() const {
  for (int i = 0; i < int(book_->sheets_.size()); ++i)
    if (book_->sheets_[i].get() == this) return i + 1;
  return 0;
}

Range Worksheet::Cells(int row, int column) {
  book_->CheckOpen();
  CheckCell(row, column);
  return Range(*this, CellRect{row, column, row, column});
}

// Corners may come in any order: (5, 3, 2, 1) becomes rows 2 to 5 and columns 1 to 3.
Range Worksheet::Cells(int row1, int col1, int row2, int col2) {
  book_->CheckOpen();
  CellRect r{std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
  CheckRect(r);
  return Range(*this, r);
}

// The text is tried as an address first and as a defined name second. A sheet named in the
// reference wins over this one, so the returned Range can lie elsewhere. A name whose target does
// not parse, or whose sheet is not found, ends in the same error as unknown text.
Range Worksheet::GetRange(std::string_view address) {
  book_->CheckOpen();
  auto ref = detail::ParseRef(address);
  if (!ref) {
    // A defined name of the workbook or of this sheet.
    if (const DefinedName* dn = book_->FindName(address, this))
      if (auto r = detail::ParseRef(dn->refersTo)) {
        Worksheet* s = r->hasSheet ? book_->FindWorksheet(r->sheet) : this;
        if (s) return s->Cells(r->r1, r->c1, r->r2, r->c2);
      }
    throw EOfficeError("'" + std::string(address) + "' is not a valid cell address or name");
  }
  Worksheet* s = ref->hasSheet ? book_->FindWorksheet(ref->sheet) : this;
  if (!s) throw EOfficeError("Worksheet '" + ref->sheet + "' does not exist");
  return s->Cells(ref->r1, ref->c1, ref->r2, ref->c2);
}

// Gives the smallest rectangle around both ranges, cells between them included: A1:B2 and D4 give
// A1:D4.
Range Worksheet::GetRange(const Range& first, const Range& last) {
  if (&first.Sheet() != this || &last.Sheet() != this) throw EOfficeError("The range lies on another worksheet");
  const CellRect& a = first.Rect();
  const CellRect& b = last.Rect();
  return Range(*this, CellRect{std::min(a.row1, b.row1), std::min(a.col1, b.col1), std::max(a.row2, b.row2),
                               std::max(a.col2, b.col2)});
}

Range Worksheet::Rows(int row1, int row2) { return Cells(row1, 1, row2, MaxColumns); }
Range Worksheet::Columns(int col1, int col2) { return Cells(1, col1, MaxRows, col2); }

// Looks without creating, unlike CellAt; null covers a missing row as well as a missing cell.
const Cell* Worksheet::FindCell(int row, int column) const {
  auto it = rows_.find(row);
  if (it == rows_.end()) return nullptr;
  auto ct = it->second.cells.find(column);
  return ct == it->second.cells.end() ? nullptr : &ct->second;
}

// Creates the row and the cell on demand, so even a read through it makes the cell count in
// UsedRows and UsedColumns.
Cell& Worksheet::CellAt(int row, int column) {
  CheckCell(row, column);
  RowInfo& ri = rows_[row];
  auto [it, added] = ri.cells.try_emplace(column);
  if (added) {
    // A new cell takes the format of its row, else of its column.
    if (ri.style) it->second.style = ri.style;
    else if (auto c = cols_.find(column); c != cols_.end()) it->second.style = c->second.style;
  }
  return it->second;
}

// A row left without cells is erased too, unless it has a height, hidden flag or format that would
// be lost with it.
void Worksheet::RemoveCells(const CellRect& rect) {
  for (auto row = rows_.lower_bound(rect.row1); row != rows_.end() && row->first <= rect.row2;) {
    RowInfo& info = row->second;
    info.cells.erase(info.cells.lower_bound(rect.col1), info.cells.upper_bound(rect.col2));
    if (info.cells.empty() && info.height <= 0 && !info.hidden && info.style == 0) row = rows_.erase(row);
    else ++row;
  }
}

double Worksheet::RowHeight(int row) const {
  CheckCell(row, 1);
  auto it = rows_.find(row);
  if (it == rows_.end() || it->second.height <= 0) return defaultRowHeight_;
  return it->second.height;
}

// RowHeight takes 0 as not set, so a height of zero is expressed through the hidden flag.
void Worksheet::SetRowHeight(int row, double points) {
  book_->CheckOpen();
  CheckCell(row, 1);
  if (points < 0 || points > 409) throw EOfficeError("Row height must lie between 0 and 409 points");
  rows_[row].height = points;
  if (points == 0) rows_[row].hidden = true;
}

double Worksheet::ColumnWidth(int column) const {
  CheckCell(1, column);
  auto it = cols_.find(column);
  if (it == cols_.end() || it->second.width <= 0) return defaultColumnWidth_;
  return it->second.width;
}

void Worksheet::SetColumnWidth(int column, double width) {
  book_->CheckOpen();
  CheckCell(1, column);
  if (width < 0 || width > 255) throw EOfficeError("Column width must lie between 0 and 255 characters");
  cols_[column].width = width;
}

void Worksheet::SetRowHidden(int row, bool hidden) {
  book_->CheckOpen();
  CheckCell(row, 1);
  rows_[row].hidden = hidden;
}

void Worksheet::SetColumnHidden(int column, bool hidden) {
  book_->CheckOpen();
  CheckCell(1, column);
  cols_[column].hidden = hidden;
}

// InsertRows(5, 2) sends row 5 to 7 and gives rows 5 and 6 the height and formats of row 4.
// Values, formulas and the hidden flag are not copied. At row 1 there is nothing above to copy
// from.
void Worksheet::InsertRows(int row, int count) {
  CheckCell(row, 1);
  if (count < 1 || count > MaxRows) throw EOfficeError("Invalid count of rows to insert");
  SheetOps::Apply(*this, Move{true, row, count, 1, MaxColumns});
  // The new rows look like the row above them.
  if (row > 1) {
    auto above = rows_.find(row - 1);
    if (above != rows_.end()) {
      RowInfo src = above->second;
      for (int r = row; r < row + count && r <= MaxRows; ++r) {
        RowInfo& ri = rows_[r];
        ri.height = src.height;
        ri.style = src.style;
        // Styled cells above produce blank styled cells here; unstyled ones create nothing.
        for (auto& [c, cell] : src.cells)
          if (cell.style) ri.cells[c].style = cell.style;
      }
    }
  }
}

void Worksheet::DeleteRows(int row, int count) {
  CheckCell(row, 1);
  if (count < 1) throw EOfficeError("Invalid count of rows to delete");
  // Cut to the rows that exist from here on: at the last row, any count becomes 1. The negative
  // count in the Move marks a deletion.
  count = std::min(count, MaxRows - row + 1);
  SheetOps::Apply(*this, Move{true, row, -count, 1, MaxColumns});
}

void Worksheet::InsertColumns(int column, int count) {
  CheckCell(1, column);
  if (count < 1 || count > MaxColumns) throw EOfficeError("Invalid count of columns to insert");
  SheetOps::Apply(*this, Move{false, column, count, 1, MaxRows});
  if (column > 1) {
    ColumnInfo left;
    bool hasLeft = false;
    if (auto it = cols_.find(column - 1); it != cols_.end()) left = it->second, hasLeft = true;
    for (int c = column; c < column + count && c <= MaxColumns; ++c) {
      // The hidden flag is set to false rather than copied, so new columns show even beside a
      // hidden one.
      if (hasLeft) cols_[c] = ColumnInfo{left.width, false, left.style};
      for (auto& [r, ri] : rows_)
        if (auto lt = ri.cells.find(column - 1); lt != ri.cells.end() && lt->second.style)
          ri.cells[c].style = lt->second.style;
    }
  }
}

void Worksheet::DeleteColumns(int column, int count) {
  CheckCell(1, column);
  if (count < 1) throw EOfficeError("Invalid count of columns to delete");
  count = std::min(count, MaxColumns - column + 1);
  SheetOps::Apply(*this, Move{false, column, -count, 1, MaxRows});
}

void Worksheet::DeleteCells(const CellRect& rect, Shift shift) {
  CheckRect(rect);
  // A range wider than tall closes upwards, any other to the left: 1 row by 3 columns goes Up, 2
  // by 2 goes Left. Below, Down acts like Up and Right like Left.
  if (shift == Shift::Automatic) shift = rect.Columns() > rect.Rows() ? Shift::Up : Shift::Left;
  if (shift == Shift::Up || shift == Shift::Down) {
    if (rect.col1 == 1 && rect.col2 == MaxColumns) return DeleteRows(rect.row1, rect.Rows());
    SheetOps::Apply(*this, Move{true, rect.row1, -rect.Rows(), rect.col1, rect.col2});
  } else {
    if (rect.row1 == 1 && rect.row2 == MaxRows) return DeleteColumns(rect.col1, rect.Columns());
    SheetOps::Apply(*this, Move{false, rect.col1, -rect.Columns(), rect.row1, rect.row2});
  }
}

void Worksheet::InsertCells(const CellRect& rect, Shift shift) {
  CheckRect(rect);
  if (shift == Shift::Automatic) shift = rect.Columns() > rect.Rows() ? Shift::Down : Shift::Right;
  if (shift == Shift::Up || shift == Shift::Down) {
    // InsertRows also copies the look of the row above; a partial insertion leaves its gap without
    // cells.
    if (rect.col1 == 1 && rect.col2 == MaxColumns) return InsertRows(rect.row1, rect.Rows());
    SheetOps::Apply(*this, Move{true, rect.row1, rect.Rows(), rect.col1, rect.col2});
  } else {
    if (rect.row1 == 1 && rect.row2 == MaxRows) return InsertColumns(rect.col1, rect.Columns());
    SheetOps::Apply(*this, Move{false, rect.col1, rect.Columns(), rect.row1, rect.row2});
  }
}

void Worksheet::Merge(const CellRect& rect) {
  book_->CheckOpen();
  CheckRect(rect);
  // Areas touching the new one are dissolved first so that it overlaps none. This holds for a
  // single cell too, so merging one cell amounts to unmerging it.
  UnMerge(rect);
  if (rect.Rows() == 1 && rect.Columns() == 1) return;
  // Excel keeps the value of the first cell only.
  for (auto it = rows_.lower_bound(rect.row1); it != rows_.end() && it->first <= rect.row2; ++it)
    for (auto ct = it->second.cells.lower_bound(rect.col1); ct != it->second.cells.end() && ct->first <= rect.col2;
         ++ct)
      if (it->first != rect.row1 || ct->first != rect.col1) {
        // Contents go, but the cell and its format stay.
        ct->second.value = CellValue{};
        ct->second.formula.clear();
        ct->second.runs.clear();
      }
  merges_.push_back(rect);
}

// An area is removed whole even if rect touches just one of its cells.
void Worksheet::UnMerge(const CellRect& rect) {
  book_->CheckOpen();
  std::erase_if(merges_, [&](const CellRect& m) { return m.Intersects(rect); });
}

void Worksheet::AddHPageBreak(int beforeRow) {
  book_->CheckOpen();
  CheckCell(beforeRow, 1);
  // A break before row 1 would separate nothing and is ignored.
  if (beforeRow > 1) rowBreaks_.insert(beforeRow);
}

void Worksheet::RemoveHPageBreak(int beforeRow) { rowBreaks_.erase(beforeRow); }

void Worksheet::AddVPageBreak(int beforeColumn) {
  book_->CheckOpen();
  CheckCell(1, beforeColumn);
  if (beforeColumn > 1) colBreaks_.insert(beforeColumn);
}

namespace {
constexpr const char* kPrintArea = "_xlnm.Print_Area";
constexpr const char* kPrintTitles = "_xlnm.Print_Titles";

// "$A$1:$H$40" (or "A1:H40,A50:H60") qualified with the sheet's name.
std::string Qualify(const std::string& sheet, std::string_view areas) {
  std::string out;
  size_t start = 0;
  while (start <= areas.size()) {
    size_t comma = areas.find(',', start);
    std::string_view part = areas.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    auto ref = detail::ParseRef(part);
    if (!ref) throw EOfficeError("'" + std::string(part) + "' is not a valid range");
    // A sheet given in the text is overwritten, so the name refers to the sheet it is set on.
    ref->hasSheet = true;
    ref->sheet = sheet;
    ref->absR1 = ref->absR2 = ref->absC1 = ref->absC2 = true;
    if (!out.empty()) out += ',';
    out += detail::FormatRef(*ref);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// Takes off the sheet but leaves the absolute marks, so an area set as A1:H40 reads back in
// absolute form.
std::string Unqualify(const std::string& refersTo) {
  return detail::RewriteRefs(refersTo, [](const detail::Ref& r) -> std::optional<detail::Ref> {
    detail::Ref x = r;
    x.hasSheet = false;
    return x;
  });
}
}  // namespace

std::string Worksheet::PrintArea() const {
  for (const DefinedName& dn : book_->names_)
    if (dn.sheet == this && SameName(dn.name, kPrintArea)) return Unqualify(dn.refersTo);
  return "";
}

void Worksheet::SetPrintArea(std::string_view area) {
  if (area.empty()) return book_->DeleteName(kPrintArea, this);
  // Qualify runs before AddName, so an area that does not parse throws and leaves the stored name
  // alone.
  book_->AddName(kPrintArea, Qualify(name_, area), this);
}

std::string Worksheet::PrintTitles() const {
  for (const DefinedName& dn : book_->names_)
    if (dn.sheet == this && SameName(dn.name, kPrintTitles)) return Unqualify(dn.refersTo);
  return "";
}

void Worksheet::SetPrintTitles(std::string_view titles) {
  if (titles.empty()) return book_->DeleteName(kPrintTitles, this);
  book_->AddName(kPrintTitles, Qualify(name_, titles), this);
}

// Rows with just a height or format are passed over, while a blank formatted cell counts.
int Worksheet::UsedRows() const {
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
    if (!it->second.cells.empty()) return it->first;
  return 0;
}

int Worksheet::UsedColumns() const {
  int last = 0;
  for (auto& [r, row] : rows_)
    if (!row.cells.empty()) last = std::max(last, row.cells.rbegin()->first);
  return last;
}

}  // namespace office
