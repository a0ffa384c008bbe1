#pragma once
// The expression language of report layouts: field names (without regard to
// case), numbers, texts in single quotes, + - * / with parentheses (+ joins
// texts), STR(x) and SUM(x) (function names without regard to case).
//
// An expression is parsed once and evaluated against one row at a time. Each
// SUM keeps its own running total: Accumulate adds a row to every SUM of the
// expression, Evaluate reads the totals, Reset starts them again.
//
// Empty values: a field that is empty or that the row lacks is an empty
// value; an expression of only empty values is empty, otherwise an empty
// value counts as 0 (or as "" beside a text). A division by 0 is undefined,
// and so is everything computed from it: it prints nothing, so that a layout
// never prints an infinite or meaningless number.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Value.h"

namespace db {
class TDataSet;
}

namespace print::report {

struct Value {
  // Undefined: the result of a division by 0, which taints everything
  // computed from it and prints nothing.
  enum class Kind { Empty, Number, Text, Undefined };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;

  static Value Num(double v) { return {Kind::Number, v, {}}; }
  static Value Str(std::string v) { return {Kind::Text, 0, std::move(v)}; }
  static Value None() { return {Kind::Undefined, 0, {}}; }
  bool Empty() const { return kind == Kind::Empty; }
  bool Undefined() const { return kind == Kind::Undefined; }
  bool operator==(const Value& o) const {
    return kind == o.kind && (kind != Kind::Number || number == o.number) && (kind != Kind::Text || text == o.text);
  }
};

// One row of the data set as the layout prints it: the values and the texts
// of the fields at the moment the row was current. An empty row (no data set,
// or before the first row) has no fields.
struct Row {
  const db::TDataSet* dataSet = nullptr;
  std::vector<db::Value> values;
  std::vector<std::string> texts;

  // Copies the current row of the data set.
  static Row Current(const db::TDataSet& dataSet);
  // The position of the field (without regard to case), -1 when the row lacks it.
  int IndexOf(std::string_view field) const;
  Value FieldValue(std::string_view field) const;
};

struct Node;

class Expression {
 public:
  // Raises Exception with the message "Chybný výraz ..." for a text that is
  // not an expression of the language.
  explicit Expression(std::string_view text);
  ~Expression();
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;

  const std::string& Text() const { return text_; }
  Value Evaluate(const Row& row) const;
  void Accumulate(const Row& row);
  void Reset();

 private:
  std::string text_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> sums_;
};

}  // namespace print::report
