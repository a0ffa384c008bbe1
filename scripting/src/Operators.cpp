/*
 * Evaluates expression trees whose nodes are operators and whose values are typed elements.
 * Execute on a node runs its operands, computes a new result from theirs and then releases theirs,
 * so values flow from the leaves upward. A null result means "no value": it usually passes up
 * through the tree in place of an error, although division by zero throws. The nodes can share one
 * TShortList, which holds the context elements that property and class tests look at. The parent
 * that asked for a result must release it through ReleaseOutput.
 */
#include "scripting/Operators.h"

#include <cmath>
#include <limits>

#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/World.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

// Value kinds of typed value elements.
enum Kind : int32_t { kBoolean = 0, kChar = 1, kByte = 2, kFloat = 3, kString = 4, kInteger = 5, kPointer = 6 };

// A missing value gets kind -1, which fails all the kind tests below, so the operators need no
// null check of their own.
int32_t KindOf(TTypeElement* e) { return e ? e->GetTyp() : -1; }
bool Numeric(int32_t k) { return k == kByte || k == kFloat || k == kInteger; }
bool Whole(int32_t k) { return k == kByte || k == kInteger; }
bool Textual(int32_t k) { return k == kChar || k == kString; }

bool FitsInteger(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Whole results are 32-bit integers; one that does not fit becomes a float.
TTypeElement* WholeResult(int64_t v) {
  // 2147483647 + 1 arrives here as 2147483648 and leaves as a float; 2147483647 itself stays an
  // integer.
  if (FitsInteger(v)) return new TIntegerElement(static_cast<int32_t>(v));
  return new TFloatElement(static_cast<double>(v));
}

// A float rounded to a whole number; no value when it does not fit.
TTypeElement* RoundedResult(double v) {
  // The range is tested before the cast, because converting an out-of-range double to int32_t is
  // undefined. The cast drops any fraction, so callers round first.
  if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return nullptr;
  return new TIntegerElement(static_cast<int32_t>(v));
}

TTypeElement* Bool(bool v) { return new TBooleanElement(v); }

int64_t Int(TTypeElement* e) { return e->GetAsInteger(); }

// Releases the operands' results on every way out of an evaluation.
struct ReleaseGuard {
  // Must be declared before the operands are evaluated, so that an exception from one of them also
  // releases the other. As it runs after result_ is set, a result must be a new element and not
  // one of the operands.
  TOperator* op;
  ~ReleaseGuard() { op->ReleaseOperands(); }
};

TPointerElement* AsPointer(TTypeElement* e) {
  return KindOf(e) == kPointer ? dynamic_cast<TPointerElement*>(e) : nullptr;
}

// Starts with the object's own class and follows Parent to the root, so a class counts as its own
// ancestor. Names are compared with SameText.
bool ClassOrAncestorNamed(const TObject* object, const std::string& name) {
  for (const TClassInfo* c = &object->ClassType(); c; c = c->Parent)
    if (rtl::SameText(c->Name, name)) return true;
  return false;
}

enum class Cmp { Less, Greater, Equal, LessEqual, GreaterEqual, NotEqual };

template <class T>
bool Ordered(const T& a, const T& b, Cmp op) {
  switch (op) {
    case Cmp::Less: return a < b;
    case Cmp::Greater: return b < a;
    case Cmp::Equal: return a == b;
    case Cmp::LessEqual: return !(b < a);
    case Cmp::GreaterEqual: return !(a < b);
    case Cmp::NotEqual: return !(a == b);
  }
  return false;
}

// Compares values of one kind, or two numbers of different kinds; other pairs give no value. A
// char and a string are therefore not comparable here, although TPlusOperator joins them. Booleans
// know only equal and not equal.
TTypeElement* Compare(TTypeElement* l, TTypeElement* r, Cmp op) {
  int32_t kl = KindOf(l), kr = KindOf(r);
  if (kl != kr && !(Numeric(kl) && Numeric(kr))) return nullptr;
  switch (kl) {
    case kBoolean:
      if (op == Cmp::Equal) return Bool(l->GetAsBoolean() == r->GetAsBoolean());
      if (op == Cmp::NotEqual) return Bool(l->GetAsBoolean() != r->GetAsBoolean());
      return nullptr;
    case kChar:
      // Unsigned, so that bytes from 128 up sort after the ASCII letters: 0xE9 is 233 and follows
      // z, which is 122.
      return Bool(Ordered(static_cast<unsigned char>(l->GetAsChar()), static_cast<unsigned char>(r->GetAsChar()), op));
    case kString:
      // Byte by byte (char_traits compares as unsigned), with regard to case.
      return Bool(Ordered(l->GetAsString().compare(r->GetAsString()), 0, op));
    case kByte:
    case kFloat:
    case kInteger: {
      // The sum 0.1 + 0.2 differs from 0.3 by about 5.6e-17, so "=" answers true for the two, and
      // "<>" answers true as well.
      double a = l->GetAsFloat(), b = r->GetAsFloat();
      // Equal within 1e-13, while "<>" tells any difference.
      if (op == Cmp::Equal) return Bool(std::fabs(a - b) < 1e-13);
      return Bool(Ordered(a, b, op));
    }
    case kPointer:
      return Bool(Ordered(l->GetAsInteger(), r->GetAsInteger(), op));
    default:
      return nullptr;
  }
}

}  // namespace

