#pragma once
// Widths of texts in a cell, by the estimate WrappedLineCount makes (the
// character widths of Arial, kept on the safe side): what the workbooks use
// to make a column hold a text's words, or a text fit its cell.
#include <string_view>

#include "office/Workbook.h"

namespace office {

// The width in points that a text takes on one line in `font`.
double TextWidth(std::string_view text, const Font& font);
// The column width (characters, the column width unit of a worksheet) whose
// cell holds `points` of text on a line.
double ColumnWidthForPoints(double points);
// The width the widest word of a text takes in `font`: the column width
// below which a wrapped cell breaks that word inside itself.
double LongestWordWidth(std::string_view text, const Font& font);
// `font`'s size when the text stands on one line of a cell `width`
// characters wide, else the largest whole size below it down to `floor` at
// which it does; `floor` when none does.
double FittingFontSize(std::string_view text, double width, const Font& font, double floor);
// The same for the text's longest word: the size at which a wrapped cell
// breaks the text only at its blanks.
double FittingWordFontSize(std::string_view text, double width, const Font& font, double floor);

}  // namespace office
