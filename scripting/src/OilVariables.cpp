/*
 * Gives OIL scripts their variables, the path steps that lead to elements, and tool calls. A
 * variable reads and writes a slot of its block, the target of a pointer kept in such a slot, or a
 * published property found through a path. Path steps and tool calls evaluate their operand to an
 * element pointer and yield a new pointer, so they can be chained. Values read are fresh elements
 * for the caller, while SetValue takes ownership of what it is given, also when it fails. Failures
 * are thrown as TRunTimeError codes.
 */
#include "scripting/OilVariables.h"

#include <memory>

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/Tools.h"
#include "rtl/Text.h"
#include "scripting/OilErrors.h"
#include "scripting/OilProgram.h"

namespace {

[[noreturn]] void FailWith(int32_t code) { throw TRunTimeError(code); }

bool IsStringKind(rtl::TypeKind k) { return k == rtl::tkString || k == rtl::tkLString || k == rtl::tkWString; }

// Does a property of kind Kind take a value of kind Value? 0 yes, 3 no, 15 a
// property kind OIL cannot write. A tool call also writes 64-bit integers
// and methods, and refuses other kinds with 3.
int32_t Acceptance(rtl::TypeKind kind, int32_t value, bool tool) {
  switch (kind) {
    case rtl::tkInteger: return value == 2 || value == 5 ? 0 : 3;
    case rtl::tkInt64:
      if (!tool) return 15;
      return value == 2 || value == 5 ? 0 : 3;
    case rtl::tkChar: case rtl::tkWChar: return value == 1 ? 0 : 3;
    case rtl::tkEnumeration: return value == 0 ? 0 : 3;
    // Whole numbers widen to a float property, but the reverse is refused: a float value (kind 3)
    // for an integer property gives 3.
    case rtl::tkFloat: return value == 2 || value == 3 || value == 5 ? 0 : 3;
    case rtl::tkString: case rtl::tkLString: case rtl::tkWString: return value == 1 || value == 4 ? 0 : 3;
    case rtl::tkClass: return value == 6 ? 0 : 3;
    case rtl::tkMethod:
      if (!tool) return 15;
      return value == 6 ? 0 : 3;
    default: return tool ? 3 : 15;
  }
}

// Writes an accepted value converted to the property's kind. A method takes
// no value from an element: it is left as it is.
void WriteProperty(TNerionInstance& instance, int index, rtl::TypeKind kind, TTypeElement* value) {
  switch (kind) {
    case rtl::tkInteger: case rtl::tkInt64:
      instance.SetPropValue(index, rtl::PropValue(static_cast<int64_t>(value->GetAsInteger())));
      break;
    case rtl::tkChar: case rtl::tkWChar:
      // Going through unsigned char keeps the ordinal in 0 to 255. Where char is signed, the byte
      // 0xE9 would otherwise be written as -23 instead of 233.
      instance.SetPropValue(index, rtl::PropValue(static_cast<int64_t>(static_cast<unsigned char>(value->GetAsChar()))));
      break;
    case rtl::tkEnumeration:
      instance.SetPropValue(index, rtl::PropValue(static_cast<int64_t>(value->GetAsBoolean() ? 1 : 0)));
      break;
    case rtl::tkFloat: instance.SetPropValue(index, rtl::PropValue(value->GetAsFloat())); break;
    case rtl::tkClass: {
      // An empty pointer writes null, which clears the property.
      auto* p = dynamic_cast<TPointerElement*>(value);
      instance.SetPropValue(index, rtl::PropValue(static_cast<TObject*>(p ? p->GetElement() : nullptr)));
      break;
    }
    default:
      if (IsStringKind(kind)) instance.SetPropValue(index, rtl::PropValue(value->GetAsString()));
      break;
  }
}

// The element a path value refers to: an element pointer (else 2) to
// something (else 2).
TElement* ReferencedElement(TTypeElement* value) {
  if (!value || value->GetTyp() != 6) FailWith(2);
  auto* p = dynamic_cast<TPointerElement*>(value);
  TElement* e = p ? p->GetElement() : nullptr;
  if (!e) FailWith(2);
  return e;
}

}  // namespace

// ---------------------------------------------------------------- TVariable

const TClassInfo& TVariable::StaticClass() {
  return rtl::PlainClassInfo<TVariable>("TVariable", TOilOperator::StaticClass(), "OilVar");
}

// The base has nowhere to store a value, but it owns what it is given and so must free it.
void TVariable::SetValue(TTypeElement* value) { FreeOilValue(value); }

