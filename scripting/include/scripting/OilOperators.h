#pragma once
// The operator nodes of compiled OIL expressions.
//
// Every node is a technology whose operand nodes are its tools. Before a
// program runs, a node tells which value kinds it may give (the possible-kinds
// record, kinds 0..6 of the typed values and 7 for any kind, which exists only
// between BeginTypeCheck and EndTypeCheck). At run time Execute evaluates the
// node into a fresh typed value element held as its Output.
//
// Who frees a result: a consumer either takes it over (TakeResult, after which
// the consumer frees it) or leaves it to the node and calls ReleaseResult. A
// node takes its operands' results as soon as each operand has run and frees
// them when its own result is computed, on every path, errors included. The
// operand values of one evaluation live in that evaluation, so a routine that
// calls itself from inside an expression finds the outer evaluation intact.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/Tools.h"
#include "framework/TypeElements.h"

// Flags indexed by value kind 0..7.
using TOilKinds = std::array<bool, 8>;

// Frees a value element that no container holds.
void FreeOilValue(TTypeElement* value);

class TOilOperator : public TTechnology {
  SX_CLASS(TOilOperator)
 public:
  ~TOilOperator() override;

  virtual bool CanGive(int32_t kind);
  virtual void SetCanGive(int32_t kind, bool flag);
  // The record, or nil outside a type check.
  virtual TOilKinds* GetKinds();
  virtual void SetKinds(const TOilKinds& kinds);
  virtual void ReleaseOperands() {}
  // Frees the result when it may be freed and clears the output.
  virtual void ReleaseResult();
  // Creates the record and fills it from the operands.
  virtual void BeginTypeCheck();
  virtual void EndTypeCheck();
  // True when the node can give at least one kind.
  virtual bool TypeCheck();

  TElement* GetOutput() override { return result_; }
  void SetOutput(TElement* element) override;
  TTypeElement* Result() const { return result_; }
  // Hands the result over to the caller, who frees it; the output is cleared.
  TTypeElement* TakeResult();
  // Runs the node and hands its result over (nil: no value).
  TTypeElement* Evaluate();

 protected:
  // Marks the node busy and clears its output, freeing a result nobody took.
  void StartEvaluation();
  // Replaces the operand node held in Slot (one of this node's tools),
  // freeing the replaced one.
  void ReplaceNode(TOilOperator*& slot, TOilOperator* node);

  std::unique_ptr<TOilKinds> kinds_;
  TTypeElement* result_ = nullptr;
};

// A value element owned by the code that evaluated it.
struct OilValueDeleter {
  void operator()(TTypeElement* v) const { FreeOilValue(v); }
};
using OilValue = std::unique_ptr<TTypeElement, OilValueDeleter>;

class TOilPtrOperator : public TOilOperator {
  SX_CLASS(TOilPtrOperator)
 public:
  ~TOilPtrOperator() override;

  // Frees a previous operand node and owns the new one.
  virtual void SetOperand(TOilOperator* op);
  virtual TOilOperator* GetOperand() { return operand_; }
  virtual void SetOperandValue(TTypeElement* value) { operandValue_ = value; }
  virtual TTypeElement* GetOperandValue() { return operandValue_; }
  // Runs the operand and takes its result as the operand value (nothing
  // without an operand).
  virtual void EvaluateOperand();
  void ReleaseOperands() override;
  void BeginTypeCheck() override;

 protected:
  // Keeps the operand values of an outer evaluation of this node while an
  // inner one runs, and releases the inner ones on every way out.
  class EvaluationScope {
   public:
    explicit EvaluationScope(TOilPtrOperator* node);
    ~EvaluationScope();
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

   private:
    TOilPtrOperator* node_;
    TTypeElement* saved1_;
    TTypeElement* saved2_;
  };
  friend class EvaluationScope;

  // Fills the possible-kinds record from the operands' records.
  virtual void FillKinds(const TOilKinds& a, const TOilKinds& b) {}
  // The operand (without a value: TLangError 12), then Compute1.
  void ExecuteUnary();
  virtual TTypeElement* Compute1(TTypeElement* v) { return nullptr; }
  virtual TTypeElement* SecondValue() { return nullptr; }
  virtual void SetSecondValue(TTypeElement*) {}

  TOilOperator* operand_ = nullptr;
  TTypeElement* operandValue_ = nullptr;
};

class TOilTwoPtrOperator : public TOilPtrOperator {
  SX_CLASS(TOilTwoPtrOperator)
 public:
  virtual void SetOperand2(TOilOperator* op);
  virtual TOilOperator* GetOperand2() { return operand2_; }
  virtual void SetOperandValue2(TTypeElement* value) { operandValue2_ = value; }
  virtual TTypeElement* GetOperandValue2() { return operandValue2_; }
  // Runs the second operand only when there is one and the first operand gave
  // a value; otherwise the second value is nothing.
  virtual void EvaluateOperand2();
  void ReleaseOperands() override;
  void BeginTypeCheck() override;
  // Both operands, then Compute2; an operand without a value: TLangError 12.
  void Execute() override;

