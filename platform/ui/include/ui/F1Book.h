#pragma once
// A spreadsheet control: one sheet of a workbook it owns, shown as a grid with
// column letters and row numbers. Programs fill it cell by cell (select a cell
// by its reference, then set its text or number) and write it as a workbook
// file. The user looks and scrolls; the control edits nothing.
//
// Rows and columns count from 1 as on a sheet; the grid's fixed row 0 and
// column 0 carry the headings. Texts are code page 1250.
#include <memory>
#include <string>

#include "ui/Grids.h"

namespace office {
class Workbook;
class Worksheet;
}  // namespace office

class TF1Book : public TCustomGrid {
  SX_CLASS(TF1Book)
 public:
  explicit TF1Book(TComponent* owner = nullptr);
  ~TF1Book() override;

  // The sheet's bounds: cells outside MinRow..MaxRow and MinCol..MaxCol cannot
  // be selected. Changing MaxRow or MaxCol drops the cells beyond them.
  int MaxRow() const { return maxRow_; }
  void SetMaxRow(int row);
  int MaxCol() const { return maxCol_; }
  void SetMaxCol(int col);
  int MinRow() const { return 1; }
  int MinCol() const { return 1; }

  // Clear type 1 clears the values and formats of the cells of the range.
  // Raises Exception for another clear type.
  void ClearRange(int row1, int col1, int row2, int col2, int clearType);

  // Selects a cell ("A1", "Z120") or a range ("A1:C3", its first cell becomes
  // the active one). Raises Exception for a malformed reference or one
  // outside the sheet's bounds; the selection stays.
  void SetSelection(const std::string& reference);
  using TCustomGrid::SetSelection;
  // The active cell.
  int ActiveRow() const { return Row(); }
  int ActiveCol() const { return Col(); }

  // The active cell's number (0 for a text or an empty cell) and setting it;
  // a number stays a number. The text of the active cell is the control's
  // Text(): SetText writes it as it stands, never converted to a number.
  double Number() const;
  void SetNumber(double value);
  // Any cell's text as the sheet shows it (a number in the general format)
  // and number.
  std::string TextRC(int row, int col) const;
  double NumberRC(int row, int col) const;
  // Whether the cell holds a number.
  bool IsNumberRC(int row, int col) const;

  // File type 2 writes the sheet as an Office Open XML workbook declaring A4
  // paper. The file gets the extension .xlsx whatever extension the name has,
  // so that no program looking at the extension takes it for another format;
  // the name written is returned. Raises Exception for another file type and
  // office::EOfficeError when the file cannot be written.
  std::string Write(const std::string& fileName, int fileType);

  // The workbook shown (one sheet).
  office::Workbook& Book() { return *book_; }
  office::Worksheet& Sheet();

 protected:
  std::string GetText() const override;
  void ApplyText(const std::string& text) override;
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

 private:
  void CheckCell(int row, int col, const std::string& reference) const;

  std::unique_ptr<office::Workbook> book_;
  int maxRow_ = 16384;
  int maxCol_ = 256;
};
