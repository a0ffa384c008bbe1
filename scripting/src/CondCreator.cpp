/*
 * Turns the text of an expression into a tree of operators by recursive descent over pieces of the
 * text. Parse splits its text at the operator FindOperator picks, parses the pieces on both sides
 * and joins them under one node; a text with nothing to split goes to ParsePrimary, which calls
 * Parse again for brackets, signs and arguments. Positions count from 1 within the piece being
 * parsed, and 0 means that the text has ended. Execute starts the descent from Command and leaves
 * the tree as the output, which TCondCreator hangs under a TCondition. CreateCondition and
 * TestCondition wrap this for callers that only need a yes or no for an element.
 */
#include "scripting/CondCreator.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "rtl/Text.h"

using namespace syntax;

namespace {

// Runs `parse`; a syntax error found in it is moved by `shift` positions.
template <class F>
TOperator* Shifted(int shift, F parse) {
  // In "1 + ?" the right operand " ?" is parsed with a shift of 3, so the bad character at its
  // position 2 is reported at position 5 of the whole text.
  try {
    return parse();
  } catch (SyntaxExcept& e) {
    e.Position += shift;
    // Rethrows the same object, so the shifts of nested calls add up on the way out.
    throw;
  }
}

// Gives a new node that the caller owns, or null for a keyword that does not stand between two
// operands; Parse turns null into a syntax error. The three text tests share one class and differ
// only in the number passed to it.
TOperator* NewInfixOperator(int keyword) {
  switch (keyword) {
    case kwContainsText: return new TSubstrOperator(0);
    case kwStartsText: return new TSubstrOperator(1);
    case kwEndsText: return new TSubstrOperator(2);
    case kwAnd: return new TAndOperator;
    case kwOr: return new TOrOperator;
    case kwMod: return new TModOperator;
    case kwDiv: return new TDivOperator;
    case kwLess: return new TMensiOperator;
    case kwGreater: return new TVetsiOperator;
    case kwEqual: return new TRovnoOperator;
    case kwLessEqual: return new TMensiRovnoOperator;
    case kwGreaterEqual: return new TVetsiRovnoOperator;
    case kwNotEqual: return new TRuzneOperator;
    case kwPlus: return new TPlusOperator;
    case kwMinus: return new TMinusOperator;
    case kwTimes: return new TKratOperator;
    case kwSlash: return new TDelenoOperator;
    case kwIs: return new TIsOperator;
    default: return nullptr;
  }
}

// Functions, conversions and the three tests written with a bracket.
TOperator* NewBracketOperator(int keyword) {
  // Null is no error here: ParsePrimary then goes on to try NOT, NIL and plain names.
  switch (keyword) {
    case kwClass: return new TClassIsOperator;
    case kwAncestor: return new TIsAncestorOperator;
    case kwExistsProp: return new TPropExistsOperator;
    case kwRound: return new TRoundOperator;
    case kwTrunc: return new TTruncOperator;
    case kwCos: return new TCosOperator;
    case kwSin: return new TSinOperator;
    case kwArcTan: return new TArcTanOperator;
    case kwExp: return new TExpOperator;
    case kwFrac: return new TFracOperator;
    case kwLn: return new TLnOperator;
    case kwSqr: return new TSqrOperator;
    case kwSqrt: return new TSqrtOperator;
    case kwOdd: return new TOddOperator;
    case kwAbs: return new TAbsValOperator;
    case kwToBoolean: return new TNaBooleanOperator;
    case kwToChar: return new TNaCharOperator;
    case kwToByte: return new TNaByteOperator;
    case kwToFloat: return new TNaFloatOperator;
    case kwToString: return new TNaStringOperator;
    case kwToInteger: return new TNaIntegerOperator;
    default: return nullptr;
  }
}

// The value may be an element made for a literal or a variable element that ParsePrimary found by
// name, so a constant node does not always mean a literal in the text.
TOperator* NewConstant(TTypeElement* value) {
  auto* c = new TConstOperator;
  c->SetValue(value);
  return c;
}

// Digits and points with "." as the decimal point.
bool ConvertNumber(const std::string& digits, double& value) {
  // from_chars ignores the locale, and the fixed format takes no exponent. The test for the end
  // rejects a number read only in part: "1.2.3" stops after "1.2" and gives false.
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
  return ec == std::errc() && ptr == end;
}

// A number literal from pos on; `negate` for one written after a "-" sign.
TOperator* ParseNumber(const std::string& text, int pos, bool negate) {
  // Kept because ReadNumber moves pos: a bad value is reported at its first digit, but a stray
  // character after the number at the place where it stands.
  int start = pos;
  std::string digits;
  ReadNumber(text, pos, digits);
  if (!AtEnd(text, pos)) throw SyntaxExcept(kSyntaxErrorNumber, pos);
  double v = 0;
  if (!ConvertNumber(digits, v)) throw SyntaxExcept(kBadValue, start);
  // The sign is applied before the range test, so -2147483648 still becomes an integer while
  // 2147483648 without the sign becomes a float.
  if (negate) v = -v;
  // Whole values are integers; one beyond 32 bits stays a float.
  if (v == std::trunc(v) && v >= -2147483648.0 && v <= 2147483647.0)
    return NewConstant(new TIntegerElement(static_cast<int32_t>(v)));
  // 2.5 and 3000000000 end up here, whereas 2.0 has already left as the integer 2.
  return NewConstant(new TFloatElement(v));
}

}  // namespace