 protected:
  virtual TTypeElement* Compute2(TTypeElement* l, TTypeElement* r) { return nullptr; }
  // AND (isAnd) and OR: the right operand only when the left does not decide.
  void ExecuteLogical(bool isAnd);
  TTypeElement* SecondValue() override { return operandValue2_; }
  void SetSecondValue(TTypeElement* v) override { operandValue2_ = v; }

  TOilOperator* operand2_ = nullptr;
  TTypeElement* operandValue2_ = nullptr;
};

class TOilConst : public TOilOperator {
  SX_CLASS(TOilConst)
 public:
  TOilConst() = default;
  explicit TOilConst(TTypeElement* element) { SetConst(element); }
  // Frees a previous constant and owns the new one.
  void SetConst(TTypeElement* element);
  TTypeElement* GetConst() { return const_; }
  void BeginTypeCheck() override;
  // A copy of the constant, which the consumer may free.
  void Execute() override;

 private:
  TTypeElement* const_ = nullptr;
};

// Unary operators: the operand, then Compute1.
#define SX_OIL_UNARY(Name)                                            \
  class Name : public TOilPtrOperator {                               \
    SX_CLASS(Name)                                                    \
   public:                                                            \
    void Execute() override { ExecuteUnary(); }                       \
                                                                      \
   protected:                                                         \
    void FillKinds(const TOilKinds& a, const TOilKinds& b) override;  \
    TTypeElement* Compute1(TTypeElement* v) override;                 \
  };
SX_OIL_UNARY(TOilUnMinus)
SX_OIL_UNARY(TOilNot)
#undef SX_OIL_UNARY

#define SX_OIL_BINARY(Name, Base)                                            \
  class Name : public Base {                                                 \
    SX_CLASS(Name)                                                           \
   protected:                                                                \
    void FillKinds(const TOilKinds& a, const TOilKinds& b) override;         \
    TTypeElement* Compute2(TTypeElement* l, TTypeElement* r) override;       \
  };
SX_OIL_BINARY(TOilPlus, TOilTwoPtrOperator)
SX_OIL_BINARY(TOilMinus, TOilTwoPtrOperator)
SX_OIL_BINARY(TOilKrat, TOilTwoPtrOperator)
SX_OIL_BINARY(TOilDeleno, TOilTwoPtrOperator)
SX_OIL_BINARY(TOilMod, TOilTwoPtrOperator)
SX_OIL_BINARY(TOilDiv, TOilTwoPtrOperator)

// AND and OR evaluate the right operand only when the left does not decide;
// a left operand that is not boolean gives no result.
class TOilAnd : public TOilTwoPtrOperator {
  SX_CLASS(TOilAnd)
 public:
  void Execute() override { ExecuteLogical(true); }

 protected:
  void FillKinds(const TOilKinds& a, const TOilKinds& b) override;
};

class TOilOr : public TOilTwoPtrOperator {
  SX_CLASS(TOilOr)
 public:
  void Execute() override { ExecuteLogical(false); }

 protected:
  void FillKinds(const TOilKinds& a, const TOilKinds& b) override;
};

// The comparisons: boolean when both operands can give a numeric kind, or
// both char, both string or both element pointer.
class TOilCompare : public TOilTwoPtrOperator {
  SX_CLASS(TOilCompare)
 protected:
  void FillKinds(const TOilKinds& a, const TOilKinds& b) override;
  TTypeElement* Compute2(TTypeElement* l, TTypeElement* r) override;
  // The outcome for operands of comparable kinds.
  virtual bool Compare(TTypeElement* l, TTypeElement* r) { return false; }
};

#define SX_OIL_COMPARE(Name)                                        \
  class Name : public TOilCompare {                                 \
    SX_CLASS(Name)                                                  \
   protected:                                                       \
    bool Compare(TTypeElement* l, TTypeElement* r) override;        \
  };
SX_OIL_COMPARE(TOilRovno)
SX_OIL_COMPARE(TOilRuzne)
SX_OIL_COMPARE(TOilVetsi)
SX_OIL_COMPARE(TOilMensi)
SX_OIL_COMPARE(TOilVetsiRovno)
SX_OIL_COMPARE(TOilMensiRovno)
#undef SX_OIL_COMPARE

// Builds a two-operand node: Node(l, r) with both operands owned.
template <class Node>
Node* MakeOil2(TOilOperator* l, TOilOperator* r) {
  auto* n = new Node;
  n->SetOperand(l);
  n->SetOperand2(r);
  return n;
}
