#pragma once
// The workbook primitives that the workbook-filling code of the printing
// program calls: start the application, open and close a workbook, find a
// named cell, and copy, insert, delete, merge and paste rows and cell ranges.
// They work on the workbook layer (office/Workbook.h); rows and columns are
// 1-based. Only ExcelCreateApplication, ExcelWorkbooksOpen, ExcelNameRowCol
// and ExcelCopyBlock catch failures; the others let them reach the caller.
#include <functional>
#include <memory>
#include <string>

#include "office/Workbook.h"

// An automation reference: empty, or an application, a workbook or a
// worksheet. A worksheet reference keeps its workbook alive.
class TExcelRef {
 public:
  TExcelRef() = default;
  explicit TExcelRef(std::shared_ptr<office::Application> application) : app_(std::move(application)) {}
  explicit TExcelRef(std::shared_ptr<office::Workbook> workbook) : book_(std::move(workbook)) {}
  TExcelRef(std::shared_ptr<office::Workbook> workbook, office::Worksheet& sheet)
      : book_(std::move(workbook)), sheet_(&sheet) {}

  bool IsEmpty() const { return !app_ && !book_ && !sheet_; }
  void Clear() { *this = TExcelRef(); }

  // The object referred to; each raises office::EOfficeError when the
  // reference holds something else.
  office::Application& Application() const;
  office::Workbook& Workbook() const;
  office::Worksheet& Worksheet() const;
  const std::shared_ptr<office::Workbook>& WorkbookPtr() const { return book_; }

  // The sheet of a workbook reference, by 1-based index or by name.
  TExcelRef Sheet(int index) const;
  TExcelRef Sheet(const std::string& name) const;

 private:
  std::shared_ptr<office::Application> app_;
  std::shared_ptr<office::Workbook> book_;
  office::Worksheet* sheet_ = nullptr;
};

// True unless the reference is empty.
bool VarIsAssigned(const TExcelRef& reference);

// How ExcelCreateApplication makes the application; tests install one that
// fails. An empty function restores the default.
void SetExcelApplicationFactory(std::function<std::shared_ptr<office::Application>()> factory);

// Application: a new application, or empty when it cannot be created.
void ExcelCreateApplication(TExcelRef& application);
// Makes the application visible and opens the file (a template opens as a
// new workbook made from it); on a failure shows its message and leaves
// Workbook empty.
void ExcelWorkbooksOpen(TExcelRef& application, const std::string& fileName, TExcelRef& workbook);
// Closes without saving; hides the application when no workbook is left.
void ExcelCloseWorkbook(TExcelRef& application, TExcelRef& workbook);
// Row and column of the cell a defined name refers to (names compared
// without regard to case); 0 and 0 when there is no such name.
void ExcelNameRowCol(const TExcelRef& workbook, const std::string& name, int& row, int& column);
void ExcelInsertRow(const TExcelRef& sheet, int row);
void ExcelDeleteRow(const TExcelRef& sheet, int row);
// To the workbook layer's clipboard.
void ExcelCopyRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2);
void ExcelDeleteRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2);
void ExcelMergeRange(const TExcelRef& sheet, int row1, int column1, int row2, int column2);
void ExcelCopyRowRange(const TExcelRef& sheet, int row1, int row2);
void ExcelDeleteRowRange(const TExcelRef& sheet, int row1, int row2);
void ExcelPasteAtCell(const TExcelRef& sheet, int row, int column);
void ExcelPasteAtRow(const TExcelRef& sheet, int row);
// Copies the block to the target sheet's cell; a failure is shown with the
// coordinates and the caller goes on.
void ExcelCopyBlock(const TExcelRef& sheet, int row1, int column1, int row2, int column2, const TExcelRef& targetSheet,
                    int targetRow, int targetColumn);
