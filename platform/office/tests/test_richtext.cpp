/*
 * Checks fonts that apply to only part of a cell's text. Characters(start, count) counts from 1
 * and changes a stretch of the text; TextRuns() returns the resulting runs as start, length and
 * font. The tests follow these runs through splitting and joining, then through copies, row shifts
 * and a merge, and last through an xlsx file read back both by Workbook and by a Python script.
 */
#include <gtest/gtest.h>

#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "rtl/TestSupport.h"

using namespace office;

namespace {

// Fields not set here keep Font's defaults; a test that expects italic or a colour sets it on the
// returned copy.
Font RunFont(const char* name, double size, bool bold) {
  Font f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  return f;
}

}  // namespace

TEST(RichText, CharactersSplitAndJoinRuns) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  // Twelve characters: a run from 5 to the end has length 8, whatever larger count is asked for.
  ws.Cells(1, 1).SetValue("LHC:  201001");
  // Past the end of the text: only the characters that exist.
  ws.Cells(1, 1).Characters(5, 200).SetFont(RunFont("Arial", 8, true));
  EXPECT_EQ(ws.Cells(1, 1).TextRuns(), (std::vector<RichTextRun>{{5, 8, RunFont("Arial", 8, true)}}));

  // Part of a run changed: the run splits in three.
  ws.Cells(1, 1).Characters(7, 2).SetItalic(true);
  Font italic = RunFont("Arial", 8, true);
  italic.italic = true;
  EXPECT_EQ(ws.Cells(1, 1).TextRuns(), (std::vector<RichTextRun>{{5, 2, RunFont("Arial", 8, true)},
                                                                 {7, 2, italic},
                                                                 {9, 4, RunFont("Arial", 8, true)}}));
  // Changed back: equal neighbours join again.
  ws.Cells(1, 1).Characters(7, 2).SetItalic(false);
  EXPECT_EQ(ws.Cells(1, 1).TextRuns(), (std::vector<RichTextRun>{{5, 8, RunFont("Arial", 8, true)}}));
  // A character outside every run starts from the cell's font.
  ws.Cells(1, 1).SetFontSize(12);
  ws.Cells(1, 1).Characters(1, 1).SetBold(true);
  EXPECT_EQ(ws.Cells(1, 1).TextRuns().front(), (RichTextRun{1, 1, RunFont("Arial", 12, true)}));
  // Character 2 is in no run and shows the cell's new size 12; character 6 keeps its run's size 8,
  // although the cell's size was set later.
  EXPECT_EQ(ws.Cells(1, 1).Characters(2, 1).GetFont(), RunFont("Arial", 12, false));
  EXPECT_EQ(ws.Cells(1, 1).Characters(6, 1).GetFont(), RunFont("Arial", 8, true));

  // Cells without a text, starts past the end, and a new value.
  ws.Cells(2, 1).SetValue(12.5);
  // A number has no text to format, so the call leaves no run behind.
  ws.Cells(2, 1).Characters(1, 2).SetBold(true);
  ws.Cells(1, 1).Characters(40, 2).SetBold(true);
  EXPECT_TRUE(ws.Cells(2, 1).TextRuns().empty());
  // The two runs are character 1 and characters 5 to 12; the start at 40 added none.
  EXPECT_EQ(ws.Cells(1, 1).TextRuns().size(), 2u);
  ws.Cells(1, 1).SetValue("jiný text");
  EXPECT_TRUE(ws.Cells(1, 1).TextRuns().empty());
}

TEST(RichText, RunsTravelWithTheirCells) {
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  ws.Cells(2, 1).SetValue("abc def");
  ws.Cells(2, 1).Characters(5, 3).SetBold(true);
  const std::vector<RichTextRun> runs = ws.Cells(2, 1).TextRuns();
  // Stops the test if there is no run, since the comparisons below would otherwise match empty
  // lists with empty lists.
  ASSERT_EQ(runs.size(), 1u);

  ws.Rows(2).Copy(ws.Rows(5));     // copy with a destination
  ws.Cells(2, 1).Copy();           // clipboard
  // Pasted into column 3 so that the block deletion further down can move it sideways into column
  // 1.
  ws.Paste(ws.Cells(7, 3));
  ws.InsertRows(1, 2);             // 2 -> 4, 5 -> 7, 7 -> 9
  ws.DeleteRows(3, 1);             // 4 -> 3, 7 -> 6, 9 -> 8
  EXPECT_EQ(ws.Cells(3, 1).TextRuns(), runs);
  EXPECT_EQ(ws.Cells(6, 1).TextRuns(), runs);
  EXPECT_EQ(ws.Cells(8, 3).TextRuns(), runs);
  // Removes A8:B8, so the text in C8 moves two columns left to A8 with its runs.
  ws.DeleteCells(CellRect{8, 1, 8, 2}, Shift::Left);
  EXPECT_EQ(ws.Cells(8, 1).TextRuns(), runs);

  // The clipboard also serves a paste into a different workbook, and the runs must arrive there
  // unchanged.
  Workbook other;
  ws.Cells(3, 1).Copy();
  other.Worksheets(1).Paste(other.Worksheets(1).Cells(1, 1));
  EXPECT_EQ(other.Worksheets(1).Cells(1, 1).TextRuns(), runs);

  // Merging keeps the first cell only, runs included.
  ws.Cells(3, 2).SetValue("xy");
  ws.Cells(3, 2).Characters(1, 1).SetBold(true);
  ws.Cells(3, 1, 3, 2).Merge();
  EXPECT_EQ(ws.Cells(3, 1).TextRuns(), runs);
  EXPECT_TRUE(ws.Cells(3, 2).TextRuns().empty());
}