// ---------------------------------------------------------------- TShortList

const TClassInfo& TShortList::StaticClass() {
  return rtl::PlainClassInfo<TShortList>("TShortList", TOwnerElement::StaticClass(), "T_Oper");
}

// Keeps reference numbers instead of pointers, with 0 for no element. Growing fills the new places
// with the same number: Put(2, e) on an empty list makes places 0, 1 and 2 all refer to e.
void TShortList::Put(int index, TElement* element) {
  if (index < 0) throw EListError(rtl::ListIndexText(index));
  int32_t ref = element ? element->RefNumber() : 0;
  if (static_cast<int>(refs_.size()) < index + 1) refs_.resize(index + 1, ref);
  refs_[index] = ref;
}

// Looks the element up by its number at each call, so the list holds no pointer that could go
// stale. The static_cast relies on Put storing only numbers of TElement objects.
TElement* TShortList::Get(int index) {
  if (index < 0 || index >= static_cast<int>(refs_.size()))
    throw EListError(rtl::ListIndexText(index));
  return static_cast<TElement*>(TObject::FromRefNumber(refs_[index]));
}

// ---------------------------------------------------------------- bases

const TClassInfo& TOperator::StaticClass() {
  return rtl::PlainClassInfo<TOperator>("TOperator", TTechnology::StaticClass(), "T_Oper");
}

TOperator::~TOperator() {
  // A result nobody released is freed with the tree.
  if (result_ && result_->GetOwnersCount() == 0) delete result_;
  result_ = nullptr;
}

void TOperator::SetOutput(TElement* element) { result_ = dynamic_cast<TTypeElement*>(element); }

const TClassInfo& TNoPtrOperator::StaticClass() {
  return rtl::PlainClassInfo<TNoPtrOperator>("TNoPtrOperator", TOperator::StaticClass(), "T_Oper");
}

// The field is cleared before the old list is let go, so it does not point at a freed list
// meanwhile. Setting the same list again must do nothing, or the list could be freed while still
// wanted.
void TNoPtrOperator::SetShortList(TShortList* list) {
  if (list == shortList_) return;
  if (TShortList* old = shortList_) {
    shortList_ = nullptr;
    FreeElement(old);  // survives while other operators hold it
  }
  shortList_ = list;
  if (list) SetNextElement(list);
}

// An operator that was given no list makes a private one on first use. Context set there is not
// seen by other operators unless the list is shared through SetShortList.
TShortList* TNoPtrOperator::GetShortList() {
  if (!shortList_) {
    shortList_ = new TShortList;
    SetNextElement(shortList_);
  }
  return shortList_;
}

void TNoPtrOperator::SetContext(int index, TElement* element) { GetShortList()->Put(index, element); }

TElement* TNoPtrOperator::GetContext(int index) { return GetShortList()->Get(index); }

// Frees the result unless something has come to own it, and forgets it in either case. A pointer
// taken from Result() must not be used after this call.
void TNoPtrOperator::ReleaseOutput() {
  if (result_ && result_->GetOwnersCount() == 0) delete result_;
  result_ = nullptr;
}

const TClassInfo& TOnePtrOperator::StaticClass() {
  return rtl::PlainClassInfo<TOnePtrOperator>("TOnePtrOperator", TNoPtrOperator::StaticClass(), "T_Oper");
}

// The early return matters: without it, setting the same operand again would free it and then
// store the dead pointer.
void TOnePtrOperator::SetFirstOperand(TOperator* op) {
  if (op == first_) return;
  if (TOperator* old = first_) {
    first_ = nullptr;
    FreeTool(old);
  }
  if (op) AddTool(op);
  first_ = op;
}

