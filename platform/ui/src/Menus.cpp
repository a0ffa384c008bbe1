/*
 * Keeps menus as a tree of items, each with one Qt action that shows it. The setters change the
 * item's own fields and ApplyState copies them to the action; changes to the tree end in Rebuild,
 * which refills the item's QMenu or, at the root of a main menu, the rows of menu bars. A trigger
 * of the Qt action comes back through Click to OnClick or to the linked action. A parent deletes
 * its children, and an item being destroyed takes itself out of its parent.
 */
#include "ui/Menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

#include "QtBridge.h"
#include "rtl/Text.h"
#include "ui/ActnList.h"
#include "ui/Forms.h"

using namespace ui::detail;

namespace {


std::string KeyName(uint16_t vk) {
  // The codes of the letters and digits equal their characters.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
  switch (vk) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    default: return {};
  }
}

// A caption compared without its accelerator marks.
std::string PlainCaption(const std::string& caption) {
  // Doubled marks go as well; Find passes both sides of its comparison through here, so they still
  // match.
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

}  // namespace

// The low byte is the key and the bits above it the modifiers: scShift | scCtrl | VK_F5 gives
// "Shift+Ctrl+F5". A key without a name gives an empty text, not the bare modifiers.
std::string ShortCutToText(TShortCut sc) {
  std::string name = KeyName(sc & 0xFF);
  if (name.empty()) return {};
  std::string out;
  if (sc & scShift) out += "Shift+";
  if (sc & scCtrl) out += "Ctrl+";
  if (sc & scAlt) out += "Alt+";
  return out + name;
}

// ---------------------------------------------------------------------------
// TMenuItem

const TClassInfo& TMenuItem::StaticClass() { return rtl::PlainClassInfo<TMenuItem>("TMenuItem", TComponent::StaticClass(), "Menus"); }

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
  action_ = new QAction;
  QObject::connect(action_, &QAction::triggered, action_, [this] { ui::Guarded(this, [this] { Click(); }); });
}

TMenuItem::~TMenuItem() {
  SetAction(nullptr);
  if (parent_) parent_->Remove(this);
  while (!items_.empty()) delete items_.back();
  // The children go first: the destructor of each calls Remove on this item, which shortens items_
  // and runs Rebuild, and that still needs menu_ and action_.
  delete menu_;
  delete action_;
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  ApplyState();
}

void TMenuItem::SetShortCut(TShortCut sc) {
  shortcut_ = sc;
  ApplyState();
}

void TMenuItem::SetChecked(bool v) {
  checked_ = v;
  ApplyState();
}

void TMenuItem::SetEnabled(bool v) {
  enabled_ = v;
  ApplyState();
}

void TMenuItem::SetVisible(bool v) {
  visible_ = v;
  ApplyState();
}

void TMenuItem::ApplyState() {
  action_->setSeparator(IsLine());
  action_->setText(ToQ(caption_));
  if (shortcut_) {
    int key = QtKey(shortcut_ & 0xFF);
    Qt::KeyboardModifiers mods;
    if (shortcut_ & scShift) mods |= Qt::ShiftModifier;
    if (shortcut_ & scCtrl) mods |= Qt::ControlModifier;
    if (shortcut_ & scAlt) mods |= Qt::AltModifier;
    action_->setShortcut(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(key))));
  } else {
    action_->setShortcut(QKeySequence());
  }
  // The action is made checkable before setChecked and is not made uncheckable again, so an item
  // once checked goes on toggling when clicked; Click sets the mark back.
  if (checked_ || RadioItem) action_->setCheckable(true);
  action_->setChecked(checked_);
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->parent_) item->parent_->Remove(item);
  // Clamped after the removal, which may have shortened this very list: Add of an item already
  // among three children passes 3, two remain, and the item goes to the end.
  index = std::clamp(index, 0, Count());
  items_.insert(items_.begin() + index, item);
  item->parent_ = this;
  Rebuild();
}

// Unlinks the item without deleting it, so whoever removes it must keep or delete it. An item that
// is not a child is ignored.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  Rebuild();
}

