/*
 * Implements a scrollable grid of cells on a Qt widget, with fixed header rows and columns, an
 * in-place line editor and a variant that stores a string and an object pointer per cell. Mouse
 * and key events become a new current cell through FocusCell, which asks permission, moves the
 * selection anchor, scrolls and reloads the editor. Cell geometry comes from the column and row
 * sizes plus the top-left scroll origin, and painting, hit testing and editor placement share it.
 * Changes to sizes or counts therefore re-clamp the origin, refresh the scroll bars, place the
 * editor and repaint, in that order. Edits reach the cell store on each change of the editor's
 * text, so cancelling has to write the loaded text back.
 */
#include "ui/Grids.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "QtBridge.h"
#include "ui/Forms.h"

using namespace ui::detail;

namespace {


// Pixels either side of a column's right edge that grab it for sizing.
constexpr int kSizingGrip = 3;

}  // namespace

const TClassInfo& TCustomGrid::StaticClass() { return rtl::PlainClassInfo<TCustomGrid>("TCustomGrid", TWinControl::StaticClass(), "Grids"); }
const TClassInfo& TDrawGrid::StaticClass() { return rtl::PlainClassInfo<TDrawGrid>("TDrawGrid", TCustomGrid::StaticClass(), "Grids"); }
const TClassInfo& TStringGrid::StaticClass() { return rtl::PlainClassInfo<TStringGrid>("TStringGrid", TDrawGrid::StaticClass(), "Grids"); }

// ---------------------------------------------------------------------------
// TCustomGrid

namespace {

// The cell editor: its events go to the grid's handlers, as the grid's own do,
// except its painting, which is its own (the grid's painter cannot draw on it).
class GridEditorHost : public Host<QLineEdit> {
 public:
  using Host<QLineEdit>::Host;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Paint) return QLineEdit::event(e);
    return Host<QLineEdit>::event(e);
  }
};

}  // namespace

// Starts with 5 columns and 5 rows by filling the size vectors directly, so SizeChanged does not
// run here; TStringGrid calls it from its own constructor. Colour and bounds come last because
// applying them touches the editor and both bars.
TCustomGrid::TCustomGrid(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  auto* w = new Host<QWidget>(this);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setMouseTracking(true);
  // Qt does not clear the background of an opaque widget, so Paint has to fill the whole area
  // itself before it draws cells.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  // The editor's events go to the grid's handlers, as the grid's own do.
  auto* editor = new GridEditorHost(this, w);
  editor->setFrame(false);
  editor->hide();
  // textEdited is not emitted by setText, so text loaded by the grid does not come back as a user
  // edit; code that sets text on the user's behalf calls EditorEdited itself.
  QObject::connect(editor, &QLineEdit::textEdited, editor, [this] { EditorEdited(); });
  editor_ = editor;
  vbar_ = new QScrollBar(Qt::Vertical, w);
  hbar_ = new QScrollBar(Qt::Horizontal, w);
  vbar_->hide();
  hbar_->hide();
  // Without this, using a bar could take the focus away from the grid or its editor.
  vbar_->setFocusPolicy(Qt::NoFocus);
  hbar_->setFocusPolicy(Qt::NoFocus);
  // SetTopRow writes the value back to the bar, which can emit this signal again; the second call
  // finds the row unchanged and returns, so the loop ends there.
  QObject::connect(vbar_, &QScrollBar::valueChanged, w, [this](int v) { SetTopRow(v); });
  QObject::connect(hbar_, &QScrollBar::valueChanged, w, [this](int v) { SetLeftCol(v); });
  AttachWidget(w);
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  SetColor(clWindow);
  SetBounds(0, 0, 320, 120);
}

TCustomGrid::~TCustomGrid() {
  // The editor is freed with the grid's widget, after this control is gone.
  if (auto* h = dynamic_cast<HostBase*>(editor_)) h->control_ = nullptr;
  // The connected lambdas hold this control's address and the widgets outlive it for a while, so a
  // late signal must find nothing to call.
  QObject::disconnect(editor_, nullptr, nullptr, nullptr);
  QObject::disconnect(vbar_, nullptr, nullptr, nullptr);
  QObject::disconnect(hbar_, nullptr, nullptr, nullptr);
}

