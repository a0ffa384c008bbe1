#pragma once
// Cursor-movement rules: where the cursor goes after Enter in a data-entry
// control and which actions of the named-property view recompute values.
// The start-up script PohKurz.oil builds them in the world's object model:
//
//   PohybKurzoru                      TPohybKurzoru (only the name is looked up)
//     <key>                           one entity per control: "grid#PROPERTY",
//                                     a single-field grid's or combo box's name,
//                                     or "ProvedAkceNaPocatku" (start-up actions)
//       TPodminkaSkoku  Podminka="<condition>[::NAPRED]"
//         TOkynkoTlacitko <target>    "grid#PROPERTY" or a control's name
//       TAkcePoEntruIhned <action>%…  Podminka="<condition>" or "VZDY"
//       TAkcePoEntru / TAkcePoExitu   likewise
//
// Conditions and actions work on a named-property view (TLHCPrezCele) of the
// plan root of the element "TLesniCelek" of the object model; trailing '%'
// only keep action names unique within a key.
#include <string>

#include "framework/Element.h"
#include "scripting/CommandLine.h"

class TForm;

class TOkynkoTlacitko : public TOwnerEntity {
  SX_CLASS(TOkynkoTlacitko)
};

class TPodminkaSkoku : public TOwnerEntity, public TReceivedRule {
  SX_CLASS(TPodminkaSkoku)
 public:
  std::string Podminka;
};

class TPohybKurzoru : public TOwnerEntity {
  SX_CLASS(TPohybKurzoru)
};

class TAkcePoExitu : public TPodminkaSkoku {
  SX_CLASS(TAkcePoExitu)
};

class TAkcePoEntru : public TPodminkaSkoku {
  SX_CLASS(TAkcePoEntru)
};

class TAkcePoEntruIhned : public TPodminkaSkoku {
  SX_CLASS(TAkcePoEntruIhned)
};

// What FindJumpTarget gives when there are no rules for the key.
inline constexpr const char* kNoCursorRules = "PohybKurzoru=nil";

// "VZDY" (blanks and case aside) holds always; any other text is compiled
// (with `names`: the view's names only for a data folder's rules) and tested
// on a new view. A text that does not compile raises its error.
bool EvaluateCursorCondition(const std::string& text, TExpressionNames names = TExpressionNames::Any);
// Sets the Boolean property Name (without its trailing '%') of a new view to true.
void PerformCursorAction(const std::string& name);
// Pass 0 tries the conditions marked "::NAPRED" up to the first unmarked one,
// pass 1 the unmarked ones up to the first marked one. Target: the name of the
// first holding condition's target, kNoCursorRules without rules for the key,
// else unchanged (a condition that cannot be evaluated is shown and ends the search).
void FindJumpTarget(const std::string& key, int pass, std::string& target);
// Run every action of that class of the key whose condition holds, in order;
// failures pass to the caller.
void RunEnterActions(const std::string& key, bool& ran);
void RunExitActions(const std::string& key, bool& ran);
// Refresh: one of the actions run was "ObnovObrazovku".
void RunImmediateEnterActions(const std::string& key, bool& ran, bool& refresh);
// Moves the focus to the control named by the target ("control#PROPERTY" for a
// grid column); combo boxes drop down when DropDown is set. Shows the stopwatch.
void JumpToControl(TForm* form, const std::string& target, bool dropDown);

// Registers the rule classes, in the order scripts and model files know them.
void RegisterCursorRuleClasses();
