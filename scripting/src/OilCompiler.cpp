/*
 * Common ground of the OIL compilers: the scanner, the stack of scopes and the list of routine
 * headers, with name lookup, error reporting and kind checks on top of them. A compiler creates
 * these three parts when first asked for them and then owns them, or borrows them from another one
 * through Share, so that a family of sub-compilers reads one text and sees the same names. Run
 * executes a sub-compiler and takes its result out. Errors leave as TCompilerError with a line and
 * a position.
 */
#include "scripting/OilCompiler.h"

#include "framework/Utilities.h"

#include <cctype>
#include <memory>

#include "framework/NerionClasses.h"
#include "framework/TextFunctions.h"
#include "scripting/OilErrors.h"
#include "scripting/OilExpressionCompilers.h"
#include "scripting/OilProgram.h"
#include "scripting/OilVariables.h"

namespace {

// Deeper nesting of statements and parentheses than any program needs; the
// compilers recurse once per level.
constexpr int32_t kMaxNesting = 200;


// The kinds are copied out between the begin and the end of the check. Entry 7 acts as a wildcard:
// when it is set, the node counts as able to give each kind.
TOilKinds KindsOf(TOilOperator* node) {
  node->BeginTypeCheck();
  TOilKinds k = *node->GetKinds();
  node->EndTypeCheck();
  if (k[7]) k.fill(true);
  return k;
}

}  // namespace

// ---------------------------------------------------------------- records

const TClassInfo& TBlockInfo::StaticClass() {
  return rtl::PlainClassInfo<TBlockInfo>("TBlockInfo", TOwnerEntity::StaticClass(), "OilComp");
}

// Searches from the end, so of two equal names the later one wins. Names must hold upper-case
// text, since only the name asked for is converted; -1 means not found.
int32_t TBlockInfo::IndexOfName(const std::string& name) const {
  std::string upper = UpperCaseAscii(name);
  for (int32_t i = static_cast<int32_t>(Names.size()) - 1; i >= 0; --i)
    if (Names[static_cast<size_t>(i)] == upper) return i;
  return -1;
}

const TClassInfo& TProcInfo::StaticClass() {
  return rtl::PlainClassInfo<TProcInfo>("TProcInfo", TBlockInfo::StaticClass(), "OilComp");
}

const TClassInfo& TVarCompileInfo::StaticClass() {
  return rtl::PlainClassInfo<TVarCompileInfo>("TVarCompileInfo", TElement::StaticClass(), "OilComp");
}

const TClassInfo& TProcHeaderInfo::StaticClass() {
  return rtl::PlainClassInfo<TProcHeaderInfo>("TProcHeaderInfo", TEntity::StaticClass(), "OilComp");
}

const TClassInfo& TFuncHeaderInfo::StaticClass() {
  return rtl::PlainClassInfo<TFuncHeaderInfo>("TFuncHeaderInfo", TProcHeaderInfo::StaticClass(), "OilComp");
}

// ---------------------------------------------------------------- TCompiler

const TClassInfo& TCompiler::StaticClass() {
  return rtl::PlainClassInfo<TCompiler>("TCompiler", TTechnology::StaticClass(), "OilComp");
}

TCompiler::~TCompiler() {
  // The sub-compilers go first: they only refer to the shared parts.
  if (TTools* tools = ToolsIfAny()) FreeElement(tools);
  // The end of the progress is delivered while the scanner, its sender, still lives.
  if (ownsScanner_ && scanner_ && scanner_->InProgress) scanner_->EndProgress();
  // Only parts created here are deleted; borrowed ones belong to the compiler that lent them.
  if (ownsScanner_) delete scanner_;
  if (ownsScopes_) delete scopes_;
  if (ownsHeaders_) delete headers_;
}

// Setting the same list again changes nothing, ownership included. Another list is only borrowed,
// and an own one is freed first, so pointers to its headers end here. SetScopes and SetPreCompiler
// keep the same rule.
void TCompiler::SetHeaders(TOwnerEntity* headers) {
  if (headers == headers_) return;
  if (ownsHeaders_) delete headers_;
  headers_ = headers;
  ownsHeaders_ = false;
}

TOwnerEntity* TCompiler::GetHeaders() {
  if (!headers_) {
    headers_ = new TOwnerEntity;
    ownsHeaders_ = true;
  }
  return headers_;
}