// Keeps at least one column, and at least one that is not fixed: going from 5 columns with 2 fixed
// to a count of 2 leaves 1 fixed. The widths are resized before SizeChanged because overrides read
// the new ColCount(). The current cell is clamped directly, so OnSelectCell is not asked and Click
// does not run.
void TCustomGrid::SetColCount(int count) {
  count = std::max(count, 1);
  int old = ColCount();
  if (count == old) return;
  colWidths_.resize(static_cast<size_t>(count), defaultColWidth_);
  fixedCols_ = std::min(fixedCols_, count - 1);
  SizeChanged(old, RowCount());
  int col = std::clamp(col_, fixedCols_, count - 1);
  col_ = col;
  anchorCol_ = std::clamp(anchorCol_, fixedCols_, count - 1);
  ClampOrigin();
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

// Mirrors SetColCount for rows: the heights are resized first, then SizeChanged adjusts the cell
// store, then the current cell, anchor and origin are clamped into what remains.
void TCustomGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  int old = RowCount();
  if (count == old) return;
  rowHeights_.resize(static_cast<size_t>(count), defaultRowHeight_);
  fixedRows_ = std::min(fixedRows_, count - 1);
  SizeChanged(ColCount(), old);
  row_ = std::clamp(row_, fixedRows_, count - 1);
  anchorRow_ = std::clamp(anchorRow_, fixedRows_, count - 1);
  ClampOrigin();
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

// The upper limit of ColCount() - 1 leaves one column that can hold the current cell. ClampOrigin
// then raises leftCol_ if the new fixed columns would overlap the scrolled ones.
void TCustomGrid::SetFixedCols(int count) {
  count = std::clamp(count, 0, ColCount() - 1);
  fixedCols_ = count;
  if (col_ < count) col_ = anchorCol_ = count;
  ClampOrigin();
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::SetFixedRows(int count) {
  count = std::clamp(count, 0, RowCount() - 1);
  fixedRows_ = count;
  if (row_ < count) row_ = anchorRow_ = count;
  ClampOrigin();
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

// Overwrites the width of every existing column, including those set one by one through
// SetColWidths or by dragging; columns added later start with it too.
void TCustomGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::max(width, 0);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = std::max(height, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

// An index outside the grid yields the default width instead of failing, so callers need no check
// of their own.
int TCustomGrid::ColWidths(int col) const {
  return col >= 0 && col < ColCount() ? colWidths_[static_cast<size_t>(col)] : defaultColWidth_;
}

int TCustomGrid::RowHeights(int row) const {
  return row >= 0 && row < RowCount() ? rowHeights_[static_cast<size_t>(row)] : defaultRowHeight_;
}

// An index outside the grid is ignored and a negative width becomes 0. A column of width 0 still
// takes one pixel, because the layout adds a line after each column.
void TCustomGrid::SetColWidths(int col, int width) {
  if (col < 0 || col >= ColCount()) return;
  colWidths_[static_cast<size_t>(col)] = std::max(width, 0);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::SetRowHeights(int row, int height) {
  if (row < 0 || row >= RowCount()) return;
  rowHeights_[static_cast<size_t>(row)] = std::max(height, 0);
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

// The selection is the rectangle between the anchor and the current cell, whichever way it was
// extended: current cell (3, 4) with anchor (1, 2) gives Left 1, Top 2, Right 3, Bottom 4. With
// goRowSelect the columns are ignored and all the non-fixed ones are covered.
TGridRect TCustomGrid::Selection() const {
  if (options_ & goRowSelect) return {fixedCols_, std::min(row_, anchorRow_), ColCount() - 1, std::max(row_, anchorRow_)};
  return {std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_), std::max(row_, anchorRow_)};
}

// The top left corner becomes the current cell and the bottom right the anchor. FocusCell can be
// refused by OnSelectCell, so the anchor moves only if the current cell really arrived; otherwise
// the old selection stays.
void TCustomGrid::SetSelection(const TGridRect& r) {
  int left = std::clamp(r.Left, fixedCols_, ColCount() - 1), right = std::clamp(r.Right, fixedCols_, ColCount() - 1);
  int top = std::clamp(r.Top, fixedRows_, RowCount() - 1), bottom = std::clamp(r.Bottom, fixedRows_, RowCount() - 1);
  FocusCell(left, top, true);
  if (col_ == left && row_ == top) {
    anchorCol_ = right;
    anchorRow_ = bottom;
  }
  Invalidate();
}

// ---- scrolling ----

int TCustomGrid::CellAreaRight() const {
  int right = Width() - BorderWidth();
  if (vbar_->isVisibleTo(Widget())) right -= vbar_->sizeHint().width();
  return right;
}

int TCustomGrid::CellAreaBottom() const {
  int bottom = Height() - BorderWidth();
  if (hbar_->isVisibleTo(Widget())) bottom -= hbar_->sizeHint().height();
  return bottom;
}

// Finds the largest useful top row by walking up from the last row while rows still fit below the
// fixed ones. With 10 rows of height 24 and room for 100 pixels, each takes 25 with its line, so
// rows 9, 8, 7 and 6 fit and the result is 6. The last row counts even if it is taller than the
// room.
int TCustomGrid::MaxTopRow() const {
  int room = CellAreaBottom() - BorderWidth();
  for (int r = 0; r < fixedRows_; ++r) room -= RowHeights(r) + 1;
  int top = RowCount() - 1;
  int used = RowHeights(top) + 1;
  while (top - 1 >= fixedRows_ && used + RowHeights(top - 1) + 1 <= room) used += RowHeights(--top) + 1;
  return std::max(top, fixedRows_);
}

int TCustomGrid::MaxLeftCol() const {
  int room = CellAreaRight() - BorderWidth();
  for (int c = 0; c < fixedCols_; ++c) room -= ColWidths(c) + 1;
  int left = ColCount() - 1;
  int used = ColWidths(left) + 1;
  while (left - 1 >= fixedCols_ && used + ColWidths(left - 1) + 1 <= room) used += ColWidths(--left) + 1;
  return std::max(left, fixedCols_);
}

// Keeps the scroll origin between the first non-fixed cell and the last useful position. The inner
// std::max keeps the upper bound from falling below the lower one, which std::clamp requires.
void TCustomGrid::ClampOrigin() {
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
}

// The origin is stored first and clamped after, so callers may pass any row, even a negative one.
// The bar, the editor and the repaint follow only on a real change, and OnTopLeftChanged runs
// last, when the new position is in place.
void TCustomGrid::SetTopRow(int row) {
  int old = topRow_;
  topRow_ = row;
  ClampOrigin();
  if (topRow_ == old) return;
  if (vbar_->value() != topRow_) vbar_->setValue(topRow_);
  PlaceEditor();
  Invalidate();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TCustomGrid::SetLeftCol(int col) {
  int old = leftCol_;
  leftCol_ = col;
  ClampOrigin();
  if (leftCol_ == old) return;
  if (hbar_->value() != leftCol_) hbar_->setValue(leftCol_);
  PlaceEditor();
  Invalidate();
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Counts only the scrolled rows shown whole; the line under the last one need not fit. The result
// is 0 when even the first is taller than the area, which is why callers raise it to 1.
int TCustomGrid::VisibleRowCount() const {
  int y = BorderWidth();
  for (int r = 0; r < fixedRows_; ++r) y += RowHeights(r) + 1;
  int count = 0;
  for (int r = topRow_; r < RowCount(); ++r) {
    y += RowHeights(r);
    if (y > CellAreaBottom()) break;
    ++count;
    y += 1;
  }
  return count;
}

int TCustomGrid::VisibleColCount() const {
  int x = BorderWidth();
  for (int c = 0; c < fixedCols_; ++c) x += ColWidths(c) + 1;
  int count = 0;
  for (int c = leftCol_; c < ColCount(); ++c) {
    x += ColWidths(c);
    if (x > CellAreaRight()) break;
    ++count;
    x += 1;
  }
  return count;
}

// Scrolls as little as possible. Fixed cells are skipped because they do not scroll. With topRow_
// 1 and 4 visible rows, row 5 is the first below the view; if rows take 25 pixels and 100 are
// free, the walk back from 5 stops at 2, so row 5 ends up at the bottom.
void TCustomGrid::ScrollIntoView(int col, int row) {
  if (row >= fixedRows_) {
    if (row < topRow_) {
      SetTopRow(row);
    } else if (row >= topRow_ + std::max(VisibleRowCount(), 1)) {
      // The smallest top row that shows the row whole.
      int top = row;
      int room = CellAreaBottom() - BorderWidth();
      for (int r = 0; r < fixedRows_; ++r) room -= RowHeights(r) + 1;
      int used = RowHeights(row) + 1;
      while (top - 1 >= fixedRows_ && used + RowHeights(top - 1) + 1 <= room) used += RowHeights(--top) + 1;
      SetTopRow(top);
    }
  }
  if (col >= fixedCols_) {
    if (col < leftCol_) {
      SetLeftCol(col);
    } else if (col >= leftCol_ + std::max(VisibleColCount(), 1)) {
      int left = col;
      int room = CellAreaRight() - BorderWidth();
      for (int c = 0; c < fixedCols_; ++c) room -= ColWidths(c) + 1;
      int used = ColWidths(col) + 1;
      while (left - 1 >= fixedCols_ && used + ColWidths(left - 1) + 1 <= room) used += ColWidths(--left) + 1;
      SetLeftCol(left);
    }
  }
}

void TCustomGrid::UpdateScrollBars() {
  if (!vbar_) return;
  // Bars come and go with the need for them; showing one narrows the other side.
  bool wantV = scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth;
  bool wantH = scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth;
  // Both bars start hidden so that the need for each is judged on the full area, not on what the
  // last layout left.
  vbar_->setVisible(false);
  hbar_->setVisible(false);
  // A second pass is needed because the horizontal bar is tested after the vertical one. If 4 rows
  // of 25 pixels just fit into 100, the first pass shows no vertical bar; once a horizontal bar
  // has taken some height they no longer fit, and the second pass shows it.
  for (int pass = 0; pass < 2; ++pass) {
    if (wantV && MaxTopRow() > fixedRows_) vbar_->setVisible(true);
    if (wantH && MaxLeftCol() > fixedCols_) hbar_->setVisible(true);
  }
  int b = BorderWidth();
  int vw = vbar_->sizeHint().width(), hh = hbar_->sizeHint().height();
  bool v = vbar_->isVisibleTo(Widget()), h = hbar_->isVisibleTo(Widget());
  vbar_->setGeometry(Width() - b - vw, b, vw, Height() - 2 * b - (h ? hh : 0));
  hbar_->setGeometry(b, Height() - b - hh, Width() - 2 * b - (v ? vw : 0), hh);
  ClampOrigin();
  // Changing the range or value can emit valueChanged, which would re-enter SetTopRow or
  // SetLeftCol while the layout is half done. The range is set before the value because a scroll
  // bar limits its value to the current range.
  QSignalBlocker blockV(vbar_), blockH(hbar_);
  vbar_->setRange(fixedRows_, std::max(fixedRows_, MaxTopRow()));
  vbar_->setPageStep(std::max(1, VisibleRowCount()));
  vbar_->setValue(topRow_);
  hbar_->setRange(fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  hbar_->setPageStep(std::max(1, VisibleColCount()));
  hbar_->setValue(leftCol_);
}

// ---- geometry ----

TRect TCustomGrid::CellRect(int col, int row) const {
  if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) return {};
  if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
  int x = BorderWidth();
  for (int c = 0; c < std::min(col, fixedCols_); ++c) x += ColWidths(c) + 1;
  if (col >= fixedCols_)
    for (int c = leftCol_; c < col; ++c) x += ColWidths(c) + 1;
  int y = BorderWidth();
  for (int r = 0; r < std::min(row, fixedRows_); ++r) y += RowHeights(r) + 1;
  if (row >= fixedRows_)
    for (int r = topRow_; r < row; ++r) y += RowHeights(r) + 1;
  if (x >= CellAreaRight() || y >= CellAreaBottom()) return {};
  return {x, y, std::min(x + ColWidths(col), CellAreaRight()), std::min(y + RowHeights(row), CellAreaBottom())};
}

void TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  TGridCoord c = MouseCoord(x, y);
  col = c.X;
  row = c.Y;
}

// Gives (-1, -1) unless the point hits both a column and a row, so testing one coordinate is
// enough to detect a miss. Columns between the fixed ones and the origin are skipped: with no
// border, widths of 64, 1 fixed column and leftCol_ 3, x = 64 is column 0 and x = 65 is column 3.
TGridCoord TCustomGrid::MouseCoord(int x, int y) const {
  TGridCoord result{-1, -1};
  if (x < BorderWidth() || y < BorderWidth() || x >= CellAreaRight() || y >= CellAreaBottom()) return result;
  // A point on the line after a cell counts to that cell.
  auto find = [](int pos, int start, int fixed, int first, int count, auto size) {
    int p = start;
    for (int i = 0; i < count; ++i) {
      if (i >= fixed && i < first) continue;
      p += size(i) + 1;
      if (pos < p) return i;
    }
    return -1;
  };
  result.X = find(x, BorderWidth(), fixedCols_, leftCol_, ColCount(), [this](int c) { return ColWidths(c); });
  result.Y = find(y, BorderWidth(), fixedRows_, topRow_, RowCount(), [this](int r) { return RowHeights(r); });
  if (result.X < 0 || result.Y < 0) return {-1, -1};
  return result;
}

// ---- options and look ----

void TCustomGrid::SetOptions(TGridOptions options) {
  options_ = options;
  // Set before the goEditing test, since ShowEditor below runs only in editor mode. Without
  // goEditing, HideEditor still leaves the mode on for goAlwaysShowEditor, so turning goEditing on
  // later opens the editor.
  if (options_ & goAlwaysShowEditor) editorMode_ = true;
  if (!(options_ & goEditing)) HideEditor();
  else if (editorMode_) ShowEditor();
  Invalidate();
}

void TCustomGrid::SetEditorMode(bool on) {
  if (on) ShowEditor();
  else if (!(options_ & goAlwaysShowEditor)) HideEditor();
}

void TCustomGrid::SetBorderStyle(TBorderStyle style) {
  borderStyle_ = style;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle style) {
  scrollBars_ = style;
  UpdateScrollBars();
  PlaceEditor();
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor color) {
  fixedColor_ = color;
  Invalidate();
}

void TCustomGrid::ApplyFont() {
  TWinControl::ApplyFont();
  if (editor_) editor_->setFont(ToQFont(Font()));
  Invalidate();
}

void TCustomGrid::ApplyColor() { Invalidate(); }

// A new size changes how many cells fit, so the bars and the origin are worked out again before
// the editor is placed on its cell.
void TCustomGrid::ApplyBounds() {
  TWinControl::ApplyBounds();
  UpdateScrollBars();
  PlaceEditor();
}

void TCustomGrid::InvalidateCell(int col, int row) {
  TRect r = CellRect(col, row);
  if (!r.IsEmpty()) Widget()->update(r.Left, r.Top, r.Width(), r.Height());
}

// ---- current cell ----

bool TCustomGrid::SelectCell(int col, int row) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, col, row, can);
  return can;
}

// The common path for keys, mouse and code to change the current cell. The target is clamped to
// the non-fixed cells, so a key that steps past an edge stays on the edge cell. With moveAnchor
// false and goRangeSelect set, the anchor stays and the selection stretches; otherwise it shrinks
// to the current cell.
void TCustomGrid::FocusCell(int col, int row, bool moveAnchor) {
  col = std::clamp(col, fixedCols_, ColCount() - 1);
  row = std::clamp(row, fixedRows_, RowCount() - 1);
  if (col < fixedCols_ || row < fixedRows_) return;  // only fixed cells
  bool moved = col != col_ || row != row_;
  if (moved) {
    // Asked before any state changes, so a refusal leaves the current cell, anchor and editor as
    // they were.
    if (!SelectCell(col, row)) return;
    col_ = col;
    row_ = row;
  }
  if (moveAnchor || !(options_ & goRangeSelect)) {
    anchorCol_ = col_;
    anchorRow_ = row_;
  }
  ScrollIntoView(col_, row_);
  // Loads the editor from col_ and row_, so it has to come after they are set and after scrolling
  // has settled where the cell is.
  UpdateEditor();
  Invalidate();
  if (moved) Click();
}

// The index to is the position in the finished order: moving column 0 to 2 turns A B C D into B C
// A D. The current cell keeps its index, so it may now hold another column's text; that is why the
// editor is reloaded and not just moved.
void TCustomGrid::MoveColumn(int from, int to) {
  if (from < 0 || to < 0 || from >= ColCount() || to >= ColCount() || from == to) return;
  int w = colWidths_[static_cast<size_t>(from)];
  colWidths_.erase(colWidths_.begin() + from);
  colWidths_.insert(colWidths_.begin() + to, w);
  ColumnMoved(from, to);
  UpdateEditor();
  Invalidate();
}

void TCustomGrid::MoveRow(int from, int to) {
  if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount() || from == to) return;
  int h = rowHeights_[static_cast<size_t>(from)];
  rowHeights_.erase(rowHeights_.begin() + from);
  rowHeights_.insert(rowHeights_.begin() + to, h);
  RowMoved(from, to);
  UpdateEditor();
  Invalidate();
}

// ---- the in-place editor ----

bool TCustomGrid::CanEditShow() const {
  return (options_ & goEditing) && !(options_ & goRowSelect) && editorMode_ && col_ >= fixedCols_ &&
         row_ >= fixedRows_;
}

std::string TCustomGrid::GetEditText(int col, int row) {
  std::string value;
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText) OnSetEditText(this, col, row, value);
}

bool TCustomGrid::EditorShowing() const { return editor_ && editor_->isVisibleTo(Widget()); }

std::string TCustomGrid::EditorText() const { return FromQ(editor_->text()); }

// While the flag is set EditorEdited returns at once, so text put in by the grid is not written
// back to the cell as if typed.
void TCustomGrid::SetEditorText(const std::string& text) {
  updatingEditor_ = true;
  editor_->setText(ToQ(text));
  updatingEditor_ = false;
}

// With a selection this is its first character, which can differ from the cursor position when the
// cursor stands at the selection's end.
int TCustomGrid::EditorSelStart() const {
  return editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition();
}

int TCustomGrid::EditorSelLength() const { return editor_->hasSelectedText() ? editor_->selectionLength() : 0; }

void TCustomGrid::SetEditorSel(int start, int length) { editor_->setSelection(start, length); }

// editorMode_ is set before CanEditShow, which tests it, and stays on even if the editor cannot
// show yet. Text is loaded only when the editor was hidden; calling this on an open editor keeps
// what the user has typed.
void TCustomGrid::ShowEditor() {
  if (!(options_ & goEditing)) return;
  bool wasShowing = EditorShowing();
  editorMode_ = true;
  if (!CanEditShow()) return;
  if (!wasShowing) LoadEditor();
  PlaceEditor();
}

// Under goAlwaysShowEditor the mode stays on, so the next UpdateEditor or PlaceEditor brings the
// editor back.
void TCustomGrid::HideEditor() {
  editorMode_ = (options_ & goAlwaysShowEditor) != 0;
  if (!EditorShowing()) return;
  // Read before hiding, because hiding a widget takes its focus away; the grid then takes the
  // focus so that keys still reach it.
  bool hadFocus = editor_->hasFocus();
  editor_->hide();
  if (hadFocus) Widget()->setFocus();
  InvalidateCell(col_, row_);
}

// setText does not emit textEdited, so EditorEdited is called by hand to mark the text as typed
// and pass it to the cell.
void TCustomGrid::ShowEditorChar(char ch) {
  ShowEditor();
  if (!EditorShowing()) return;
  // The typed character replaces the cell's text, as an edit does with a selection.
  editor_->setText(ToQ(std::string(1, ch)));
  editor_->setCursorPosition(1);
  EditorEdited();
}

// Brings the editor in line with a changed current cell: does nothing if it is neither shown nor
// wanted, hides it if the cell may not be edited, and otherwise loads the new text before placing
// it.
void TCustomGrid::UpdateEditor() {
  if (!EditorShowing() && !(editorMode_ && CanEditShow())) return;
  if (!CanEditShow()) {
    HideEditor();
    return;
  }
  LoadEditor();
  PlaceEditor();
}

// Keeps the starting text in editorLoaded_ for CancelEdit. Selecting it all lets the first typed
// character replace the old value.
void TCustomGrid::LoadEditor() {
  editorLoaded_ = GetEditText(col_, row_);
  editorTyped_ = false;
  SetEditorText(editorLoaded_);
  editor_->selectAll();
}

// EditorEdited has already passed each edit on to the cell, so resetting the editor is not enough
// and the loaded text also goes to RestoreEditText. Returns false when nothing was typed, which
// leaves Escape free for other uses; a second Escape therefore passes through.
bool TCustomGrid::CancelEdit() {
  if (!EditorShowing() || !editorTyped_) return false;
  editorTyped_ = false;
  SetEditorText(editorLoaded_);
  editor_->selectAll();
  RestoreEditText(col_, row_, editorLoaded_);
  return true;
}

void TCustomGrid::PlaceEditor() {
  if (!editor_) return;
  TRect r = CanEditShow() ? CellRect(col_, row_) : TRect{};
  if (r.IsEmpty()) {
    // Hides the widget without touching editorMode_, unlike HideEditor. An editor whose cell
    // scrolls away thus comes back, with its text, when a later call finds the cell in view.
    if (EditorShowing()) {
      bool hadFocus = editor_->hasFocus();
      editor_->hide();
      if (hadFocus) Widget()->setFocus();
    }
    return;
  }
  // Inset by one pixel on each side, so a cell 64 wide gets an editor 62 wide; tiny cells still
  // give it a size of at least 1.
  editor_->setGeometry(r.Left + 1, r.Top + 1, std::max(r.Width() - 2, 1), std::max(r.Height() - 2, 1));
  if (!editor_->isVisibleTo(Widget())) {
    // The editor takes the focus only if the grid had it, so showing it from code does not pull
    // the focus from another control.
    bool focus = Widget()->hasFocus();
    editor_->show();
    if (focus) editor_->setFocus();
  }
}

// Runs for each change the user makes, not on leaving the cell, so the cell and OnSetEditText see
// every intermediate text.
void TCustomGrid::EditorEdited() {
  if (updatingEditor_) return;
  editorTyped_ = true;
  std::string text = EditorText();
  ui::Guarded(this, [&] { SetEditText(col_, row_, text); });
}

// ---- keys ----

void TCustomGrid::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  if (key == VK_ESCAPE && CancelEdit()) key = 0;
  if (key) NavigateKey(key, shift);
}

// Sets key to 0 when the grid uses it and leaves it alone otherwise. While the editor shows, Left,
// Right, Home and End are left to it for cursor movement, but the vertical keys still change the
// row and Shift does not extend the selection.
void TCustomGrid::NavigateKey(uint16_t& key, TShiftState shift) {
  bool editing = EditorShowing();
  bool ctrl = shift & ssCtrl;
  bool extend = (shift & ssShift) && (options_ & goRangeSelect) && !editing;
  int col = col_, row = row_;
  int page = std::max(VisibleRowCount(), 1);
  switch (key) {
    case VK_UP: row -= 1; break;
    case VK_DOWN: row += 1; break;
    case VK_PRIOR: row -= page; break;
    case VK_NEXT: row += page; break;
    case VK_LEFT:
      if (editing) return;
      col -= 1;
      break;
    case VK_RIGHT:
      if (editing) return;
      col += 1;
      break;
    case VK_HOME:
      if (editing) return;
      if (ctrl) row = fixedRows_;
      col = fixedCols_;
      break;
    case VK_END:
      if (editing) return;
      if (ctrl) row = RowCount() - 1;
      col = ColCount() - 1;
      break;
    case VK_TAB:
      if (!(options_ & goTabs)) return;
      // Tab wraps between rows: with 5 columns and 1 fixed, Tab on column 4 goes to column 1 of
      // the next row, and Shift+Tab on column 1 goes to column 4 of the row before. Past either
      // end of the grid the key stays unhandled.
      col += (shift & ssShift) ? -1 : 1;
      if (col >= ColCount()) col = fixedCols_, row += 1;
      if (col < fixedCols_) col = ColCount() - 1, row -= 1;
      if (row < fixedRows_ || row >= RowCount()) return;
      break;
    case VK_F2:
      ShowEditor();
      if (EditorShowing()) {
        // Loading selects the whole text; F2 drops that selection and puts the cursor at the end,
        // so typing adds to the value instead of replacing it.
        editor_->deselect();
        editor_->end(false);
      }
      key = 0;
      return;
    default:
      return;
  }
  key = 0;
  FocusCell(col, row, !extend);
}

void TCustomGrid::KeyPress(char& key) {
  // A character typed into the editor is the editor's own; one that reached
  // the grid stays the grid's even when a handler (a row added by the key)
  // has shown the editor and given it the focus meanwhile.
  const bool editorsOwn = EditorShowing() && editor_->hasFocus();
  TWinControl::KeyPress(key);
  if (!key) return;
  // Enter opens or closes the editor. Under goAlwaysShowEditor it changes nothing, but the key is
  // still used up.
  if (key == '\r') {
    if (!(options_ & goAlwaysShowEditor)) {
      if (EditorShowing()) HideEditor();
      else ShowEditor();
    }
    key = 0;
    return;
  }
  // A character that reaches the grid while its editor shows without the
  // focus goes into the editor, which takes the focus, as the user expects.
  // The focus came back to the grid: the character replaces the editor's
  // whole text, as on a cell whose editor was hidden, and an editor not typed
  // into since it was loaded shows the cell again first; what an earlier
  // edit left in the editor is no part of the new value.
  if (EditorShowing() && !editorsOwn && static_cast<unsigned char>(key) >= 32) {
    // Both branches leave the whole text selected, so the insert below replaces it.
    if (!editorTyped_) LoadEditor();
    else editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->insert(ToQ(std::string(1, key)));
    EditorEdited();
    key = 0;
    return;
  }
  // The cast to unsigned char matters where char is signed: bytes from 128 up would be negative
  // there and fail the test for 32, though they are characters. Other control characters are left
  // alone.
  if (!EditorShowing() && (options_ & goEditing) && !(options_ & goRowSelect) &&
      (static_cast<unsigned char>(key) >= 32 || key == '\b')) {
    ShowEditorChar(key == '\b' ? ' ' : key);
    if (key == '\b') SetEditorText("");
    key = 0;
  }
}

// ---- mouse and painting ----

bool TCustomGrid::WidgetEvent(QEvent* e) {
  QWidget* w = Widget();
  switch (e->type()) {
    case QEvent::Paint:
      Paint();
      return true;
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      // The editor's events arrive here as well, and their local position is relative to the
      // editor. Going through the global position gives grid coordinates in both cases.
      QPoint p = w->mapFromGlobal(me->globalPosition().toPoint());
      // A press inside the open editor belongs to the editor and must not be taken as a click on
      // the cell beneath it.
      if (editor_->isVisible() && editor_->geometry().contains(p)) return false;
      ui::Guarded(this, [&] {
        TShiftState shift = ShiftOf(me->modifiers(), me->buttons());
        GridMouseDown(p.x(), p.y(), shift, me->button() != Qt::LeftButton);
        // The last argument is true for every button but the left, so a middle press counts as a
        // right one.
        MouseDown(p.x(), p.y(), shift, me->button() != Qt::LeftButton);
      });
      return false;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = w->mapFromGlobal(me->globalPosition().toPoint());
      ui::Guarded(this, [&] {
        TShiftState shift = ShiftOf(me->modifiers(), me->buttons());
        GridMouseMove(p.x(), p.y(), shift);
        MouseMove(p.x(), p.y(), shift);
      });
      return false;
    }
    case QEvent::MouseButtonRelease:
      // A release ends both kinds of drag; sizingCol_ is -1 while no column is being sized.
      selecting_ = false;
      if (sizingCol_ >= 0) {
        sizingCol_ = -1;
        w->unsetCursor();
      }
      return false;
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      // One wheel notch is 120 units and moves three rows: a delta of 240 is 2 steps and takes
      // topRow_ from 10 to 4. SetTopRow clamps the result.
      int steps = we->angleDelta().y() / 120;
      if (steps) SetTopRow(topRow_ - steps * 3);
      return true;
    }
    case QEvent::Resize:
      UpdateScrollBars();
      PlaceEditor();
      return false;
    case QEvent::FocusIn:
      InvalidateCell(col_, row_);
      return false;
    case QEvent::FocusOut: {
      // Left for another control of its window, the grid shows its cells as
      // drawn (a text wider than its cell shrinks to fit); an editor shown
      // always stays. The focus has moved already: hiding takes none back.
      QWidget* now = QApplication::focusWidget();
      // The test on now keeps the editor open when no widget of the application has the focus, as
      // after switching to another program, or when the focus went to another window such as a
      // dialog.
      if (!(options_ & goAlwaysShowEditor) && now && now != w && now != editor_ && now->window() == w->window() &&
          editor_->isVisibleTo(w)) {
        editorMode_ = false;
        editor_->hide();
      }
      InvalidateCell(col_, row_);
      return false;
    }
    default:
      return false;
  }
}

