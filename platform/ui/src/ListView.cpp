// List views: one model of rows shown by a Qt list view (icon and list
// styles) or a Qt tree view with a header (report style); the two views share
// the model and its selection, so switching the style keeps items, order,
// data and selection.
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

#include "QtBridge.h"
#include "ViewportHost.h"
#include "ui/ComCtrls.h"
#include "ui/ImgList.h"

using namespace ui::detail;

template <>
struct rtl::EnumNames<TViewStyle> {
  static const std::vector<std::string>& Names() {
    static const std::vector<std::string> n{"vsIcon", "vsSmallIcon", "vsList", "vsReport"};
    return n;
  }
};

// Holds the Qt side of the list view. Both views show the one model, and row n of the model stands
// for items_[n] throughout, which is why the code below can add, delete and look up by plain row
// numbers.
struct TListView::Impl {
  QStandardItemModel* model = nullptr;
  QItemSelectionModel* selection = nullptr;
  QListView* list = nullptr;
  QTreeView* report = nullptr;
  QStackedLayout* stack = nullptr;
  int updating = 0;
};

// ---------------------------------------------------------------------------
// TListItem

int TListItem::Index() const {
  // The position is searched for, not stored, so a deletion needs no renumbering; the price is a
  // linear walk on each Apply. An item that is not in the list gives -1, and the item's methods
  // then leave the model alone.
  const auto& items = view_->items_.items_;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) return static_cast<int>(i);
  return -1;
}

void TListItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  Apply();
}

void TListItem::SetImageIndex(int index) {
  imageIndex_ = index;
  Apply();
}

void TListItem::AddSubItem(const std::string& text) {
  subItems_.push_back(text);
  Apply();
}

void TListItem::SetSubItem(int index, const std::string& text) {
  subItems_.at(index) = text;
  Apply();
}

void TListItem::ClearSubItems() {
  subItems_.clear();
  Apply();
}

bool TListItem::Selected() const {
  int row = Index();
  return row >= 0 && view_->impl_->selection->isRowSelected(row, QModelIndex());
}

