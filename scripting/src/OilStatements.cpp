/*
 * Runs the statements of an OIL script: expression, assignment, if, for, while and case lines,
 * each through its own Execute. A line evaluates its operators, keeps each value in an OilValue
 * that frees it on leaving, checks the value's kind and then runs a nested line or hands the value
 * to a variable. Control moves by nested Execute calls, and an error unwinds them as a
 * TRunTimeError with a numeric code. A missing body is skipped, while a missing condition, bound
 * or assigned value is an error.
 */
#include "scripting/OilStatements.h"

#include "scripting/OilErrors.h"

namespace {

[[noreturn]] void Fail(int32_t code) { throw TRunTimeError(code); }

// A condition's value: present (else 2) and boolean (else 10).
bool Condition(TTypeElement* value) {
  if (!value) Fail(2);
  if (value->GetTyp() != 0) Fail(10);
  return value->GetAsBoolean();
}

OilValue EvaluateOf(TOilOperator* op) { return OilValue(op ? op->Evaluate() : nullptr); }

}  // namespace

#define SX_OIL_CLASS(Name, Base)                                                                     \
  const TClassInfo& Name::StaticClass() {                                                            \
    static const TClassInfo info = rtl::ClassBuilder<Name>(#Name, &Base::StaticClass(), "OilRun"); \
    return info;                                                                                     \
  }

SX_OIL_CLASS(TExprLine, TOilLine)
SX_OIL_CLASS(TAssignLine, TOilLine)
SX_OIL_CLASS(TIfLine, TOilLine)
SX_OIL_CLASS(TForLine, TOilLine)
#undef SX_OIL_CLASS


const TClassInfo& TWhileLine::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TWhileLine>("TWhileLine", &TOilLine::StaticClass(), "OilRun")
      .prop("FBlock", &TWhileLine::GetFBlock, &TWhileLine::SetFBlock)
      .prop("FExpression", &TWhileLine::GetFExpression, &TWhileLine::SetFExpression);
  return info;
}

const TClassInfo& TCaseLine::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCaseLine>("TCaseLine", &TOilLine::StaticClass(), "OilRun")
      .prop("FExpression", &TCaseLine::GetFExpression, &TCaseLine::SetFExpression)
      .prop("FCaseList", &TCaseLine::GetFCaseList, &TCaseLine::SetFCaseList)
      .prop("FBlockList", &TCaseLine::GetFBlockList, &TCaseLine::SetFBlockList)
      .prop("FElseBlock", &TCaseLine::GetFElseBlock, &TCaseLine::SetFElseBlock);
  return info;
}

void TExprLine::Execute() {
  if (!expression_) return;
  expression_->Execute();
  expression_->ReleaseResult();
}

// The value is evaluated and checked before the target, so a line lacking both fails with 1, not
// 2. The final release() gives ownership to SetValue, which must store the element or free it.
void TAssignLine::Execute() {
  OilValue value = EvaluateOf(expression_);
  if (!value) Fail(1);
  if (!target_) Fail(2);
  if (!OilKindSuits(target_->GetVarType(), value->GetTyp())) Fail(3);
  target_->SetValue(value.release());
}

void TIfLine::Execute() {
  OilValue condition = EvaluateOf(condition_);
  if (Condition(condition.get())) {
    if (then_) then_->Execute();
  } else if (else_) {
    else_->Execute();
  }
}

void TWhileLine::Execute() {
  for (;;) {
    OilValue condition = EvaluateOf(expression_);
    if (!Condition(condition.get())) return;
    // Frees the condition's value before the body runs, so none is held during a pass. The next
    // turn evaluates the expression afresh.
    condition.reset();
    if (block_) block_->Execute();
  }
}

