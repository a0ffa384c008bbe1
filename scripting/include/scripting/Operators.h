#pragma once
// The operator tree of a parsed expression.
//
// Every operator is a technology whose operands are its tools; evaluating the
// expression is executing the root. An operator leaves its result in Output
// as a new typed value element, or leaves Output empty: no value is how the
// language answers a type mismatch, a missing operand value or a domain
// error. Names are read from the context element, entry 0 of the short list
// that all operators of one tree share.
//
// Results are elements without owners and without reference numbers; the
// parent frees them (ReleaseOperands) as soon as it has read them. Whoever
// executes the root reads its Output and then calls ReleaseOutput.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Tools.h"
#include "framework/TypeElements.h"

// References to elements by index, not owned; entry 0 is the context element.
// Entries are held by reference number: an element freed since reads as nil.
class TShortList : public TOwnerElement {
  SX_CLASS(TShortList)
 public:
  void Put(int index, TElement* element);
  // Raises EListError for an index beyond the list.
  TElement* Get(int index);
  int Count() const { return static_cast<int>(refs_.size()); }

 private:
  std::vector<int32_t> refs_;
};

class TOperator : public TTechnology {
  SX_CLASS(TOperator)
 public:
  ~TOperator() override;

  virtual void SetFirstOperand(TOperator* op) {}
  virtual TOperator* GetFirstOperand() { return nullptr; }
  virtual void SetSecondOperand(TOperator* op) {}
  virtual TOperator* GetSecondOperand() { return nullptr; }
  virtual void SetFirstResult(TTypeElement* e) {}
  virtual TTypeElement* GetFirstResult() { return nullptr; }
  virtual void SetSecondResult(TTypeElement* e) {}
  virtual TTypeElement* GetSecondResult() { return nullptr; }
  virtual void SetContextIndex(int32_t index) = 0;
  virtual int32_t GetContextIndex() = 0;
  virtual void ReleaseOperands() {}
  virtual void SetShortList(TShortList* list) = 0;
  virtual TShortList* GetShortList() = 0;
  virtual void SetContext(int index, TElement* element) = 0;
  virtual TElement* GetContext(int index) = 0;
  virtual void EvaluateFirst() {}
  virtual void EvaluateSecond() {}
  virtual void ReleaseOutput() = 0;

  // The result of the last evaluation (the same as Output).
  TTypeElement* Result() const { return result_; }
  TElement* GetOutput() override { return result_; }
  void SetOutput(TElement* element) override;

 protected:
  TTypeElement* result_ = nullptr;
};

class TNoPtrOperator : public TOperator {
  SX_CLASS(TNoPtrOperator)
 public:
  void SetContextIndex(int32_t index) override { contextIndex_ = index; }
  int32_t GetContextIndex() override { return contextIndex_; }
  void SetShortList(TShortList* list) override;
  TShortList* GetShortList() override;
  void SetContext(int index, TElement* element) override;
  TElement* GetContext(int index) override;
  void ReleaseOutput() override;

 protected:
  // The context element of this operator.
  TElement* Context() { return GetContext(contextIndex_); }

  TShortList* shortList_ = nullptr;
  int32_t contextIndex_ = 0;
};

class TOnePtrOperator : public TNoPtrOperator {
  SX_CLASS(TOnePtrOperator)
 public:
  void SetFirstOperand(TOperator* op) override;
  TOperator* GetFirstOperand() override { return first_; }
  void SetFirstResult(TTypeElement* e) override { firstResult_ = e; }
  TTypeElement* GetFirstResult() override { return firstResult_; }
  void EvaluateFirst() override;
  void ReleaseOperands() override;
  void SetShortList(TShortList* list) override;

 protected:
  // Evaluates the operand, lets Compute make the result, releases the operand.
  void Evaluate1();
  virtual TTypeElement* Compute(TTypeElement* r) { return nullptr; }

  TOperator* first_ = nullptr;
  TTypeElement* firstResult_ = nullptr;
};

class TTwoPtrOperator : public TOnePtrOperator {
  SX_CLASS(TTwoPtrOperator)
 public:
  void SetSecondOperand(TOperator* op) override;
  TOperator* GetSecondOperand() override { return second_; }
  void SetSecondResult(TTypeElement* e) override { secondResult_ = e; }
  TTypeElement* GetSecondResult() override { return secondResult_; }
  void EvaluateSecond() override;
  void ReleaseOperands() override;
  void SetShortList(TShortList* list) override;
  void Execute() override;

 protected:
  // Both operands evaluated; the result from their values (nil: no value).
  virtual TTypeElement* Compute2(TTypeElement* l, TTypeElement* r) { return nullptr; }

  TOperator* second_ = nullptr;
  TTypeElement* secondResult_ = nullptr;
};

class TConstOperator : public TNoPtrOperator {
  SX_CLASS(TConstOperator)
 public:
  ~TConstOperator() override;
  // Frees the previous value and takes Element as a child (a variable's own
  // element gains this operator as one more owner).
  void SetValue(TTypeElement* element);
  // The value; nil once it is no longer a child (destroyed elsewhere).
  TTypeElement* GetValue();
  void Execute() override;
  void ReleaseOutput() override;

 private:
  TTypeElement* value_ = nullptr;
};

class TPropExistsOperator : public TOnePtrOperator {
  SX_CLASS(TPropExistsOperator)
 public:
  bool Direct = false;
  std::string DirectName;
  void SetDirect(TObject* element, const std::string& name);
  TObject* GetDirectElement() { return directElement_; }
  void Execute() override;

 private:
  TObject* directElement_ = nullptr;
};

