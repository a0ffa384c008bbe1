/*
 * Checks that line-based text descriptions become usable workbook templates, using three
 * independent gtest cases. The first runs a sample from text to a saved workbook and compares what
 * a Python script reads from it with a fixed transcript. The second feeds faulty descriptions to
 * the same builder and looks at the errors thrown. The third builds the templates in two source
 * folders in memory and measures their wrapped texts against column widths and row heights. The
 * builder takes the lines already split, so each case that starts from a file reads it first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "TemplateSource.h"
#include "office/TextWidths.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using namespace office;

namespace {

// The script receives the workbook path as sys.argv[1]. What it prints is returned as it stands,
// so a script that stops early shows up as a mismatch in the caller's comparison.
std::string Python(const rtl::test::TempDir& dir, const std::string& script, const std::string& file) {
  dir.Write("oracle.py", script);
  return rtl::test::RunCapture(std::string(SX_PYTHON) + " " + dir.File("oracle.py") + " '" + file + "'");
}

}  // namespace

// The whole path of a summary workbook: the template built from its text,
// opened as a new workbook, filled by inserting rows at "konec" and copying
// the template row into them, saved, and read by openpyxl.
TEST(Xltx, SampleTemplateFilledFromTemplateRowsReadsBackInOpenpyxl) {
  rtl::test::TempDir dir;
  std::vector<std::string> lines;
  ASSERT_TRUE(rtl::ReadTextLines(SX_SAMPLE_TEMPLATE, lines));
  xltx::BuildTemplate(lines)->SaveAs(dir.File("sablony\\Ukazka.xltx"));

  Application app;
  auto book = app.Open(dir.File("sablony\\Ukazka.xltx"));
  Worksheet& ws = book->Worksheets("List1");
  // Looks the name up afresh on each call, because inserting and deleting rows moves the cells
  // that names refer to. The result is dereferenced at once, so the name must exist in the book.
  auto at = [&](const char* name) { return *book->NameRange(name); };
  at("LHC_KOD").SetValue("123456");
  at("LHC_KOD__platnost").SetValue("2024-2033");
  // Areas are texts with a decimal comma, volumes are numbers. The transcript expects 12.5 for
  // "12,50", so SetValue has to turn such text into a number or the sums would miss it.
  struct Record {
    const char* species;
    const char* area;
    double volume;
  } records[] = {{"SM", "12,50", 3400}, {"BK", "7,25", 2100}, {"DB", "0,25", 40}};
  for (const Record& r : records) {
    // The inserted row takes this number and "konec" moves one down, so the next record lands
    // below this one and the order is kept.
    int row = at("konec").Row();
    ws.Rows(row).Insert();
    Range tpl = at("radek");
    // The copy has to come before the values, since it fills the whole row. Column 4 is not set
    // below: its formula comes from the template row with its relative reference adjusted, such as
    // B5/$B$9 in row 5.
    ws.Rows(tpl.Rect().row1, tpl.Rect().row2).Copy(ws.Rows(row));
    ws.Cells(row, 1).SetValue(r.species);
    ws.Cells(row, 2).SetValue(r.area);
    ws.Cells(row, 3).SetValue(r.volume);
  }
  // The template row can go only after the last copy. Three inserts and one delete leave the sheet
  // two rows longer, and "radek" then reads #REF! in the saved file.
  ws.Rows(at("radek").Row()).Delete();
  // 12.5 + 7.25 + 0.25 = 20, so the total must already be up to date in memory before saving.
  EXPECT_EQ(at("celkem").Value().number, 20);
  book->SaveAs(dir.File("vypocty\\Ukazka.xlsx"));

  std::string got = Python(dir, R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['List1']
print(ws['A1'].value, ws['B2'].value, ws['D2'].value)
for r in range(5, 8):
    print([ws.cell(r, c).value for c in range(1, 5)], ws.cell(r, 2).number_format, ws.cell(r, 3).border.left.style, ws.row_dimensions[r].height)
print(ws['A9'].value, ws['B9'].value, ws['C9'].value, ws['B9'].font.b, ws['B9'].border.top.style)
print([str(m) for m in ws.merged_cells.ranges], ws.row_dimensions[8].height, ws.column_dimensions['A'].width)
for n in ['konec', 'celkem', 'Zacatek', 'radek', 'LHC_KOD']:
    print(n, wb.defined_names[n].attr_text)
print(ws.print_area, ws.print_title_rows, ws.page_setup.orientation, ws.oddFooter.center.text)
v = openpyxl.load_workbook(sys.argv[1], data_only=True)['List1']
print(v['B9'].value, v['C9'].value, v['D5'].value)
)",
                           dir.File("vypocty/Ukazka.xlsx"));
  // The last line is read with data_only, which returns stored results instead of formulas, so
  // saving must write both. Its values are 20, 3400 + 2100 + 40 = 5540, and 12.5 / 20 = 0.625.
  EXPECT_EQ(got,
            "Přehled ploch a zásob podle dřevin 123456 2024-2033\n"
            "['SM', 12.5, 3400, '=IF($B$9=0,0,B5/$B$9)'] 0.00 thin 15.0\n"
            "['BK', 7.25, 2100, '=IF($B$9=0,0,B6/$B$9)'] 0.00 thin 15.0\n"
            "['DB', 0.25, 40, '=IF($B$9=0,0,B7/$B$9)'] 0.00 thin 15.0\n"
            "Celkem =SUM(B5:B8) =SUM(C5:C8) True medium\n"
            "['A1:D1'] 4.0 24.0\n"
            "konec List1!$A$8\n"
            "celkem List1!$B$9\n"
            "Zacatek List1!$A$4\n"
            "radek List1!#REF!\n"
            "LHC_KOD List1!$B$2\n"
            "['$A$1:$D$9'] $4:$4 landscape Strana &P z &N\n"
            "20 5540 0.625\n");
}

TEST(Xltx, MistakesNameTheirLine) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
  } cases[] = {
      {{"cell A1 1"}, "line 1: no sheet yet"},
      {{"sheet List1", "", "cell A1 \"open"}, "line 3: a text lacks its closing quote"},
      {{"sheet List1", "cell A1 1 missing"}, "line 2: no style 'missing'"},
      {{"sheet List1", "width A:B wide"}, "line 2: 'wide' is not a number"},
      {{"sheet List1", "merge A0:B2"}, "line 2: "},
      {{"sheet List1", "style s border middle thin"}, "line 2: unknown border edge 'middle'"},
      {{"sheet List1", "page fit 1"}, "line 2: the statement is incomplete"},
      {{"frobnicate"}, "line 1: unknown statement 'frobnicate'"},
  };
  for (const Case& c : cases) {
    try {
      xltx::BuildTemplate(c.lines);
      ADD_FAILURE() << c.message;
    } catch (const EOfficeError& e) {
      // Only the start of the message must match, which lets the "A0" case check the line number
      // alone.
      EXPECT_EQ(e.Message().rfind(c.message, 0), 0u) << e.Message();
    }
  }
}

// Every wrapped text of every template breaks only at its blanks and its
// lines fit the rows it stands in, by the same estimate the programs use for
// the texts they write (office::WrappedLineCount): a header word broken
// inside itself, or a header too low for its lines, fails here.
TEST(Xltx, EveryTemplatesWrappedTextsBreakOnlyAtBlanksAndFitTheirRows) {
  int checked = 0;
  for (const char* folder : {"sablony", "sablonyKnih"}) {
    for (const std::filesystem::directory_entry& e :
         std::filesystem::directory_iterator(std::string(SX_TEMPLATE_SOURCES) + folder)) {
      const std::string file = e.path().filename().string();
      if (file.find(".xltx.txt") == std::string::npos) continue;
      std::vector<std::string> lines;
      ASSERT_TRUE(rtl::ReadTextLines(e.path().string(), lines)) << file;
      std::unique_ptr<Workbook> book = xltx::BuildTemplate(lines);
      for (int s = 1; s <= book->WorksheetCount(); ++s) {
        Worksheet& ws = book->Worksheets(s);
        for (const auto& [row, info] : ws.RowMap()) {
          for (const auto& [col, cell] : info.cells) {
            if (cell.value.type != CellType::Text || cell.value.text.empty()) continue;
            const Style& style = ws.Cells(row, col).GetStyle();
            if (!style.wrapText) continue;
            // A text in a merged area has the area's full width and height to use; otherwise its
            // own cell is the limit.
            CellRect area{row, col, row, col};
            for (const CellRect& m : ws.MergedAreas())
              if (m.Contains(row, col)) area = m;
            double width = 0, height = 0;
            for (int c = area.col1; c <= area.col2; ++c) width += ws.ColumnWidth(c);
            for (int r = area.row1; r <= area.row2; ++r) height += ws.RowHeight(r);
            const std::string where = file + " " + ws.Name() + " R" + std::to_string(row) + "C" + std::to_string(col) +
                                      " \"" + rtl::Cp1250ToUtf8(cell.value.text) + "\"";
            // The longest word must fit the width by itself, or it would be broken inside. Its
            // width in points is converted to column units first.
            EXPECT_LE(ColumnWidthForPoints(LongestWordWidth(cell.value.text, style.font)), width) << where;
            // Two lines of 15 points, for example, need rows totalling 30. The 0.01 absorbs
            // rounding in the summed heights.
            EXPECT_LE(WrappedLineCount(cell.value.text, width, style.font) * LineHeight(style.font), height + 0.01)
                << where;
            ++checked;
          }
        }
      }
    }
  }
  // Keeps the test from passing without measuring much, for instance if the file name filter
  // matched nothing.
  EXPECT_GT(checked, 100);
}
