/*
 * Interprets a line-based command script and, in a second mode, a small checked subset of it.
 * Execute loads the file and RunLines hands each line to FlowStep, which handles the control words
 * itself and lets through just the lines ExecuteStatement has to run. A statement is parsed into
 * the records left_ and right_, then either evaluated into results_ or assigned. Script functions
 * are further interpreters kept under "FUNC:", filled with recorded lines and run with the
 * caller's variables. In the confined mode CheckCursorRules must accept the whole file before
 * RunCursorRules carries out the statements it stored.
 */
#include "scripting/CommandLine.h"

#include <memory>
#include <unordered_map>

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "scripting/Syntax.h"
#include "rtl/Text.h"
#include "scripting/CondCreator.h"

// One statement of a confined script, as checked.
struct TRuleStatement {
  enum Kind { Activate, Create, Condition } kind = Activate;
  int line = 0;                     // index in the file
  int level = 0;                    // Activate: where it leads (see RuleLevel); Create: where it runs
  std::vector<std::string> names;   // Activate: the FINDELEMENTBYNAME steps below the rules
  std::string className, name;      // Create
  std::string text;                 // Condition
};

using syntax::From;
using syntax::Len;

namespace {

// Nesting of running interpreters. Reaching the limit stops every run of the
// chain, not only the innermost one.
int g_depth = 0;
// Set where a call is refused for depth. Execute reports errors instead of passing them on, so
// without this flag the outer scripts would simply go on with their next line; RunLines tests it
// after each line and leaves.
bool g_depthExceeded = false;

// Counts one running Execute. The flag is dropped when the outermost run ends and not earlier, so
// that each RunLines in between still sees it while the chain unwinds.
struct DepthGuard {
  DepthGuard() { ++g_depth; }
  ~DepthGuard() {
    if (--g_depth == 0) g_depthExceeded = false;
  }
};

bool IsWordGap(char c) { return c == ' ' || c == '\t' || c == '\0'; }

// Skips blanks, tabs and NULs from pos; reads up to one of `stops`.
std::string ReadWordAt(const std::string& text, int& pos, const char* stops) {
  while (pos <= Len(text) && IsWordGap(text[pos - 1])) ++pos;
  // pos is now at the first character of the word or one past the end. In the second case substr
  // starts at the length of the text, which is still allowed and gives an empty word.
  int start = pos;
  while (pos <= Len(text)) {
    char c = text[pos - 1];
    if (IsWordGap(c) || std::string_view(stops).find(c) != std::string_view::npos) break;
    ++pos;
  }
  return text.substr(start - 1, pos - start);
}

// Starts over at position 1 and stops at a blank or a point. A bracket does not end this word, so
// a control word has to be followed by a gap, a point or the end of the line. For "FOR x IN p" it
// gives "FOR" and leaves pos at 4.
std::string FirstWord(const std::string& text, int& pos) {
  pos = 1;
  return ReadWordAt(text, pos, ".");
}

// Goes on from where the previous word ended; an opening bracket, a point or an equals sign also
// ends the word. "FUNCTION Add(a:INTEGER)" thus gives "Add" with pos at the bracket.
std::string NextWord(const std::string& text, int& pos) { return ReadWordAt(text, pos, "(.="); }

// A property read as text, from an element or from another object.
std::string PropText(TObject* obj, const std::string& name) {
  if (!obj) return {};
  if (auto* e = dynamic_cast<TElement*>(obj)) return e->GetPropValue(name);
  return GetPropByName(obj, name);
}

// Elements and other objects go through different property setters; a null object is skipped
// without an error.
void SetPropText(TObject* obj, const std::string& name, const std::string& value) {
  if (!obj) return;
  if (auto* e = dynamic_cast<TElement*>(obj)) e->SetPropValue(name, value);
  else SetPropByName(obj, name, value);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

TElement* MainTool() {
  TWorld* world = TWorld::Current();
  return world ? world->GetMainTool() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- enumerations

const std::vector<std::string>& rtl::EnumNames<TFlowInfoType>::Names() {
  static const std::vector<std::string> names{"fi_NULL", "fi_IF", "fi_FOR", "fi_While", "fi_Repeat", "fi_Function"};
  return names;
}

const std::vector<std::string>& rtl::EnumNames<TFlowInfoStatus>::Names() {
  static const std::vector<std::string> names{"fi_IF_RUN",       "fi_IF_SKIP", "fi_ELSE_RUN", "fi_ELSE_SKIP",
                                              "fi_FOR_Break",    "fi_FOR_Continue", "fi_FOR_RUN", "fi_Shadow"};
  return names;
}

// ---------------------------------------------------------------- TFlowInfo

const TClassInfo& TFlowInfo::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFlowInfo>("TFlowInfo", &TOwnerElement::StaticClass(), "T_cmdln")
      .field("FlowType", &TFlowInfo::FlowType)
      .field("Status", &TFlowInfo::Status);
  return info;
}

namespace {
// The object behind a stored reference number, or null when the number no longer leads to a live
// object or leads to one of another class. The links between interpreters, blocks and variables
// are kept as such numbers, because a script line may free the objects they name; callers must
// test the result.
template <class T>
T* LiveAs(int32_t ref) {
  return dynamic_cast<T*>(TObject::FromRefNumber(ref));
}
// Null is stored as 0, the counterpart of LiveAs.
int32_t RefOf(TObject* o) { return o ? o->RefNumber() : 0; }
}  // namespace

TEntity* TFlowInfo::GetLoopEntity() { return LiveAs<TEntity>(loopEntity_); }
void TFlowInfo::SetLoopEntity(TEntity* entity) { loopEntity_ = RefOf(entity); }
TPointerElement* TFlowInfo::GetLoopVariable() { return LiveAs<TPointerElement>(loopVariable_); }
void TFlowInfo::SetLoopVariable(TPointerElement* variable) { loopVariable_ = RefOf(variable); }
TElement* TFlowInfo::GetLoopElement() { return LiveAs<TElement>(loopElement_); }
void TFlowInfo::SetLoopElement(TElement* element) { loopElement_ = RefOf(element); }
TCommandLine* TFlowInfo::GetRecorder() { return LiveAs<TCommandLine>(recorder_); }
void TFlowInfo::SetRecorder(TCommandLine* recorder) { recorder_ = RefOf(recorder); }

// Tells whether lines directly inside this block are to be skipped. A loop is inactive after
// CONTINUE until its END or UNTIL sets fi_FOR_RUN again; an IF is inactive in the branch not
// taken. A shadowed block stays inactive until it is popped, whatever its type.
bool TFlowInfo::IsInactive() {
  if (Status == fi_Shadow) return true;
  switch (FlowType) {
    case fi_FOR:
    case fi_While:
    case fi_Repeat: return Status == fi_FOR_Continue;
    case fi_IF: return Status == fi_IF_SKIP || Status == fi_ELSE_SKIP;
    default: return false;
  }
}

// ---------------------------------------------------------------- TElementVar

const TClassInfo& TElementVar::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TElementVar>("TElementVar", &TPointerElement::StaticClass(), "T_cmdln");
  return info;
}

// The clone points at the same element as the original; the element itself is not copied.
// PushIteration relies on this when it gives a recursive call its own local variables.
TTypeElement* TElementVar::Clone() {
  auto* c = new TElementVar;
  c->SetElement(GetElement());
  c->aClassName = aClassName;
  return Named(c);
}

// ---------------------------------------------------------------- TCommandLine

const TClassInfo& TCommandLine::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCommandLine>("TCommandLine", &TTool::StaticClass(), "T_cmdln")
      .field("Line", &TCommandLine::Line)
      .write("NextLine", &TCommandLine::SetNextLine)
      .prop("ActualDirectory", &TCommandLine::GetActualDirectory, &TCommandLine::SetActualDirectory)
      .prop("FileName", &TCommandLine::GetFileName, &TCommandLine::SetFileName)
      .prop("Vars", &TCommandLine::GetVars, &TCommandLine::SetVars).stored(false)
      .read("LocalVars", &TCommandLine::GetLocalVars)
      .field("LocVar", &TCommandLine::LocVar)
      .prop("Functions", &TCommandLine::GetFunctions, &TCommandLine::SetFunctions).stored(false)
      .read("FlowInfos", &TCommandLine::GetFlowInfos)
      .prop("ActualVar", &TCommandLine::GetActualVar, &TCommandLine::SetActualVar).stored(false)
      .prop("ActualFunction", &TCommandLine::GetActualFunction, &TCommandLine::SetActualFunction).stored(false)
      .read("LastFlowInfo", &TCommandLine::GetLastFlowInfo)
      .field("ByDDE", &TCommandLine::ByDDE)
      .field("SmartMode", &TCommandLine::SmartMode)
      .field("Iteration", &TCommandLine::Iteration)
      .read("IterationCopies", &TCommandLine::GetIterationCopies)
      .read("LastIterationCopy", &TCommandLine::GetLastIterationCopy);
  return info;
}

// Paths start at the active element, so a new interpreter begins at the current world until an
// input or an assignment to ACTIVEELEMENT moves it.
TCommandLine::TCommandLine() { SetActiveElement(TWorld::Current()); }

TCommandLine::~TCommandLine() = default;

void TCommandLine::SetActualDirectory(const std::string& folder) {
  actualDirectory_ = folder;
  // Execute joins folder and file name by plain concatenation, so the separator has to be here
  // already.
  AddTrailingBackslash(actualDirectory_);
}

void TCommandLine::SetFileName(const std::string& fileName) {
  fileName_ = fileName;
  // Execute prefers a pending Line, then lines already loaded, and reads the file last. Without
  // clearing both, the old content would run in place of the new file.
  Line.clear();
  lines_.Clear();
}

namespace {
// A child entity made on first use (and again when it was taken away).
template <class E>
TEntity* ChildEntity(TEntity* holder, TElement*& slot, const char* name) {
  // The holder is asked whether it still lists the element before the slot is used; when it does
  // not, the old pointer is overwritten and a new entity takes its place.
  if (!slot || holder->IndexOf(slot) < 0) {
    auto* e = new E;
    e->SetName(name);
    slot = e;
    holder->SetNextElement(e);
  }
  return static_cast<TEntity*>(slot);
}
}  // namespace

