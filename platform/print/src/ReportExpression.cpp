/*
 * Parses a small formula language into a tree and evaluates it against a snapshot of a data set's
 * row. Parsing happens once, in the Expression constructor, which throws on a wrong text; Evaluate
 * may then run for any number of rows. SUM works across rows: Accumulate adds one row to the
 * totals kept in the tree, Evaluate only reads them and Reset clears them. A result can be a
 * number, a text, empty or undefined, and undefined operands make the whole operation undefined.
 */
#include "ReportExpression.h"

#include <cctype>
#include <cmath>

#include "db/DataSet.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"

namespace print::report {

// Copies values and display texts, so the row can still be printed after the data set has moved
// on. The data set itself is only pointed to and must outlive the row, since IndexOf looks names
// up in it.
Row Row::Current(const db::TDataSet& dataSet) {
  Row row;
  row.dataSet = &dataSet;
  int n = dataSet.FieldCount();
  row.values.reserve(size_t(n));
  row.texts.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const db::TField& f = dataSet.Fields(i);
    row.values.push_back(f.Value());
    row.texts.push_back(f.AsString());
  }
  return row;
}

int Row::IndexOf(std::string_view field) const {
  if (!dataSet || values.empty()) return -1;
  const db::TField* f = dataSet->FindField(field);
  // The index is checked against the copied values as well, so callers can use any result that is
  // not negative directly.
  return f && f->Index() < int(values.size()) ? f->Index() : -1;
}

// Reduces the field types to what formulas know: true and false become 1 and 0, dates and times
// their numeric value. Null and an unknown field both give an empty value, not an error.
Value Row::FieldValue(std::string_view field) const {
  int i = IndexOf(field);
  if (i < 0) return {};
  const db::Value& v = values[size_t(i)];
  switch (v.kind()) {
    case db::Value::Kind::Null:
      return {};
    case db::Value::Kind::Text:
    case db::Value::Kind::Bytes:
      return Value::Str(v.AsText());
    case db::Value::Kind::Boolean:
      return Value::Num(v.AsBoolean() ? 1 : 0);
    case db::Value::Kind::Date:
    case db::Value::Kind::Time:
    case db::Value::Kind::DateTime:
      return Value::Num(v.AsDateTime());
    default:
      return Value::Num(v.AsFloat());
  }
}

struct Node {
  enum class Op { Number, Text, Field, Add, Sub, Mul, Div, Neg, Str, Sum };
  Op op = Op::Number;
  double number = 0;
  std::string text;  // a text constant or a field name
  // Neg, Str and Sum use only `a`; constants and fields have neither child.
  std::unique_ptr<Node> a, b;
  // SUM: the running total and whether a row gave a number.
  double total = 0;
};

namespace {

// Never returns, which lets the parser end a branch with this call in place of a result.
[[noreturn]] void Fail(std::string_view text, const std::string& why) {
  throw Exception(rtl::Utf8ToCp1250("Chybný výraz \"") + std::string(text) + "\": " + why);
}

// Recursive descent with one method for each level of precedence: Sum calls Product, Product calls
// Unary, Unary calls Primary. So 2+3*4 multiplies first and gives 14.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Node*>& sums) : s_(text), sums_(sums) {}

  std::unique_ptr<Node> Parse() {
    auto n = Sum();
    Skip();
    // Anything left over is an error: "1 2" stops at the 2.
    if (at_ < s_.size()) Fail(s_, rtl::Utf8ToCp1250("nečekaný znak '") + s_[at_] + "'");
    return n;
  }

 private:
  void Skip() {
    while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
  }
  // Skips blanks even when the character does not match, but consumes the character only on a
  // match.
  bool Take(char c) {
    Skip();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  static std::unique_ptr<Node> Make(Node::Op op, std::unique_ptr<Node> a = nullptr, std::unique_ptr<Node> b = nullptr) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }

