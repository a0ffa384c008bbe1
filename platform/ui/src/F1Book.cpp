/*
 * Shows one worksheet of an in-memory workbook as a grid. Cell contents live in the workbook, not
 * in the grid: reading, writing and painting all go to the first sheet, and the setters then
 * invalidate what they changed so that it is drawn anew. Grid row 0 and column 0 carry the
 * headings, so grid indexes equal the sheet's own numbers counted from 1. The row and column
 * limits tie the two together: lowering one removes the cells beyond it from the sheet.
 */
#include "ui/F1Book.h"

#include <algorithm>
#include <vector>

#include "office/Workbook.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "rtl/Object.h"

const TClassInfo& TF1Book::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TF1Book>("TF1Book", &TCustomGrid::StaticClass(), "F1Book")
                                     .prop("MaxRow", &TF1Book::MaxRow, &TF1Book::SetMaxRow)
                                     .prop("MaxCol", &TF1Book::MaxCol, &TF1Book::SetMaxCol)
                                     .read("MinRow", &TF1Book::MinRow)
                                     .read("MinCol", &TF1Book::MinCol);
  return info;
}

TF1Book::TF1Book(TComponent* owner) : TCustomGrid(owner), book_(std::make_unique<office::Workbook>()) {
  SetDefaultColWidth(64);
  SetDefaultRowHeight(17);
  // One more than the limit, because index 0 is the heading: a limit of 10 columns needs 11 grid
  // columns.
  SetColCount(maxCol_ + 1);
  SetRowCount(maxRow_ + 1);
  // The row numbers up to five digits.
  SetColWidths(0, 40);
  // The workbooks written print on A4, as the suite's templates do.
  Sheet().GetPageSetup().paperSize = 9;
}

TF1Book::~TF1Book() = default;

office::Worksheet& TF1Book::Sheet() { return book_->Worksheets(1); }

namespace {

// The cells of the rectangle (rows and columns from 1) go from the sheet, so
// that a workbook written afterwards holds only the cells set since.
void F1ClearCells(office::Worksheet& sheet, int row1, int col1, int row2, int col2) {
  sheet.RemoveCells({row1, col1, row2, col2});
}

}  // namespace

// The limit is clamped to what a worksheet can hold. Going from 10 rows to 7 removes rows 8 to 10,
// which has to happen while maxRow_ still holds the old limit.
void TF1Book::SetMaxRow(int row) {
  row = std::clamp(row, 1, office::MaxRows);
  if (row < maxRow_) F1ClearCells(Sheet(), row + 1, 1, maxRow_, maxCol_);
  maxRow_ = row;
  SetRowCount(row + 1);
}

void TF1Book::SetMaxCol(int col) {
  col = std::clamp(col, 1, office::MaxColumns);
  if (col < maxCol_) F1ClearCells(Sheet(), 1, col + 1, maxRow_, maxCol_);
  maxCol_ = col;
  SetColCount(col + 1);
}

// The corners may come in any order; they are sorted before the cells go. Unlike in SetSelection,
// they are not checked against the limits.
void TF1Book::ClearRange(int row1, int col1, int row2, int col2, int clearType) {
  if (clearType != 1) throw Exception("Unsupported clear type " + std::to_string(clearType));
  F1ClearCells(Sheet(), std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2));
  Invalidate();
}

void TF1Book::CheckCell(int row, int col, const std::string& reference) const {
  if (row < MinRow() || row > maxRow_ || col < MinCol() || col > maxCol_)
    throw Exception("Cell reference outside the sheet: " + reference);
}

// Parsing and both corner checks come before the focus moves, so a bad reference raises and leaves
// the selection as it was. The grid calls take the column first, the sheet's rectangle the row
// first.
void TF1Book::SetSelection(const std::string& reference) {
  office::CellRect rect;
  try {
    rect = office::ParseRange(reference);
  } catch (const office::EOfficeError&) {
    throw Exception("Invalid cell reference: " + reference);
  }
  CheckCell(rect.row1, rect.col1, reference);
  CheckCell(rect.row2, rect.col2, reference);
  FocusCell(rect.col1, rect.row1, true);
  TCustomGrid::SetSelection(TGridRect{rect.col1, rect.row1, rect.col2, rect.row2});
}

double TF1Book::Number() const { return NumberRC(Row(), Col()); }

void TF1Book::SetNumber(double value) {
  Sheet().Cells(Row(), Col()).SetValue(value);
  InvalidateCell(Col(), Row());
}

std::string TF1Book::GetText() const { return TextRC(Row(), Col()); }

void TF1Book::ApplyText(const std::string& text) {
  // The control is no captioned window: its text is the active cell's.
  Sheet().Cells(Row(), Col()).SetText(text);
  InvalidateCell(Col(), Row());
}

// A cell the sheet does not hold and an empty one both read as an empty string. Booleans are kept
// in the number field, where nonzero means true.
std::string TF1Book::TextRC(int row, int col) const {
  const office::Cell* cell = book_->Worksheets(1).FindCell(row, col);
  if (!cell) return {};
  const office::CellValue& v = cell->value;
  switch (v.type) {
    case office::CellType::Number:
      return rtl::FloatToStr(v.number);
    case office::CellType::Boolean:
      return v.number != 0 ? "TRUE" : "FALSE";
    case office::CellType::Text:
    case office::CellType::Error:
      return v.text;
    case office::CellType::Empty:
      break;
  }
  return {};
}

// Text, booleans, errors and missing cells all give 0; IsNumberRC tells them from a stored 0.
double TF1Book::NumberRC(int row, int col) const {
  const office::Cell* cell = book_->Worksheets(1).FindCell(row, col);
  return cell && cell->value.type == office::CellType::Number ? cell->value.number : 0;
}

bool TF1Book::IsNumberRC(int row, int col) const {
  const office::Cell* cell = book_->Worksheets(1).FindCell(row, col);
  return cell && cell->value.type == office::CellType::Number;
}

std::string TF1Book::Write(const std::string& fileName, int fileType) {
  if (fileType != 2) throw Exception("Unsupported file type " + std::to_string(fileType));
  // Any other extension is replaced, so "report.xls" is saved as "report.xlsx", while
  // "REPORT.XLSX" stays as it is. The caller gets back the name really used.
  std::string name = rtl::SameText(rtl::ExtractFileExt(fileName), ".xlsx") ? fileName : rtl::ChangeFileExt(fileName, ".xlsx");
  book_->SaveAs(name);
  return name;
}

void TF1Book::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (DefaultDrawing) {
    std::string text;
    bool right = false;
    // The corner cell, row 0 and column 0, matches none of the branches and stays blank.
    if (row == 0 && col > 0) text = office::ColumnName(col);
    else if (col == 0 && row > 0) text = std::to_string(row);
    else if (row > 0 && col > 0) {
      text = TextRC(row, col);
      right = IsNumberRC(row, col);
    }
    if (!text.empty()) {
      TCanvas& c = Canvas();
      TBrushStyle style = c.Brush().Style();
      c.Brush().SetStyle(bsClear);
      int width = c.TextWidth(text);
      // Headings are centred: in a cell 40 wide, a text 14 wide starts 13 from the left. Otherwise
      // numbers end 3 pixels before the right edge and the rest starts 2 after the left one.
      int x = (state & gdFixed) ? rect.Left + (rect.Width() - width) / 2 : right ? rect.Right - 3 - width : rect.Left + 2;
      c.TextOut(x, rect.Top + 2, text);
      c.Brush().SetStyle(style);
    }
  }
  TCustomGrid::DrawCell(col, row, rect, state);
}
