/*
 * Shows a data set as a grid, drawn from a text copy of its records. Reload fills shown_ with the
 * columns and rows_ with the cell texts, and ReadCurrentRow refreshes a single row after a field
 * or record change. Grid row 0 holds titles and column 0 the indicator, so cell (col, row) is
 * rows_[row - 1][col - 1]. Typed text waits in editText_ under editPending_ until UpdateData
 * writes it to the field. Two flags break loops: reading_ mutes data events during the grid's own
 * walk, and syncing_ lets the selection follow the data set without driving it.
 */
#include "ui/DBGrids.h"

#include <QEvent>

#include <algorithm>

#include "QtBridge.h"
#include "ui/Forms.h"

using namespace ui::detail;

namespace {
// The indicator column at the left.
constexpr int kIndicatorWidth = 11;
}  // namespace

const TClassInfo& TDBGrid::StaticClass() {
  return rtl::PlainClassInfo<TDBGrid>("TDBGrid", TCustomGrid::StaticClass(), "DBGrids");
}

TDBGrid::TDBGrid(TComponent* owner) : TCustomGrid(owner) {
  SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing | goColSizing | goTabs);
  SetDefaultRowHeight(18);
  SetColCount(2);
  SetRowCount(2);
  SetColWidths(0, kIndicatorWidth);
}

// Ends the subscription, whose handler captures this.
TDBGrid::~TDBGrid() { SetDataSource(nullptr); }

void TDBGrid::SetDataSource(db::TDataSource* source) {
  if (source_ && listener_) source_->Unsubscribe(listener_);
  source_ = source;
  listener_ = 0;
  if (source_) listener_ = source_->Subscribe([this](db::TDataEvent e, db::TField*) { DataEvent(e); });
  Reload();
}

void TDBGrid::SetColumns(std::vector<TColumn> columns) {
  columns_ = std::move(columns);
  Reload();
}

db::TDataSet* TDBGrid::Data() const {
  db::TDataSet* ds = source_ ? source_->DataSet() : nullptr;
  return ds && ds->Active() ? ds : nullptr;
}

db::TField* TDBGrid::FieldOf(int col) const {
  db::TDataSet* ds = Data();
  if (!ds || col < 1 || col > ColumnCount()) return nullptr;
  // Column 1 is shown_[0], because column 0 is the indicator.
  return ds->FindField(shown_[static_cast<size_t>(col - 1)].FieldName);
}

db::TField* TDBGrid::SelectedField() const { return FieldOf(Col()); }

void TDBGrid::DataEvent(db::TDataEvent event) {
  if (reading_) return;
  switch (event) {
    case db::deFieldChange:
    case db::deRecordChange:
      ReadCurrentRow();
      break;
    case db::deDataSetScroll:
      SyncRow();
      break;
    case db::deUpdateRecord:
      UpdateData();
      break;
    case db::deUpdateState: {
      db::TDataSet* ds = Data();
      // A new row appears at the end; a cancelled or posted one goes.
      if (!ds || ds->State() == db::dsInsert || ds->State() == db::dsBrowse) Reload();
      break;
    }
    default:
      Reload();
  }
}

// The grid row of the current record, counted from 1. A record being inserted takes the last row,
// which Reload has added for it; a RecNo below 1 gives row 1.
int TDBGrid::CurrentDataRow() const {
  db::TDataSet* ds = Data();
  if (!ds) return 1;
  if (ds->State() == db::dsInsert) return static_cast<int>(rows_.size());
  return static_cast<int>(std::max<int64_t>(ds->RecNo(), 1));
}

