#pragma once
// Actions: a command with a caption, a shortcut, an enabled and a checked
// state, shared by the menu items, buttons and tool buttons linked to it.
// An action's shortcut runs it while its form is active, whichever control has
// the focus; the update handlers of the actions of shown forms run whenever
// the application is idle.
#include <string>
#include <vector>

#include "ui/Menus.h"

class TActionList;

class TAction : public TComponent {
  SX_CLASS(TAction)
 public:
  explicit TAction(TComponent* owner = nullptr);
  ~TAction() override;

  TActionList* ActionList() const { return list_; }
  void SetActionList(TActionList* list);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TShortCut ShortCut() const { return shortcut_; }
  void SetShortCut(TShortCut shortcut);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index);
  std::string Category;

  // Runs OnExecute; false when the action is disabled or has no handler.
  bool Execute();
  // Runs OnUpdate; false when there is none.
  bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

  // The menu items and controls linked to the action (for this layer).
  void AddClient(TComponent* client);
  void RemoveClient(TComponent* client);

 private:
  void Changed();
  TActionList* list_ = nullptr;
  std::string caption_;
  TShortCut shortcut_ = 0;
  bool enabled_ = true;
  bool checked_ = false;
  std::string hint_;
  bool visible_ = true;
  int imageIndex_ = -1;
  std::vector<TComponent*> clients_;
};

class TActionList : public TComponent {
  SX_CLASS(TActionList)
 public:
  explicit TActionList(TComponent* owner = nullptr);
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(actions_.size()); }
  TAction* Actions(int index) const { return actions_.at(index); }
  class TImageList* Images = nullptr;

  // Runs the enabled, visible action of that shortcut; false when there is none.
  bool IsShortCut(TShortCut shortcut);
  // Runs the update handlers of every action.
  void UpdateActions();

 private:
  friend class TAction;
  std::vector<TAction*> actions_;
};

namespace ui {
// Runs the action or popup-menu item of that shortcut among the components of
// the form (an item of the main menu runs through the menu bar itself).
bool DispatchShortCut(TForm* form, TShortCut shortcut);
// Runs the update handlers of the actions of every shown form.
void UpdateShownActions();
}  // namespace ui
