// The OIL run time: error tables, operators, statements, routines, variables,
// element paths and tool calls, on trees built by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "scripting/OilErrors.h"
#include "scripting/OilStatements.h"
#include "scripting/Scripting.h"

namespace {

// An element with published properties of the kinds OIL carries, and one it cannot.
class TOilSample : public TOwnerEntity {
  SX_CLASS(TOilSample)
 public:
  // Published fields cover the kinds a property read can return. Mask is the exception: reading or
  // writing it raises run-time error 15.
  int32_t Count = 0;
  std::string Text;
  bool Flag = false;
  char Letter = 'q';
  double Amount = 0;
  rtl::SetMask Mask;
  TOilSample* Link = nullptr;
};

// The class info is a function-local static, built on the first call and shared after that. The
// names given to field() are the ones TPropVariable looks up, and that lookup ignores case: "flag"
// finds Flag.
const TClassInfo& TOilSample::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOilSample>("TOilSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("Count", &TOilSample::Count)
      .field("Text", &TOilSample::Text)
      .field("Flag", &TOilSample::Flag)
      .field("Letter", &TOilSample::Letter)
      .field("Amount", &TOilSample::Amount)
      .field("Mask", &TOilSample::Mask)
      .field("Link", &TOilSample::Link);
  return info;
}

// A tool whose output goes to a holder outside the tool, so that it outlives it.
class TOilSampleTool : public TTool {
  SX_CLASS(TOilSampleTool)
 public:
  // The count of living tools shows whether a tool call frees its tool, both after a normal run
  // and after an error part way through.
  TOilSampleTool() { ++alive; }
  ~TOilSampleTool() override { --alive; }
  int32_t Size = 0;
  double Ratio = 0;
  bool On = false;
  std::string Label;
  static inline int alive = 0;
  // A plain pointer, set by each OilTest::SetUp to an entity of that test's world and not cleared
  // afterwards. Execute therefore may run only inside the OilTest fixture.
  static inline TEntity* holder = nullptr;
  // Static because the tool is already gone when the test looks at what it was given.
  static inline std::string seen;
  void Execute() override {
    TTool::Execute();
    // std::to_string prints a double with six decimals, so a Ratio of 3 appears as 3.000000. A
    // tool without input ends the record with a dash.
    seen = std::to_string(Size) + "|" + std::to_string(Ratio) + "|" + (On ? "1" : "0") + "|" + Label + "|" +
           (GetInput() ? GetInput()->GetName() : std::string("-"));
    // The output is hung on the holder before it is made the tool's output, so the pointer a tool
    // call returns still leads to a live element once the tool is destroyed.
    auto* out = new TStringElement("vystup", Label);
    holder->SetNextElement(out);
    SetOutput(out);
  }
};

const TClassInfo& TOilSampleTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TOilSampleTool>("TOilSampleTool", &TTool::StaticClass(), "Tests")
      .field("Size", &TOilSampleTool::Size)
      .field("Ratio", &TOilSampleTool::Ratio)
      .field("On", &TOilSampleTool::On)
      .field("Label", &TOilSampleTool::Label);
  return info;
}

// Gives TRUE and counts its evaluations.
class TCountingOperand : public TOilOperator {
  SX_CLASS(TCountingOperand)
 public:
  static inline int count = 0;
  void BeginTypeCheck() override {
    // The base call has to come first, because kinds_ is dereferenced on the next line and the
    // table exists only while a type check is open. Index 0 is the boolean kind.
    TOilOperator::BeginTypeCheck();
    (*kinds_)[0] = true;
  }
  void Execute() override {
    // Counted before anything else, so every Execute leaves a trace. The AND and OR tests read the
    // count to see whether the right operand was touched.
    ++count;
    StartEvaluation();
    result_ = new TBooleanElement(true);
  }
};

const TClassInfo& TCountingOperand::StaticClass() {
  return rtl::PlainClassInfo<TCountingOperand>("TCountingOperand", TOilOperator::StaticClass(), "Tests");
}

// Shorthands for constant nodes. The kinds behind them, as GetTyp and AddVariable number them, are
// 0 boolean, 1 char, 3 float, 4 string, 5 integer and 6 pointer. Each call makes a new node, which
// belongs to the tree it is put into.
TOilConst* I(int32_t v) { return new TOilConst(new TIntegerElement(v)); }
TOilConst* F(double v) { return new TOilConst(new TFloatElement(v)); }
TOilConst* S(const std::string& v) { return new TOilConst(new TStringElement(v)); }
TOilConst* Ch(char v) { return new TOilConst(new TCharElement(v)); }
TOilConst* B(bool v) { return new TOilConst(new TBooleanElement(v)); }
// The constant only refers to the element and does not own it: tests use the same element in
// several trees, each freed in turn, and go on using it.
TOilConst* P(TElement* e) { return new TOilConst(new TPointerElement(e)); }
// A node that gives no value: AND on a left operand that is not boolean.
TOilOperator* NoValue() { return MakeOil2<TOilAnd>(I(1), B(true)); }

// N has to be named at the call, since it does not appear among the parameters. Both operands pass
// to the new node.
template <class N>
N* Op(TOilOperator* l, TOilOperator* r) { return MakeOil2<N>(l, r); }

template <class N>
N* Op1(TOilOperator* operand) {
  auto* n = new N;
  n->SetOperand(operand);
  return n;
}

// Evaluates a tree and frees it; the value is the caller's.
OilValue Eval(TOilOperator* op) {
  // The tree dies on return, after the result has been built, so the value must be independent of
  // the nodes. It is null when the tree gives no value, as with AND on an integer left operand.
  std::unique_ptr<TOilOperator> tree(op);
  return OilValue(tree->Evaluate());
}

bool Checks(TOilOperator* op) {
  std::unique_ptr<TOilOperator> tree(op);
  // Nothing is evaluated here. The answer rests on the kinds the nodes say they can give, so it
  // can differ from what a run of the same tree does.
  return tree->TypeCheck();
}

// Evaluates a tree that must fail with a language error of Code (run-time
// errors when runTime); the tree is freed.
void ExpectLangError(TOilOperator* op, int code, bool runTime) {
  std::unique_ptr<TOilOperator> tree(op);
  try {
    // Execute is used instead of Evaluate because no value is wanted. Should one be produced after
    // all, it stays in the node and is freed with it.
    tree->Execute();
    ADD_FAILURE() << "no error, code " << code << " expected";
  } catch (const TRunTimeError& e) {
    // The run-time handler stands before the general one, so a run-time error cannot be taken for
    // a plain language error. The difference matters: TRY and Run handle the first kind and let
    // the second through.
    EXPECT_TRUE(runTime);
    EXPECT_EQ(e.Code, code);
  } catch (const TLangError& e) {
    EXPECT_FALSE(runTime);
    EXPECT_EQ(e.Code, code);
  }
}

class OilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs before every test, so these registrations are repeated many times in one process
    // and have to tolerate that.
    RegisterScriptingClasses();
    RegisterElementClass(TOilSample::StaticClass());
    RegisterElementClass(TOilSampleTool::StaticClass());
    world.reset(new TWorld);
    auto* outputs = new TOwnerEntity;
    outputs->SetName("Outputs");
    world->SetNextElement(outputs);
    // Must be set before any tool runs, because TOilSampleTool::Execute uses the holder without a
    // null check.
    TOilSampleTool::holder = outputs;
    sample = new TOilSample;
    sample->SetName("Sample");
    sample->Text = "abc";
    world->SetNextElement(sample);
    program.reset(NewProgram());
  }
  void TearDown() override {
    // The program goes first, as its slots and constants may still point to elements of the world.
    program.reset();
    world.reset();
  }

  // The three pointer variables take slots 0 to 2, which Run fills with the world, the main tool
  // and the world again. Variables a test declares come after them, so the stack holds 3 plus the
  // test's own count after a run.
  static TOilProgram* NewProgram() {
    auto* p = new TOilProgram;
    p->SetName("PROGRAM");
    p->AddVariable(6, "TELEMENT");
    p->AddVariable(6, "TTOOL");
    p->AddVariable(6, "TELEMENT");
    return p;
  }
  // The index belongs to the current program. After program.reset the variables have to be
  // declared again, even where the numbers would come out the same.
  int Declare(int kind, const std::string& type = "") { return program->AddVariable(kind, type); }
  // The index is counted inside the given block, with the program as the default. Each call makes
  // a new node, since a node can sit in only one tree.
  TNormalVariable* V(int index, TOilBlock* block = nullptr) { return new TNormalVariable(block ? block : program.get(), index); }
  // Slot 0 holds the world only once Run has filled it, so a tree using this outside a program
  // needs a program->Run() beforehand.
  TNormalVariable* World() { return V(0); }
  TAssignLine* Assign(int index, TOilOperator* e) { return new TAssignLine(V(index), e); }
  // X := X + 1
  TAssignLine* Increment(int index) { return Assign(index, Op<TOilPlus>(V(index), I(1))); }
  // Slots can be read after Run has returned, even when it stopped on an error. They are emptied
  // by Terminate.
  TTypeElement* Slot(int index) { return program->GetSlot(index); }
  // Runs the program expecting the run-time error Text in a message box.
  void RunExpecting(const std::string& text) {
    // The answer has to be queued before the run, because the message box opens inside Run.
    rtl::test::Responder().Expect(rtl::mrOk, text);
    program->Run();
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    // back() on an empty list would be undefined, hence the ASSERT. It leaves only this helper;
    // the calling test carries on.
    ASSERT_FALSE(rtl::test::Responder().Shown.empty());
    EXPECT_EQ(rtl::test::Responder().Shown.back(), text);
  }

  // Declared before program, so that even without TearDown the members would be destroyed in the
  // right order: program first, then world.
  std::unique_ptr<TWorld> world;
  TOilSample* sample = nullptr;
  std::unique_ptr<TOilProgram> program;
};

// ---------------------------------------------------------------- errors

TEST(OilErrors, MessagesComeFromTheTwoTables) {
  // The arguments are code, line, position and an addition that is put after the table text: code
  // 1 with BEGIN gives "Očekávám BEGIN". Without the addition the table text stands alone.
  TCompilerError c(1, 3, 7, "BEGIN");
  EXPECT_EQ(c.Message(), "Očekávám BEGIN");
  EXPECT_EQ(c.Code, 1);
  EXPECT_EQ(c.Line, 3);
  EXPECT_EQ(c.Pos, 7);
  EXPECT_EQ(TCompilerError(20, 0, 1, "x").Message(), "Tento znak není povolen: x");
  EXPECT_EQ(TCompilerError(3, 0, 1).Message(), "Chyba v syntaxi");
  // The two tables are numbered separately. Code 3 is "Typová neshoda" at run time but "Chyba v
  // syntaxi" in the compiler, so a code means nothing without its table.
  TRunTimeError r(3);
  EXPECT_EQ(r.Message(), "Typová neshoda");
  EXPECT_EQ(r.LineNum, -1);
  EXPECT_EQ(OilRunTimeErrorText(11), "Není ordinární typ");
  EXPECT_EQ(OilCompilerErrorText(6), "Není ordinální typ");
  EXPECT_EQ(OilRunTimeErrorText(16), "");
  // The code is checked while the error is being built, so a code outside the table surfaces as
  // std::out_of_range in place of the language error.
  EXPECT_THROW(TLangError(26), std::out_of_range);
  EXPECT_THROW(TLangError(0), std::out_of_range);
}

// ---------------------------------------------------------------- operators

struct ArithCase {
  const char* name;
  // A function and not a finished tree, so each tree is made only when its turn comes and Eval
  // frees it. The casts in the table are needed because a lambda returning TOilDiv* would not
  // convert to this pointer type.
  TOilOperator* (*make)();
  int kind;
  double value;
};

// Integer arithmetic stays integer (kind 5) while the result fits 32 bits and turns to float (kind
// 3) when it does not. 46340 * 46340 = 2147395600 still fits under 2147483647, while 100000 *
// 100000 becomes the float 1e10. The / operator gives a float even for two integers.
TEST(OilOperators, ArithmeticFollowsTheKindsOfItsOperands) {
  // DIV rounds toward zero and MOD takes the sign of the left operand: -7 DIV 2 is -3 and -7 MOD 2
  // is -1, so -3 * 2 - 1 gives back -7. The smallest integer is written -2147483647 - 1 because
  // 2147483648 does not fit an int literal.
  const ArithCase cases[] = {
      {"7 / 2", [] { return (TOilOperator*)Op<TOilDeleno>(I(7), I(2)); }, 3, 3.5},
      {"7 DIV 2", [] { return (TOilOperator*)Op<TOilDiv>(I(7), I(2)); }, 5, 3},
      {"-7 DIV 2", [] { return (TOilOperator*)Op<TOilDiv>(I(-7), I(2)); }, 5, -3},
      {"-7 MOD 2", [] { return (TOilOperator*)Op<TOilMod>(I(-7), I(2)); }, 5, -1},
      {"100000 * 100000", [] { return (TOilOperator*)Op<TOilKrat>(I(100000), I(100000)); }, 3, 1e10},
      {"46340 * 46340", [] { return (TOilOperator*)Op<TOilKrat>(I(46340), I(46340)); }, 5, 2147395600},
      {"2 * 1.5", [] { return (TOilOperator*)Op<TOilKrat>(I(2), F(1.5)); }, 3, 3},
      {"2147483647 + 1", [] { return (TOilOperator*)Op<TOilPlus>(I(2147483647), I(1)); }, 3, 2147483648.0},
      {"-2147483648 - 1", [] { return (TOilOperator*)Op<TOilMinus>(I(-2147483647 - 1), I(1)); }, 3, -2147483649.0},
      {"-(-2147483648)", [] { return (TOilOperator*)Op1<TOilUnMinus>(I(-2147483647 - 1)); }, 3, 2147483648.0},
      {"-2147483648 DIV -1", [] { return (TOilOperator*)Op<TOilDiv>(I(-2147483647 - 1), I(-1)); }, 3, 2147483648.0},
      {"1 + 2", [] { return (TOilOperator*)Op<TOilPlus>(I(1), I(2)); }, 5, 3},
      {"1 + 0.5", [] { return (TOilOperator*)Op<TOilPlus>(I(1), F(0.5)); }, 3, 1.5},
      {"5 - 7", [] { return (TOilOperator*)Op<TOilMinus>(I(5), I(7)); }, 5, -2},
      {"-2.5", [] { return (TOilOperator*)Op1<TOilUnMinus>(F(2.5)); }, 3, -2.5},
  };
  for (const ArithCase& c : cases) {
    OilValue v = Eval(c.make());
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->GetTyp(), c.kind) << c.name;
    // Integer results are read as floats too. A double holds each 32-bit integer exactly, so one
    // comparison serves both kinds.
    EXPECT_DOUBLE_EQ(v->GetAsFloat(), c.value) << c.name;
  }
  // Adding two chars joins them into a string, so the kind changes from 1 to 4.
  OilValue ab = Eval(Op<TOilPlus>(Ch('a'), Ch('b')));
  EXPECT_EQ(ab->GetTyp(), 4);
  EXPECT_EQ(ab->GetAsString(), "ab");
  EXPECT_FALSE(Eval(Op1<TOilNot>(B(true)))->GetAsBoolean());
}