void TDBGrid::Reload() {
  editPending_ = false;
  db::TDataSet* ds = Data();
  shown_.clear();
  rows_.clear();
  if (ds) {
    int charWidth = std::max(Canvas().TextWidth("0"), 1);
    auto widthOf = [&](const db::TField& f, const std::string& title) {
      // With no DisplayWidth, a Size of 20, the title "Name" and 7-pixel characters, this gives 20
      // characters and a width of 20 * 7 + 4 = 144.
      int chars = f.DisplayWidth > 0 ? f.DisplayWidth : std::max<int>(std::max(f.Size, 6), static_cast<int>(title.size()));
      return chars * charWidth + 4;
    };
    if (columns_.empty()) {
      for (int i = 0; i < ds->FieldCount(); ++i) {
        const db::TField& f = ds->Fields(i);
        shown_.push_back({f.FieldName, f.GetDisplayLabel(), widthOf(f, f.GetDisplayLabel())});
      }
    } else {
      // Copied by value: default titles and widths go into shown_ alone, so columns_ keeps what
      // the caller set and the defaults are worked out again on each Reload.
      for (TColumn c : columns_) {
        if (db::TField* f = ds->FindField(c.FieldName)) {
          if (c.Title.empty()) c.Title = f->GetDisplayLabel();
          if (c.Width <= 0) c.Width = widthOf(*f, c.Title);
        }
        // A column whose field is not found is still shown, with empty cells.
        shown_.push_back(c);
      }
    }
    // Walking the records can raise data events, and DataEvent would answer them with another
    // Reload inside this one.
    reading_ = true;
    auto readRow = [&] {
      std::vector<std::string> row;
      for (const TColumn& c : shown_) {
        db::TField* f = ds->FindField(c.FieldName);
        row.push_back(f ? f->AsString() : std::string());
      }
      rows_.push_back(std::move(row));
    };
    try {
      if (ds->State() == db::dsBrowse) {
        // Every row, read without moving the data set for its other followers.
        db::TBookmark mark = ds->GetBookmark();
        ds->DisableControls();
        ds->First();
        while (!ds->Eof()) {
          readRow();
          ds->Next();
        }
        // EnableControls comes after the return to the mark, and reading_ is still set, so the
        // grid ignores events raised by either.
        if (ds->BookmarkValid(mark)) ds->GotoBookmark(mark);
        ds->EnableControls();
      } else {
        // A row being edited or inserted is not left: the rows shown stay,
        // the current one is read again.
        rows_.clear();
        int64_t count = ds->RecordCount();
        rows_.resize(static_cast<size_t>(count), std::vector<std::string>(shown_.size()));
        // The new record gets a row after the counted ones: with a RecordCount of 5 it is row 6,
        // which CurrentDataRow finds as rows_.size().
        if (ds->State() == db::dsInsert) rows_.emplace_back(shown_.size());
      }
    } catch (...) {
      reading_ = false;
      throw;
    }
    reading_ = false;
    if (ds->State() != db::dsBrowse) {
      // Only the current row was read; the others come with the next browse.
      ReadCurrentRow();
    }
  }
  // While this is set SelectCell accepts a cell at once, so resizing and refocusing cannot post
  // the record or move the data set.
  syncing_ = true;
  SetColCount(std::max(static_cast<int>(shown_.size()) + 1, 2));
  // One more than the data rows, for the titles, and at least 2, so an empty data set still leaves
  // one blank row below them.
  SetRowCount(std::max(static_cast<int>(rows_.size()) + 1, 2));
  SetFixedCols(1);
  SetFixedRows(1);
  SetColWidths(0, kIndicatorWidth);
  for (size_t i = 0; i < shown_.size(); ++i) SetColWidths(static_cast<int>(i) + 1, shown_[i].Width);
  // Comes after the counts are set, since the target row must exist by then.
  FocusCell(Col(), CurrentDataRow(), true);
  syncing_ = false;
  Invalidate();
}

void TDBGrid::ReadCurrentRow() {
  db::TDataSet* ds = Data();
  if (!ds) return;
  int row = CurrentDataRow();
  if (row < 1 || row > static_cast<int>(rows_.size())) return;
  auto& cells = rows_[static_cast<size_t>(row - 1)];
  cells.resize(shown_.size());
  for (size_t i = 0; i < shown_.size(); ++i) {
    db::TField* f = ds->FindField(shown_[i].FieldName);
    cells[i] = f ? f->AsString() : std::string();
  }
  // An open editor with pending text is left alone, or the user's typing would be overwritten by
  // the field's value.
  if (row == Row() && EditorShowing() && !editPending_) UpdateEditor();
  Invalidate();
}

void TDBGrid::SyncRow() {
  syncing_ = true;
  FocusCell(Col(), CurrentDataRow(), true);
  syncing_ = false;
  Invalidate();
}

void TDBGrid::UpdateData() {
  if (!editPending_) return;
  // Cleared before the write, so a nested call caused by SetAsString finds nothing to do. The text
  // goes to the field of the current column, so this must run before the selection moves.
  editPending_ = false;
  if (db::TField* f = FieldOf(Col())) f->SetAsString(editText_);
}

// Decides whether the selection may move, and moves the data set along with it. Returning false
// keeps the old cell.
bool TDBGrid::SelectCell(int col, int row) {
  if (syncing_) return true;
  db::TDataSet* ds = Data();
  UpdateData();
  if (col != Col() && OnColExit) OnColExit(this);
  if (!ds || row == Row()) return true;
  // Leaving the row posts it; the data set then moves to the row chosen.
  ds->CheckBrowseMode();
  // Checked after CheckBrowseMode, which can change the number of records. It also refuses the
  // blank row shown for an empty data set.
  if (row > ds->RecordCount()) return false;
  // MoveBy is relative: from record 3 to row 7 it moves by 4. The check that follows refuses the
  // cell if the data set stopped elsewhere.
  ds->MoveBy(row - ds->RecNo());
  return ds->RecNo() == row;
}