void TCustomGrid::MouseDown(int x, int y, TShiftState shift, bool right) {
  if (!Widget()->hasFocus() && !editor_->hasFocus() && CanFocus()) SetFocus();
  // A press on a column edge in a fixed row starts sizing the column.
  if ((options_ & goColSizing) && !right) {
    TGridCoord c = MouseCoord(x, y);
    if (c.Y >= 0 && c.Y < fixedRows_) {
      for (int col = 0; col < ColCount(); ++col) {
        TRect r = CellRect(col, c.Y);
        // The grip reaches to both sides of the edge: with a right edge at 64, any x from 61 to 67
        // starts sizing. The start position and width are kept for MouseMove, and the return keeps
        // the press from also selecting a cell.
        if (!r.IsEmpty() && std::abs(x - r.Right) <= kSizingGrip) {
          sizingCol_ = col;
          sizingStart_ = x;
          sizingWidth_ = ColWidths(col);
          return;
        }
      }
    }
  }
  TGridCoord c = MouseCoord(x, y);
  if (c.X < fixedCols_ || c.Y < fixedRows_ || right) return;
  // Compared before FocusCell, which would make the clicked cell current and the test always true.
  // The first click thus selects and the next one edits, unless the editor is already open.
  bool again = c.X == col_ && c.Y == row_;
  FocusCell(c.X, c.Y, !((shift & ssShift) && (options_ & goRangeSelect)));
  selecting_ = (options_ & goRangeSelect) != 0;
  // A press on the current cell opens its editor.
  if (again && (options_ & goEditing) && !EditorShowing()) ShowEditor();
}