// Operators raise the plain language error, not the run-time one. Division by zero shares code 3
// with a kind mismatch, while an operand that gives no value at all has its own code, 12.
TEST(OilOperators, DivisionByZeroAndWrongKindsRaiseTheLanguageError) {
  ExpectLangError(Op<TOilMod>(I(7), I(0)), 3, false);
  ExpectLangError(Op<TOilDiv>(I(7), I(0)), 3, false);
  // A float dividend is no exception: the division raises the error and does not give infinity.
  ExpectLangError(Op<TOilDeleno>(F(7), I(0)), 3, false);
  ExpectLangError(Op<TOilPlus>(Ch('a'), I(1)), 3, false);
  ExpectLangError(Op<TOilMensi>(B(true), B(false)), 3, false);
  // A char and a string cannot be compared, not even when they hold the same letter, though a char
  // may be assigned to a string variable.
  ExpectLangError(Op<TOilRovno>(Ch('a'), S("a")), 3, false);
  ExpectLangError(Op<TOilPlus>(NoValue(), I(1)), 12, false);
  ExpectLangError(Op1<TOilNot>(I(1)), 3, false);
  try {
    std::unique_ptr<TOilOperator> t(Op<TOilMod>(I(7), I(0)));
    t->Execute();
  } catch (const TLangError& e) {
    EXPECT_EQ(e.Message(), "Typová neshoda");
  }
}

TEST(OilOperators, ComparisonsByKind) {
  TElement* a = new TIntegerElement(1);
  TElement* b = new TIntegerElement(2);
  std::unique_ptr<TEntity> holder(new TEntity);
  // Both elements hang on holder for the whole test, because the constants made by P only point to
  // them and several trees share them.
  holder->SetNextElement(a);
  holder->SetNextElement(b);
  struct Case {
    const char* name;
    // These trees are built together with the table, since some use the local elements a and b,
    // which a plain function pointer could not capture. Eval frees each one, so a case can be
    // evaluated only once.
    TOilOperator* tree;
    bool expected;
  };
  // For floats, = and <> are not opposites: 0.1 + 0.2 is 0.30000000000000004 in binary, yet =
  // accepts it as 0.3 while <> also reports a difference. Upper case sorts before lower case, and
  // š after z. Pointers are equal when they lead to the same element and are ordered by RefNumber.
  Case cases[] = {
      {"0.1 + 0.2 = 0.3", Op<TOilRovno>(Op<TOilPlus>(F(0.1), F(0.2)), F(0.3)), true},
      {"0.1 + 0.2 <> 0.3", Op<TOilRuzne>(Op<TOilPlus>(F(0.1), F(0.2)), F(0.3)), true},
      {"1 = 1.0", Op<TOilRovno>(I(1), F(1.0)), true},
      {"'abc' < 'abd'", Op<TOilMensi>(S("abc"), S("abd")), true},
      {"'B' < 'a'", Op<TOilMensi>(S("B"), S("a")), true},
      {"'š' > 'z'", Op<TOilVetsi>(S("š"), S("z")), true},
      {"'b' >= 'a'", Op<TOilVetsiRovno>(Ch('b'), Ch('a')), true},
      {"2 <= 2", Op<TOilMensiRovno>(I(2), I(2)), true},
      {"TRUE = FALSE", Op<TOilRovno>(B(true), B(false)), false},
      {"TRUE <> FALSE", Op<TOilRuzne>(B(true), B(false)), true},
      {"a = a", Op<TOilRovno>(P(a), P(a)), true},
      {"a = b", Op<TOilRovno>(P(a), P(b)), false},
      {"a < b", Op<TOilMensi>(P(a), P(b)), a->RefNumber() < b->RefNumber()},
      {"NIL = NIL", Op<TOilRovno>(P(nullptr), P(nullptr)), true},
  };
  for (Case& c : cases) {
    OilValue v = Eval(c.tree);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->GetTyp(), 0) << c.name;
    EXPECT_EQ(v->GetAsBoolean(), c.expected) << c.name;
  }
}

TEST(OilOperators, TypeCheckGivesThePossibleKinds) {
  // The check is stricter than the run here: two booleans are refused, although evaluating TRUE =
  // FALSE gives a value.
  EXPECT_FALSE(Checks(Op<TOilRovno>(B(true), B(true))));
  EXPECT_FALSE(Checks(Op<TOilPlus>(Ch('a'), I(1))));
  EXPECT_FALSE(Checks(Op<TOilRovno>(Ch('a'), S("a"))));
  EXPECT_FALSE(Checks(Op<TOilMod>(F(1), I(1))));
  EXPECT_TRUE(Checks(Op<TOilAnd>(B(true), B(false))));
  std::unique_ptr<TOilOperator> sum(Op<TOilPlus>(I(1), F(2.5)));
  // CanGive may be asked only between BeginTypeCheck and EndTypeCheck; after the end GetKinds is
  // null. An integer plus a float can give just a float.
  sum->BeginTypeCheck();
  EXPECT_TRUE(sum->CanGive(3));
  EXPECT_FALSE(sum->CanGive(5));
  sum->EndTypeCheck();
  EXPECT_EQ(sum->GetKinds(), nullptr);
  // A property read can give any kind until the program runs.
  std::unique_ptr<TOilOperator> plus(Op<TOilPlus>(new TPropVariable(P(nullptr), "Count"), I(1)));
  plus->BeginTypeCheck();
  // The unknown left side may turn out to be integer or float, so both sums stay possible. A
  // string is ruled out, since the integer on the right cannot be joined to text.
  EXPECT_TRUE(plus->CanGive(5));
  EXPECT_TRUE(plus->CanGive(3));
  EXPECT_FALSE(plus->CanGive(4));
  plus->EndTypeCheck();
}