// Marks the kinds this variable can yield. Type 7 stands for an undetermined one, so kinds 0 to 6
// are all possible; a number outside 0 to 7 marks nothing.
void TVariable::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  int32_t k = GetVarType();
  if (k == 7) {
    for (int i = 0; i <= 6; ++i) (*kinds_)[i] = true;
  } else if (k >= 0 && k < 7) {
    (*kinds_)[k] = true;
  }
}

void TVariable::Execute() {
  StartEvaluation();
  result_ = GetValue();
}

// ---------------------------------------------------------------- TNormalVariable

const TClassInfo& TNormalVariable::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TNormalVariable>("TNormalVariable", &TVariable::StaticClass(), "OilVar")
      .field("VarIndex", &TNormalVariable::VarIndex);
  return info;
}

// Base is added at each access, so one node reaches another slot when the block's Base moves: with
// Base 10 and VarIndex 3 it is slot 13. The type lookups use VarIndex alone, since a declaration
// does not depend on Base.
TTypeElement* TNormalVariable::OwnSlot() { return Block ? Block->GetSlot(Block->Base + VarIndex) : nullptr; }

// Returns a clone, so freeing the result of an evaluation leaves the variable's slot untouched.
TTypeElement* TNormalVariable::GetValue() {
  TTypeElement* slot = OwnSlot();
  return slot ? slot->Clone() : nullptr;
}

// Checks the class only when both the value and the variable are pointers; an empty pointer fits
// any class. On a mismatch, or when the declared class name is not found, it frees the value
// before throwing, so callers must not free it again.
void TNormalVariable::CheckClass(TTypeElement* value) {
  if (value->GetTyp() != 6 || GetVarType() != 6) return;
  auto* p = dynamic_cast<TPointerElement*>(value);
  TElement* e = p ? p->GetElement() : nullptr;
  if (!e) return;
  const TClassInfo* cls = FindElementClass(GetTypeName());
  if (cls && e->InheritsFrom(*cls)) return;
  FreeOilValue(value);
  FailWith(3);
}

// A null value is ignored and the old one stays. The class check comes first, while the value can
// still be refused without changing the slot.
void TNormalVariable::SetValue(TTypeElement* value) {
  if (!value) return;
  CheckClass(value);
  if (!Block) {
    FreeOilValue(value);
    FailWith(2);
  }
  Block->SetSlot(Block->Base + VarIndex, value);
}

int32_t TNormalVariable::GetVarType() { return Block ? Block->GetVarType(VarIndex) : 7; }

std::string TNormalVariable::GetTypeName() { return Block ? Block->GetVarTypeName(VarIndex) : std::string(); }

// Prefers the slot itself, so that a reference reaches the stored element directly; without a slot
// the variable node stands in. TCalledVariable handles both forms.
TElement* TNormalVariable::ReferenceTarget() {
  TTypeElement* slot = OwnSlot();
  return slot ? static_cast<TElement*>(slot) : this;
}

TTypeElement* TNormalVariable::CounterSlot() { return OwnSlot(); }

// ---------------------------------------------------------------- TCalledVariable

const TClassInfo& TCalledVariable::StaticClass() {
  return rtl::PlainClassInfo<TCalledVariable>("TCalledVariable", TNormalVariable::StaticClass(), "OilVar");
}

namespace {

TElement* CalledTarget(TTypeElement* slot) {
  auto* p = dynamic_cast<TPointerElement*>(slot);
  return p ? p->GetElement() : nullptr;
}

}  // namespace

// The pointer in the own slot may lead to a value element, which is cloned, or to a variable,
// which is asked for its value. Anything else, an empty pointer included, fails with 2.
TTypeElement* TCalledVariable::GetValue() {
  TElement* target = CalledTarget(OwnSlot());
  if (auto* slot = dynamic_cast<TTypeElement*>(target)) return slot->Clone();
  if (auto* variable = dynamic_cast<TVariable*>(target)) return variable->GetValue();
  FailWith(2);
}

void TCalledVariable::SetValue(TTypeElement* value) {
  if (!value) return;
  CheckClass(value);
  TElement* target = CalledTarget(OwnSlot());
  if (auto* slot = dynamic_cast<TTypeElement*>(target)) {
    // Copies into the target instead of replacing it, so the pointer in the own slot stays valid.
    // The value was only a source and is freed here, whereas the variable branch passes its
    // ownership on.
    CopyOilValue(slot, value);
    FreeOilValue(value);
  } else if (auto* variable = dynamic_cast<TVariable*>(target)) {
    variable->SetValue(value);
  } else {
    FreeOilValue(value);
    FailWith(2);
  }
}

