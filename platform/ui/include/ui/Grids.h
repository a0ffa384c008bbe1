#pragma once
// Cell grids: geometry, current cell and selection, scrolling, the in-place
// line editor and owner drawing (TCustomGrid), and the grid of texts and
// objects (TStringGrid). The system's own grids derive from these and
// override DrawCell, SelectCell, SetEditText and the key handlers.
//
// Coordinates are the control's own: the first cell starts inside the border
// (at 1, 1 with a single border), each cell is followed by a one-pixel line.
#include <functional>
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/StdCtrls.h"

class QLineEdit;
class QScrollBar;

using TGridOptions = uint32_t;
enum : TGridOptions {
  goFixedVertLine = 1 << 0, goFixedHorzLine = 1 << 1, goVertLine = 1 << 2, goHorzLine = 1 << 3,
  goRangeSelect = 1 << 4, goDrawFocusSelected = 1 << 5, goRowSizing = 1 << 6, goColSizing = 1 << 7,
  goRowMoving = 1 << 8, goColMoving = 1 << 9, goEditing = 1 << 10, goTabs = 1 << 11,
  goRowSelect = 1 << 12, goAlwaysShowEditor = 1 << 13, goThumbTracking = 1 << 14
};
constexpr TGridOptions kDefaultGridOptions =
    goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;

using TGridDrawState = uint8_t;
enum : TGridDrawState { gdSelected = 1, gdFocused = 2, gdFixed = 4 };

struct TGridCoord {
  int X = 0, Y = 0;
  bool operator==(const TGridCoord&) const = default;
};
// Columns Left..Right and rows Top..Bottom, all included.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

using TDrawCellEvent = std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
using TSelectCellEvent = std::function<void(TObject* sender, int col, int row, bool& canSelect)>;
using TGetEditEvent = std::function<void(TObject* sender, int col, int row, std::string& value)>;
using TSetEditEvent = std::function<void(TObject* sender, int col, int row, const std::string& value)>;

class TCustomGrid : public TWinControl {
  SX_CLASS(TCustomGrid)
 public:
  explicit TCustomGrid(TComponent* owner = nullptr);
  ~TCustomGrid() override;

  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  int RowCount() const { return static_cast<int>(rowHeights_.size()); }
  // New columns and rows take the default width and height; the current cell
  // and the fixed counts are cut down to fit.
  void SetColCount(int count);
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  // At most ColCount - 1 and RowCount - 1 (one scrolling cell stays).
  void SetFixedCols(int count);
  void SetFixedRows(int count);
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  // Sets every column (row) to the new default.
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  int ColWidths(int col) const;
  int RowHeights(int row) const;
  void SetColWidths(int col, int width);
  void SetRowHeights(int row, int height);
  int GridLineWidth() const { return 1; }

  // The current cell. Moving it asks SelectCell first: a refusal keeps the
  // current cell. A move runs OnClick, as the user's moves do.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int col) { FocusCell(col, row_, true); }
  void SetRow(int row) { FocusCell(col_, row, true); }
  TGridRect Selection() const;
  void SetSelection(const TGridRect& r);