// firstResult_ is only borrowed. The operand still holds its result until ReleaseOperands, so
// Compute may read it but not keep it.
void TOnePtrOperator::EvaluateFirst() {
  if (first_) {
    first_->Execute();
    firstResult_ = first_->Result();
  } else {
    firstResult_ = nullptr;
  }
}

// Goes through ReleaseOutput instead of deleting the result here, because a constant's result is
// its own stored value and has to survive.
void TOnePtrOperator::ReleaseOperands() {
  if (first_) first_->ReleaseOutput();
  firstResult_ = nullptr;
}

// Passes the list down, so the whole subtree works on one context. SetFirstOperand does not do
// this by itself, so share the list after the tree is built.
void TOnePtrOperator::SetShortList(TShortList* list) {
  TNoPtrOperator::SetShortList(list);
  if (first_) first_->SetShortList(list);
}

// The common evaluation for operators with one operand. Compute is called even when the operand
// gave nothing and so must accept null. The old result_ is dropped without being freed, so the
// caller must have released it before evaluating again.
void TOnePtrOperator::Evaluate1() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  result_ = Compute(firstResult_);
}

const TClassInfo& TTwoPtrOperator::StaticClass() {
  return rtl::PlainClassInfo<TTwoPtrOperator>("TTwoPtrOperator", TOnePtrOperator::StaticClass(), "T_Oper");
}

void TTwoPtrOperator::SetSecondOperand(TOperator* op) {
  if (op == second_) return;
  if (TOperator* old = second_) {
    second_ = nullptr;
    FreeTool(old);
  }
  if (op) AddTool(op);
  second_ = op;
}

// Leaves the second operand unevaluated when the first gave no value, since the result would be
// null anyway.
void TTwoPtrOperator::EvaluateSecond() {
  if (second_ && firstResult_) {
    second_->Execute();
    secondResult_ = second_->Result();
  } else {
    secondResult_ = nullptr;
  }
}

// Also right when the second operand was skipped: a basic operator with no result has nothing to
// free.
void TTwoPtrOperator::ReleaseOperands() {
  TOnePtrOperator::ReleaseOperands();
  if (second_) second_->ReleaseOutput();
  secondResult_ = nullptr;
}

void TTwoPtrOperator::SetShortList(TShortList* list) {
  TOnePtrOperator::SetShortList(list);
  if (second_) second_->SetShortList(list);
}

// Calls Compute2 only with two values present, so its implementations never see null. Operators
// that must answer from one operand, such as TAndOperator, replace Execute itself.
void TTwoPtrOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  EvaluateSecond();
  if (firstResult_ && secondResult_) result_ = Compute2(firstResult_, secondResult_);
}

// ---------------------------------------------------------------- constants and names

const TClassInfo& TConstOperator::StaticClass() {
  return rtl::PlainClassInfo<TConstOperator>("TConstOperator", TNoPtrOperator::StaticClass(), "T_Oper");
}

void TConstOperator::SetValue(TTypeElement* element) {
  if (element == value_) return;
  if (TTypeElement* old = value_) {
    value_ = nullptr;
    // result_ may be the very element about to be freed, as Execute hands out the stored value.
    // Clearing it keeps the node from pointing at a dead element.
    if (result_ == old) result_ = nullptr;
    FreeElement(old);
  }
  value_ = element;
  if (element) SetNextElement(element);
}

// The Output is the value itself, which the base must not free.
TConstOperator::~TConstOperator() { result_ = nullptr; }

// The value lives in this node's element list and may have been taken out of it by other code. The
// pointer is then only compared, not followed, and forgotten.
TTypeElement* TConstOperator::GetValue() {
  if (value_ && IndexOf(value_) < 0) value_ = nullptr;
  return value_;
}

void TConstOperator::Execute() { result_ = GetValue(); }

// A constant's Output is its own value.
void TConstOperator::ReleaseOutput() {}

const TClassInfo& TPropExistsOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPropExistsOperator>("TPropExistsOperator", &TOnePtrOperator::StaticClass(), "T_Oper");
  return info;
}

// Replaces the operand and context lookup by a holder and name already found; TReadPropOperator
// uses this after resolving its path. Direct stays set from then on, so later executions do not
// evaluate the operand.
void TPropExistsOperator::SetDirect(TObject* element, const std::string& name) {
  Direct = true;
  directElement_ = element;
  DirectName = name;
}

