#pragma once
// Turning expression texts into operator trees.
//
//   TCondition* c = CreateCondition("(VEK > 20) AND CLASS(TPorost)");  // may raise SyntaxExcept
//   bool holds = TestCondition(view, c);   // as often as needed, on any element
//   delete c;
//
// A tree is parsed once and evaluated many times; a variable's name is bound
// to the variable's own element, so the tree always reads its current value.
#include <string>

#include "framework/Tools.h"
#include "scripting/Operators.h"
#include "scripting/Syntax.h"

// How deeply an expression may nest: each bracket, sign, NOT and each
// operator of a chain is a level. A deeper text is a syntax error, so that
// neither parsing nor evaluating nor freeing a tree runs out of stack.
constexpr int kMaxExpressionDepth = 300;

// The names an expression may read. ViewOnly is for texts read from a data
// folder: single words, each a property of the element the expression is
// evaluated on; no path, no WORLD, no variable.
enum class TExpressionNames { Any, ViewOnly };

// A quoted text left open runs to the end of the expression; where a text
// must be read exactly as written (a data folder's rules as they are
// checked), it is a syntax error instead.
enum class TOpenQuote { ReadsToTheEnd, Refused };

// Parses `Command` into a tree whose root gives a value. The caller owns each
// Output (nil for an empty Command); a new Execute does not free the last one.
class TExpressionCreator : public TTool {
  SX_CLASS(TExpressionCreator)
 public:
  std::string Command;
  TExpressionNames Names = TExpressionNames::Any;
  TOpenQuote OpenQuote = TOpenQuote::ReadsToTheEnd;
  TEntity* GetVars();
  void SetVars(TEntity* vars) { vars_ = vars ? vars->RefNumber() : 0; }
  TEntity* GetLocalVars();
  void SetLocalVars(TEntity* vars) { localVars_ = vars ? vars->RefNumber() : 0; }

  // The root of a new tree for Text; raises SyntaxExcept, having freed what
  // it had built.
  virtual TOperator* Parse(const std::string& text);
  void Execute() override;

 private:
  TElement* FindVariable(const std::string& upperName);
  TOperator* ParsePrimary(const std::string& text);

  int32_t vars_ = 0, localVars_ = 0;  // reference numbers: not owned
  int depth_ = 0;                     // of the running Parse
};

// Makes a TCondition named "Condition" from `Command`; an empty Command gives
// a condition without operand, which is always false.
class TCondCreator : public TExpressionCreator {
  SX_CLASS(TCondCreator)
 public:
  void Execute() override;
};

// A new condition for Text, owned by the caller. A syntax error passes out
// (and nothing is left to free).
TCondition* CreateCondition(const std::string& text, TExpressionNames names = TExpressionNames::Any,
                            TOpenQuote openQuote = TOpenQuote::ReadsToTheEnd);

// Does Condition hold for View? True when there is no condition at all.
bool TestCondition(TElement* view, TCondition* condition);
