/*
 * Compiles OIL expressions by recursive descent, with one compiler for each level of precedence:
 * relations, additions, multiplications, factors. Each level runs the one below for its operands,
 * joins them into operator nodes and pushes back the first token it cannot use, so the level above
 * finds it again. Names, steps along elements, tool calls and routine calls are handled by further
 * compilers that a factor reaches through the path compiler, and these come back to expressions
 * for their arguments. Kinds are checked as soon as a node has its operands, so an error is
 * reported close to its place.
 */
#include "scripting/OilExpressionCompilers.h"

#include "OilLiterals.h"

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "scripting/OilErrors.h"
#include "scripting/OilProgram.h"
#include "scripting/OilVariables.h"

namespace {

using Node = std::unique_ptr<TOilOperator>;

// The node belongs to the result from here on. The cast is unchecked, so only the output of a
// compiler that makes operator nodes may come in.
Node Take(TElement* e) { return Node(static_cast<TOilOperator*>(e)); }

// A two-operand node of the operator Code; nil when Code is none of Codes.
TOilTwoPtrOperator* NewRelation(uint8_t code) {
  switch (code) {
    case otEqual: return new TOilRovno;
    case otLess: return new TOilMensi;
    case otGreater: return new TOilVetsi;
    case otLessEqual: return new TOilMensiRovno;
    case otGreaterEqual: return new TOilVetsiRovno;
    case otNotEqual: return new TOilRuzne;
    default: return nullptr;
  }
}

// OR stands on the level of plus and minus, so "a OR b + c" is read as "(a OR b) + c".
TOilTwoPtrOperator* NewAdding(uint8_t code) {
  switch (code) {
    case otOR: return new TOilOr;
    case otPlus: return new TOilPlus;
    case otMinus: return new TOilMinus;
    default: return nullptr;
  }
}

// AND binds as tightly as a multiplication, above the relations. "a < b AND c < d" is thus read as
// "a < (b AND c)" with the second "<" left over, so the comparisons need parentheses.
TOilTwoPtrOperator* NewMultiplying(uint8_t code) {
  switch (code) {
    case otAND: return new TOilAnd;
    case otMOD: return new TOilMod;
    case otDIV: return new TOilDiv;
    case otStar: return new TOilKrat;
    case otSlash: return new TOilDeleno;
    default: return nullptr;
  }
}

bool IsStep(uint8_t code) {
  return code == otDot || code == otLBracket || code == otElementDivider || code == otOwnerDivider ||
         code == otOwnerBracket;
}

}  // namespace

// An integer literal's value; not ok outside the 32-bit range.
int32_t OilIntegerLiteral(const std::string& text, bool& ok) {
  // The range is tested on the double, before the cast, which would be undefined outside it.
  // 2147483647 passes, while 2147483648 gives 0 with ok false, so the result means nothing until
  // ok has been looked at.
  double v = std::trunc(StrToFloatLenient(text));
  ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
  return ok ? static_cast<int32_t>(v) : 0;
}

// ---------------------------------------------------------------- TExpressionCompiler

const TClassInfo& TExpressionCompiler::StaticClass() {
  return rtl::PlainClassInfo<TExpressionCompiler>("TExpressionCompiler", TCompiler::StaticClass(), "OilComp");
}

TSimpleExpCompiler* TExpressionCompiler::GetSimpleExpCompiler() { return Sub(simple_); }
void TExpressionCompiler::SetSimpleExpCompiler(TSimpleExpCompiler* c) { ReplaceSub(simple_, c); }

// Takes one relation at most: in "a < b < c" the second "<" is left for the caller, which has to
// make sense of it.
void TExpressionCompiler::Execute() {
  output_ = nullptr;
  Node result = Take(Run(GetSimpleExpCompiler()));
  std::string text;
  uint8_t code = NextToken(text);
  if (TOilTwoPtrOperator* relation = NewRelation(code)) {
    // The new node is owned before its second operand is compiled, so an error in there frees the
    // node. The loops for additions and multiplications do the same.
    Node node(relation);
    relation->SetOperand(result.release());
    relation->SetOperand2(static_cast<TOilOperator*>(Run(GetSimpleExpCompiler())));
    if (!relation->TypeCheck()) Fail(8);
    result = std::move(node);
  } else {
    // The token belongs to whoever called, for instance a closing parenthesis or a comma between
    // arguments.
    GetPreCompiler()->PushBack();
  }
  output_ = result.release();
}

// ---------------------------------------------------------------- TSimpleExpCompiler

const TClassInfo& TSimpleExpCompiler::StaticClass() {
  return rtl::PlainClassInfo<TSimpleExpCompiler>("TSimpleExpCompiler", TCompiler::StaticClass(), "OilComp");
}