// The two modes treat an empty name differently: a direct test gives no value, while a name from
// the operand gives false. A missing element gives no value for a non-empty name in either mode.
void TPropExistsOperator::Execute() {
  result_ = nullptr;
  if (Direct) {
    if (directElement_ && !DirectName.empty()) result_ = Bool(FindPropInfo(directElement_, DirectName) != nullptr);
    return;
  }
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kString) return;
  std::string name = firstResult_->GetAsString();
  if (name.empty()) {
    result_ = Bool(false);
    return;
  }
  TElement* context = Context();
  if (context) result_ = Bool(FindPropInfo(context, name) != nullptr);
}

const TClassInfo& TReadPropOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TReadPropOperator>("TReadPropOperator", &TOnePtrOperator::StaticClass(), "T_Oper");
  return info;
}

// Builds the fixed chain of a read, an existence test and a constant. SetPath walks it again to
// put the path text into the constant.
TReadPropOperator::TReadPropOperator() {
  auto* exists = new TPropExistsOperator;
  exists->SetFirstOperand(new TConstOperator);
  SetFirstOperand(exists);
}

// Cuts the path into segments once, so Execute need not parse it again. Each is stored with the
// delimiter reported for it, and '\0' marks the last. "Town.Name" becomes Town with '.' and Name
// with '\0'. The loop runs at least once, so even an empty path has one segment.
void TReadPropOperator::SetPath(const std::string& path) {
  path_ = path;
  if (auto* c = dynamic_cast<TConstOperator*>(first_ ? first_->GetFirstOperand() : nullptr))
    c->SetValue(new TStringElement(path));
  segments_.clear();
  static const TCharSet delimiters(".\\");
  int from = 1;
  std::string token;
  char delimiter = '\0';
  do {
    int next = 0;
    NextToken(path, delimiters, from, token, next, delimiter);
    segments_.emplace_back(token, delimiter);
    from = next;
  } while (delimiter != '\0');
}

TEntity* TReadPropOperator::GetVars() { return dynamic_cast<TEntity*>(TObject::FromRefNumber(vars_)); }
TEntity* TReadPropOperator::GetLocalVars() { return dynamic_cast<TEntity*>(TObject::FromRefNumber(localVars_)); }

// Local variables hide the others of the same name; the outer list is asked only when no local one
// matches.
TElement* TReadPropOperator::FindVariable(const std::string& name) {
  if (TEntity* local = GetLocalVars())
    if (TElement* v = local->FindByName(name)) return v;
  TEntity* vars = GetVars();
  if (vars && vars->GetCount() > 0) return vars->FindByName(name);
  return nullptr;
}

// Moves holder along the path and leaves the last segment in propName. For "Town.Name", Town moves
// the holder and Name is the property to read. A segment followed by a backslash is skipped. If a
// step finds nothing, holder becomes null, the loop ends and propName stays empty.
void TReadPropOperator::ResolvePath(TObject*& holder, std::string& propName) {
  for (size_t k = 0; holder && k < segments_.size(); ++k) {
    const auto& [segment, delimiter] = segments_[k];
    if (delimiter == '\0') {
      propName = segment;
      return;
    }
    if (delimiter == '\\') continue;
    if (k == 0) {
      // Tested before the variables, in exact capitals, so a variable named WORLD cannot be
      // reached as a first segment.
      if (segment == "WORLD") {
        holder = TWorld::Current();
        continue;
      }
      if (TElement* variable = FindVariable(segment)) {
        // A pointer variable stands for the element it points to; an empty one makes holder null
        // and ends the walk. Any other variable is itself the holder.
        auto* pointer = dynamic_cast<TPointerElement*>(variable);
        holder = pointer ? pointer->GetElement() : variable;
        continue;
      }
    }
    // The order decides which meaning wins: an object property, then a property whose text is a
    // reference number, then a child of that name. Text "17" leads to object 17 or to nothing; the
    // child is tried only when the text yields no number.
    TObject* next = GetObjectPropByName(holder, segment);
    if (!next) {
      auto* element = dynamic_cast<TElement*>(holder);
      std::string text = element ? element->GetPropValue(segment) : GetPropByName(holder, segment);
      // A number is a reference number of a living element, never an address.
      if (int32_t ref = StrToIntVal(text); ref != 0) next = TObject::FromRefNumber(ref);
      else if (auto* entity = dynamic_cast<TEntity*>(holder)) next = entity->FindByName(segment);
    }
    holder = next;
  }
}

