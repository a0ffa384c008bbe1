// Actions and action lists; the links of menu items and controls to them.
#include "ui/ActnList.h"

#include <algorithm>

#include "QtBridge.h"
#include "ui/Forms.h"

namespace {

// Every living action list, for the idle updates.
std::vector<TActionList*>& Lists() {
  // Being local to the function, the vector is built on first use, so a list constructed during
  // static initialisation still finds it ready.
  static std::vector<TActionList*> lists;
  return lists;
}

// Depth first: a hidden or disabled item shuts off its whole submenu, and an item with children is
// searched but not clicked itself. `sc` must not be 0, as it would match the first leaf whose
// ShortCut() is 0; DispatchShortCut filters that out.
bool RunPopupShortCut(TMenuItem* item, TShortCut sc) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* child = item->Items(i);
    if (!child->Visible() || !child->Enabled()) continue;
    if (child->Count() == 0 && child->ShortCut() == sc) {
      ui::Guarded(child, [&] { child->Click(); });
      return true;
    }
    if (RunPopupShortCut(child, sc)) return true;
  }
  return false;
}

// The first taker in component order ends the search. Nested owners are entered too, except forms,
// so a form's shortcuts do not fire through its owner.
bool DispatchIn(TComponent* owner, TShortCut sc) {
  for (int i = 0; i < owner->ComponentCount(); ++i) {
    TComponent* c = owner->Components(i);
    if (auto* list = dynamic_cast<TActionList*>(c)) {
      if (list->IsShortCut(sc)) return true;
    } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
      if (RunPopupShortCut(&popup->Items(), sc)) return true;
    } else if (c->ComponentCount() > 0 && !dynamic_cast<TForm*>(c) && DispatchIn(c, sc)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// TAction

const TClassInfo& TAction::StaticClass() {
  // Category is bound as a plain field, the others through their setters, so setting those runs
  // Changed.
  static const TClassInfo info = rtl::ClassBuilder<TAction>("TAction", &TComponent::StaticClass(), "ActnList")
                                     .prop("Caption", &TAction::Caption, &TAction::SetCaption)
                                     .field("Category", &TAction::Category)
                                     .prop("Checked", &TAction::Checked, &TAction::SetChecked)
                                     .prop("Enabled", &TAction::Enabled, &TAction::SetEnabled)
                                     .prop("Hint", &TAction::Hint, &TAction::SetHint)
                                     .prop("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex)
                                     .prop("ShortCut", &TAction::ShortCut, &TAction::SetShortCut)
                                     .prop("Visible", &TAction::Visible, &TAction::SetVisible);
  return info;
}

TAction::TAction(TComponent* owner) : TComponent(owner) {}

TAction::~TAction() {
  SetActionList(nullptr);
  // Each pass must shorten clients_ or the loop would not end, so SetAction(nullptr) has to lead
  // to RemoveClient.
  while (!clients_.empty()) {
    TComponent* c = clients_.back();
    if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetAction(nullptr);
    else if (auto* control = dynamic_cast<TControl*>(c)) control->SetAction(nullptr);
    else clients_.pop_back();
  }
}

// Keeps list_ and the list's actions_ in step. The action goes to the end of its new list, and
// that order decides which of two equal shortcuts is tried first.
void TAction::SetActionList(TActionList* list) {
  if (list_ == list) return;
  if (list_) list_->actions_.erase(std::remove(list_->actions_.begin(), list_->actions_.end(), this), list_->actions_.end());
  list_ = list;
  if (list_) list_->actions_.push_back(this);
}

// There is no test for an equal value here, so the clients are told even when the text stays the
// same.
void TAction::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}
void TAction::SetShortCut(TShortCut shortcut) {
  shortcut_ = shortcut;
  Changed();
}
void TAction::SetEnabled(bool v) {
  // An OnUpdate handler may set the same state at every update; stopping here spares the clients
  // that repeated work.
  if (enabled_ == v) return;
  enabled_ = v;
  Changed();
}
void TAction::SetChecked(bool v) {
  if (checked_ == v) return;
  checked_ = v;
  Changed();
}
void TAction::SetHint(const std::string& hint) {
  hint_ = hint;
  Changed();
}
void TAction::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Changed();
}
void TAction::SetImageIndex(int index) {
  imageIndex_ = index;
  Changed();
}

void TAction::Changed() {
  // A copy: a client may unlink itself while it takes the new state.
  std::vector<TComponent*> clients = clients_;
  for (TComponent* c : clients) {
    if (auto* item = dynamic_cast<TMenuItem*>(c)) item->ActionChanged();
    else if (auto* control = dynamic_cast<TControl*>(c)) control->ActionChanged();
  }
}

bool TAction::Execute() {
  // The state is brought up to date first: the last idle update may be older
  // than what the user did since.
  if (OnUpdate) OnUpdate(this);
  // enabled_ is read only after OnUpdate, which may just have changed it. The result false tells
  // IsShortCut that nothing ran.
  if (!enabled_ || !OnExecute) return false;
  OnExecute(this);
  return true;
}

// The result says whether a handler exists, not whether the state changed.
bool TAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TAction::AddClient(TComponent* client) {
  // A client is held once, so Changed notifies it once per change.
  if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void TAction::RemoveClient(TComponent* client) {
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

// ---------------------------------------------------------------------------
// TActionList

const TClassInfo& TActionList::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TActionList>("TActionList", &TComponent::StaticClass(), "ActnList");
  return info;
}

TActionList::TActionList(TComponent* owner) : TComponent(owner) { Lists().push_back(this); }

// The actions are unlinked, not deleted; SetActionList(nullptr) erases each from actions_, which
// ends the loop.
TActionList::~TActionList() {
  Lists().erase(std::remove(Lists().begin(), Lists().end(), this), Lists().end());
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

// Runs the matching action as well as testing for it. If two visible actions share a shortcut and
// the first is disabled, the second still gets its turn.
bool TActionList::IsShortCut(TShortCut sc) {
  if (sc == 0) return false;
  // Iterates over a copy, because handlers run inside the loop and may add actions to the list.
  for (TAction* a : std::vector<TAction*>(actions_)) {
    if (a->ShortCut() != sc || !a->Visible()) continue;
    bool ran = false;
    ui::Guarded(a, [&] { ran = a->Execute(); });
    // A disabled action leaves the key to the control.
    if (ran) return true;
  }
  return false;
}

void TActionList::UpdateActions() {
  for (TAction* a : std::vector<TAction*>(actions_)) ui::Guarded(a, [&] { a->Update(); });
}

namespace ui {

bool DispatchShortCut(TForm* form, TShortCut sc) { return form && sc && DispatchIn(form, sc); }

void UpdateShownActions() {
  // Handlers may create or free lists, which would upset a loop over the registry itself.
  for (TActionList* list : std::vector<TActionList*>(Lists())) {
    // The list may have been freed by an earlier list's handler.
    if (std::find(Lists().begin(), Lists().end(), list) == Lists().end()) continue;
    TComponent* owner = list->Owner();
    while (owner && !dynamic_cast<TForm*>(owner)) owner = owner->Owner();
    auto* form = dynamic_cast<TForm*>(owner);
    // Lists of a form that is not showing are skipped; a list with no form among its owners is
    // still updated.
    if (form && !form->Showing()) continue;
    list->UpdateActions();
  }
}

}  // namespace ui