TTermCompiler* TSimpleExpCompiler::GetTermCompiler() { return Sub(term_); }
void TSimpleExpCompiler::SetTermCompiler(TTermCompiler* c) { ReplaceSub(term_, c); }

// A leading minus negates the first term only, so -2 + 3 is 1.
void TSimpleExpCompiler::Execute() {
  output_ = nullptr;
  std::string text;
  uint8_t code = NextToken(text);
  bool negative = code == otMinus;
  // Only a sign is consumed here; another token is already the start of the first term.
  if (code != otPlus && code != otMinus) GetPreCompiler()->PushBack();
  Node result = Take(Run(GetTermCompiler()));
  // The minus is put around the finished term, so in "-2 * 3" the product is negated.
  if (negative) {
    auto* minus = new TOilUnMinus;
    minus->SetOperand(result.release());
    result.reset(minus);
    if (!minus->TypeCheck()) Fail(8);
  }
  // The node made so far becomes the left operand of the next one, which groups from the left: 7 -
  // 2 - 1 is (7 - 2) - 1, that is 4.
  for (;;) {
    code = NextToken(text);
    TOilTwoPtrOperator* op = NewAdding(code);
    if (!op) {
      GetPreCompiler()->PushBack();
      break;
    }
    Node node(op);
    op->SetOperand(result.release());
    op->SetOperand2(static_cast<TOilOperator*>(Run(GetTermCompiler())));
    if (!op->TypeCheck()) Fail(8);
    result = std::move(node);
  }
  output_ = result.release();
}

// ---------------------------------------------------------------- TTermCompiler

const TClassInfo& TTermCompiler::StaticClass() {
  return rtl::PlainClassInfo<TTermCompiler>("TTermCompiler", TCompiler::StaticClass(), "OilComp");
}

TFactorCompiler* TTermCompiler::GetFactorCompiler() { return Sub(factor_); }
void TTermCompiler::SetFactorCompiler(TFactorCompiler* c) { ReplaceSub(factor_, c); }

// Groups from the left in the same way as additions: 12 / 3 * 2 is (12 / 3) * 2, that is 8.
void TTermCompiler::Execute() {
  output_ = nullptr;
  Node result = Take(Run(GetFactorCompiler()));
  std::string text;
  for (;;) {
    TOilTwoPtrOperator* op = NewMultiplying(NextToken(text));
    if (!op) {
      GetPreCompiler()->PushBack();
      break;
    }
    Node node(op);
    op->SetOperand(result.release());
    op->SetOperand2(static_cast<TOilOperator*>(Run(GetFactorCompiler())));
    if (!op->TypeCheck()) Fail(8);
    result = std::move(node);
  }
  output_ = result.release();
}

// ---------------------------------------------------------------- TFactorCompiler

const TClassInfo& TFactorCompiler::StaticClass() {
  return rtl::PlainClassInfo<TFactorCompiler>("TFactorCompiler", TCompiler::StaticClass(), "OilComp");
}

TExpressionCompiler* TFactorCompiler::GetExpressionCompiler() { return Sub(expression_); }
void TFactorCompiler::SetExpressionCompiler(TExpressionCompiler* c) { ReplaceSub(expression_, c); }
TPathCompiler* TFactorCompiler::GetPathCompiler() { return Sub(path_); }
void TFactorCompiler::SetPathCompiler(TPathCompiler* c) { ReplaceSub(path_, c); }