// ---------------------------------------------------------------- TExpressionCreator

const TClassInfo& TExpressionCreator::StaticClass() {
  // Vars and LocalVars are registered through their accessors because the members hold reference
  // numbers, not pointers.
  static const TClassInfo info = rtl::ClassBuilder<TExpressionCreator>("TExpressionCreator", &TTool::StaticClass(), "creacond")
      .field("Command", &TExpressionCreator::Command)
      .prop("Vars", &TExpressionCreator::GetVars, &TExpressionCreator::SetVars)
      .prop("LocalVars", &TExpressionCreator::GetLocalVars, &TExpressionCreator::SetLocalVars);
  return info;
}

// The number is looked up again at each call. The result is null when the number does not lead to
// a TEntity, so callers must test it as FindVariable does.
TEntity* TExpressionCreator::GetVars() { return dynamic_cast<TEntity*>(TObject::FromRefNumber(vars_)); }
TEntity* TExpressionCreator::GetLocalVars() { return dynamic_cast<TEntity*>(TObject::FromRefNumber(localVars_)); }

// A local variable hides one of the same name in Vars. The name must already be in upper case, and
// null means that neither entity has it.
TElement* TExpressionCreator::FindVariable(const std::string& upperName) {
  if (TEntity* local = GetLocalVars())
    if (TElement* v = local->FindByName(upperName)) return v;
  if (TEntity* vars = GetVars()) return vars->FindByName(upperName);
  return nullptr;
}

// Returns a tree that the caller owns, or throws SyntaxExcept with a position counted in the text
// passed in. Depth is checked before the recursion goes on, for brackets, for signs and for chains
// of operators, so a long input ends in kTooDeep rather than in an exhausted stack.
TOperator* TExpressionCreator::Parse(const std::string& text) {
  // The destructor lowers depth_ on exceptions too. Without it a creator used again after a syntax
  // error would start at a wrong depth and also miss the bracket check made only at depth 1.
  struct Level {
    int& depth;
    ~Level() { --depth; }
  } level{++depth_};
  if (depth_ > kMaxExpressionDepth) throw SyntaxExcept(kTooDeep, 1);
  // Brackets too deep are found at once, before each level scans the text.
  if (depth_ == 1)
    if (int at = BracketDeeperThan(text, kMaxExpressionDepth)) throw SyntaxExcept(kTooDeep, at);
  // Reached by a blank command and also by an empty pair of brackets, whose inner text is parsed
  // here.
  if (AtEnd(text, 1)) throw SyntaxExcept(kExpectExpression, 1);
  int pos = 1;
  std::string opText;
  int chain = 0;
  if (!FindOperator(text, pos, opText, &chain)) {
    // A run of signs and NOTs, each a level, is measured in one pass.
    if (depth_ + PrefixRun(text, 1) > kMaxExpressionDepth) throw SyntaxExcept(kTooDeep, 1);
    return ParsePrimary(text);
  }
  // Each operator of the chain is a level: the left part holds all the others.
  if (depth_ + chain > kMaxExpressionDepth) throw SyntaxExcept(kTooDeep, 1);

  // The operator may be written in either case; the keyword lookup gets it in upper case. After
  // FindOperator pos stands just behind the operator.
  std::string op = rtl::AnsiUpperCase(opText);
  int opLen = Len(op);
  // The operator ends the text, as in "a +", so the error points one past the last character.
  if (pos == 0) throw SyntaxExcept(kExpectExpression, Len(text) + 1);
  // The operator opens the text, as in "* 2", where pos is 2 and the length 1: there is no left
  // operand.
  if (pos - opLen == 1) throw SyntaxExcept(kExpectExpression, 1);
  // The node is held by the smart pointer while the operands are parsed, so a syntax error in one
  // of them frees it.
  std::unique_ptr<TOperator> node(NewInfixOperator(KeywordIndex(op)));
  if (!node) throw SyntaxExcept(kSyntaxError, pos - opLen);
  node->SetContextIndex(0);
  // For "a + b" pos is 4, so the left text is "a " and the right one " b". The left text starts
  // where the whole does and needs no shift; the right one is moved by 3.
  node->SetFirstOperand(Parse(text.substr(0, pos - opLen - 1)));
  node->SetSecondOperand(Shifted(pos - 1, [&] { return Parse(From(text, pos)); }));
  return node.release();
}

