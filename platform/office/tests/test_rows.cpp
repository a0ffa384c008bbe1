#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "office/TextWidths.h"
#include "office/Workbook.h"
#include "rtl/TestSupport.h"

using namespace office;

namespace {

// A small layout: data rows 5..7 between the names Zacatek and konec, a SUM
// below, a merged title, a page break and a print area.
struct Layout {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  Layout() {
    ws.Cells(1, 1).SetValue("Title");
    ws.Merge({1, 1, 1, 4});
    for (int r = 5; r <= 7; ++r) ws.Cells(r, 2).SetValue(double(r));
    ws.Cells(5, 2).SetBold(true);
    ws.SetRowHeight(5, 20);
    ws.Cells(8, 2).SetFormula("=SUM(B5:B7)");
    ws.Cells(9, 2).SetFormula("=B8*$B$5+List1!B7");
    book.AddName("Zacatek", "List1!$A$5");
    book.AddName("konec", "List1!$A$8");
    ws.AddHPageBreak(9);
    ws.SetPrintArea("$A$1:$D$9");
  }
};

}  // namespace

TEST(Rows, InsertionShiftsNamesFormulasMergesBreaksAndPrintArea) {
  Layout l;
  l.ws.Rows(6).Insert();
  EXPECT_EQ(l.ws.Cells(9, 2).Formula(), "=SUM(B5:B8)");  // the range grows round the new row
  EXPECT_EQ(l.ws.Cells(10, 2).Formula(), "=B9*$B$5+List1!B8");
  EXPECT_EQ(l.book.FindName("konec")->refersTo, "List1!$A$9");
  EXPECT_EQ(l.book.FindName("Zacatek")->refersTo, "List1!$A$5");
  EXPECT_EQ(l.ws.HPageBreaks(), (std::set<int>{10}));
  EXPECT_EQ(l.ws.PrintArea(), "$A$1:$D$10");
  EXPECT_EQ(l.ws.MergedAreas(), (std::vector<CellRect>{{1, 1, 1, 4}}));
  EXPECT_EQ(l.ws.Cells(7, 2).Value().number, 6);
  // The new row takes the format and height of the row above.
  EXPECT_EQ(l.ws.Cells(6, 2).Value().type, CellType::Empty);
  EXPECT_TRUE(l.ws.Cells(6, 2).GetStyle().font.bold);
  EXPECT_EQ(l.ws.RowHeight(6), 20);
  l.ws.Cells(6, 2).SetValue(100.0);
  EXPECT_EQ(l.ws.Cells(9, 2).Value().number, 5 + 100 + 6 + 7);
  // Inserting at the name's row moves the name down: the "konec" layouts.
  auto konec = l.book.NameRange("konec");
  l.ws.Rows(konec->Row()).Insert();
  EXPECT_EQ(l.book.NameRange("KONEC")->Row(), 10);
  EXPECT_EQ(l.ws.Cells(10, 2).Formula(), "=SUM(B5:B8)");
}

TEST(Rows, DeletionShrinksRangesAndTurnsLostReferencesIntoRefErrors) {
  Layout l;
  l.ws.Rows(6, 7).Delete();
  EXPECT_EQ(l.ws.Cells(6, 2).Formula(), "=SUM(B5:B5)");
  EXPECT_EQ(l.ws.Cells(7, 2).Formula(), "=B6*$B$5+List1!#REF!");
  EXPECT_EQ(l.book.FindName("konec")->refersTo, "List1!$A$6");
  EXPECT_EQ(l.ws.HPageBreaks(), (std::set<int>{7}));
  EXPECT_EQ(l.ws.PrintArea(), "$A$1:$D$7");
  EXPECT_EQ(l.ws.Cells(7, 2).Value().type, CellType::Error);
  // Deleting the name's own row leaves the name pointing nowhere.
  l.ws.Rows(5).Delete();
  EXPECT_EQ(l.book.FindName("zacatek")->refersTo, "List1!#REF!");
  EXPECT_FALSE(l.book.NameRange("zacatek"));
  // A merged area whose rows are deleted goes; one cut into shrinks.
  l.ws.Merge({10, 1, 12, 2});
  l.ws.Rows(11).Delete();
  EXPECT_EQ(l.ws.MergedAreas().back(), (CellRect{10, 1, 11, 2}));
  l.ws.Rows(1).Delete();
  EXPECT_EQ(l.ws.MergedAreas(), (std::vector<CellRect>{{9, 1, 10, 2}}));
}