void TFactorCompiler::Execute() {
  output_ = nullptr;
  // NOT and parentheses both lead back into this method, so counting here bounds the recursion.
  Nesting nesting(this);
  std::string text;
  uint8_t code = NextToken(text);
  Node result;
  switch (code) {
    case otNOT: {
      auto* n = new TOilNot;
      result.reset(n);
      // Runs this same object again for the operand. That works because the unfinished node is in
      // a local variable and output_ is set only at the end, after the inner run has had its
      // output taken. NOT covers one factor: "NOT a = b" is "(NOT a) = b".
      n->SetOperand(static_cast<TOilOperator*>(Run(this)));
      if (!n->TypeCheck()) Fail(8);
      break;
    }
    case otNIL: case otDot: case otLBracket: case otElementDivider: case otOwnerDivider: case otIdentifier:
      // The path compiler decides by the first token itself, so it must be able to read it again.
      GetPreCompiler()->PushBack();
      result = Take(Run(GetPathCompiler()));
      break;
    case otTRUE: case otFALSE:
      result.reset(new TOilConst(new TBooleanElement(code == otTRUE)));
      break;
    case otLParen:
      result = Take(Run(GetExpressionCompiler()));
      Expect(otRParen, ")");
      break;
    case otFloatLiteral:
      result.reset(new TOilConst(new TFloatElement(StrToFloatLenient(text))));
      break;
    case otIntegerLiteral: {
      bool ok = false;
      int32_t v = OilIntegerLiteral(text, ok);
      // A literal outside the 32-bit range is an error here, not turned into a float.
      if (!ok) Fail(1, "celé číslo");
      result.reset(new TOilConst(new TIntegerElement(v)));
      break;
    }
    case otStringLiteral: {
      // 'a' is a char; '' is the empty string (a char cannot be empty).
      std::string inner = OilUnquote(text);
      // The opening sign matters as well as the length: a single character not opened by an
      // apostrophe stays a string, and so does 'ab'.
      if (text[0] == '\'' && inner.size() == 1)
        result.reset(new TOilConst(new TCharElement(inner[0])));
      else
        result.reset(new TOilConst(new TStringElement(inner)));
      break;
    }
    default:
      Fail(3);
  }
  output_ = result.release();
}

// ---------------------------------------------------------------- TPathCompiler

const TClassInfo& TPathCompiler::StaticClass() {
  return rtl::PlainClassInfo<TPathCompiler>("TPathCompiler", TCompiler::StaticClass(), "OilComp");
}

TToolCompiler* TPathCompiler::GetToolCompiler() { return Sub(tool_); }
void TPathCompiler::SetToolCompiler(TToolCompiler* c) { ReplaceSub(tool_, c); }
TFuncCallerCompiler* TPathCompiler::GetFuncCallerCompiler() { return Sub(caller_); }
void TPathCompiler::SetFuncCallerCompiler(TFuncCallerCompiler* c) { ReplaceSub(caller_, c); }
TTermCompiler* TPathCompiler::GetTermCompiler() { return Sub(term_); }
void TPathCompiler::SetTermCompiler(TTermCompiler* c) { ReplaceSub(term_, c); }

// ACTIVEELEMENT, variable 2 of the program's scope.
TOilOperator* TPathCompiler::ActiveElement() { return new TNormalVariable(ScopeAt(0)->Block, 2); }

// The tool named at the scanner, called with Input (taken over) as its input.
TOilOperator* TPathCompiler::ToolCall(TOilOperator* input) {
  // The input is owned at once, so it is freed when the tool's name or arguments do not compile.
  Node in(input);
  auto* tool = static_cast<TToolOperator*>(Run(GetToolCompiler()));
  tool->SetOperand(in.release());
  return tool;
}

// The step token has been read already. The path is taken over and becomes the operand of the
// returned node; when the step fails, the path is freed.
TOilOperator* TPathCompiler::Step(uint8_t code, TOilOperator* path) {
  Node in(path);
  TPreCompiler* s = GetPreCompiler();
  if (code == otLBracket || code == otOwnerBracket) {
    Node node(code == otLBracket ? new TElementByNumberOperator : new TOwnerByNumberOperator);
    // One cast serves both classes, so TOwnerByNumberOperator has to stay derived from
    // TElementByNumberOperator.
    auto* step = static_cast<TElementByNumberOperator*>(node.get());
    step->SetOperand(in.release());
    // The index is a term, not a full expression: [i * 2] is accepted, but [i + 1] stops at the
    // plus sign, where "]" is expected, and has to be written [(i + 1)].
    auto* index = static_cast<TOilOperator*>(Run(GetTermCompiler()));
    step->SetPositionIndex(index);
    // The index is tested after the step node has received it, so the step node is there to
    // release on failure. Kinds 5 and 2 can serve as an index.
    if (!OilCanGive(index, 5) && !OilCanGive(index, 2)) Fail(8);
    Expect(otRBracket, "]");
    return node.release();
  }
  // The name must follow the step token directly.
  const int32_t line = s->GetLine(), pos = s->Pos;
  std::string name;
  uint8_t t = NextToken(name);
  if (t == otStringLiteral) name = OilUnquote(name);
  // The start of the name is compared with the place where reading stood after the step token, so
  // a blank between the two, as in "a. b", is an error. An empty quoted name is refused too.
  if ((t != otIdentifier && t != otStringLiteral) || name.empty() || s->RealLine != line || s->RealPos != pos)
    FailAt(1, line, pos, code == otDot ? "název property" : "jméno prvku");
  if (code == otDot) {
    // A bracket after the name makes it a tool, with the path so far as its input. The name is
    // pushed back because the tool compiler reads it itself.
    if (PeekChar() == '(') {
      s->PushBack();
      return ToolCall(in.release());
    }
    return new TPropVariable(in.release(), name);
  }
  // The two bracket forms and the dot have been dealt with above, so only the two dividers are
  // left.
  if (code == otOwnerDivider) return new TOwnerOperator(in.release(), name);
  return new TElementOperator(in.release(), name);
}