// Handles a text in which Parse found no operator to split at; its first non-blank character
// decides the form. Parse has already refused blank text, so there is such a character.
TOperator* TExpressionCreator::ParsePrimary(const std::string& text) {
  int pos = 1;
  SkipBlanks(text, pos);
  char c = At(text, pos);
  std::unique_ptr<TOperator> node;

  if (c == '\'') {
    std::string value;
    // ReadQuoted moves pos, and a missing closing quote is reported at the opening one. Unless
    // OpenQuote is Refused, an unclosed string is accepted with what was read.
    const int opening = pos;
    bool closed = false;
    ReadQuoted(text, pos, value, &closed);
    if (!closed && OpenQuote == TOpenQuote::Refused) throw SyntaxExcept(kExpectQuote, opening);
    if (!AtEnd(text, pos)) throw SyntaxExcept(kSyntaxError, pos);
    node.reset(NewConstant(new TStringElement(value)));
  } else if (c == '(') {
    // Brackets get no node of their own; the tree of the inner text takes their place.
    std::string inner;
    ReadBracket(text, pos, inner);
    node.reset(Shifted(1, [&] { return Parse(inner); }));
  } else if (c == '+') {
    // A plus sign leaves no node either. p only looks past the blanks to refuse a missing operand
    // or a quoted string, while parsing goes on right behind the sign.
    int after = pos + 1;
    int p = after;
    SkipBlanks(text, p);
    if (p == 0) throw SyntaxExcept(kExpectExpression, Len(text) + 1);
    if (At(text, p) == '\'') throw SyntaxExcept(kNoSense, p);
    node.reset(Shifted(after - 1, [&] { return Parse(From(text, after)); }));
  } else if (c == '-') {
    int p = pos + 1;
    SkipBlanks(text, p);
    if (p == 0) throw SyntaxExcept(kExpectExpression, Len(text) + 1);
    if (At(text, p) == '\'') throw SyntaxExcept(kNoSense, p);
    // A minus before a digit is folded into the constant; before other operands it becomes a
    // TUnMinusOperator node.
    if (IsDigit(At(text, p))) {
      node.reset(ParseNumber(text, p, true));
    } else {
      node.reset(new TUnMinusOperator);
      node->SetFirstOperand(Shifted(p - 1, [&] { return Parse(From(text, p)); }));
    }
  } else if (IsDigit(c)) {
    node.reset(ParseNumber(text, pos, false));
  } else if (IsLetter(c) || c == '_') {
    int start = pos;
    std::string word;
    ReadWord(text, pos, word);
    std::string upper = rtl::AnsiUpperCase(word);
    // Tested before the keywords and the lookup, so dotted names and WORLD are refused here
    // whatever they would mean elsewhere.
    if (Names == TExpressionNames::ViewOnly && (upper.find('.') != std::string::npos || upper == "WORLD"))
      throw SyntaxExcept(kExpectViewName, start);
    int keyword = KeywordIndex(upper);
    if (TOperator* op = NewBracketOperator(keyword)) {
      node.reset(op);
      // A word that ends the text leaves pos at 0; the missing bracket is then reported behind the
      // last character.
      int after = pos == 0 ? Len(text) + 1 : pos;
      if (At(text, after) != '(') throw SyntaxExcept(kExpectOpen, after);
      std::string inner;
      ReadBracket(text, pos, inner);
      if (!AtEnd(text, pos)) throw SyntaxExcept(kSyntaxError, pos);
      // The tests take the bracket's text as it stands, as a string.
      bool test = keyword == kwClass || keyword == kwAncestor || keyword == kwExistsProp;
      // The added quotes lead Parse into the string branch; without them a name in the bracket
      // would be taken for a variable or a property.
      node->SetFirstOperand(Parse(test ? "'" + inner + "'" : inner));
    } else if (keyword == kwNot) {
      node.reset(new TNotOperator);
      // No infix operator is left to split at, so the whole rest of the text is the operand.
      node->SetFirstOperand(Parse(From(text, pos)));
    } else if (keyword == kwNil) {
      node.reset(NewConstant(new TPointerElement(nullptr)));
    } else {
      if (!AtEnd(text, pos)) throw SyntaxExcept(kSyntaxError, pos);
      // With ViewOnly the variables are not searched at all, so a plain name is read as a
      // property. A variable that is not a TTypeElement is treated like one not found.
      auto* variable =
          Names == TExpressionNames::ViewOnly ? nullptr : dynamic_cast<TTypeElement*>(FindVariable(upper));
      if (variable) {
        node.reset(NewConstant(variable));
      } else {
        // An unknown name is no syntax error: it becomes a node that carries the path and both
        // variable entities.
        auto* read = new TReadPropOperator;
        node.reset(read);
        read->SetPath(upper);
        read->SetLocalVars(GetLocalVars());
        read->SetVars(GetVars());
      }
    }
  } else {
    throw SyntaxExcept(kBadCharacter, pos);
  }
  node->SetContextIndex(0);
  return node.release();
}