TEntity* TCommandLine::GetVars() { return ChildEntity<TSortedEntity>(this, vars_, "VAR:"); }
// Local variables have to stay in the order they were created: CallFunctionOrTool gives argument i
// to element i, and the parameters are created first, from the FUNCTION line.
TEntity* TCommandLine::GetLocalVars() { return ChildEntity<TOwnerEntity>(this, localVars_, "LOCVAR:"); }
TEntity* TCommandLine::GetFunctions() { return ChildEntity<TSortedEntity>(this, functions_, "FUNC:"); }
TEntity* TCommandLine::GetFlowInfos() { return ChildEntity<TOwnerEntity>(this, flowInfos_, "Flow_Infos"); }
TEntity* TCommandLine::GetIterationCopies() { return ChildEntity<TOwnerEntity>(this, iterationCopies_, "ICopies"); }

// Lets this interpreter use an entity that belongs to another one, or lets go of it when given
// null. A slot whose element is no longer held here is reset first, so a stale pointer is neither
// compared nor replaced. After null, the next GetVars or GetFunctions makes a fresh entity.
void TCommandLine::SetSharedRef(TElement*& slot, TEntity* entity) {
  if (slot && IndexOf(slot) < 0) slot = nullptr;
  if (slot == entity) return;
  ReplaceRef(slot, entity);
}

void TCommandLine::SetVars(TEntity* vars) { SetSharedRef(vars_, vars); }
void TCommandLine::SetFunctions(TEntity* functions) { SetSharedRef(functions_, functions); }

TTypeElement* TCommandLine::GetActualVar() { return LiveAs<TTypeElement>(actualVar_); }
void TCommandLine::SetActualVar(TTypeElement* variable) { actualVar_ = RefOf(variable); }
TCommandLine* TCommandLine::GetActualFunction() { return LiveAs<TCommandLine>(actualFunction_); }
void TCommandLine::SetActualFunction(TCommandLine* function) { actualFunction_ = RefOf(function); }

// The list of blocks serves as a stack: Push appends, Pop removes the last, and the last is the
// innermost open block. Null when no block is open.
TFlowInfo* TCommandLine::GetLastFlowInfo() {
  TEntity* blocks = GetFlowInfos();
  return blocks->GetCount() > 0 ? dynamic_cast<TFlowInfo*>(blocks->GetElement(blocks->GetCount() - 1)) : nullptr;
}

// The interpreter that runs the current call of this function. At Iteration 0 or below it is the
// function object itself; at Iteration 2 it is element 1 of the copies.
TCommandLine* TCommandLine::GetLastIterationCopy() {
  if (Iteration <= 0) return this;
  return dynamic_cast<TCommandLine*>(GetIterationCopies()->GetElement(Iteration - 1));
}

TObject* TCommandLine::GetActiveElement() { return TObject::FromRefNumber(active_); }
void TCommandLine::SetActiveElement(TObject* element) { active_ = RefOf(element); }

void TCommandLine::SetInput(TElement* element) {
  TTool::SetInput(element);
  // A null input leaves the active element where it was.
  if (element) SetActiveElement(element);
}

std::string TCommandLine::GetParamName(int index) {
  switch (index) {
    case 0: return "FileName";
    case 1: return "ActualDirectory";
    default: return "";
  }
}

std::string TCommandLine::GetFirstLine() { return results_.Count() > 0 ? results_[0] : std::string(); }

// With ByDDE the error becomes a result line, such as "ERROR 5: ...", that a caller can read
// through the results; otherwise it is shown as a message. Neither way stops the script; a caller
// that wants that must throw or use Stop.
void TCommandLine::ReportError(const std::string& text, int code) {
  if (ByDDE) results_.Add("ERROR " + std::to_string(code) + ": " + text);
  else rtl::ShowMessage(text);
}

std::string TCommandLine::PositionText() {
  return "\r\n" + fileName_ + " ř.č." + std::to_string(LineIndex + 1) + "\r\n" + Line;
}

// ---------------------------------------------------------------- variables

int TypeKindOfName(const std::string& type, const TClassInfo** cls) {
  // Gives the type code that is compared with GetTyp of a variable: 0, 1, 3, 4 and 5 for the
  // simple types, 6 for a pointer to an element, -1 for an unknown name. Case and outer blanks do
  // not matter, so " integer " gives 5. cls is set for code 6 and null otherwise.
  std::string up = rtl::AnsiUpperCase(TrimBlanks(type));
  if (cls) *cls = nullptr;
  if (up == "BOOLEAN") return 0;
  if (up == "CHAR") return 1;
  if (up == "FLOAT") return 3;
  if (up == "STRING") return 4;
  if (up == "INTEGER") return 5;
  if (!up.empty() && up[0] == 'T')
    if (const TClassInfo* c = FindElementClass(TrimBlanks(type))) {
      if (cls) *cls = c;
      return 6;
    }
  return -1;
}

// With LocVar set, a local variable hides a global one of the same name. Names are upper-cased
// here and in CreateVariable; both must keep doing so or variables are not found again. A hit also
// becomes the ActualVar.
TTypeElement* TCommandLine::FindVariable(const std::string& name) {
  std::string up = rtl::AnsiUpperCase(name);
  TElement* found = nullptr;
  if (LocVar) found = GetLocalVars()->FindByName(up);
  if (!found) found = GetVars()->FindByName(up);
  auto* variable = dynamic_cast<TTypeElement*>(found);
  if (variable) SetActualVar(variable);
  return variable;
}

// Adds a variable without looking for an existing one of that name, so callers search first. It
// goes to the local variables when LocVar is set and to the shared ones otherwise. A kind outside
// the switch, 2 for instance, gives null and adds nothing.
TTypeElement* TCommandLine::CreateVariable(const std::string& name, int kind, const TClassInfo* cls) {
  TTypeElement* v = nullptr;
  switch (kind) {
    case 0: v = new TBooleanElement; break;
    case 1: v = new TCharElement; break;
    case 3: v = new TFloatElement; break;
    case 4: v = new TStringElement; break;
    case 5: v = new TIntegerElement; break;
    case 6: {
      auto* p = new TElementVar;
      p->aClassName = cls ? cls->Name : "TElement";
      v = p;
      break;
    }
    default: return nullptr;
  }
  v->SetName(rtl::AnsiUpperCase(name));
  (LocVar ? GetLocalVars() : GetVars())->SetNextElement(v);
  SetActualVar(v);
  return v;
}

// ---------------------------------------------------------------- statements

void TCommandLine::ExecuteStatement() {
  // Both records and the results are reset first, since Assign and GetFirstLine would otherwise
  // see what the previous line left. For x:INTEGER='5' the left path declares x, the right one
  // gives the literal 5, and Assign stores it; a line without "=" is only evaluated.
  results_.Clear();
  left_ = TPropertyInfo{};
  right_ = TPropertyInfo{};
  assignActive_ = false;
  std::string left, right;
  bool hasRight = SplitNameValue(Line, left, right, TCharSet("\"'"));
  left = TrimBlanks(left);
  // Not sent through ParsePath, which would resolve the word to the element that is active now;
  // Assign has to replace that element instead.
  if (rtl::SameText(left, "ACTIVEELEMENT")) {
    if (!hasRight) {
      ReportError("Chyba .. nastavení aktivního elementu: " + Line, 3);
      return;
    }
    assignActive_ = true;
  } else {
    ParsePath(left, left_);
  }
  if (!hasRight) {
    EvaluatePath(left_);
    return;
  }
  ParsePath(TrimBlanks(right), right_);
  Assign();
}

void TCommandLine::ParsePath(const std::string& text, TPropertyInfo& rec) {
  // Walks a path from left to right, with rec.Element as the object reached so far. A last name is
  // only stored in rec.Name, not read, because on the left side of an assignment it is the
  // property to write. PathValue, EvaluatePath or AssignTo resolve it later.
  rec = TPropertyInfo{};
  rec.Element = GetActiveElement();
  if (Len(text) > 1 && text[0] == '{') {
    ParseExpression(text, rec);
    return;
  }
  static const TCharSet delimiters("\"'(),.:");
  int pos = 1;
  bool first = true;
  // A step that ends at no object ends the walk, and the rest of the text is ignored. PathValue
  // then gives an empty text for such a record.
  while (rec.Element) {
    std::string token;
    int next = 0;
    char delimiter = 0;
    NextToken(text, delimiters, pos, token, next, delimiter);
    switch (delimiter) {
      case '.':
        Segment(token, first, rec);
        first = false;
        pos = next;
        break;
      case '(': {
        // The call gets the position of its opening bracket and answers with the position to go on
        // from, or 0 when nothing follows the closing bracket.
        int goOn = Command(token, text, next - 1, rec);
        if (goOn == 0) return;
        first = false;
        pos = goOn;
        break;
      }
      case ':':
        Declaration(token, From(text, next), rec);
        return;
      // Text in double quotes is taken as it stands, text in single quotes is trimmed: " a " keeps
      // its blanks in the first form and becomes a in the second. A quote left open runs to the
      // end of the text, and whatever follows a closing quote is not read.
      case '"': {
        size_t close = text.find('"', next - 1);
        rec.Name = close == std::string::npos ? From(text, next) : text.substr(next - 1, close - (next - 1));
        rec.IsLiteral = true;
        return;
      }
      case '\'': {
        size_t close = text.find('\'', next - 1);
        rec.Name = TrimBlanks(close == std::string::npos ? From(text, next) : text.substr(next - 1, close - (next - 1)));
        rec.IsLiteral = true;
        return;
      }
      case ')':
      case ',':
        first = false;
        pos = next;
        break;
      default: {  // the end of the text
        // A lone VAR at the end names nothing; the record stays at the object reached, with an
        // empty name.
        if (rtl::SameText(token, "VAR")) return;
        if (first) {
          if (rtl::SameText(token, "WORLD")) {
            rec.Element = TWorld::Current();
            return;
          }
          if (rtl::SameText(token, "ACTIVEELEMENT")) {
            rec.Element = GetActiveElement();
            return;
          }
          // Only a word that is the whole path is tried as a variable. After a first step the last
          // word is taken as a property or child of the object reached.
          if (TTypeElement* v = token.empty() ? nullptr : FindVariable(token)) {
            rec.IsVariable = true;
            rec.Variable = v;
            // A pointer variable fills Element too, so Assign can pass on the element it points
            // to.
            if (auto* p = dynamic_cast<TPointerElement*>(v)) rec.Element = p->GetElement();
            return;
          }
        }
        rec.Name = token;
        return;
      }
    }
  }
}