void TCompiler::SetScopes(TOwnerEntity* scopes) {
  if (scopes == scopes_) return;
  if (ownsScopes_) delete scopes_;
  scopes_ = scopes;
  ownsScopes_ = false;
}

TOwnerEntity* TCompiler::GetScopes() {
  if (!scopes_) {
    scopes_ = new TOwnerEntity;
    ownsScopes_ = true;
  }
  return scopes_;
}

// The last scope on the stack is the innermost; null when there is none.
TBlockInfo* TCompiler::CurrentScope() {
  TOwnerEntity* s = GetScopes();
  return s->GetCount() > 0 ? static_cast<TBlockInfo*>(s->GetElement(s->GetCount() - 1)) : nullptr;
}

void TCompiler::PushScope(TBlockInfo* scope) { GetScopes()->SetNextElement(scope); }

// Index 0 is the outermost scope; an index out of range gives null.
TBlockInfo* TCompiler::ScopeAt(int32_t i) {
  TOwnerEntity* s = GetScopes();
  return i >= 0 && i < s->GetCount() ? static_cast<TBlockInfo*>(s->GetElement(i)) : nullptr;
}

// Replaces one scope in place, freeing the old one, so the scopes above it keep their indexes.
// With an index out of range nothing happens and the new scope is not taken over.
void TCompiler::PutScope(int32_t i, TBlockInfo* scope) {
  TOwnerEntity* s = GetScopes();
  if (i < 0 || i >= s->GetCount()) return;
  s->FreeElementAt(i);
  s->InsertElement(i, scope);
}

// Frees the scope record as well, so pointers got from CurrentScope must not be used afterwards.
// On an empty stack it does nothing.
void TCompiler::PopScope() {
  TOwnerEntity* s = GetScopes();
  if (s->GetCount() > 0) s->FreeElementAt(s->GetCount() - 1);
}

TPreCompiler* TCompiler::GetPreCompiler() {
  if (!scanner_) {
    scanner_ = new TPreCompiler;
    ownsScanner_ = true;
  }
  return scanner_;
}

void TCompiler::SetPreCompiler(TPreCompiler* scanner) {
  if (scanner == scanner_) return;
  if (ownsScanner_) delete scanner_;
  scanner_ = scanner;
  ownsScanner_ = false;
}

uint8_t TCompiler::NextToken(std::string& text) { return GetPreCompiler()->NextToken(text); }

char TCompiler::PeekChar() { return GetPreCompiler()->PeekChar(); }

// Ignores the case of ASCII letters and looks at the newest header first; RoutineName has to be
// stored in upper case.
TProcHeaderInfo* TCompiler::FindHeader(const std::string& name) {
  std::string upper = UpperCaseAscii(name);
  TOwnerEntity* h = GetHeaders();
  for (int32_t i = h->GetCount() - 1; i >= 0; --i) {
    auto* header = static_cast<TProcHeaderInfo*>(h->GetElement(i));
    if (header->RoutineName == upper) return header;
  }
  return nullptr;
}

bool TCompiler::IsRoutineName(const std::string& name) { return FindHeader(name) != nullptr; }

// Functions have headers of a derived class, so finding a header is not enough. An unknown name
// gives false too.
bool TCompiler::IsProcedureName(const std::string& name) {
  TProcHeaderInfo* h = FindHeader(name);
  return h && !h->Is<TFuncHeaderInfo>();
}

// Searches from the innermost scope outwards, so an inner name hides an outer one. On success the
// caller takes over a newly created variable node; otherwise variable is null.
bool TCompiler::FindVariable(const std::string& name, TVariable*& variable) {
  variable = nullptr;
  TOwnerEntity* scopes = GetScopes();
  for (int32_t s = scopes->GetCount() - 1; s >= 0; --s) {
    auto* scope = static_cast<TBlockInfo*>(scopes->GetElement(s));
    int32_t i = scope->IndexOfName(name);
    if (i < 0) continue;
    // The first Calls names of a routine are reached through TCalledVariable: with Calls of 2,
    // indexes 0 and 1 are, and index 2 is a normal variable.
    auto* routine = dynamic_cast<TProcInfo*>(scope);
    if (routine && i < routine->Calls) variable = new TCalledVariable(scope->Block, i);
    else variable = new TNormalVariable(scope->Block, i);
    return true;
  }
  return false;
}

// Hands the result over and forgets it, so the compiler can be run again without holding on to a
// node it no longer owns.
TElement* TCompiler::TakeOutput() {
  TElement* e = output_;
  output_ = nullptr;
  return e;
}