void TMenuItem::Clear() {
  while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Looks at the direct children only and returns the first match.
TMenuItem* TMenuItem::Find(std::string_view caption) const {
  std::string wanted = PlainCaption(std::string(caption));
  for (TMenuItem* i : items_)
    if (rtl::AnsiSameText(PlainCaption(i->caption_), wanted)) return i;
  return nullptr;
}

void TMenuItem::Click() {
  // A checkable Qt action toggles itself; the item's state stays what code sets.
  action_->setChecked(checked_);
  if (OnClick) OnClick(this);
  else if (linked_) linked_->Execute();
}

// Unlinking with nullptr leaves the caption, state and shortcut as they were last copied from the
// action.
void TMenuItem::SetAction(TAction* action) {
  if (linked_ == action) return;
  if (linked_) linked_->RemoveClient(this);
  linked_ = action;
  if (linked_) {
    linked_->AddClient(this);
    ActionChanged();
  }
}

void TMenuItem::ActionChanged() {
  if (!linked_) return;
  caption_ = linked_->Caption();
  shortcut_ = linked_->ShortCut();
  enabled_ = linked_->Enabled();
  checked_ = linked_->Checked();
  visible_ = linked_->Visible();
  Hint = linked_->Hint();
  ApplyState();
}

void TMenuItem::Rebuild() {
  if (mainMenu_) {
    mainMenu_->Rebuild();
    return;
  }
  // An item that lost its last child becomes a plain command again. A root has no parent and keeps
  // an empty QMenu, so TPopupMenu::Menu has one to return.
  if (items_.empty() && parent_) {
    if (menu_) {
      action_->setMenu(nullptr);
      delete menu_;
      menu_ = nullptr;
    }
    return;
  }
  if (!menu_) {
    menu_ = new QMenu;
    if (parent_ || !mainMenu_) action_->setMenu(menu_);
  }
  // QMenu::clear deletes only actions the menu owns; these have no parent and belong to their
  // items.
  menu_->clear();
  for (TMenuItem* c : items_) menu_->addAction(c->action_);
}

// ---------------------------------------------------------------------------
// Menus

const TClassInfo& TMenu::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TMenu>("TMenu", &TComponent::StaticClass(), "Menus").noConstructor();
  return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(new TMenuItem(nullptr)) {}

TMenu::~TMenu() { delete items_; }

const TClassInfo& TMainMenu::StaticClass() { return rtl::PlainClassInfo<TMainMenu>("TMainMenu", TMenu::StaticClass(), "Menus"); }

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {
  bar_ = new QWidget;
  auto* layout = new QVBoxLayout(bar_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  bar_->hide();
  // Set before the first Rebuild, which by this pointer goes to the bars instead of making a
  // QMenu.
  items_->mainMenu_ = this;
  Rebuild();
}

TMainMenu::~TMainMenu() {
  // Deleted here and not left to TMenu: each child removed on the way runs TMainMenu::Rebuild,
  // which needs the bars and items_. The nullptr makes the delete in the base destructor do
  // nothing.
  delete items_;
  items_ = nullptr;
  delete bar_;
}

int TMainMenu::Lines() const {
  int lines = 1;
  // Counts from the second item, as Rebuild does, so a Break on the first opens no empty line;
  // Breaks on the third and fifth of five items give 3 lines.
  for (int i = 1; i < items_->Count(); ++i) lines += items_->Items(i)->Break ? 1 : 0;
  return lines;
}

QWidget* TMainMenu::LineBar(int line) const { return lines_.at(static_cast<size_t>(line)); }

void TMainMenu::Rebuild() {
  // One Qt menu bar per line of the bar; an item with Break opens the next.
  const size_t wanted = static_cast<size_t>(Lines());
  while (lines_.size() > wanted) {
    delete lines_.back();
    lines_.pop_back();
  }
  while (lines_.size() < wanted) {
    auto* line = new QMenuBar(bar_);
    bar_->layout()->addWidget(line);
    lines_.push_back(line);
  }
  for (QWidget* line : lines_) static_cast<QMenuBar*>(line)->clear();
  size_t line = 0;
  for (int i = 0; i < items_->Count(); ++i) {
    if (i > 0 && items_->Items(i)->Break) ++line;
    static_cast<QMenuBar*>(lines_[line])->addAction(items_->Items(i)->QtAction());
  }
}

const TClassInfo& TPopupMenu::StaticClass() { return rtl::PlainClassInfo<TPopupMenu>("TPopupMenu", TMenu::StaticClass(), "Menus"); }

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) { items_->Rebuild(); }

QMenu* TPopupMenu::Menu() const { return items_->SubMenu(); }

void TPopupMenu::Popup(int x, int y) {
  // The handler may change the items, so the menu is filled after it. The popup call below returns
  // at once, without waiting for a choice.
  if (OnPopup) ui::Guarded(this, [this] { OnPopup(this); });
  items_->Rebuild();
  Menu()->popup(QPoint(x, y));
}

void TPopupMenu::CloseMenu() { Menu()->hide(); }