void TCommandLine::Segment(const std::string& token, bool first, TPropertyInfo& rec) {
  // Marks the path as a list and stays at the container; the name that follows is then applied to
  // each child of it by EvaluatePath or Assign.
  if (rtl::SameText(token, "ELEMENT")) {
    rec.IsList = true;
    return;
  }
  if (first) {
    if (rtl::SameText(token, "WORLD")) {
      rec.Element = TWorld::Current();
      return;
    }
    if (rtl::SameText(token, "ACTIVEELEMENT")) {
      rec.Element = GetActiveElement();
      return;
    }
    if (rtl::SameText(token, "SELF")) {
      rec.Element = this;
      return;
    }
    if (TTypeElement* v = token.empty() ? nullptr : FindVariable(token)) {
      auto* p = dynamic_cast<TPointerElement*>(v);
      // A pointer variable leads to its element. For other types the variable object itself is the
      // step, so that its own properties can be reached.
      rec.Element = p ? static_cast<TObject*>(p->GetElement()) : v;
      return;
    }
  }
  // The order of the attempts decides what a name means: an object property first, then a property
  // holding a reference number, then a child of that name. Changing the order changes the target
  // of existing scripts wherever a property and a child share a name.
  TObject* current = rec.Element;
  if (TObject* o = GetObjectPropByName(current, token)) {
    rec.Element = o;
    return;
  }
  // A property that reads "125" leads to the object with reference number 125. A value of 0 counts
  // as no reference, and the search goes on among the children.
  if (int32_t number = StrToIntVal(PropText(current, token)); number != 0) {
    // A reference number; one that names no live element leads nowhere.
    rec.Element = TObject::FromRefNumber(number);
    return;
  }
  auto* entity = dynamic_cast<TEntity*>(current);
  TElement* child = entity ? entity->FindByName(token) : nullptr;
  if (!child) throw Exception("Nemohu nalézt element " + token);
  rec.Element = child;
}

void TCommandLine::ParseExpression(const std::string& text, TPropertyInfo& rec) {
  rec.IsLiteral = true;
  // The result stays the literal "0" when the expression gives no operator or no value.
  rec.Name = "0";
  size_t close = text.find('}', 1);
  TExpressionCreator creator;
  // Takes the text between the braces: in "{1+2}" the closing brace has index 4, so three
  // characters from index 1 are cut out. Without a closing brace the rest of the text is the
  // expression.
  creator.Command = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  creator.SetLocalVars(GetLocalVars());
  creator.SetVars(GetVars());
  creator.Execute();
  std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
  if (!root) return;
  root->SetContext(0, dynamic_cast<TElement*>(GetActiveElement()));
  root->Execute();
  // The value is copied into the record before the operator releases its output.
  if (TTypeElement* value = root->Result()) rec.Name = value->GetAsString();
  root->ReleaseOutput();
}

void TCommandLine::Declaration(const std::string& name, const std::string& rest, TPropertyInfo& rec) {
  // The type ends at a semicolon, or at the end of the text when there is none.
  size_t semicolon = rest.find(';');
  std::string type = TrimBlanks(rest.substr(0, semicolon));
  const TClassInfo* cls = nullptr;
  int kind = TypeKindOfName(type, &cls);
  if (kind < 0) throw Exception("Chybná definice proměnné- Neznámý typ: " + type);
  // FindVariable also looks among the shared variables, so inside a function a declaration of an
  // existing shared name refers to that variable. Declaring a name again with the same type code
  // keeps the variable and its value; another code raises an exception.
  TTypeElement* v = FindVariable(name);
  if (v) {
    if (v->GetTyp() != kind) throw Exception("Chybná definice proměnné redeklarace jiného typu: " + type);
  } else {
    v = CreateVariable(name, kind, cls);
  }
  rec.IsVariable = true;
  rec.Variable = v;
  if (auto* p = dynamic_cast<TPointerElement*>(v)) rec.Element = p->GetElement();
}
// Whether the element is this interpreter or holds it, directly or further up.
bool TCommandLine::HoldsThisInterpreter(TElement* element) {
  // An element may have several owners, so this climbs a graph and not a single chain. The list of
  // elements already seen keeps it from looping and from visiting a common owner twice. An
  // envelope is left through its holder as well as through its owners.
  std::vector<TElement*> todo{this};
  std::vector<TElement*> seen;
  while (!todo.empty()) {
    TElement* e = todo.back();
    todo.pop_back();
    if (!e || std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
    if (e == element) return true;
    seen.push_back(e);
    if (auto* env = dynamic_cast<TEnvelopeEntity*>(e)) todo.push_back(env->Holder());
    for (int i = 0; i < e->GetOwnersCount(); ++i) todo.push_back(e->GetOwner(i));
  }
  return false;
}


int TCommandLine::Command(const std::string& word, const std::string& text, int open, TPropertyInfo& rec) {
  // Runs "word(arguments)" on the object in rec and leaves its result there. In
  // "FINDELEMENTBYNAME(K1).Name" the bracket is at position 18 and the closing one at 21; the
  // point follows at 22, so 23 is returned. Returns 0 when just blanks follow the call.
  std::string position = std::to_string(open);
  // The arguments, quotes kept; commas inside quotes do not separate.
  static const TCharSet delimiters("(),");
  static const TCharSet quotes("\"'");
  std::vector<std::string> args;
  int pos = open + 1;
  char delimiter = 0;
  do {
    std::string token;
    int next = 0;
    NextTokenQuoted(text, delimiters, quotes, pos, token, next, delimiter);
    // Empty arguments are dropped, so those after them move forward: in F(,a) the a is the first
    // argument.
    if (!token.empty()) args.push_back(token);
    pos = next;
  } while (delimiter != ')' && delimiter != '\0');
  if (delimiter != ')')
    throw Exception("Syntaktická chyba - na pozici " + std::to_string(Len(text) + 1) + " " + "očekávám  \")\"");
  int close = pos - 1;
  int after = pos;
  while (after <= Len(text) && text[after - 1] == ' ') ++after;
  int goOn = 0;
  if (after <= Len(text)) {
    if (text[after - 1] != '.')
      throw Exception("Syntaktická chyba - na pozici " + std::to_string(close) + " " + "očekávám \".\" nebo nic");
    goOn = after + 1;
  }
  arguments_.Lines = args;
  std::string arg1 = args.empty() ? std::string() : args[0];
  // A missing second argument repeats the first, so an element created with a class name alone
  // gets that text as its name.
  std::string arg2 = args.size() > 1 ? args[1] : arg1;

  auto needEntity = [&]() {
    auto* e = dynamic_cast<TEntity*>(rec.Element);
    if (!e) throw Exception("Objekt na pozici " + position + " " + "není Entita");
    return e;
  };
  // Allows a class to be written without its leading T, as FINDELEMENTBYCLASS and CREATE do.
  // CREATEELEMENT and CREATETOOL pass the name on as it is written.
  auto classWithT = [](std::string name) -> const TClassInfo& {
    EnsureTPrefix(name);
    return GlobalClassRegistry().GetClass(name);
  };

  std::string up = rtl::AnsiUpperCase(word);
  if (up == "CLOSE") {
    PostMessageTo(2, MainTool(), nullptr);
  } else if (up == "FREE") {
    auto* element = dynamic_cast<TElement*>(rec.Element);
    // The running interpreter, what holds it and the world stay: freeing them
    // would pull the script out from under itself.
    if (element && (element == TWorld::Current() || HoldsThisInterpreter(element)))
      throw Exception("Objekt na pozici " + position + " nelze uvolnit");
    // Owner-aware elements leave their containers as they go.
    delete element;
    // The object is gone, so the path must not go on from it; null ends the loop in ParsePath.
    rec.Element = nullptr;
  } else if (up == "FREEALL") {
    needEntity()->FreeAll();
  } else if (up == "DOIT") {
    auto* tool = dynamic_cast<TTool*>(rec.Element);
    if (!tool) throw Exception("Objekt na pozici " + position + " " + "není Tool");
    tool->NoProgress = NoProgress;
    tool->Execute();
  } else if (up == "FINDELEMENTBYNAME") {
    rec.Element = needEntity()->FindByName(arg1);
  } else if (up == "FINDELEMENTBYCLASS") {
    const TClassInfo& cls = classWithT(arg1);
    rec.Element = needEntity()->FindByClass(cls);
  } else if (up == "CREATE") {
    const TClassInfo& cls = classWithT(arg1);
    TObject* made = cls.Create();
    if (auto* e = dynamic_cast<TElement*>(made)) e->SetName(arg2);
    // The new object is put into no container here and the path continues from it. CREATEELEMENT,
    // in contrast, adds the element to the entity, and rec stays at that entity.
    rec.Element = made;
  } else if (up == "CREATEELEMENT") {
    GlobalClassRegistry().GetClass(arg1);
    needEntity()->AddNewElement(arg1, arg2);
  } else if (up == "CREATETOOL") {
    GlobalClassRegistry().GetClass(arg1);
    auto* technology = dynamic_cast<TTechnology*>(rec.Element);
    if (!technology) throw Exception("Objekt na pozici " + position + " " + "není Technology");
    technology->AddToolByClassName(arg1, arg2);
  } else if (up == "CALL") {
    RunScriptFile(ExpandAppPath(arg1), false);
  } else if (up == "INCLUDE") {
    // The argument of INCLUDE is a path, so the file name can come from a variable or a quoted
    // text; CALL takes its argument as written. INCLUDE also shares the variables and functions,
    // which is how a script brings in functions from another file.
    TPropertyInfo file;
    ParsePath(arg1, file);
    RunScriptFile(ExpandAppPath(PathValue(file)), true);
  } else {
    CallFunctionOrTool(word, args, rec);
  }
  return goOn;
}

void TCommandLine::RunScriptFile(const std::string& fileName, bool share) {
  // The other script starts at the caller's active element, but where it moves to afterwards has
  // no effect on the caller. With share set, variables and functions it defines are created in the
  // caller's entities and outlive it.
  auto script = std::make_unique<TCommandLine>();
  script->SetFileName(fileName);
  script->SetActiveElement(GetActiveElement());
  if (share) {
    script->SetVars(GetVars());
    script->SetFunctions(GetFunctions());
  }
  script->Execute();
}

void TCommandLine::CallFunctionOrTool(const std::string& word, const std::vector<std::string>& args,
                                      TPropertyInfo& rec) {
  // A script function takes precedence over a tool class of the same name. Both are then handled
  // through instance: set the input, fill in the arguments, execute, put the result into rec.
  TCommandLine* function = FindFunction(word) ? GetActualFunction() : nullptr;
  std::unique_ptr<TTool> tool;
  TTool* instance = nullptr;
  TCommandLine* copy = nullptr;
  struct IterationGuard {
    TCommandLine* function = nullptr;
    TCommandLine* copy = nullptr;
    ~IterationGuard() {
      if (!function) return;
      // The function object lets go of the caller's variables and functions;
      // a copy does so as it is freed.
      if (copy == function) {
        copy->SetVars(nullptr);
        copy->SetFunctions(nullptr);
      }
      function->PopIteration();
    }
  } guard;
  if (function) {
    // Tested before PushIteration, so a refused call leaves the function's iteration count as it
    // was.
    if (g_depth >= kMaxScriptDepth) {
      g_depthExceeded = true;
      throw Exception("Příliš hluboké vnoření volání (více než " + std::to_string(kMaxScriptDepth) + ")");
    }
    function->PushIteration();
    // Set right after the push, so that from here on an exception in an argument also takes the
    // iteration back.
    guard.function = function;
    copy = function->GetLastIterationCopy();
    guard.copy = copy;
    copy->SetVars(GetVars());
    copy->SetFunctions(GetFunctions());
    instance = copy;
  } else {
    std::string className = word;
    EnsureTPrefix(className);
    const TClassInfo* cls = FindElementClass(className);
    // Only a tool can be called; any other class is no function.
    if (!cls || !cls->InheritsFrom(TTool::StaticClass())) throw Exception("chybná funkce: " + word);
    tool.reset(dynamic_cast<TTool*>(cls->Create()));
    if (!tool) throw Exception("chybná funkce: " + word);
    instance = tool.get();
  }
  instance->NoProgress = NoProgress;
  auto* input = dynamic_cast<TElement*>(rec.Element);
  // The call works on the object its path has reached, or on the active element when that is no
  // element. For a script function SetInput makes it the active element too.
  if (!input) input = dynamic_cast<TElement*>(GetActiveElement());
  instance->SetInput(input);

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An unquoted argument of the form name:value sets that property of the instance. For
    // Depth:'3' the value is parsed as a path of its own and Depth is set to 3. A value that
    // starts with another colon is not treated this way. A named argument still takes up its
    // place: in F(A:'1',b) the b counts as argument 1, not 0.
    if (!IsQuote(arg[0]) && arg.find(':') != std::string::npos) {
      std::string name, value;
      SplitAtChar(arg, ':', name, value);
      if (value.empty() || value[0] != ':') {
        TPropertyInfo r;
        ParsePath(value, r);
        instance->SetPropValue(name, PathValue(r));
        continue;
      }
    }
    TPropertyInfo r;
    ParsePath(arg, r);
    // A path that ends at an object without a name is passed as the reference number of that
    // object, so that the callee can find it again; the other forms are passed as their value.
    std::string text = r.IsVariable || r.IsLiteral || !r.Name.empty() || !r.Element
                           ? PathValue(r)
                           : std::to_string(r.Element->RefNumber());
    if (copy) {
      TEntity* locals = copy->GetLocalVars();
      // A function has no place for more arguments than it has local variables; a surplus one
      // raises the list index error.
      if (static_cast<int>(i) >= locals->GetCount())
        throw EListError(rtl::ListIndexText(i));
      if (auto* v = dynamic_cast<TTypeElement*>(locals->GetElement(static_cast<int>(i)))) v->SetAsString(text);
    } else {
      SetToolParamByIndex(instance, static_cast<int>(i), text);
    }
  }

  instance->Execute();

  if (copy) {
    // The result of a function is the first result line of the last statement it ran. It is a
    // plain text, and the null element keeps ParsePath from going on after the call.
    rec.Element = nullptr;
    rec.Name = copy->GetFirstLine();
    rec.IsLiteral = true;
    return;
  }
  // The number is taken before the tool is freed. Should the output go with the tool, looking the
  // number up afterwards gives null and not a dangling pointer.
  int32_t output = RefOf(tool->GetOutput());
  auto* result = dynamic_cast<TResultTool*>(tool.get());
  if (result) {
    rec.Name = result->Result;
    rec.IsLiteral = true;
  }
  tool.reset();
  rec.Element = TObject::FromRefNumber(output);
}