// Compiles the start of a path and then appends steps for as long as they follow. A path that
// opens with a step, a tool or an unknown name starts from the active element.
void TPathCompiler::Execute() {
  output_ = nullptr;
  TPreCompiler* s = GetPreCompiler();
  std::string text;
  uint8_t code = NextToken(text);
  Node path;
  // Stays false while the path is only NIL or a bare variable, whose kind has still to be checked
  // before the first step.
  bool stepped = false;
  if (code == otNIL) {
    path.reset(new TOilConst(new TPointerElement(nullptr)));
  } else if (IsStep(code)) {
    path.reset(Step(code, ActiveElement()));
    stepped = true;
  } else if (code == otIdentifier) {
    if (PeekChar() == '(') {
      s->PushBack();
      // A declared routine comes before a tool of the same name.
      if (IsRoutineName(text)) path = Take(Run(GetFuncCallerCompiler()));
      else path.reset(ToolCall(ActiveElement()));
      stepped = true;
    } else {
      TVariable* variable = nullptr;
      if (FindVariable(text, variable)) {
        path.reset(variable);
      } else {
        // An identifier that is no variable is not an error here: it is taken as a property of the
        // active element.
        path.reset(new TPropVariable(ActiveElement(), text));
        stepped = true;
      }
    }
  } else {
    Fail(3);
  }
  for (;;) {
    char c = PeekChar();
    // Peeking first avoids reading a token that cannot be a step. The dividers come from the
    // scanner's settings, and only their first character is compared.
    if (c == '\0' || (c != '.' && c != '[' && c != s->GetElementDivider()[0] && c != s->GetOwnerDivider()[0])) break;
    code = NextToken(text);
    // The character alone does not settle it, since the scanner may make another token of it; such
    // a token goes back to the caller.
    if (!IsStep(code)) {
      s->PushBack();
      break;
    }
    // Only something that can give kind 6, an element, can be stepped into. The check is made
    // once, for the start of the path.
    if (!stepped && !OilCanGive(path.get(), 6)) Fail(9);
    stepped = true;
    // The path is released into Step, which owns it from then on, so a failing step does not free
    // it twice.
    path.reset(Step(code, path.release()));
  }
  output_ = path.release();
}

// ---------------------------------------------------------------- TToolCompiler

const TClassInfo& TToolCompiler::StaticClass() {
  return rtl::PlainClassInfo<TToolCompiler>("TToolCompiler", TWithExprCompiler::StaticClass(), "OilComp");
}

// Compiles a tool's name and its bracketed inputs, each given by position or as "property:
// expression". The node leaves without its operand; ToolCall adds that afterwards.
void TToolCompiler::Execute() {
  output_ = nullptr;
  TPreCompiler* s = GetPreCompiler();
  std::string name;
  uint8_t code = NextToken(name);
  if (code == otStringLiteral) {
    name = OilUnquote(name);
    if (name.empty()) Fail(1, "název nástoje");
  } else if (code != otIdentifier) {
    Fail(3);
  }
  const TClassInfo* cls = nullptr;
  if (!FindToolClass(name, cls)) Fail(13);
  auto node = std::make_unique<TToolOperator>();
  node->ToolClass = cls;
  // No token has been read for the missing bracket, so the error uses the reading position, not
  // the last token.
  if (PeekChar() != '(') FailHere("(");
  std::string text;
  NextToken(text);
  if (NextToken(text) != otRParen) {
    s->PushBack();
    TNerionClass properties(*cls);
    // Holds property indexes, not names, so a property given once by position and once by name is
    // caught as a duplicate.
    std::set<int32_t> given;
    for (int32_t positional = 0;;) {
      code = NextToken(text);
      const int32_t line = s->RealLine, pos = s->RealPos;
      if (code == otColon) Fail(1, "název property");
      std::string property;
      bool named = false;
      if (code == otIdentifier) {
        // An identifier is a property name only when a colon follows. Otherwise two tokens have
        // been read, and the scanner is set back to the start of the first so that the expression
        // gets both.
        std::string after;
        if (NextToken(after) == otColon) {
          named = true;
          property = text;
        } else {
          GoBack(line, pos);
        }
      } else {
        s->PushBack();
      }
      if (!named) {
        // An instance is created only to ask for the name of the positional input. If it is not a
        // TTool, the name stays empty and error 14 follows.
        std::unique_ptr<TObject> temporary(cls->Create());
        if (auto* tool = dynamic_cast<TTool*>(temporary.get())) property = tool->GetParamName(positional);
        // Named inputs do not advance the count: in (a, X: b, c) the expression a has position 0
        // and c position 1.
        ++positional;
      }
      int32_t index = property.empty() ? -1 : properties.IndexOfProp(property);
      // Reported at the start of the input, since the scanner may have moved on in the meantime.
      if (index < 0) FailAt(14, line, pos);
      if (!given.insert(index).second) FailAt(12, line, pos);
      // Inputs carry the property number counted from 1, so index 0 is stored as 1.
      node->AddInput(new TToolInputInfo(index + 1, CompileExpression()));
      code = NextToken(text);
      if (code == otRParen) break;
      if (code != otComma) Fail(1, ",");
    }
  }
  output_ = node.release();
}