  // The loop puts the tree so far on the left, which makes the operators group from the left:
  // 10-4-3 is (10-4)-3 = 3.
  std::unique_ptr<Node> Sum() {
    auto n = Product();
    for (;;) {
      if (Take('+')) n = Make(Node::Op::Add, std::move(n), Product());
      else if (Take('-')) n = Make(Node::Op::Sub, std::move(n), Product());
      else return n;
    }
  }
  std::unique_ptr<Node> Product() {
    auto n = Unary();
    for (;;) {
      if (Take('*')) n = Make(Node::Op::Mul, std::move(n), Unary());
      else if (Take('/')) n = Make(Node::Op::Div, std::move(n), Unary());
      else return n;
    }
  }
  // Calls itself, so signs may repeat: --5 is 5. A sign binds tighter than * and /, and a plus
  // leaves no node.
  std::unique_ptr<Node> Unary() {
    if (Take('-')) return Make(Node::Op::Neg, Unary());
    if (Take('+')) return Unary();
    return Primary();
  }
  std::unique_ptr<Node> Primary() {
    Skip();
    if (at_ >= s_.size()) Fail(s_, rtl::Utf8ToCp1250("chybí operand"));
    char c = s_[at_];
    if (c == '(') {
      ++at_;
      auto n = Sum();
      if (!Take(')')) Fail(s_, rtl::Utf8ToCp1250("chybí ')'"));
      return n;
    }
    if (c == '\'') {
      // The text ends at the next apostrophe; there is no way to write one inside it.
      size_t end = s_.find('\'', at_ + 1);
      if (end == std::string_view::npos) Fail(s_, rtl::Utf8ToCp1250("neukončený text"));
      auto n = Make(Node::Op::Text);
      n->text = std::string(s_.substr(at_ + 1, end - at_ - 1));
      at_ = end + 1;
      return n;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      size_t end = at_;
      while (end < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[end])) || s_[end] == '.')) ++end;
      double v = 0;
      // Constants in a formula use the point as decimal separator, whatever the local setting is.
      if (!rtl::TryStrToFloat(s_.substr(at_, end - at_), v, '.')) Fail(s_, rtl::Utf8ToCp1250("chybné číslo"));
      auto n = Make(Node::Op::Number);
      n->number = v;
      at_ = end;
      return n;
    }
    // Bytes from 0x80 up count as letters, so field names may contain accented characters. The
    // casts are needed because the character tests are undefined for negative values.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
      size_t end = at_;
      while (end < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_' ||
                                 static_cast<unsigned char>(s_[end]) >= 0x80))
        ++end;
      std::string name(s_.substr(at_, end - at_));
      at_ = end;
      // A name without a parenthesis is a field. It is not checked here, as no data set is known
      // yet.
      if (!Take('(')) {
        auto n = Make(Node::Op::Field);
        n->text = std::move(name);
        return n;
      }
      std::string fn = rtl::UpperCase(name);
      // Op::Number serves only as the mark for an unknown function and never reaches Make here.
      Node::Op op = fn == "SUM" ? Node::Op::Sum : fn == "STR" ? Node::Op::Str : Node::Op::Number;
      if (op == Node::Op::Number) Fail(s_, rtl::Utf8ToCp1250("neznámá funkce ") + name);
      auto n = Make(op, Sum());
      if (!Take(')')) Fail(s_, rtl::Utf8ToCp1250("chybí ')'"));
      // The pointer stays good while the tree is built, because moving a unique_ptr does not move
      // its node.
      if (op == Node::Op::Sum) sums_.push_back(n.get());
      return n;
    }
    Fail(s_, rtl::Utf8ToCp1250("nečekaný znak '") + c + "'");
  }

  std::string_view s_;
  size_t at_ = 0;
  std::vector<Node*>& sums_;
};

std::string TextOf(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Text: return v.text;
    case Value::Kind::Number: return rtl::FloatToStrGeneral(v.number, 15, rtl::DecimalSeparator());
    default: return {};
  }
}

// A number for arithmetic: empty counts as 0, a text as the number it reads
// as (either separator), a text that is no number as empty.
bool NumberOf(const Value& v, double& out) {
  if (v.kind == Value::Kind::Number) {
    out = v.number;
    return true;
  }
  if (v.kind == Value::Kind::Empty) {
    out = 0;
    return true;
  }
  // The point is tried first, then the comma, so a text of 1,5 can also be read as one and a half.
  return rtl::TryStrToFloat(v.text, out, '.') || rtl::TryStrToFloat(v.text, out, ',');
}