TEST(Rows, ColumnsMoveLikeRows) {
  Layout l;
  l.ws.Columns(2).Insert();
  EXPECT_EQ(l.ws.Cells(8, 3).Formula(), "=SUM(C5:C7)");
  EXPECT_EQ(l.ws.MergedAreas(), (std::vector<CellRect>{{1, 1, 1, 5}}));
  EXPECT_EQ(l.ws.PrintArea(), "$A$1:$E$9");
  EXPECT_EQ(l.book.FindName("konec")->refersTo, "List1!$A$8");
  l.ws.Columns(1, 2).Delete();
  EXPECT_EQ(l.ws.Cells(8, 1).Formula(), "=SUM(A5:A7)");
  EXPECT_EQ(l.book.FindName("konec")->refersTo, "List1!#REF!");
}

TEST(Rows, CellBlocksDeleteInTheDirectionOfTheirShape) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) ws.Cells(r, c).SetValue(double(r * 10 + c));
  ws.Cells(1, 1).SetFormula("=D4");
  // Taller than wide: the cells to the right move left.
  ws.Cells(2, 2, 4, 2).Delete();
  EXPECT_EQ(ws.Cells(2, 2).Value().number, 23);
  EXPECT_EQ(ws.Cells(4, 3).Value().number, 44);
  EXPECT_EQ(ws.Cells(1, 4).Value().number, 14);  // outside the band
  EXPECT_EQ(ws.Cells(1, 1).Formula(), "=C4");
  // Wider than tall: the cells below move up.
  ws.Cells(1, 2, 1, 4).Delete();
  EXPECT_EQ(ws.Cells(1, 2).Value().number, 23);
}

TEST(Rows, CopiedRowBlocksCarryHeightsMergesFormatsAndRelativeFormulas) {
  Layout l;
  l.ws.Merge({6, 1, 6, 3});
  l.ws.SetRowHeight(7, 33);
  l.ws.Cells(7, 3).SetFormula("=B7*2");
  l.ws.Rows(5, 7).Copy(l.ws.Cells(20, 1));
  EXPECT_EQ(l.ws.RowHeight(20), 20);
  EXPECT_EQ(l.ws.RowHeight(22), 33);
  EXPECT_EQ(l.ws.Cells(20, 2).Value().number, 5);
  EXPECT_TRUE(l.ws.Cells(20, 2).GetStyle().font.bold);
  EXPECT_EQ(l.ws.Cells(22, 3).Formula(), "=B22*2");
  EXPECT_TRUE(l.ws.Cells(21, 2).MergeCells());
  // Through the clipboard onto another sheet: the same result.
  Worksheet& other = l.book.AddWorksheet("Druhy");
  other.Cells(31, 5).SetValue("overwritten");
  l.ws.Rows(5, 7).Copy();
  other.Paste(other.Rows(30));
  EXPECT_EQ(other.RowHeight(32), 33);
  EXPECT_EQ(other.Cells(31, 5).Value().type, CellType::Empty);
  EXPECT_EQ(other.MergedAreas(), (std::vector<CellRect>{{31, 1, 31, 3}}));
  EXPECT_EQ(other.Cells(32, 3).Value().number, 14);
  // A cell block copied with a destination keeps the target's heights.
  l.ws.Cells(5, 1, 7, 3).Copy(l.ws.Cells(40, 2));
  EXPECT_EQ(l.ws.Cells(40, 3).Value().number, 5);
  EXPECT_EQ(l.ws.RowHeight(40), l.ws.StandardHeight());
  EXPECT_EQ(l.ws.Cells(42, 4).Formula(), "=C42*2");
  // An overlapping copy reads the block before it writes.
  l.ws.Rows(5, 7).Copy(l.ws.Rows(6));
  EXPECT_EQ(l.ws.Cells(6, 2).Value().number, 5);
  EXPECT_EQ(l.ws.Cells(8, 2).Value().number, 7);
  ClearClipboard();
  EXPECT_THROW(other.Paste(other.Cells(1, 1)), EOfficeError);
}

