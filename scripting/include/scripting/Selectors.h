#pragma once
// Selectors: recursors that collect the elements below their Input for
// which a condition holds.
//
// The selection is an owner entity named "Selected elements" in Output; it
// holds the selected elements themselves (as one more owner), not copies.
// The caller owns it and it is not emptied between runs.
#include <string>

#include "framework/Recursor.h"
#include "scripting/CondCreator.h"

class TSelector : public TRecursor {
  SX_CLASS(TSelector)
 public:
  std::string Condition;

  // The Output, created empty when there is none.
  TOwnerEntity* GetSelection();
  // Keeps Condition among the parameters, freeing the previous one.
  void SetCondition(TCondition* condition);
  TCondition* GetCondition() { return condition_; }
  TCondCreator* GetCondCreator();

  bool VisitBefore(TElement* element) override { return true; }
  bool VisitAfter(TElement* element) override { return false; }
  // Compiles Condition; a blank one raises "Ocekavam indentifikator".
  void BeginWalk() override;

 protected:
  bool Test(TElement* element);
  void Select(TElement* element);

 private:
  TCondition* condition_ = nullptr;
  TCondCreator* creator_ = nullptr;
};

// Every matching owner element or owner entity.
class TAllSelector : public TSelector {
  SX_CLASS(TAllSelector)
 public:
  bool GoInside(TElement* element) override;
  void ProcessElement(TElement* element) override;
};

// The topmost matches: the walk does not go into a selected element.
class TFirstSelector : public TSelector {
  SX_CLASS(TFirstSelector)
 public:
  void WalkEntity(TElement* element) override;
  bool GoInside(TElement* element) override;
  void ProcessElement(TElement* element) override;
  void BeginWalk() override;

 private:
  bool found_ = false;
};

// The first match of the whole walk.
class TAbsFirstSelector : public TSelector {
  SX_CLASS(TAbsFirstSelector)
 public:
  bool GoInside(TElement* element) override;
  void ProcessElement(TElement* element) override;
  void BeginWalk() override;

 private:
  bool found_ = false;
};

// By depth: the Input is at level 1, its children at level 2.
class TLevelSelector : public TSelector {
  SX_CLASS(TLevelSelector)
 public:
  int32_t Maxlevel = 0;
  bool OnlyLevel = false;
  bool GoInside(TElement* element) override;
  bool VisitBefore(TElement* element) override;
  void ProcessElement(TElement* element) override;
};