// Calculates a node and its children for the row without changing any total.
Value Eval(const Node& n, const Row& row) {
  switch (n.op) {
    case Node::Op::Number: return Value::Num(n.number);
    case Node::Op::Text: return Value::Str(n.text);
    case Node::Op::Field: return row.FieldValue(n.text);
    // Only the total is read; the argument is evaluated in Accumulate.
    case Node::Op::Sum: return Value::Num(n.total);
    case Node::Op::Str: {
      Value v = Eval(*n.a, row);
      return v.Empty() || v.Undefined() ? v : Value::Str(TextOf(v));
    }
    case Node::Op::Neg: {
      Value v = Eval(*n.a, row);
      double x = 0;
      if (v.Empty() || v.Undefined()) return v;
      if (!NumberOf(v, x)) return Value::None();
      return Value::Num(-x);
    }
    default: break;
  }
  Value a = Eval(*n.a, row), b = Eval(*n.b, row);
  if (a.Undefined() || b.Undefined()) return Value::None();
  if (n.op == Node::Op::Div) {
    // Nothing to divide by: no value rather than an infinite one.
    double x = 0, y = 0;
    // An empty divisor counts as 0 and so gives no value, while an empty dividend gives 0: empty/4
    // is 0, 4/empty is undefined.
    if (!NumberOf(b, y) || y == 0 || !NumberOf(a, x)) return Value::None();
    return Value::Num(x / y);
  }
  // Two empty operands stay empty, so a blank row prints blank rather than 0. With one empty
  // operand the other decides: empty+5 is 5.
  if (a.Empty() && b.Empty()) return {};
  // One text operand is enough to make + join: '2'+3 gives the text 23, while '2'*3 is calculated
  // as 6.
  if (n.op == Node::Op::Add && (a.kind == Value::Kind::Text || b.kind == Value::Kind::Text))
    return Value::Str(TextOf(a) + TextOf(b));
  double x = 0, y = 0;
  if (!NumberOf(a, x) || !NumberOf(b, y)) return Value::None();
  switch (n.op) {
    case Node::Op::Add: return Value::Num(x + y);
    case Node::Op::Sub: return Value::Num(x - y);
    default: return Value::Num(x * y);
  }
}

}  // namespace

Expression::Expression(std::string_view text) : text_(text) {
  Parser parser(text, sums_);
  root_ = parser.Parse();
}

Expression::~Expression() = default;
// Moving is sound because the nodes stay where they are on the heap, so the pointers in sums_
// still lead into the moved tree.
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

Value Expression::Evaluate(const Row& row) const {
  Value v = Eval(*root_, row);
  // An overflow in the calculation ends as undefined instead of printing an infinite number.
  if (v.kind == Value::Kind::Number && !std::isfinite(v.number)) return Value::None();
  return v;
}

// Call once for each row. SUM(x) over 2, empty and 5 goes 2, 2, 7. For SUM(SUM(x)) over 1, 2 and 3
// the outer total goes 0, 1, 4, since it adds the inner total from before the row.
void Expression::Accumulate(const Row& row) {
  // The arguments are read before any total changes, so that a SUM inside
  // another SUM adds the row's value as it stood.
  std::vector<double> add(sums_.size(), 0);
  for (size_t i = 0; i < sums_.size(); ++i) {
    Value v = Eval(*sums_[i]->a, row);
    double x = 0;
    // Rows without a usable number add 0, so a single bad value cannot spoil the total for the
    // rows after it.
    if (!v.Empty() && !v.Undefined() && NumberOf(v, x) && std::isfinite(x)) add[i] = x;
  }
  for (size_t i = 0; i < sums_.size(); ++i) sums_[i]->total += add[i];
}

void Expression::Reset() {
  for (Node* s : sums_) s->total = 0;
}

}  // namespace print::report