void TCustomGrid::MouseMove(int x, int y, TShiftState shift) {
  if (sizingCol_ >= 0) {
    // Computed from the values at the press, not from the last move, so rounding at 0 does not
    // build up: pressed at 66 on a width of 64, a pointer at 86 gives 84, and moving back gives 64
    // again.
    SetColWidths(sizingCol_, std::max(sizingWidth_ + x - sizingStart_, 0));
    return;
  }
  if ((options_ & goColSizing)) {
    TGridCoord c = MouseCoord(x, y);
    bool onEdge = false;
    if (c.Y >= 0 && c.Y < fixedRows_)
      for (int col = 0; col < ColCount() && !onEdge; ++col) {
        TRect r = CellRect(col, c.Y);
        onEdge = !r.IsEmpty() && std::abs(x - r.Right) <= kSizingGrip;
      }
    if (onEdge) Widget()->setCursor(Qt::SplitHCursor);
    else Widget()->unsetCursor();
  }
  if (selecting_ && (shift & ssLeft)) {
    TGridCoord c = MouseCoord(x, y);
    // Passing false keeps the anchor at the pressed cell, so the selection stretches with the
    // pointer. Moves within the current cell are skipped, so the handlers are not called for each
    // pixel.
    if (c.X >= fixedCols_ && c.Y >= fixedRows_ && (c.X != col_ || c.Y != row_)) FocusCell(c.X, c.Y, false);
  }
}

void TCustomGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

// Fills the background, collects the visible rows and columns, then draws each cell with its
// lines, default look and DrawCell, and the border last. The canvas is tied to the local painter
// only for the length of this call.
void TCustomGrid::Paint() {
  QWidget* w = Widget();
  QPainter painter(w);
  canvas_->SetDevice(w, w->width(), w->height(), 96);
  canvas_->SetPainter(&painter);
  TCanvas& c = *canvas_;
  // Background and lines: what no cell covers.
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect({0, 0, w->width(), w->height()});
  TGridRect sel = Selection();
  bool focused = w->hasFocus() || editor_->hasFocus();
  int b = BorderWidth();
  // The rows and columns shown, in the order they are shown.
  std::vector<int> rows, cols;
  // Stops at the edge of the cell area but keeps the row that crosses it, so unlike
  // VisibleRowCount this includes a partly visible last row.
  for (int row = 0, y = b; row < RowCount() && y < CellAreaBottom(); ++row) {
    if (row >= fixedRows_ && row < topRow_) continue;
    rows.push_back(row);
    y += RowHeights(row) + 1;
  }
  for (int col = 0, x = b; col < ColCount() && x < CellAreaRight(); ++col) {
    if (col >= fixedCols_ && col < leftCol_) continue;
    cols.push_back(col);
    x += ColWidths(col) + 1;
  }
  for (int row : rows) {
    for (int col : cols) {
      TRect r = CellRect(col, row);
      if (r.IsEmpty()) continue;
      bool fixed = col < fixedCols_ || row < fixedRows_;
      TGridDrawState state = fixed ? gdFixed : 0;
      if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom) state |= gdSelected;
      if (!fixed && col == col_ && row == row_) state |= gdFocused;
      // Grid lines right and below the cell.
      bool vline = fixed ? (options_ & goFixedVertLine) : (options_ & goVertLine);
      bool hline = fixed ? (options_ & goFixedHorzLine) : (options_ & goHorzLine);
      c.Brush().SetColor(fixed ? clBlack : clSilver);
      // A cell cut off at the edge has its right side equal to CellAreaRight(), so no line is
      // drawn there. The extra pixel in height fills the corner where the two lines meet.
      if (vline && r.Right < CellAreaRight()) c.FillRect({r.Right, r.Top, r.Right + 1, r.Bottom + 1});
      if (hline && r.Bottom < CellAreaBottom()) c.FillRect({r.Left, r.Bottom, r.Right + 1, r.Bottom + 1});
      // Font, pen and brush are set anew for each cell, since a draw handler may have changed them
      // for the one before.
      c.Font().Assign(Font());
      c.Pen().SetColor(clBlack);
      c.Brush().SetStyle(bsSolid);
      c.Brush().SetColor(fixed ? fixedColor_ : Color());
      // The current cell keeps its normal colours unless goDrawFocusSelected or goRowSelect is
      // set; the dotted frame below marks it instead. A grid without the focus shows the highlight
      // only with goRowSelect.
      bool highlight = (state & gdSelected) && (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)));
      if (DefaultDrawing && highlight && (focused || (options_ & goRowSelect))) {
        c.Brush().SetColor(clHighlight);
        c.Font().SetColor(clHighlightText);
      }
      // Keeps long text and the handler's drawing from spilling into neighbouring cells.
      c.SetClipRect(r);
      if (DefaultDrawing) c.FillRect(r);
      ui::Guarded(this, [&] { DrawCell(col, row, r, state); });
      c.RemoveClip();
      if (DefaultDrawing && (state & gdFocused) && focused && !EditorShowing() && !(options_ & goRowSelect)) {
        painter.save();
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // One less in each direction because a one-pixel outline covers width + 1 pixels, which
        // would touch the grid lines.
        painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
        painter.restore();
      }
    }
  }
  if (b) {
    painter.setPen(ToQColor(clBlack));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, w->width() - 1, w->height() - 1);
  }
  // The painter ends with this function, so the canvas must let go of it before returning.
  canvas_->SetPainter(nullptr);
  canvas_->SetDevice(nullptr, w->width(), w->height(), 96);
}