TEST(OilOperators, AndOrEvaluateTheRightOperandOnlyWhenNeeded) {
  // The counter is static and keeps its value between uses, so it is cleared first.
  TCountingOperand::count = 0;
  EXPECT_FALSE(Eval(Op<TOilAnd>(B(false), new TCountingOperand))->GetAsBoolean());
  EXPECT_TRUE(Eval(Op<TOilOr>(B(true), new TCountingOperand))->GetAsBoolean());
  EXPECT_EQ(TCountingOperand::count, 0);
  // Here the left operand does not decide the result, so each of the two evaluations runs the
  // right one once.
  EXPECT_TRUE(Eval(Op<TOilAnd>(B(true), new TCountingOperand))->GetAsBoolean());
  EXPECT_TRUE(Eval(Op<TOilOr>(B(false), new TCountingOperand))->GetAsBoolean());
  EXPECT_EQ(TCountingOperand::count, 2);
  EXPECT_FALSE(Eval(Op<TOilAnd>(I(1), new TCountingOperand)));  // no result
  EXPECT_EQ(TCountingOperand::count, 2);
  // The sides are treated differently. A left operand that is not boolean ends quietly with no
  // result, while a wrong right operand raises code 3 and a right operand without a value raises
  // code 12.
  ExpectLangError(Op<TOilAnd>(B(true), I(1)), 3, false);
  ExpectLangError(Op<TOilOr>(B(false), NoValue()), 12, false);
}

TEST(OilOperators, AConstantGivesAFreshCopyEachTime) {
  std::unique_ptr<TOilConst> c(S("x"));
  // Evaluate gives its result away, so the node has to hand out copies. If it returned its own
  // element, the caller would free the constant.
  OilValue a(c->Evaluate()), b(c->Evaluate());
  EXPECT_NE(a.get(), b.get());
  EXPECT_NE(a.get(), c->GetConst());
  EXPECT_EQ(a->GetAsString(), "x");
  // A result nobody took is freed with the node.
  c->Execute();
}

// ---------------------------------------------------------------- statements

TEST_F(OilTest, RunSetsThePredeclaredVariables) {
  auto* mainTool = new TTool;
  // Has to happen before Run, which is when the main tool is copied into slot 1.
  world->SetMainTool(mainTool);
  bool ended = false;
  program->OnEnd = [&] { ended = true; };
  program->Run();
  EXPECT_TRUE(ended);
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(0))->GetElement(), world.get());
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(1))->GetElement(), mainTool);
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(2))->GetElement(), world.get());
  // A pointer slot keeps the class name it was declared with, and assignments are checked against
  // it.
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(1))->aClassName, "TTOOL");
  // The name is STACK followed by the program name set in NewProgram.
  EXPECT_EQ(program->GetStack()->GetName(), "STACKPROGRAM");
  EXPECT_EQ(program->GetStack()->GetCount(), 3);
  EXPECT_FALSE(program->GetRunning());
  program->Terminate();
  EXPECT_EQ(program->GetStack()->GetCount(), 0);
  // A second run starts on an emptied stack.
  program->Run();
  // The run directly after another one, with no Terminate between them, still ends with 3 slots
  // and not 6.
  program->Run();
  EXPECT_EQ(program->GetStack()->GetCount(), 3);
}

TEST_F(OilTest, ARunTimeErrorIsShownAndTheRunEndsNormally) {
  int after = Declare(5);
  // An IF whose condition is an integer is the shortest way to a run-time error. The assignment
  // after it must not happen, so its variable keeps the starting 0.
  program->AddLine(new TIfLine(I(1), nullptr));
  program->AddLine(Assign(after, I(1)));
  bool ended = false;
  program->OnEnd = [&] { ended = true; };
  RunExpecting("Není boolean");
  EXPECT_TRUE(ended);
  EXPECT_EQ(Slot(after)->GetAsInteger(), 0);
}

struct ForCase {
  int first, last;
  bool upward;
  // The counterAfter value is compared only in rows with no passes; in the others the body leaves
  // 100 in the counter.
  int passes, counterAfter;
};

TEST_F(OilTest, ForCountsBetweenBoundsEvaluatedOnce) {
  // With no passes the counter still receives the first value: 5 to 1 upward leaves 5, and 1 to 3
  // downward leaves 1. Equal bounds give one pass.
  const ForCase cases[] = {{5, 1, true, 0, 5}, {1, 1, true, 1, 1}, {1, 3, true, 3, 3}, {3, 1, false, 3, 1}, {1, 3, false, 0, 1}};
  for (const ForCase& c : cases) {
    program.reset(NewProgram());
    int i = Declare(5), n = Declare(5), limit = Declare(5);
    program->AddLine(Assign(limit, I(c.last)));
    auto* body = new TOilBlock;
    body->SetStack(program->GetStack());
    // Passes are counted in a separate variable, because the body overwrites the loop counter.
    body->AddLine(Increment(n));
    body->AddLine(Assign(i, I(100)));   // does not change the count
    body->AddLine(Assign(limit, I(-100)));  // nor does a changed bound
    program->AddLine(new TForLine(V(i), I(c.first), V(limit), c.upward, body));
    program->Run();
    EXPECT_EQ(Slot(n)->GetAsInteger(), c.passes) << c.first << ".." << c.last;
    // After the last pass the loop does not touch the counter again, so the 100 assigned by the
    // body remains.
    EXPECT_EQ(Slot(i)->GetAsInteger(), c.passes ? 100 : c.counterAfter) << c.first << ".." << c.last;
  }
  // Without assignments in the body the counter holds the last value.
  program.reset(NewProgram());
  int i = Declare(5);
  program->AddLine(new TForLine(V(i), I(1), I(3), true, nullptr));
  program->Run();
  // The counter stops at the last bound and does not step past it to 4. An empty body is allowed.
  EXPECT_EQ(Slot(i)->GetAsInteger(), 3);
}

TEST_F(OilTest, ForWithACharCounter) {
  int c = Declare(1), s = Declare(4);
  // The body is a single statement without a block. The string grows by one char on each pass,
  // from a through b to c.
  program->AddLine(new TForLine(V(c), Ch('a'), Ch('c'), true, Assign(s, Op<TOilPlus>(V(s), V(c)))));
  program->Run();
  EXPECT_EQ(Slot(s)->GetAsString(), "abc");
  EXPECT_EQ(Slot(c)->GetAsChar(), 'c');

  program.reset(NewProgram());
  c = Declare(1);
  // Bounds of another kind than the counter are a kind mismatch, here a char start with an integer
  // end.
  program->AddLine(new TForLine(V(c), Ch('a'), I(3), true, nullptr));
  RunExpecting("Typová neshoda");

  program.reset(NewProgram());
  int f = Declare(3);
  // A float cannot count at all, even between integer bounds, and the message differs from the one
  // for mismatched bounds.
  program->AddLine(new TForLine(V(f), I(1), I(3), true, nullptr));
  RunExpecting("Nevyjádřitelná proměnná");
}

