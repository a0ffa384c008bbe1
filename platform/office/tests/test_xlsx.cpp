/*
 * Checks the .xlsx writer and loader from both sides. Saved workbooks are read by openpyxl in a
 * separate Python process, whose printed output is compared as text, and by Workbook::Load, which
 * must also refuse damaged packages with a message fit for the user. Workbook texts and messages
 * are code page 1250 while Python prints UTF-8, hence the conversions on the C++ side only. Tests
 * keep their files in their own TempDir, and the machine needs Python with openpyxl as well as a
 * shell with zip.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "office/Workbook.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using namespace office;

namespace {

// Runs a Python script (openpyxl is the oracle) on a file and returns what it prints.
std::string Python(const rtl::test::TempDir& dir, const std::string& script, const std::string& file) {
  // The script keeps one name, so a later call in the same directory replaces it. The workbook's
  // path reaches it as sys.argv[1], quoted so that the shell keeps spaces.
  dir.Write("oracle.py", script);
  return rtl::test::RunCapture(std::string(SX_PYTHON) + " " + dir.File("oracle.py") + " '" + file + "'");
}

}  // namespace

TEST(Xlsx, OpenpyxlReadsValuesFormatsMergesNamesAndHeights) {
  rtl::test::TempDir dir;
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  // The characters <, & and the quotes have a meaning in XML, so they come back intact only if the
  // writer escapes them.
  ws.Cells(1, 1).SetValue(rtl::Utf8ToCp1250("Plocha porostů <ha> & \"zásoba\""));
  // The file holds colours with a leading opacity byte, so 112233 is read back as FF112233.
  ws.Cells(1, 1).SetFont(Font{"Arial", 12, true, false, false, false, Color::Rgb(0x112233)});
  ws.Cells(1, 1, 1, 3).Merge();
  ws.Cells(2, 1).SetValue(1.25);
  ws.Cells(2, 1).SetNumberFormat("0.00");
  ws.Cells(2, 2).SetValue(true);
  ws.Cells(2, 3).SetDate(45000);  // 2023-03-15
  // The result 1.25 * 2 = 2.5 has to be saved beside the formula: openpyxl does not calculate, and
  // with data_only it returns the stored result.
  ws.Cells(3, 1).SetFormula("=SUM(A2:A2)*2");
  ws.Cells(3, 2).SetFill(Color::Rgb(0xFFCC00));
  ws.Cells(3, 2).SetHorizontalAlignment(HAlign::Center);
  ws.Cells(3, 2).SetWrapText(true);
  ws.Cells(3, 2).SetBorder(Range::Edge::Bottom, {BorderLine::Dotted, Color::Automatic()});
  ws.SetRowHeight(2, 25.5);
  ws.SetColumnWidth(2, 30);
  // The break comes before row 3; the file names the row above it, so openpyxl reports 2.
  ws.AddHPageBreak(3);
  book.AddName("celkem", "List1!$A$3");
  ws.SetPrintArea("A1:C3");
  ws.SetPrintTitles("$1:$1");
  PageSetup& ps = ws.GetPageSetup();
  ps.orientation = Orientation::Landscape;
  ps.paperSize = 9;
  ps.fitToPage = true;
  ps.fitToWidth = 1;
  // Zero leaves the number of pages downwards open, while the width is held to one page.
  ps.fitToHeight = 0;
  // &C opens the centre section and is not part of its text, so openpyxl returns "Strana &P".
  ps.footer = "&CStrana &P";
  book.SaveAs(dir.File("out.xlsx"));

  std::string got = Python(dir, R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['List1']
a1 = ws['A1']
print(a1.value, a1.font.name, a1.font.sz, a1.font.b, a1.font.color.rgb)
print(ws['A2'].value, ws['A2'].number_format, ws['B2'].value, ws['C2'].value.date())
print(ws['A3'].value)
b3 = ws['B3']
print(b3.fill.fgColor.rgb, b3.alignment.horizontal, b3.alignment.wrap_text, b3.border.bottom.style)
print([str(m) for m in ws.merged_cells.ranges], ws.row_dimensions[2].height, ws.column_dimensions['B'].width)
print([b.id for b in ws.row_breaks.brk])
print(wb.defined_names['celkem'].attr_text, ws.print_area, ws.print_title_rows)
print(ws.page_setup.orientation, ws.page_setup.paperSize, ws.page_setup.fitToHeight, ws.sheet_properties.pageSetUpPr.fitToPage, ws.oddFooter.center.text)
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
print(wb['List1']['A3'].value)
)",
                           dir.File("out.xlsx"));
  // The output is compared as one string, so a print added to or moved in the script needs the
  // same change here.
  EXPECT_EQ(got,
            "Plocha porostů <ha> & \"zásoba\" Arial 12.0 True FF112233\n"
            "1.25 0.00 True 2023-03-15\n"
            "=SUM(A2:A2)*2\n"
            "FFFFCC00 center True dotted\n"
            "['A1:C1'] 25.5 30.0\n"
            "[2]\n"
            "List1!$A$3 ['$A$1:$C$3'] $1:$1\n"
            "landscape 9 0 True Strana &P\n"
            "2.5\n");
}

TEST(Xlsx, OwnFilesReadBackWhole) {
  rtl::test::TempDir dir;
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  // The byte \x01 may not stand in XML 1.0 even as a character reference, so the text survives
  // only if the writer encodes it and the loader decodes it.
  std::string czech = rtl::Utf8ToCp1250("Žluťoučký kůň\tlinka\x01");
  ws.Cells(1, 1).SetText(czech);
  ws.Cells(2, 2).SetValue(-0.1);
  // B2 holds -0.1, so the first branch is the result expected after loading.
  ws.Cells(3, 3).SetFormula(rtl::Utf8ToCp1250("=IF(B2<0,\"záporné\",\"kladné\")"));
  ws.Cells(4, 1).SetValue(false);
  // Sets properties of every group, from number format to wrapping, so that the single comparison
  // of styles after loading covers them together.
  ws.Cells(5, 5).SetStyle(Style{"#,##0.00", Font{"Courier New", 9, false, true, true, true, {}},
                                Color::FromColorIndex(33), {BorderLine::Thin, {}}, {}, {}, {BorderLine::Double, {}},
                                HAlign::Right, VAlign::Top, true});
  ws.Merge({6, 1, 7, 2});
  ws.SetRowHeight(6, 30);
  // Redefines the entry that the fill above refers to, so the file has to carry the changed
  // palette too.
  book.SetColors(33, 0x0000FF);
  Worksheet& two = book.AddWorksheet("Data 2");
  // Refers to the other sheet: -0.1 * 10 gives the -1 expected after loading.
  two.Cells(1, 1).SetFormula("=List1!B2*10");
  two.SetPrintArea("A1:B2");
  book.SaveAs(dir.File("a.xlsx"));

  auto back = Workbook::Load(dir.File("a.xlsx"));
  Worksheet& w = back->Worksheets(1);
  EXPECT_EQ(w.Cells(1, 1).Value().text, czech);
  EXPECT_EQ(w.Cells(2, 2).Value().number, -0.1);
  EXPECT_EQ(w.Cells(3, 3).Value().text, rtl::Utf8ToCp1250("záporné"));
  EXPECT_EQ(w.Cells(4, 1).Value().type, CellType::Boolean);
  EXPECT_EQ(w.Cells(5, 5).GetStyle(), ws.Cells(5, 5).GetStyle());
  EXPECT_EQ(w.MergedAreas(), (std::vector<CellRect>{{6, 1, 7, 2}}));
  EXPECT_EQ(w.RowHeight(6), 30);
  // Only row 6 was given a height; its neighbour must still answer the sheet's standard one.
  EXPECT_EQ(w.RowHeight(7), w.StandardHeight());
  EXPECT_EQ(back->Colors(33), 0x0000FF);
  EXPECT_EQ(back->Worksheets("data 2").Cells(1, 1).Value().number, -1);
  // The area was set as A1:B2 and is answered in absolute form.
  EXPECT_EQ(back->Worksheets(2).PrintArea(), "$A$1:$B$2");
}

// Numbers as spreadsheet programs keep them: 15 significant digits in the
// shortest text, so that a sum's last binary digits never reach a cell.
TEST(Xlsx, NumbersAreWrittenWithFifteenSignificantDigits) {
  rtl::test::TempDir dir;
  // Pairs the number put into a cell with the exact text expected in the file. For example 0.1 +
  // 0.2 is 0.30000000000000004 in binary; at fifteen digits it is 0.300000000000000, and the
  // trailing zeros are dropped.
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {5.47 + 1e-15, "5.47"},               // 5.470000000000001
      {7.45 - 1e-15, "7.45"},               // 7.449999999999999
      {0.35000000000000003, "0.35"},
      {102.71000000000001, "102.71"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {123456.789, "123456.789"},
      {42, "42"},
      {0, "0"},
      {1e-7, "1e-07"},
      {123456789012345678.0, "1.23456789012346e+17"},
  };
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  int row = 1;
  for (const auto& c : cases) ws.Cells(row++, 1).SetValue(c.value);
  book.SaveAs(dir.File("n.xlsx"));

  // Reads the sheet's XML directly, because openpyxl would turn the digits into a number and hide
  // how they were written.
  const std::string got = Python(dir, R"PY(
import re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
for ref, v in re.findall(r'<c r="([A-Z]+[0-9]+)"[^>]*>(?:<f>[^<]*</f>)?<v>([^<]*)</v>', xml):
    print(ref, v)
)PY", dir.File("n.xlsx"));
  std::string expected;
  row = 1;
  for (const auto& c : cases) expected += "A" + std::to_string(row++) + " " + c.written + "\n";
  EXPECT_EQ(got, expected);
  auto back = Workbook::Load(dir.File("n.xlsx"));
  row = 1;
  // The number read back is that of the written text, not the one put in: 1.0 / 3 returns as
  // 0.333333333333333.
  for (const auto& c : cases) EXPECT_EQ(back->Worksheets(1).Cells(row++, 1).Value().number, std::stod(c.written));
}

TEST(Xlsx, DamagedOrForeignFilesGiveAClearError) {
  rtl::test::TempDir dir;
  Workbook good;
  good.Worksheets(1).Cells(1, 1).SetValue("x");
  good.SaveAs(dir.File("good.xlsx"));
  // The intact bytes are the source of the damaged variants below. They must number at least 250,
  // or substr raises out_of_range.
  std::string bytes = dir.Read("good.xlsx");
  // Told in the user's words, naming the file.
  const std::string notABook = "\" " + rtl::Utf8ToCp1250("není sešit Excelu (.xlsx).");
  const std::string damaged = "\" " + rtl::Utf8ToCp1250("je poškozený (");
  // The cut file loses its second half, and with it the zip directory that stands at the end of an
  // archive. The flipped one keeps its length, with 50 bytes overwritten from offset 200, so the
  // damage lies within the package.
  struct Case {
    const char* name;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"empty.xlsx", "", notABook},
      {"text.xlsx", "hello, world", notABook},
      {"old.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
       "\" " + rtl::Utf8ToCp1250("je ve starém formátu Excelu 97-2003")},
      {"cut.xlsx", bytes.substr(0, bytes.size() / 2), damaged},
      {"flipped.xlsx", bytes.substr(0, 200) + std::string(50, 'X') + bytes.substr(250), damaged},
  };
  for (const Case& c : cases) {
    dir.Write(c.name, c.bytes);
    try {
      Workbook::Load(dir.File(c.name));
      // Records the failure and lets the loop go on, so one file wrongly accepted does not hide
      // the results of the others.
      ADD_FAILURE() << c.name << " was read";
    } catch (const EOfficeError& e) {
      // Searches for a part of the message only, since the text for a damaged file goes on after
      // the bracket with a reason that differs from case to case.
      EXPECT_NE(e.Message().find(dir.File(c.name) + c.message), std::string::npos) << c.name << ": " << e.Message();
    }
  }
  try {
    Workbook::Load(dir.File("missing.xlsx"));
    ADD_FAILURE() << "missing.xlsx was read";
  } catch (const EOfficeError& e) {
    // A missing file is not called damaged: the whole message must be the general one for files
    // that cannot be read.
    EXPECT_EQ(e.Message(), rtl::FileNotReadText(dir.File("missing.xlsx")));
  }
}

TEST(Xlsx, ForeignPackagesAndBadPartsAreRefused) {
  rtl::test::TempDir dir;
  // Packages written by hand with zip: broken XML, a cell pointing past the
  // string table, addresses outside the sheet, a number that is none.
  auto make = [&](const std::string& name, const std::string& sheetXml) {
    // The parts are laid out in a folder beside the future archive, which is removed once it is
    // packed.
    std::string root = dir.File(name + ".d/");
    for (const char* sub : {"_rels", "xl/_rels", "xl/worksheets"}) std::filesystem::create_directories(root + sub);
    // Declares no content types, yet ok.xlsx must load, so the loader may not depend on the
    // entries of this list.
    dir.Write(name + ".d/[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    // First link of the chain to the cells: this leads to xl/workbook.xml, whose sheet entry names
    // rId1, which the workbook's own relationships resolve to worksheets/sheet1.xml, relative to
    // xl.
    dir.Write(name + ".d/_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    dir.Write(name + ".d/xl/workbook.xml",
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
              "<sheet name=\"List1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    dir.Write(name + ".d/xl/_rels/workbook.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    dir.Write(name + ".d/xl/worksheets/sheet1.xml", sheetXml);
    // Zips from inside the folder so that entry names start at the package root; with the folder's
    // name in front, the parts would not be where the relationships point.
    std::string cmd = "cd '" + root + "' && zip -qr ../" + name + " . && cd .. && rm -rf '" + root + "'";
    // A failed ASSERT_EQ returns from this lambda only, and it compiles here because the lambda
    // returns nothing.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  };
  const std::string ns = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  // The control case: since this package loads, a refusal of the others comes from their sheet XML
  // and not from the hand-made wrapping.
  make("ok.xlsx", ns + "<sheetData><row r=\"2\"><c r=\"B2\"><v>7</v></c></row></sheetData></worksheet>");
  make("broken.xlsx", ns + "<sheetData><row r=\"2\"><c r=\"B2\"><v>7</v></row></sheetData></worksheet>");
  // With t="s" the value is an index into the shared strings, and this package has no such part,
  // so 5 points at nothing.
  make("badstring.xlsx", ns + "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row></sheetData></worksheet>");
  make("badref.xlsx", ns + "<sheetData><row r=\"1\"><c r=\"A0\"><v>5</v></c></row></sheetData></worksheet>");
  // The cell has no address of its own, so the row number is what must be refused; an Excel sheet
  // ends at row 1048576.
  make("badrow.xlsx", ns + "<sheetData><row r=\"2000000\"><c><v>5</v></c></row></sheetData></worksheet>");
  // Numbers in the file use a point whatever separator the user types, so a comma makes this one
  // invalid.
  make("badnumber.xlsx", ns + "<sheetData><row r=\"1\"><c r=\"A1\"><v>1,5</v></c></row></sheetData></worksheet>");

  auto ok = Workbook::Load(dir.File("ok.xlsx"));
  EXPECT_EQ(ok->Worksheets(1).Cells(2, 2).Value().number, 7);
  for (const char* name : {"broken.xlsx", "badstring.xlsx", "badref.xlsx", "badrow.xlsx", "badnumber.xlsx"}) {
    try {
      Workbook::Load(dir.File(name));
      ADD_FAILURE() << name << " was read";
    } catch (const EOfficeError& e) {
      EXPECT_NE(e.Message().find(rtl::Utf8ToCp1250("\" je poškozený (")), std::string::npos) << name << ": " << e.Message();
    }
  }
}

// New bytes go to a temporary file beside the target, here keep.xlsx.tmp~, so the target is
// untouched until they are complete. The folder that takes this name contains x, so it cannot be
// removed as an empty one.
TEST(Xlsx, AFailedSaveKeepsTheOldFile) {
  rtl::test::TempDir dir;
  Workbook book;
  book.Worksheets(1).Cells(1, 1).SetValue(1.0);
  book.SaveAs(dir.File("keep.xlsx"));
  std::string before = dir.Read("keep.xlsx");
  // A folder in the way of the temporary file makes the write fail.
  std::system(("mkdir -p '" + dir.File("keep.xlsx.tmp~") + "/x'").c_str());
  // Another value than the saved one, so that a file replaced in spite of the error would differ
  // from the kept bytes.
  book.Worksheets(1).Cells(1, 1).SetValue(2.0);
  EXPECT_THROW(book.SaveAs(dir.File("keep.xlsx")), EOfficeError);
  EXPECT_EQ(dir.Read("keep.xlsx"), before);
}

TEST(Xlsx, DatesAroundTheMissingLeapDayReadBackAsThemselves) {
  // Day counts from 1899-12-30: 1 = 31.12.1899, 2 = 1.1.1900, 60 = 28.2.1900, 61 = 1.3.1900.
  rtl::test::TempDir dir;
  Workbook book;
  Worksheet& ws = book.Worksheets(1);
  // Excel counts a 29.2.1900 that never existed, so days before 61 are stored one lower: 1 becomes
  // 0, 60 becomes 59 and 60.5 becomes 59.5, while 61 and later stay as they are. Serial 60 is thus
  // not used for a real day.
  const double days[] = {1, 2, 60, 60.5, 61, 45000};
  for (int i = 0; i < 6; ++i) ws.Cells(i + 1, 1).SetDate(days[i]);
  EXPECT_EQ(ws.Cells(1, 1).Value().number, 0);
  EXPECT_EQ(ws.Cells(4, 1).Value().number, 59.5);
  EXPECT_EQ(ws.Cells(5, 1).Value().number, 61);
  book.SaveAs(dir.File("dates.xlsx"));
  // A serial 0 is no date for openpyxl (Excel shows it as 0.1.1900): the rest must come back whole.
  std::string got = Python(dir, R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws['A1'].value.isoformat(), *[ws.cell(r, 1).value.isoformat() for r in range(2, 7)])
)",
                           dir.File("dates.xlsx"));
  // The first cell comes back as a bare time because its serial is 0; the half day of 60.5 shows
  // as noon.
  EXPECT_EQ(got, "00:00:00 1900-01-01T00:00:00 1900-02-28T00:00:00 1900-02-28T12:00:00 1900-03-01T00:00:00 "
                 "2023-03-15T00:00:00\n");
}