// Hands on the final target, not the own slot, so a reference passed through several calls does
// not become a pointer to a pointer.
TElement* TCalledVariable::ReferenceTarget() {
  TElement* target = CalledTarget(OwnSlot());
  return target ? target : this;
}

// Null when the reference leads to a variable instead of a value element; TForLine then sets the
// counter through SetValue.
TTypeElement* TCalledVariable::CounterSlot() { return dynamic_cast<TTypeElement*>(CalledTarget(OwnSlot())); }

// ---------------------------------------------------------------- TPropVariable

const TClassInfo& TPropVariable::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TPropVariable>("TPropVariable", &TVariable::StaticClass(), "OilVar")
      .field("PropertyName", &TPropVariable::PropertyName);
  return info;
}

void TPropVariable::SetElement(TOilOperator* element) { ReplaceNode(element_, element); }

namespace {

// Binds Instance to the element that Element gives and finds the property.
int BindProperty(TOilOperator* element, const std::string& name, TNerionInstance& instance) {
  OilValue v(element ? element->Evaluate() : nullptr);
  TElement* e = ReferencedElement(v.get());
  if (!e->Is<TElement>()) FailWith(4);
  instance.SetObject(e);
  int index = instance.IndexOfProp(name);
  if (index < 0) FailWith(5);
  return index;
}

}  // namespace

TTypeElement* TPropVariable::GetValue() {
  TNerionInstance instance;
  int index = BindProperty(element_, PropertyName, instance);
  rtl::TypeKind kind = instance.GetPropertyKind(index);
  rtl::PropValue v;
  if (!instance.GetPropValue(index, v)) FailWith(15);
  switch (kind) {
    case rtl::tkInteger: return new TIntegerElement(static_cast<int32_t>(rtl::AsOrdinal(v)));
    case rtl::tkChar: case rtl::tkWChar: return new TCharElement(static_cast<char>(rtl::AsOrdinal(v)));
    case rtl::tkEnumeration: {
      // Enumerations are told apart by their text, not their ordinal: only TRUE and FALSE, in any
      // case, have an OIL value. Other names fail with 15.
      std::string text = rtl::UpperCase(GetPropValueByIndex(instance.Object(), index));
      if (text == "TRUE") return new TBooleanElement(true);
      if (text == "FALSE") return new TBooleanElement(false);
      FailWith(15);
    }
    case rtl::tkFloat: return new TFloatElement(rtl::AsFloat(v));
    case rtl::tkString: case rtl::tkLString: case rtl::tkWString: return new TStringElement(rtl::AsString(v));
    // An object that is not a TElement gives an empty pointer, not an error.
    case rtl::tkClass: return new TPointerElement(dynamic_cast<TElement*>(rtl::AsObject(v)));
    default: FailWith(15);
  }
}

// The value is owned from the first line, so each throw below frees it. A bad path is reported
// before a missing value, as the null test comes after the binding.
void TPropVariable::SetValue(TTypeElement* value) {
  OilValue owned(value);
  TNerionInstance instance;
  int index = BindProperty(element_, PropertyName, instance);
  rtl::TypeKind kind = instance.GetPropertyKind(index);
  if (!value) FailWith(3);
  if (int32_t code = Acceptance(kind, value->GetTyp(), false)) FailWith(code);
  WriteProperty(instance, index, kind, value);
}

// ---------------------------------------------------------------- path steps

const TClassInfo& TElementOperator::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TElementOperator>("TElementOperator", &TOilPtrOperator::StaticClass(), "OilVar")
      .field("ElementName", &TElementOperator::ElementName);
  return info;
}

void TElementOperator::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  (*kinds_)[6] = true;
}

// When Step finds nothing, the result is still a pointer, but an empty one. The error 2 comes only
// when a later step or property access needs the element.
void TElementOperator::Execute() {
  StartEvaluation();
  EvaluationScope scope(this);
  EvaluateOperand();
  TElement* found = Step(ReferencedElement(operandValue_));
  result_ = new TPointerElement(found);
}

TElement* TElementOperator::Step(TElement* from) {
  auto* entity = dynamic_cast<TEntity*>(from);
  if (!entity) FailWith(14);
  return entity->FindByName(ElementName);
}

const TClassInfo& TOwnerOperator::StaticClass() {
  return rtl::PlainClassInfo<TOwnerOperator>("TOwnerOperator", TElementOperator::StaticClass(), "OilVar");
}

TElement* TOwnerOperator::Step(TElement* from) {
  // Both owner-aware kinds of element keep their owners.
  if (!from->Is<TOwnerElement>() && !from->Is<TOwnerEntity>()) FailWith(14);
  return from->FindOwnerByName(ElementName);
}

