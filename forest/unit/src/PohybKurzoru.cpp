/*
 * Applies cursor rules kept in the object model: where the focus jumps next and which named
 * actions run. A key selects one rule set below the model's "PohybKurzoru" element, and the exact
 * class of each child tells jumps from the three kinds of action. Conditions are tested against a
 * view of the plan created for that one test, and an action is performed by setting the boolean
 * property of its name on another such view. FindJumpTarget delivers the name of a target, and
 * JumpToControl turns a name of the form "control#column" into focus on a form.
 */
#include "unit/PohybKurzoru.h"

#include <exception>
#include <memory>

#include "rtl/Exception.h"
#include "framework/NerionClasses.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/Text.h"
#include "scripting/CondCreator.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/LHCPrezCele.h"
#include "unit/LesniCelek.h"
#include "unit/StringGridMuj.h"

const TClassInfo& TOkynkoTlacitko::StaticClass() {
  return rtl::PlainClassInfo<TOkynkoTlacitko>("TOkynkoTlacitko", TOwnerEntity::StaticClass(), "PohybKurzoru");
}

// Podminka is published here once; the three action classes name this class as their parent.
const TClassInfo& TPodminkaSkoku::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPodminkaSkoku>("TPodminkaSkoku", &TOwnerEntity::StaticClass(), "PohybKurzoru")
          .field("Podminka", &TPodminkaSkoku::Podminka);
  return info;
}

const TClassInfo& TPohybKurzoru::StaticClass() {
  return rtl::PlainClassInfo<TPohybKurzoru>("TPohybKurzoru", TOwnerEntity::StaticClass(), "PohybKurzoru");
}

const TClassInfo& TAkcePoExitu::StaticClass() {
  return rtl::PlainClassInfo<TAkcePoExitu>("TAkcePoExitu", TPodminkaSkoku::StaticClass(), "PohybKurzoru");
}

const TClassInfo& TAkcePoEntru::StaticClass() {
  return rtl::PlainClassInfo<TAkcePoEntru>("TAkcePoEntru", TPodminkaSkoku::StaticClass(), "PohybKurzoru");
}

const TClassInfo& TAkcePoEntruIhned::StaticClass() {
  return rtl::PlainClassInfo<TAkcePoEntruIhned>("TAkcePoEntruIhned", TPodminkaSkoku::StaticClass(), "PohybKurzoru");
}

// May be called repeatedly; the classes are registered on the first call.
void RegisterCursorRuleClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterElementClass(TOkynkoTlacitko::StaticClass());
  RegisterElementClass(TPodminkaSkoku::StaticClass());
  RegisterElementClass(TPohybKurzoru::StaticClass());
  RegisterElementClass(TAkcePoExitu::StaticClass());
  RegisterElementClass(TAkcePoEntru::StaticClass());
  RegisterElementClass(TAkcePoEntruIhned::StaticClass());
}

namespace {

TEntity* ObjectModel() {
  TWorld* world = TWorld::Current();
  return world ? world->GetObjectModel() : nullptr;
}

// The rules of a key; none without rules or without that key.
TEntity* KeyRules(const std::string& key) {
  // A missing world, rule element or key ends in null, which callers take as "no rules".
  TEntity* model = ObjectModel();
  auto* rules = model ? dynamic_cast<TEntity*>(model->FindByName("PohybKurzoru")) : nullptr;
  return rules ? dynamic_cast<TEntity*>(rules->FindByName(key)) : nullptr;
}

// A view of the plan root of the forest-unit object.
std::unique_ptr<TLHCPrezCele> CursorView() {
  // Without a model or unit the view is still created, but over a null plan root.
  TEntity* model = ObjectModel();
  auto* unit = model ? dynamic_cast<TLesniCelek*>(model->FindByName("TLesniCelek")) : nullptr;
  return CreatePrezCele(unit ? unit->GetLHC() : nullptr);
}

// Runs the actions of exactly that class of the key whose conditions hold.
void RunActions(const std::string& key, const TClassInfo& cls, bool& ran, bool* refresh) {
  // The outputs are set before the first return, so a key without rules reports false and not a
  // leftover value.
  ran = false;
  if (refresh) *refresh = false;
  TEntity* rules = KeyRules(key);
  if (!rules) return;
  // The actions may change the plan but not the rules; the list is walked as it stands.
  for (TElement* e : std::vector<TElement*>(rules->Items())) {
    // Compared by the address of the class description, not by inheritance: the action classes
    // derive from TPodminkaSkoku, so a test for "is a" would mix jumps and actions.
    if (!e || &e->ClassType() != &cls) continue;
    auto* action = static_cast<TPodminkaSkoku*>(e);
    if (!EvaluateCursorCondition(action->Podminka, action->ConditionNames())) continue;
    std::string name = action->GetName();
    PerformCursorAction(name);
    ran = true;
    // Trailing "%", blanks and case do not count, so "ObnovObrazovku%" raises the flag. That
    // property does nothing when set, so the flag is what tells the caller to refresh.
    if (refresh && rtl::LowerCase(RemoveSpaces(TrimTrailingChar(name, '%'))) == "obnovobrazovku") *refresh = true;
  }
}

}  // namespace