// An empty property of an entity falls back to a child of that name: its reference number is
// returned, or "0" when there is none. A leading "$" turns this off, so "$Note" gives an empty
// text for an empty property where "Note" gives "0" without such a child. FOR relies on this
// fallback to find its container by name.
std::string TCommandLine::PathValue(const TPropertyInfo& rec) {
  if (rec.IsVariable && rec.Variable) return rec.Variable->GetAsString();
  if (rec.IsLiteral) return rec.Name;
  if (!rec.Element) return {};
  std::string name = rec.Name;
  bool fallback = true;
  if (!name.empty() && name[0] == '$') {
    name.erase(0, 1);
    fallback = false;
  }
  std::string value = PropText(rec.Element, name);
  if (value.empty() && fallback)
    if (auto* entity = dynamic_cast<TEntity*>(rec.Element)) {
      TElement* child = entity->FindByName(name);
      return child ? std::to_string(child->RefNumber()) : "0";
    }
  return value;
}

void TCommandLine::EvaluatePath(const TPropertyInfo& rec) {
  results_.Clear();
  // Without ELEMENT in the path there is exactly one result line. With it there is one line for
  // each child, and nothing when the object is no entity.
  if (!rec.IsList) {
    results_.Add(PathValue(rec));
    return;
  }
  auto* entity = dynamic_cast<TEntity*>(rec.Element);
  if (!entity) return;
  std::vector<std::string> names{rec.Name};
  // Several properties can be asked for at once: ELEMENT.Name|Size gives the two values of each
  // child on one line, separated by a blank.
  if (rec.Name.find('|') != std::string::npos) {
    std::string commas = rec.Name;
    for (char& c : commas)
      if (c == '|') c = ',';
    TStringList split;
    split.SetCommaText(commas);
    names = split.Lines;
  }
  for (int i = 0; i < entity->GetCount(); ++i) {
    TElement* child = entity->GetElement(i);
    std::string line;
    for (size_t n = 0; n < names.size(); ++n) {
      if (n > 0) line += ' ';
      // A missing child still gives a line, so line i stays the line of child i.
      if (child) line += child->GetPropValue(names[n]);
    }
    results_.Add(line);
  }
}

void TCommandLine::AssignTo(TObject* target, const std::string& name, bool elementAssign, TObject* element,
                            TStringList* list) {
  // A null target, such as an empty place in a list, is passed over. A list goes before an object,
  // and an object before text; the text is the first result line, so Assign must have evaluated
  // the right side by then.
  if (!target) return;
  if (list) SetObjectPropByName(target, name, list);
  else if (elementAssign) SetObjectPropByName(target, name, element);
  else SetPropText(target, name, GetFirstLine());
}