void TDBGrid::Click() {
  // lastCol_ makes OnColEnter fire once per change of column, not on each click.
  if (Col() != lastCol_) {
    lastCol_ = Col();
    if (OnColEnter) OnColEnter(this);
  }
  TCustomGrid::Click();
}

std::string TDBGrid::GetEditText(int col, int row) {
  // Cells outside the copy, such as the blank row of an empty data set, read as empty text.
  if (row < 1 || row > static_cast<int>(rows_.size()) || col < 1 || col > ColumnCount()) return {};
  return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
}

void TDBGrid::SetEditText(int col, int row, const std::string& value) {
  db::TDataSet* ds = Data();
  db::TField* f = FieldOf(col);
  if (!ds || !f || ReadOnly || f->ReadOnly || !ds->CanModify()) {
    // Refused input: the editor is loaded again, which discards what was typed.
    UpdateEditor();
    return;
  }
  // Opens the row before the text is marked pending, so nothing is left waiting if Edit throws.
  if (ds->State() == db::dsBrowse) ds->Edit();
  editPending_ = true;
  editText_ = value;
  if (row >= 1 && row <= static_cast<int>(rows_.size())) rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)] = value;
  TCustomGrid::SetEditText(col, row, value);
}

void TDBGrid::KeyDown(uint16_t& key, TShiftState shift) {
  TWinControl::KeyDown(key, shift);
  // A handler that sets the key to 0 has consumed it.
  if (!key) return;
  db::TDataSet* ds = Data();
  bool ctrl = shift & ssCtrl;
  if (ds && !ReadOnly) {
    if (key == VK_INSERT && !(shift & (ssCtrl | ssShift | ssAlt))) {
      ds->Insert();
      key = 0;
      return;
    }
    if (key == VK_DELETE && ctrl) {
      // Text typed into a record that is about to go must not be written to a field afterwards.
      editPending_ = false;
      if (ds->State() == db::dsInsert) ds->Cancel();
      else if (!ds->IsEmpty()) ds->Delete();
      key = 0;
      return;
    }
    // Down on the last row starts a new record, but only from browse state, so repeated presses do
    // not stack up empty ones.
    if (key == VK_DOWN && !ctrl && ds->State() == db::dsBrowse && Row() == RowCount() - 1) {
      ds->Append();
      key = 0;
      return;
    }
  }
  // Stands outside the ReadOnly test, so Escape cancels in a read-only grid too.
  if (key == VK_ESCAPE && ds && ds->State() != db::dsBrowse) {
    editPending_ = false;
    ds->Cancel();
    key = 0;
    return;
  }
  NavigateKey(key, shift);
}

void TDBGrid::KeyPress(char& key) {
  if (key == '\r') {
    TWinControl::KeyPress(key);
    if (!key) return;
    UpdateData();
    // Return moves one column to the right and stays put in the last one.
    if (Col() < ColCount() - 1) SetCol(Col() + 1);
    key = 0;
    return;
  }
  TCustomGrid::KeyPress(key);
}

bool TDBGrid::WidgetEvent(QEvent* event) {
  bool r = TCustomGrid::WidgetEvent(event);
  if (event->type() == QEvent::MouseButtonRelease && OnCellClick) ui::Guarded(this, [this] { OnCellClick(this); });
  return r;
}

void TDBGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas& c = Canvas();
  if (DefaultDrawing) {
    c.Brush().SetStyle(bsClear);
    if (row == 0 && col > 0 && col <= ColumnCount()) {
      c.TextOut(rect.Left + 2, rect.Top + 2, shown_[static_cast<size_t>(col - 1)].Title);
    } else if (col == 0 && row == Row() && row > 0) {
      // The current row's mark: an arrow, or an asterisk for a new row.
      db::TDataSet* ds = Data();
      c.Brush().SetStyle(bsSolid);
      c.Brush().SetColor(clBlack);
      c.Pen().SetColor(clBlack);
      int cy = (rect.Top + rect.Bottom) / 2;
      if (ds && ds->State() == db::dsInsert) {
        c.Brush().SetStyle(bsClear);
        c.TextOut(rect.Left + 1, rect.Top + 2, "*");
      } else {
        // An arrowhead pointing right: for a cell from 20 to 38, cy is 29 and the corners lie at
        // heights 25, 29 and 33.
        c.Polygon({{rect.Left + 3, cy - 4}, {rect.Left + 7, cy}, {rect.Left + 3, cy + 4}});
      }
    } else if (row > 0 && col > 0) {
      c.TextOut(rect.Left + 2, rect.Top + 2, GetEditText(col, row));
    }
    // Undoes the clear style set above before the inherited drawing runs.
    c.Brush().SetStyle(bsSolid);
  }
  TCustomGrid::DrawCell(col, row, rect, state);
}
