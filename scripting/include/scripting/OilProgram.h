#pragma once
// The statement tree of a compiled OIL program: blocks with their variables
// on a value stack, routines with value and reference parameters, the call of
// a routine and the program run.
//
// Every node owns its parts as its elements; each setter of a part frees the
// part it replaces. All blocks of one program share the program's stack (the
// builder hands every nested block and routine the stack of the block that
// encloses it). A block's variables live at Base + index in the current
// activation; Enter keeps the Base of the enclosing activation and Leave
// brings it back, so a routine that calls itself reads its own slots after the
// inner call returns. Arguments are evaluated in the caller's activation.
//
// Building a tree (what a compiler does):
//   auto* prog = new TOilProgram;                      // declare WORLD, MAINTOOL, ACTIVEELEMENT:
//   prog->AddVariable(6, "TELEMENT"); prog->AddVariable(6, "TTOOL"); prog->AddVariable(6, "TELEMENT");
//   int i = prog->AddVariable(5, "INTEGER");           // index of a program variable
//   auto* f = new TOilFunc; f->SetStack(prog->GetStack()); prog->AddRoutine(f);
//   f->Calls = 1; f->AddVariable(...)                  // VAR parameters, RESULT, value parameters, locals
//   prog->AddLine(new TAssignLine(new TNormalVariable(prog, i), expression));
//   auto* call = new TProcCaller(f); call->AddArgument(new TParametr(slot, expression));
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scripting/OilOperators.h"

class TRunTimeError;
class TVariable;

// The assignment rule: may a value of kind Value go into a target of kind
// Target? The same kind; a float target takes byte and integer, an integer
// target byte, a string target char; a target of any kind (7) takes every kind.
bool OilKindSuits(int32_t target, int32_t value);

// Copies Value into Slot by the slot's kind (boolean, char, float, string,
// integer through the matching reading; an element pointer through the
// referenced element; any other kind through the text).
void CopyOilValue(TTypeElement* slot, TTypeElement* value);

// A new value element of Kind holding its default (false, #0, 0, 0.0, empty
// text, 0, a pointer to nothing of class TypeName).
TTypeElement* NewOilDefault(int32_t kind, const std::string& typeName);

// Replaces the part held in Slot by Part, freeing the replaced one.
template <class T>
void ReplaceOilPart(TEntity* holder, T*& slot, T* part) {
  if (slot == part) return;
  if (T* old = slot) {
    slot = nullptr;
    holder->FreeElement(old);
  }
  slot = part;
  if (part) holder->SetNextElement(part);
}

// Any statement.
class TOilLine : public TOwnerEntity {
  SX_CLASS(TOilLine)
 public:
  // Hooks of a debugging variant; here they do nothing and the line reads -1.
  virtual void SetDebugger(TElement*) {}
  virtual TElement* GetDebugger() { return nullptr; }
  virtual void SetLineNum(int32_t) {}
  virtual int32_t GetLineNum() { return -1; }
  virtual void Execute() {}
};

// Statements in order; an entry may be empty (nil) and is then skipped.
class TOilLineList : public TOwnerEntity {
  SX_CLASS(TOilLineList)
 public:
  // Appends a statement, keeping an empty one as an empty entry.
  void Append(TOilLine* line);
  TOilLine* Line(int32_t index);
  // Replaces the entry at Index, freeing the one it replaces.
  void Put(int32_t index, TOilLine* line);
};

// The description of one variable of a block.
class TVarInfo : public TElement {
  SX_CLASS(TVarInfo)
 public:
  uint8_t VarType = 0;  // value kind 0..6
  std::string GetTypeName() { return typeName_; }
  // Cut to 30 characters.
  void SetTypeName(const std::string& name);

 private:
  std::string typeName_;
};

class TOilBlock : public TOilLine {
  SX_CLASS(TOilBlock)
 public:
  int32_t Base = 0;  // where the variables of the current activation start

  // Index is an absolute stack position. Inside the stack the value is copied
  // into the slot by the slot's kind and then freed; beyond it the value
  // itself becomes a new slot.
  virtual void SetSlot(int32_t index, TTypeElement* value);
  virtual TTypeElement* GetSlot(int32_t index);
  virtual void SetStack(TOwnerEntity* stack);
  // "STACK" followed by the block's name, created on first use.
  virtual TOwnerEntity* GetStack();
  virtual void SetLines(TOilLineList* lines);
  // "Program Lines", created on first use.
  virtual TOilLineList* GetLines();
  virtual TOilLine* GetLine(int32_t index);
  virtual void PutLine(int32_t index, TOilLine* line);
  // Keeps the enclosing activation's Base, sets Base to the top of the stack
  // and pushes one slot per variable holding the default of its kind.
  virtual void Enter();
  // Frees this activation's slots and brings back the enclosing Base.
  virtual void Leave();
  virtual void SetVarInfos(TOwnerEntity* infos);
  // "VarInfo", created on first use.
  virtual TOwnerEntity* GetVarInfos();
  virtual int32_t GetVarType(int32_t index);
  virtual void SetVarType(int32_t index, int32_t kind);
  virtual std::string GetVarTypeName(int32_t index);
  virtual void SetVarTypeName(int32_t index, const std::string& name);
  // Appends a statement; an empty one is not kept.
  virtual void AddLine(TOilLine* line);

  void Execute() override;

  // Declares the next variable; returns its index.
  int32_t AddVariable(int32_t kind, const std::string& typeName);
  int32_t VarCount();

