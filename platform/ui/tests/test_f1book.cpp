// The spreadsheet control: cells by reference, clearing, bounds, the workbook
// file it writes and the window it fills.
#include <gtest/gtest.h>

#include <filesystem>

#include "UiTestSupport.h"
#include "office/Workbook.h"
#include "print/Bitmap.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "ui/F1Book.h"
#include "ui/FormTable.h"
#include "ui/Forms.h"

namespace {

struct F1BookTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 696, 480);
    BuildControls(*form, {{&TF1Book::StaticClass, "F1Book1", "", 0, 0, 688, 446, nullptr, TAlign::alClient,
                           {{"MaxRow", "16384"}, {"MaxCol", "256"}}}});
    book = &ControlByName<TF1Book>(*form, "F1Book1");
  }
  void TearDown() override { delete form; }

  // A cell reference as the table copy builds it: the letter 'A' + field index and the row.
  static std::string CopyRef(int field, int row) { return std::string(1, char('A' + field)) + std::to_string(row); }

  TForm* form = nullptr;
  TF1Book* book = nullptr;
};

TEST_F(F1BookTest, SelectedCellsTakeTextsAndNumbersAndTheFileKeepsThem) {
  rtl::test::TempDir dir;
  book->SetSelection("Z3");
  book->SetNumber(12.5);
  book->SetSelection("A1");
  book->SetText("ODD");
  book->SetSelection("B1");
  book->SetText(W("Plocha řž ě"));
  book->SetSelection("C1");
  book->SetText("12");  // a text stays a text
  EXPECT_EQ(book->ActiveRow(), 1);
  EXPECT_EQ(book->ActiveCol(), 3);
  EXPECT_EQ(book->Text(), "12");
  EXPECT_FALSE(book->IsNumberRC(1, 3));
  EXPECT_EQ(book->TextRC(1, 1), "ODD");
  EXPECT_TRUE(book->IsNumberRC(3, 26));
  EXPECT_EQ(book->NumberRC(3, 26), 12.5);
  book->SetSelection("Z3");
  EXPECT_EQ(book->Number(), 12.5);

  // File type 2 is a workbook under .xlsx, whatever extension the caller gave.
  std::string written = book->Write(dir.File("plotab.XLS"), 2);
  EXPECT_EQ(written, dir.File("plotab.xlsx"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("plotab.XLS")));
  EXPECT_EQ(book->Write(dir.File("sumpltab.xlsx"), 2), dir.File("sumpltab.xlsx"));

  auto back = office::Workbook::Load(written);
  office::Worksheet& sheet = back->Worksheets(1);
  EXPECT_EQ(sheet.Cells(3, 26).Value(), (office::CellValue{office::CellType::Number, 12.5, ""}));
  EXPECT_EQ(sheet.Cells(1, 1).Value().text, "ODD");
  EXPECT_EQ(sheet.Cells(1, 2).Value().text, W("Plocha řž ě"));
  EXPECT_EQ(sheet.Cells(1, 3).Value().type, office::CellType::Text);
  EXPECT_EQ(sheet.GetPageSetup().paperSize, 9);  // A4

  dir.Write("oracle.py", R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(repr(ws['Z3'].value), ws['A1'].value, ws['B1'].value, repr(ws['C1'].value), ws.page_setup.paperSize)
)");
  std::string got = rtl::test::RunCapture("/usr/bin/python3 " + dir.File("oracle.py") + " '" + written + "'");
  EXPECT_EQ(got, "12.5 ODD Plocha \xC5\x99\xC5\xBE \xC4\x9B '12' 9\n");
}

TEST_F(F1BookTest, ClearingTheWholeSheetLeavesNoValueNorFormat) {
  book->SetSelection("A1");
  book->SetText("ODD");
  book->SetSelection("Z16384");
  book->SetNumber(1);
  book->Sheet().Cells(5, 5).SetBold(true);
  book->ClearRange(book->MinRow(), book->MinCol(), book->MaxRow(), book->MaxCol(), 1);
  for (const auto& [row, info] : book->Sheet().RowMap())
    for (const auto& [col, cell] : info.cells) {
      EXPECT_EQ(cell.value.type, office::CellType::Empty) << row << "," << col;
      EXPECT_EQ(cell.style, 0u) << row << "," << col;
    }
  EXPECT_EQ(book->TextRC(1, 1), "");
}

// The bounds the table copy checks against: a table of `records` rows and
// `fields` columns goes to the header row and one row per record.
TEST_F(F1BookTest, BoundsLetThroughWhatFitsAndRefuseTheRest) {
  struct Case {
    int maxRow, records, fields;
    bool fits;
  } cases[] = {
      {10, 9, 3, true},    // rows 1 .. 10
      {10, 10, 3, false},  // row 11 lies beyond
      {16384, 2, 26, true},
      {16384, 2, 27, false},  // the 27th letter is no column
  };
  EXPECT_EQ(book->MaxRow(), 16384);
  EXPECT_EQ(book->MaxCol(), 256);
  for (const Case& c : cases) {
    book->SetMaxRow(c.maxRow);
    bool fits = true;
    for (int row = 1; row <= c.records + 1 && fits; ++row)
      for (int field = 0; field < c.fields && fits; ++field) {
        try {
          book->SetSelection(CopyRef(field, row));
        } catch (const Exception&) {
          fits = false;
        }
      }
    EXPECT_EQ(fits, c.fits) << c.maxRow << " " << c.records << " " << c.fields;
  }
  // A refused reference keeps the selection; other clear and file types are refused.
  book->SetMaxRow(10);
  book->SetSelection("B2");
  for (const char* bad : {"", "A0", "B11", "IW1", "1A", "A1:B"}) EXPECT_THROW(book->SetSelection(bad), Exception) << bad;
  EXPECT_EQ(book->ActiveRow(), 2);
  EXPECT_EQ(book->ActiveCol(), 2);
  EXPECT_THROW(book->ClearRange(1, 1, 2, 2, 3), Exception);
  EXPECT_THROW(book->Write("x.xlsx", 1), Exception);
  // Lowering the bound drops the cells beyond it.
  book->SetMaxRow(100);
  book->SetSelection("A100");
  book->SetNumber(5);
  book->SetMaxRow(50);
  EXPECT_FALSE(book->IsNumberRC(100, 1));
  EXPECT_EQ(book->RowCount(), 51);
}

TEST_F(F1BookTest, WindowShowsTheSheetWithLettersAndRowNumbers) {
  book->SetSelection("A1");
  book->SetText("ODD");
  book->SetSelection("B1");
  book->SetText("por");
  book->SetSelection("C1");
  book->SetText(W("Kú"));
  for (int r = 2; r <= 6; ++r) {
    book->SetSelection("A" + std::to_string(r));
    book->SetNumber(r - 1);
    book->SetSelection("B" + std::to_string(r));
    book->SetText(W("1 a") + std::to_string(r));
    book->SetSelection("C" + std::to_string(r));
    book->SetNumber(12.5 * r);
  }
  book->SetSelection("A1");
  form->Show();
  ui::test::ProcessEvents();
  EXPECT_EQ(book->BoundsRect(), (TRect{0, 0, form->ClientWidth(), form->ClientHeight()}));
  TBitmap shot;
  ui::test::GrabWindow(form, shot);
  ui::test::SaveScreenshot(form, "ui_f1book");
  EXPECT_TRUE(ui::test::CheckImage(shot, "ui_f1book"));
}

}  // namespace
