// Trees on a Qt tree widget. Each node owns its children and stands on one
// Qt item, which carries the node's address for the way back.
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

#include "QtBridge.h"
#include "ViewportHost.h"
#include "ui/ComCtrls.h"
#include "ui/ImgList.h"

using namespace ui::detail;

namespace {

// The node constructor writes the address under this role and NodeOf reads it back, so both must
// use the same value.
constexpr int kNodeRole = Qt::UserRole + 1;

QTreeWidget* TreeOf(const TTreeView* t) { return static_cast<QTreeWidget*>(t->Widget()); }

// A parent goes in before its children, so the order matches the rows of a fully expanded tree
// from top to bottom.
void CollectNode(TTreeNode* node, std::vector<TTreeNode*>& out) {
  out.push_back(node);
  for (int i = 0; i < node->Count(); ++i) CollectNode(node->Item(i), out);
}

// Every node, depth first.
void CollectNodes(const std::vector<std::unique_ptr<TTreeNode>>& nodes, std::vector<TTreeNode*>& out) {
  for (const auto& n : nodes) CollectNode(n.get(), out);
}

}  // namespace

// ---------------------------------------------------------------------------
// TTreeNode

TTreeNode::TTreeNode(TTreeView* tree, TTreeNode* parent) : tree_(tree), parent_(parent) {
  item_ = new QTreeWidgetItem();
  // The address must stay fixed for the item's whole life. It does, because the lists hold nodes
  // through unique_ptr and move only the pointers when they grow.
  item_->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
  item_->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Signals are blocked so that removing the current item does not call back into a node being
// destroyed. Children go first, each deleting its own item; a QTreeWidgetItem deletes any children
// it still has, so the reverse order would free them twice. NodeGone runs while this node's text,
// data and item still exist.
TTreeNode::~TTreeNode() {
  QSignalBlocker block(TreeOf(tree_));
  while (!children_.empty()) children_.pop_back();
  tree_->NodeGone(this);
  delete item_;
}

// A linear search of the sibling list. It gives -1 for a node no longer in that list, as during
// the OnDeletion event that Delete causes.
int TTreeNode::Index() const {
  const auto& list = parent_ ? parent_->children_ : tree_->items_.top_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

int TTreeNode::Level() const { return parent_ ? parent_->Level() + 1 : 0; }

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& list = parent_ ? parent_->children_ : tree_->items_.top_;
  int i = Index();
  // The check for i >= 0 keeps a node already taken out of its list from getting the first entry
  // as its sibling.
  return i >= 0 && i + 1 < static_cast<int>(list.size()) ? list[i + 1].get() : nullptr;
}

void TTreeNode::SetText(const std::string& text) {
  text_ = text;
  item_->setText(0, ToQ(text));
}

void TTreeNode::SetImageIndex(int index) {
  imageIndex_ = index;
  ApplyIcon();
}

void TTreeNode::SetSelectedIndex(int index) {
  selectedIndex_ = index;
  ApplyIcon();
}

// The icon depends on whether the node is the current one, so it must be applied again to both
// nodes when the selection moves; the currentItemChanged handler does that.
void TTreeNode::ApplyIcon() {
  TImageList* images = tree_->Images();
  if (!images) {
    item_->setIcon(0, QIcon());
    return;
  }
  int index = Selected() ? selectedIndex_ : imageIndex_;
  const QPixmap& pm = images->Pixmap(index);
  item_->setIcon(0, pm.isNull() ? QIcon() : QIcon(pm));
}

bool TTreeNode::HasChildren() const { return hasChildren_; }

// The flag is kept apart from the real child list, so a node can show an expand mark before it has
// children and have them added in OnExpanding. Insert sets it, and removing the last child through
// Delete or DeleteChildren clears it.
void TTreeNode::SetHasChildren(bool v) {
  hasChildren_ = v;
  item_->setChildIndicatorPolicy(v ? QTreeWidgetItem::ShowIndicator
                                   : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Asks first, then changes, then reports: OnExpanding or OnCollapsing may clear allow, which
// leaves the node as it was and skips the later event. Setting the present state again raises no
// event.
void TTreeNode::SetExpanded(bool v) {
  if (v == expanded_) return;
  TTreeView* tree = tree_;
  bool allow = true;
  if (v) {
    if (tree->OnExpanding) tree->OnExpanding(tree, this, allow);
    if (!allow) return;
  } else {
    if (tree->OnCollapsing) tree->OnCollapsing(tree, this, allow);
    if (!allow) return;
  }
  expanded_ = v;
  // While quiet_ is set, the itemExpanded and itemCollapsed handlers ignore the change made here;
  // otherwise they would undo it and start over. The former value is put back, not false, so an
  // outer quiet section stays quiet.
  bool quiet = tree->quiet_;
  tree->quiet_ = true;
  item_->setExpanded(v);
  tree->quiet_ = quiet;
  if (v && tree->OnExpanded) tree->OnExpanded(tree, this);
  if (!v && tree->OnCollapsed) tree->OnCollapsed(tree, this);
}

// The node opens before its children are counted, so children added by OnExpanding are expanded as
// well. A refusal does not stop the recursion into children that exist.
void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (int i = 0; i < Count(); ++i) Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  if (recurse)
    for (int i = 0; i < Count(); ++i) Item(i)->Collapse(true);
  SetExpanded(false);
}

bool TTreeNode::Selected() const { return TreeOf(tree_)->currentItem() == item_; }

void TTreeNode::SetSelected(bool v) {
  // Clearing acts only if this node is the current one, so another node's selection is left alone.
  if (v) tree_->SetSelected(this);
  else if (Selected()) tree_->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() { TreeOf(tree_)->scrollToItem(item_); }

// The node is destroyed by this call, so the caller must not use its pointer afterwards.
void TTreeNode::Delete() { tree_->items_.Delete(this); }

void TTreeNode::DeleteChildren() {
  {
    QSignalBlocker block(TreeOf(tree_));
    while (!children_.empty()) children_.pop_back();
  }
  SetHasChildren(false);
}

// ---------------------------------------------------------------------------
// TTreeNodes

int TTreeNodes::Count() const {
  // Nodes of all levels are counted by walking the whole tree. Item does the same walk on each
  // call, so a loop over both grows with the square of the node count.
  std::vector<TTreeNode*> all;
  CollectNodes(top_, all);
  return static_cast<int>(all.size());
}

TTreeNode* TTreeNodes::Item(int index) const {
  std::vector<TTreeNode*> all;
  CollectNodes(top_, all);
  // An index out of range throws std::out_of_range; a negative one turns into a huge unsigned
  // value and throws too.
  return all.at(index);
}

TTreeNode* TTreeNodes::GetFirstNode() const { return top_.empty() ? nullptr : top_.front().get(); }

// Appends the node at the end of its level, with a null parent meaning the top level. The owning
// list and the Qt tree are extended together, which keeps their order the same.
TTreeNode* TTreeNodes::Insert(TTreeNode* parent, const std::string& text, TObject* data) {
  auto node = std::unique_ptr<TTreeNode>(new TTreeNode(tree_, parent));
  TTreeNode* n = node.get();
  n->SetText(text);
  n->Data = data;
  if (parent) {
    parent->children_.push_back(std::move(node));
    parent->item_->addChild(n->item_);
    parent->SetHasChildren(true);
    // Qt shows a new child under an expanded parent; the parent's state stays ours.
    parent->item_->setExpanded(parent->expanded_);
  } else {
    top_.push_back(std::move(node));
    TreeOf(tree_)->addTopLevelItem(n->item_);
  }
  n->ApplyIcon();
  return n;
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }

// The sibling only tells which parent to use. The new node goes to the end of that level, not next
// to the sibling.
TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, TObject* data) {
  return Insert(sibling ? sibling->parent_ : nullptr, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) { return AddChildObject(parent, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, TObject* data) {
  return Insert(parent, text, data);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  TTreeNode* parent = node->parent_;
  auto& list = parent ? parent->children_ : top_;
  auto it = std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; });
  if (it == list.end()) return;
  // The node leaves the list before it is destroyed, so OnDeletion handlers find a complete
  // sibling list without it.
  std::unique_ptr<TTreeNode> gone = std::move(*it);
  list.erase(it);
  gone.reset();
  if (parent && parent->children_.empty()) parent->SetHasChildren(false);
}

void TTreeNodes::Clear() {
  QSignalBlocker block(TreeOf(tree_));
  while (!top_.empty()) top_.pop_back();
}

// Calls nest through updating_: after two BeginUpdate calls the first EndUpdate lowers it from 2
// to 1 and painting stays off until the second. A surplus EndUpdate does nothing.
void TTreeNodes::BeginUpdate() {
  if (tree_->updating_++ == 0) TreeOf(tree_)->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
  if (tree_->updating_ > 0 && --tree_->updating_ == 0) TreeOf(tree_)->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// TTreeView

const TClassInfo& TTreeView::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTreeView>("TTreeView", &TWinControl::StaticClass(), "ComCtrls")
                                     .prop("Indent", &TTreeView::Indent, &TTreeView::SetIndent)
                                     .field("ReadOnly", &TTreeView::ReadOnly);
  return info;
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(this) {
  auto* w = new ViewportHost<QTreeWidget>(this);
  w->setColumnCount(1);
  w->setHeaderHidden(true);
  w->setRootIsDecorated(true);
  w->setUniformRowHeights(true);
  w->setExpandsOnDoubleClick(false);
  // Qt has already opened the item when this signal arrives. It is folded back quietly, and
  // SetExpanded then opens it again if OnExpanding allows, so a refused item ends up closed.
  QObject::connect(w, &QTreeWidget::itemExpanded, w, [this](QTreeWidgetItem* item) {
    if (quiet_) return;
    TTreeNode* node = NodeOf(item);
    if (!node) return;
    // The user's expand goes through the node, whose handlers may refuse it.
    quiet_ = true;
    item->setExpanded(false);
    quiet_ = false;
    ui::Guarded(this, [&] { node->SetExpanded(true); });
  });
  QObject::connect(w, &QTreeWidget::itemCollapsed, w, [this](QTreeWidgetItem* item) {
    if (quiet_) return;
    TTreeNode* node = NodeOf(item);
    if (!node) return;
    quiet_ = true;
    item->setExpanded(true);
    quiet_ = false;
    ui::Guarded(this, [&] { node->SetExpanded(false); });
  });
  // Either item may be null. The current item has already changed here, so the old node gets its
  // normal icon and the new one its selected icon. Changes made in code through SetSelected arrive
  // here too and raise OnChange.
  QObject::connect(w, &QTreeWidget::currentItemChanged, w, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (TTreeNode* old = NodeOf(before)) old->ApplyIcon();
    TTreeNode* node = NodeOf(now);
    if (node) node->ApplyIcon();
    selected_ = node;
    if (OnChange) ui::Guarded(this, [&] { OnChange(this, node); });
  });
  AttachWidget(w);
  SetBounds(0, 0, 121, 97);
}

// The handlers are dropped first so that no event reaches user code during teardown. The nodes
// must go now, while the Qt widget still exists, because their destructors use it.
TTreeView::~TTreeView() {
  OnChange = nullptr;
  OnDeletion = nullptr;
  items_.Clear();
}

TTreeNode* TTreeView::NodeOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  return reinterpret_cast<TTreeNode*>(item->data(0, kNodeRole).value<quintptr>());
}

// Called from the node's destructor, so the pointer is still usable inside OnDeletion but not
// after it. Resetting selected_ keeps it from pointing at a destroyed node.
void TTreeView::NodeGone(TTreeNode* node) {
  if (selected_ == node) selected_ = nullptr;
  if (OnDeletion) ui::Guarded(this, [&] { OnDeletion(this, node); });
}

TTreeNode* TTreeView::Selected() const { return NodeOf(TreeOf(this)->currentItem()); }

void TTreeView::SetSelected(TTreeNode* node) { TreeOf(this)->setCurrentItem(node ? node->item_ : nullptr); }

int TTreeView::Indent() const { return TreeOf(this)->indentation(); }

void TTreeView::SetIndent(int v) { TreeOf(this)->setIndentation(v); }

// Nodes at every depth get their icon again, and a null list clears them. The icon size is left
// unchanged in that case.
void TTreeView::SetImages(TImageList* images) {
  images_ = images;
  if (images) TreeOf(this)->setIconSize(QSize(images->Width(), images->Height()));
  std::vector<TTreeNode*> all;
  CollectNodes(items_.top_, all);
  for (TTreeNode* n : all) n->ApplyIcon();
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
  QTreeWidget* w = TreeOf(this);
  // The point is relative to the whole widget, while itemAt expects viewport coordinates. With a
  // frame 1 pixel wide, (10, 10) becomes (9, 9). A point below the last row gives nullptr.
  QPoint p = w->viewport()->mapFrom(w, QPoint(x, y));
  return NodeOf(w->itemAt(p));
}
