/*
 * Turns the statements, routine declarations and program frame of a script into the line and block
 * objects that are executed later. The command compiler looks at the first token, puts it back and
 * runs the matching compiler, which reads the statement again from its keyword and leaves the
 * finished object as its output for the caller to take. The token reader, the stack of scopes and
 * the list of routine headers are shared state. Failures are thrown, and the program compiler
 * clears scopes and headers before passing them on.
 */
#include "scripting/OilStatementCompilers.h"

#include "OilLiterals.h"

#include <cctype>
#include <memory>

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "scripting/OilErrors.h"
#include "scripting/OilExpressionCompilers.h"
#include "scripting/OilProgram.h"
#include "scripting/OilStatements.h"

namespace {

// Adopts a compiler's output so that a later failure frees it. The cast is unchecked: the caller
// must know which class that compiler produces.
template <class T>
std::unique_ptr<T> Take(TElement* e) {
  return std::unique_ptr<T>(static_cast<T*>(e));
}

// Gives a nested block the value stack of the block that encloses it.
void ShareStack(TOilBlock* block, TBlockInfo* enclosing) {
  // Enclosing and nested blocks then keep their slots in one list, each finding its own by Base.
  // With no enclosing block the nested one makes a stack of its own on first use.
  if (enclosing && enclosing->Block) block->SetStack(enclosing->Block->GetStack());
}

}  // namespace

// ---------------------------------------------------------------- TLineCompiler

const TClassInfo& TLineCompiler::StaticClass() {
  return rtl::PlainClassInfo<TLineCompiler>("TLineCompiler", TWithExprCompiler::StaticClass(), "OilComp");
}

TCommandCompiler* TLineCompiler::GetCommandCompiler() { return Sub(command_); }
void TLineCompiler::SetCommandCompiler(TCommandCompiler* c) { ReplaceSub(command_, c); }

// A condition: an expression that can give a boolean.
TOilOperator* TLineCompiler::CompileCondition() {
  auto condition = Take<TOilOperator>(Run(GetExpressionCompiler()));
  if (!OilCanGive(condition.get(), 0)) Fail(1, "logický výraz");
  return condition.release();
}

// Gives null for an empty statement or a declaration without a start value; the caller owns
// whatever comes back.
TOilLine* TLineCompiler::CompileStatement() { return static_cast<TOilLine*>(Run(GetCommandCompiler())); }

const TClassInfo& TForCompiler::StaticClass() {
  return rtl::PlainClassInfo<TForCompiler>("TForCompiler", TLineCompiler::StaticClass(), "OilComp");
}

// Parses FOR counter := start TO or DOWNTO end DO statement. The counter must be an existing
// variable of kind 1 or 5, and both bounds must be able to give that kind. For FOR i := 1 TO 3 DO
// with integer i, kind is 5 and the direction flag is true; DOWNTO makes it false.
void TForCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // FOR
  TVariable* found = nullptr;
  if (NextToken(text) != otIdentifier || !FindVariable(text, found)) Fail(1, "proměnnou");
  // FindVariable hands over a variable object, which is owned here until the line takes it.
  std::unique_ptr<TVariable> counter(found);
  const int32_t kind = counter->GetVarType();
  if (kind != 1 && kind != 5) Fail(6);
  Expect(otAssign, ":=");
  auto start = Take<TOilOperator>(Run(GetExpressionCompiler()));
  if (!OilCanGive(start.get(), kind)) Fail(8);
  uint8_t direction = NextToken(text);
  if (direction != otTO && direction != otDOWNTO) Fail(1, "TO(DOWNTO)");
  auto end = Take<TOilOperator>(Run(GetExpressionCompiler()));
  if (!OilCanGive(end.get(), kind)) Fail(8);
  Expect(otDO, "DO");
  // The line is built before its body so that it holds all three parts, and node frees it if the
  // body fails to compile.
  auto* line = new TForLine(counter.release(), start.release(), end.release(), direction == otTO, nullptr);
  std::unique_ptr<TForLine> node(line);
  line->SetBody(CompileStatement());
  output_ = node.release();
}