  // The first scrolling row and column shown.
  int TopRow() const { return topRow_; }
  int LeftCol() const { return leftCol_; }
  void SetTopRow(int row);
  void SetLeftCol(int col);
  // Scrolling rows (columns) wholly visible from TopRow (LeftCol).
  int VisibleRowCount() const;
  int VisibleColCount() const;

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);
  // Whether the in-place editor is shown on the current cell (when editing is allowed).
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool on);
  // Off: cells are not filled or written before DrawCell, owners draw all.
  bool DefaultDrawing = true;
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle style);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle style);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor color);

  // The cell's rectangle, empty when the cell is not shown.
  TRect CellRect(int col, int row) const;
  // The cell at a point; -1 for a point outside the cells.
  void MouseToCell(int x, int y, int& col, int& row) const;
  TGridCoord MouseCoord(int x, int y) const;

  // The canvas of the cell being drawn: valid in DrawCell and OnDrawCell,
  // measuring text at any time.
  TCanvas& Canvas() { return *canvas_; }

  // The in-place editor's text and selection (characters from 0).
  bool EditorShowing() const;
  std::string EditorText() const;
  void SetEditorText(const std::string& text);
  int EditorSelStart() const;
  int EditorSelLength() const;
  void SetEditorSel(int start, int length);

  void InvalidateCell(int col, int row);
  // Moves a column or row with its width or height (and, in a string grid,
  // its texts and objects).
  void MoveColumn(int from, int to);
  void MoveRow(int from, int to);

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText;
  TSetEditEvent OnSetEditText;
  TNotifyEvent OnTopLeftChanged;

  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  bool WantsReturn() const override { return true; }
  bool WantsTab() const override { return (options_ & goTabs) != 0; }

 protected:
  // Draws one cell; the default runs OnDrawCell.
  virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
  // Whether the cell may become current; the default asks OnSelectCell.
  virtual bool SelectCell(int col, int row);
  // The text the editor starts with, and the text it holds after each change.
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  // Escape after typing puts the text the editor was loaded with back into
  // the cell through this; SetEditText by default.
  virtual void RestoreEditText(int col, int row, const std::string& text) { SetEditText(col, row, text); }
  virtual bool CanEditShow() const;
  // Storage hooks of the string grid.
  virtual void SizeChanged(int oldColCount, int oldRowCount) {}
  virtual void ColumnMoved(int from, int to) {}
  virtual void RowMoved(int from, int to) {}
  // Told of every mouse press and move on the grid before its own handling.
  virtual void GridMouseDown(int x, int y, TShiftState shift, bool right) {}
  virtual void GridMouseMove(int x, int y, TShiftState shift) {}

  // The grid's own handling of a key that the handlers left (moves, F2).
  void NavigateKey(uint16_t& key, TShiftState shift);
  // Moves the current cell as a user's move does (SelectCell, scrolling, OnClick).
  void FocusCell(int col, int row, bool moveAnchor);
  void ShowEditor();
  void HideEditor();
  void ShowEditorChar(char ch);
  // Loads the editor with the current cell's text again.
  void UpdateEditor();
  // Whether the user typed into the editor since it was loaded with the cell's text.
  bool EditorTyped() const { return editorTyped_; }
  // Escape after typing: the editor and the cell take the loaded text back
  // (RestoreEditText); false, and nothing done, when nothing was typed.
  bool CancelEdit();

  bool WidgetEvent(QEvent* event) override;
  // Clicks are the moves of the current cell, not releases of the button.
  bool ClickOnMouseUp() const override { return false; }
  void ApplyFont() override;
  void ApplyColor() override;
  void ApplyBounds() override;

 private:
  int BorderWidth() const { return borderStyle_ == TBorderStyle::bsSingle ? 1 : 0; }
  int CellAreaRight() const;
  int CellAreaBottom() const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  void ClampOrigin();
  void ScrollIntoView(int col, int row);
  void UpdateScrollBars();
  void PlaceEditor();
  // The editor takes the current cell's text, all selected, nothing typed yet.
  void LoadEditor();
  void Paint();
  void MouseDown(int x, int y, TShiftState shift, bool right);
  void MouseMove(int x, int y, TShiftState shift);
  void EditorEdited();

  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int fixedCols_ = 1, fixedRows_ = 1;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24;
  int col_ = 1, row_ = 1, anchorCol_ = 1, anchorRow_ = 1;
  int topRow_ = 1, leftCol_ = 1;
  TGridOptions options_ = kDefaultGridOptions;
  bool editorMode_ = false;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  TScrollStyle scrollBars_ = TScrollStyle::ssBoth;
  TColor fixedColor_ = clBtnFace;
  std::unique_ptr<TCanvas> canvas_;
  QLineEdit* editor_ = nullptr;
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  bool updatingEditor_ = false;
  std::string editorLoaded_;  // the text the editor was loaded with
  bool editorTyped_ = false;
  bool selecting_ = false;
  int sizingCol_ = -1, sizingStart_ = 0, sizingWidth_ = 0;
};

// A grid of any cells, drawn by its owner.
class TDrawGrid : public TCustomGrid {
  SX_CLASS(TDrawGrid)
 public:
  using TCustomGrid::TCustomGrid;
};

// A grid holding a text and an object (not owned) in each cell.
class TStringGrid : public TDrawGrid {
  SX_CLASS(TStringGrid)
 public:
  explicit TStringGrid(TComponent* owner = nullptr);

  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);
  TObject* Objects(int col, int row) const;
  void SetObjects(int col, int row, TObject* object);
  // The texts of one row and of one column.
  std::vector<std::string> Rows(int row) const;
  std::vector<std::string> Cols(int col) const;

 protected:
  // Writes the text at (left + 2, top + 2) when DefaultDrawing is on, then OnDrawCell.
  void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
  // The cell's text, then OnGetEditText.
  std::string GetEditText(int col, int row) override;
  // The cell takes the text, then OnSetEditText.
  void SetEditText(int col, int row, const std::string& value) override;
  void SizeChanged(int oldColCount, int oldRowCount) override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;

 private:
  struct Cell {
    std::string text;
    TObject* object = nullptr;
  };
  // rows_[row][col]
  std::vector<std::vector<Cell>> rows_;
};