namespace {

TTypeElement* ReadPublished(TObject* holder, const TPropInfo& prop) {
  if (!prop.Readable()) return nullptr;
  switch (prop.Kind) {
    case rtl::tkInteger: {
      int64_t v = rtl::AsOrdinal(prop.Get(*holder));
      // Bytes share the integer property kind, so only the type name tells them apart.
      if (rtl::SameText(prop.TypeName, "BYTE")) return new TByteElement(static_cast<uint8_t>(v));
      return new TIntegerElement(static_cast<int32_t>(v));
    }
    case rtl::tkChar:
      // A char property is read as a string of one letter. Compare can therefore match it against
      // a string, which it would refuse for a char value.
      return new TStringElement(std::string(1, static_cast<char>(rtl::AsOrdinal(prop.Get(*holder)))));
    case rtl::tkEnumeration:
      // Enumerations other than BOOLEAN have no value here, just like unreadable properties and
      // the kinds not listed.
      if (!rtl::SameText(prop.TypeName, "BOOLEAN")) return nullptr;
      return Bool(rtl::AsOrdinal(prop.Get(*holder)) != 0);
    case rtl::tkFloat:
      return new TFloatElement(rtl::AsFloat(prop.Get(*holder)));
    case rtl::tkString:
    case rtl::tkLString:
      return new TStringElement(rtl::AsString(prop.Get(*holder)));
    case rtl::tkClass:
      return new TPointerElement(dynamic_cast<TElement*>(rtl::AsObject(prop.Get(*holder))));
    default:
      return nullptr;
  }
}

// A value given as text: numbers become numbers, anything else a string.
TTypeElement* ValueFromText(const std::string& text) {
  // Text that reads as 12.0 gives the integer 12 and 12.5 gives a float. 3000000000 is whole but
  // beyond 32 bits, so it becomes a float too. Empty text means no value, not an empty string.
  if (text.empty()) return nullptr;
  if (!IsFloatLenient(text)) return new TStringElement(text);
  double v = StrToFloatLenient(text);
  if (std::isfinite(v) && std::nearbyint(v) == v && v >= -2147483648.0 && v <= 2147483647.0)
    return new TIntegerElement(static_cast<int32_t>(v));
  return new TFloatElement(v);
}

}  // namespace

// Resolves the path from the context element and reads the last segment from the holder it
// reaches. A published property is final: if it cannot be read, the result is null and the text
// form is not tried. Only names without one go through ValueFromText.
void TReadPropOperator::Execute() {
  result_ = nullptr;
  TObject* holder = Context();
  std::string propName;
  ResolvePath(holder, propName);
  // The property test is made here at once: its answer and the property's
  // type come from the same lookup.
  if (auto* exists = dynamic_cast<TPropExistsOperator*>(first_)) exists->SetDirect(holder, propName);
  if (!holder) return;
  if (const TPropInfo* prop = propName.empty() ? nullptr : FindPropInfo(holder, propName)) {
    result_ = ReadPublished(holder, *prop);
    return;
  }
  auto* element = dynamic_cast<TElement*>(holder);
  result_ = ValueFromText(element ? element->GetPropValue(propName) : GetPropByName(holder, propName));
}

// ---------------------------------------------------------------- context tests

const TClassInfo& TClassIsOperator::StaticClass() {
  return rtl::PlainClassInfo<TClassIsOperator>("TClassIsOperator", TOnePtrOperator::StaticClass(), "T_Oper");
}

// True only for the context's exact class, whereas TIsAncestorOperator also accepts its base
// classes. Without a class name or a context there is no value, which differs from false.
void TClassIsOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kString) return;
  if (TElement* context = Context()) result_ = Bool(rtl::SameText(context->ClassName(), firstResult_->GetAsString()));
}

const TClassInfo& TIsAncestorOperator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TIsAncestorOperator>("TIsAncestorOperator", &TOnePtrOperator::StaticClass(), "T_Oper");
  return info;
}

void TIsAncestorOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kString) return;
  if (TElement* context = Context()) result_ = Bool(ClassOrAncestorNamed(context, firstResult_->GetAsString()));
}

// ---------------------------------------------------------------- one operand

