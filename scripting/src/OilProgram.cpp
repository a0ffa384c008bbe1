/*
 * Holds the run-time tree of a compiled script and executes it: a block runs its lines in order
 * over a value stack that nested blocks can share. Entering a block saves its Base, moves it to
 * the top of the stack and pushes one default slot per declared variable; leaving pops those slots
 * and restores Base. A call hands its arguments to the routine, which evaluates them against the
 * caller's Base, runs its lines and copies the result out before its slots go. Slots are addressed
 * by absolute stack index, so Base is added to a variable's own index.
 */
#include "scripting/OilProgram.h"

#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "scripting/OilErrors.h"
#include "scripting/OilStatements.h"
#include "scripting/OilVariables.h"

// Tells whether a value of one kind may go into a slot of another, widening only: kind 5 suits
// target 3, but 3 does not suit 5. Target 7 takes any kind, while value 7 suits only target 7.
bool OilKindSuits(int32_t target, int32_t value) {
  if (target == value || target == 7) return true;
  switch (target) {
    case 3: return value == 2 || value == 5;
    case 5: return value == 2;
    case 4: return value == 1;
    default: return false;
  }
}

// The slot keeps its own kind and the value is converted to it, so an integer 4 copied into a
// float slot is stored as a float. For a pointer slot, a value that is not a pointer leaves the
// slot pointing at nothing.
void CopyOilValue(TTypeElement* slot, TTypeElement* value) {
  switch (slot->GetTyp()) {
    case 0: slot->SetAsBoolean(value->GetAsBoolean()); break;
    case 1: slot->SetAsChar(value->GetAsChar()); break;
    case 3: slot->SetAsFloat(value->GetAsFloat()); break;
    case 4: slot->SetAsString(value->GetAsString()); break;
    case 5: slot->SetAsInteger(value->GetAsInteger()); break;
    case 6: {
      auto* p = dynamic_cast<TPointerElement*>(value);
      static_cast<TPointerElement*>(slot)->SetElement(p ? p->GetElement() : nullptr);
      break;
    }
    default: slot->SetAsString(value->GetAsString()); break;
  }
}

// Gives a new element that the caller must own. Kind 4, kind 7 and any unlisted kind fall to the
// default and start as an empty string.
TTypeElement* NewOilDefault(int32_t kind, const std::string& typeName) {
  switch (kind) {
    case 0: return new TBooleanElement(false);
    case 1: return new TCharElement('\0');
    case 2: return new TByteElement(0);
    case 3: return new TFloatElement(0.0);
    case 5: return new TIntegerElement(0);
    case 6: {
      auto* p = new TPointerElement;
      p->aClassName = typeName;
      return p;
    }
    default: return new TStringElement(std::string());
  }
}

// ---------------------------------------------------------------- TOilLine, TOilLineList, TVarInfo

const TClassInfo& TOilLine::StaticClass() {
  return rtl::PlainClassInfo<TOilLine>("TOilLine", TOwnerEntity::StaticClass(), "OilRun");
}

const TClassInfo& TOilLineList::StaticClass() {
  return rtl::PlainClassInfo<TOilLineList>("TOilLineList", TOwnerEntity::StaticClass(), "OilRun");
}

// A null line is pushed by hand as an empty place, so later lines keep their positions; the change
// notice must then be sent here too.
void TOilLineList::Append(TOilLine* line) {
  if (line) SetNextElement(line);
  else {
    MutableItems().push_back(nullptr);
    ItemsChanged();
  }
}

TOilLine* TOilLineList::Line(int32_t index) { return dynamic_cast<TOilLine*>(GetElement(index)); }

void TOilLineList::Put(int32_t index, TOilLine* line) {
  if (index < 0 || index >= GetCount()) throw EListError(rtl::ListIndexText(index));
  TElement* old = GetElement(index);
  // Without this early return, putting a line over itself would free the line just stored.
  if (old == line) return;
  MutableItems()[static_cast<size_t>(index)] = line;
  ItemsChanged();
  if (line) line->AddOwner(this);
  if (old) FreeTakenChild(old);
}

const TClassInfo& TVarInfo::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TVarInfo>("TVarInfo", &TElement::StaticClass(), "OilRun")
      .field("VarType", &TVarInfo::VarType)
      .prop("TypeName", &TVarInfo::GetTypeName, &TVarInfo::SetTypeName);
  return info;
}