TEST_F(OilTest, ConditionsMustGiveABoolean) {
  int x = Declare(5);
  // A condition without a value and a condition of the wrong kind are reported by different
  // messages.
  program->AddLine(new TWhileLine(NoValue(), nullptr));
  RunExpecting("Nevyjádřitelná proměnná");

  program.reset(NewProgram());
  x = Declare(5);
  program->AddLine(new TWhileLine(I(1), nullptr));
  RunExpecting("Není boolean");

  // WHILE x < 5 DO x := x + 1; REPEAT x := x + 10 UNTIL x > 30
  program.reset(NewProgram());
  x = Declare(5);
  // From its starting 0, x rises to 5 in the WHILE. REPEAT then adds 10 before each test, giving
  // 15, 25 and 35, and stops at 35 because that is above 30.
  program->AddLine(new TWhileLine(Op<TOilMensi>(V(x), I(5)), Increment(x)));
  auto* repeat = new TRepeatline;
  repeat->SetStack(program->GetStack());
  repeat->AddLine(Assign(x, Op<TOilPlus>(V(x), I(10))));
  repeat->SetCondition(Op<TOilVetsi>(V(x), I(30)));
  program->AddLine(repeat);
  // The THEN part is empty, which IF accepts. Any other value would be turned into -1 by the ELSE
  // part.
  program->AddLine(new TIfLine(Op<TOilRovno>(V(x), I(35)), nullptr, Assign(x, I(-1))));
  program->Run();
  EXPECT_EQ(Slot(x)->GetAsInteger(), 35);
}

TEST_F(OilTest, CaseMatchesLabelsByKindPairs) {
  struct Case {
    // The selector tree passes to the CASE line of one program, so each row needs a program of its
    // own.
    TOilOperator* selector;
    int expected;  // branch number, 0 for ELSE
  };
  // A char label also matches a string of that one letter, but the string "1" does not match the
  // integer label 1. A boolean selector matches none of these labels and goes to ELSE.
  Case cases[] = {{F(2.5), 2}, {I(1), 1}, {S("1"), 0}, {Ch('x'), 3}, {S("x"), 3}, {B(true), 0}};
  for (Case& c : cases) {
    program.reset(NewProgram());
    int r = Declare(5);
    auto* line = new TCaseLine;
    line->SetFExpression(c.selector);
    line->AddBranch(new TIntegerElement(1), Assign(r, I(1)));
    line->AddBranch(new TFloatElement(2.5), Assign(r, I(2)));
    line->AddBranch(new TCharElement('x'), Assign(r, I(3)));
    line->SetFElseBlock(Assign(r, I(0)));
    program->AddLine(line);
    program->Run();
    EXPECT_EQ(Slot(r)->GetAsInteger(), c.expected);
  }
  program.reset(NewProgram());
  auto* line = new TCaseLine;
  // A pointer is refused as a selector even though the line has no branches to compare it with.
  line->SetFExpression(World());
  program->AddLine(line);
  RunExpecting("Špatný typ pro case");

  program.reset(NewProgram());
  line = new TCaseLine;
  line->SetFExpression(I(1));
  // Unlike the empty bodies of IF and FOR, a matching branch without a statement is an error.
  line->AddBranch(new TIntegerElement(1), nullptr);
  program->AddLine(line);
  RunExpecting("Vnitřní chyba");
}

TEST_F(OilTest, AssignmentChecksTheValueAndTheKind) {
  int x = Declare(5), f = Declare(3), s = Declare(4);
  // Widening is allowed, integer to float and char to string, but 1.5 is not cut down to fit an
  // integer variable. The two earlier assignments keep their effect when the third one stops the
  // run.
  program->AddLine(Assign(f, I(2)));
  program->AddLine(Assign(s, Ch('z')));
  program->AddLine(Assign(x, F(1.5)));
  RunExpecting("Typová neshoda");
  EXPECT_DOUBLE_EQ(Slot(f)->GetAsFloat(), 2.0);
  EXPECT_EQ(Slot(s)->GetAsString(), "z");

  program.reset(NewProgram());
  x = Declare(5);
  program->AddLine(Assign(x, NoValue()));
  RunExpecting("Nevyčíslitelný výraz");
}

TEST_F(OilTest, TryCatchesRunTimeErrorsOnly) {
  int x = Declare(5), after = Declare(5);
  auto* guarded = new TProtectBlock;
  guarded->SetStack(program->GetStack());
  // Reading Text succeeds; the error comes from putting a string into an integer variable. It is a
  // run-time error, so the block swallows it and the program goes on after the block.
  guarded->AddLine(Assign(x, new TPropVariable(new TElementOperator(World(), "Sample"), "Text")));
  guarded->AddLine(Assign(after, I(-1)));  // skipped after the error
  program->AddLine(guarded);
  program->AddLine(Assign(after, I(1)));
  program->Run();
  EXPECT_EQ(Slot(after)->GetAsInteger(), 1);

  program.reset(NewProgram());
  x = Declare(5);
  guarded = new TProtectBlock;
  guarded->SetStack(program->GetStack());
  guarded->AddLine(Assign(x, Op<TOilMod>(I(7), I(0))));
  program->AddLine(guarded);
  bool ended = false;
  program->OnEnd = [&] { ended = true; };
  // MOD by zero raises the plain language error, which passes through the TRY block and through
  // Run itself, so no message box opens and OnEnd is not called.
  EXPECT_THROW(program->Run(), TLangError);
  EXPECT_FALSE(ended);
}

TEST_F(OilTest, ABlockOpensItsVariablesAboveTheEnclosingOnes) {
  int x = Declare(5);
  auto* block = new TOilBlock;
  block->SetStack(program->GetStack());
  // The index returned here counts from the block's own first variable, so it has meaning only
  // together with the block.
  int y = block->AddVariable(5, "INTEGER");
  block->AddLine(new TAssignLine(V(y, block), I(7)));
  // Inside the block both levels can be reached: y through the block and x through the program.
  block->AddLine(Assign(x, Op<TOilPlus>(V(y, block), I(1))));
  program->AddLine(block);
  program->AddLine(nullptr);  // an empty statement is not kept
  program->Run();
  EXPECT_EQ(Slot(x)->GetAsInteger(), 8);
  EXPECT_EQ(program->GetStack()->GetCount(), 4);  // the block's slot is gone
  EXPECT_EQ(program->GetLines()->GetCount(), 1);
  EXPECT_EQ(program->GetLines()->GetName(), "Program Lines");
}

// ---------------------------------------------------------------- routines

