#include "scripting/OilOperators.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "scripting/OilErrors.h"

namespace {

constexpr int kOilBoolean = 0, kOilChar = 1, kOilByte = 2, kOilFloat = 3, kOilString = 4, kOilInteger = 5, kOilPointer = 6;

bool IsIntLike(int k) { return k == kOilByte || k == kOilInteger; }
bool IsNumeric(int k) { return k == kOilByte || k == kOilFloat || k == kOilInteger; }
bool IsText(int k) { return k == kOilChar || k == kOilString; }

bool AnyIntLike(const TOilKinds& k) { return k[kOilByte] || k[kOilInteger]; }
bool AnyNumeric(const TOilKinds& k) { return k[kOilByte] || k[kOilFloat] || k[kOilInteger]; }
bool AnyText(const TOilKinds& k) { return k[kOilChar] || k[kOilString]; }

[[noreturn]] void TypeMismatch() { throw TLangError(3); }

// An integer result that does not fit 32 bits becomes a float, as an integer
// product beyond the range does.
TTypeElement* IntegerOrFloat(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return new TFloatElement(static_cast<double>(v));
  return new TIntegerElement(static_cast<int32_t>(v));
}

// The kinds of + and - on numbers.
void FillArithmetic(TOilKinds& out, const TOilKinds& a, const TOilKinds& b) {
  if (AnyIntLike(a) && AnyIntLike(b)) out[kOilInteger] = true;
  if ((a[kOilFloat] && AnyNumeric(b)) || (AnyNumeric(a) && b[kOilFloat])) out[kOilFloat] = true;
}

}  // namespace

void FreeOilValue(TTypeElement* value) {
  if (value && value->GetOwnersCount() == 0) delete value;
}

// ---------------------------------------------------------------- TOilOperator

const TClassInfo& TOilOperator::StaticClass() {
  return rtl::PlainClassInfo<TOilOperator>("TOilOperator", TTechnology::StaticClass(), "OilOper");
}

TOilOperator::~TOilOperator() { ReleaseResult(); }

bool TOilOperator::CanGive(int32_t kind) { return kinds_ && kind >= 0 && kind <= 7 && (*kinds_)[kind]; }

void TOilOperator::SetCanGive(int32_t kind, bool flag) {
  if (kinds_ && kind >= 0 && kind <= 7) (*kinds_)[kind] = flag;
}

TOilKinds* TOilOperator::GetKinds() { return kinds_.get(); }

void TOilOperator::SetKinds(const TOilKinds& kinds) {
  if (kinds_) *kinds_ = kinds;
  else kinds_ = std::make_unique<TOilKinds>(kinds);
}

void TOilOperator::ReleaseResult() {
  TTypeElement* r = result_;
  result_ = nullptr;
  if (r && r->CanBeFreed() && r->GetOwnersCount() == 0) delete r;
}

void TOilOperator::BeginTypeCheck() { kinds_ = std::make_unique<TOilKinds>(); }

void TOilOperator::EndTypeCheck() { kinds_.reset(); }

bool TOilOperator::TypeCheck() {
  BeginTypeCheck();
  bool any = false;
  for (bool f : *kinds_) any = any || f;
  EndTypeCheck();
  return any;
}

void TOilOperator::SetOutput(TElement* element) {
  if (element == result_) return;
  ReleaseResult();
  result_ = dynamic_cast<TTypeElement*>(element);
}

TTypeElement* TOilOperator::TakeResult() {
  TTypeElement* r = result_;
  result_ = nullptr;
  return r;
}

TTypeElement* TOilOperator::Evaluate() {
  Execute();
  return TakeResult();
}

void TOilOperator::StartEvaluation() {
  TTechnology::Execute();
  ReleaseResult();
}

void TOilOperator::ReplaceNode(TOilOperator*& slot, TOilOperator* node) {
  if (node == slot) return;
  if (TOilOperator* old = slot) {
    slot = nullptr;
    FreeTool(old);
  }
  if (node) AddTool(node);
  slot = node;
}

// ---------------------------------------------------------------- TOilPtrOperator

const TClassInfo& TOilPtrOperator::StaticClass() {
  return rtl::PlainClassInfo<TOilPtrOperator>("TOilPtrOperator", TOilOperator::StaticClass(), "OilOper");
}

TOilPtrOperator::~TOilPtrOperator() { FreeOilValue(operandValue_); }

void TOilPtrOperator::SetOperand(TOilOperator* op) { ReplaceNode(operand_, op); }

