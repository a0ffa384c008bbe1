/*
 * Models the statements of a compiled OIL program as a tree, with one node class per kind of
 * statement. Expressions, variables and nested statements hang below a node as its parts, and
 * control enters a node through its Execute override. The part setters all go through
 * ReplaceOilPart, and the constructors that take parts call those setters, so a part is attached
 * the same way whether it comes at construction or later. A default-constructed node has nil parts
 * until they are set.
 */
#pragma once
// The statements of compiled OIL programs. Each owns its parts; a failure
// raises TRunTimeError (operators inside raise TLangError).
#include <cstdint>

#include "scripting/OilProgram.h"
#include "scripting/OilVariables.h"

// An expression used as a statement (a call or a tool call).
class TExprLine : public TOilLine {
  SX_CLASS(TExprLine)
 public:
  TExprLine() = default;
  explicit TExprLine(TOilOperator* expression) { SetExpression(expression); }
  void SetExpression(TOilOperator* e) { ReplaceOilPart(this, expression_, e); }
  TOilOperator* GetExpression() { return expression_; }
  void Execute() override;

 private:
  TOilOperator* expression_ = nullptr;
};

class TAssignLine : public TOilLine {
  SX_CLASS(TAssignLine)
 public:
  TAssignLine() = default;
  // The fields get their nil initializers before this body runs, so each setter finds nil as the
  // old part, not an indeterminate pointer.
  TAssignLine(TVariable* target, TOilOperator* expression) {
    SetTarget(target);
    SetExpression(expression);
  }
  void SetTarget(TVariable* t) { ReplaceOilPart(this, target_, t); }
  TVariable* GetTarget() { return target_; }
  void SetExpression(TOilOperator* e) { ReplaceOilPart(this, expression_, e); }
  TOilOperator* GetExpression() { return expression_; }
  void Execute() override;

 private:
  // Typed as TVariable and not as a general operator because an assignment needs SetValue, which
  // plain variables, reference parameters and properties each override.
  TVariable* target_ = nullptr;
  TOilOperator* expression_ = nullptr;
};

class TIfLine : public TOilLine {
  SX_CLASS(TIfLine)
 public:
  TIfLine() = default;
  // An IF without ELSE passes nil here, so else_ stays nil.
  TIfLine(TOilOperator* condition, TOilLine* thenLine, TOilLine* elseLine = nullptr) {
    SetCondition(condition);
    SetThenLine(thenLine);
    SetElseLine(elseLine);
  }
  void SetCondition(TOilOperator* c) { ReplaceOilPart(this, condition_, c); }
  TOilOperator* GetCondition() { return condition_; }
  void SetThenLine(TOilLine* l) { ReplaceOilPart(this, then_, l); }
  TOilLine* GetThenLine() { return then_; }
  void SetElseLine(TOilLine* l) { ReplaceOilPart(this, else_, l); }
  TOilLine* GetElseLine() { return else_; }
  void Execute() override;

 private:
  TOilOperator* condition_ = nullptr;
  // May be nil as well: the statement compiler gives nil for an empty statement.
  TOilLine* then_ = nullptr;
  TOilLine* else_ = nullptr;
};

class TForLine : public TOilLine {
  SX_CLASS(TForLine)
 public:
  TForLine() = default;
  TForLine(TVariable* counter, TOilOperator* start, TOilOperator* end, bool upward, TOilLine* body) {
    SetCounter(counter);
    SetStartExpr(start);
    SetEndExpr(end);
    // FOR i := 5 DOWNTO 1 comes with upward false and stores 0.
    Upward = upward ? 1 : 0;
    SetBody(body);
  }
  uint8_t Upward = 1;  // 1 for TO, 0 for DOWNTO
  void SetCounter(TVariable* c) { ReplaceOilPart(this, counter_, c); }
  TVariable* GetCounter() { return counter_; }
  void SetBody(TOilLine* b) { ReplaceOilPart(this, body_, b); }
  TOilLine* GetBody() { return body_; }
  void SetStartExpr(TOilOperator* e) { ReplaceOilPart(this, start_, e); }
  TOilOperator* GetStartExpr() { return start_; }
  void SetEndExpr(TOilOperator* e) { ReplaceOilPart(this, end_, e); }
  TOilOperator* GetEndExpr() { return end_; }
  void Execute() override;

 private:
  // Not every TVariable can count: CounterSlot gives nil unless overridden, as for a
  // TPropVariable.
  TVariable* counter_ = nullptr;
  TOilLine* body_ = nullptr;
  TOilOperator* start_ = nullptr;
  TOilOperator* end_ = nullptr;
};

class TWhileLine : public TOilLine {
  SX_CLASS(TWhileLine)
 public:
  TWhileLine() = default;
  // Takes the condition first and the body second, the reverse of the field order below.
  TWhileLine(TOilOperator* condition, TOilLine* body) {
    SetFExpression(condition);
    SetFBlock(body);
  }
  void SetFBlock(TOilLine* b) { ReplaceOilPart(this, block_, b); }
  TOilLine* GetFBlock() { return block_; }
  void SetFExpression(TOilOperator* e) { ReplaceOilPart(this, expression_, e); }
  TOilOperator* GetFExpression() { return expression_; }
  void Execute() override;

 private:
  TOilLine* block_ = nullptr;
  TOilOperator* expression_ = nullptr;
};

// CASE selector OF label: statement; ... ELSE statement END. The labels and
// the statements are two lists of the same length, in the same order.
class TCaseLine : public TOilLine {
  SX_CLASS(TCaseLine)
 public:
  void SetFExpression(TOilOperator* e) { ReplaceOilPart(this, expression_, e); }
  TOilOperator* GetFExpression() { return expression_; }
  // Label i belongs to statement i, so replacing this list alone breaks the pairing unless the
  // block list is replaced to match.
  void SetFCaseList(TOwnerEntity* l) { ReplaceOilPart(this, caseList_, l); }
  TOwnerEntity* GetFCaseList();
  void SetFBlockList(TOilLineList* l) { ReplaceOilPart(this, blockList_, l); }
  TOilLineList* GetFBlockList();
  void SetFElseBlock(TOilLine* l) { ReplaceOilPart(this, else_, l); }
  TOilLine* GetFElseBlock() { return else_; }
  // Appends a label (owned) with its statement (may be empty).
  void AddBranch(TTypeElement* label, TOilLine* line);
  void Execute() override;

 private:
  TOilOperator* expression_ = nullptr;
  TOwnerEntity* caseList_ = nullptr;
  TOilLineList* blockList_ = nullptr;
  // Nil when no ELSE statement was set.
  TOilLine* else_ = nullptr;
};