// Keeps the first 30 bytes: a name of 35 is stored without its last 5.
void TVarInfo::SetTypeName(const std::string& name) { typeName_ = name.substr(0, 30); }

// ---------------------------------------------------------------- TOilBlock

const TClassInfo& TOilBlock::StaticClass() {
  return rtl::PlainClassInfo<TOilBlock>("TOilBlock", TOilLine::StaticClass(), "OilRun");
}

// Index counts from the bottom of the stack, not from Base. Inside the stack the value is copied
// into the existing slot and then freed if it allows it; at any other index, negative ones
// included, the value itself is pushed and the stack takes it. A null value changes nothing.
void TOilBlock::SetSlot(int32_t index, TTypeElement* value) {
  TOwnerEntity* stack = GetStack();
  if (index >= 0 && index < stack->GetCount()) {
    if (value) CopyOilValue(static_cast<TTypeElement*>(stack->GetElement(index)), value);
    if (value && value->CanBeFreed()) FreeOilValue(value);
  } else if (value) {
    stack->SetNextElement(value);
  }
}

TTypeElement* TOilBlock::GetSlot(int32_t index) { return static_cast<TTypeElement*>(GetStack()->GetElement(index)); }

void TOilBlock::SetStack(TOwnerEntity* stack) { ReplaceOilPart<TOwnerEntity>(this, stack_, stack); }

TOwnerEntity* TOilBlock::GetStack() {
  if (!stack_) {
    auto* s = new TOwnerEntity;
    s->SetName("STACK" + GetName());
    SetStack(s);
  }
  return stack_;
}

void TOilBlock::SetLines(TOilLineList* lines) { ReplaceOilPart(this, lines_, lines); }

TOilLineList* TOilBlock::GetLines() {
  if (!lines_) {
    auto* l = new TOilLineList;
    l->SetName("Program Lines");
    SetLines(l);
  }
  return lines_;
}

TOilLine* TOilBlock::GetLine(int32_t index) { return GetLines()->Line(index); }

void TOilBlock::PutLine(int32_t index, TOilLine* line) { GetLines()->Put(index, line); }

// Opens an activation. With 3 slots on the stack and two variables declared, Base becomes 3 and
// the variables get slots 3 and 4. The old Base is saved first, since a recursive call enters the
// same block object again.
void TOilBlock::Enter() {
  TOwnerEntity* stack = GetStack();
  savedBases_.push_back(Base);
  Base = stack->GetCount();
  TOwnerEntity* infos = GetVarInfos();
  for (TElement* e : std::vector<TElement*>(infos->Items())) {
    auto* vi = static_cast<TVarInfo*>(e);
    stack->SetNextElement(NewOilDefault(vi->VarType, vi->GetTypeName()));
  }
}

void TOilBlock::Leave() {
  // Everything from this activation's Base up: its own slots, and those that
  // blocks left by a failure inside it kept.
  TOwnerEntity* stack = GetStack();
  while (stack->GetCount() > Base && stack->GetCount() > 0) stack->FreeElementAt(stack->GetCount() - 1);
  if (!savedBases_.empty()) {
    Base = savedBases_.back();
    savedBases_.pop_back();
  }
}

// Does its work only when a failure skipped Leave. Base alone is restored then; the slots stay on
// the stack until an enclosing activation leaves and pops everything from its own Base up.
TOilBlock::Activation::~Activation() {
  if (left_) return;
  if (!block_->savedBases_.empty()) {
    block_->Base = block_->savedBases_.back();
    block_->savedBases_.pop_back();
  }
}

void TOilBlock::Activation::Leave() {
  // Set before leaving, so that the destructor cannot pop a second saved Base.
  left_ = true;
  block_->Leave();
}

void TOilBlock::SetVarInfos(TOwnerEntity* infos) { ReplaceOilPart(this, varInfos_, infos); }

TOwnerEntity* TOilBlock::GetVarInfos() {
  if (!varInfos_) {
    auto* v = new TOwnerEntity;
    v->SetName("VarInfo");
    SetVarInfos(v);
  }
  return varInfos_;
}

TVarInfo* TOilBlock::VarInfo(int32_t index) { return static_cast<TVarInfo*>(GetVarInfos()->GetElement(index)); }

int32_t TOilBlock::GetVarType(int32_t index) {
  TVarInfo* vi = VarInfo(index);
  return vi ? vi->VarType : 7;
}