 protected:
  TVarInfo* VarInfo(int32_t index);
  // Runs each non-empty statement in order.
  void RunLines();
  // The Base of the enclosing activation (the current one when none is kept).
  int32_t PreviousBase() const { return savedBases_.empty() ? Base : savedBases_.back(); }
  // A failure leaves the block: its slots stay on the stack until the program's
  // stack is emptied, but the enclosing activation gets its Base back.
  class Activation {
   public:
    explicit Activation(TOilBlock* block) : block_(block) { block->Enter(); }
    ~Activation();
    void Leave();
    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

   private:
    TOilBlock* block_;
    bool left_ = false;
  };

  std::vector<int32_t> savedBases_;

 private:
  TOilLineList* lines_ = nullptr;
  TOwnerEntity* varInfos_ = nullptr;
  TOwnerEntity* stack_ = nullptr;
};

class TOilProc : public TOilBlock {
  SX_CLASS(TOilProc)
 public:
  // Reference parameters: variables 0..Calls-1.
  int32_t Calls = 0;

  // Evaluates the arguments of the current call in the caller's activation
  // and puts them into this activation's slots.
  virtual void PassParameters();
  // The result of the last call, handed over to the caller; nothing for a procedure.
  virtual TTypeElement* GetResult() { return nullptr; }

  // "Podprocedury", created on first use: the routines declared inside.
  TOwnerEntity* GetRoutines();
  void AddRoutine(TOilProc* routine);
  // The argument list of the current call (not owned; set by the caller).
  void SetArguments(TEntity* arguments) { arguments_ = arguments; }
  TEntity* GetArguments() { return arguments_; }

  void Execute() override;

 protected:
  // Enter, PassParameters, the statements; then Finish and Leave.
  void Call();
  virtual void Finish() {}

 private:
  TEntity* arguments_ = nullptr;
  TOwnerEntity* routines_ = nullptr;
};

// RESULT is variable Calls.
class TOilFunc : public TOilProc {
  SX_CLASS(TOilFunc)
 public:
  ~TOilFunc() override;
  TTypeElement* GetResult() override;

 protected:
  // Copies RESULT before the slots are freed.
  void Finish() override;

 private:
  TTypeElement* result_ = nullptr;
};

class TOilProgram : public TOilProc {
  SX_CLASS(TOilProgram)
 public:
  // True while a run thread is attached; only a debugging variant attaches one.
  bool GetRunning() { return false; }
  // Called at the end of a run (also after a reported run-time error).
  std::function<void()> OnEnd;

  // Shows the message of the error in a message box.
  virtual void ReportError(const TRunTimeError& error);
  // Runs the program: WORLD, MAINTOOL and ACTIVEELEMENT get the world, its
  // main tool and the world; a run-time error is reported and ends the run
  // normally; any other failure leaves Run. The slots stay until Terminate.
  virtual void Run();
  // Empties the stack.
  virtual void Terminate();
  // For the run thread of a debugging variant: nothing here.
  virtual void Pause() {}
  virtual void Resume() {}
  virtual void Stop() {}

  void Execute() override { Run(); }
  void Leave() override;
};

// Statements under protection: a run-time error ends the block silently.
class TProtectBlock : public TOilBlock {
  SX_CLASS(TProtectBlock)
 public:
  void Execute() override;
};

// REPEAT statements UNTIL Condition.
class TRepeatline : public TOilBlock {
  SX_CLASS(TRepeatline)
 public:
  void SetCondition(TOilOperator* condition) { ReplaceOilPart(this, condition_, condition); }
  TOilOperator* GetCondition() { return condition_; }
  void Execute() override;

 private:
  TOilOperator* condition_ = nullptr;
};

// One argument of a call.
class TParametr : public TEntity {
  SX_CLASS(TParametr)
 public:
  TParametr() = default;
  TParametr(int32_t slot, TOilOperator* expression) : Slot(slot) { SetExpression(expression); }
  int32_t Slot = 0;  // the index of the parameter's variable in the called routine
  void SetExpression(TOilOperator* expression) { ReplaceOilPart(this, expression_, expression); }
  TOilOperator* GetExpression() { return expression_; }
  // A reference argument: Variable (owned) is the caller's variable, and the
  // expression a constant pointer to it.
  void SetVariableReference(TVariable* variable);

 private:
  TOilOperator* expression_ = nullptr;
};

class TCaller : public TOilOperator {
  SX_CLASS(TCaller)
 public:
  // "Parametry", created on first use.
  TEntity* GetArguments();
  void AddArgument(TParametr* argument) { GetArguments()->SetNextElement(argument); }

 private:
  TEntity* arguments_ = nullptr;
};

// The call of a procedure or function. The routine belongs to the block that
// declares it; the call refers to it without owning it, so a routine that
// calls itself forms no ownership cycle.
class TProcCaller : public TCaller {
  SX_CLASS(TProcCaller)
 public:
  TProcCaller() = default;
  explicit TProcCaller(TOilProc* routine) { SetRoutine(routine); }
  virtual TOilProc* GetRoutine();
  virtual void SetRoutine(TOilProc* routine) { routine_ = routine ? routine->RefNumber() : 0; }
  // A function gives the kind of its RESULT; a procedure no kind.
  void BeginTypeCheck() override;
  void Execute() override;

 private:
  int32_t routine_ = 0;  // reference number
};

// Registers the node classes of OIL.
void RegisterOilClasses();
