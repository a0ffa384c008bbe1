#pragma once
// The command-script interpreter: line-oriented scripts that walk and change
// the element model.
//
//   TCommandLine cl;                 // the active element starts as the world
//   cl.SetFileName("PohKurz.oil");   // or GetLines() / Line for one statement
//   cl.Execute();                    // errors are reported by the interpreter
//   cl.GetFirstLine();               // the value of the last statement
//
// A statement is a path (read), path = path (assignment) or
// ACTIVEELEMENT = path. Paths start at the active element; numbers in paths
// and arguments are reference numbers of live elements, never addresses.
// Control-flow lines (IF, FOR, WHILE, REPEAT, FUNCTION ...) are handled by
// FlowStep before a line is run as a statement.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Tools.h"
#include "framework/TypeElements.h"
#include "rtl/StringList.h"
#include "scripting/CondCreator.h"

enum TFlowInfoType : uint8_t { fi_NULL, fi_IF, fi_FOR, fi_While, fi_Repeat, fi_Function };

enum TFlowInfoStatus : uint8_t {
  fi_IF_RUN, fi_IF_SKIP, fi_ELSE_RUN, fi_ELSE_SKIP, fi_FOR_Break, fi_FOR_Continue, fi_FOR_RUN, fi_Shadow
};

namespace rtl {
template <>
struct EnumNames<TFlowInfoType> {
  static const std::vector<std::string>& Names();
};
template <>
struct EnumNames<TFlowInfoStatus> {
  static const std::vector<std::string>& Names();
};
}  // namespace rtl

class TCommandLine;
struct TRuleStatement;

// One open block of a running script. The elements it walks are held by
// reference number: one freed during the loop reads as nil.
class TFlowInfo : public TOwnerElement {
  SX_CLASS(TFlowInfo)
 public:
  TFlowInfoType FlowType = fi_NULL;
  TFlowInfoStatus Status = fi_IF_RUN;
  int32_t Index = 0;      // position of a FOR loop
  int32_t StartLine = 0;  // line after the opening line, where a loop starts again
  std::string ConditionText;
  bool IsIn = false;      // FOR ... IN (else FOR ... OUT)

  TEntity* GetLoopEntity();
  void SetLoopEntity(TEntity* entity);
  TPointerElement* GetLoopVariable();
  void SetLoopVariable(TPointerElement* variable);
  TElement* GetLoopElement();
  void SetLoopElement(TElement* element);
  // The function into which the lines of an inactive block are recorded.
  TCommandLine* GetRecorder();
  void SetRecorder(TCommandLine* recorder);

  // Are the lines inside the block not run?
  bool IsInactive();

 private:
  int32_t loopEntity_ = 0, loopVariable_ = 0, loopElement_ = 0, recorder_ = 0;
};

// The value of a variable declared with a class type; the class is kept
// (in aClassName) but not checked.
class TElementVar : public TPointerElement {
  SX_CLASS(TElementVar)
 public:
  TTypeElement* Clone() override;
};

// The result of parsing a path.
struct TPropertyInfo {
  TObject* Element = nullptr;  // usually an element; a class-typed property may give another object
  bool IsList = false;         // the path contained ELEMENT: every child of Element
  bool IsLiteral = false;      // Name is a value
  bool IsVariable = false;
  TTypeElement* Variable = nullptr;
  std::string Name;            // the property name, or the literal value
};

class TCommandLine : public TTool {
  SX_CLASS(TCommandLine)
 public:
  TCommandLine();
  ~TCommandLine() override;

  std::string Line;           // the single statement that Execute runs instead of Lines
  int32_t LineIndex = 0;      // the line being run (0 for the first)
  bool LocVar = false;        // declarations go to LocalVars (function bodies)
  bool ByDDE = false;         // errors go into Results instead of a message box
  bool SmartMode = false;     // step mode: one line per posted message
  int32_t Iteration = -1;     // running calls of a user function

  TStringList& GetLines() { return lines_; }
  TStringList& GetResults() { return results_; }
  TStringList& GetArguments() { return arguments_; }
  void SetNextLine(const std::string& text) { lines_.Add(text); }
  std::string GetActualDirectory() { return actualDirectory_; }
  void SetActualDirectory(const std::string& folder);
  std::string GetFileName() { return fileName_; }
  void SetFileName(const std::string& fileName);

  // The confined mode for a script read from a data folder: it may only build
  // the cursor rules "PohybKurzoru" of the object model (comments, ACTIVEELEMENT
  // to the object model or into the rules by FINDELEMENTBYNAME, CREATEELEMENT of
  // the rule classes where they belong, Podminka = '...' on a rule), with
  // conditions naming only properties of `view` and actions named after its
  // writable Boolean properties. CheckCursorRules reads the file and checks it
  // whole, following what it builds: an activation reaches only elements made
  // above it, a key holds one rule of a name, and each condition is compiled
  // as its rule will compile it (a quote left open is refused). A refusal is
  // reported once, with the file, the line and the word.
  // Execute runs only a script that passed the check (checking it first when
  // that was not done), and every statement keeps to the rules as it runs.
  void ConfineToCursorRules(const TClassInfo& view);
  bool CheckCursorRules();

  TEntity* GetVars();
  void SetVars(TEntity* vars);
  TEntity* GetLocalVars();
  TEntity* GetFunctions();
  void SetFunctions(TEntity* functions);
  TEntity* GetFlowInfos();
  TEntity* GetIterationCopies();
  TTypeElement* GetActualVar();
  void SetActualVar(TTypeElement* variable);
  TCommandLine* GetActualFunction();
  void SetActualFunction(TCommandLine* function);
  TFlowInfo* GetLastFlowInfo();
  TCommandLine* GetLastIterationCopy();

