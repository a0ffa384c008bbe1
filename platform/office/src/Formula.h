#pragma once
// References inside A1 formulas: finding them, moving them when rows or
// columns move, and computing the small set of formulas that templates use.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "office/Workbook.h"

namespace office::detail {

// One reference of a formula: a cell, an area, whole rows or whole columns.
struct Ref {
  enum class Kind { Cell, Area, Rows, Columns } kind = Kind::Cell;
  std::string sheet;  // the sheet's name as written, unquoted; "" when none
  bool hasSheet = false;
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  bool absR1 = false, absC1 = false, absR2 = false, absC2 = false;
  // Whole rows span every column and whole columns every row.
  CellRect Rect() const;
};

// Writes a reference back ("List1!$A$1:B2", "'List 1'!3:5").
std::string FormatRef(const Ref& ref);
std::string QuoteSheetName(std::string_view name);

// Calls `change` for every reference of the formula (strings are skipped) and
// puts back what it returns: a changed reference, or nullopt for "#REF!".
std::string RewriteRefs(std::string_view formula, const std::function<std::optional<Ref>(const Ref&)>& change);

// Parses a reference that stands alone ("List1!$B$5"); nullopt otherwise.
std::optional<Ref> ParseRef(std::string_view text);

// Rows (or columns) move on `sheet`: inserted when count > 0 at `at`, deleted
// when count < 0 from `at` on. Only references within the band of the other
// axis [bandLo, bandHi] move (whole rows: 1 .. MaxColumns).
struct Move {
  bool rows = true;
  int at = 1;
  int count = 0;
  int bandLo = 1, bandHi = MaxColumns;
};
// A reference of a formula on `host` after the move on `target`.
std::optional<Ref> MoveRef(const Ref& ref, const std::string& host, const std::string& target, const Move& move);
// A merged area, print range and the like after the move; nullopt when deleted.
std::optional<CellRect> MoveRect(const CellRect& rect, const Move& move);

// A formula copied dRows and dCols away: relative references follow.
std::string OffsetFormula(std::string_view formula, int dRows, int dCols);
// R1C1 formula of a cell at (row, col) in A1 notation.
std::string R1C1ToA1(std::string_view formula, int row, int col);

// Computes a formula of `sheet`; nullopt when it uses what is not supported
// (the value stored in the file is kept then). Cells in `fresh` have their
// value computed already.
std::optional<CellValue> Evaluate(Worksheet& sheet, std::string_view formula,
                                  const std::unordered_set<const Cell*>* fresh = nullptr);

bool SameName(std::string_view a, std::string_view b);

}  // namespace office::detail