// ---------------------------------------------------------------------------
// TStringGrid

TStringGrid::TStringGrid(TComponent* owner) : TDrawGrid(owner) { SizeChanged(0, 0); }

// Reading outside the grid gives an empty string, so callers may probe any index.
std::string TStringGrid::Cells(int col, int row) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(rows_.size())) return {};
  const auto& r = rows_[static_cast<size_t>(row)];
  return col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)].text : std::string();
}

// Writing outside the grid is ignored. Indexing relies on rows_ having RowCount() rows of
// ColCount() cells, which SizeChanged maintains.
void TStringGrid::SetCells(int col, int row, const std::string& text) {
  if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) return;
  auto& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
  if (cell.text == text) return;
  cell.text = text;
  // If the editor is open on this cell it has to show the new text too. Equal text is skipped,
  // because setting it again would lose the cursor position and selection.
  if (col == Col() && row == Row() && EditorShowing() && EditorText() != text) SetEditorText(text);
  InvalidateCell(col, row);
}

TObject* TStringGrid::Objects(int col, int row) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
  const auto& r = rows_[static_cast<size_t>(row)];
  return col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)].object : nullptr;
}

// Only the pointer is stored; replacing it does not free the previous object.
void TStringGrid::SetObjects(int col, int row, TObject* object) {
  if (row < 0 || col < 0 || row >= RowCount() || col >= ColCount()) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(col)].object = object;
}

