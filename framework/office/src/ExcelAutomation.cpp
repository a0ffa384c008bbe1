/*
 * Implements the workbook primitives as thin calls into the workbook layer, with TExcelRef as the
 * handle that passes between them. A caller creates the application, opens a workbook through it,
 * takes a sheet reference from that workbook and hands it to the row and range functions. Those
 * unwrap it through the checked accessors, so a wrong kind of reference ends as EOfficeError
 * before the workbook layer is asked to change a cell. Copy and paste are separate calls joined by
 * the workbook layer's clipboard, so their order matters.
 */
#include "framework/ExcelAutomation.h"

#include <exception>

#include "rtl/Dialogs.h"

namespace {

// Built on first use, so it can be set at any point of program start. An empty function stands for
// the default way of making the application.
std::function<std::shared_ptr<office::Application>()>& ApplicationFactory() {
  static std::function<std::shared_ptr<office::Application>()> factory;
  return factory;
}

[[noreturn]] void NotA(const char* what) {
  throw office::EOfficeError(std::string("Automatizační odkaz neodkazuje na ") + what);
}

office::Range Block(const TExcelRef& sheet, int row1, int column1, int row2, int column2) {
  office::Worksheet& s = sheet.Worksheet();
  return s.GetRange(s.Cells(row1, column1), s.Cells(row2, column2));
}

office::Range RowBlock(const TExcelRef& sheet, int row1, int row2) {
  office::Worksheet& s = sheet.Worksheet();
  return s.GetRange(s.Rows(row1), s.Rows(row2));
}

}  // namespace

office::Application& TExcelRef::Application() const {
  if (!app_) NotA("aplikaci");
  return *app_;
}

office::Workbook& TExcelRef::Workbook() const {
  // A worksheet reference also holds its workbook, so book_ alone does not tell the two apart.
  // This is why ExcelNameRowCol finds no name through a sheet reference.
  if (!book_ || sheet_) NotA("sešit");
  return *book_;
}

office::Worksheet& TExcelRef::Worksheet() const {
  if (!sheet_) NotA("list");
  return *sheet_;
}

// The new reference shares book_, which keeps the raw sheet pointer valid for as long as the
// reference exists.
TExcelRef TExcelRef::Sheet(int index) const { return TExcelRef(book_, Workbook().Worksheets(index)); }

TExcelRef TExcelRef::Sheet(const std::string& name) const { return TExcelRef(book_, Workbook().Worksheets(name)); }

bool VarIsAssigned(const TExcelRef& reference) { return !reference.IsEmpty(); }

void SetExcelApplicationFactory(std::function<std::shared_ptr<office::Application>()> factory) {
  ApplicationFactory() = std::move(factory);
}

void ExcelCreateApplication(TExcelRef& application) {
  try {
    auto& factory = ApplicationFactory();
    std::shared_ptr<office::Application> app = factory ? factory() : std::make_shared<office::Application>();
    // A factory that returns null gives an empty reference, not one that holds a null application.
    application = app ? TExcelRef(std::move(app)) : TExcelRef();
  } catch (const std::exception&) {
    // Callers test the reference with VarIsAssigned.
  }
}

void ExcelWorkbooksOpen(TExcelRef& application, const std::string& fileName, TExcelRef& workbook) {
  try {
    office::Application& app = application.Application();
    // Set before Open, so the application is shown even when the file then fails to open.
    app.Visible = true;
    workbook = TExcelRef(app.Open(fileName));
  } catch (const std::exception& e) {
    rtl::ShowMessage(e.what());
    workbook.Clear();
  }
}

void ExcelCloseWorkbook(TExcelRef& application, TExcelRef& workbook) {
  // Close comes before the count, or the workbook being closed would still be counted and the
  // application would stay visible.
  workbook.Workbook().Close();
  office::Application& app = application.Application();
  if (app.WorkbookCount() == 0) app.Visible = false;
}

void ExcelNameRowCol(const TExcelRef& workbook, const std::string& name, int& row, int& column) {
  row = column = 0;
  try {
    if (std::optional<office::Range> r = workbook.Workbook().NameRange(name)) {
      row = r->Row();
      column = r->Column();
    }
  } catch (const std::exception&) {
    // Column() may fail after row has been set; the reset keeps callers from getting half a
    // position.
    row = column = 0;
  }
}

void ExcelInsertRow(const TExcelRef& sheet, int row) { sheet.Worksheet().Rows(row).Insert(); }

void ExcelDeleteRow(const TExcelRef& sheet, int row) { sheet.Worksheet().Rows(row).Delete(); }

void ExcelCopyRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2) {
  Block(sheet, row1, column1, row2, column2).Copy();
}

void ExcelDeleteRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2) {
  Block(sheet, row1, column1, row2, column2).Delete();
}

void ExcelMergeRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2) {
  Block(sheet, row1, column1, row2, column2).SetMergeCells(true);
}

void ExcelCopyRowRange(const TExcelRef& sheet, int row1, int row2) { RowBlock(sheet, row1, row2).Copy(); }

void ExcelDeleteRowRange(const TExcelRef& sheet, int row1, int row2) { RowBlock(sheet, row1, row2).Delete(); }

void ExcelPasteAtCell(const TExcelRef& sheet, int row, int column) {
  office::Worksheet& s = sheet.Worksheet();
  s.Paste(s.Cells(row, column));
}

void ExcelPasteAtRow(const TExcelRef& sheet, int row) {
  office::Worksheet& s = sheet.Worksheet();
  // The row is where the paste starts: rows 2 to 3 copied and pasted at row 10 fill rows 10 and
  // 11.
  s.Paste(s.Rows(row));
}

void ExcelCopyBlock(const TExcelRef& sheet, int row1, int column1, int row2, int column2, const TExcelRef& targetSheet,
                    int targetRow, int targetColumn) {
  try {
    // The target is resolved first, so a bad target reference fails before the source block is
    // touched.
    office::Worksheet& target = targetSheet.Worksheet();
    Block(sheet, row1, column1, row2, column2).Copy(target.Cells(targetRow, targetColumn));
  } catch (const std::exception&) {
    rtl::ShowMessage("  srow1=" + std::to_string(row1) + "  scol1=" + std::to_string(column1) +
                     "  srow2=" + std::to_string(row2) + "  scol2=" + std::to_string(column2) +
                     "  drow=" + std::to_string(targetRow) + "  dcol=" + std::to_string(targetColumn));
  }
}