// ---------------------------------------------------------------- TFuncCallerCompiler

const TClassInfo& TFuncCallerCompiler::StaticClass() {
  return rtl::PlainClassInfo<TFuncCallerCompiler>("TFuncCallerCompiler", TWithExprCompiler::StaticClass(), "OilComp");
}

namespace {

// May a variable of kind Kind (class TypeName) stand for a reference parameter?
bool ReferenceSuits(const TVarCompileInfo& param, int32_t kind, const std::string& typeName) {
  // A reference is stricter than a value: a kind 2 variable suits none of the parameters, though a
  // value of kind 2 is accepted for kinds 3 and 5.
  switch (param.Kind) {
    case 0: return kind == 0;
    case 1: return kind == 1;
    case 3: return kind == 3 || kind == 5;
    case 4: return kind == 4 || kind == 1;
    case 5: return kind == 5;
    case 6: {
      if (kind != 6) return false;
      // Both class names are looked up again; if one is unknown, the variable does not suit.
      const TClassInfo* of = FindElementClass(typeName);
      const TClassInfo* wanted = FindElementClass(param.TypeName);
      return of && wanted && of->InheritsFrom(*wanted);
    }
    default: return false;
  }
}

// Can the argument give what a value parameter takes?
bool ValueSuits(const TVarCompileInfo& param, TOilOperator* argument) {
  // For an element only kind 6 is tested, not the class, unlike for a reference.
  auto can = [argument](int32_t k) { return OilCanGive(argument, k); };
  switch (param.Kind) {
    case 0: return can(0);
    case 1: return can(1);
    case 3: return can(3) || can(5) || can(2);
    case 4: return can(4) || can(1);
    case 5: return can(5) || can(2);
    case 6: return can(6);
    default: return false;
  }
}

}  // namespace

// Compiles a call by walking the parameters of the routine's header, so the number of arguments
// must match exactly: one too few fails at the expected comma, one too many at the expected
// closing parenthesis.
void TFuncCallerCompiler::Execute() {
  output_ = nullptr;
  std::string name;
  if (NextToken(name) != otIdentifier) Fail(1, "identifikátor procedury");
  TProcHeaderInfo* header = FindHeader(name);
  if (!header) Fail(15);
  if (PeekChar() != '(') FailHere("(");
  std::string text;
  NextToken(text);
  auto call = std::make_unique<TProcCaller>(header->Routine);
  for (int32_t i = 0; i < header->ParamCount(); ++i) {
    TVarCompileInfo& param = *header->Param(i);
    if (i > 0 && NextToken(text) != otComma) Fail(1, ",");
    if (param.ByReference) {
      TVariable* variable = nullptr;
      // A reference parameter takes a bare variable name only; a literal or a longer path has no
      // variable to refer to. FindVariable creates the node that the argument then refers to.
      if (NextToken(text) != otIdentifier || !FindVariable(text, variable)) Fail(1, "proměnnou");
      auto argument = std::make_unique<TParametr>();
      // The slot comes from the parameter's own record rather than from the loop counter.
      argument->Slot = param.Slot;
      argument->SetVariableReference(variable);
      if (!ReferenceSuits(param, variable->GetVarType(), variable->GetTypeName())) Fail(8);
      call->AddArgument(argument.release());
    } else {
      auto argument = std::make_unique<TParametr>(param.Slot, CompileExpression());
      // The kind is checked before the argument joins the call, so a call node never holds an
      // argument that does not suit.
      if (!ValueSuits(param, argument->GetExpression())) Fail(8);
      call->AddArgument(argument.release());
    }
  }
  if (NextToken(text) != otRParen) Fail(1, ")");
  output_ = call.release();
}