void TCommandLine::Assign() {
  // The right side counts as an object when it is a pointer variable or a path that ended at an
  // object with no name after it. In other cases it is evaluated to text lines here, once, before
  // a target is written.
  bool elementAssign = (right_.IsVariable && right_.Variable && right_.Variable->GetTyp() == 6) ||
                       (right_.Element && !right_.IsLiteral && !right_.IsVariable && right_.Name.empty());
  TObject* element = right_.Element;
  TStringList list;
  TStringList* listRight = nullptr;
  if (!elementAssign) {
    EvaluatePath(right_);
    if (right_.IsList) {
      list.Lines = results_.Lines;
      listRight = &list;
    }
  }

  if (assignActive_) {
    if (right_.IsList) {
      ReportError("Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
                  "property): " + Line, 4);
      return;
    }
    // A name left over on the right is looked up as an object property first and then as a child.
    // When neither is found the active element stays as it was.
    if (!right_.Name.empty()) {
      TObject* found = right_.Element ? GetObjectPropByName(right_.Element, right_.Name) : nullptr;
      if (!found)
        if (auto* entity = dynamic_cast<TEntity*>(right_.Element)) found = entity->FindByName(right_.Name);
      if (!found) {
        ReportError("Chyba .. Nemohu nalézt objekt " + right_.Name, 5);
        return;
      }
      SetActiveElement(found);
    } else {
      SetActiveElement(right_.Element);
    }
    return;
  }

  if (left_.IsList) {
    auto* entity = dynamic_cast<TEntity*>(left_.Element);
    if (!entity) {
      ReportError("Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + Line, 7);
      return;
    }
    // Each child receives the same right side; when that is a list too, each gets the whole list
    // and not one line of it.
    for (int i = 0; i < entity->GetCount(); ++i)
      AssignTo(entity->GetElement(i), left_.Name, elementAssign, element, listRight);
    return;
  }

  if (left_.IsVariable && left_.Variable) {
    if (elementAssign) {
      auto* pointer = dynamic_cast<TPointerElement*>(left_.Variable);
      if (!pointer) {
        ReportError("Proměnná na levé straně není element: " + Line, 8);
        return;
      }
      pointer->SetElement(dynamic_cast<TElement*>(element));
      return;
    }
    // A value the variable cannot take is reported here, so the script goes on with its next line;
    // an exception that left this method would end the run in Execute.
    try {
      left_.Variable->SetAsString(GetFirstLine());
    } catch (const std::exception&) {
      ReportError("Chyba .. výsledek na pravé straně výrazu: " + Line, 8);
    }
    return;
  }

  // An object alone cannot be assigned to; a property name has to follow it.
  if (!left_.Element || left_.Name.empty()) {
    ReportError("Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + Line, 9);
    return;
  }
  AssignTo(left_.Element, left_.Name, elementAssign, element, listRight);
}

// ---------------------------------------------------------------- running

void TCommandLine::HandleMessage(TNerionMessage& message, bool& handled) {
  TTool::HandleMessage(message, handled);
  // Message 23 is the one RunLines and StepLine post to this interpreter, one for each line in
  // SmartMode.
  if (!handled && message.Message == 23) {
    handled = true;
    StepLine();
  }
}

void TCommandLine::ReportLineError(const std::exception& e) {
  ReportError("Soubor " + fileName_ + ", řádek.č." + std::to_string(LineIndex + 1) + ":\r\n\"" + Line +
                  "\"\r\r\nChyba: " + rtl::ErrorMessage(e),
              2);
}

void TCommandLine::Execute() {
  // Stands before the guard and outside the try block, so the count is not raised and the
  // exception reaches the caller instead of being reported here.
  if (g_depth >= kMaxScriptDepth) {
    g_depthExceeded = true;
    throw Exception("Příliš hluboké vnoření volání (více než " + std::to_string(kMaxScriptDepth) + ")");
  }
  DepthGuard depth;
  LineIndex = 0;
  bool fromLines = false;
  try {
    // The sources are tried in a fixed order: the confined rules, a single statement in Line,
    // lines already present, and the file. A script function has its recorded lines and no file
    // name, so it never gets as far as reading.
    if (confinedView_) {
      if (!CheckCursorRules()) return;
      fromLines = true;
      RunCursorRules();
      return;
    }
    if (!Line.empty()) {
      ExecuteStatement();
      return;
    }
    if (lines_.Count() == 0 && !fileName_.empty()) {
      std::string path = actualDirectory_ + fileName_;
      if (!rtl::FileExists(path)) {
        ReportError("Skriptový soubor " + path + " nenalezen !", 1);
        return;
      }
      std::string refusal;
      // The lines stay loaded after the run, so a second Execute runs them again without reading
      // the file; SetFileName clears them.
      if (!rtl::ReadTextLines(path, lines_.Lines, rtl::kWholeFileBound, &refusal) && !refusal.empty()) {
        ReportError(refusal, 1);
        return;
      }
      // An OIL program is compiled, not run line by line.
      if (lines_.Count() > 0 && rtl::AnsiUpperCase(lines_[0]).find("PROGRAM") != std::string::npos) {
        lines_.Clear();
        ReportError("Soubor " + path + " je program O.I.L., ne příkazový skript !", 1);
        return;
      }
    }
    if (lines_.Count() > 0) {
      fromLines = true;
      RunLines();
    }
  } catch (const std::exception& e) {
    ReportLineError(e);
    if (fromLines) {
      // The failed line must not become the statement of the next run.
      LineIndex = 0;
      Line.clear();
    }
  }
}

void TCommandLine::RunLines() {
  // In SmartMode this method returns at once and StepLine runs one line for each message, with
  // Busy set until the end. Those lines go straight to ExecuteStatement and not through FlowStep,
  // so control words are not interpreted in this mode.
  if (SmartMode) {
    Busy = true;
    LineIndex = 0;
    PostMessageTo(23, this, nullptr);
    return;
  }
  // Blocks still open from an earlier run, after an error or EXIT for instance, would make this
  // one skip lines.
  GetFlowInfos()->FreeAll();
  int i = 0;
  while (i < lines_.Count()) {
    LineIndex = i;
    Line = lines_[i];
    if (Line.empty()) {
      ++i;
      continue;
    }
    // FlowStep moves i to the next line before it does anything else, and the end of a loop sets
    // it back to the loop's first line. For that reason the loop has no step of its own, except
    // for empty lines.
    if (FlowStep(i)) ExecuteStatement();
    // EXIT and Stop set this flag. It is cleared so that the next run of the same interpreter does
    // not end after one line.
    if (GetBreakWork()) {
      SetBreakWork(false);
      break;
    }
    if (g_depthExceeded) break;
    Application().ProcessMessages();
  }
  LineIndex = 0;
  Line.clear();
}

void TCommandLine::StepLine() {
  int count = lines_.Count();
  while (LineIndex < count && lines_[LineIndex].empty()) ++LineIndex;
  // The end of a stepped run: the position is reset, Busy is dropped and message 3 goes to the
  // main tool.
  if (LineIndex >= count) {
    LineIndex = 0;
    Line.clear();
    Busy = false;
    PostMessageTo(3, MainTool(), nullptr);
    return;
  }
  Line = lines_[LineIndex];
  try {
    ExecuteStatement();
  } catch (const std::exception& e) {
    ReportLineError(e);
    // After an error the index is put past the last line, so the message posted below finds
    // nothing more to run and takes the ending branch above.
    LineIndex = count;
  }
  ++LineIndex;
  PostMessageTo(23, this, nullptr);
}

bool TCommandLine::EvaluateCondition(const std::string& text) {
  // The condition sees the local and the shared variables and is tested against the active
  // element. A text that gives no condition counts as false.
  TCondCreator creator;
  creator.Command = text;
  creator.SetLocalVars(GetLocalVars());
  creator.SetVars(GetVars());
  try {
    creator.Execute();
  } catch (...) {
    // The creator does not free its output, so a partly built one is deleted before the error goes
    // on to Execute.
    delete creator.GetOutput();
    throw;
  }
  std::unique_ptr<TCondition> condition(static_cast<TCondition*>(creator.GetOutput()));
  if (!condition) return false;
  condition->SetContext(0, dynamic_cast<TElement*>(GetActiveElement()));
  return condition->IsTrue();
}

bool TCommandLine::FindFunction(const std::string& name) {
  auto* f = dynamic_cast<TCommandLine*>(GetFunctions()->FindByName(name));
  if (f) SetActualFunction(f);
  return f != nullptr;
}

TCommandLine* TCommandLine::AddFunction(const std::string& name) {
  auto* f = new TCommandLine;
  f->SetName(name);
  // Variables declared while the function runs go into its own entity instead of the caller's.
  f->LocVar = true;
  GetFunctions()->SetNextElement(f);
  SetActualFunction(f);
  return f;
}

void TCommandLine::PushIteration() {
  // Gives a nested call of the same function its own lines and variables. When Iteration goes from
  // -1 to 0 the function object itself serves the call; the step to 1 adds a copy, which
  // GetLastIterationCopy then finds at index 0.
  ++Iteration;
  if (Iteration <= 0) return;
  auto* copy = new TCommandLine;
  copy->SetName(GetName());
  copy->lines_.Lines = lines_.Lines;
  copy->LocVar = LocVar;
  TEntity* locals = GetLocalVars();
  TEntity* copyLocals = copy->GetLocalVars();
  for (int i = 0; i < locals->GetCount(); ++i) {
    auto* v = dynamic_cast<TTypeElement*>(locals->GetElement(i));
    TElement* clone = v ? v->Clone() : nullptr;
    // Used for an element that is no typed variable or that gave no clone. Each place must be
    // filled, because arguments are assigned by position.
    if (!clone) clone = CloneElement(locals->GetElement(i));
    copyLocals->SetNextElement(clone);
  }
  GetIterationCopies()->SetNextElement(copy);
}

void TCommandLine::PopIteration() {
  // Must match one PushIteration, the last call first, since the last copy is the one freed. For a
  // call served by the function object there is no copy and just the count goes down.
  --Iteration;
  TEntity* copies = GetIterationCopies();
  if (copies->GetCount() > 0) copies->FreeElementAt(copies->GetCount() - 1);
}

// ---------------------------------------------------------------- control flow

bool TCommandLine::Stop(const std::string& text) {
  // Ends the run after a syntax error. It returns false so that FlowStep can return it directly:
  // the line is not executed, and RunLines leaves when it sees the flag.
  ReportError(text, 0);
  SetBreakWork(true);
  return false;
}

void TCommandLine::Record(TFlowInfo* block) {
  if (!block) return;
  // Adds the current line to the function being defined. A block that is skipped for another
  // reason, such as an IF outside a FUNCTION, has no recorder and the line is dropped.
  if (TCommandLine* recorder = block->GetRecorder()) recorder->lines_.Add(Line);
}

TFlowInfo* TCommandLine::Push(TFlowInfoType type) {
  auto* block = new TFlowInfo;
  block->FlowType = type;
  GetFlowInfos()->SetNextElement(block);
  return block;
}

void TCommandLine::Pop() {
  TEntity* blocks = GetFlowInfos();
  if (blocks->GetCount() > 0) blocks->FreeElementAt(blocks->GetCount() - 1);
}

bool TCommandLine::PushShadowed(TFlowInfoType type, TFlowInfo*& block) {
  // Must be read before Push, which makes the new block the last one.
  TFlowInfo* outer = GetLastFlowInfo();
  block = Push(type);
  // Inside an inactive block the new block is pushed all the same, so that its END closes it and
  // not the outer one. It takes over the recorder and records its opening line: that is how an IF
  // within a FUNCTION gets into the body without its condition being evaluated.
  if (!outer || !outer->IsInactive()) return false;
  block->Status = fi_Shadow;
  block->SetRecorder(outer->GetRecorder());
  Record(block);
  return true;
}

namespace {
// The comment rules of a line: a comment after "//" is cut off (a line
// beginning with it is skipped whole); a blank line, a line beginning with
// ";" and the lines of a block comment are skipped. A line beginning with "*"
// opens or closes a block comment; the closing one is not skipped. True when
// the line is skipped; otherwise its first word and the position after it.
bool SkippedByCommentRules(std::string& line, bool& blockComment, std::string& word, int& pos) {
  size_t comment = line.find("//");
  if (comment != std::string::npos) {
    if (comment == 0) return true;
    line.erase(comment);
  }
  word = FirstWord(line, pos);
  if (word.empty() || word[0] == ';') return true;
  if (word[0] == '*') {
    blockComment = !blockComment;
    return blockComment;
  }
  return blockComment;
}
}  // namespace

bool TCommandLine::FlowStep(int& index) {
  // From here index is the line after this one, which is also the value the loops keep as
  // StartLine. The comment rules then cut the comment off Line itself, so both the recorder and
  // ExecuteStatement get the line without it.
  ++index;
  int pos = 1;
  std::string word;
  if (SkippedByCommentRules(Line, blockComment_, word, pos)) return false;

  std::string up = rtl::AnsiUpperCase(word);
  TFlowInfo* block = nullptr;

  if (up == "FUNCTION") {
    std::string name = NextWord(Line, pos);
    if (FindFunction(name)) return Stop("Duplikované jméno funkce " + PositionText());
    TCommandLine* function = AddFunction(name);
    size_t open = Line.find('('), close = Line.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
      return Stop("Function Závorky - Chybí nebo špatné pořadí " + PositionText());
    // Each name:type pair becomes a local variable, in the order written: for
    // "Add(a:INTEGER;b:INTEGER)" the locals are A and then B. A part without a colon is passed
    // over, and an empty part ends the list.
    std::string inner = Line.substr(open + 1, close - open - 1);
    int from = 1;
    while (true) {
      std::string token;
      int next = 0;
      char delimiter = 0;
      NextToken(inner, TCharSet(",;"), from, token, next, delimiter);
      if (token.empty()) break;
      from = next;
      std::string name2, type;
      if (!SplitAtChar(token, ':', name2, type)) continue;
      const TClassInfo* cls = nullptr;
      int kind = TypeKindOfName(type, &cls);
      if (kind < 0) return Stop("Proměnná - neznámý typ: " + type + " " + PositionText());
      auto* existing = dynamic_cast<TTypeElement*>(function->GetLocalVars()->FindByName(rtl::AnsiUpperCase(name2)));
      if (existing) {
        if (existing->GetTyp() != kind) return Stop("Proměnná - redeklarace jiného typu: " + inner);
      } else {
        function->CreateVariable(name2, kind, cls);
      }
      if (delimiter == '\0') break;
    }
    // A function's block is shadowed from the start, so the lines up to its END are recorded and
    // not run. The END itself pops the block without being recorded.
    block = Push(fi_Function);
    block->Status = fi_Shadow;
    block->SetRecorder(function);
    return false;
  }

  if (up == "IF") {
    size_t then = rtl::AnsiUpperCase(Line).find("THEN");
    if (then == std::string::npos) return Stop("Chyba Syntaxe, chybí THEN" + PositionText());
    if (PushShadowed(fi_IF, block)) return false;
    // pos is 1-based and start 0-based. In "IF a THEN" pos is 3, start is 2 and THEN is at index
    // 5, so three characters are taken as the condition. Text after THEN is not run; the branch
    // begins on the next line.
    int start = pos - 1;
    std::string condition = static_cast<int>(then) > start ? Line.substr(start, then - start) : std::string();
    block->Status = EvaluateCondition(condition) ? fi_IF_RUN : fi_IF_SKIP;
    return false;
  }

  if (up == "ELSE") {
    block = GetLastFlowInfo();
    if (!block || block->FlowType != fi_IF) return Stop("Chyba Syntaxe, chybí IF" + PositionText());
    if (block->Status == fi_IF_RUN) {
      block->Status = fi_ELSE_SKIP;
    } else if (block->Status == fi_IF_SKIP) {
      block->Status = fi_ELSE_RUN;
    } else {
      // A shadowed IF stays shadowed at its ELSE. BREAK and CONTINUE shadow the IF blocks they
      // stand in, and the other branch must not start running after them.
      block->Status = fi_Shadow;
      Record(block);
    }
    return false;
  }

  if (up == "FOR") {
    if (PushShadowed(fi_FOR, block)) return false;
    std::string variableName = NextWord(Line, pos);
    if (variableName.empty()) return Stop("Cyklus FOR, chybí proměnná" + PositionText());
    std::string direction = rtl::AnsiUpperCase(NextWord(Line, pos));
    // IN walks the children of an entity, OUT walks the owners of an element.
    if (direction == "IN") block->IsIn = true;
    else if (direction == "OUT") block->IsIn = false;
    else return Stop("Cyklus FOR, chybí IN|OUT" + PositionText());
    std::string pathText = TrimBlanks(From(Line, pos));
    TPropertyInfo path;
    ParsePath(pathText, path);
    TObject* target = path.Element;
    // A path that ends in a name is read as a reference number; through the fallback in PathValue
    // this also covers the name of a child. The value 0 means there is nothing to walk.
    if (!path.Name.empty()) {
      int64_t number = 0;
      ReadInteger(PathValue(path), number);
      target = number ? TObject::FromRefNumber(number) : nullptr;
    }
    auto* entity = dynamic_cast<TEntity*>(target);
    auto* element = dynamic_cast<TElement*>(target);
    // Unlike a syntax error, a target of the wrong kind does not stop the script. The block is
    // shadowed, the body is skipped up to its END, and the run goes on from there.
    if (block->IsIn && !entity) {
      ReportError("Cyklus FOR,\"" + pathText + "\" není entita " + PositionText(), 0);
      block->Status = fi_Shadow;
      return false;
    }
    if (!block->IsIn && !element) {
      ReportError("Cyklus FOR,\"" + pathText + "\" not Assigned " + PositionText(), 0);
      block->Status = fi_Shadow;
      return false;
    }
    TTypeElement* variable = FindVariable(variableName);
    if (variable && variable->GetTyp() != 6) {
      ReportError("Cyklus FOR, redeklarace proměnné \"" + variableName + "\" jiného typu [" +
                      variable->GetTypeAsString() + "] " + PositionText(),
                  0);
      block->Status = fi_Shadow;
      return false;
    }
    if (!variable) variable = CreateVariable(variableName, 6, &TElement::StaticClass());
    auto* pointer = static_cast<TPointerElement*>(variable);
    block->SetLoopVariable(pointer);
    block->Index = 0;
    if (block->IsIn) {
      block->SetLoopEntity(entity);
      // With nothing to walk, the body must be skipped entirely; the first element is set here and
      // not at END, so there has to be one.
      if (entity->GetCount() == 0) {
        block->Status = fi_Shadow;
        return false;
      }
      pointer->SetElement(entity->GetElement(0));
    } else {
      block->SetLoopElement(element);
      if (element->GetOwnersCount() == 0) {
        block->Status = fi_Shadow;
        return false;
      }
      pointer->SetElement(element->GetOwner(0));
    }
    block->Status = fi_FOR_RUN;
    block->StartLine = index;
    return false;
  }

  if (up == "WHILE") {
    if (PushShadowed(fi_While, block)) return false;
    // Kept as text, because END compiles and evaluates it again for each further pass.
    block->ConditionText = From(Line, pos);
    if (EvaluateCondition(block->ConditionText)) {
      block->Status = fi_FOR_RUN;
      block->StartLine = index;
    } else {
      block->Status = fi_Shadow;
    }
    return false;
  }

  if (up == "REPEAT") {
    if (PushShadowed(fi_Repeat, block)) return false;
    // The body runs once before a condition is looked at; UNTIL decides about the next pass.
    block->Status = fi_FOR_RUN;
    block->StartLine = index;
    return false;
  }

  if (up == "END") {
    block = GetLastFlowInfo();
    if (!block) return Stop("Chyba Syntaxe, chybí [IF,FOR,WHILE,Function] " + PositionText());
    if (block->Status == fi_Shadow) {
      // The END of an inner block belongs to the body being recorded; the END of the function
      // itself does not.
      if (block->FlowType != fi_Function) Record(block);
      Pop();
      return false;
    }
    switch (block->FlowType) {
      case fi_FOR: {
        // This also ends a CONTINUE: the loop is active again for the next pass.
        block->Status = fi_FOR_RUN;
        ++block->Index;
        TPointerElement* variable = block->GetLoopVariable();
        if (block->IsIn) {
          TEntity* entity = block->GetLoopEntity();
          // The entity is looked up and its last index read anew on each pass, since the body may
          // change or free it; a freed one ends the loop. With three children, END raises Index to
          // 1 and 2 and jumps back, and at 3 it pops the block.
          if (!entity || block->Index > entity->GetLastIndex()) {
            Pop();
          } else {
            if (variable) variable->SetElement(entity->GetElement(block->Index));
            index = block->StartLine;
          }
        } else {
          TElement* element = block->GetLoopElement();
          if (element && block->Index < element->GetOwnersCount()) {
            if (variable) variable->SetElement(element->GetOwner(block->Index));
            index = block->StartLine;
          } else {
            Pop();
          }
        }
        break;
      }
      case fi_While:
        block->Status = fi_FOR_RUN;
        if (EvaluateCondition(block->ConditionText)) index = block->StartLine;
        else Pop();
        break;
      case fi_Repeat:
        break;
      default:
        Pop();
        break;
    }
    return false;
  }

  if (up == "UNTIL") {
    block = GetLastFlowInfo();
    if (!block || block->FlowType != fi_Repeat) return Stop("Chyba Syntaxe, chybí REPEAT " + PositionText());
    if (block->Status == fi_Shadow) {
      Record(block);
      Pop();
      return false;
    }
    block->Status = fi_FOR_RUN;
    // A true condition closes the loop, the reverse of WHILE; a false one goes back to the line
    // after REPEAT.
    if (EvaluateCondition(From(Line, pos))) Pop();
    else index = block->StartLine;
    return false;
  }

  if (up == "EXIT") {
    block = GetLastFlowInfo();
    if (block && block->IsInactive()) {
      Record(block);
      return false;
    }
    // Ends the lines of this interpreter only. A function runs in an interpreter of its own, so
    // EXIT in it returns to the caller, which goes on.
    SetBreakWork(true);
    return false;
  }

  if (up == "BREAK" || up == "CONTINUE") {
    TEntity* blocks = GetFlowInfos();
    int loop = -1;
    // Looks from the innermost block outwards for the nearest loop; IF blocks in between are
    // passed over.
    for (int j = blocks->GetCount() - 1; j >= 0 && loop < 0; --j) {
      auto* b = static_cast<TFlowInfo*>(blocks->GetElement(j));
      if (b->FlowType == fi_FOR || b->FlowType == fi_While || b->FlowType == fi_Repeat) loop = j;
    }
    block = GetLastFlowInfo();
    if (!block || loop < 0) return Stop("Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] " + PositionText());
    if (block->IsInactive()) {
      Record(block);
      return false;
    }
    // The blocks inside the loop are shadowed so that the rest of them is skipped until their ENDs
    // pop them. The loop itself is shadowed by BREAK, so its END or UNTIL just closes it; CONTINUE
    // leaves it in a state from which the END of a FOR or WHILE, or an UNTIL, goes on to the next
    // pass.
    for (int j = blocks->GetCount() - 1; j > loop; --j) static_cast<TFlowInfo*>(blocks->GetElement(j))->Status = fi_Shadow;
    static_cast<TFlowInfo*>(blocks->GetElement(loop))->Status = up == "BREAK" ? fi_Shadow : fi_FOR_Continue;
    return false;
  }

  // Testing the innermost block is enough: a block opened inside an inactive one is shadowed by
  // PushShadowed, and BREAK and CONTINUE shadow what lies inside the loop.
  block = GetLastFlowInfo();
  if (!block || !block->IsInactive()) return true;
  // A line that closes a block comment is not recorded: run in the function,
  // it would open one and swallow the rest of the body.
  if (word[0] != '*') Record(block);
  return false;
}

// ---------------------------------------------------------------- the cursor rules of a data folder

bool SplitJumpCondition(const std::string& podminka, std::string& condition, bool& forward) {
  std::string mark;
  SplitAtStr(podminka, "::", condition, mark);
  // Spaces and case in the mark do not count, so ":: na pred" is read as NAPRED. A missing or
  // empty mark is accepted with forward false; another one makes the result false, and the caller
  // has to refuse the text.
  mark = UpperCaseAscii(RemoveSpaces(mark));
  forward = mark == "NAPRED";
  return forward || mark.empty();
}

bool HoldsAlways(const std::string& condition) { return UpperCaseAscii(RemoveSpaces(condition)) == "VZDY"; }

namespace {

// Where the active element of a confined script is: the world (at the start),
// the object model, the rules "PohybKurzoru", a key, a rule of a key, or
// further down (a jump's target).
enum RuleLevel { kAtWorld = -2, kAtModel = -1, kAtRules = 0, kAtKey = 1, kAtRule = 2 };

constexpr const char* kRulesName = "PohybKurzoru";
constexpr const char* kJumpClass = "TPodminkaSkoku";
constexpr const char* kTargetClass = "TOkynkoTlacitko";

bool IsActionClass(const std::string& cls) {
  return rtl::SameText(cls, "TAkcePoEntru") || rtl::SameText(cls, "TAkcePoExitu") ||
         rtl::SameText(cls, "TAkcePoEntruIhned");
}

// The classes a confined script may create where its active element is.
bool MayCreate(int level, const std::string& cls, const std::string& name) {
  switch (level) {
    case kAtModel: return rtl::SameText(cls, "TPohybKurzoru") && rtl::SameText(name, kRulesName);
    case kAtRules: return rtl::SameText(cls, "TOwnerEntity");
    case kAtKey: return rtl::SameText(cls, kJumpClass) || IsActionClass(cls);
    case kAtRule: return rtl::SameText(cls, kTargetClass);
    default: return false;
  }
}

// A name as a confined script writes it: plain, no quote, bracket or comma.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '\'' || c == '"' || c == '(' || c == ')' || c == ',' || static_cast<unsigned char>(c) < ' ') return false;
  return true;
}

// The word a refusal names: the text up to the first bracket, point, colon or blank.
std::string LeadingWord(const std::string& text) {
  std::string t = TrimBlanks(text);
  size_t end = t.find_first_of("(.:= \t");
  // When the text begins with one of the separators, that character is the word; a text without
  // one is returned whole.
  return end == 0 ? t.substr(0, 1) : t.substr(0, end);
}

// "WORD ( inner )" without regard to case; the inner text.
bool ReadCall(const std::string& text, const char* word, std::string& inner) {
  std::string t = TrimBlanks(text);
  size_t n = std::string_view(word).size();
  if (t.size() < n || !rtl::SameText(t.substr(0, n), word)) return false;
  std::string rest = TrimBlanks(t.substr(n));
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return false;
  inner = rest.substr(1, rest.size() - 2);
  // No brackets are allowed inside, which rules out nested calls and a second call after the
  // first.
  return inner.find_first_of("()") == std::string::npos;
}

// Splits a path at the points outside brackets.
std::vector<std::string> PathSteps(const std::string& text) {
  // Starts with one empty step, so that callers may read the first one even for an empty path.
  // "A.F(b.c)" gives the steps "A" and "F(b.c)".
  std::vector<std::string> steps(1);
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    else if (c == ')') --depth;
    if (c == '.' && depth == 0) steps.emplace_back();
    else steps.back() += c;
  }
  for (std::string& step : steps) step = TrimBlanks(step);
  return steps;
}

// A refusal: the line's statement is no part of the rules' vocabulary.
struct RuleRefusal {
  // The word stands in quotes in the message and the detail, when there is one, in brackets after
  // it.
  std::string word, detail;
};

void ReadActivation(const std::string& path, TRuleStatement& st) {
  // Reads WORLD.ObjectModel, optionally followed by PohybKurzoru and steps by name. Two such
  // steps, FINDELEMENTBYNAME(K1).FINDELEMENTBYNAME(R1), give the names K1 and R1 and level 0 + 2 =
  // kAtRule. Deeper levels can be reached, but MayCreate allows nothing there.
  std::vector<std::string> steps = PathSteps(path);
  if (!rtl::SameText(steps[0], "WORLD")) throw RuleRefusal{LeadingWord(steps[0]), {}};
  if (steps.size() < 2 || !rtl::SameText(steps[1], "ObjectModel"))
    throw RuleRefusal{steps.size() < 2 ? path : LeadingWord(steps[1]), {}};
  st.level = kAtModel;
  if (steps.size() == 2) return;
  if (!rtl::SameText(steps[2], kRulesName)) throw RuleRefusal{LeadingWord(steps[2]), {}};
  st.level = kAtRules;
  for (size_t k = 3; k < steps.size(); ++k) {
    std::string inner;
    if (!ReadCall(steps[k], "FINDELEMENTBYNAME", inner) || !IsPlainName(TrimBlanks(inner)))
      throw RuleRefusal{LeadingWord(steps[k]), {}};
    st.names.push_back(TrimBlanks(inner));
    ++st.level;
  }
}

void ReadCreation(const std::string& text, const TClassInfo& view, int level, TRuleStatement& st) {
  std::string inner;
  if (!ReadCall(text, "CREATEELEMENT", inner)) throw RuleRefusal{LeadingWord(text), {}};
  // Exactly two arguments are required, a class and a name; the default for a missing second one
  // in Command does not apply here.
  size_t comma = inner.find(',');
  if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos)
    throw RuleRefusal{LeadingWord(text), {}};
  st.className = TrimBlanks(inner.substr(0, comma));
  st.name = TrimBlanks(inner.substr(comma + 1));
  if (!IsPlainName(st.name)) throw RuleRefusal{st.name, {}};
  if (!MayCreate(level, st.className, st.name))
    throw RuleRefusal{level == kAtModel && rtl::SameText(st.className, "TPohybKurzoru") ? st.name : st.className, {}};
  if (IsActionClass(st.className)) {
    // An action sets the Boolean property of the view its name gives.
    const TPropInfo* prop = view.FindProp(TrimTrailingChar(st.name, '%'));
    if (!prop || !rtl::SameText(prop->TypeName, "Boolean") || !prop->Writable()) throw RuleRefusal{st.name, {}};
  }
  st.kind = TRuleStatement::Create;
  st.level = level;
}