  // Where paths start; a freed active element reads as nil.
  TObject* GetActiveElement();
  void SetActiveElement(TObject* element);

  void SetInput(TElement* element) override;
  void HandleMessage(TNerionMessage& message, bool& handled) override;
  void Execute() override;
  std::string GetParamName(int index) override;

  // One statement: Line.
  void ExecuteStatement();
  void ParsePath(const std::string& text, TPropertyInfo& rec);
  std::string PathValue(const TPropertyInfo& rec);
  void EvaluatePath(const TPropertyInfo& rec);
  std::string GetFirstLine();
  void ReportError(const std::string& text, int code);
  std::string PositionText();

  // Variables.
  TTypeElement* FindVariable(const std::string& name);
  TTypeElement* CreateVariable(const std::string& name, int kind, const TClassInfo* cls);

  // Running lines and control flow.
  void RunLines();
  virtual void StepLine();
  bool FlowStep(int& index);
  bool EvaluateCondition(const std::string& text);
  bool FindFunction(const std::string& name);
  TCommandLine* AddFunction(const std::string& name);
  void PushIteration();
  void PopIteration();

 private:
  bool HoldsThisInterpreter(TElement* element);
  void SetSharedRef(TElement*& slot, TEntity* entity);
  void ReportLineError(const std::exception& e);
  void Segment(const std::string& token, bool first, TPropertyInfo& rec);
  void Declaration(const std::string& name, const std::string& rest, TPropertyInfo& rec);
  void ParseExpression(const std::string& text, TPropertyInfo& rec);
  // Reads the arguments from after "(" at `open`; runs the command; answers
  // where the path goes on (0 when it is complete).
  int Command(const std::string& word, const std::string& text, int open, TPropertyInfo& rec);
  void CallFunctionOrTool(const std::string& word, const std::vector<std::string>& args, TPropertyInfo& rec);
  void RunScriptFile(const std::string& fileName, bool share);
  void Assign();
  void RunCursorRules();
  void AssignTo(TObject* target, const std::string& name, bool elementAssign, TObject* element,
                TStringList* list);
  bool Stop(const std::string& text);
  void Record(TFlowInfo* block);
  TFlowInfo* Push(TFlowInfoType type);
  void Pop();
  // Pushes a block; inside an inactive block it is shadowed and the line recorded (true).
  bool PushShadowed(TFlowInfoType type, TFlowInfo*& block);

  TStringList lines_, results_, arguments_;
  std::string actualDirectory_, fileName_;
  int32_t active_ = 0;  // reference number
  TElement* vars_ = nullptr;
  TElement* localVars_ = nullptr;
  TElement* functions_ = nullptr;
  TElement* flowInfos_ = nullptr;
  TElement* iterationCopies_ = nullptr;
  int32_t actualVar_ = 0, actualFunction_ = 0;
  bool blockComment_ = false;
  bool assignActive_ = false;
  const TClassInfo* confinedView_ = nullptr;  // the confined mode's view; nil for the whole language
  bool rulesChecked_ = false, rulesAccepted_ = false;
  std::vector<TRuleStatement> rules_;        // the checked statements of the confined mode
  TPropertyInfo left_, right_;
};

// Type kinds of declarations: "BOOLEAN" 0, "CHAR" 1, "FLOAT" 3, "STRING" 4,
// "INTEGER" 5, a registered class whose name begins with "T" 6 (its class in
// `cls`); -1 for anything else.
int TypeKindOfName(const std::string& type, const TClassInfo** cls);

// How deeply interpreters may nest (user functions, CALL, INCLUDE, scripts run as tools).
constexpr int kMaxScriptDepth = 1000;

// How many keys and rules together a data folder's cursor rules (PohKurz.oil)
// may make; the shipped rules make a few hundred.
constexpr size_t kMaxDataFolderCursorRules = 5000;

// The conditions of the cursor rules (Podminka of a jump or an action), read
// alike by the rules and by the confined mode's check. An action's Podminka
// is its condition whole. A jump's is its condition up to the first "::" and
// a mark after it: empty, or "NAPRED" (blanks and case aside) for the first
// pass; SplitJumpCondition answers false for any other mark (the rules take
// it as unmarked). "VZDY" (blanks and case aside) holds without being compiled.
bool SplitJumpCondition(const std::string& podminka, std::string& condition, bool& forward);
bool HoldsAlways(const std::string& condition);

// A rule whose condition came from a data folder: the confined mode marks
// each rule it creates or gives a condition, and the rules compile such a
// condition with the view's names only. The rule classes carry it.
class TReceivedRule {
 public:
  virtual ~TReceivedRule() = default;
  void MarkReceived() { received_ = true; }
  bool IsReceived() const { return received_; }
  TExpressionNames ConditionNames() const { return received_ ? TExpressionNames::ViewOnly : TExpressionNames::Any; }

 private:
  bool received_ = false;
};

// Runs a command-script file with a fresh interpreter; errors are reported by
// the interpreter.
void RunCommandScript(const std::string& fileName);

// The start-up script PohKurz.oil: from the program folder with the whole
// language, then, when the management-set folder holds its own, that one in
// the confined mode (conditions and actions on `view`): only once it passed
// the check are the "PohybKurzoru" elements of the first run freed and the
// script run. A refused script leaves the program folder's rules in force.
void RunStartupScript(const std::string& managementSetFolder, const TClassInfo& view);