const TClassInfo& TIfCompiler::StaticClass() {
  return rtl::PlainClassInfo<TIfCompiler>("TIfCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TIfCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // IF
  auto node = std::make_unique<TIfLine>(CompileCondition(), nullptr);
  Expect(otTHEN, "THEN");
  node->SetThenLine(CompileStatement());
  // After the THEN statement only ELSE or a semicolon is accepted. The semicolon goes back because
  // the enclosing statement list expects it. In IF a THEN IF b THEN x ELSE y; the inner IF takes
  // the ELSE and the outer one meets the semicolon.
  uint8_t code = NextToken(text);
  if (code == otELSE) node->SetElseLine(CompileStatement());
  else if (code == otSemicolon) GetPreCompiler()->PushBack();
  else Fail(1, "ELSE");
  output_ = node.release();
}

const TClassInfo& TWhileCompiler::StaticClass() {
  return rtl::PlainClassInfo<TWhileCompiler>("TWhileCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TWhileCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // WHILE
  auto node = std::make_unique<TWhileLine>(CompileCondition(), nullptr);
  Expect(otDO, "DO");
  node->SetFBlock(CompileStatement());
  output_ = node.release();
}

const TClassInfo& TRepeatCompiler::StaticClass() {
  return rtl::PlainClassInfo<TRepeatCompiler>("TRepeatCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TRepeatCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // REPEAT
  auto node = std::make_unique<TRepeatline>();
  // No scope is pushed, so a variable declared between REPEAT and UNTIL belongs to the enclosing
  // block and keeps one slot through all rounds. This matches TRepeatline, which runs its lines
  // without an activation.
  ShareStack(node.get(), CurrentScope());
  GetCommandCompiler()->CompileStatements(node.get(), otUNTIL);
  node->SetCondition(CompileCondition());
  output_ = node.release();
}

const TClassInfo& TCaseCompiler::StaticClass() {
  return rtl::PlainClassInfo<TCaseCompiler>("TCaseCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TCaseCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // CASE
  auto node = std::make_unique<TCaseLine>();
  node->SetFExpression(static_cast<TOilOperator*>(Run(GetExpressionCompiler())));
  TOilOperator* selector = node->GetFExpression();
  // Boolean, char, integer, string and float selectors are accepted; one that can give only a
  // pointer fails.
  if (!OilCanGive(selector, 1) && !OilCanGive(selector, 5) && !OilCanGive(selector, 0) &&
      !OilCanGive(selector, 4) && !OilCanGive(selector, 3))
    Fail(7);
  Expect(otOF, "OF");
  for (;;) {
    uint8_t code = NextToken(text);
    std::unique_ptr<TTypeElement> label;
    switch (code) {
      case otTRUE: case otFALSE: label.reset(new TBooleanElement(code == otTRUE)); break;
      case otIntegerLiteral: {
        bool ok = false;
        int32_t v = OilIntegerLiteral(text, ok);
        if (!ok) Fail(1, "celé číslo");
        label.reset(new TIntegerElement(v));
        break;
      }
      case otFloatLiteral: label.reset(new TFloatElement(StrToFloatLenient(text))); break;
      case otStringLiteral: label.reset(new TStringElement(OilUnquote(text))); break;
      default: Fail(1, "konstantu");
    }
    Expect(otColon, ":");
    TOilLine* line = CompileStatement();
    // The label is released only now, so a failure while its statement is compiled still frees it.
    node->AddBranch(label.release(), line);
    code = NextToken(text);
    if (code == otEND) break;
    if (code == otELSE) {
      node->SetFElseBlock(CompileStatement());
      break;
    }
    // Neither END nor ELSE means the token is taken as the next label, so it goes back for the top
    // of the loop.
    GetPreCompiler()->PushBack();
  }
  output_ = node.release();
}

const TClassInfo& TTryCompiler::StaticClass() {
  return rtl::PlainClassInfo<TTryCompiler>("TTryCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TTryCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // TRY
  auto node = std::make_unique<TProtectBlock>();
  ShareStack(node.get(), CurrentScope());
  GetCommandCompiler()->CompileStatements(node.get(), otEND);
  output_ = node.release();
}

const TClassInfo& TBeginCompiler::StaticClass() {
  return rtl::PlainClassInfo<TBeginCompiler>("TBeginCompiler", TLineCompiler::StaticClass(), "OilComp");
}

void TBeginCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  NextToken(text);  // BEGIN
  auto node = std::make_unique<TOilBlock>();
  ShareStack(node.get(), CurrentScope());
  // Unlike REPEAT and TRY, BEGIN gets a scope of its own, because TOilBlock opens an activation
  // when it runs. The scope only refers to the block; node keeps owning it.
  auto* scope = new TBlockInfo;
  scope->Block = node.get();
  PushScope(scope);
  GetCommandCompiler()->CompileStatements(node.get(), otEND);
  PopScope();
  output_ = node.release();
}

// ---------------------------------------------------------------- TOtherCompiler

const TClassInfo& TOtherCompiler::StaticClass() {
  return rtl::PlainClassInfo<TOtherCompiler>("TOtherCompiler", TWithExprCompiler::StaticClass(), "OilComp");
}

TTermCompiler* TOtherCompiler::GetTermCompiler() { return Sub(term_); }
void TOtherCompiler::SetTermCompiler(TTermCompiler* c) { ReplaceSub(term_, c); }
TFuncCallerCompiler* TOtherCompiler::GetFuncCallerCompiler() { return Sub(caller_); }
void TOtherCompiler::SetFuncCallerCompiler(TFuncCallerCompiler* c) { ReplaceSub(caller_, c); }

// Handles a, b: T and x: T := value. The first name and the token after it have been read already.
// Each name is added with a provisional kind 0, since the type comes only after the colon, and
// gets its real kind once that is known. A single name may have a start value, which becomes an
// assignment line; otherwise output_ stays null and the declaration leaves no line.
void TOtherCompiler::CompileDeclaration(const std::string& first, uint8_t next, int32_t line, int32_t pos) {
  TPreCompiler* s = GetPreCompiler();
  TBlockInfo* scope = CurrentScope();
  TOilBlock* block = scope->Block;
  std::vector<int32_t> declared;
  std::string name = first;
  for (;;) {
    // Only this scope is searched, so an inner block may reuse a name of an outer one.
    if (scope->IndexOfName(name) >= 0) FailAt(11, line, pos);
    if (static_cast<int32_t>(scope->Names.size()) >= TBlockInfo::kMaxNames) FailAt(5, line, pos);
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Names and variables grow together: the position of a name here is the index of its variable
    // in the block.
    scope->Names.push_back(upper);
    declared.push_back(block->AddVariable(0, ""));
    if (next == otColon) break;
    std::string text;
    if (NextToken(name) != otIdentifier) Fail(1, "název proměnné");
    line = s->RealLine;
    pos = s->RealPos;
    next = NextToken(text);
    if (next != otComma && next != otColon) Fail(1, ":");
  }
  std::string text;
  uint8_t code = NextToken(text);
  int32_t kind = 0;
  std::string typeName;
  if (!ReadType(code, text, kind, typeName)) Fail(3);
  for (int32_t index : declared) {
    block->SetVarType(index, kind);
    block->SetVarTypeName(index, typeName);
  }
  if (declared.size() != 1) return;
  if (NextToken(text) != otAssign) {
    s->PushBack();
    return;
  }
  auto target = std::make_unique<TNormalVariable>(block, declared[0]);
  auto value = Take<TOilOperator>(Run(GetExpressionCompiler()));
  if (!OilAssignable(target.get(), value.get())) Fail(8);
  output_ = new TAssignLine(target.release(), value.release());
}

// Tells calls, declarations and assignments apart. A routine name followed by ( is a call, an
// identifier followed by a comma or colon starts a declaration, and the rest is read as a term: a
// variable needs := after it, a tool or call stands alone, anything else fails at the start of the
// statement.
void TOtherCompiler::Execute() {
  output_ = nullptr;
  TPreCompiler* s = GetPreCompiler();
  std::string text;
  uint8_t code = NextToken(text);
  const int32_t line = s->RealLine, pos = s->RealPos;
  if (code == otIdentifier) {
    if (PeekChar() == '(' && IsProcedureName(text)) {
      s->PushBack();
      output_ = new TExprLine(static_cast<TOilOperator*>(Run(GetFuncCallerCompiler())));
      return;
    }
    std::string after;
    uint8_t next = NextToken(after);
    if (next == otComma || next == otColon) {
      CompileDeclaration(text, next, line, pos);
      return;
    }
  }
  // One or two tokens have been read by now, so the reader returns to the saved position.
  GoBack(line, pos);
  auto term = Take<TOilOperator>(Run(GetTermCompiler()));
  if (auto* target = dynamic_cast<TVariable*>(term.get())) {
    if (NextToken(text) != otAssign) Fail(1, ":=");
    auto value = Take<TOilOperator>(Run(GetExpressionCompiler()));
    if (!OilAssignable(target, value.get())) Fail(8);
    // target is the same object as term, so term lets go of it only after the last check that can
    // fail.
    term.release();
    output_ = new TAssignLine(target, value.release());
    return;
  }
  if (dynamic_cast<TToolOperator*>(term.get()) || dynamic_cast<TProcCaller*>(term.get())) {
    output_ = new TExprLine(term.release());
    return;
  }
  FailAt(3, line, pos);
}

// ---------------------------------------------------------------- TCommandCompiler

const TClassInfo& TCommandCompiler::StaticClass() {
  return rtl::PlainClassInfo<TCommandCompiler>("TCommandCompiler", TCompiler::StaticClass(), "OilComp");
}

TForCompiler* TCommandCompiler::GetForCompiler() { return Sub(for_); }
void TCommandCompiler::SetForCompiler(TForCompiler* c) { ReplaceSub(for_, c); }
TIfCompiler* TCommandCompiler::GetIfCompiler() { return Sub(if_); }
void TCommandCompiler::SetIfCompiler(TIfCompiler* c) { ReplaceSub(if_, c); }
TWhileCompiler* TCommandCompiler::GetWhileCompiler() { return Sub(while_); }
void TCommandCompiler::SetWhileCompiler(TWhileCompiler* c) { ReplaceSub(while_, c); }
TRepeatCompiler* TCommandCompiler::GetRepeatCompiler() { return Sub(repeat_); }
void TCommandCompiler::SetRepeatCompiler(TRepeatCompiler* c) { ReplaceSub(repeat_, c); }
TCaseCompiler* TCommandCompiler::GetCaseCompiler() { return Sub(case_); }
void TCommandCompiler::SetCaseCompiler(TCaseCompiler* c) { ReplaceSub(case_, c); }
TTryCompiler* TCommandCompiler::GetTryCompiler() { return Sub(try_); }
void TCommandCompiler::SetTryCompiler(TTryCompiler* c) { ReplaceSub(try_, c); }
TBeginCompiler* TCommandCompiler::GetBeginCompiler() { return Sub(begin_); }
void TCommandCompiler::SetBeginCompiler(TBeginCompiler* c) { ReplaceSub(begin_, c); }
TOtherCompiler* TCommandCompiler::GetOtherCompiler() { return Sub(other_); }
void TCommandCompiler::SetOtherCompiler(TOtherCompiler* c) { ReplaceSub(other_, c); }

void TCommandCompiler::Execute() {
  output_ = nullptr;
  Nesting nesting(this);
  std::string text;
  uint8_t code = NextToken(text);
  TCompiler* sub = nullptr;
  switch (code) {
    case otBEGIN: sub = GetBeginCompiler(); break;
    case otIF: sub = GetIfCompiler(); break;
    case otCASE: sub = GetCaseCompiler(); break;
    case otWHILE: sub = GetWhileCompiler(); break;
    case otREPEAT: sub = GetRepeatCompiler(); break;
    case otFOR: sub = GetForCompiler(); break;
    case otTRY: sub = GetTryCompiler(); break;
    case otSemicolon:
      // The empty statement: the ";" stays for the enclosing list.
      GetPreCompiler()->PushBack();
      return;
    case otEndOfSource: Fail(17);
    default: sub = GetOtherCompiler(); break;
  }
  GetPreCompiler()->PushBack();
  output_ = Run(sub);
}

// The end token is looked for before each statement and is consumed. BEGIN END is therefore an
// empty list, and the last statement needs its semicolon too: after a := 1; the next round finds
// END. AddLine ignores null, so empty statements and plain declarations add nothing.
void TCommandCompiler::CompileStatements(TOilBlock* block, uint8_t end) {
  std::string text;
  for (;;) {
    if (NextToken(text) == end) return;
    GetPreCompiler()->PushBack();
    Execute();
    block->AddLine(static_cast<TOilLine*>(TakeOutput()));
    Expect(otSemicolon, ";");
  }
}

// ---------------------------------------------------------------- TFuncDeclarationCompiler

const TClassInfo& TFuncDeclarationCompiler::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TFuncDeclarationCompiler>(
      "TFuncDeclarationCompiler", &TWithExprCompiler::StaticClass(), "OilComp");
  return info;
}

TFuncDeclarationCompiler* TFuncDeclarationCompiler::GetDeclarationCompiler() { return Sub(declaration_); }
void TFuncDeclarationCompiler::SetDeclarationCompiler(TFuncDeclarationCompiler* c) { ReplaceSub(declaration_, c); }
TCommandCompiler* TFuncDeclarationCompiler::GetCommandCompiler() { return Sub(command_); }
void TFuncDeclarationCompiler::SetCommandCompiler(TCommandCompiler* c) { ReplaceSub(command_, c); }

// Reads routines until another token appears and puts that token back for the BEGIN check of the
// caller. The nested declaration compiler keeps its own output, apart from the one being built
// here.
void TFuncDeclarationCompiler::CompileRoutines(TOilProc* parent) {
  std::string text;
  for (;;) {
    uint8_t code = NextToken(text);
    if (code != otFUNCTION && code != otPROCEDURE) break;
    GetPreCompiler()->PushBack();
    parent->AddRoutine(static_cast<TOilProc*>(Run(GetDeclarationCompiler())));
    Expect(otSemicolon, ";");
  }
  GetPreCompiler()->PushBack();
}

// The header is listed before the parameters and body are read, so the routine can call itself.
// Header, scope, parameters, slots, nested routines and body follow in that order, each using what
// the earlier steps set up.
void TFuncDeclarationCompiler::Execute() {
  output_ = nullptr;
  Nesting nesting(this);
  TPreCompiler* s = GetPreCompiler();
  std::string text;
  uint8_t code = NextToken(text);
  if (code != otFUNCTION && code != otPROCEDURE) Fail(1, "PROCEDURE nebo FUNCTION");
  const bool function = code == otFUNCTION;
  std::string name;
  if (NextToken(name) != otIdentifier) Fail(1, function ? "jmeno funkce" : "jmeno procedury");
  if (IsRoutineName(name)) Fail(21);

  TOwnerEntity* headers = GetHeaders();
  TProcHeaderInfo* header = function ? new TFuncHeaderInfo : new TProcHeaderInfo;
  for (char c : name) header->RoutineName.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  headers->SetNextElement(header);
  // Counted with the routine's own header included, so the trimming at the end removes nested
  // routines but leaves this one visible to what follows.
  const int32_t headerCount = headers->GetCount();
  std::unique_ptr<TOilProc> routine(function ? new TOilFunc : new TOilProc);
  routine->SetName(name);
  header->Routine = routine.get();
  ShareStack(routine.get(), CurrentScope());
  auto addParam = [header](const std::string& varName, bool byReference) {
    auto* p = new TVarCompileInfo;
    p->VarName = varName;
    p->ByReference = byReference ? 1 : 0;
    header->SetNextElement(p);
    return p;
  };
  // RESULT is entered as the first parameter so that it gets a slot and no declared parameter can
  // take its name.
  if (function) addParam("RESULT", false);
  auto* scope = new TProcInfo;
  scope->Block = routine.get();
  PushScope(scope);

  // Parameters.
  if (NextToken(text) == otLParen) {
    if (NextToken(text) != otRParen) {
      s->PushBack();
      for (;;) {
        code = NextToken(text);
        // VAR applies to the whole group up to its type: in (VAR a, b: T; c: T) a and b are
        // references and c is a value.
        const bool byReference = code == otVAR;
        if (!byReference) s->PushBack();
        std::vector<TVarCompileInfo*> group;
        for (;;) {
          std::string varName;
          if (NextToken(varName) != otIdentifier) Fail(1, "identifikátor proměnné");
          std::string upper;
          for (char c : varName) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
          for (int32_t i = 0; i < header->ParamCount(); ++i) {
            std::string known;
            for (char c : header->Param(i)->VarName) known.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
            if (known == upper) Fail(21);
          }
          if (header->ParamCount() >= TBlockInfo::kMaxNames) Fail(18);
          group.push_back(addParam(varName, byReference));
          code = NextToken(text);
          if (code == otColon) break;
          if (code != otComma) Fail(1, ":");
        }
        int32_t kind = 0;
        std::string typeName;
        if (!ReadType(NextToken(text), text, kind, typeName)) Fail(1, "identifikátor typu");
        for (TVarCompileInfo* p : group) {
          p->Kind = kind;
          p->TypeName = typeName;
        }
        code = NextToken(text);
        if (code == otRParen) break;
        if (code != otSemicolon) Fail(1, ")");
      }
    }
  } else {
    s->PushBack();
  }
  if (function) {
    Expect(otColon, ":");
    int32_t kind = 0;
    std::string typeName;
    if (!ReadType(NextToken(text), text, kind, typeName)) Fail(1, "identifikátor typu");
    auto* f = static_cast<TFuncHeaderInfo*>(header);
    f->ResultKind = kind;
    f->ResultTypeName = typeName;
    header->Param(0)->Kind = kind;
    header->Param(0)->TypeName = typeName;
  }
  Expect(otSemicolon, ";");

  // Slots: the reference parameters first, then RESULT and the value parameters.
  int32_t calls = 0;
  // For a function with parameters (x: T; VAR y: T) the list is RESULT, x, y. The first pass gives
  // y slot 0 and makes calls 1; the second gives RESULT slot 1 and x slot 2. The run-time code
  // relies on this: slots below Calls are references, and the result is read at Calls.
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t i = 0; i < header->ParamCount(); ++i) {
      TVarCompileInfo* p = header->Param(i);
      if ((p->ByReference != 0) != (pass == 0)) continue;
      p->Slot = routine->AddVariable(p->Kind, p->TypeName);
      std::string upper;
      for (char c : p->VarName) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      scope->Names.push_back(upper);
      if (pass == 0) ++calls;
    }
  routine->Calls = calls;
  scope->Calls = calls;
  // RESULT has its slot now and leaves the header, which from here on lists only the declared
  // parameters. This comes before the body, where the routine may already be called.
  if (function) header->FreeElementAt(0);

  CompileRoutines(routine.get());
  if (NextToken(text) != otBEGIN) Fail(1, "BEGIN");
  GetCommandCompiler()->CompileStatements(routine.get(), otEND);
  PopScope();
  // Nested routines are known only inside this one.
  while (headers->GetCount() > headerCount) headers->FreeElementAt(headers->GetCount() - 1);
  output_ = routine.release();
}

// ---------------------------------------------------------------- TProgramCompiler

const TClassInfo& TProgramCompiler::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TProgramCompiler>(
      "TProgramCompiler", &TFuncDeclarationCompiler::StaticClass(), "OilComp");
  return info;
}

void TProgramCompiler::SetSource(const TStringList& lines) { GetPreCompiler()->SetSource(lines); }

TStringList& TProgramCompiler::GetSource() { return GetPreCompiler()->GetSource(); }

TOilProgram* TProgramCompiler::TakeProgram() { return static_cast<TOilProgram*>(TakeOutput()); }

// Compiles a whole program and leaves it for TakeProgram. Scopes, headers and depth are reset
// first, so nothing from an earlier compilation carries over.
void TProgramCompiler::Execute() {
  // A program left by an earlier run that nobody took is freed.
  delete static_cast<TOilProgram*>(TakeOutput());
  GetHeaders()->FreeAll();
  GetScopes()->FreeAll();
  TPreCompiler* s = GetPreCompiler();
  s->Depth = 0;
  try {
    std::string text;
    if (NextToken(text) != otPROGRAM) Fail(1, "PROGRAM");
    auto program = std::make_unique<TOilProgram>();
    std::string name;
    if (NextToken(name) != otIdentifier) Fail(1, "jméno programu");
    program->SetName(name);
    s->BeginProgress("Compiling: " + name, 0, s->GetSource().Count());
    Expect(otSemicolon, ";");
    auto* scope = new TBlockInfo;
    scope->Block = program.get();
    PushScope(scope);
    // The names below must stay in step with these variables, and both with TOilProgram::Run,
    // which fills positions 0, 1 and 2 in this order.
    program->AddVariable(6, "TELEMENT");
    program->AddVariable(6, "TTOOL");
    program->AddVariable(6, "TELEMENT");
    scope->Names = {"WORLD", "MAINTOOL", "ACTIVEELEMENT"};
    CompileRoutines(program.get());
    if (NextToken(text) != otBEGIN) Fail(1, "BEGIN");
    GetCommandCompiler()->CompileStatements(program.get(), otEND);
    // The full stop is tested as a character before it is read as a token; after it nothing but
    // the end of the source may follow.
    if (PeekChar() != '.') FailHere(".");
    NextToken(text);
    if (NextToken(text) != otEndOfSource) Fail(1, "konec souboru");
    PopScope();
    output_ = program.release();
  } catch (...) {
    // An unfinished program was freed while the exception left the try block, so scopes and
    // headers that still point into it must go before the error is passed on.
    output_ = nullptr;
    GetHeaders()->FreeAll();
    GetScopes()->FreeAll();
    throw;
  }
}

void RegisterOilCompilerClasses() {
  for (const TClassInfo* c :
       {&TPreCompiler::StaticClass(), &TBlockInfo::StaticClass(), &TProcInfo::StaticClass(),
        &TVarCompileInfo::StaticClass(), &TProcHeaderInfo::StaticClass(), &TFuncHeaderInfo::StaticClass(),
        &TCompiler::StaticClass(), &TWithExprCompiler::StaticClass(), &TLineCompiler::StaticClass(),
        &TForCompiler::StaticClass(), &TIfCompiler::StaticClass(), &TWhileCompiler::StaticClass(),
        &TRepeatCompiler::StaticClass(), &TCaseCompiler::StaticClass(), &TTryCompiler::StaticClass(),
        &TBeginCompiler::StaticClass(), &TOtherCompiler::StaticClass(), &TCommandCompiler::StaticClass(),
        &TFuncDeclarationCompiler::StaticClass(), &TProgramCompiler::StaticClass(),
        &TExpressionCompiler::StaticClass(), &TSimpleExpCompiler::StaticClass(), &TTermCompiler::StaticClass(),
        &TFactorCompiler::StaticClass(), &TPathCompiler::StaticClass(), &TToolCompiler::StaticClass(),
        &TFuncCallerCompiler::StaticClass()})
    RegisterElementClass(*c);
}