#define SX_OPERATOR_CLASS(Name, Base)                                                               \
  const TClassInfo& Name::StaticClass() {                                                           \
    static const TClassInfo info = rtl::ClassBuilder<Name>(#Name, &Base::StaticClass(), "T_Oper");  \
    return info;                                                                                    \
  }

SX_OPERATOR_CLASS(TAbsValOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TRoundOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TTruncOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TCosOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TSinOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TArcTanOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TExpOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TFracOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TLnOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TOddOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TSqrOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TSqrtOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TUnMinusOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNotOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaBooleanOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaCharOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaByteOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaFloatOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaStringOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TNaIntegerOperator, TOnePtrOperator)
SX_OPERATOR_CLASS(TCondition, TOnePtrOperator)
SX_OPERATOR_CLASS(TPlusOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TMinusOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TKratOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TDelenoOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TModOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TDivOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TAndOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TOrOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TIsOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TCompareOperator, TTwoPtrOperator)
SX_OPERATOR_CLASS(TMensiOperator, TCompareOperator)
SX_OPERATOR_CLASS(TVetsiOperator, TCompareOperator)
SX_OPERATOR_CLASS(TRovnoOperator, TCompareOperator)
SX_OPERATOR_CLASS(TMensiRovnoOperator, TCompareOperator)
SX_OPERATOR_CLASS(TVetsiRovnoOperator, TCompareOperator)
SX_OPERATOR_CLASS(TRuzneOperator, TCompareOperator)
#undef SX_OPERATOR_CLASS

const TClassInfo& TSubstrOperator::StaticClass() {
  return rtl::PlainClassInfo<TSubstrOperator>("TSubstrOperator", TTwoPtrOperator::StaticClass(), "T_Oper");
}

TTypeElement* TAbsValOperator::Compute(TTypeElement* r) {
  switch (KindOf(r)) {
    case kByte: return new TByteElement(r->GetAsByte());
    // Int widens to 64 bits first, so the absolute value of -2147483648 is 2147483648, which
    // WholeResult returns as a float.
    case kInteger: return WholeResult(std::llabs(Int(r)));
    case kFloat: return new TFloatElement(std::fabs(r->GetAsFloat()));
    default: return nullptr;
  }
}

TTypeElement* TRoundOperator::Compute(TTypeElement* r) {
  switch (KindOf(r)) {
    case kByte: return new TByteElement(r->GetAsByte());
    case kInteger: return new TIntegerElement(r->GetAsInteger());
    case kFloat: {
      double v = r->GetAsFloat();
      // This wide limit only keeps the rounding within range; RoundedResult makes the real test on
      // the rounded number. So 2147483647.4 becomes 2147483647, while 2147483647.6 rounds to
      // 2147483648 and gives no value. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
      // 4.
      if (!std::isfinite(v) || std::fabs(v) > 4e9) return nullptr;
      return RoundedResult(static_cast<double>(rtl::RoundHalfEven(v)));
    }
    default: return nullptr;
  }
}

TTypeElement* TTruncOperator::Compute(TTypeElement* r) {
  switch (KindOf(r)) {
    case kByte: return new TByteElement(r->GetAsByte());
    case kInteger: return new TIntegerElement(r->GetAsInteger());
    // Cuts toward zero, so -2.7 gives -2. The range is tested after the cut, which lets
    // 2147483647.9 through as 2147483647.
    case kFloat: return RoundedResult(std::trunc(r->GetAsFloat()));
    default: return nullptr;
  }
}

namespace {

// Accepts each numeric kind but always answers with a float: the square of integer 3 is 9.0, not
// an integer.
template <class F>
TTypeElement* FloatFunction(TTypeElement* r, F f) {
  if (!Numeric(KindOf(r))) return nullptr;
  return new TFloatElement(f(r->GetAsFloat()));
}

}  // namespace

TTypeElement* TCosOperator::Compute(TTypeElement* r) { return FloatFunction(r, [](double x) { return std::cos(x); }); }
TTypeElement* TSinOperator::Compute(TTypeElement* r) { return FloatFunction(r, [](double x) { return std::sin(x); }); }
TTypeElement* TArcTanOperator::Compute(TTypeElement* r) { return FloatFunction(r, [](double x) { return std::atan(x); }); }
TTypeElement* TExpOperator::Compute(TTypeElement* r) { return FloatFunction(r, [](double x) { return std::exp(x); }); }
// The fraction keeps the sign of its number: -2.75 gives -0.75.
TTypeElement* TFracOperator::Compute(TTypeElement* r) {
  return FloatFunction(r, [](double x) { return x - std::trunc(x); });
}
TTypeElement* TSqrOperator::Compute(TTypeElement* r) { return FloatFunction(r, [](double x) { return x * x; }); }

TTypeElement* TLnOperator::Compute(TTypeElement* r) {
  // Written as a negated test so that NaN, which fails every comparison, is refused together with
  // zero and negative numbers.
  if (!Numeric(KindOf(r)) || !(r->GetAsFloat() > 0)) return nullptr;
  return new TFloatElement(std::log(r->GetAsFloat()));
}

TTypeElement* TSqrtOperator::Compute(TTypeElement* r) {
  if (!Numeric(KindOf(r)) || !(r->GetAsFloat() >= 0)) return nullptr;
  return new TFloatElement(std::sqrt(r->GetAsFloat()));
}

TTypeElement* TOddOperator::Compute(TTypeElement* r) {
  if (!Whole(KindOf(r))) return nullptr;
  // The bit test also works below zero: -3 & 1 is 1, whereas -3 % 2 would be -1.
  return Bool((r->GetAsInteger() & 1) != 0);
}

TTypeElement* TUnMinusOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  // Negated in 64 bits, since 2147483648 does not fit an int32_t; WholeResult turns it into a
  // float. A byte operand becomes an integer, as its negative is no byte.
  if (Whole(k)) return WholeResult(-Int(r));
  if (k == kFloat) return new TFloatElement(-r->GetAsFloat());
  return nullptr;
}

