#pragma once
// The operator nodes that connect OIL programs to the element model:
// variables on the value stack, published properties read and written by
// name, path steps from an element to a child or an owner, and tool calls.
// Failures raise TRunTimeError.
#include <cstdint>
#include <string>

#include "scripting/OilOperators.h"

class TOilBlock;

class TVariable : public TOilOperator {
  SX_CLASS(TVariable)
 public:
  // A fresh element with the value; the caller frees it.
  virtual TTypeElement* GetValue() { return nullptr; }
  // Takes Value over (it is freed or kept).
  virtual void SetValue(TTypeElement* value);
  // Value kind 0..6, or 7 for any kind.
  virtual int32_t GetVarType() { return 7; }
  virtual std::string GetTypeName() { return std::string(); }

  // What a reference parameter bound to this variable reads and writes: the
  // stack slot of a plain variable as the current activation places it, or
  // the variable itself.
  virtual TElement* ReferenceTarget() { return this; }
  // The slot a FOR counter counts in, when the variable has one.
  virtual TTypeElement* CounterSlot() { return nullptr; }

  void BeginTypeCheck() override;
  void Execute() override;
};

class TNormalVariable : public TVariable {
  SX_CLASS(TNormalVariable)
 public:
  TNormalVariable() = default;
  TNormalVariable(TOilBlock* block, int32_t index) : VarIndex(index), Block(block) {}

  int32_t VarIndex = 0;
  TOilBlock* Block = nullptr;  // the declaring block; not owned

  TTypeElement* GetValue() override;
  // An element pointer must refer to nothing or to an instance of the
  // variable's class (error 3).
  void SetValue(TTypeElement* value) override;
  int32_t GetVarType() override;
  std::string GetTypeName() override;
  TElement* ReferenceTarget() override;
  TTypeElement* CounterSlot() override;

 protected:
  TTypeElement* OwnSlot();
  // Refuses (error 3, freeing Value) a pointer to an element not of the variable's class.
  void CheckClass(TTypeElement* value);
};

// A reference parameter inside its routine: its slot points to what the
// caller's variable stands for, and reading and writing go there.
class TCalledVariable : public TNormalVariable {
  SX_CLASS(TCalledVariable)
 public:
  using TNormalVariable::TNormalVariable;
  TTypeElement* GetValue() override;
  void SetValue(TTypeElement* value) override;
  TElement* ReferenceTarget() override;
  TTypeElement* CounterSlot() override;
};

// A published property of the element that Element gives; of any kind
// until the program runs.
class TPropVariable : public TVariable {
  SX_CLASS(TPropVariable)
 public:
  TPropVariable() = default;
  TPropVariable(TOilOperator* element, const std::string& propertyName) : PropertyName(propertyName) {
    SetElement(element);
  }
  std::string PropertyName;
  void SetElement(TOilOperator* element);
  TOilOperator* GetElement() { return element_; }

  TTypeElement* GetValue() override;
  void SetValue(TTypeElement* value) override;
  int32_t GetVarType() override { return 7; }

 private:
  TOilOperator* element_ = nullptr;
};

// X\Name: the child of a container found by name, without regard to case.
class TElementOperator : public TOilPtrOperator {
  SX_CLASS(TElementOperator)
 public:
  TElementOperator() = default;
  TElementOperator(TOilOperator* path, const std::string& name) : ElementName(name) { SetOperand(path); }
  std::string ElementName;
  void BeginTypeCheck() override;
  void Execute() override;

 protected:
  // The step itself on the element the path gave (never nil).
  virtual TElement* Step(TElement* from);
};

// X\\Name: the owner of that exact name.
class TOwnerOperator : public TElementOperator {
  SX_CLASS(TOwnerOperator)
 public:
  using TElementOperator::TElementOperator;

 protected:
  TElement* Step(TElement* from) override;
};

// X[N]: the child at position N, from 0.
class TElementByNumberOperator : public TOilPtrOperator {
  SX_CLASS(TElementByNumberOperator)
 public:
  TElementByNumberOperator() = default;
  TElementByNumberOperator(TOilOperator* path, TOilOperator* position) {
    SetOperand(path);
    SetPositionIndex(position);
  }
  void SetPositionIndex(TOilOperator* position);
  TOilOperator* GetPositionIndex() { return position_; }
  void BeginTypeCheck() override;
  void Execute() override;

 protected:
  virtual TElement* Step(TEntity* from, int32_t n) { return from->GetElement(n); }

 private:
  TOilOperator* position_ = nullptr;
};

// X\\[N]: the N-th owner.
class TOwnerByNumberOperator : public TElementByNumberOperator {
  SX_CLASS(TOwnerByNumberOperator)
 public:
  using TElementByNumberOperator::TElementByNumberOperator;

 protected:
  TElement* Step(TEntity* from, int32_t n) override { return from->GetOwner(n); }
};

// One property given to a tool call.
class TToolInputInfo : public TEntity {
  SX_CLASS(TToolInputInfo)
 public:
  TToolInputInfo() = default;
  TToolInputInfo(int32_t propIndex, TOilOperator* expression) : PropIndex(propIndex) { SetExpression(expression); }
  int32_t PropIndex = 0;  // 1-based number of a published property of the tool class
  void SetExpression(TOilOperator* expression);
  TOilOperator* GetExpression() { return expression_; }

 private:
  TOilOperator* expression_ = nullptr;
};

// Creates a tool of ToolClass, gives it the operand's element as input and
// the listed properties, runs it and gives a pointer to its output.
class TToolOperator : public TOilPtrOperator {
  SX_CLASS(TToolOperator)
 public:
  const TClassInfo* ToolClass = nullptr;
  // The entity of TToolInputInfo, created on first use.
  TEntity* GetInputs();
  virtual TToolInputInfo* GetInputInfo(int32_t index);
  void AddInput(TToolInputInfo* info) { GetInputs()->SetNextElement(info); }

  void BeginTypeCheck() override;
  void Execute() override;

 private:
  TEntity* inputs_ = nullptr;
};
