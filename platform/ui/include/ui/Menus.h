#pragma once
// Main and popup menus with their items.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/Controls.h"

class QMenu;
class QAction;

// A shortcut as the system writes it: a virtual-key code plus these flags.
using TShortCut = uint16_t;
enum : uint16_t { scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };
constexpr TShortCut ShortCut(uint16_t key, TShiftState shift) {
  return static_cast<TShortCut>(key | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
                                ((shift & ssAlt) ? scAlt : 0));
}
// "Ctrl+O", "Shift+Ctrl+Z", "F9".
std::string ShortCutToText(TShortCut shortcut);

// One item; Caption "-" makes a separator. Items with items open a submenu.
class TMenuItem : public TComponent {
  SX_CLASS(TMenuItem)
 public:
  explicit TMenuItem(TComponent* owner = nullptr);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut shortcut);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  std::string Hint;
  // The item starts a new column of its menu; on a menu bar, a new line of
  // the bar (set it before the item joins the bar, or Rebuild the bar).
  bool Break = false;
  bool RadioItem = false;
  int GroupIndex = 0;
  bool IsLine() const { return caption_ == "-"; }

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  TMenuItem* Parent() const { return parent_; }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  void Remove(TMenuItem* item);
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  // The item (at any depth) of that name, without regard to case.
  TMenuItem* Find(std::string_view caption) const;

  // Runs OnClick as the user's choice would.
  void Click();
  TNotifyEvent OnClick;

  // The action linked to the item: its caption, shortcut, enabled and
  // checked state show on the item, and choosing the item runs it.
  TAction* Action() const { return linked_; }
  void SetAction(TAction* action);
  void ActionChanged();

  QAction* QtAction() const { return action_; }
  QMenu* SubMenu() const { return menu_; }

 private:
  void Rebuild();
  void ApplyState();

  std::string caption_;
  TShortCut shortcut_ = 0;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  QAction* action_ = nullptr;
  TAction* linked_ = nullptr;
  QMenu* menu_ = nullptr;  // the submenu, while the item has items
  class TMainMenu* mainMenu_ = nullptr;  // set on the root item of a main menu
  friend class TMenu;
  friend class TMainMenu;
  friend class TPopupMenu;
};

class TMenu : public TComponent {
  SX_CLASS(TMenu)
 public:
  explicit TMenu(TComponent* owner = nullptr);
  ~TMenu() override;
  TMenuItem& Items() { return *items_; }

 protected:
  TMenuItem* items_;
};

// The menu bar of a form (TForm::SetMenu). A top-level item with Break
// starts a new line of the bar.
class TMainMenu : public TMenu {
  SX_CLASS(TMainMenu)
 public:
  explicit TMainMenu(TComponent* owner = nullptr);
  ~TMainMenu() override;
  // The menu bar widget (for this layer): the lines of the bar, one above the other.
  QWidget* Bar() const { return bar_; }
  // The number of lines of the bar (1 and one more for each item with Break).
  int Lines() const;
  // The bar widget of a line (from 0), for this layer and its tests.
  QWidget* LineBar(int line) const;
  void Rebuild();

 private:
  QWidget* bar_ = nullptr;
  std::vector<QWidget*> lines_;
};

class TPopupMenu : public TMenu {
  SX_CLASS(TPopupMenu)
 public:
  explicit TPopupMenu(TComponent* owner = nullptr);
  // Opens the menu at a point in screen coordinates and returns at once.
  void Popup(int x, int y);
  void CloseMenu();
  TNotifyEvent OnPopup;
  // The control whose context menu opened it.
  TComponent* PopupComponent = nullptr;
  QMenu* Menu() const;
};