TTypeElement* TNotOperator::Compute(TTypeElement* r) {
  return KindOf(r) == kBoolean ? Bool(!r->GetAsBoolean()) : nullptr;
}

TTypeElement* TNaBooleanOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  return k == kBoolean || k == kByte || k == kInteger ? Bool(r->GetAsBoolean()) : nullptr;
}

TTypeElement* TNaCharOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  return k == kChar || k == kByte ? new TCharElement(r->GetAsChar()) : nullptr;
}

TTypeElement* TNaByteOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  return k == kBoolean || k == kChar || k == kByte || k == kInteger ? new TByteElement(r->GetAsByte()) : nullptr;
}

TTypeElement* TNaFloatOperator::Compute(TTypeElement* r) {
  return Numeric(KindOf(r)) ? new TFloatElement(r->GetAsFloat()) : nullptr;
}

TTypeElement* TNaStringOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  // Always gives a string: a missing value or a pointer becomes an empty one, where the
  // neighbouring conversions give null. Joining texts can therefore go on after an operand without
  // a value.
  return new TStringElement(k >= 0 && k != kPointer ? r->GetAsString() : std::string());
}

TTypeElement* TNaIntegerOperator::Compute(TTypeElement* r) {
  int32_t k = KindOf(r);
  if (k == kChar || k == kByte || k == kFloat || k == kString || k == kInteger) return new TIntegerElement(r->GetAsInteger());
  return nullptr;
}

// A missing or non-boolean value counts as false, so Execute always has a boolean to give. The
// answer is computed before the guard releases the operand it is read from.
bool TCondition::IsTrue() {
  ReleaseGuard guard{this};
  EvaluateFirst();
  return KindOf(firstResult_) == kBoolean && firstResult_->GetAsBoolean();
}

void TCondition::Execute() {
  result_ = nullptr;
  result_ = Bool(IsTrue());
}

// ---------------------------------------------------------------- two operands

TTypeElement* TPlusOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  // Whole numbers are added in 64 bits, and one float makes the sum a float. Two texts are joined
  // into a string, even two chars: a + b gives "ab". A number and a text give no value.
  int32_t kl = KindOf(l), kr = KindOf(r);
  if (Whole(kl) && Whole(kr)) return WholeResult(Int(l) + Int(r));
  if ((kl == kFloat && Numeric(kr)) || (Numeric(kl) && kr == kFloat))
    return new TFloatElement(l->GetAsFloat() + r->GetAsFloat());
  if (Textual(kl) && Textual(kr)) return new TStringElement(l->GetAsString() + r->GetAsString());
  return nullptr;
}

TTypeElement* TMinusOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  int32_t kl = KindOf(l), kr = KindOf(r);
  if (Whole(kl) && Whole(kr)) return WholeResult(Int(l) - Int(r));
  if ((kl == kFloat && Numeric(kr)) || (Numeric(kl) && kr == kFloat))
    return new TFloatElement(l->GetAsFloat() - r->GetAsFloat());
  return nullptr;
}

TTypeElement* TKratOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  int32_t kl = KindOf(l), kr = KindOf(r);
  if (!Numeric(kl) || !Numeric(kr)) return nullptr;
  double product = l->GetAsFloat() * r->GetAsFloat();
  if (kl == kFloat || kr == kFloat) return new TFloatElement(product);
  // The size is judged on the double product first. 46340 * 46340 is 2147395600 and stays an
  // integer; 46341 * 46341 is 2147488281 and becomes a float. A product of exactly -2147483648
  // becomes a float as well, since the limit is symmetric.
  if (std::fabs(product) <= 2147483647.0) return new TIntegerElement(static_cast<int32_t>(Int(l) * Int(r)));
  return new TFloatElement(product);
}

