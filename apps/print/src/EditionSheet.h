#pragma once
// What the edition books share when they fill a block of their template:
// one pass over a part of a stand, either writing (blocks copied to the
// layout's row counter, cells filled) or measuring (heights summed only,
// nothing copied or written, the counter left alone).
#include <cstdint>
#include <string>

#include "PlanProps.h"
#include "folimark/EditionBooks.h"
#include "statistics/ExcelHelper.h"

class TPorost;
class TPorostniSkupina;
class TEtaz;

namespace edition {

constexpr double kLineHeight = 12.75;
// A designation's size, and the smallest size it shrinks to before it wraps.
constexpr int kDesignationSize = 14;
constexpr int kDesignationFloor = 8;
// The smallest size a wrapped text takes for a word too long for its cells.
constexpr int kWordFloor = 6;

class TPass {
 public:
  // Columns are written at column + ColOffset.
  TPass(bool write, int32_t& row, double& height, int colOffset = 0)
      : write_(write), row_(row), height_(height), col_(colOffset) {}

  bool Writing() const { return write_; }
  int32_t& Row() { return row_; }
  double& Height() { return height_; }
  int Col(int c) const { return c + col_; }

  // Template rows First .. First + Rows - 1 as whole rows at the row
  // counter; their heights are added; the block's first row.
  int CopyRows(int first, int rows) {
    const int at = row_;
    ExcelCopyRows(first, first + rows - 1, at, write_, height_);
    if (write_) row_ += rows;
    return at;
  }
  // The cells of template rows first .. last, columns 1 .. lastCol, to
  // column 1 of the row; heights added, the counter left alone.
  void CopyCells(int first, int last, int lastCol, int target) {
    ExcelCopyRangeToCell(first, 1, last, lastCol, target, 1, write_, height_);
  }
  void Text(int r, int c, const std::string& text) {
    if (write_) ExcelSetFormula(r, Col(c), text);
  }
  void Number(int r, int c, double value) {
    if (write_) ExcelSetFormulaNumber(r, Col(c), value);
  }
  // A label and its value: the characters Start .. Start + Length - 1 in
  // bold Arial of the size.
  void Labelled(int r, int c, const std::string& text, int start, int length, int size = 8) {
    if (!write_) return;
    ExcelSetFormula(r, Col(c), text);
    ExcelSetCellFont(r, Col(c), start, length, "Arial", size, "Tučné");
  }
  // A designation: the characters Start .. Start + Length - 1 in bold
  // Arial 14, seen whole: where the cell is too narrow, the rest of the text
  // takes a smaller size (down to 8 points), and only where even that is
  // not enough the designation's characters do, as far as the width needs
  // (then the text wraps).
  void Designation(int r, int c, const std::string& text, int start, int length) {
    if (!write_) return;
    ExcelSetFormula(r, Col(c), text);
    ExcelFitTextRun(r, Col(c), text, start, length, "Arial", kDesignationSize, "Tučné", kDesignationFloor);
  }
  // An area in hectares, with two decimals.
  void Area(int r, int c, double value) {
    if (!write_) return;
    ExcelSetFormulaNumber(r, Col(c), value);
    ExcelSetNumberFormat(r, Col(c), "0.00");
  }
  // The cell filled with the management set's legend colour (none: left).
  void Colour(int r, int c, const TSiteTypeColour* colour) {
    if (write_ && colour) ExcelSetCellColour(colour->ColourIndex, r, Col(c), colour->Red, colour->Green, colour->Blue);
  }
  // A text that has the cells from column `first` to `last` (the one before
  // the next label) to itself: they are merged and wrap at the text's
  // blanks (a word too long for their width takes a smaller font, down to
  // 6 points), and the row gets the lines the text needs in their width
  // (RowLines), never fewer than it has.
  void SpanText(int r, int first, int last, const std::string& text) {
    if (write_) {
      ExcelMergeCells(r, Col(first), r, Col(last));
      ExcelSetFormula(r, Col(first), text);
      ExcelSetWrapText(r, Col(first), true);
      ExcelFitWordsFont(r, Col(first), text, kWordFloor);
    }
    // A row the other half of the page made higher keeps its height.
    const int lines = ExcelTextLines(r, Col(first), Col(last), text);
    if (lines > 1 && !(write_ && ExcelRowsHeight(r, r) >= lines * kLineHeight)) RowLines(r, lines);
  }
  // The row's height for its lines; the difference to one line is added
  // to the height in either mode.
  void RowLines(int r, double lines) {
    ExcelSetRowHeight(r, write_, height_, ExcelNewHeight{lines * kLineHeight}, ExcelOldHeight{kLineHeight});
  }

 private:
  bool write_;
  int32_t& row_;
  double& height_;
  int col_;
};

// ODD padded left with blanks to three characters.
std::string PaddedDivision(TPorost* stand);
// ODD padded + DIL, + POR, + PSK without blanks.
std::string CompartmentDesignation(TPorost* stand);
std::string StandDesignation(TPorost* stand);
std::string GroupDesignation(TPorostniSkupina* group);
// The stand's first stand group (nullptr without groups) and a group's first storey.
TPorostniSkupina* FirstGroup(TPorost* stand);
TEtaz* FirstStorey(TPorostniSkupina* group);
// The special statuses' names joined with the separator, and their count.
std::string StatusNames(TPorost* stand, const std::string& separator, int* count = nullptr);
// Line marks "@$&" of a text as three blanks.
std::string WithoutLineMarks(const std::string& text);
// "X" in the four columns for the digits 1-4 found in STR_VRS.
void StructureMarks(TPass& pass, int row, int firstCol, TEtaz* storey);

// The first lines of the stand header of the park book and the Dolbeny and
// Marsice books (block row r): the unit, its validity, the natural forest
// area, the division and the areas of division, compartment and stand.
void UnitLines(TPass& pass, int r, TPorost* stand);
// The stand header lines common to the park book and the Dolbeny and
// Marsice books: categories, statuses (with the row-height rule) and the
// endangerment zone on row r; `statusName` may rename a status.
void ProtectionLine(TPass& pass, int r, TPorost* stand, const std::string& statuses, int statusCount);

}  // namespace edition