void TOilPtrOperator::EvaluateOperand() {
  FreeOilValue(operandValue_);
  operandValue_ = operand_ ? operand_->Evaluate() : nullptr;
}

void TOilPtrOperator::ReleaseOperands() {
  FreeOilValue(operandValue_);
  operandValue_ = nullptr;
}

void TOilPtrOperator::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  TOilKinds a{};
  if (operand_) {
    operand_->BeginTypeCheck();
    a = *operand_->GetKinds();
    operand_->EndTypeCheck();
  }
  FillKinds(a, a);
}

TOilPtrOperator::EvaluationScope::EvaluationScope(TOilPtrOperator* node)
    : node_(node), saved1_(node->operandValue_), saved2_(node->SecondValue()) {
  node->operandValue_ = nullptr;
  node->SetSecondValue(nullptr);
}

TOilPtrOperator::EvaluationScope::~EvaluationScope() {
  node_->ReleaseOperands();
  node_->operandValue_ = saved1_;
  node_->SetSecondValue(saved2_);
}

// ---------------------------------------------------------------- TOilTwoPtrOperator

const TClassInfo& TOilTwoPtrOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TOilTwoPtrOperator>("TOilTwoPtrOperator", &TOilPtrOperator::StaticClass(), "OilOper");
  return info;
}

void TOilTwoPtrOperator::SetOperand2(TOilOperator* op) { ReplaceNode(operand2_, op); }

void TOilTwoPtrOperator::EvaluateOperand2() {
  FreeOilValue(operandValue2_);
  operandValue2_ = operand2_ && operandValue_ ? operand2_->Evaluate() : nullptr;
}

void TOilTwoPtrOperator::ReleaseOperands() {
  TOilPtrOperator::ReleaseOperands();
  FreeOilValue(operandValue2_);
  operandValue2_ = nullptr;
}

void TOilTwoPtrOperator::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  TOilKinds a{}, b{};
  if (operand_) {
    operand_->BeginTypeCheck();
    a = *operand_->GetKinds();
    operand_->EndTypeCheck();
  }
  if (operand2_) {
    operand2_->BeginTypeCheck();
    b = *operand2_->GetKinds();
    operand2_->EndTypeCheck();
  }
  FillKinds(a, b);
}

void TOilTwoPtrOperator::Execute() {
  StartEvaluation();
  EvaluationScope scope(this);
  EvaluateOperand();
  EvaluateOperand2();
  if (!operandValue_ || !operandValue2_) throw TLangError(12);
  result_ = Compute2(operandValue_, operandValue2_);
}

void TOilTwoPtrOperator::ExecuteLogical(bool isAnd) {
  StartEvaluation();
  EvaluationScope scope(this);
  EvaluateOperand();
  if (!operandValue_) throw TLangError(12);
  if (operandValue_->GetTyp() != kOilBoolean) return;
  bool left = operandValue_->GetAsBoolean();
  if (left != isAnd) {
    result_ = new TBooleanElement(left);
    return;
  }
  EvaluateOperand2();
  if (!operandValue2_) throw TLangError(12);
  if (operandValue2_->GetTyp() != kOilBoolean) TypeMismatch();
  result_ = new TBooleanElement(operandValue2_->GetAsBoolean());
}

// ---------------------------------------------------------------- TOilConst

const TClassInfo& TOilConst::StaticClass() {
  return rtl::PlainClassInfo<TOilConst>("TOilConst", TOilOperator::StaticClass(), "OilOper");
}

void TOilConst::SetConst(TTypeElement* element) {
  if (element == const_) return;
  if (TTypeElement* old = const_) {
    const_ = nullptr;
    FreeElement(old);
  }
  const_ = element;
  if (element) SetNextElement(element);
}

void TOilConst::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  if (const_) {
    int k = const_->GetTyp();
    if (k >= 0 && k <= 7) (*kinds_)[k] = true;
  }
}

void TOilConst::Execute() {
  StartEvaluation();
  result_ = const_ ? const_->Clone() : nullptr;
}

// ---------------------------------------------------------------- unary operators

void TOilPtrOperator::ExecuteUnary() {
  StartEvaluation();
  EvaluationScope scope(this);
  EvaluateOperand();
  if (!operandValue_) throw TLangError(12);
  result_ = Compute1(operandValue_);
}