TTypeElement* TDelenoOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!Numeric(KindOf(l)) || !Numeric(KindOf(r))) return nullptr;
  double divisor = r->GetAsFloat();
  // Zero throws here, while TModOperator and TDivOperator answer it with no value. The quotient is
  // a float even for whole operands: 6 / 3 gives 2.0.
  if (divisor == 0) throw Exception(rtl::DivisionByZeroText());
  return new TFloatElement(l->GetAsFloat() / divisor);
}

TTypeElement* TModOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!Whole(KindOf(l)) || !Whole(KindOf(r)) || Int(r) == 0) return nullptr;
  // The remainder takes the sign of the left operand: -7 and 3 give -1.
  return WholeResult(Int(l) % Int(r));
}

TTypeElement* TDivOperator::Compute2(TTypeElement* l, TTypeElement* r) {
  if (!Whole(KindOf(l)) || !Whole(KindOf(r)) || Int(r) == 0) return nullptr;
  // Cuts toward zero, so -7 and 2 give -3. In 64 bits -2147483648 divided by -1 does not overflow;
  // WholeResult returns 2147483648 as a float.
  return WholeResult(Int(l) / Int(r));
}

TTypeElement* TMensiOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::Less); }
TTypeElement* TVetsiOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::Greater); }
TTypeElement* TRovnoOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::Equal); }
TTypeElement* TMensiRovnoOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::LessEqual); }
TTypeElement* TVetsiRovnoOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::GreaterEqual); }
TTypeElement* TRuzneOperator::Compute2(TTypeElement* l, TTypeElement* r) { return Compare(l, r, Cmp::NotEqual); }

// A false left side decides the answer and the right side is not run. The order therefore matters
// when a value is missing: false with a missing right side is false, but a missing left side gives
// no value whatever the right one is.
void TAndOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kBoolean) return;
  if (!firstResult_->GetAsBoolean()) {
    result_ = Bool(false);
    return;
  }
  EvaluateSecond();
  if (KindOf(secondResult_) == kBoolean) result_ = Bool(secondResult_->GetAsBoolean());
}

// The mirror of TAndOperator: a true left side answers without running the right one. After a
// false left side, the result is the right side's boolean, or no value if it is not one.
void TOrOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kBoolean) return;
  if (firstResult_->GetAsBoolean()) {
    result_ = Bool(true);
    return;
  }
  EvaluateSecond();
  if (KindOf(secondResult_) == kBoolean) result_ = Bool(secondResult_->GetAsBoolean());
}

// An empty pointer gives no value, not false, and the class name is then not evaluated. Base
// classes count as a match.
void TIsOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  TPointerElement* pointer = AsPointer(firstResult_);
  TElement* element = pointer ? pointer->GetElement() : nullptr;
  if (!element) return;
  EvaluateSecond();
  if (KindOf(secondResult_) == kString) result_ = Bool(ClassOrAncestorNamed(element, secondResult_->GetAsString()));
}

void TSubstrOperator::Execute() {
  result_ = nullptr;
  ReleaseGuard guard{this};
  EvaluateFirst();
  if (KindOf(firstResult_) != kString) return;
  EvaluateSecond();
  if (KindOf(secondResult_) != kString) return;
  // Both texts are put in upper case, so the search ignores case in all modes.
  std::string text = rtl::AnsiUpperCase(firstResult_->GetAsString());
  std::string part = rtl::AnsiUpperCase(secondResult_->GetAsString());
  switch (Mode) {
    case 0:
      // An empty part is not "contained" in any text, although in modes 1 and 2 it matches every
      // text as its start and end.
      result_ = Bool(!part.empty() && text.find(part) != std::string::npos);
      break;
    case 1:
      result_ = Bool(text.compare(0, part.size(), part) == 0 && part.size() <= text.size());
      break;
    case 2:
      // The size test must come first: the sizes are unsigned, so a longer part would make the
      // subtraction wrap. For text ABC and part BC the comparison starts at 3 - 2 = 1.
      result_ = Bool(part.size() <= text.size() && text.compare(text.size() - part.size(), part.size(), part) == 0);
      break;
    default:
      // An unknown Mode leaves result_ null, so the test has no value.
      break;
  }
}
