#pragma once
// The data grid: the rows of a data set, one column per field (or per column
// given), edited in place. Typing edits the current row; leaving the row, or
// moving to another, posts it. Insert adds a row, Down on the last row
// appends one, Ctrl+Delete deletes the current row, Escape cancels the
// changes of the row, Enter stores the cell and moves to the next column
// (staying in the last one).
#include <string>
#include <vector>

#include "db/DataSource.h"
#include "ui/Grids.h"

struct TColumn {
  std::string FieldName;
  std::string Title;  // the field's display label when empty
  int Width = 0;      // from the field's display width when 0
};

class TDBGrid : public TCustomGrid {
  SX_CLASS(TDBGrid)
 public:
  explicit TDBGrid(TComponent* owner = nullptr);
  ~TDBGrid() override;

  db::TDataSource* DataSource() const { return source_; }
  void SetDataSource(db::TDataSource* source);
  // Empty: one column per field of the data set, in field order.
  const std::vector<TColumn>& Columns() const { return columns_; }
  void SetColumns(std::vector<TColumn> columns);
  int ColumnCount() const { return static_cast<int>(shown_.size()); }
  // The current column, from 0, and its field (nullptr without data).
  int SelectedIndex() const { return Col() - 1; }
  void SetSelectedIndex(int index) { SetCol(index + 1); }
  db::TField* SelectedField() const;
  bool ReadOnly = false;
  // Writes the text being typed into the field (the row stays in edit state).
  void UpdateData();

  TNotifyEvent OnColEnter;
  TNotifyEvent OnColExit;
  TNotifyEvent OnCellClick;

  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void Click() override;

 protected:
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  bool SelectCell(int col, int row) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  bool WidgetEvent(QEvent* event) override;

 private:
  db::TDataSet* Data() const;
  db::TField* FieldOf(int col) const;
  void DataEvent(db::TDataEvent event);
  void Reload();
  void ReadCurrentRow();
  void SyncRow();
  int CurrentDataRow() const;

  db::TDataSource* source_ = nullptr;
  int listener_ = 0;
  std::vector<TColumn> columns_;
  std::vector<TColumn> shown_;
  std::vector<std::vector<std::string>> rows_;
  bool reading_ = false;
  bool syncing_ = false;
  bool editPending_ = false;
  std::string editText_;
  int lastCol_ = 1;
};
