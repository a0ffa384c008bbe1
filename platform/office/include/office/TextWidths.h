#pragma once
// Widths of texts in a cell, by the estimate WrappedLineCount makes (the
// character widths of Arial, kept on the safe side): what the workbooks use
// to make a column hold a text's words, or a text fit its cell.
#include <span>
#include <string>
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

// The text as a wrapped cell `width` characters wide shows it whole: a word
// wider than a line of the cell (a list joined by commas without blanks, such
// as "SM,BK,JD") gets a line feed after the last comma of each full line.
// Office programs part a wrapped line only at blanks and cut a longer word
// wherever the cell ends; a word that cannot be parted so stays as it is.
std::string PartAtCommas(std::string_view text, double width, const Font& font);

// A piece of a cell's text in its own font: a cell drawn in runs of fonts
// (a designation's characters larger than the rest) is a sequence of them.
struct FontRun {
  std::string_view text;
  Font font;
};
// Whether the runs stand on one line of a cell `width` characters wide.
bool FitsOnOneLine(std::span<const FontRun> runs, double width);
// Whether a row `height` points high shows one line of the runs whole in a
// cell of that vertical alignment. It does when the line fits the row
// (LineHeight of the largest font). A line higher than its row is drawn as
// office programs draw it, cut at the row's edges: its baseline where the
// alignment puts the line's box (Arial's ascent and descent; bottom: its
// descent a point above the row's bottom; centre: the box centred), and
// then the row shows it whole when the ink of every character (the
// outlines of Arial's letters, kept on the safe side: capitals and digits,
// letters with ascenders and those with descenders, accents) stays inside
// the row. A line too high for a row aligned otherwise is not shown whole.
bool RowShowsLineWhole(std::span<const FontRun> runs, double height, VAlign vertical);

}  // namespace office