TEST(RichText, WrittenAndReadAsRichStrings) {
  rtl::test::TempDir dir;
  std::string file = dir.File("rich.xlsx");
  {
    Workbook book;
    Worksheet& ws = book.Worksheets(1);
    // The angle brackets need escaping in XML, and the double space must not be collapsed.
    ws.Cells(1, 1).SetValue(rtl::Utf8ToCp1250("Plocha <ha>:  čísla"));
    // Positions count characters of code page 1250, one byte each: the last word starts at 15 and
    // has 5. In UTF-8 two of its letters would take two bytes each.
    ws.Cells(1, 1).Characters(15, 5).SetFont(RunFont("Arial", 8, true));
    ws.Cells(1, 1).Characters(1, 1).SetFontColor(Color::Rgb(0xFF0000));
    ws.Cells(2, 1).SetValue(rtl::Utf8ToCp1250("Plocha <ha>:  čísla"));  // the same text, plain
    // Same text and runs as A1, so both cells share one entry in the string table. The plain A2
    // needs its own entry: the script's expected output lists just two strings.
    ws.Cells(3, 1).SetValue(rtl::Utf8ToCp1250("Plocha <ha>:  čísla"));
    ws.Cells(3, 1).Characters(15, 5).SetFont(RunFont("Arial", 8, true));
    ws.Cells(3, 1).Characters(1, 1).SetFontColor(Color::Rgb(0xFF0000));
    book.SaveAs(file);
  }
  auto back = Workbook::Load(file);
  Worksheet& ws = back->Worksheets(1);
  EXPECT_EQ(ws.Cells(1, 1).Value().text, rtl::Utf8ToCp1250("Plocha <ha>:  čísla"));
  // The first character had only its colour changed, so the rest of its font comes from the cell:
  // Arial 10, not bold.
  Font red = RunFont("Arial", 10, false);
  red.color = Color::Rgb(0xFF0000);
  std::vector<RichTextRun> want{{1, 1, red}, {15, 5, RunFont("Arial", 8, true)}};
  EXPECT_EQ(ws.Cells(1, 1).TextRuns(), want);
  EXPECT_TRUE(ws.Cells(2, 1).TextRuns().empty());
  EXPECT_EQ(ws.Cells(3, 1).TextRuns(), want);

  // The oracle reads the shared strings itself: every run with its text and font.
  dir.Write("runs.py", R"(import sys, zipfile, openpyxl
import xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
sst = ET.fromstring(z.read('xl/sharedStrings.xml'))
for si in sst.findall('m:si', ns):
    out = []
    for r in si.findall('m:r', ns):
        pr = r.find('m:rPr', ns)
        f = ''
        if pr is not None:
            f = '%s/%s/%s' % (pr.find('m:rFont', ns).get('val'), pr.find('m:sz', ns).get('val'),
                              'b' if pr.find('m:b', ns) is not None else '-')
        out.append('[%s|%s]' % (r.find('m:t', ns).text, f))
    print(''.join(out) or si.find('m:t', ns).text)
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws['A1'].value == ws['A2'].value == ws['A3'].value, ws['A1'].value)
)");
  std::string got = rtl::test::RunCapture(std::string(SX_PYTHON) + " " + dir.File("runs.py") + " '" + file + "'");
  // The middle stretch prints no font because it is written without run properties. Colour is not
  // printed by the script, so only the comparison after loading checks it.
  EXPECT_EQ(got,
            "[P|Arial/10/-][locha <ha>:  |][čísla|Arial/8/b]\n"
            "Plocha <ha>:  čísla\n"
            "True Plocha <ha>:  čísla\n");
}