const TClassInfo& TElementByNumberOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TElementByNumberOperator>("TElementByNumberOperator", &TOilPtrOperator::StaticClass(), "OilVar")
          .prop("PositionIndex", &TElementByNumberOperator::GetPositionIndex, &TElementByNumberOperator::SetPositionIndex);
  return info;
}

void TElementByNumberOperator::SetPositionIndex(TOilOperator* position) { ReplaceNode(position_, position); }

void TElementByNumberOperator::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  (*kinds_)[6] = true;
}

// The operand is evaluated before the position, so a bad path is reported ahead of a bad index.
// The inner block frees the index value before Step runs; only its number is kept.
void TElementByNumberOperator::Execute() {
  StartEvaluation();
  EvaluationScope scope(this);
  EvaluateOperand();
  auto* entity = dynamic_cast<TEntity*>(ReferencedElement(operandValue_));
  if (!entity) FailWith(14);
  int32_t n = 0;
  {
    OilValue index(position_ ? position_->Evaluate() : nullptr);
    if (!index || (index->GetTyp() != 2 && index->GetTyp() != 5)) FailWith(3);
    n = index->GetAsInteger();
  }
  result_ = new TPointerElement(Step(entity, n));
}

const TClassInfo& TOwnerByNumberOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TOwnerByNumberOperator>("TOwnerByNumberOperator", &TElementByNumberOperator::StaticClass(), "OilVar");
  return info;
}

// ---------------------------------------------------------------- tool calls

const TClassInfo& TToolInputInfo::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TToolInputInfo>("TToolInputInfo", &TEntity::StaticClass(), "OilVar")
      .field("PropIndex", &TToolInputInfo::PropIndex);
  return info;
}

void TToolInputInfo::SetExpression(TOilOperator* expression) { ReplaceOilPart(this, expression_, expression); }

const TClassInfo& TToolOperator::StaticClass() {
  return rtl::PlainClassInfo<TToolOperator>("TToolOperator", TOilPtrOperator::StaticClass(), "OilVar");
}

// Creates the list on first use and attaches it as a child of this operator. Execute calls it too,
// so a call without inputs simply loops over an empty list.
TEntity* TToolOperator::GetInputs() {
  if (!inputs_) {
    inputs_ = new TOwnerEntity;
    SetNextElement(inputs_);
  }
  return inputs_;
}

TToolInputInfo* TToolOperator::GetInputInfo(int32_t index) {
  return dynamic_cast<TToolInputInfo*>(GetInputs()->GetElement(index));
}

void TToolOperator::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  (*kinds_)[6] = true;
}

// Creates a tool, sets its input, fills its properties and runs it, in that order. The input may
// be absent, but an operand that is present must yield a pointer, else 8. If an input value is
// refused, the tool is destroyed without having run.
void TToolOperator::Execute() {
  StartEvaluation();
  EvaluationScope scope(this);
  TElement* input = nullptr;
  if (operand_) {
    EvaluateOperand();
    if (!operandValue_ || operandValue_->GetTyp() != 6) FailWith(8);
    auto* p = dynamic_cast<TPointerElement*>(operandValue_);
    input = p ? p->GetElement() : nullptr;
  }
  if (!ToolClass) FailWith(9);
  // Held as a TObject until the cast below succeeds, so an object that turns out not to be a tool
  // is destroyed as well.
  std::unique_ptr<TObject> created(ToolClass->Create());
  auto* tool = dynamic_cast<TTool*>(created.get());
  if (!tool) FailWith(9);
  tool->SetInput(input);
  TNerionInstance instance;
  instance.SetObject(tool);
  // Loops over a copy of the list, so that an input expression which changes the list cannot
  // invalidate the iteration.
  for (TElement* e : std::vector<TElement*>(GetInputs()->Items())) {
    auto* info = dynamic_cast<TToolInputInfo*>(e);
    if (!info) continue;
    OilValue value(info->GetExpression() ? info->GetExpression()->Evaluate() : nullptr);
    // PropIndex counts from 1 and the instance from 0: PropIndex 1 is property 0.
    int index = info->PropIndex - 1;
    rtl::TypeKind kind = instance.GetPropertyKind(index);
    if (!value || Acceptance(kind, value->GetTyp(), true) != 0) FailWith(3);
    WriteProperty(instance, index, kind, value.get());
  }
  tool->Execute();
  // The output outlives the tool.
  result_ = new TPointerElement(tool->GetOutput());
}