#define SX_OIL_CLASS(Name, Base)                                                                       \
  const TClassInfo& Name::StaticClass() {                                                              \
    static const TClassInfo info = rtl::ClassBuilder<Name>(#Name, &Base::StaticClass(), "OilOper");   \
    return info;                                                                                       \
  }

SX_OIL_CLASS(TOilUnMinus, TOilPtrOperator)
SX_OIL_CLASS(TOilNot, TOilPtrOperator)
SX_OIL_CLASS(TOilPlus, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilMinus, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilKrat, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilDeleno, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilMod, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilDiv, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilAnd, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilOr, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilCompare, TOilTwoPtrOperator)
SX_OIL_CLASS(TOilRovno, TOilCompare)
SX_OIL_CLASS(TOilRuzne, TOilCompare)
SX_OIL_CLASS(TOilVetsi, TOilCompare)
SX_OIL_CLASS(TOilMensi, TOilCompare)
SX_OIL_CLASS(TOilVetsiRovno, TOilCompare)
SX_OIL_CLASS(TOilMensiRovno, TOilCompare)
#undef SX_OIL_CLASS

void TOilUnMinus::FillKinds(const TOilKinds& a, const TOilKinds&) {
  if (AnyIntLike(a)) (*kinds_)[kOilInteger] = true;
  if (a[kOilFloat]) (*kinds_)[kOilFloat] = true;
}

TTypeElement* TOilUnMinus::Compute1(TTypeElement* v) {
  int k = v->GetTyp();
  if (IsIntLike(k)) return IntegerOrFloat(-static_cast<int64_t>(v->GetAsInteger()));
  if (k == kOilFloat) return new TFloatElement(-v->GetAsFloat());
  TypeMismatch();
}

void TOilNot::FillKinds(const TOilKinds& a, const TOilKinds&) {
  if (a[kOilBoolean]) (*kinds_)[kOilBoolean] = true;
}

TTypeElement* TOilNot::Compute1(TTypeElement* v) {
  if (v->GetTyp() != kOilBoolean) TypeMismatch();
  return new TBooleanElement(!v->GetAsBoolean());
}

// ---------------------------------------------------------------- arithmetic

void TOilPlus::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  FillArithmetic(*kinds_, a, b);
  if (AnyText(a) && AnyText(b)) (*kinds_)[kOilString] = true;
}

TTypeElement* TOilPlus::Compute2(TTypeElement* l, TTypeElement* r) {
  int a = l->GetTyp(), b = r->GetTyp();
  if (IsIntLike(a) && IsIntLike(b))
    return IntegerOrFloat(static_cast<int64_t>(l->GetAsInteger()) + r->GetAsInteger());
  if (IsNumeric(a) && IsNumeric(b)) return new TFloatElement(l->GetAsFloat() + r->GetAsFloat());
  if (IsText(a) && IsText(b)) return new TStringElement(l->GetAsString() + r->GetAsString());
  TypeMismatch();
}

void TOilMinus::FillKinds(const TOilKinds& a, const TOilKinds& b) { FillArithmetic(*kinds_, a, b); }

TTypeElement* TOilMinus::Compute2(TTypeElement* l, TTypeElement* r) {
  int a = l->GetTyp(), b = r->GetTyp();
  if (IsIntLike(a) && IsIntLike(b))
    return IntegerOrFloat(static_cast<int64_t>(l->GetAsInteger()) - r->GetAsInteger());
  if (IsNumeric(a) && IsNumeric(b)) return new TFloatElement(l->GetAsFloat() - r->GetAsFloat());
  TypeMismatch();
}

void TOilKrat::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (AnyNumeric(a) && AnyNumeric(b)) (*kinds_)[kOilFloat] = true;
  if (AnyIntLike(a) && AnyIntLike(b)) (*kinds_)[kOilInteger] = true;
}

TTypeElement* TOilKrat::Compute2(TTypeElement* l, TTypeElement* r) {
  int a = l->GetTyp(), b = r->GetTyp();
  if (IsIntLike(a) && IsIntLike(b)) {
    double p = static_cast<double>(l->GetAsInteger()) * static_cast<double>(r->GetAsInteger());
    if (std::fabs(p) <= 2147483647.0) return new TIntegerElement(static_cast<int32_t>(p));
    return new TFloatElement(p);
  }
  if (IsNumeric(a) && IsNumeric(b)) return new TFloatElement(l->GetAsFloat() * r->GetAsFloat());
  TypeMismatch();
}

void TOilDeleno::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (AnyNumeric(a) && AnyNumeric(b)) (*kinds_)[kOilFloat] = true;
}