void TForLine::Execute() {
  const int32_t kind = counter_ ? counter_->GetVarType() : 7;
  if (kind != 1 && kind != 2 && kind != 5) Fail(2);
  auto fits = [kind](TTypeElement* v) {
    return v && (kind == 1 ? v->GetTyp() == 1 : (v->GetTyp() == 2 || v->GetTyp() == 5));
  };
  OilValue start = EvaluateOf(start_);
  if (!fits(start.get())) Fail(3);
  const int64_t first = start->GetAsInteger();
  // The counter gets its start before the end expression is evaluated, so an end that reads the
  // counter sees the new value. Going upward from 5 to 3, the body does not run, yet the counter
  // is left at 5.
  counter_->SetValue(start.release());
  OilValue end = EvaluateOf(end_);
  if (!fits(end.get())) Fail(3);
  const int64_t last = end->GetAsInteger();
  // Both bounds are known and the slot is found once: the body cannot
  // change the number of passes.
  TTypeElement* slot = counter_->CounterSlot();
  // Writes in place when CounterSlot gave an element. Otherwise, as with a called variable that
  // leads to another variable, SetValue gets a new element on each pass.
  auto set = [&](int64_t v) {
    if (slot) {
      if (kind == 1) slot->SetAsChar(static_cast<char>(v));
      else slot->SetAsInteger(static_cast<int32_t>(v));
    } else if (kind == 1) {
      counter_->SetValue(new TCharElement(static_cast<char>(v)));
    } else {
      counter_->SetValue(new TIntegerElement(static_cast<int32_t>(v)));
    }
  };
  if (Upward) {
    // The 64-bit v can step past an end of 2147483647 to 2147483648 and stop the loop; a 32-bit
    // one would overflow there.
    for (int64_t v = first; v <= last; ++v) {
      set(v);
      if (body_) body_->Execute();
    }
  } else {
    for (int64_t v = first; v >= last; --v) {
      set(v);
      if (body_) body_->Execute();
    }
  }
}

TOwnerEntity* TCaseLine::GetFCaseList() {
  if (!caseList_) SetFCaseList(new TOwnerEntity);
  return caseList_;
}

TOilLineList* TCaseLine::GetFBlockList() {
  if (!blockList_) SetFBlockList(new TOilLineList);
  return blockList_;
}

// Label and line go in as a pair, because Execute runs line i for label i. Adding to one list
// alone would shift the later branches.
void TCaseLine::AddBranch(TTypeElement* label, TOilLine* line) {
  GetFCaseList()->SetNextElement(label);
  GetFBlockList()->Append(line);
}

namespace {

// Labels and selectors meet in groups: booleans, texts (char and string),
// numbers (float and integer); -1 meets nothing.
int CaseGroup(int32_t kind) {
  switch (kind) {
    case 0: return 0;
    case 1: case 4: return 1;
    case 3: case 5: return 2;
    default: return -1;
  }
}

// Only values of one group can match: the char a equals the string "a" and integer 2 equals float
// 2.0, but a boolean does not match a number.
bool CaseMatches(TTypeElement* label, TTypeElement* selector) {
  int g = CaseGroup(label->GetTyp());
  if (g < 0 || g != CaseGroup(selector->GetTyp())) return false;
  switch (g) {
    case 0: return label->GetAsBoolean() == selector->GetAsBoolean();
    case 1: return label->GetAsString() == selector->GetAsString();
    default: return label->GetAsFloat() == selector->GetAsFloat();
  }
}

}  // namespace

void TCaseLine::Execute() {
  OilValue selector = EvaluateOf(expression_);
  if (!selector) Fail(2);
  if (selector->GetTyp() == 6) Fail(13);
  TOwnerEntity* labels = GetFCaseList();
  TOilLineList* lines = GetFBlockList();
  // The first matching label wins and ends the search. A label that is no value is passed over but
  // still counts in i, which keeps both lists in step. The else block runs only when no label
  // matched.
  for (int32_t i = 0; i < labels->GetCount(); ++i) {
    auto* label = dynamic_cast<TTypeElement*>(labels->GetElement(i));
    if (!label || !CaseMatches(label, selector.get())) continue;
    TOilLine* line = i < lines->GetCount() ? lines->Line(i) : nullptr;
    if (!line) Fail(12);
    line->Execute();
    return;
  }
  if (else_) else_->Execute();
}