// The result has one entry per column, fixed ones included; a row outside the grid gives that many
// empty strings.
std::vector<std::string> TStringGrid::Rows(int row) const {
  std::vector<std::string> out;
  for (int c = 0; c < ColCount(); ++c) out.push_back(Cells(c, row));
  return out;
}

std::vector<std::string> TStringGrid::Cols(int col) const {
  std::vector<std::string> out;
  for (int r = 0; r < RowCount(); ++r) out.push_back(Cells(col, r));
  return out;
}

// Reads the counts instead of the old sizes passed in, so the size vectors must be changed first.
// Cells that fall outside are lost, and growing again brings back empty ones.
void TStringGrid::SizeChanged(int, int) {
  rows_.resize(static_cast<size_t>(RowCount()));
  for (auto& r : rows_) r.resize(static_cast<size_t>(ColCount()));
}

// Relies on MoveColumn having checked both indexes. Removing before inserting makes to the final
// position, matching how the widths were moved, and the object travels with the text.
void TStringGrid::ColumnMoved(int from, int to) {
  for (auto& r : rows_) {
    Cell cell = std::move(r[static_cast<size_t>(from)]);
    r.erase(r.begin() + from);
    r.insert(r.begin() + to, std::move(cell));
  }
}

void TStringGrid::RowMoved(int from, int to) {
  auto row = std::move(rows_[static_cast<size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  rows_.insert(rows_.begin() + to, std::move(row));
}

// The clear brush draws the text without a background of its own over the fill made by Paint, in
// the font colour chosen there. The style is put back before the base class runs OnDrawCell, so a
// handler finds the brush as Paint set it and draws on top of the text.
void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  if (DefaultDrawing) {
    TBrushStyle style = Canvas().Brush().Style();
    Canvas().Brush().SetStyle(bsClear);
    Canvas().TextOut(rect.Left + 2, rect.Top + 2, Cells(col, row));
    Canvas().Brush().SetStyle(style);
  }
  TDrawGrid::DrawCell(col, row, rect, state);
}

// The handler receives the cell's text and may replace it for editing; the stored cell stays as it
// is.
std::string TStringGrid::GetEditText(int col, int row) {
  std::string value = Cells(col, row);
  if (OnGetEditText) OnGetEditText(this, col, row, value);
  return value;
}

// Stores the text directly because it comes from the editor, so the step in SetCells that copies
// it there is not needed. The cell is updated before the base class calls OnSetEditText, so a
// handler reading Cells sees the new value.
void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  if (row >= 0 && col >= 0 && row < RowCount() && col < ColCount()) {
    rows_[static_cast<size_t>(row)][static_cast<size_t>(col)].text = value;
    InvalidateCell(col, row);
  }
  TDrawGrid::SetEditText(col, row, value);
}
