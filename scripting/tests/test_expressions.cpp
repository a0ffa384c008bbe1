/*
 * Parses expression texts into operator trees, runs the trees on a context element and compares
 * both the value and its kind. Most checks go through Evaluator, which turns a text into a
 * "kind:value" string in one step; tests that change variables or contexts between runs keep the
 * tree and execute it again. Conditions use the same language but answer true or false, and
 * ErrorOf turns a refused text into its message and position. A tree needs its context set before
 * it is executed, unless it reads nothing from one, and its result has to be read before it is
 * released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzExpressions.h"
#include "framework/World.h"
#include "scripting/Scripting.h"

namespace {

// A context element with one published property of every kind the
// expressions read.
class TSample : public TOwnerEntity {
  SX_CLASS(TSample)
 public:
  bool Flag = true;
  bool Off = false;
  int32_t Count = 5;
  uint8_t Small = 7;
  double Ratio = 2.5;
  std::string Text = "Smrk";
  char Letter = 'x';
  TSample* Link = nullptr;
  std::string Ref;  // a reference number as text
};

const TClassInfo& TSample::StaticClass() {
  // The kind an expression sees follows from the C++ type of the member given here, so a change of
  // a member's type changes expected values in the tests.
  static const TClassInfo info = rtl::ClassBuilder<TSample>("TSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("Flag", &TSample::Flag)
      .field("Off", &TSample::Off)
      .field("Count", &TSample::Count)
      .field("Small", &TSample::Small)
      .field("Ratio", &TSample::Ratio)
      .field("Text", &TSample::Text)
      .field("Letter", &TSample::Letter)
      .field("Link", &TSample::Link)
      .field("Ref", &TSample::Ref);
  return info;
}

// The value a text gives on a context: "kind:value", or "none".
struct Evaluator {
  // Not owned, and null when an expression has no variables. A test that sets it must keep the
  // variables alive for its calls.
  TEntity* vars = nullptr;

  // The text must not be empty, because the creator then has no tree to hand out and root would be
  // null. The tree is owned here, so it is freed even when Execute throws, as it does for 1 / 0.
  // Show comes before ReleaseOutput because the result belongs to the tree.
  std::string operator()(const std::string& text, TElement* context) {
    TExpressionCreator creator;
    creator.Command = text;
    creator.SetVars(vars);
    creator.Execute();
    std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
    root->SetContext(0, context);
    root->Execute();
    std::string shown = Show(root->Result());
    root->ReleaseOutput();
    return shown;
  }

  static std::string Show(TTypeElement* v) {
    // No result is a valid outcome, for example for operands of the wrong kind, and differs from
    // false or an empty text.
    if (!v) return "none";
    switch (v->GetTyp()) {
      case 0: return std::string("boolean:") + (v->GetAsBoolean() ? "true" : "false");
      case 1: return "char:" + v->GetAsString();
      case 2: return "byte:" + v->GetAsString();
      case 3: {
        char buf[64];
        // Fifteen significant digits print 10000000000 and 3.5 plainly and leave out the noise of
        // binary fractions. The prefix keeps a float 3 apart from an integer 3.
        std::snprintf(buf, sizeof buf, "float:%.15g", v->GetAsFloat());
        return buf;
      }
      case 4: return "string:" + v->GetAsString();
      case 5: return "integer:" + v->GetAsString();
      case 6: return "pointer";
      default: return "?";
    }
  }
};

struct Expressions : ::testing::Test {
  TSample* sample = new TSample;
  Evaluator eval;
  ~Expressions() override { delete sample; }
};

TEST_F(Expressions, ValuesAndKinds) {
  // Some values depend on grouping: 7 + 1 MOD 3 is (7 + 1) MOD 3 = 2, where a tighter MOD would
  // give 8. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Equality allows a
  // small tolerance, but <> and < compare exactly, which is why all three hold for 1 and
  // 1.00000000000001. The short circuit rows divide by zero on the right, so evaluating that side
  // would throw.
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      // grouping
      {"1 + 2 * 3", "integer:7"},
      {"8 - 4 - 2", "integer:2"},
      {"7 + 1 MOD 3", "integer:2"},
      {"Flag OR Flag AND Off", "boolean:false"},  // (a OR b) AND c
      // arithmetic
      {"255 * 255", "integer:65025"},
      {"100000 * 100000", "float:10000000000"},
      {"-7 MOD 2", "integer:-1"},
      {"5 MOD 0", "none"},
      {"7 DIV 2", "integer:3"},
      {"7 DIV 0", "none"},
      {"7 / 2", "float:3.5"},
      {"3 / 1", "float:3"},
      {"1 + 2.5", "float:3.5"},
      {"2147483647 + 1", "float:2147483648"},  // whole results beyond 32 bits become floats
      {"'a' + 'b'", "string:ab"},
      {"Letter + 'b'", "string:xb"},
      {"'a' + 1", "none"},
      {"'a' - 'b'", "none"},
      {"-(3)", "integer:-3"},
      {"-Ratio", "float:-2.5"},
      {"-Text", "none"},
      // functions
      {"ROUND(2.5)", "integer:2"},
      {"ROUND(-2.5)", "integer:-2"},
      {"ROUND(3.5)", "integer:4"},
      {"TRUNC(-2.7)", "integer:-2"},
      {"ABS(Small)", "byte:7"},
      {"ABS(-4)", "integer:4"},
      {"SQR(3)", "float:9"},
      {"SQRT(-1)", "none"},
      {"LN(0)", "none"},
      {"FRAC(-2.25)", "float:-0.25"},
      {"ODD(3)", "boolean:true"},
      {"ODD(2.5)", "none"},
      {"NOT Flag", "boolean:false"},
      {"NOT 1", "none"},
      {"TOSTRING(NOSUCHNAME)", "string:"},
      {"TOSTRING(12)", "string:12"},
      {"TOINTEGER('12')", "integer:12"},
      {"TOCHAR(Small) = TOCHAR(Small)", "boolean:true"},
      {"TOCHAR(65)", "none"},
      {"TOFLOAT(Count) / 2", "float:2.5"},
      {"TOBOOLEAN(Count)", "boolean:true"},
      // comparisons
      {"1 = 1.00000000000001", "boolean:true"},
      {"1 <> 1.00000000000001", "boolean:true"},
      {"1 < 1.00000000000001", "boolean:true"},
      {"'B' < 'a'", "boolean:true"},
      {"'abc' < 'abd'", "boolean:true"},
      {"'ab' < 'abc'", "boolean:true"},
      {"'a' = 'A'", "boolean:false"},
      {"Small = 7.0", "boolean:true"},
      {"Flag = Flag", "boolean:true"},
      {"Flag < Flag", "none"},
      {"Text = 1", "none"},
      {"NIL = NIL", "boolean:true"},
      {"TRUE = TRUE", "none"},  // names, not literals
      // texts
      {"'Smrkový les' CONTAINSTEXT 'LES'", "boolean:true"},
      {"'žluťoučký' CONTAINSTEXT 'ŤOU'", "boolean:true"},
      {"'abc' CONTAINSTEXT ''", "boolean:false"},
      {"'abc' STARTSTEXT ''", "boolean:true"},
      {"'abc' ENDSTEXT 'BC'", "boolean:true"},
      {"'ab' ENDSTEXT 'xab'", "boolean:false"},
      {"Count CONTAINSTEXT '5'", "none"},
      // short circuits
      {"Off AND (1 / 0 = 1)", "boolean:false"},
      {"Flag OR (1 / 0 = 1)", "boolean:true"},
      {"Flag AND 1", "none"},
      {"1 OR Flag", "none"},
  };
  for (const Case& c : cases) {
    // Names the expression in a failure, also when evaluating it throws before the comparison is
    // reached.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(eval(c.text, sample), c.value);
  }
}

TEST_F(Expressions, PublishedPropertiesByTheirKind) {
  EXPECT_EQ(eval("Count", sample), "integer:5");
  // Property names are found without regard to case.
  EXPECT_EQ(eval("small", sample), "byte:7");
  EXPECT_EQ(eval("Ratio", sample), "float:2.5");
  EXPECT_EQ(eval("Text", sample), "string:Smrk");
  // A char property is read as a string of one letter, not as the char kind, which is why it can
  // be joined with a text.
  EXPECT_EQ(eval("Letter", sample), "string:x");
  EXPECT_EQ(eval("Flag", sample), "boolean:true");
  EXPECT_EQ(eval("Link", sample), "pointer");
  EXPECT_EQ(eval("NoSuchName", sample), "none");
}

TEST_F(Expressions, ContextTests) {
  EXPECT_EQ(eval("CLASS(TSample)", sample), "boolean:true");
  EXPECT_EQ(eval("CLASS(tsample)", sample), "boolean:true");
  // The name is taken as it stands between the parentheses, so the leading blank makes it a
  // different name; case, on the other hand, does not matter.
  EXPECT_EQ(eval("CLASS( TSample)", sample), "boolean:false");
  // CLASS wants the element's own class, whereas ANCESTOR also accepts the classes it derives
  // from.
  EXPECT_EQ(eval("CLASS(TOwnerEntity)", sample), "boolean:false");
  EXPECT_EQ(eval("ANCESTOR(TOwnerEntity)", sample), "boolean:true");
  EXPECT_EQ(eval("ANCESTOR(TObject)", sample), "boolean:true");
  EXPECT_EQ(eval("ANCESTOR(TTool)", sample), "boolean:false");
  EXPECT_EQ(eval("EXISTSPROP(Count)", sample), "boolean:true");
  EXPECT_EQ(eval("EXISTSPROP(Nope)", sample), "boolean:false");
  EXPECT_EQ(eval("EXISTSPROP()", sample), "boolean:false");
  // Without an element there is no answer at all, which is not the same as false.
  EXPECT_EQ(eval("CLASS(TSample)", nullptr), "none");
}

TEST_F(Expressions, PathsWalkPropertiesChildrenAndReferenceNumbers) {
  auto* other = new TSample;
  other->Count = 42;
  other->SetName("Druhy");
  // The same element is reachable in two ways, as a child called Druhy and through Link, so both
  // kinds of path can be checked against its 42.
  sample->SetNextElement(other);
  sample->Link = other;

  EXPECT_EQ(eval("Link.Count", sample), "integer:42");
  EXPECT_EQ(eval("druhy.Count", sample), "integer:42");  // a child by name
  EXPECT_EQ(eval("Nobody.Count", sample), "none");

  // A number is a reference number of a living element, never an address.
  sample->Ref = std::to_string(other->RefNumber());
  EXPECT_EQ(eval("Ref.Count", sample), "integer:42");
  sample->Ref = "123456789";
  EXPECT_EQ(eval("Ref.Count", sample), "none");

  TWorld world;
  auto* inModel = new TSample;
  inModel->SetName("S");
  world.GetObjectModel()->SetNextElement(inModel);
  // A path that starts with WORLD leaves the context aside: sample is not part of this world.
  EXPECT_EQ(eval("WORLD.ObjectModel.S.Count", sample), "integer:5");
}

TEST_F(Expressions, NamesThatAreNoPropertiesAreReadAsTexts) {
  // The kind is worked out from the text after the equals sign: digits give an integer, a comma is
  // read as the decimal sign, other text stays a string and an empty one gives no value.
  TStringListElement list({"VEK=12", "ZAKM=1,5", "POPIS=Smrk", "PRAZDNE="});
  EXPECT_EQ(eval("VEK", &list), "integer:12");
  EXPECT_EQ(eval("ZAKM", &list), "float:1.5");
  EXPECT_EQ(eval("POPIS", &list), "string:Smrk");
  EXPECT_EQ(eval("PRAZDNE", &list), "none");
}

TEST_F(Expressions, VariablesAreBoundToThemselves) {
  TOwnerEntity vars;
  auto* x = new TIntegerElement("X", 1);
  vars.SetNextElement(x);
  auto* p = new TPointerElement(sample);
  p->SetName("P");
  vars.SetNextElement(p);
  eval.vars = &vars;

  // The test keeps its own creator and tree here, because the point is to run one parsed tree
  // again after a variable has changed.
  TExpressionCreator creator;
  creator.SetVars(&vars);
  creator.Command = "x + 1";
  creator.Execute();
  std::unique_ptr<TOperator> root(static_cast<TOperator*>(creator.GetOutput()));
  root->SetContext(0, sample);
  root->Execute();
  EXPECT_EQ(Evaluator::Show(root->Result()), "integer:2");
  root->ReleaseOutput();
  x->SetValue(5);
  // The tree holds the variable itself and not the value it had when parsed, so the second run
  // gives 5 + 1 = 6 without parsing again.
  root->Execute();
  EXPECT_EQ(Evaluator::Show(root->Result()), "integer:6");
  root->ReleaseOutput();

  auto* elsewhere = new TSample;
  elsewhere->Count = 9;
  // P is pointed at another element, and paths through it follow. After that element is deleted, P
  // reads as pointing to nothing.
  p->SetElement(elsewhere);
  EXPECT_EQ(eval("P.Count", sample), "integer:9");
  EXPECT_EQ(eval("P IS 'TOwnerEntity'", sample), "boolean:true");
  EXPECT_EQ(eval("P IS 'ttool'", sample), "boolean:false");
  // The class name after IS has to be a quoted text, and the left side has to be a pointer
  // variable; otherwise there is no value.
  EXPECT_EQ(eval("P IS TOwnerEntity", sample), "none");
  EXPECT_EQ(eval("X IS 'TElement'", sample), "none");
  delete elsewhere;
  EXPECT_EQ(eval("P.Count", sample), "none");

  // A variable destroyed outright gives no value any more.
  auto* y = new TIntegerElement("Y", 3);
  vars.SetNextElement(y);
  creator.Command = "y";
  creator.Execute();
  std::unique_ptr<TOperator> readsY(static_cast<TOperator*>(creator.GetOutput()));
  // No context is set, which works because the expression reads a variable and nothing from an
  // element.
  readsY->Execute();
  EXPECT_EQ(Evaluator::Show(readsY->Result()), "integer:3");
  delete y;
  readsY->Execute();
  EXPECT_EQ(Evaluator::Show(readsY->Result()), "none");

  // The tree keeps the variable alive when the variables go first.
  vars.FreeAll();
  // The one remaining owner is the tree. Clearing the variables drops their hold on x but does not
  // destroy it, unlike the outright delete of y above.
  EXPECT_EQ(x->GetOwnersCount(), 1);
  root->Execute();
  EXPECT_EQ(Evaluator::Show(root->Result()), "integer:6");
  root->ReleaseOutput();
}

TEST_F(Expressions, ErrorsThatEndAnEvaluation) {
  // A zero divisor.
  EXPECT_THROW(eval("1 / 0", sample), Exception);

  // A context that was never set.
  TCondCreator creator;
  creator.Command = "Count = 5";
  creator.Execute();
  std::unique_ptr<TCondition> condition(static_cast<TCondition*>(creator.GetOutput()));
  // IsTrue uses the context already stored, and none has been; TestCondition takes the element as
  // an argument and so succeeds with the same condition.
  EXPECT_THROW(condition->IsTrue(), EListError);
  EXPECT_TRUE(TestCondition(sample, condition.get()));

  // A context freed since reads as no element.
  auto* gone = new TSample;
  condition->SetContext(0, gone);
  delete gone;
  EXPECT_FALSE(condition->IsTrue());
}

TEST_F(Expressions, Conditions) {
  // A missing condition lets an element through, while a condition made from an empty text exists
  // and refuses it, as the next lines check.
  EXPECT_TRUE(TestCondition(sample, nullptr));

  std::unique_ptr<TCondition> empty(CreateCondition(""));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetName(), "Condition");
  EXPECT_FALSE(TestCondition(sample, empty.get()));

  std::unique_ptr<TCondition> count(CreateCondition("(Count > 3) AND CLASS(TSample)"));
  EXPECT_TRUE(TestCondition(sample, count.get()));
  sample->Count = 1;
  EXPECT_FALSE(TestCondition(sample, count.get()));

  std::unique_ptr<TCondition> notBoolean(CreateCondition("Count"));
  // A result that is not boolean counts as not met, even though Count has a value.
  EXPECT_FALSE(TestCondition(sample, notBoolean.get()));

  try {
    CreateCondition("Count +");
    ADD_FAILURE() << "no error";
  } catch (const SyntaxExcept& e) {
    EXPECT_EQ(e.Message(), "Ocekavam vyraz");
    // "Count +" has seven characters, so the missing operand is reported one place past the end.
    EXPECT_EQ(e.Position, 8);
  }

  TExpressionCreator creator;
  creator.Execute();
  EXPECT_EQ(creator.GetOutput(), nullptr);

  // Execute on a condition leaves a boolean.
  count->SetContext(0, sample);
  count->Execute();
  // Count was set to 1 above, so Count > 3 fails and the whole condition is false.
  EXPECT_EQ(Evaluator::Show(count->Result()), "boolean:false");
  count->ReleaseOutput();
}

}  // namespace

namespace {

// The message and position of the syntax error of a text, or "none".
std::string ErrorOf(const std::string& text, TExpressionNames names = TExpressionNames::Any,
                    TOpenQuote openQuote = TOpenQuote::ReadsToTheEnd) {
  // Only syntax errors are turned into text; any other exception passes through and fails the test
  // that called. The condition is parsed but not executed, so errors of evaluation do not show
  // here.
  try {
    std::unique_ptr<TCondition> c(CreateCondition(text, names, openQuote));
    return "none";
  } catch (const SyntaxExcept& e) {
    return e.Message() + " @" + std::to_string(e.Position);
  }
}

std::string Repeat(const std::string& part, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part;
  return out;
}

}  // namespace

TEST_F(Expressions, NestingDeeperThanTheBoundIsASyntaxError) {
  const int bound = kMaxExpressionDepth;
  // At the bound the text parses and evaluates; one level more is refused.
  EXPECT_EQ(eval(Repeat("(", bound - 1) + "Count" + Repeat(")", bound - 1), sample), "integer:5");
  // The result is a positive 5 only for an even number of minus signs, so this line also relies on
  // the bound being even.
  EXPECT_EQ(eval(Repeat("-", bound - 2) + "Count", sample), "integer:5");
  // The position is that of the first parenthesis over the bound: bound + 1 at the start of a
  // text, and bound + 9 behind the eight characters of "Count > ". Chains such as 1 + 1 + 1 count
  // too, because each further operator puts the tree built so far one level lower.
  struct Case {
    std::string text, error;
  };
  const std::string tooDeep = "Vyraz je prilis vnoreny";
  for (const Case& c : std::vector<Case>{
           {Repeat("(", bound) + "1" + Repeat(")", bound), tooDeep + " @" + std::to_string(bound + 1)},
           {Repeat("(", 32000) + "1" + Repeat(")", 32000), tooDeep + " @" + std::to_string(bound + 1)},
           {"Count > " + Repeat("(", 32000) + "1", tooDeep + " @" + std::to_string(bound + 9)},
           {"'((((' = " + Repeat("(", bound) + "1" + Repeat(")", bound), tooDeep},
           {Repeat("1 + ", bound) + "1", tooDeep + " @1"},
           {Repeat("NOT ", bound + 1) + "Flag", tooDeep},
           {Repeat("- ", bound + 1) + "Count", tooDeep},
           {Repeat("ABS(", bound) + "1" + Repeat(")", bound), tooDeep},
       }) {
    // The error is cut to the length of the expected text, so rows without a position compare the
    // message alone. The failure note shows 40 characters, since some texts run to 64001.
    EXPECT_EQ(ErrorOf(c.text).substr(0, c.error.size()), c.error) << c.text.substr(0, 40);
  }
  // A long chain without nesting is refused all the same, and quickly enough for a condition row.
  EXPECT_EQ(ErrorOf(Repeat("Count + ", 16000) + "1").substr(0, tooDeep.size()), tooDeep);
}

TEST_F(Expressions, ViewNamesOnlyReadSingleWordsOfTheContext) {
  // In this mode a name must be a single property of the context. Paths and WORLD are refused
  // while parsing, at the place where the name begins: 9 for WORLD in "Count > WORLD".
  const auto viewOnly = TExpressionNames::ViewOnly;
  EXPECT_EQ(ErrorOf("(Count > 3) AND NOT Off AND CLASS(TSample) AND (Text = 'Smrk')", viewOnly), "none");
  std::unique_ptr<TCondition> c(CreateCondition("Count > 3", viewOnly));
  EXPECT_TRUE(TestCondition(sample, c.get()));
  EXPECT_EQ(ErrorOf("Link.Count > 3", viewOnly), "Ocekavam jmeno vlastnosti @1");
  EXPECT_EQ(ErrorOf("Count > WORLD", viewOnly), "Ocekavam jmeno vlastnosti @9");
  EXPECT_EQ(ErrorOf("1 = world.ObjectModel", viewOnly), "Ocekavam jmeno vlastnosti @5");
  EXPECT_EQ(ErrorOf("Link\\Count > 3", viewOnly), "Chyba v syntaxi @5");
  // The whole language elsewhere.
  EXPECT_EQ(ErrorOf("Link.Count > 3"), "none");
}

TEST_F(Expressions, AQuoteLeftOpenReadsToTheEndUnlessItIsRefused) {
  // The open quote takes the rest of the text, here Smrk, which equals the property.
  EXPECT_EQ(eval("Text = 'Smrk", sample), "boolean:true");
  const auto refused = TOpenQuote::Refused;
  struct Case {
    const char* text;
    std::string error;
  };
  // Seven characters stand before the quote in the first row, so position 8 is that of the opening
  // quote. The last two rows check that closed quotes, also empty ones, still pass.
  for (const Case& c : std::vector<Case>{{"Text = 'Smrk", "Ocekavam: ' @8"},
                                         {"(Text = 'a') OR (Text = 'b)", "Ocekavam: '"},
                                         {"ROUND('1) = 1", "Ocekavam: '"},
                                         {"(Text = 'x::') AND (Count > 3)", "none"},
                                         {"Text = ''", "none"}})
    EXPECT_EQ(ErrorOf(c.text, TExpressionNames::ViewOnly, refused).substr(0, c.error.size()), c.error) << c.text;
}

// The fuzz target's seeds: conditions, paths, deep nesting, long chains.
TEST(ExpressionFuzz, TheSeedsParseOrFailWithASyntaxError) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SX_EXPRESSION_SEEDS_DIR)) {
    // Binary mode hands the bytes over unchanged, including line ends and zero bytes.
    std::ifstream f(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Nothing is compared for a single seed: the check is that the call returns, since a crash or
    // an escaping exception fails the test.
    fuzz::FuzzExpressionOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  // Guards against an empty seed folder, with which the loop would pass without having tried
  // anything.
  EXPECT_GE(seeds, 5);
}