// The rules a checked script builds, as far as the run will find them: the
// keys in the order created and, under each, its jumps and actions. Names are
// found as FINDELEMENTBYNAME finds them: the first of that name, case aside
// (the map holds each name upper-cased, for its first element).
struct TCheckedRule {
  std::string name, className;
};
template <class Named>
struct TNamedList {
  // Find returns a pointer into this vector; it must not be kept across an Add to the same list,
  // which may move the items.
  std::vector<Named> items;
  std::unordered_map<std::string, size_t> first;
  Named* Find(const std::string& name) {
    auto at = first.find(rtl::AnsiUpperCase(name));
    return at == first.end() ? nullptr : &items[at->second];
  }
  void Add(Named item) {
    // emplace leaves an existing entry alone, so a repeated name keeps leading to its first item.
    first.emplace(rtl::AnsiUpperCase(item.name), items.size());
    items.push_back(std::move(item));
  }
};
struct TCheckedKey {
  std::string name;
  TNamedList<TCheckedRule> rules;
};

// Checks the lines of a confined script one by one, following where each
// leaves its active element and what the script has built so far.
class TRulesCheck {
 public:
  explicit TRulesCheck(const TClassInfo& view) : view_(view) {}

  TRuleStatement Read(const std::string& line) {
    TRuleStatement st;
    std::string left, right;
    bool hasRight = SplitNameValue(line, left, right, TCharSet("\"'"));
    left = TrimBlanks(left);
    if (!hasRight) {
      // A line without "=" can only be a creation, judged at the level the last activation led to.
      // At the start that level is kAtWorld, where MayCreate allows nothing, so a script has to
      // activate something first.
      ReadCreation(left, view_, level_, st);
      Built(st);
    } else if (rtl::SameText(left, "ACTIVEELEMENT")) {
      ReadActivation(TrimBlanks(right), st);
      // Called before level_ and active_ are changed, so they describe only places the check has
      // accepted.
      Reach(st);
      st.kind = TRuleStatement::Activate;
      level_ = st.level;
      active_ = st.names;
    } else if (rtl::SameText(left, "Podminka") && level_ == kAtRule) {
      ReadCondition(right, st);
    } else {
      throw RuleRefusal{LeadingWord(left), {}};
    }
    return st;
  }