void TOilBlock::SetVarType(int32_t index, int32_t kind) {
  if (TVarInfo* vi = VarInfo(index)) vi->VarType = static_cast<uint8_t>(kind);
}

std::string TOilBlock::GetVarTypeName(int32_t index) {
  TVarInfo* vi = VarInfo(index);
  return vi ? vi->GetTypeName() : std::string();
}

void TOilBlock::SetVarTypeName(int32_t index, const std::string& name) {
  if (TVarInfo* vi = VarInfo(index)) vi->SetTypeName(name);
}

void TOilBlock::AddLine(TOilLine* line) {
  if (line) GetLines()->Append(line);
}

// The returned index is also the variable's offset from Base, because Enter pushes the slots in
// this same order.
int32_t TOilBlock::AddVariable(int32_t kind, const std::string& typeName) {
  auto* vi = new TVarInfo;
  vi->VarType = static_cast<uint8_t>(kind);
  vi->SetTypeName(typeName);
  GetVarInfos()->SetNextElement(vi);
  return GetVarInfos()->GetCount() - 1;
}

int32_t TOilBlock::VarCount() { return GetVarInfos()->GetCount(); }

void TOilBlock::RunLines() {
  TOilLineList* lines = GetLines();
  for (int32_t i = 0; i < lines->GetCount(); ++i)
    if (TOilLine* line = lines->Line(i)) line->Execute();
}

void TOilBlock::Execute() {
  Activation activation(this);
  RunLines();
  activation.Leave();
}

// ---------------------------------------------------------------- routines

const TClassInfo& TOilProc::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOilProc>("TOilProc", &TOilBlock::StaticClass(), "OilRun")
      .field("Calls", &TOilProc::Calls);
  return info;
}

TOwnerEntity* TOilProc::GetRoutines() {
  if (!routines_) {
    auto* r = new TOwnerEntity;
    r->SetName("Podprocedury");
    ReplaceOilPart(this, routines_, r);
  }
  return routines_;
}

void TOilProc::AddRoutine(TOilProc* routine) {
  if (routine) GetRoutines()->SetNextElement(routine);
}

namespace {

// Puts Element in place of the stack slot at Index, freeing the slot.
void ReplaceSlot(TOwnerEntity* stack, int32_t index, TTypeElement* element) {
  // SetSlot would convert the pointer to the kind the parameter was declared with; a reference
  // parameter needs the slot itself to become a pointer element.
  auto* old = static_cast<TTypeElement*>(stack->GetElement(index));
  stack->PutElement(index, element);
  element->AddOwner(stack);
  if (old) {
    old->RemoveOwner(stack);
    FreeOilValue(old);
  }
}

// Sets a block's Base for a while and brings the current one back.
class BaseSwap {
 public:
  BaseSwap(TOilBlock* block, int32_t base) : block_(block), saved_(block->Base) { block->Base = base; }
  ~BaseSwap() { block_->Base = saved_; }
  BaseSwap(const BaseSwap&) = delete;
  BaseSwap& operator=(const BaseSwap&) = delete;

 private:
  TOilBlock* block_;
  int32_t saved_;
};

}  // namespace

// Fills the parameter slots of the activation just entered. Slots below Calls take references, the
// others take values. For Calls = 1 and Base = 10, a parameter with Slot 0 becomes a pointer
// element at position 10, and one with Slot 2 is copied into position 12.
void TOilProc::PassParameters() {
  TEntity* arguments = arguments_;
  if (!arguments) return;
  const int32_t frame = Base;
  for (TElement* e : std::vector<TElement*>(arguments->Items())) {
    auto* parametr = dynamic_cast<TParametr*>(e);
    if (!parametr) continue;
    OilValue value;
    TElement* referenced = nullptr;
    {
      // The arguments belong to the caller's activation.
      BaseSwap swap(this, PreviousBase());
      // In a recursive call such as f(n - 1), n must be read from the outer activation; with the
      // new Base it would give the fresh default.
      if (TOilOperator* expression = parametr->GetExpression()) value.reset(expression->Evaluate());
      if (parametr->Slot < Calls && value && value->GetTyp() == 6) {
        referenced = static_cast<TPointerElement*>(value.get())->GetElement();
        // Bind the caller's variable as it stands in the caller's activation.
        if (auto* variable = dynamic_cast<TVariable*>(referenced)) referenced = variable->ReferenceTarget();
      }
    }
    if (parametr->Slot >= Calls) {
      if (!value || !OilKindSuits(GetVarType(parametr->Slot), value->GetTyp())) throw TRunTimeError(3);
      SetSlot(frame + parametr->Slot, value.release());
    } else {
      if (!value || value->GetTyp() != 6) throw TRunTimeError(3);
      ReplaceSlot(GetStack(), frame + parametr->Slot, new TPointerElement(referenced));
    }
  }
}