class TReadPropOperator : public TOnePtrOperator {
  SX_CLASS(TReadPropOperator)
 public:
  TReadPropOperator();
  void SetPath(const std::string& path);
  const std::string& GetPath() const { return path_; }
  TEntity* GetVars();
  void SetVars(TEntity* vars) { vars_ = vars ? vars->RefNumber() : 0; }
  TEntity* GetLocalVars();
  void SetLocalVars(TEntity* vars) { localVars_ = vars ? vars->RefNumber() : 0; }

  // Walks the path from Holder; leaves the holder of the last segment and
  // that segment's name.
  void ResolvePath(TObject*& holder, std::string& propName);
  void Execute() override;

 private:
  TElement* FindVariable(const std::string& name);

  std::string path_;
  // The path cut into segments, each with the delimiter that follows it
  // ('.', '\\' or '\0' at the end).
  std::vector<std::pair<std::string, char>> segments_;
  int32_t vars_ = 0, localVars_ = 0;  // reference numbers: not owned
};

class TClassIsOperator : public TOnePtrOperator {
  SX_CLASS(TClassIsOperator)
 public:
  void Execute() override;
};

class TIsAncestorOperator : public TOnePtrOperator {
  SX_CLASS(TIsAncestorOperator)
 public:
  void Execute() override;
};

// One-operand operators whose result depends on the operand's value only.
#define SX_UNARY_OPERATOR(Name)                             \
  class Name : public TOnePtrOperator {                     \
    SX_CLASS(Name)                                          \
   public:                                                  \
    void Execute() override { Evaluate1(); }                \
                                                            \
   protected:                                               \
    TTypeElement* Compute(TTypeElement* r) override;        \
  };

SX_UNARY_OPERATOR(TAbsValOperator)
SX_UNARY_OPERATOR(TRoundOperator)
SX_UNARY_OPERATOR(TTruncOperator)
SX_UNARY_OPERATOR(TCosOperator)
SX_UNARY_OPERATOR(TSinOperator)
SX_UNARY_OPERATOR(TArcTanOperator)
SX_UNARY_OPERATOR(TExpOperator)
SX_UNARY_OPERATOR(TFracOperator)
SX_UNARY_OPERATOR(TLnOperator)
SX_UNARY_OPERATOR(TOddOperator)
SX_UNARY_OPERATOR(TSqrOperator)
SX_UNARY_OPERATOR(TSqrtOperator)
SX_UNARY_OPERATOR(TUnMinusOperator)
SX_UNARY_OPERATOR(TNotOperator)
SX_UNARY_OPERATOR(TNaBooleanOperator)
SX_UNARY_OPERATOR(TNaCharOperator)
SX_UNARY_OPERATOR(TNaByteOperator)
SX_UNARY_OPERATOR(TNaFloatOperator)
SX_UNARY_OPERATOR(TNaStringOperator)
SX_UNARY_OPERATOR(TNaIntegerOperator)
#undef SX_UNARY_OPERATOR

// The root of a condition.
class TCondition : public TOnePtrOperator {
  SX_CLASS(TCondition)
 public:
  // True only when the operand gives a boolean holding true.
  virtual bool IsTrue();
  void Execute() override;
};

#define SX_BINARY_OPERATOR(Name, Base)                                   \
  class Name : public Base {                                             \
    SX_CLASS(Name)                                                       \
   protected:                                                            \
    TTypeElement* Compute2(TTypeElement* l, TTypeElement* r) override;   \
  };

SX_BINARY_OPERATOR(TPlusOperator, TTwoPtrOperator)
SX_BINARY_OPERATOR(TMinusOperator, TTwoPtrOperator)
SX_BINARY_OPERATOR(TKratOperator, TTwoPtrOperator)
SX_BINARY_OPERATOR(TDelenoOperator, TTwoPtrOperator)
SX_BINARY_OPERATOR(TModOperator, TTwoPtrOperator)
SX_BINARY_OPERATOR(TDivOperator, TTwoPtrOperator)

// The comparisons share this base; it has no behaviour of its own.
class TCompareOperator : public TTwoPtrOperator {
  SX_CLASS(TCompareOperator)
};

SX_BINARY_OPERATOR(TMensiOperator, TCompareOperator)
SX_BINARY_OPERATOR(TVetsiOperator, TCompareOperator)
SX_BINARY_OPERATOR(TRovnoOperator, TCompareOperator)
SX_BINARY_OPERATOR(TMensiRovnoOperator, TCompareOperator)
SX_BINARY_OPERATOR(TVetsiRovnoOperator, TCompareOperator)
SX_BINARY_OPERATOR(TRuzneOperator, TCompareOperator)
#undef SX_BINARY_OPERATOR

// AND and OR evaluate their right operand only when the left one does not decide.
class TAndOperator : public TTwoPtrOperator {
  SX_CLASS(TAndOperator)
 public:
  void Execute() override;
};

class TOrOperator : public TTwoPtrOperator {
  SX_CLASS(TOrOperator)
 public:
  void Execute() override;
};

class TIsOperator : public TTwoPtrOperator {
  SX_CLASS(TIsOperator)
 public:
  void Execute() override;
};

// CONTAINSTEXT (Mode 0), STARTSTEXT (1) and ENDSTEXT (2).
class TSubstrOperator : public TTwoPtrOperator {
  SX_CLASS(TSubstrOperator)
 public:
  TSubstrOperator() = default;
  explicit TSubstrOperator(uint8_t mode) : Mode(mode) {}
  uint8_t Mode = 0;
  void Execute() override;
};