 private:
  TCheckedKey* Key(const std::string& name) { return keys_.Find(name); }

  // What a creation adds where the script stands.
  void Built(const TRuleStatement& st) {
    if (st.level == kAtModel) rulesMade_ = true;
    // Targets created under a jump are neither counted nor remembered.
    if (st.level != kAtRules && st.level != kAtKey) return;
    // The run finds each element among its siblings by name: a data
    // folder's rules are kept to a number the start reads in moments.
    if (++elements_ > kMaxDataFolderCursorRules)
      throw RuleRefusal{st.name, "pravidla z adresáře dat smějí mít nejvýše " +
                                     std::to_string(kMaxDataFolderCursorRules) + " klíčů a pravidel"};
    if (st.level == kAtRules) {
      keys_.Add({st.name, {}});
      return;
    }
    // At this level there is exactly one active name, and Reach has found its key, so the lookup
    // cannot give null.
    TCheckedKey* key = Key(active_[0]);
    // Of two rules of one name, only the first would ever be reached.
    if (key->rules.Find(st.name))
      throw RuleRefusal{st.name, "pod klíčem \"" + key->name + "\" už prvek toho jména je"};
    key->rules.Add({st.name, st.className});
  }

  // An activation leads only to what the script has built before it.
  void Reach(const TRuleStatement& st) {
    const char* missing = "prvek toho jména skript dosud nevytvořil";
    if (st.level >= kAtRules && !rulesMade_) throw RuleRefusal{kRulesName, missing};
    if (st.names.empty()) return;
    TCheckedKey* key = Key(st.names[0]);
    if (!key) throw RuleRefusal{st.names[0], missing};
    if (st.names.size() > 1 && !key->rules.Find(st.names[1]))
      throw RuleRefusal{st.names[1], missing};
  }