// A condition that holds in any case is answered before a condition object or a view is built.
bool EvaluateCursorCondition(const std::string& text, TExpressionNames names) {
  if (HoldsAlways(text)) return true;
  std::unique_ptr<TCondition> condition(CreateCondition(text, names));
  auto view = CursorView();
  return TestCondition(view.get(), condition.get());
}

// The trailing "%" belongs to the rule's name, not to the property: "PridejDrevinu%" sets
// PridejDrevinu. The assignment itself triggers the action.
void PerformCursorAction(const std::string& name) {
  auto view = CursorView();
  view->SetPropBoolean(TrimTrailingChar(name, '%'), true);
}

void FindJumpTarget(const std::string& key, int pass, std::string& target) {
  TEntity* rules = KeyRules(key);
  if (!rules) {
    // A marker distinct from an empty target, so the caller can tell a key without rules from a
    // search that found nothing.
    target = kNoCursorRules;
    return;
  }
  for (TElement* e : std::vector<TElement*>(rules->Items())) {
    if (!e || &e->ClassType() != &TPodminkaSkoku::StaticClass()) continue;
    auto* jump = static_cast<TPodminkaSkoku*>(e);
    std::string condition;
    bool forward = false;
    SplitJumpCondition(jump->Podminka, condition, forward);
    if (pass == 0 ? !forward : forward) {
      target.clear();
      return;
    }
    try {
      if (!EvaluateCursorCondition(condition, jump->ConditionNames())) continue;
      auto* button = dynamic_cast<TOkynkoTlacitko*>(jump->FindByClass(TOkynkoTlacitko::StaticClass()));
      // Thrown into the handler just below, so a jump without a target button is reported like a
      // condition that cannot be evaluated.
      if (!button) throw Exception("no target");
      target = button->GetName();
      return;
    } catch (const std::exception&) {
      rtl::ShowMessage("Nedokážu vyhodnotit podminku \"" + condition + "\".");
      // The target stays as the caller passed it; the same happens when the list runs out without
      // a condition that holds.
      return;
    }
  }
}

void RunEnterActions(const std::string& key, bool& ran) {
  RunActions(key, TAkcePoEntru::StaticClass(), ran, nullptr);
}

void RunExitActions(const std::string& key, bool& ran) {
  RunActions(key, TAkcePoExitu::StaticClass(), ran, nullptr);
}

void RunImmediateEnterActions(const std::string& key, bool& ran, bool& refresh) {
  RunActions(key, TAkcePoEntruIhned::StaticClass(), ran, &refresh);
}

// The part of the target after "#" names a grid column: "Grid#DIL" focuses Grid and selects column
// DIL. An unknown control or a null form moves nothing, yet the stopwatch call at the end still
// runs.
void JumpToControl(TForm* form, const std::string& target, bool dropDown) {
  std::string controlName, propertyName;
  SplitAtStr(target, "#", controlName, propertyName);
  if (form && !controlName.empty()) {
    // Components, not FindControl: a label may carry the name before the control.
    TWinControl* found = nullptr;
    for (int i = 0; i < form->ComponentCount() && !found; ++i) {
      TComponent* c = form->Components(i);
      if (!rtl::SameText(c->Name(), controlName)) continue;
      found = dynamic_cast<TWinControl*>(c);
      if (!found) rtl::ShowMessage("Nastavovaná kontrola \"" + controlName + "\" neni typu TWinControl");
    }
    if (found) {
      // A hidden control cannot take the focus, so it is shown before it becomes the active one.
      if (!found->Visible()) found->SetVisible(true);
      form->SetActiveControl(found);
      if (auto* grid = dynamic_cast<TStringGridMuj*>(found)) {
        grid->SetLRow(grid->RowOfCurrentElement());
        int32_t col = grid->FindColumnIndex(propertyName);
        // A column that is not found, or a target without "#", leaves the grid on its present
        // column.
        if (col >= 0 && col < grid->ColCount()) grid->SetCol(col);
        if (!grid->Visible()) grid->SetVisible(true);
        form->SetActiveControl(grid);
      } else if (auto* combo = dynamic_cast<TComboBox*>(found); combo && dropDown) {
        combo->SetDroppedDown(true);
      }
    }
  }
  StopwatchShow();
}
