#include <gtest/gtest.h>

#include <memory>

#include "scripting/Scripting.h"

namespace {

std::unique_ptr<TOperator> ParseText(const std::string& text) {
  TExpressionCreator creator;
  return std::unique_ptr<TOperator>(creator.Parse(text));
}

TEST(Syntax, ReadersMoveThePositionAndGiveZeroAtTheEnd) {
  int pos = 1;
  std::string word;
  ReadWord("  POROST.VEK_2 + 1", pos, word);
  EXPECT_EQ(word, "POROST.VEK_2");
  EXPECT_EQ(pos, 15);
  pos = 1;
  ReadNumber("12.5", pos, word);
  EXPECT_EQ(word, "12.5");
  EXPECT_EQ(pos, 0);

  // An unclosed quote runs to the end; there is no escape.
  pos = 1;
  ReadQuoted("'abc", pos, word);
  EXPECT_EQ(word, "abc");
  EXPECT_EQ(pos, 0);
  pos = 2;
  ReadQuoted(" 'a'b", pos, word);
  EXPECT_EQ(word, "a");
  EXPECT_EQ(pos, 5);

  pos = 1;
  ReadBracket("(a (b)) c", pos, word);
  EXPECT_EQ(word, "a (b)");
  EXPECT_EQ(pos, 8);
  pos = 1;
  ReadBracket("(')')", pos, word);  // quotes are not looked at
  EXPECT_EQ(word, "'");
  EXPECT_EQ(pos, 4);

  EXPECT_TRUE(AtEnd("a   ", 2));
  EXPECT_FALSE(AtEnd("a \t", 2));  // a tab is no blank
  EXPECT_TRUE(AtEnd("a", 0));
}

TEST(Syntax, KeywordTable) {
  EXPECT_EQ(KeywordIndex("containstext"), 1);
  EXPECT_EQ(KeywordIndex("FINDTOLEVEL"), 4);
  EXPECT_EQ(KeywordIndex("Abs"), 19);
  EXPECT_EQ(KeywordIndex("<>"), 30);
  EXPECT_EQ(KeywordIndex("TOINTEGER"), 40);
  EXPECT_EQ(KeywordIndex("nil"), 42);
  EXPECT_EQ(KeywordIndex("TRUE"), 0);
}

TEST(Syntax, FindOperatorPicksTheWeakestLevelAndItsLastOperator) {
  struct Case {
    const char* text;
    const char* op;  // nullptr: none
    int pos;
  } cases[] = {
      {"a OR b AND c", "AND", 11},
      {"1 + 2 * 3", "+", 4},
      {"8 - 4 - 2", "-", 8},
      {"7 + 1 MOD 3", "MOD", 10},
      {"BRAND = 1", "=", 8},        // no AND inside BRAND
      {"POROST.ISX", nullptr, 0},   // one name
      {"x IS1", nullptr, 0},        // a digit after IS
      {"x AND1", "AND", 6},         // but not after AND
      {"X_AND Y", "AND", 6},
      {"a * -b", "*", 4},           // the minus is a sign
      {"a - -b", "-", 4},
      {"a <= b", "<=", 5},
      {"a <> b", "<>", 5},
      {"'a AND b'", nullptr, 0},    // quoted
      {"(a AND b) = c", "=", 12},   // bracketed
      {"a OR", "OR", 0},            // past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int pos = 1;
    std::string op;
    bool found = FindOperator(c.text, pos, op);
    if (!c.op) {
      EXPECT_FALSE(found);
      EXPECT_EQ(pos, 2);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(op, c.op);
    EXPECT_EQ(pos, c.pos);
  }
}

TEST(Syntax, ErrorsCarryTheirTextAndPosition) {
  struct Case {
    const char* text;
    const char* message;
    int position;
  } cases[] = {
      {"", "Ocekavam vyraz", 1},
      {"   ", "Ocekavam vyraz", 1},
      {"a +", "Ocekavam vyraz", 4},
      {"* a", "Ocekavam vyraz", 1},
      {"-", "Ocekavam vyraz", 2},
      {"ABS()", "Ocekavam vyraz", 1},        // inside the argument, unshifted
      {"CLASS (TPorost)", "Ocekavam: (", 6},
      {"CLASS (", "Ocekavam: )", 8},          // the operator search meets the open bracket first
      {"ROUND", "Ocekavam: (", 6},
      {"a)", "Chyba v syntaxi", 2},
      {"'x' y", "Chyba v syntaxi", 4},
      {"ABS(1) 2", "Chyba v syntaxi", 7},
      {"a\tAND b", "Chyba v syntaxi", 2},
      {"1.2.3", "Chybna hodnota", 1},
      {"12ab", "Chyba v sytaxi", 3},
      {".5", "Nesmyslny znak", 1},
      {"\"a\"", "Nesmyslny znak", 1},
      {"- 'a'", "Vyraz nema smysl", 3},
      {"+'a'", "Vyraz nema smysl", 2},
      {"'x' (a", "Ocekavam: )", 7},          // found by the operator search
      {"(a +)", "Ocekavam vyraz", 5},        // shifted by the bracket
      {"1 + 12ab", "Chyba v sytaxi", 7},     // shifted by the right operand's start
      {"-(1 +)", "Ocekavam vyraz", 6},       // by the sign and the bracket
      {"NOT (a +)", "Ocekavam vyraz", 5},    // NOT does not shift
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseText(c.text);
      ADD_FAILURE() << "no error";
    } catch (const SyntaxExcept& e) {
      EXPECT_EQ(e.Message(), c.message);
      EXPECT_EQ(e.Position, c.position);
    }
  }
}

TEST(Syntax, TreeShapes) {
  auto tree = ParseText("a OR b AND c");
  ASSERT_TRUE(tree->Is<TAndOperator>());
  EXPECT_TRUE(tree->GetFirstOperand()->Is<TOrOperator>());

  tree = ParseText("NOT a = b");  // (NOT a) = b
  ASSERT_TRUE(tree->Is<TRovnoOperator>());
  EXPECT_TRUE(tree->GetFirstOperand()->Is<TNotOperator>());

  tree = ParseText("porost.vek");
  ASSERT_TRUE(tree->Is<TReadPropOperator>());
  EXPECT_EQ(static_cast<TReadPropOperator*>(tree.get())->GetPath(), "POROST.VEK");

  // Signs before digits make constants; before anything else an operator.
  for (const char* text : {"-3", "- 3"}) {
    tree = ParseText(text);
    ASSERT_TRUE(tree->Is<TConstOperator>()) << text;
    EXPECT_EQ(static_cast<TConstOperator*>(tree.get())->GetValue()->GetAsInteger(), -3);
  }
  EXPECT_TRUE(ParseText("-(3)")->Is<TUnMinusOperator>());
  EXPECT_TRUE(ParseText("-x")->Is<TUnMinusOperator>());
  EXPECT_TRUE(ParseText("+x")->Is<TReadPropOperator>());
  EXPECT_TRUE(ParseText("(a) b")->Is<TReadPropOperator>());
  EXPECT_TRUE(ParseText("FINDTOLEVEL")->Is<TReadPropOperator>());

  tree = ParseText("2.50");
  EXPECT_EQ(static_cast<TConstOperator*>(tree.get())->GetValue()->GetTyp(), 3);
  tree = ParseText("2.0");
  EXPECT_EQ(static_cast<TConstOperator*>(tree.get())->GetValue()->GetTyp(), 5);

  // The tests take their bracket's text as it stands.
  tree = ParseText("CLASS( TPorost)");
  ASSERT_TRUE(tree->Is<TClassIsOperator>());
  auto* name = static_cast<TConstOperator*>(tree->GetFirstOperand());
  EXPECT_EQ(name->GetValue()->GetAsString(), " TPorost");
}

}  // namespace