TEST_F(OilTest, FunctionsAndProcedures) {
  int x = Declare(5), s = Declare(4), b = Declare(0);
  // FUNCTION Nic: INTEGER; FUNCTION Text: STRING; FUNCTION Ano: BOOLEAN (none sets RESULT)
  auto makeFunc = [&](int kind) {
    auto* f = new TOilFunc;
    f->SetStack(program->GetStack());
    // The first variable of a function is its RESULT, so its kind decides what the function
    // returns.
    f->AddVariable(kind, "");
    program->AddRoutine(f);
    return f;
  };
  program->AddLine(Assign(x, I(5)));
  program->AddLine(Assign(x, new TProcCaller(makeFunc(5))));
  program->AddLine(Assign(s, S("neco")));
  program->AddLine(Assign(s, new TProcCaller(makeFunc(4))));
  program->AddLine(Assign(b, B(true)));
  // A function that never sets RESULT still gives a value, the starting one of its kind: FALSE
  // replaces the TRUE assigned just before.
  program->AddLine(Assign(b, new TProcCaller(makeFunc(0))));
  // PROCEDURE Nastav(VAR a: INTEGER); BEGIN a := 42 END
  auto* proc = new TOilProc;
  proc->SetStack(program->GetStack());
  proc->Calls = 1;
  proc->AddVariable(5, "INTEGER");
  // TCalledVariable reaches the caller's variable through the parameter, so the 42 lands in x and
  // not in a local slot.
  proc->AddLine(new TAssignLine(new TCalledVariable(proc, 0), I(42)));
  program->AddRoutine(proc);
  auto* call = new TProcCaller(proc);
  auto* arg = new TParametr;
  arg->Slot = 0;
  // A VAR argument carries the variable itself in place of an expression to evaluate.
  arg->SetVariableReference(V(x));
  call->AddArgument(arg);
  program->AddLine(new TExprLine(call));
  // This caller is freed at once while proc is still needed below, so a caller node refers to its
  // routine without owning it.
  EXPECT_FALSE(Checks(new TProcCaller(proc)));  // a procedure gives no kind
  program->Run();
  EXPECT_EQ(Slot(x)->GetAsInteger(), 42);
  EXPECT_EQ(Slot(s)->GetAsString(), "");
  EXPECT_FALSE(Slot(b)->GetAsBoolean());
  // Three predeclared and three declared variables; every slot opened by the four calls has been
  // released.
  EXPECT_EQ(program->GetStack()->GetCount(), 6);
  EXPECT_EQ(program->GetRoutines()->GetName(), "Podprocedury");
}

TEST_F(OilTest, ValueArgumentsFollowTheAssignmentRule) {
  int x = Declare(5);
  auto* f = new TOilFunc;  // FUNCTION Dvakrat(n: FLOAT): FLOAT
  f->SetStack(program->GetStack());
  f->AddVariable(3, "FLOAT");
  f->AddVariable(3, "FLOAT");
  f->AddLine(new TAssignLine(new TNormalVariable(f, 0), Op<TOilKrat>(new TNormalVariable(f, 1), I(2))));
  program->AddRoutine(f);
  int r = Declare(3);
  auto* ok = new TProcCaller(f);
  // Slot 1, because slot 0 is RESULT. The integer 4 is widened to the FLOAT parameter, and 4 * 2
  // gives 8.0.
  ok->AddArgument(new TParametr(1, I(4)));
  program->AddLine(Assign(r, ok));
  auto* bad = new TProcCaller(f);
  // Text is not converted to a number, even when it looks like one. The call fails before the
  // assignment, so r keeps the 8.0 from the first call.
  bad->AddArgument(new TParametr(1, S("4")));
  program->AddLine(Assign(r, bad));
  RunExpecting("Typová neshoda");
  EXPECT_DOUBLE_EQ(Slot(r)->GetAsFloat(), 8.0);
  (void)x;
}

TEST_F(OilTest, RecursiveRoutinesKeepTheirOwnSlots) {
  // FUNCTION Fakt(n: INTEGER): INTEGER;
  // BEGIN IF n <= 1 THEN RESULT := 1 ELSE RESULT := n * Fakt(n - 1) END
  auto* fakt = new TOilFunc;
  fakt->SetStack(program->GetStack());
  fakt->AddVariable(5, "INTEGER");  // RESULT
  fakt->AddVariable(5, "INTEGER");  // n
  // The routine's body contains a call to the routine itself, so the caller is made while the body
  // is still empty.
  auto* inner = new TProcCaller(fakt);
  // The argument is worked out with the n of the calling activation and then stored in slot 1 of
  // the new one.
  inner->AddArgument(new TParametr(1, Op<TOilMinus>(new TNormalVariable(fakt, 1), I(1))));
  fakt->AddLine(new TIfLine(Op<TOilMensiRovno>(new TNormalVariable(fakt, 1), I(1)),
                            new TAssignLine(new TNormalVariable(fakt, 0), I(1)),
                            new TAssignLine(new TNormalVariable(fakt, 0),
                                            Op<TOilKrat>(new TNormalVariable(fakt, 1), inner))));
  program->AddRoutine(fakt);

  // FUNCTION Soucet(n: INTEGER): INTEGER; VAR m, t: INTEGER;
  // BEGIN m := n; IF n > 0 THEN t := Soucet(n - 1); RESULT := m + t END
  auto* soucet = new TOilFunc;
  soucet->SetStack(program->GetStack());
  soucet->AddVariable(5, "INTEGER");  // RESULT
  soucet->AddVariable(5, "INTEGER");  // n
  soucet->AddVariable(5, "INTEGER");  // m
  soucet->AddVariable(5, "INTEGER");  // t
  auto* again = new TProcCaller(soucet);
  again->AddArgument(new TParametr(1, Op<TOilMinus>(new TNormalVariable(soucet, 1), I(1))));
  // m is set before the recursive call and read after it. If activations shared slots, the deepest
  // call would leave 0 in m and the sum would be lost.
  soucet->AddLine(new TAssignLine(new TNormalVariable(soucet, 2), new TNormalVariable(soucet, 1)));
  // For n = 0 nothing is assigned to t, so the result relies on the slots of a new activation
  // starting at 0.
  soucet->AddLine(new TIfLine(Op<TOilVetsi>(new TNormalVariable(soucet, 1), I(0)),
                              new TAssignLine(new TNormalVariable(soucet, 3), again)));
  soucet->AddLine(new TAssignLine(new TNormalVariable(soucet, 0),
                                  Op<TOilPlus>(new TNormalVariable(soucet, 2), new TNormalVariable(soucet, 3))));
  program->AddRoutine(soucet);

  // PROCEDURE Pricti(VAR a: INTEGER; n: INTEGER);
  // BEGIN IF n > 0 THEN BEGIN a := a + 1; Pricti(a, n - 1) END END
  auto* pricti = new TOilProc;
  pricti->SetStack(program->GetStack());
  pricti->Calls = 1;
  pricti->AddVariable(5, "INTEGER");  // a
  pricti->AddVariable(5, "INTEGER");  // n
  auto* step = new TOilBlock;
  step->SetStack(program->GetStack());
  step->AddLine(new TAssignLine(new TCalledVariable(pricti, 0), Op<TOilPlus>(new TCalledVariable(pricti, 0), I(1))));
  auto* recurse = new TProcCaller(pricti);
  auto* ref = new TParametr;
  // The reference is passed on at every level, so all activations add to the same variable of the
  // main program.
  ref->SetVariableReference(new TCalledVariable(pricti, 0));
  recurse->AddArgument(ref);
  // A procedure has no RESULT: its parameters start at slot 0, which puts n in slot 1.
  recurse->AddArgument(new TParametr(1, Op<TOilMinus>(new TNormalVariable(pricti, 1), I(1))));
  step->AddLine(new TExprLine(recurse));
  pricti->AddLine(new TIfLine(Op<TOilVetsi>(new TNormalVariable(pricti, 1), I(0)), step));
  program->AddRoutine(pricti);

  int a = Declare(5), b = Declare(5), c = Declare(5);
  auto* callFakt = new TProcCaller(fakt);
  callFakt->AddArgument(new TParametr(1, I(5)));
  program->AddLine(Assign(a, callFakt));
  auto* callSoucet = new TProcCaller(soucet);
  callSoucet->AddArgument(new TParametr(1, I(4)));
  program->AddLine(Assign(b, callSoucet));
  auto* callPricti = new TProcCaller(pricti);
  auto* refC = new TParametr;
  refC->SetVariableReference(V(c));
  callPricti->AddArgument(refC);
  callPricti->AddArgument(new TParametr(1, I(3)));
  program->AddLine(new TExprLine(callPricti));
  program->Run();
  // 5 * 4 * 3 * 2 * 1 = 120, then 4 + 3 + 2 + 1 + 0 = 10, and three increments from 0 for the VAR
  // parameter.
  EXPECT_EQ(Slot(a)->GetAsInteger(), 120);
  EXPECT_EQ(Slot(b)->GetAsInteger(), 10);
  EXPECT_EQ(Slot(c)->GetAsInteger(), 3);
  EXPECT_EQ(program->GetStack()->GetCount(), 6);
}