TTypeElement* TOilDeleno::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!IsNumeric(l->GetTyp()) || !IsNumeric(r->GetTyp())) TypeMismatch();
  double d = r->GetAsFloat();
  // A division by zero is refused like MOD and DIV by zero.
  if (d == 0) TypeMismatch();
  return new TFloatElement(l->GetAsFloat() / d);
}

void TOilMod::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (AnyIntLike(a) && AnyIntLike(b)) (*kinds_)[kOilInteger] = true;
}

TTypeElement* TOilMod::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!IsIntLike(l->GetTyp()) || !IsIntLike(r->GetTyp())) TypeMismatch();
  int64_t d = r->GetAsInteger();
  if (d == 0) TypeMismatch();
  return IntegerOrFloat(static_cast<int64_t>(l->GetAsInteger()) % d);
}

void TOilDiv::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (AnyIntLike(a) && AnyIntLike(b)) (*kinds_)[kOilInteger] = true;
}

TTypeElement* TOilDiv::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!IsIntLike(l->GetTyp()) || !IsIntLike(r->GetTyp())) TypeMismatch();
  int64_t d = r->GetAsInteger();
  if (d == 0) TypeMismatch();
  return IntegerOrFloat(static_cast<int64_t>(l->GetAsInteger()) / d);
}

// ---------------------------------------------------------------- logic

void TOilAnd::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (a[kOilBoolean] && b[kOilBoolean]) (*kinds_)[kOilBoolean] = true;
}

void TOilOr::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if (a[kOilBoolean] && b[kOilBoolean]) (*kinds_)[kOilBoolean] = true;
}

// ---------------------------------------------------------------- comparisons

void TOilCompare::FillKinds(const TOilKinds& a, const TOilKinds& b) {
  if ((AnyNumeric(a) && AnyNumeric(b)) || (a[kOilChar] && b[kOilChar]) || (a[kOilPointer] && b[kOilPointer]) ||
      (a[kOilString] && b[kOilString]))
    (*kinds_)[kOilBoolean] = true;
}

TTypeElement* TOilCompare::Compute2(TTypeElement* l, TTypeElement* r) {
  int a = l->GetTyp(), b = r->GetTyp();
  if (a != b && !(IsNumeric(a) && IsNumeric(b))) TypeMismatch();
  return new TBooleanElement(Compare(l, r));
}

namespace {

// The order of two values of comparable kinds: <0, 0, >0. Booleans have none.
int Order(TTypeElement* l, TTypeElement* r) {
  int a = l->GetTyp();
  if (IsNumeric(a)) {
    double x = l->GetAsFloat(), y = r->GetAsFloat();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  switch (a) {
    case kOilChar: {
      auto x = static_cast<unsigned char>(l->GetAsChar()), y = static_cast<unsigned char>(r->GetAsChar());
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case kOilString: {
      int c = l->GetAsString().compare(r->GetAsString());  // byte order
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case kOilPointer: {
      int32_t x = l->GetAsInteger(), y = r->GetAsInteger();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
      TypeMismatch();
  }
}

bool Equal(TTypeElement* l, TTypeElement* r, bool tolerant) {
  int a = l->GetTyp();
  if (IsNumeric(a)) {
    double x = l->GetAsFloat(), y = r->GetAsFloat();
    return tolerant ? std::fabs(x - y) < 1e-13 : x == y;
  }
  switch (a) {
    case kOilBoolean: return l->GetAsBoolean() == r->GetAsBoolean();
    case kOilChar: return l->GetAsChar() == r->GetAsChar();
    case kOilString: return l->GetAsString() == r->GetAsString();
    case kOilPointer: return l->GetAsOrdinal() == r->GetAsOrdinal();  // the same element, or both nothing
    default: return false;
  }
}

}  // namespace

bool TOilRovno::Compare(TTypeElement* l, TTypeElement* r) { return Equal(l, r, true); }
bool TOilRuzne::Compare(TTypeElement* l, TTypeElement* r) { return !Equal(l, r, false); }
bool TOilVetsi::Compare(TTypeElement* l, TTypeElement* r) { return Order(l, r) > 0; }
bool TOilMensi::Compare(TTypeElement* l, TTypeElement* r) { return Order(l, r) < 0; }
bool TOilVetsiRovno::Compare(TTypeElement* l, TTypeElement* r) { return Order(l, r) >= 0; }
bool TOilMensiRovno::Compare(TTypeElement* l, TTypeElement* r) { return Order(l, r) <= 0; }
