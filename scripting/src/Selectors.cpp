/*
 * Walks an element tree and gathers the elements that pass a textual condition into an owner
 * entity, which becomes the selector's output. BeginWalk compiles the Condition text through a
 * TCondCreator and keeps the result as a parameter; Test then evaluates it for an element, and
 * Select adds a hit to the output. The subclasses differ in GoInside, which decides whether to
 * descend, and in ProcessElement, which decides whether to select. The two first-match selectors
 * link these through found_, which their BeginWalk resets after calling the base.
 */
#include "scripting/Selectors.h"

#include "framework/NerionClasses.h"
#include "scripting/OilProgram.h"
#include "scripting/OilStatementCompilers.h"
#include "scripting/Scripting.h"

const TClassInfo& TSelector::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSelector>("TSelector", &TRecursor::StaticClass(), "T_select")
      .field("Condition", &TSelector::Condition);
  return info;
}

// Reuses an existing output of this type as it stands, without emptying it here.
TOwnerEntity* TSelector::GetSelection() {
  if (auto* selection = dynamic_cast<TOwnerEntity*>(GetOutput())) return selection;
  auto* selection = new TOwnerEntity;
  selection->SetName("Selected elements");
  SetOutput(selection);
  return selection;
}

void TSelector::SetCondition(TCondition* condition) {
  // Without this return, the condition being stored would be freed as the old one.
  if (condition == condition_) return;
  if (TCondition* old = condition_) {
    // Cleared first, so that nothing run while the old condition is freed can reach it through
    // this field.
    condition_ = nullptr;
    FreeParameter(old);
  }
  condition_ = condition;
  if (condition) AddParameter(condition);
}

TCondCreator* TSelector::GetCondCreator() {
  // The cached pointer counts only while the tool list still holds it; otherwise a new creator
  // replaces it.
  if (!creator_ || GetTools()->IndexOf(creator_) < 0) {
    creator_ = new TCondCreator;
    creator_->SetName("Condition Creator");
    AddTool(creator_);
  }
  return creator_;
}

void TSelector::BeginWalk() {
  GetSelection();
  // An empty or all-blank condition is a syntax error at position 1.
  if (AtEnd(Condition, 1)) throw SyntaxExcept(syntax::kExpectIdentifier, 1);
  TCondCreator* creator = GetCondCreator();
  creator->Command = Condition;
  try {
    creator->Execute();
  } catch (...) {
    // The half-made condition has no other owner.
    delete creator->GetOutput();
    creator->SetOutput(nullptr);
    throw;
  }
  SetCondition(static_cast<TCondition*>(creator->GetOutput()));
}

bool TSelector::Test(TElement* element) { return TestCondition(element, condition_); }

void TSelector::Select(TElement* element) { GetSelection()->SetNextElement(element); }

// ---------------------------------------------------------------- TAllSelector

const TClassInfo& TAllSelector::StaticClass() {
  return rtl::PlainClassInfo<TAllSelector>("TAllSelector", TSelector::StaticClass(), "T_select");
}

bool TAllSelector::GoInside(TElement* element) { return element && element->Is<TEntity>(); }

void TAllSelector::ProcessElement(TElement* element) {
  // Only elements that can have several owners can be selected.
  if (Test(element) && (element->Is<TOwnerElement>() || element->Is<TOwnerEntity>())) Select(element);
}

// ---------------------------------------------------------------- TFirstSelector

const TClassInfo& TFirstSelector::StaticClass() {
  return rtl::PlainClassInfo<TFirstSelector>("TFirstSelector", TSelector::StaticClass(), "T_select");
}

void TFirstSelector::WalkEntity(TElement* element) {
  TSelector::WalkEntity(element);
  // Leaving an entity clears the flag, so a match inside it does not bar the walk from later
  // siblings.
  found_ = false;
}

bool TFirstSelector::GoInside(TElement* element) { return element && element->Is<TEntity>() && !found_; }

// A match bars GoInside until an element fails here or an entity's walk ends; further elements
// that pass in between are still selected.
void TFirstSelector::ProcessElement(TElement* element) {
  if (Test(element) && element->GetOwnersCount() > 0) {
    Select(element);
    found_ = true;
  } else {
    found_ = false;
  }
}

void TFirstSelector::BeginWalk() {
  TSelector::BeginWalk();
  found_ = false;
}

// ---------------------------------------------------------------- TAbsFirstSelector

const TClassInfo& TAbsFirstSelector::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TAbsFirstSelector>("TAbsFirstSelector", &TSelector::StaticClass(), "T_select");
  return info;
}

bool TAbsFirstSelector::GoInside(TElement* element) { return element && element->Is<TEntity>() && !found_; }

void TAbsFirstSelector::ProcessElement(TElement* element) {
  // Runs before the early return, so the condition's context follows the walk even after the
  // match.
  if (GetCondition()) GetCondition()->SetContext(0, element);
  if (found_) return;
  if (Test(element) && element->GetOwnersCount() > 0) {
    Select(element);
    found_ = true;
  }
}

void TAbsFirstSelector::BeginWalk() {
  TSelector::BeginWalk();
  found_ = false;
}

// ---------------------------------------------------------------- TLevelSelector

const TClassInfo& TLevelSelector::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TLevelSelector>("TLevelSelector", &TSelector::StaticClass(), "T_select")
      .field("Maxlevel", &TLevelSelector::Maxlevel)
      .field("OnlyLevel", &TLevelSelector::OnlyLevel);
  return info;
}

// With Maxlevel 2, entities at levels 0 and 1 are entered and those at level 2 are not.
bool TLevelSelector::GoInside(TElement* element) { return element && element->Is<TEntity>() && Level < Maxlevel; }

bool TLevelSelector::VisitBefore(TElement* element) { return !OnlyLevel || Level == Maxlevel; }

void TLevelSelector::ProcessElement(TElement* element) {
  if (Test(element) && element->GetOwnersCount() > 0) Select(element);
}

// ---------------------------------------------------------------- registration

void RegisterScriptingClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a nested call returns at once instead of registering twice.
  done = true;
  RegisterFrameworkClasses();
  for (const TClassInfo* c : {&TAllSelector::StaticClass(), &TFirstSelector::StaticClass(),
                              &TLevelSelector::StaticClass(), &TAbsFirstSelector::StaticClass(),
                              &TCommandLine::StaticClass()})
    RegisterElementClass(*c);
  RegisterOilClasses();
  RegisterOilCompilerClasses();
}