TEST_F(OilTest, AnActivationLeftByAnErrorGivesTheCallerItsSlotsBack) {
  // FUNCTION G(n: INTEGER): INTEGER; VAR m: INTEGER;
  // BEGIN m := n; IF n = 0 THEN IF 1 THEN; TRY RESULT := G(n - 1) END; RESULT := m END
  auto* g = new TOilFunc;
  g->SetStack(program->GetStack());
  g->AddVariable(5, "INTEGER");  // RESULT
  g->AddVariable(5, "INTEGER");  // n
  g->AddVariable(5, "INTEGER");  // m
  g->AddLine(new TAssignLine(new TNormalVariable(g, 2), new TNormalVariable(g, 1)));
  // Only the inner activation, with n = 0, reaches the nested IF, and its integer condition raises
  // the run-time error before that activation comes to its own TRY.
  g->AddLine(new TIfLine(Op<TOilRovno>(new TNormalVariable(g, 1), I(0)), new TIfLine(I(1), nullptr)));
  auto* inner = new TProcCaller(g);
  inner->AddArgument(new TParametr(1, Op<TOilMinus>(new TNormalVariable(g, 1), I(1))));
  auto* guarded = new TProtectBlock;
  // The error leaves G(0) and is caught here, in G(1), which must then see its own slots again.
  guarded->AddLine(new TAssignLine(new TNormalVariable(g, 0), inner));
  g->AddLine(guarded);
  g->AddLine(new TAssignLine(new TNormalVariable(g, 0), new TNormalVariable(g, 2)));
  program->AddRoutine(g);
  int r = Declare(5);
  auto* call = new TProcCaller(g);
  call->AddArgument(new TParametr(1, I(1)));
  program->AddLine(Assign(r, call));
  program->Run();
  // G(1) finishes with RESULT := m, its own m being 1. Were the slots of G(0) still in place, the
  // answer would be 0.
  EXPECT_EQ(Slot(r)->GetAsInteger(), 1);
}

// ---------------------------------------------------------------- paths and properties

TEST_F(OilTest, PathSteps) {
  auto* child = new TIntegerElement("Name", 5);
  sample->SetNextElement(child);
  auto* second = new TIntegerElement("Druhy", 6);
  sample->SetNextElement(second);
  // Gives null both when the step has no value and when it gives a NIL pointer.
  auto target = [](TOilOperator* op) {
    OilValue v = Eval(op);
    return v ? static_cast<TPointerElement*>(v.get())->GetElement() : nullptr;
  };
  program->Run();  // WORLD on the stack
  // Steps down to a child ignore the case of the name, while the step up to an owner compares it
  // exactly, as the lower-case "sample" below shows.
  EXPECT_EQ(target(new TElementOperator(new TElementOperator(World(), "sample"), "name")), child);
  EXPECT_EQ(target(new TElementOperator(new TElementOperator(World(), "SAMPLE"), "NAME")), child);
  EXPECT_EQ(target(new TElementOperator(World(), "NoSuchChild")), nullptr);
  EXPECT_EQ(target(new TOwnerOperator(P(child), "Sample")), sample);
  EXPECT_EQ(target(new TOwnerOperator(P(child), "sample")), nullptr);
  // Numbers start at 0, and a byte serves as an index just as an integer does.
  EXPECT_EQ(target(new TElementByNumberOperator(P(sample), I(0))), child);
  EXPECT_EQ(target(new TElementByNumberOperator(P(sample), new TOilConst(new TByteElement(1)))), second);
  EXPECT_EQ(target(new TOwnerByNumberOperator(P(sample), I(0))), world.get());
  // A missing child is not an error in itself. The error, code 2, comes from the next step, which
  // has nothing to start from. A start that is not a pointer gives the same code.
  ExpectLangError(new TElementOperator(new TElementOperator(World(), "NoSuchChild"), "X"), 2, true);
  ExpectLangError(new TElementOperator(I(1), "X"), 2, true);
  // The integer element exists but is not something that can hold children, which is a different
  // error, code 14.
  ExpectLangError(new TElementOperator(P(child), "X"), 14, true);
  ExpectLangError(new TElementByNumberOperator(P(child), I(0)), 14, true);
  // The index is of the wrong kind, and the path step raises this as a run-time error, unlike the
  // operators.
  ExpectLangError(new TElementByNumberOperator(P(sample), new TPropVariable(P(sample), "Text")), 3, true);
  ExpectLangError(new TOwnerOperator(P(nullptr), "X"), 2, true);
}

TEST_F(OilTest, PropertiesAreReadByTheirKinds) {
  sample->Flag = true;
  sample->Count = 12;
  sample->Amount = 2.5;
  sample->Link = sample;
  struct Case {
    const char* name;
    int kind;
    std::string text;
  };
  // The kind comes from the type of the field, and booleans read as lower-case text.
  const Case cases[] = {{"flag", 0, "true"}, {"Count", 5, "12"}, {"Text", 4, "abc"}, {"Letter", 1, "q"}};
  for (const Case& c : cases) {
    OilValue v = Eval(new TPropVariable(P(sample), c.name));
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->GetTyp(), c.kind) << c.name;
    EXPECT_EQ(v->GetAsString(), c.text) << c.name;
  }
  EXPECT_DOUBLE_EQ(Eval(new TPropVariable(P(sample), "Amount"))->GetAsFloat(), 2.5);
  OilValue link = Eval(new TPropVariable(P(sample), "Link"));
  EXPECT_EQ(static_cast<TPointerElement*>(link.get())->GetElement(), sample);
  // Code 15 means the property exists but its type cannot be carried, code 5 that there is no such
  // property, and code 2 that there is no element to read from.
  ExpectLangError(new TPropVariable(P(sample), "Mask"), 15, true);
  ExpectLangError(new TPropVariable(P(sample), "Nic"), 5, true);
  ExpectLangError(new TPropVariable(P(nullptr), "Count"), 2, true);
  ExpectLangError(new TPropVariable(I(3), "Count"), 2, true);
  try {
    std::unique_ptr<TOilOperator> t(new TPropVariable(P(sample), "Mask"));
    t->Execute();
  } catch (const TRunTimeError& e) {
    EXPECT_EQ(e.Message(), "Nepoužitelný typ property");
  }
}