void TListItem::SetSelected(bool v) {
  int row = Index();
  if (row < 0) return;
  auto flags = (v ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
  // The selection mode of the views binds only mouse and keyboard, not the shared selection model,
  // so single selection has to clear the other rows here.
  if (v && !view_->multiSelect_) flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  QModelIndex index = view_->impl_->model->index(row, 0);
  view_->impl_->selection->select(index, flags);
  // The current row follows for the keyboard, and NoUpdate keeps that move from changing the
  // selection just made.
  if (v) view_->impl_->selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

namespace {

// An icon's caption is often one long word ("ObjectClasses") that the view
// cannot wrap: the grid widens to hold the widest caption whole.
void WidenIconGrid(QListView* list, const QString& caption) {
  const int width = QFontMetrics(list->font()).horizontalAdvance(caption) + 8;
  // The grid only grows here: a caption 100 pixels wide needs 108 and widens the initial 76, and a
  // shorter one later leaves it at 108. ApplyStyle sets it back to 76 before measuring again.
  if (width > list->gridSize().width()) list->setGridSize(QSize(width, list->gridSize().height()));
}

}  // namespace

// Writes the whole row anew from the item's fields, so the setters need not track what changed.
// Columns are added when the item needs them and not taken away: a caption with two sub-items
// needs three.
void TListItem::Apply() {
  int row = Index();
  if (row < 0) return;
  QStandardItemModel* model = view_->impl_->model;
  if (model->columnCount() < 1 + static_cast<int>(subItems_.size()))
    model->setColumnCount(1 + static_cast<int>(subItems_.size()));
  QStandardItem* first = model->item(row, 0);
  first->setText(ToQ(caption_));
  if (view_->viewStyle_ == TViewStyle::vsIcon) WidenIconGrid(view_->impl_->list, first->text());
  TImageList* images = view_->viewStyle_ == TViewStyle::vsIcon ? view_->largeImages_ : view_->smallImages_;
  const QPixmap& pm = images ? images->Pixmap(imageIndex_) : QPixmap();
  first->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
  // Column c shows sub-item c - 1. The loop runs over the model's columns, not the item's
  // sub-items, so that cells left over after ClearSubItems are blanked; with one sub-item and four
  // columns, columns 2 and 3 get empty text.
  for (int c = 1; c < model->columnCount(); ++c) {
    std::string text = c - 1 < static_cast<int>(subItems_.size()) ? subItems_[c - 1] : std::string();
    if (!model->item(row, c)) {
      auto* cell = new QStandardItem();
      cell->setEditable(false);
      model->setItem(row, c, cell);
    }
    model->item(row, c)->setText(ToQ(text));
  }
}

// ---------------------------------------------------------------------------
// TListItems

TListItem* TListItems::Add() {
  // The item and its model row both go to the end, which keeps their numbers equal. The list keeps
  // ownership; the pointer returned stays good until Delete or Clear takes the item.
  items_.push_back(std::unique_ptr<TListItem>(new TListItem(view_)));
  auto* first = new QStandardItem();
  first->setEditable(false);
  view_->impl_->model->appendRow(first);
  return items_.back().get();
}

void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // The model row goes first: removing a selected row makes the selection report it as deselected,
  // and ItemOfRow must still find the item at that row. Were the item erased first, the handler
  // would get its neighbour.
  view_->impl_->model->removeRow(index);
  items_.erase(items_.begin() + index);
}

void TListItems::Clear() {
  view_->impl_->model->removeRows(0, view_->impl_->model->rowCount());
  items_.clear();
}

// Calls may nest: Begin, Begin, End, End counts 1, 2, 1, 0, and only the first and the last touch
// the widget. An EndUpdate without its BeginUpdate is ignored.
void TListItems::BeginUpdate() {
  if (view_->impl_->updating++ == 0) view_->Widget()->setUpdatesEnabled(false);
}

void TListItems::EndUpdate() {
  if (view_->impl_->updating > 0 && --view_->impl_->updating == 0) view_->Widget()->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// TListView

const TClassInfo& TListView::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TListView>("TListView", &TWinControl::StaticClass(), "ComCtrls")
                                     .prop("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect)
                                     .prop("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle);
  return info;
}

TListView::TListView(TComponent* owner) : TWinControl(owner), items_(this), impl_(std::make_unique<Impl>()) {
  auto* w = new Host<QWidget>(this);
  impl_->model = new QStandardItemModel(0, 1, w);
  impl_->list = new ViewportHost<QListView>(this);
  impl_->report = new ViewportHost<QTreeView>(this);
  impl_->list->setModel(impl_->model);
  impl_->report->setModel(impl_->model);
  // setModel gives each view a selection model of its own, so the shared one has to be put in
  // after it.
  impl_->selection = new QItemSelectionModel(impl_->model, w);
  impl_->list->setSelectionModel(impl_->selection);
  impl_->report->setSelectionModel(impl_->selection);
  impl_->report->setRootIsDecorated(false);
  impl_->report->setUniformRowHeights(true);
  impl_->report->header()->setStretchLastSection(false);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(impl_->list), static_cast<QAbstractItemView*>(impl_->report)}) {
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  impl_->stack = new QStackedLayout(w);
  impl_->stack->setContentsMargins(0, 0, 0, 0);
  impl_->stack->addWidget(impl_->list);
  impl_->stack->addWidget(impl_->report);
  // With whole rows selected the signal lists an index per column, and the test for column 0
  // leaves one call per row. Rows that lost the selection are reported first: moving from row 2 to
  // row 5 calls OnSelectItem with false for 2, then with true for 5.
  QObject::connect(impl_->selection, &QItemSelectionModel::selectionChanged, w,
                   [this](const QItemSelection& on, const QItemSelection& off) {
                     if (!OnSelectItem) return;
                     for (const QModelIndex& i : off.indexes())
                       if (i.column() == 0)
                         if (TListItem* item = ItemOfRow(i.row()))
                           ui::Guarded(this, [&] { OnSelectItem(this, item, false); });
                     for (const QModelIndex& i : on.indexes())
                       if (i.column() == 0)
                         if (TListItem* item = ItemOfRow(i.row()))
                           ui::Guarded(this, [&] { OnSelectItem(this, item, true); });
                   });
  AttachWidget(w);
  ApplyStyle();
  SetBounds(0, 0, 250, 150);
}

TListView::~TListView() {
  // Clearing the items deselects rows, and the handler must not be called for a list view half
  // destroyed.
  OnSelectItem = nullptr;
  // The views go with the widget; the items first, while the model is there.
  items_.Clear();
  delete impl_->list;
  delete impl_->report;
}

TListItem* TListView::ItemOfRow(int row) const {
  return row >= 0 && row < items_.Count() ? items_.Item(row) : nullptr;
}

void TListView::SetViewStyle(TViewStyle style) {
  viewStyle_ = style;
  ApplyStyle();
}

void TListView::ApplyStyle() {
  QListView* list = impl_->list;
  switch (viewStyle_) {
    case TViewStyle::vsIcon:
      // A property of QListView once set explicitly keeps its value through setViewMode, so the
      // list styles set flow, wrapping and grid themselves instead of counting on the mode's
      // defaults.
      list->setViewMode(QListView::IconMode);
      list->setFlow(QListView::LeftToRight);
      list->setWrapping(true);
      list->setMovement(QListView::Static);
      list->setResizeMode(QListView::Adjust);
      list->setGridSize(QSize(76, 56));
      for (int row = 0; row < impl_->model->rowCount(); ++row) WidenIconGrid(list, impl_->model->item(row, 0)->text());
      impl_->stack->setCurrentWidget(list);
      break;
    case TViewStyle::vsSmallIcon:
    case TViewStyle::vsList:
      list->setViewMode(QListView::ListMode);
      list->setFlow(viewStyle_ == TViewStyle::vsList ? QListView::TopToBottom : QListView::LeftToRight);
      list->setWrapping(true);
      list->setResizeMode(QListView::Adjust);
      // An invalid size turns the grid off, and items take their own widths; IconCellWidth then
      // returns -1.
      list->setGridSize(QSize());
      impl_->stack->setCurrentWidget(list);
      break;
    case TViewStyle::vsReport:
      impl_->stack->setCurrentWidget(impl_->report);
      break;
  }
  // Apply chooses the image list by viewStyle_, so the items' icons have to be set again after a
  // switch.
  ApplyIcons();
  ApplyColumns();
}

void TListView::ApplyIcons() {
  TImageList* images = viewStyle_ == TViewStyle::vsIcon ? largeImages_ : smallImages_;
  QSize size = images ? QSize(images->Width(), images->Height()) : QSize(16, 16);
  impl_->list->setIconSize(size);
  impl_->report->setIconSize(smallImages_ ? QSize(smallImages_->Width(), smallImages_->Height()) : QSize(16, 16));
  for (const auto& item : items_.items_) item->Apply();
}

void TListView::AddColumn(const std::string& caption, int width) {
  columns_.push_back({caption, width});
  ApplyColumns();
}

void TListView::SetColumnWidth(int index, int width) {
  columns_.at(index).Width = width;
  ApplyColumns();
}

void TListView::ClearColumns() {
  columns_.clear();
  ApplyColumns();
}

// Gives the caption's width in the header's own font plus 16 pixels. ApplyColumns uses it for a
// column whose width is negative.
int TListView::HeaderTextWidth(int index) const {
  QFontMetrics fm(impl_->report->header()->font());
  return fm.horizontalAdvance(ToQ(columns_.at(index).Caption)) + 16;
}

int TListView::IconCellWidth() const { return impl_->list->gridSize().width(); }

void TListView::ApplyColumns() {
  QStandardItemModel* model = impl_->model;
  int count = std::max<int>(1, static_cast<int>(columns_.size()));
  // The model needs a column for each sub-item even where no header was defined: with two defined
  // columns and an item with three sub-items it has four, and columns 2 and 3 are hidden below.
  // Column 0 holds the captions and stays shown.
  for (const auto& item : items_.items_) count = std::max(count, 1 + item->SubItemCount());
  if (model->columnCount() < count) model->setColumnCount(count);
  impl_->report->setHeaderHidden(columns_.empty());
  for (int c = 0; c < model->columnCount(); ++c) {
    bool shown = c < static_cast<int>(columns_.size());
    model->setHeaderData(c, Qt::Horizontal, shown ? ToQ(columns_[c].Caption) : QString());
    impl_->report->setColumnHidden(c, !shown && c > 0);
    if (shown) impl_->report->setColumnWidth(c, columns_[c].Width < 0 ? HeaderTextWidth(c) : columns_[c].Width);
  }
}

TListItem* TListView::Selected() const {
  QModelIndexList rows = impl_->selection->selectedRows();
  if (rows.isEmpty()) return nullptr;
  int first = rows.front().row();
  // selectedRows promises no order, so the topmost row is searched for: rows 7, 3 and 5 give the
  // item of row 3.
  for (const QModelIndex& i : rows) first = std::min(first, i.row());
  return ItemOfRow(first);
}

void TListView::SetSelected(TListItem* item) {
  // The selection is cleared in multi-select mode too, so the item ends up as the only one
  // selected; nullptr just clears. An item already selected is reported as deselected and then as
  // selected.
  impl_->selection->clearSelection();
  if (item) item->SetSelected(true);
}

void TListView::SetMultiSelect(bool v) {
  multiSelect_ = v;
  auto mode = v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  impl_->list->setSelectionMode(mode);
  impl_->report->setSelectionMode(mode);
}

int TListView::SelCount() const { return static_cast<int>(impl_->selection->selectedRows().size()); }

void TListView::SetLargeImages(TImageList* images) {
  largeImages_ = images;
  ApplyIcons();
}

void TListView::SetSmallImages(TImageList* images) {
  smallImages_ = images;
  ApplyIcons();
}