// The output is cleared first and set again only after a successful parse, so a syntax error or an
// empty command leaves it null.
void TExpressionCreator::Execute() {
  SetOutput(nullptr);
  if (Command.empty()) return;
  TOperator* root = Parse(Command);
  // The list is set on the root alone, once the tree is complete; Parse gives none to the inner
  // nodes.
  root->SetShortList(new TShortList);
  SetOutput(root);
}

// ---------------------------------------------------------------- TCondCreator

const TClassInfo& TCondCreator::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TCondCreator>("TCondCreator", &TExpressionCreator::StaticClass(), "creacond");
  return info;
}

// Unlike the base method, this one sets the output before parsing. An empty command therefore
// gives a condition without an operand, and after a syntax error the condition is still the
// output, where CreateCondition finds and deletes it.
void TCondCreator::Execute() {
  auto* condition = new TCondition;
  condition->SetName("Condition");
  SetOutput(condition);
  if (Command.empty()) return;
  condition->SetFirstOperand(Parse(Command));
  condition->SetShortList(new TShortList);
}

// The caller takes over the condition. A syntax error is passed on after the half-made condition
// has been deleted.
TCondition* CreateCondition(const std::string& text, TExpressionNames names, TOpenQuote openQuote) {
  TCondCreator creator;
  creator.Command = text;
  creator.Names = names;
  creator.OpenQuote = openQuote;
  try {
    creator.Execute();
  } catch (...) {
    // The condition without operand is nobody's: the caller gets the error only.
    delete creator.GetOutput();
    throw;
  }
  return static_cast<TCondition*>(creator.GetOutput());
}

// A missing condition lets each element pass.
bool TestCondition(TElement* view, TCondition* condition) {
  if (!condition) return true;
  // Index 0 is the context index Parse and ParsePrimary set on their nodes, so the expression is
  // evaluated against this element.
  condition->SetContext(0, view);
  return condition->IsTrue();
}