TEST_F(OilTest, PropertiesAreWrittenByTheirKinds) {
  auto write = [&](const char* name, TTypeElement* value) {
    // The node is used here as an assignment target: SetValue writes to the element and the node
    // is then dropped.
    std::unique_ptr<TPropVariable> v(new TPropVariable(P(sample), name));
    v->SetValue(value);
  };
  // The same widening as for variables: char to string, byte to integer, integer to float.
  write("Text", new TCharElement('z'));
  EXPECT_EQ(sample->Text, "z");
  write("Count", new TByteElement(7));
  EXPECT_EQ(sample->Count, 7);
  write("Amount", new TIntegerElement(3));
  EXPECT_DOUBLE_EQ(sample->Amount, 3.0);
  write("Flag", new TBooleanElement(true));
  EXPECT_TRUE(sample->Flag);
  write("Letter", new TCharElement('w'));
  EXPECT_EQ(sample->Letter, 'w');
  write("Link", new TPointerElement(sample));
  EXPECT_EQ(sample->Link, sample);
  struct Bad {
    const char* name;
    TTypeElement* value;
    int code;
  };
  // Narrowing is refused for properties as well, so a float cannot go into Count even when it is a
  // whole number. The codes match those raised on reading.
  Bad bad[] = {{"Text", new TIntegerElement(1), 3}, {"Count", new TFloatElement(1), 3},
               {"Flag", new TIntegerElement(1), 3}, {"Mask", new TIntegerElement(1), 15},
               {"Nic", new TIntegerElement(1), 5}};
  for (Bad& b : bad) {
    try {
      write(b.name, b.value);
      ADD_FAILURE() << b.name;
    } catch (const TRunTimeError& e) {
      EXPECT_EQ(e.Code, b.code) << b.name;
    }
  }
  // The refused write left the earlier text untouched.
  EXPECT_EQ(sample->Text, "z");
}

TEST_F(OilTest, APointerVariableTakesOnlyItsClass) {
  world->SetMainTool(new TTool);
  // Class names are given in upper case, yet TTOOL accepts a TTool and TELEMENT accepts the
  // sample, so case does not count and derived classes fit.
  int tool = Declare(6, "TTOOL"), any = Declare(6, "TELEMENT");
  program->AddLine(Assign(tool, V(1)));   // MAINTOOL
  program->AddLine(Assign(any, P(sample)));
  program->AddLine(Assign(tool, P(nullptr)));  // NIL always
  program->AddLine(Assign(tool, P(sample)));   // not a tool
  RunExpecting("Typová neshoda");
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(any))->GetElement(), sample);
  // The refused assignment left the NIL written by the line before it.
  EXPECT_EQ(static_cast<TPointerElement*>(Slot(tool))->GetElement(), nullptr);
}

// ---------------------------------------------------------------- tool calls

TEST_F(OilTest, AToolCallSetsPropertiesRunsTheToolAndGivesItsOutput) {
  // Cleared because the counter is static and shared by every use of the tool in the process.
  TOilSampleTool::alive = 0;
  auto* call = new TToolOperator;
  call->ToolClass = &TOilSampleTool::StaticClass();
  call->SetOperand(P(sample));
  const TClassInfo& cls = TOilSampleTool::StaticClass();
  // PropIndex is one higher than the position IndexOfProp returns, so the first property has
  // number 1.
  call->AddInput(new TToolInputInfo(cls.IndexOfProp("Size") + 1, I(7)));
  call->AddInput(new TToolInputInfo(cls.IndexOfProp("Ratio") + 1, I(3)));
  call->AddInput(new TToolInputInfo(cls.IndexOfProp("On") + 1, B(true)));
  call->AddInput(new TToolInputInfo(cls.IndexOfProp("Label") + 1, Ch('L')));
  EXPECT_EQ(call->GetInputInfo(0)->PropIndex, cls.IndexOfProp("Size") + 1);
  OilValue out = Eval(call);
  // Values are set by the assignment rule: the integer 3 became a float and the char L a string.
  // The operand arrived as the tool's input.
  EXPECT_EQ(TOilSampleTool::seen, "7|3.000000|1|L|Sample");
  EXPECT_EQ(TOilSampleTool::alive, 0);
  // Read after the tool has been destroyed; this works because the output lives in the holder.
  auto* output = static_cast<TPointerElement*>(out.get())->GetElement();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->GetName(), "vystup");

  // Builds a call with one thing wrong at a time; a null argument leaves that part of the call
  // out.
  auto failing = [&](TOilOperator* input, const TClassInfo* toolClass, const char* prop, TOilOperator* value) {
    auto* t = new TToolOperator;
    t->ToolClass = toolClass;
    if (input) t->SetOperand(input);
    if (prop) t->AddInput(new TToolInputInfo(cls.IndexOfProp(prop) + 1, value));
    return t;
  };
  ExpectLangError(failing(I(1), &cls, nullptr, nullptr), 8, true);
  ExpectLangError(failing(nullptr, nullptr, nullptr, nullptr), 9, true);
  ExpectLangError(failing(nullptr, &cls, "Size", S("7")), 3, true);
  ExpectLangError(failing(nullptr, &cls, "On", I(1)), 3, true);
  // An error raised inside the value expression passes through unchanged, still as a plain
  // language error, whereas a value of the wrong kind is a run-time error.
  ExpectLangError(failing(nullptr, &cls, "Size", Op<TOilMod>(I(1), I(0))), 3, false);
  // The failed calls freed their tools as well, including those that stopped while a property was
  // being set.
  EXPECT_EQ(TOilSampleTool::alive, 0);
}

TEST_F(OilTest, NodeClassesAreRegistered) {
  // A sample of the classes registered in SetUp, from programs and statements to operators and
  // variable records.
  for (const char* name : {"TOilProgram", "TOilPlus", "TCaseLine", "TToolOperator", "TCalledVariable", "TVarInfo"})
    EXPECT_NE(FindElementClass(name), nullptr) << name;
  TVarInfo info;
  // Type names are cut to 30 characters without an error, so longer names that differ only after
  // that point become the same.
  info.SetTypeName(std::string(40, 'A'));
  EXPECT_EQ(info.GetTypeName().size(), 30u);
}

}  // namespace