// The order matters: parameters need the slots of the new activation, and Finish must read the
// result slot before Leave frees it.
void TOilProc::Call() {
  Activation activation(this);
  PassParameters();
  RunLines();
  Finish();
  activation.Leave();
}

void TOilProc::Execute() { Call(); }

const TClassInfo& TOilFunc::StaticClass() {
  return rtl::PlainClassInfo<TOilFunc>("TOilFunc", TOilProc::StaticClass(), "OilRun");
}

TOilFunc::~TOilFunc() { FreeOilValue(result_); }

// RESULT sits right after the reference parameters, so its offset from Base equals Calls. It is
// cloned because the slot dies with the activation, and a result nobody fetched earlier is freed
// first.
void TOilFunc::Finish() {
  FreeOilValue(result_);
  result_ = nullptr;
  if (TTypeElement* slot = GetSlot(Base + Calls)) result_ = slot->Clone();
}

TTypeElement* TOilFunc::GetResult() {
  TTypeElement* r = result_;
  result_ = nullptr;
  return r;
}

// ---------------------------------------------------------------- program

const TClassInfo& TOilProgram::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOilProgram>("TOilProgram", &TOilProc::StaticClass(), "OilRun")
      .read("Running", &TOilProgram::GetRunning);
  return info;
}

void TOilProgram::ReportError(const TRunTimeError& error) { rtl::ShowMessage(error.Message()); }

// The slots are left in place after the run, so the variables last until Terminate or the next
// Run. A run-time error is shown and OnEnd still follows; any other exception passes out and skips
// OnEnd.
void TOilProgram::Run() {
  // A stack left by an earlier run is emptied first, so that the
  // predeclared variables stand at positions 0, 1 and 2.
  if (GetStack()->GetCount() > 0) Terminate();
  savedBases_.clear();
  Base = 0;
  Enter();
  TWorld* world = TWorld::Current();
  const int32_t n = VarCount();
  // The order must match the three variables the program compiler declares first. Those slots are
  // already pointers, so SetSlot copies the target into them and keeps the slots themselves.
  if (n > 0) SetSlot(Base + 0, new TPointerElement(world));
  if (n > 1) SetSlot(Base + 1, new TPointerElement(world ? world->GetMainTool() : nullptr));
  if (n > 2) SetSlot(Base + 2, new TPointerElement(world));
  try {
    RunLines();
  } catch (const TRunTimeError& e) {
    ReportError(e);
  }
  if (OnEnd) OnEnd();
}

void TOilProgram::Terminate() { Leave(); }

void TOilProgram::Leave() {
  TOwnerEntity* stack = GetStack();
  while (stack->GetCount() > 0) stack->FreeElementAt(stack->GetCount() - 1);
  savedBases_.clear();
  Base = 0;
}

// ---------------------------------------------------------------- TProtectBlock, TRepeatline

const TClassInfo& TProtectBlock::StaticClass() {
  return rtl::PlainClassInfo<TProtectBlock>("TProtectBlock", TOilBlock::StaticClass(), "OilRun");
}

// No activation is opened: the TRY compiler pushes no scope, so variables declared inside belong
// to the enclosing one. If the second of three lines fails, the third is skipped and execution
// continues behind the block.
void TProtectBlock::Execute() {
  try {
    RunLines();
  } catch (const TRunTimeError&) {
    // A run-time error ends the block; the program goes on after it.
  }
}

const TClassInfo& TRepeatline::StaticClass() {
  return rtl::PlainClassInfo<TRepeatline>("TRepeatline", TOilBlock::StaticClass(), "OilRun");
}