  // The condition of the rule the script stands at, compiled as the rules
  // will compile it: an action's whole, a jump's up to its mark.
  void ReadCondition(const std::string& value, TRuleStatement& st) {
    std::string v = TrimBlanks(value);
    char quote = v.empty() ? '\0' : v[0];
    // The value must be one quoted text and nothing else: the next quote of the same kind has to
    // be the last character.
    if (!IsQuote(quote) || v.size() < 2 || v.find(quote, 1) != v.size() - 1) throw RuleRefusal{"Podminka", {}};
    st.text = v.substr(1, v.size() - 2);
    // Trimmed as ParsePath trims a text in single quotes; a text in double quotes keeps its
    // blanks.
    if (quote == '\'') st.text = TrimBlanks(st.text);
    // The line is read only at kAtRule, which comes with two names that Reach has looked up, so
    // both lookups succeed.
    const TCheckedRule* rule = Key(active_[0])->rules.Find(active_[1]);
    std::string condition = st.text;
    if (rtl::SameText(rule->className, kJumpClass)) {
      bool forward = false;
      if (!SplitJumpCondition(st.text, condition, forward))
        throw RuleRefusal{"Podminka", "za \"::\" smí být jen NAPRED"};
    }
    if (!HoldsAlways(condition)) {
      try {
        // Compiled just to see whether it can be; the result is freed at once. The statement keeps
        // the whole text, a jump's mark included, and the run hands that to the rule.
        std::unique_ptr<TCondition> compiled(
            CreateCondition(condition, TExpressionNames::ViewOnly, TOpenQuote::Refused));
      } catch (const std::exception& e) {
        throw RuleRefusal{"Podminka", rtl::ErrorMessage(e)};
      }
    }
    st.kind = TRuleStatement::Condition;
  }

  const TClassInfo& view_;
  int level_ = kAtWorld;
  std::vector<std::string> active_;  // the FINDELEMENTBYNAME steps of the active element
  bool rulesMade_ = false;
  TNamedList<TCheckedKey> keys_;
  size_t elements_ = 0;  // keys and rules made
};

// Is the element of exactly that registered class?
bool IsOfClass(TObject* element, const char* name) {
  return element && rtl::SameText(element->ClassName(), name);
}

}  // namespace

void TCommandLine::ConfineToCursorRules(const TClassInfo& view) {
  // Only the address is kept, so the class information has to outlive this interpreter. The
  // results of an earlier check are dropped, since they held for another view.
  confinedView_ = &view;
  rulesChecked_ = false;
  rulesAccepted_ = false;
  rules_.clear();
}

bool TCommandLine::CheckCursorRules() {
  if (!confinedView_) return true;
  // The file is checked once; Execute calls this again and gets the stored answer, a refusal
  // included.
  if (rulesChecked_) return rulesAccepted_;
  rulesChecked_ = true;
  rules_.clear();
  std::string path = actualDirectory_ + fileName_;
  if (lines_.Count() == 0 && !fileName_.empty()) {
    if (!rtl::FileExists(path)) {
      ReportError("Skriptový soubor " + path + " nenalezen !", 1);
      return false;
    }
    std::string refusal;
    if (!rtl::ReadTextLines(path, lines_.Lines, rtl::kWholeFileBound, &refusal) && !refusal.empty()) {
      ReportError(refusal, 1);
      return false;
    }
  }
  std::vector<TRuleStatement> checked;
  bool block = false;
  TRulesCheck check(*confinedView_);
  for (int i = 0; i < lines_.Count(); ++i) {
    // A copy, because the comment rules cut the line. lines_ keeps the original text, from which
    // RunCursorRules fills Line for error messages.
    std::string line = lines_[i];
    std::string word;
    int pos = 1;
    try {
      if (SkippedByCommentRules(line, block, word, pos)) continue;
      // A line closing a block comment is a statement, unless it holds nothing but stars.
      if (word[0] == '*' && TrimBlanks(line).find_first_not_of("* \t") == std::string::npos) continue;
      TRuleStatement st = check.Read(line);
      st.line = i;
      checked.push_back(std::move(st));
    } catch (const RuleRefusal& refusal) {
      // One refused line rejects the whole file: nothing of it is left to run, and rules_ stays
      // empty because the statements are handed over only after the last line.
      lines_.Clear();
      ReportError("Pravidla pohybu kurzoru " + path + " se nenačetla: na řádku " + std::to_string(i + 1) + " je \"" +
                      refusal.word + "\", co pravidla z adresáře dat obsahovat nesmějí" +
                      (refusal.detail.empty() ? std::string() : " (" + refusal.detail + ")") +
                      ". Platí pravidla z adresáře programu.",
                  10);
      return false;
    }
  }
  rules_ = std::move(checked);
  rulesAccepted_ = true;
  return true;
}

// Runs the checked statements. Every one finds its active element where the
// check put it: the object model, or an element below "PohybKurzoru" reached
// by names, of the class that statement needs.
void TCommandLine::RunCursorRules() {
  TWorld* world = TWorld::Current();
  TEntity* model = world ? world->GetObjectModel() : nullptr;
  // Null until the first activation; the check has made sure that one comes before a creation or a
  // condition.
  TObject* active = nullptr;
  // The children of the entities this run made, by name upper-cased (the
  // first of a name): they hold nothing but what the run put there, so a
  // name is found there as FindByName finds it, without walking them.
  std::unordered_map<const TEntity*, std::unordered_map<std::string, TElement*>> made;
  const auto findIn = [&](TEntity* entity, const std::string& name) -> TObject* {
    auto children = made.find(entity);
    if (children == made.end()) return entity->FindByName(name);
    auto at = children->second.find(rtl::AnsiUpperCase(name));
    return at == children->second.end() ? nullptr : at->second;
  };
  for (const TRuleStatement& st : rules_) {
    LineIndex = st.line;
    Line = lines_[st.line];
    switch (st.kind) {
      case TRuleStatement::Activate: {
        active = model;
        if (st.level >= kAtRules) {
          auto* rules = model ? model->FindByName(kRulesName) : nullptr;
          // The model may hold an element of that name but of another class, so the class is
          // tested as well.
          if (!IsOfClass(rules, "TPohybKurzoru")) throw Exception("Nemohu nalézt element " + std::string(kRulesName));
          active = rules;
        }
        for (const std::string& name : st.names) {
          auto* entity = dynamic_cast<TEntity*>(active);
          active = entity ? findIn(entity, name) : nullptr;
          if (!active) throw Exception("Nemohu nalézt element " + name);
        }
        break;
      }
      case TRuleStatement::Create: {
        // The classes where they belong, as the element actually found is.
        bool fits = false;
        // The check followed names on paper; here the element really found is tested again. Only
        // this makes the cast to an entity below valid. A key is recognised by its first owner,
        // since its own class is a general one.
        switch (st.level) {
          case kAtModel: fits = active && active == model; break;
          case kAtRules: fits = IsOfClass(active, "TPohybKurzoru"); break;
          case kAtKey: {
            auto* key = dynamic_cast<TElement*>(active);
            fits = IsOfClass(key, "TOwnerEntity") && key->GetOwnersCount() > 0 &&
                   IsOfClass(key->GetOwner(0), "TPohybKurzoru");
            break;
          }
          case kAtRule: fits = IsOfClass(active, kJumpClass); break;
          default: break;
        }
        const TClassInfo* cls = FindElementClass(st.className);
        if (!fits || !cls) throw Exception("Element " + st.className + " zde nelze vytvořit");
        auto* owner = static_cast<TEntity*>(active);
        TElement* element = owner->AddNewElement(cls->Name, st.name);
        if (auto* received = dynamic_cast<TReceivedRule*>(element)) received->MarkReceived();
        // An empty entry marks the entity as made by this run, so that findIn uses the map for it
        // from now on. It has to be added before the owner is looked up, because adding may
        // invalidate an iterator into the map.
        if (auto* entity = dynamic_cast<TEntity*>(element)) made[entity];
        if (auto children = made.find(owner); children != made.end() && element)
          children->second.try_emplace(rtl::AnsiUpperCase(st.name), element);
        break;
      }
      case TRuleStatement::Condition: {
        const TClassInfo* jump = FindElementClass(kJumpClass);
        auto* rule = dynamic_cast<TElement*>(active);
        auto* received = dynamic_cast<TReceivedRule*>(active);
        // Only an element that is both a received rule and a jump or a class derived from it gets
        // past this test.
        if (!rule || !received || !jump || !rule->InheritsFrom(*jump))
          throw Exception("Podmínku lze zadat jen pravidlu");
        received->MarkReceived();
        rule->SetPropValue("Podminka", st.text);
        break;
      }
    }
  }
  LineIndex = 0;
  Line.clear();
}

// ---------------------------------------------------------------- running script files

void RunCommandScript(const std::string& fileName) {
  // The interpreter lives only for this call, and its variables and functions go with it.
  auto script = std::make_unique<TCommandLine>();
  script->SetFileName(fileName);
  script->Execute();
}

void RunStartupScript(const std::string& managementSetFolder, const TClassInfo& view) {
  // The file in the program's folder runs first, as an ordinary script with the full set of
  // commands. The one in the given folder comes second and may use only the vocabulary of the
  // rules.
  if (std::string own = ExpandAppPath("PohKurz.oil"); rtl::FileExists(own)) RunCommandScript(own);
  if (managementSetFolder.empty()) return;
  std::string local = rtl::IncludeTrailingPathDelimiter(managementSetFolder) + "PohKurz.oil";
  if (!rtl::FileExists(local)) return;
  auto script = std::make_unique<TCommandLine>();
  script->SetFileName(local);
  script->ConfineToCursorRules(view);
  // The check comes before the rules in the model are removed, so a refused file leaves those of
  // the first script in force. Execute then runs the statements stored by this check without
  // reading the file again.
  if (!script->CheckCursorRules()) return;
  if (TWorld* world = TWorld::Current()) {
    // All elements of that name are removed, not just the first, because activations find the
    // rules by name and would otherwise reach an old one.
    TObjectModel* model = world->GetObjectModel();
    while (TElement* rules = model->FindByName(kRulesName)) model->FreeElement(rules);
  }
  script->Execute();
}