// The getters create missing parts here first, and the setters mark them as borrowed in the
// sub-compiler. This compiler must therefore outlive the use of the sub-compiler.
void TCompiler::Share(TCompiler* sub) {
  sub->SetHeaders(GetHeaders());
  sub->SetScopes(GetScopes());
  sub->SetPreCompiler(GetPreCompiler());
  sub->SetDebugging(GetDebugging());
}

TElement* TCompiler::Run(TCompiler* sub) {
  sub->Execute();
  return sub->TakeOutput();
}

// Reports the start of the token read last, whereas FailHere reports the place where reading goes
// on, which fits errors found by peeking.
void TCompiler::Fail(int32_t code, const std::string& text) {
  TPreCompiler* s = GetPreCompiler();
  throw TCompilerError(code, s->RealLine, s->RealPos, text);
}

void TCompiler::FailAt(int32_t code, int32_t line, int32_t pos, const std::string& text) {
  throw TCompilerError(code, line, pos, text);
}

void TCompiler::FailHere(const std::string& what) {
  TPreCompiler* s = GetPreCompiler();
  throw TCompilerError(1, s->GetLine(), s->Pos, what);
}

void TCompiler::Expect(uint8_t code, const std::string& what) {
  std::string text;
  if (NextToken(text) != code) Fail(1, what);
}

// The pushed-back token has to be dropped, or the next read would return it instead of the text at
// the new place.
void TCompiler::GoBack(int32_t line, int32_t pos) {
  TPreCompiler* s = GetPreCompiler();
  s->SetLine(line);
  s->Pos = pos;
  s->ClearPushBack();
}

// False means that the token is not a type at all, while an identifier that names no element class
// fails at once. The kinds are the indexes used in TOilKinds, with 6 for elements.
bool TCompiler::ReadType(uint8_t code, const std::string& text, int32_t& kind, std::string& typeName) {
  switch (code) {
    case otINTEGER: kind = 5; break;
    case otFLOAT: kind = 3; break;
    case otCHAR: kind = 1; break;
    case otBOOLEAN: kind = 0; break;
    case otSTRING: kind = 4; break;
    case otIdentifier: {
      std::string name = text;
      EnsureTPrefix(name);
      if (!FindElementClass(name)) Fail(10);
      kind = 6;
      typeName = UpperCaseAscii(name);
      return true;
    }
    default: return false;
  }
  typeName = UpperCaseAscii(text);
  return true;
}

// The depth is counted in the shared scanner, so nesting through different sub-compilers adds up.
// The test comes before the increment because no destructor runs after a throwing constructor:
// level 200 passes and the next one fails with the count unchanged.
TCompiler::Nesting::Nesting(TCompiler* compiler) : scanner_(compiler->GetPreCompiler()) {
  if (scanner_->Depth >= kMaxNesting) compiler->Fail(3);
  ++scanner_->Depth;
}

TCompiler::Nesting::~Nesting() { --scanner_->Depth; }

// ---------------------------------------------------------------- TWithExprCompiler

const TClassInfo& TWithExprCompiler::StaticClass() {
  return rtl::PlainClassInfo<TWithExprCompiler>("TWithExprCompiler", TCompiler::StaticClass(), "OilComp");
}

TExpressionCompiler* TWithExprCompiler::GetExpressionCompiler() { return Sub(expression_); }
void TWithExprCompiler::SetExpressionCompiler(TExpressionCompiler* c) { ReplaceSub(expression_, c); }

TOilOperator* TWithExprCompiler::CompileExpression() {
  return static_cast<TOilOperator*>(Run(GetExpressionCompiler()));
}

// ---------------------------------------------------------------- kind checks

bool OilCanGive(TOilOperator* node, int32_t kind) { return node && KindsOf(node)[static_cast<size_t>(kind)]; }

// Besides equal kinds, a target of kind 3 takes 5 or 2, kind 5 takes 2 and kind 4 takes 1. So an
// integer fits a float variable and a char fits a string, but not the other way round. Both nodes
// must be non-null.
bool OilAssignable(TOilOperator* target, TOilOperator* source) {
  TOilKinds t = KindsOf(target), s = KindsOf(source);
  for (size_t k = 0; k <= 6; ++k)
    if (t[k] && s[k]) return true;
  return (t[3] && (s[5] || s[2])) || (t[5] && s[2]) || (t[4] && s[1]);
}