TEST(Rows, NothingIsPushedOffTheSheet) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  ws.Cells(MaxRows, 1).SetValue(1.0);
  EXPECT_THROW(ws.Rows(1).Insert(), EOfficeError);
  EXPECT_EQ(ws.Cells(MaxRows, 1).Value().number, 1);
  ws.Cells(MaxRows, 1).ClearContents();
  ws.Rows(1).Insert();
}

// Texts in code page 1250.
TEST(WrappedLineCount, WordsMoveToTheNextLineAndLongWordsBreak) {
  office::Font arial9;
  arial9.size = 9;
  office::Font bold9 = arial9;
  bold9.bold = true;
  struct Case {
    const char* text;
    double width;
    office::Font font;
    int lines;
  };
  const Case cases[] = {
      {"", 10, arial9, 1},
      {"rucni", 10, arial9, 1},
      {"rucni motomanualni", 12, arial9, 2},       // the second word moves down
      {"rucni motomanualni", 30, arial9, 1},
      {"a\nb", 30, arial9, 2},                     // a line feed starts a line
      {"   rucni", 10, arial9, 1},                  // leading blanks do not break
      {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", 10, arial9, 5},  // a word wider than the line breaks
      {"Nal\xE9havost", 9, bold9, 2},                  // the bold header needs a wider column
      {"Nal\xE9havost", 11, bold9, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(office::WrappedLineCount(c.text, c.width, c.font), c.lines) << c.text << " in " << c.width;
  EXPECT_DOUBLE_EQ(office::LineHeight(office::Font()), 12.75);  // Arial 10
  EXPECT_DOUBLE_EQ(office::LineHeight(arial9), 12.0);
}

// A column as wide as a text's longest word holds that word on one line by
// the same estimate; a designation shrinks by whole points until it fits,
// down to the floor; a text that fits keeps its size.
TEST(TextWidths, ALongestWordsColumnHoldsItAndTextsShrinkToFit) {
  office::Font bold14;
  bold14.size = 14;
  bold14.bold = true;
  for (const char* text : {"Roz\xE8le\xF2ovac\xED pr\xF9seky", "Koment\xE1\xF8:Skupina", "SM....-..-5*+/+", "MZD (%)"}) {
    const double width = office::ColumnWidthForPoints(office::LongestWordWidth(text, bold14));
    const std::string_view s(text);
    for (size_t at = 0, end; at < s.size(); at = end + 1) {
      end = std::min(s.find(' ', at), s.size());
      EXPECT_EQ(office::WrappedLineCount(s.substr(at, end - at), width, bold14), 1) << text;
    }
    EXPECT_GT(office::WrappedLineCount(text, width - 1, bold14), 1) << text;
  }
  struct Case {
    const char* text;
    double width;
    double size;
  };
  const Case cases[] = {
      {"  1A", 6, 14},        // fits as it is
      {"123Aa", 6, 9},        // a three-digit division in a narrow card cell
      {" 123Aa01", 9, 9},
      {"123Aa01xyzw", 4, 8},  // nothing fits: the floor
  };
  for (const Case& c : cases) {
    const double size = office::FittingFontSize(c.text, c.width, bold14, 8);
    EXPECT_EQ(size, c.size) << c.text;
    if (size > 8) {
      office::Font fitted = bold14;
      fitted.size = size;
      EXPECT_LE(office::ColumnWidthForPoints(office::TextWidth(c.text, fitted)), c.width) << c.text;
      fitted.size = size + 1;
      if (size < 14) {
        EXPECT_GT(office::ColumnWidthForPoints(office::TextWidth(c.text, fitted)), c.width) << c.text;
      }
    }
  }
  // Code page 1250: "Komentář:Skupina" in the 13 characters of a card's two columns.
  EXPECT_EQ(office::FittingWordFontSize("Koment\xE1\xF8:Skupina text", 13, office::Font(), 6), 7);
}

// A list of species joined by commas, too long for its cell, is parted after
// its commas into lines that each fit; texts whose words fit, and a word
// without a comma to part at, stay as they are.
TEST(TextWidths, AListTooLongForItsCellIsPartedAfterItsCommas) {
  const office::Font arial10;
  std::string list;
  for (int i = 0; i < 30; ++i) list += (i ? "," : "") + std::string(i % 3 ? "SM" : "JDO");
  const std::string parted = office::PartAtCommas(list, 22, arial10);
  std::string joined;
  size_t at = 0, lines = 0;
  for (size_t end; at <= parted.size(); at = end + 1, ++lines) {
    end = std::min(parted.find('\n', at), parted.size());
    const std::string line = parted.substr(at, end - at);
    EXPECT_EQ(office::WrappedLineCount(line, 22, arial10), 1) << line;
    if (end < parted.size()) {
      EXPECT_EQ(line.back(), ',') << line;
    }
    joined += line;
  }
  EXPECT_EQ(joined, list);
  EXPECT_GT(lines, 2u);
  EXPECT_EQ(office::WrappedLineCount(parted, 22, arial10), static_cast<int>(lines));

  for (const std::string& whole : {std::string("SM,BK,JD,BO"), std::string("Dřeviny: SM, BK, JD, BO, MD, BR, KL, DB"),
                                   std::string(80, 'M'), std::string("ab cd\nef")})
    EXPECT_EQ(office::PartAtCommas(whole, 22, arial10), whole);
}

// A line higher than its row, as office programs draw it: a 12.75-point row
// shows 14-point capitals, digits and letters with ascenders whole when the
// line is centred in it, cuts their tops when it stands on the row's bottom,
// and cuts descenders and accents centred; a line that fits its row is
// whole whatever its letters.
TEST(TextWidths, ARowShowsALineWholeByItsLettersInk) {
  office::Font bold14, bold12, bold8, arial10;
  bold14.size = 14;
  bold12.size = 12;
  bold8.size = 8;
  bold14.bold = bold12.bold = bold8.bold = true;
  using V = office::VAlign;
  struct Case {
    const char* rest;  // in the first font
    office::Font restFont;
    const char* run;   // in the second
    office::Font runFont;
    double height;
    V vertical;
    bool whole;
  };
  const Case cases[] = {
      {"  1Aa", bold14, "1", bold14, 12.75, V::Center, true},
      {"  1Aa", bold14, "1", bold14, 12.75, V::Bottom, false},  // the tops cut
      {"  1Aa", bold14, "1", bold14, 12.75, V::Top, false},
      {"  1Aa", bold12, "1", bold12, 12.75, V::Bottom, true},
      {" 10Ab", bold8, "hk", bold14, 12.75, V::Center, true},     // a designation in its runs
      {" 10Ap", bold8, "1", bold14, 12.75, V::Center, false},     // a descender below the row
      {"\xC1\xC8", bold14, "", bold14, 12.75, V::Center, false},  // "ÁČ": accents above it
      {"gp\xC1", bold14, "", bold14, 18, V::Bottom, true},        // the line fits the row
      {"gp\xC1", arial10, "", arial10, 12.75, V::Bottom, true},
      {"  ", bold14, "", bold14, 12.75, V::Bottom, true},           // blanks have no ink
  };
  for (const Case& c : cases) {
    const office::FontRun runs[] = {{c.rest, c.restFont}, {c.run, c.runFont}};
    EXPECT_EQ(office::RowShowsLineWhole(runs, c.height, c.vertical), c.whole)
        << c.rest << "|" << c.run << " in " << c.height << " aligned " << static_cast<int>(c.vertical);
  }
  // The width of runs in their fonts: " 10Aa" with "1" is wider in 14 than
  // with the rest at 12 (column 9 of the cards).
  const office::FontRun wide[] = {{" 10Aa", bold14}, {"1", bold14}};
  const office::FontRun narrower[] = {{" 10Aa", bold12}, {"1", bold14}};
  EXPECT_FALSE(office::FitsOnOneLine(wide, 9));
  EXPECT_TRUE(office::FitsOnOneLine(narrower, 9));
}