// The condition is tested after the lines, so they run at least once, and true ends the loop.
// Error 2 means no value came back, error 10 a value that is not boolean.
void TRepeatline::Execute() {
  for (;;) {
    RunLines();
    OilValue condition(condition_ ? condition_->Evaluate() : nullptr);
    if (!condition) throw TRunTimeError(2);
    if (condition->GetTyp() != 0) throw TRunTimeError(10);
    if (condition->GetAsBoolean()) return;
  }
}

// ---------------------------------------------------------------- parameters and calls

const TClassInfo& TParametr::StaticClass() {
  return rtl::PlainClassInfo<TParametr>("TParametr", TEntity::StaticClass(), "OilRun");
}

// The constant yields a pointer to the variable object, not its value; PassParameters then asks
// that variable for its reference target. The variable is also added as a child of the parameter.
void TParametr::SetVariableReference(TVariable* variable) {
  SetExpression(new TOilConst(new TPointerElement(variable)));
  if (variable) SetNextElement(variable);
}

const TClassInfo& TCaller::StaticClass() {
  return rtl::PlainClassInfo<TCaller>("TCaller", TOilOperator::StaticClass(), "OilRun");
}

TEntity* TCaller::GetArguments() {
  if (!arguments_) {
    auto* a = new TOwnerEntity;
    a->SetName("Parametry");
    arguments_ = a;
    SetNextElement(a);
  }
  return arguments_;
}

const TClassInfo& TProcCaller::StaticClass() {
  return rtl::PlainClassInfo<TProcCaller>("TProcCaller", TCaller::StaticClass(), "OilRun");
}

TOilProc* TProcCaller::GetRoutine() { return dynamic_cast<TOilProc*>(TObject::FromRefNumber(routine_)); }

void TProcCaller::BeginTypeCheck() {
  TOilOperator::BeginTypeCheck();
  if (auto* f = dynamic_cast<TOilFunc*>(GetRoutine())) {
    int32_t k = f->GetVarType(f->Calls);
    if (k >= 0 && k <= 7) (*kinds_)[k] = true;
  }
}

// Arguments are stored in the routine object, which recursive calls share, so they are set right
// before the call and the result is taken right after it. Without a routine the call does nothing.
void TProcCaller::Execute() {
  StartEvaluation();
  TOilProc* routine = GetRoutine();
  if (!routine) return;
  routine->SetArguments(GetArguments());
  routine->Execute();
  result_ = routine->GetResult();
}

// ---------------------------------------------------------------- registration

void RegisterOilClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const TClassInfo* c : {
           &TOilOperator::StaticClass(), &TOilPtrOperator::StaticClass(), &TOilTwoPtrOperator::StaticClass(),
           &TOilConst::StaticClass(), &TOilUnMinus::StaticClass(),
           &TOilNot::StaticClass(), &TOilPlus::StaticClass(), &TOilMinus::StaticClass(), &TOilKrat::StaticClass(),
           &TOilDeleno::StaticClass(), &TOilMod::StaticClass(), &TOilDiv::StaticClass(), &TOilAnd::StaticClass(),
           &TOilOr::StaticClass(), &TOilCompare::StaticClass(), &TOilRovno::StaticClass(), &TOilRuzne::StaticClass(),
           &TOilVetsi::StaticClass(), &TOilMensi::StaticClass(), &TOilVetsiRovno::StaticClass(),
           &TOilMensiRovno::StaticClass(), &TOilLine::StaticClass(), &TOilLineList::StaticClass(),
           &TVarInfo::StaticClass(), &TOilBlock::StaticClass(), &TOilProc::StaticClass(), &TOilFunc::StaticClass(),
           &TOilProgram::StaticClass(), &TProtectBlock::StaticClass(), &TRepeatline::StaticClass(),
           &TParametr::StaticClass(), &TCaller::StaticClass(), &TProcCaller::StaticClass(),
           &TExprLine::StaticClass(), &TAssignLine::StaticClass(), &TIfLine::StaticClass(), &TForLine::StaticClass(),
           &TWhileLine::StaticClass(), &TCaseLine::StaticClass(), &TVariable::StaticClass(),
           &TNormalVariable::StaticClass(), &TCalledVariable::StaticClass(), &TPropVariable::StaticClass(),
           &TElementOperator::StaticClass(), &TOwnerOperator::StaticClass(),
           &TElementByNumberOperator::StaticClass(), &TOwnerByNumberOperator::StaticClass(),
           &TToolInputInfo::StaticClass(), &TToolOperator::StaticClass()})
    RegisterElementClass(*c);
}
