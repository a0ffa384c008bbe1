// The OIL scanner and compilers: tokens, the grammar with its errors, the
// trees the compilers build (run to see what they do), and the workbench's
// compile-and-run sequence.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "scripting/OilErrors.h"
#include "scripting/OilExpressionCompilers.h"
#include "scripting/OilRunner.h"
#include "scripting/OilStatementCompilers.h"
#include "scripting/OilStatements.h"
#include "scripting/Scripting.h"
#include "FuzzOilCompiler.h"

namespace {

// A stand-alone element with two published fields that scripts read and write by paths such as
// \Sample.Count. It does not derive from TTool, so the tests also use it as a class that is
// registered and still refused when a script calls it as a tool.
class TCmpSample : public TOwnerEntity {
  SX_CLASS(TCmpSample)
 public:
  int32_t Count = 0;
  std::string Text;
};

// The info is built once, on the first call, and later calls return the same object, so tests may
// compare class infos by address. The names given to field() are the ones a script writes after
// the dot.
const TClassInfo& TCmpSample::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TCmpSample>("TCmpSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("Count", &TCmpSample::Count)
      .field("Text", &TCmpSample::Text);
  return info;
}

// A tool that records its input and properties; its parameter 0 is P.
class T1 : public TTool {
  SX_CLASS(T1)
 public:
  int32_t P = 0;
  std::string Q;
  // Static because the tests never hold a tool instance: the running program makes the calls and
  // the test reads the trace afterwards. Each Execute overwrites it, and SetUp clears it so that
  // no test sees the trace of an earlier one.
  static inline std::string seen;
  // Gives the compiler the parameter behind an unnamed argument: T1(4, 'q') sets P to 4 and Q to
  // 'q'. The empty name from index 2 on marks the end of the list, so T1(1, 2, 3) fails with code
  // 14.
  std::string GetParamName(int index) override { return index == 0 ? "P" : index == 1 ? "Q" : ""; }
  void Execute() override {
    TTool::Execute();
    // The trace has the form input|P|Q, with "-" when the tool got no input. Sample.T1(P: 1)
    // leaves "Sample|1|", where the empty tail shows that Q kept its default.
    seen = (GetInput() ? GetInput()->GetName() : std::string("-")) + "|" + std::to_string(P) + "|" + Q;
  }
};

const TClassInfo& T1::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<T1>("T1", &TTool::StaticClass(), "Tests")
      .field("P", &T1::P)
      .field("Q", &T1::Q);
  return info;
}

// Adds nothing to T1, so it takes the same parameters and writes the same trace. Its name starts
// with T followed by a longer word, which lets the tests call it both as CmpTool and as TCmpTool.
class TCmpTool : public T1 {
  SX_CLASS(TCmpTool)
};

const TClassInfo& TCmpTool::StaticClass() {
  return rtl::PlainClassInfo<TCmpTool>("TCmpTool", T1::StaticClass(), "Tests");
}

// The lines of a text (kept for the duration of the full expression).
const TStringList& Lines(const std::string& text) {
  // Static, so the returned reference stays valid after the call. Every call replaces the text in
  // the same list, so the results of two calls cannot be used side by side.
  static TStringList l;
  l.SetText(text);
  return l;
}

struct Token {
  uint8_t code;
  std::string text;
};

// All tokens of a source up to the end (62 included).
std::vector<Token> Scan(const std::string& text) {
  TPreCompiler s;
  s.SetSource(Lines(text));
  std::vector<Token> out;
  // The cap of 1000 tokens stops a scanner that makes no progress from hanging the test. In that
  // case the last token is not otEndOfSource, and the caller's check on the final token fails.
  for (int guard = 0; guard < 1000; ++guard) {
    std::string t;
    uint8_t c = s.NextToken(t);
    // The text of the end token is blanked, so a comparison does not depend on what the scanner
    // leaves in t at the end of the source.
    out.push_back({c, c == otEndOfSource ? std::string() : t});
    if (c == otEndOfSource) break;
  }
  return out;
}

struct Failure {
  int code = 0;
  std::string message;
  int line = -1, pos = -1;
};

// The compile error the scanner raises reading the whole source.
Failure ScanError(const std::string& text) {
  try {
    Scan(text);
  } catch (const TCompilerError& e) {
    return {e.Code, e.Message(), e.Line, e.Pos};
  }
  return {};
}

class OilCompilerTest : public ::testing::Test {
 protected:
  // Runs before every test, so the classes are registered again each time. The sample is handed to
  // the world, which owns it from then on; the member is a borrowed pointer. As the first element
  // added, it is also the one that index [0] finds.
  void SetUp() override {
    RegisterScriptingClasses();
    RegisterElementClass(TCmpSample::StaticClass());
    RegisterElementClass(T1::StaticClass());
    RegisterElementClass(TCmpTool::StaticClass());
    world.reset(new TWorld);
    sample = new TCmpSample;
    sample->SetName("Sample");
    world->SetNextElement(sample);
    T1::seen.clear();
  }
  void TearDown() override {
    // The program goes first because its element variables point at the world and at elements
    // inside it.
    program.reset();
    world.reset();
  }

  // Compiles a program; a compile error fails the test.
  TOilProgram* Compile(const std::string& text) {
    TProgramCompiler compiler;
    compiler.SetSource(Lines(text));
    try {
      compiler.Execute();
    } catch (const TCompilerError& e) {
      ADD_FAILURE() << "compile error " << e.Code << " at " << e.Line << ":" << e.Pos << " in\n" << text;
      // The program member is left as it was, so callers must test the returned pointer before
      // they use Var.
      return nullptr;
    }
    EXPECT_EQ(compiler.ToolCount() >= 0, true);
    // TakeProgram passes ownership to the fixture, and reset frees the program compiled before.
    // Pointers got from Var or from an earlier Run are dangling after the next successful Compile.
    program.reset(compiler.TakeProgram());
    return program.get();
  }
  // Compiles and runs a program whose body is Body (variables declared in it).
  TOilProgram* Run(const std::string& body, const std::string& routines = "") {
    if (!Compile("PROGRAM P;\n" + routines + "BEGIN\n" + body + "\nEND.")) return nullptr;
    program->Run();
    return program.get();
  }
  // Program variable Index (from 3, after the predeclared ones) after a run.
  TTypeElement* Var(int index) { return program->GetSlot(index); }

  // Compiles without running and without touching the fixture's program, so a result of code 0
  // says that the text is accepted, not that it would run.
  static Failure CompileError(const std::string& text) {
    TProgramCompiler compiler;
    compiler.SetSource(Lines(text));
    try {
      compiler.Execute();
    } catch (const TCompilerError& e) {
      // After an error the compiler must not offer a half-built program. This is checked on every
      // failing source that passes through here.
      EXPECT_EQ(compiler.GetOutput(), nullptr);
      return {e.Code, e.Message(), e.Line, e.Pos};
    }
    // On success the program belongs to the caller, so it is taken and freed at once.
    delete compiler.TakeProgram();
    return {};
  }
  // Wraps the body exactly as Run does, so a text refused here can be turned into a running test
  // without changing its line numbers.
  static Failure BodyError(const std::string& body, const std::string& routines = "") {
    return CompileError("PROGRAM P;\n" + routines + "BEGIN\n" + body + "\nEND.");
  }

  // Declared before the program, so that even without TearDown the program would be destroyed
  // first, members being destroyed in reverse order.
  std::unique_ptr<TWorld> world;
  TCmpSample* sample = nullptr;
  std::unique_ptr<TOilProgram> program;
};

// The argument is appended straight to the text of the code, with no separator added here. Code 1
// with "BEGIN" gives "Očekávám BEGIN", the wording that the workbench test expects in its result
// lines.
std::string Expected(int code, const std::string& arg = "") { return OilCompilerErrorText(code) + arg; }

// ---------------------------------------------------------------- scanner

TEST(OilScanner, TokensAndTheirTexts) {
  struct Case {
    std::string source;
    std::vector<Token> tokens;  // without the final 62
  };
  // The less obvious cases: literals keep their quotes, and a doubled quote is no escape, so
  // 'it''s' gives two literals. A doubled backslash is one token with a single backslash as its
  // text, and a bracket right behind it is absorbed into otOwnerBracket. In (*) the star opens the
  // comment and the parenthesis does not close it. An unclosed comment runs to the end without an
  // error. A directive replaces one divider and leaves the other; given as @@, the divider must be
  // doubled in the source too, yet its text is one @.
  const std::vector<Case> cases = {
      {"begin Begin x_1 _a", {{otBEGIN, "begin"}, {otBEGIN, "Begin"}, {otIdentifier, "x_1"}, {otIdentifier, "_a"}}},
      {"'a' \"a\" 'it''s'", {{otStringLiteral, "'a'"}, {otStringLiteral, "\"a\""}, {otStringLiteral, "'it'"}, {otStringLiteral, "'s'"}}},
      {"12e5 1.5E-3 7 2.25", {{otFloatLiteral, "12e5"}, {otFloatLiteral, "1.5E-3"}, {otIntegerLiteral, "7"}, {otFloatLiteral, "2.25"}}},
      {"12abc", {{otIntegerLiteral, "12"}, {otIdentifier, "abc"}}},
      {"\\\\ \\ \\\\[", {{otOwnerDivider, "\\"}, {otElementDivider, "\\"}, {otOwnerBracket, "\\"}}},
      {":= : <= >= <> < > =", {{otAssign, ":="}, {otColon, ":"}, {otLessEqual, "<="}, {otGreaterEqual, ">="},
                               {otNotEqual, "<>"}, {otLess, "<"}, {otGreater, ">"}, {otEqual, "="}}},
      {". , ; + - * / [ ] ( )", {{otDot, "."}, {otComma, ","}, {otSemicolon, ";"}, {otPlus, "+"}, {otMinus, "-"},
                                 {otStar, "*"}, {otSlash, "/"}, {otLBracket, "["}, {otRBracket, "]"},
                                 {otLParen, "("}, {otRParen, ")"}}},
      {"a (* x *) b // c d\ne { f\n g } h", {{otIdentifier, "a"}, {otIdentifier, "b"}, {otIdentifier, "e"}, {otIdentifier, "h"}}},
      {"a (* x\n\n y *) b", {{otIdentifier, "a"}, {otIdentifier, "b"}}},
      {"a (*) b *) c", {{otIdentifier, "a"}, {otIdentifier, "c"}}},
      {"a (* x **) b", {{otIdentifier, "a"}, {otIdentifier, "b"}}},
      {"a (* open", {{otIdentifier, "a"}}},
      {"{$ELEMENTDIVIDER |} a|b\\\\c", {{otIdentifier, "a"}, {otElementDivider, "|"}, {otIdentifier, "b"},
                                        {otOwnerDivider, "\\"}, {otIdentifier, "c"}}},
      {"{$ownerdivider #} a#b\\c", {{otIdentifier, "a"}, {otOwnerDivider, "#"}, {otIdentifier, "b"},
                                     {otElementDivider, "\\"}, {otIdentifier, "c"}}},
      {"{$ELEMENTDIVIDER @@} a@@b", {{otIdentifier, "a"}, {otElementDivider, "@"}, {otIdentifier, "b"}}},
      {"", {}},
      {"\n\n   \n", {}},
  };
  for (const Case& c : cases) {
    std::vector<Token> got = Scan(c.source);
    ASSERT_FALSE(got.empty()) << c.source;
    // The end token is checked and removed first, so the tables can list just the tokens that
    // matter.
    EXPECT_EQ(got.back().code, otEndOfSource) << c.source;
    got.pop_back();
    // An ASSERT, since the loop below indexes both vectors with the same counter and would read
    // past the shorter one.
    ASSERT_EQ(got.size(), c.tokens.size()) << c.source;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.tokens[i].code) << c.source << " #" << i;
      EXPECT_EQ(got[i].text, c.tokens[i].text) << c.source << " #" << i;
    }
  }
}

TEST(OilScanner, ErrorsWithTheirPlaces) {
  struct Case {
    std::string source;
    int code;
    std::string arg;
    int line, pos;
  };
  // A missing piece is reported where it should stand: "x := 1." has 7 characters, so the absent
  // digit is at pos 8, and "1e" fails at pos 3. Code 19 comes when both dividers would become
  // equal, code 20 when the character cannot serve as a divider. In the last case | has replaced
  // the single backslash, which then is no token at all, so the one at pos 22 is refused.
  const std::vector<Case> cases = {
      {"a\tb", 3, "", 0, 2},
      {"x ž", 3, "", 0, 3},
      {"a }", 3, "", 0, 3},
      {"x := 1.", 1, "celé číslo", 0, 8},
      {"1.e5", 1, "celé číslo", 0, 3},
      {"1e", 1, "celé číslo", 0, 3},
      {"1e+", 1, "celé číslo", 0, 4},
      {"1ex", 1, "celé číslo", 0, 3},
      {"\n 'abc", 16, "", 1, 6},
      {"{$OWNERDIVIDER \\}", 19, "", 0, 16},
      {"{$OWNERDIVIDER x}", 20, "x", 0, 16},
      {"{$ELEMENTDIVIDER \\\\}", 19, "", 0, 20},
      {"{$FOO #}", 1, "identifikátor", 0, 3},
      {"{$ELEMENTDIVIDER", 1, "identifikátor", 0, 17},
      {"{$ELEMENTDIVIDER |} a\\b", 3, "", 0, 22},
  };
  for (const Case& c : cases) {
    Failure f = ScanError(c.source);
    EXPECT_EQ(f.code, c.code) << c.source;
    EXPECT_EQ(f.message, Expected(c.code, c.arg)) << c.source;
    EXPECT_EQ(f.line, c.line) << c.source;
    EXPECT_EQ(f.pos, c.pos) << c.source;
  }
}

TEST(OilScanner, PushBackPeekAndPositions) {
  TPreCompiler s;
  s.SetSource(Lines("  alpha  beta(\n  gamma"));
  std::string t;
  EXPECT_EQ(s.NextToken(t), otIdentifier);
  EXPECT_EQ(t, "alpha");
  // RealPos is where the token starts, not where reading stopped: two blanks put alpha at position
  // 3. The same holds for gamma on the second line below.
  EXPECT_EQ(s.RealPos, 3);
  s.PushBack();
  std::string again;
  EXPECT_EQ(s.NextToken(again), otIdentifier);
  EXPECT_EQ(again, "alpha");
  EXPECT_EQ(s.NextToken(t), otIdentifier);
  // PeekChar looks at the character directly behind the last token and consumes nothing, so the
  // parenthesis is still returned by the next call. Behind the parenthesis the line ends, which
  // reads as '\0' and not as the first character of the next line.
  EXPECT_EQ(s.PeekChar(), '(');
  EXPECT_EQ(s.NextToken(t), otLParen);
  EXPECT_EQ(s.PeekChar(), '\0');
  EXPECT_EQ(s.NextToken(t), otIdentifier);
  EXPECT_EQ(s.RealLine, 1);
  EXPECT_EQ(s.RealPos, 3);
  s.PushBack();
  // Drops the token just pushed back. Without this call the next token would be gamma again and
  // not the end of the source.
  s.ClearPushBack();
  EXPECT_EQ(s.NextToken(t), otEndOfSource);
}

TEST(OilScanner, FindToolClassWithOrWithoutTheLeadingT) {
  // This test does not use the fixture, so it has to register the classes that it looks up.
  RegisterScriptingClasses();
  RegisterElementClass(TCmpTool::StaticClass());
  RegisterElementClass(TCmpSample::StaticClass());
  const TClassInfo* cls = nullptr;
  EXPECT_TRUE(FindToolClass("CmpTool", cls));
  EXPECT_EQ(cls, &TCmpTool::StaticClass());
  EXPECT_TRUE(FindToolClass("TCmpTool", cls));
  EXPECT_EQ(cls, &TCmpTool::StaticClass());
  EXPECT_FALSE(FindToolClass("CmpSample", cls));  // registered, but no tool
  EXPECT_FALSE(FindToolClass("Nothing", cls));
}

// ---------------------------------------------------------------- grammar

TEST_F(OilCompilerTest, ProgramsThatCompile) {
  // These texts fix the looser corners of the grammar. CASE branches follow one another without a
  // semicolon; a CASE with ELSE ends at the semicolon and takes no END, while one without ELSE
  // needs it. Empty statements are allowed. The third program assigns to an undeclared x and still
  // compiles, so an unknown name alone is not a compile error.
  const std::vector<std::string> programs = {
      "PROGRAM P; BEGIN END.",
      "program p; begin end.  // trailing comment",
      "PROGRAM P; BEGIN IF TRUE THEN x := 1; END.",
      "PROGRAM P; BEGIN x: INTEGER; IF x = 1 THEN x := 2 ELSE x := 3; END.",
      "PROGRAM P; BEGIN n: INTEGER; x: INTEGER; CASE n OF 1: x := 1 2: x := 2 END; END.",
      "PROGRAM P; BEGIN n: INTEGER; x: INTEGER; CASE n OF 1: x := 1 ELSE x := 2; END.",
      "PROGRAM P; BEGIN s: STRING; CASE s OF 'a': BEGIN END \"b\": s := 'c' END; END.",
      "PROGRAM P; BEGIN ;; BEGIN END; TRY ; END; END.",
      "PROGRAM P; PROCEDURE Q; BEGIN END; BEGIN Q(); END.",
      "PROGRAM P; FUNCTION F: INTEGER; BEGIN RESULT := 1; END; BEGIN x: INTEGER := F(); END.",
  };
  for (const std::string& p : programs) {
    Failure f = CompileError(p);
    EXPECT_EQ(f.code, 0) << p << ": " << f.message;
  }
}

TEST_F(OilCompilerTest, GrammarErrors) {
  struct Case {
    std::string source;
    int code;
    std::string arg;
  };
  // Several rules show only here. A semicolon ends a statement, so the last one before END needs
  // it too. A list of names takes no initial value. A call needs parentheses, so a bare Q is read
  // as the start of an assignment. Comparisons do not chain: after 1 < 2 a second = is unexpected.
  // CASE labels are literals without a sign, with one statement each. The predeclared names count
  // as taken, hence code 11 for WORLD. 2147483648 is one above the largest 32-bit integer and is
  // refused, not wrapped.
  const std::vector<Case> cases = {
      {"P; BEGIN END.", 1, "PROGRAM"},
      {"PROGRAM 1; BEGIN END.", 1, "jméno programu"},
      {"PROGRAM P BEGIN END.", 1, ";"},
      {"PROGRAM P; x := 1; END.", 1, "BEGIN"},
      {"PROGRAM P; BEGIN END .", 1, "."},
      {"PROGRAM P; BEGIN END", 1, "."},
      {"PROGRAM P; BEGIN END. x", 1, "konec souboru"},
      {"PROGRAM P; BEGIN a: INTEGER; a := 1 END.", 1, ";"},
      {"PROGRAM P; BEGIN c: BOOLEAN; x: INTEGER; IF c THEN x := 1 END.", 1, "ELSE"},
      {"PROGRAM P; BEGIN IF 1 THEN ; END.", 1, "logický výraz"},
      {"PROGRAM P; BEGIN IF TRUE x := 1; END.", 1, "THEN"},
      {"PROGRAM P; BEGIN WHILE TRUE BEGIN END; END.", 1, "DO"},
      {"PROGRAM P; BEGIN REPEAT ; UNTIL 1; END.", 1, "logický výraz"},
      {"PROGRAM P; BEGIN n: INTEGER; CASE n OF 1: ; ; 2: ; END; END.", 1, "konstantu"},
      {"PROGRAM P; BEGIN n: INTEGER; CASE n OF - 1: ; END; END.", 1, "konstantu"},
      {"PROGRAM P; BEGIN n: INTEGER; CASE n 1: ; END; END.", 1, "OF"},
      {"PROGRAM P; BEGIN n: INTEGER; CASE n OF 1 ; END; END.", 1, ":"},
      {"PROGRAM P; BEGIN CASE WORLD OF 1: ; END; END.", 7, ""},
      {"PROGRAM P; BEGIN FOR i := 1 TO 2 DO ; END.", 1, "proměnnou"},
      {"PROGRAM P; BEGIN f: FLOAT; FOR f := 1 TO 2 DO ; END.", 6, ""},
      {"PROGRAM P; BEGIN i: INTEGER; FOR i = 1 TO 2 DO ; END.", 1, ":="},
      {"PROGRAM P; BEGIN i: INTEGER; FOR i := 'x' TO 2 DO ; END.", 8, ""},
      {"PROGRAM P; BEGIN i: INTEGER; FOR i := 1 UPTO 2 DO ; END.", 1, "TO(DOWNTO)"},
      {"PROGRAM P; BEGIN i: INTEGER; FOR i := 1 TO 2.5 DO ; END.", 8, ""},
      {"PROGRAM P; BEGIN i: INTEGER; FOR i := 1 TO 2 ; END.", 1, "DO"},
      {"PROGRAM P; BEGIN i: INTEGER; i: FLOAT; END.", 11, ""},
      {"PROGRAM P; BEGIN WORLD: INTEGER; END.", 11, ""},
      {"PROGRAM P; BEGIN a, b: INTEGER := 1; END.", 1, ";"},
      {"PROGRAM P; BEGIN a, 1: INTEGER; END.", 1, "název proměnné"},
      {"PROGRAM P; BEGIN a, b; END.", 1, ":"},
      {"PROGRAM P; BEGIN a: 5; END.", 3, ""},
      {"PROGRAM P; BEGIN a: Nothing; END.", 10, ""},
      {"PROGRAM P; BEGIN s: STRING := 1; END.", 8, ""},
      {"PROGRAM P; BEGIN i: INTEGER; i := 'ab'; END.", 8, ""},
      {"PROGRAM P; BEGIN i: INTEGER; i 1; END.", 1, ":="},
      {"PROGRAM P; PROCEDURE Q; BEGIN END; BEGIN Q; END.", 1, ":="},
      {"PROGRAM P; BEGIN WORLD\\Sample; END.", 3, ""},
      {"PROGRAM P; BEGIN 1; END.", 3, ""},
      {"PROGRAM P; BEGIN", 17, ""},
      {"PROGRAM P; BEGIN x := (1; END.", 1, ")"},
      {"PROGRAM P; BEGIN x := 1 + 'a'; END.", 8, ""},
      {"PROGRAM P; BEGIN x := NOT 1; END.", 8, ""},
      {"PROGRAM P; BEGIN x := -'a'; END.", 8, ""},
      {"PROGRAM P; BEGIN x := 1 < 2 = TRUE; END.", 1, ";"},
      {"PROGRAM P; BEGIN x := ); END.", 3, ""},
      {"PROGRAM P; BEGIN x := \\\\[0]; END.", 3, ""},
      {"PROGRAM P; BEGIN x := 2147483648; END.", 1, "celé číslo"},
      {"PROGRAM P; BEGIN n: INTEGER; CASE n OF 99999999999: ; END; END.", 1, "celé číslo"},
  };
  for (const Case& c : cases) {
    Failure f = CompileError(c.source);
    EXPECT_EQ(f.code, c.code) << c.source << ": " << f.message;
    // Many cases share code 1, so the message, which names what was expected, is what tells them
    // apart.
    EXPECT_EQ(f.message, Expected(c.code, c.arg)) << c.source;
  }
}

TEST_F(OilCompilerTest, ErrorPositions) {
  Failure f = CompileError("PROGRAM P;\n\n\n      x := 1;\nEND.");
  EXPECT_EQ(f.message, Expected(1, "BEGIN"));
  EXPECT_EQ(f.line, 3);
  EXPECT_EQ(f.pos, 7);
  // The error for the repeated name points at the name itself, after two blanks, and not at the
  // type where the declaration ends.
  f = CompileError("PROGRAM P;\nBEGIN\n  i: INTEGER;\n  i: STRING;\nEND.");
  EXPECT_EQ(f.code, 11);
  EXPECT_EQ(f.line, 3);
  EXPECT_EQ(f.pos, 3);
  // The text up to END has 20 characters, so the error lies on the blank at 21. The final dot must
  // touch END; a dot after a blank does not count.
  f = CompileError("PROGRAM P; BEGIN END .");
  EXPECT_EQ(f.pos, 21);  // right after END
}

TEST_F(OilCompilerTest, ScopesAndTheirLimits) {
  // The program block holds 47 variables beside WORLD, MAINTOOL and ACTIVEELEMENT.
  std::string decl;
  // 47 variables and the 3 predeclared ones fill the 50 places of the program block, so one more
  // declaration gives code 5.
  for (int i = 0; i < 47; ++i) decl += "v" + std::to_string(i) + ": INTEGER;\n";
  EXPECT_EQ(BodyError(decl).code, 0);
  Failure f = BodyError(decl + "w: INTEGER;");
  EXPECT_EQ(f.code, 5);
  // A BEGIN block opens a scope of 50.
  std::string inner;
  // Nothing is predeclared in an inner block, so all 50 places are free. These names also show
  // that a block's limit is counted apart from that of the block around it.
  for (int i = 0; i < 50; ++i) inner += "v" + std::to_string(i) + ": INTEGER;\n";
  EXPECT_EQ(BodyError("BEGIN\n" + inner + "END;").code, 0);
  EXPECT_EQ(BodyError("BEGIN\n" + inner + "w: INTEGER; END;").code, 5);
  // Names are kept whole: two names sharing their first 30 characters are two variables.
  const std::string stem(30, 'a');
  // If names were cut at 30 characters, the second declaration would fail as a duplicate. As it
  // is, the first variable becomes 1 + 10 = 11 and the second stays 2.
  ASSERT_TRUE(Run(stem + "x: INTEGER := 1;\n" + stem + "y: INTEGER := 2;\n" + stem + "x := " + stem + "x + 10;"));
  EXPECT_EQ(Var(3)->GetAsInteger(), 11);
  EXPECT_EQ(Var(4)->GetAsInteger(), 2);
}

TEST_F(OilCompilerTest, ANestedBlockHidesAnOuterVariable) {
  // The inner i is a variable of its own: j takes its value 5, and after the block the name means
  // the outer i again, which goes from 1 to 2.
  ASSERT_TRUE(Run("i: INTEGER := 1; j: INTEGER;\n"
                  "BEGIN i: INTEGER := 5; j := i; END;\n"
                  "i := i + 1;"));
  EXPECT_EQ(Var(3)->GetAsInteger(), 2);
  EXPECT_EQ(Var(4)->GetAsInteger(), 5);
}

// ---------------------------------------------------------------- what the programs do

TEST_F(OilCompilerTest, ExpressionsEvaluate) {
  struct Case {
    std::string type, expression;
    std::string value;  // as text
  };
  // The numbers are chosen so that a wrong grouping gives another result. -2 + 3 is 1 because the
  // sign covers the first term and not the sum, which would give -5. 7 - 2 - 1 is 4 from left to
  // right, but 6 from the right. 7 DIV 2 + 7 MOD 4 is 3 + 3. A one-character literal fits both
  // CHAR and STRING, with either kind of quote.
  const std::vector<Case> cases = {
      {"INTEGER", "-2 + 3", "1"},
      {"INTEGER", "(-2) + 3", "1"},
      {"INTEGER", "- 2 * 3 + 10", "4"},
      {"INTEGER", "+7 - 2 - 1", "4"},
      {"INTEGER", "7 DIV 2 + 7 MOD 4", "6"},
      {"INTEGER", "2 * (3 + 4)", "14"},
      {"FLOAT", "1 / 4", "0.25"},
      {"FLOAT", "1.5E1 + 2", "17"},
      {"BOOLEAN", "1 < 2", "1"},
      {"BOOLEAN", "NOT (1 >= 2) AND (3 <> 4)", "1"},
      {"BOOLEAN", "(1 = 2) OR FALSE", "0"},
      {"STRING", "'ab' + \"c\"", "abc"},
      {"CHAR", "'x'", "x"},
      {"STRING", "\"y\"", "y"},
      {"BOOLEAN", "WORLD = ACTIVEELEMENT", "1"},
      {"BOOLEAN", "NIL = NIL", "1"},
  };
  for (const Case& c : cases) {
    // Each case is a new program with a single variable, which therefore is always in slot 3, the
    // first after the predeclared ones.
    ASSERT_TRUE(Run("x: " + c.type + " := " + c.expression + ";")) << c.expression;
    TTypeElement* v = Var(3);
    // The value is read with the getter of its declared type. Floats are compared as numbers, so
    // the test does not rest on how a float is written as text.
    if (c.type == "BOOLEAN") EXPECT_EQ(v->GetAsBoolean() ? "1" : "0", c.value) << c.expression;
    else if (c.type == "FLOAT") EXPECT_DOUBLE_EQ(v->GetAsFloat(), std::stod(c.value)) << c.expression;
    else if (c.type == "INTEGER") EXPECT_EQ(std::to_string(v->GetAsInteger()), c.value) << c.expression;
    else EXPECT_EQ(v->GetAsString(), c.value) << c.expression;
  }
}

TEST_F(OilCompilerTest, StatementsRun) {
  // s is summed to 10, then doubled through 20, 40 and 80 to 160, where WHILE stops. REPEAT counts
  // down to 149, the first value below 150, which picks the CASE branch that adds 'a'. DOWNTO runs
  // three times and gives "xxx". In TRY the path to the missing element fails, the rest of the
  // block is skipped and the program still ends normally.
  ASSERT_TRUE(Run("s: INTEGER := 0; i: INTEGER; c: STRING := '';\n"
                  "FOR i := 1 TO 4 DO s := s + i;\n"
                  "FOR i := 3 DOWNTO 1 DO c := c + 'x';\n"
                  "WHILE s < 100 DO s := s * 2;\n"
                  "REPEAT s := s - 1; UNTIL s < 150;\n"
                  "CASE s OF 149: c := c + 'a' 150: c := c + 'b' ELSE c := c + 'z';\n"
                  "IF s > 0 THEN c := c + '+' ELSE c := c + '-';\n"
                  "TRY i := \\Nic.Count; c := c + 'never'; END;"));
  EXPECT_EQ(Var(3)->GetAsInteger(), 149);
  EXPECT_EQ(Var(5)->GetAsString(), "xxxa+");
}

TEST_F(OilCompilerTest, RoutinesSlotsAndCalls) {
  // F changes its caller's variable through VAR, so i becomes 6, while the result is 1.5 * 2 = 3.
  // Twice passes its own VAR parameter on to a nested procedure, so the change must travel up two
  // levels to make "abab". Fakt calls itself and reaches 120 only if every call keeps its own n.
  const std::string routines =
      "FUNCTION F(VAR x: INTEGER; y: FLOAT): FLOAT;\n"
      "BEGIN x := x + 1; RESULT := y * 2; END;\n"
      "PROCEDURE Twice(VAR s: STRING);\n"
      "  PROCEDURE Add(VAR t: STRING); BEGIN t := t + t; END;\n"
      "BEGIN Add(s); END;\n"
      "FUNCTION Fakt(n: INTEGER): INTEGER;\n"
      "BEGIN IF n <= 1 THEN RESULT := 1 ELSE RESULT := n * Fakt(n - 1); END;\n";
  ASSERT_TRUE(Run("i: INTEGER := 5; r: FLOAT; s: STRING := 'ab'; k: INTEGER;\n"
                  "r := F(i, 1.5); Twice(s); k := Fakt(5);",
                  routines));
  EXPECT_EQ(Var(3)->GetAsInteger(), 6);
  EXPECT_DOUBLE_EQ(Var(4)->GetAsFloat(), 3.0);
  EXPECT_EQ(Var(5)->GetAsString(), "abab");
  EXPECT_EQ(Var(6)->GetAsInteger(), 120);

  // x at slot 0, RESULT at 1, y at 2.
  auto* f = dynamic_cast<TOilFunc*>(program->GetRoutines()->GetElement(0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Calls, 1);
  // RESULT and y are both FLOAT and so share a type code; x, an INTEGER passed by VAR, has a
  // different one.
  EXPECT_EQ(f->GetVarType(0), 5);
  EXPECT_EQ(f->GetVarType(1), 3);
  EXPECT_EQ(f->GetVarType(2), 3);
}

TEST_F(OilCompilerTest, RoutineErrors) {
  struct Case {
    std::string routines, body;
    int code;
    std::string arg;
  };
  std::string many;
  // Builds 51 parameters, p0 to p50, one above the limit, with a semicolon between them and none
  // before the first.
  for (int i = 0; i < 51; ++i) many += (i ? "; p" : "p") + std::to_string(i) + ": INTEGER";
  // A VAR parameter takes a variable, not a value, and its type must fit. A blank between a name
  // and its parenthesis makes it no call, so Q (); is read as an assignment. Names are compared
  // without regard to case, which makes q a repeat of Q and A a repeat of a. A parameter called
  // Result clashes with the RESULT that each function has by itself. All three clashes give code
  // 21.
  const std::vector<Case> cases = {
      {"FUNCTION F(VAR x: INTEGER): INTEGER; BEGIN END;\n", "i: INTEGER := F(1);", 1, "proměnnou"},
      {"FUNCTION F(VAR x: INTEGER): INTEGER; BEGIN END;\n", "s: STRING; i: INTEGER := F(s);", 8, ""},
      {"PROCEDURE Q(VAR x: FLOAT); BEGIN END;\n", "b: BOOLEAN; Q(b);", 8, ""},
      {"PROCEDURE Q(x: INTEGER); BEGIN END;\n", "Q('a');", 8, ""},
      {"PROCEDURE Q(x, y: INTEGER); BEGIN END;\n", "Q(1);", 1, ","},
      {"PROCEDURE Q(x: INTEGER); BEGIN END;\n", "Q(1, 2);", 1, ")"},
      {"PROCEDURE Q; BEGIN END;\n", "Q ();", 1, ":="},
      {"PROCEDURE Q(" + many + "); BEGIN END;\n", "", 18, ""},
      {"PROCEDURE Q; BEGIN END;\nPROCEDURE q; BEGIN END;\n", "", 21, ""},
      {"FUNCTION F(Result: INTEGER): INTEGER; BEGIN END;\n", "", 21, ""},
      {"PROCEDURE Q(a: INTEGER; A: FLOAT); BEGIN END;\n", "", 21, ""},
      {"FUNCTION F; BEGIN END;\n", "", 1, ":"},
      {"FUNCTION F: Nothing; BEGIN END;\n", "", 10, ""},
      {"FUNCTION F: 1; BEGIN END;\n", "", 1, "identifikátor typu"},
      {"PROCEDURE Q(a INTEGER); BEGIN END;\n", "", 1, ":"},
      {"PROCEDURE Q(a: INTEGER, b: INTEGER); BEGIN END;\n", "", 1, ")"},
      {"PROCEDURE Q(1: INTEGER); BEGIN END;\n", "", 1, "identifikátor proměnné"},
      {"PROCEDURE 1; BEGIN END;\n", "", 1, "jmeno procedury"},
      {"FUNCTION 1; BEGIN END;\n", "", 1, "jmeno funkce"},
      {"PROCEDURE Q BEGIN END;\n", "", 1, ";"},
      {"PROCEDURE Q; x := 1; END;\n", "", 1, "BEGIN"},
      {"PROCEDURE Q; BEGIN END\n", "", 1, ";"},
      // A nested routine is known only inside its parent.
      {"PROCEDURE Q; PROCEDURE R; BEGIN END; BEGIN R(); END;\n", "R();", 13, ""},
  };
  for (const Case& c : cases) {
    Failure f = BodyError(c.body, c.routines);
    EXPECT_EQ(f.code, c.code) << c.routines << c.body << ": " << f.message;
    EXPECT_EQ(f.message, Expected(c.code, c.arg)) << c.routines << c.body;
  }
  // Fifty parameters are the most a procedure takes.
  std::string fifty;
  // The same construction with exactly 50 parameters must pass, so the limit is tested from both
  // sides.
  for (int i = 0; i < 50; ++i) fifty += (i ? "; p" : "p") + std::to_string(i) + ": INTEGER";
  EXPECT_EQ(BodyError("", "PROCEDURE Q(" + fifty + "); BEGIN END;\n").code, 0);
}

TEST_F(OilCompilerTest, PathsWalkChildrenOwnersAndProperties) {
  // The name holds a blank, so paths must quote it. The model is added after the sample and is
  // therefore element 1 of the world, with Part as its own element 0.
  auto* model = new TOwnerEntity;
  model->SetName("Model 1");
  world->SetNextElement(model);
  auto* part = new TCmpSample;
  part->SetName("Part");
  part->Count = 7;
  model->SetNextElement(part);
  // A path without a starting name begins here at the world, so [0] is the sample. The doubled
  // divider climbs from Part to the owner called Model 1. An index may follow a name directly,
  // which makes 'Model 1'[0] Part again. The last line writes 3 + 7 = 10 to a quoted property
  // name. The variables take slots 3 to 8 in the order of their declarations, so n is slot 6 and c
  // is slot 8.
  ASSERT_TRUE(Run("a: INTEGER := WORLD\\'Model 1'\\Part.Count;\n"
                  "b: INTEGER := \\Sample.Count;\n"
                  "e: TELEMENT := [0];\n"
                  "n: STRING := .Name;\n"
                  "o: TElement := WORLD\\'Model 1'\\Part\\\\'Model 1';\n"
                  "c: INTEGER := WORLD\\'Model 1'[0].Count;\n"
                  "\\Sample.Text := 'set';\n"
                  "WORLD\\Sample.\"Count\" := 3 + a;"));
  EXPECT_EQ(Var(3)->GetAsInteger(), 7);
  EXPECT_EQ(Var(4)->GetAsInteger(), 0);
  EXPECT_EQ(dynamic_cast<TPointerElement*>(Var(5))->GetElement(), world->GetElement(0));
  EXPECT_EQ(dynamic_cast<TPointerElement*>(Var(7))->GetElement(), model);
  EXPECT_EQ(Var(8)->GetAsInteger(), 7);
  EXPECT_EQ(sample->Text, "set");
  EXPECT_EQ(sample->Count, 10);

  // A blank before a divider ends the path; a name must follow its step directly.
  EXPECT_EQ(BodyError("e: TELEMENT := WORLD \\Sample;").message, Expected(1, ";"));
  EXPECT_EQ(BodyError("e: TELEMENT := WORLD\\ Sample;").message, Expected(1, "jméno prvku"));
  EXPECT_EQ(BodyError("e: INTEGER := WORLD\\Sample. Count;").message, Expected(1, "název property"));
  EXPECT_EQ(BodyError("e: INTEGER := WORLD\\Sample.'';").message, Expected(1, "název property"));
  // An INTEGER variable refers to no element, so no path can start from it, which is code 9. In
  // the next check the path itself is fine, but a text cannot serve as an index.
  EXPECT_EQ(BodyError("x: INTEGER; x := x.Name;").code, 9);
  EXPECT_EQ(BodyError("e: TELEMENT := WORLD['a'];").code, 8);
  EXPECT_EQ(BodyError("e: TELEMENT := WORLD[0;").message, Expected(1, "]"));
}

TEST_F(OilCompilerTest, ToolCalls) {
  // The element before the dot becomes the tool's input. In the next call there is no path and the
  // tool gets the world, whose name reads TWorld. The expected traces all differ, so a call that
  // did not run would leave the old trace and be noticed.
  ASSERT_TRUE(Run("WORLD\\Sample.T1(P: 1);"));
  EXPECT_EQ(T1::seen, "Sample|1|");
  ASSERT_TRUE(Run("T1(4, 'q');"));
  EXPECT_EQ(T1::seen, "TWorld|4|q");
  // The unnamed 2 stands second but goes to P, because Q has already been given by name.
  ASSERT_TRUE(Run("CmpTool(Q: 'a', 2);"));
  EXPECT_EQ(T1::seen, "TWorld|2|a");
  // A call can also be used as a value, with the tool's name in quotes and with no arguments. P
  // then keeps its default 0.
  ASSERT_TRUE(Run("e: TELEMENT := \\Sample.'TCmpTool'();"));
  EXPECT_EQ(T1::seen, "Sample|0|");

  struct Case {
    std::string body;
    int code;
    std::string arg;
  };
  // Code 12 is a parameter given twice, even when it is once by position and once by name. Code 14
  // is a parameter that the tool does not have, and code 13 a name that leads to no tool, which
  // includes the registered sample class.
  const std::vector<Case> cases = {
      {"T1(P: 1, P: 2);", 12, ""},
      {"T1(1, P: 2);", 12, ""},
      {"T1(Z: 1);", 14, ""},
      {"T1(1, 2, 3);", 14, ""},
      {"Nothing(1);", 13, ""},
      {"\\Sample.Nothing(1);", 13, ""},
      {"\\Sample.CmpSample(1);", 13, ""},
      {"T1(: 1);", 1, "název property"},
      {"T1(1 2);", 1, ","},
      {"\\Sample.''();", 1, "název property"},
  };
  for (const Case& c : cases) {
    Failure f = BodyError(c.body);
    EXPECT_EQ(f.code, c.code) << c.body << ": " << f.message;
    EXPECT_EQ(f.message, Expected(c.code, c.arg)) << c.body;
  }
}

TEST_F(OilCompilerTest, AFailedCompilationLeavesNothingBehind) {
  // Errors deep inside routines, blocks, expressions and tool calls: the
  // sanitizers see every half-built node freed.
  const std::vector<std::string> programs = {
      "PROGRAM P; FUNCTION F(VAR a: INTEGER): INTEGER; BEGIN BEGIN x: INTEGER := 1 + ; END; END; BEGIN END.",
      "PROGRAM P; BEGIN WHILE TRUE DO BEGIN CASE 1 OF 1: T1(P: 1 +) END; END; END.",
      "PROGRAM P; BEGIN REPEAT TRY FOR i := 1 TO 2 DO ; END; UNTIL TRUE; END.",
      "PROGRAM P; PROCEDURE Q(x: INTEGER); BEGIN END; BEGIN Q(WORLD\\a\\\\b[1 +]); END.",
  };
  // Only the presence of an error is asserted here. A lost or doubly freed node shows up when the
  // tests are built with sanitizers.
  for (const std::string& p : programs) EXPECT_NE(CompileError(p).code, 0) << p;
}

TEST_F(OilCompilerTest, DeepNestingIsRefusedNotACrash) {
  // 5000 open parentheses must hit a nesting limit in the compiler before the call stack runs out.
  // The 50 levels at the end of the test must still pass, so the limit lies somewhere between the
  // two.
  std::string deep = "x: INTEGER := " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";";
  EXPECT_EQ(BodyError(deep).code, 3);
  std::string blocks;
  for (int i = 0; i < 3000; ++i) blocks += "BEGIN ";
  // These blocks are not closed either, so code 3 matters: it shows that the depth was refused on
  // the way in, before the missing END could be noticed.
  EXPECT_EQ(BodyError(blocks).code, 3);
  std::string fine = "x: INTEGER := " + std::string(50, '(') + "1" + std::string(50, ')') + ";";
  EXPECT_EQ(BodyError(fine).code, 0);
}

// The fuzz body on every cut and every one-character deletion of a program
// that uses every construct: each ends in a program or a compile error.
TEST_F(OilCompilerTest, BrokenProgramsEndInACompileError) {
  const std::string full =
      "PROGRAM Full;\n{$OWNERDIVIDER #}\n(* routines *)\n"
      "FUNCTION F(VAR x: INTEGER; y: FLOAT): FLOAT;\n"
      "  PROCEDURE Inner(VAR s: STRING); BEGIN s := s + 'a'; END;\n"
      "BEGIN x := x + 1; RESULT := -y * 2 + 1; END;\n"
      "PROCEDURE Q(e: TElement; c: CHAR; b: BOOLEAN);\n"
      "BEGIN IF b THEN e.Name := 'q' ELSE ; END;\n"
      "BEGIN\n"
      "  i: INTEGER := 2147483647; r: FLOAT := 1.5E-3; s: STRING := \"x\";\n"
      "  e: TELEMENT := WORLD\\'Model 1'\\Part#Owner#[0]#[1];\n"
      "  FOR i := 10 DOWNTO 1 DO BEGIN r := F(i, r); END;\n"
      "  WHILE NOT (i >= 3) OR (s <> 'ab') DO i := i DIV 2 MOD 7;\n"
      "  REPEAT TRY Q(NIL, 'c', TRUE); END; UNTIL i = 0;\n"
      "  CASE s OF 'a': s := 'b' \"c\": BEGIN END 1: i := 1 2.5: i := 2 ELSE i := 0;\n"
      "  .T1(Q: 'x', 1).Name := [0].Name; // comment\n"
      "  \\Sample.TCmpTool(1);\n"
      "END.\n";
  // The whole text has to compile first. Otherwise every cut would fail at the same early place
  // and the later constructs would not be reached.
  ASSERT_EQ(CompileError(full).code, 0) << CompileError(full).message;
  // Nothing is returned or compared; a failure is a crash, a sanitizer report or an exception that
  // escapes the fuzz body.
  auto once = [](const std::string& text) {
    FuzzOilCompilerOnce(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  };
  // Two texts per position: the first n characters, starting with the empty text, and the whole
  // without character n. At the last position substr starts exactly at the end, which is allowed
  // and gives an empty tail.
  for (size_t n = 0; n < full.size(); ++n) {
    once(full.substr(0, n));
    once(full.substr(0, n) + full.substr(n + 1));
  }
}

// ---------------------------------------------------------------- compile and run

TEST_F(OilCompilerTest, CompileAndRunAsTheWorkbenchDoes) {
  TStringList results;
  // The script gets no world as an argument, yet it finds the sample of the fixture's world, so
  // that world must exist before the call.
  CompileAndRunOilProgram(Lines("PROGRAM Test;\nBEGIN\n  \\Sample.Count := 42;\nEND."), results);
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"Compiling...", "    [OK]...", "Running...", "    [OK]...Done"}));
  EXPECT_EQ(sample->Count, 42);
  // The compiled program stays in the world's object model under the name PROGRAM, whatever name
  // its source gives it. The later checks on replacing and removing it rely on this.
  TElement* first = world->GetObjectModel()->FindByName("PROGRAM");
  ASSERT_NE(first, nullptr);

  // Compiled afresh for every run; the earlier program is replaced.
  results.Clear();
  CompileAndRunOilProgram(Lines("PROGRAM Test;\nBEGIN\n  \\Sample.Count := \\Sample.Count + 1;\nEND."), results);
  EXPECT_EQ(sample->Count, 43);
  EXPECT_EQ(world->GetObjectModel()->GetCount(), 1);

  results.Clear();
  // The error line ends with the line and position, 3 and 7. The earlier program is gone from the
  // object model although the new one did not compile, so an old version cannot be run by mistake.
  CompileAndRunOilProgram(Lines("PROGRAM Test;\n\n\n      x := 1;\nEND."), results);
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"Compiling...", "    [Error]...Očekávám BEGIN 3 7"}));
  EXPECT_EQ(world->GetObjectModel()->FindByName("PROGRAM"), nullptr);

  // A failure that leaves the run (an operator's error passes through).
  results.Clear();
  // 1 MOD 0 is accepted by the compiler and fails only when it is evaluated. The results therefore
  // show a successful compilation followed by an error in the run.
  CompileAndRunOilProgram(Lines("PROGRAM Test;\nBEGIN\n  i: INTEGER := 1 MOD 0;\nEND."), results);
  EXPECT_EQ(results.Lines, (std::vector<std::string>{"Compiling...", "    [OK]...", "Running...", "    [Error]...!"}));
}

TEST_F(OilCompilerTest, ProgressWhileCompiling) {
  // The compilation reports through the tool protocol: the program's name, a
  // line text and position when the line changes, and the end when the
  // compiler goes; queued messages run while it compiles.
  std::vector<std::string> seen;
  // The handler keeps a reference to the local vector, so it must be removed before the test
  // returns; the last line does that. Each message becomes one text: its number, then for 10 the
  // name and maximum, for 11 the progress, and the text if it carries one.
  Application().OnMessage = [&seen](TMsg& msg, bool&) {
    auto* m = dynamic_cast<TNerionMessage*>(msg.Object);
    if (!m) return;
    std::string line = std::to_string(m->Message);
    if (auto* p = dynamic_cast<TProgressMessage*>(m)) {
      if (m->Message == 10) line += " " + p->ProcessName + " " + std::to_string(p->MaxProgress);
      if (m->Message == 11) line += " " + std::to_string(p->Progress);
    }
    if (auto* t = dynamic_cast<TNerionTextMessage*>(m)) line += " " + t->Text;
    seen.push_back(line);
  };
  {
    // The compiler lives in a block of its own because message 13 is sent when it is destroyed.
    // The list inside the block must not contain it yet, and the check after the block finds it
    // last.
    TProgramCompiler compiler;
    compiler.SetSource(Lines("PROGRAM Pokus;\nBEGIN x: INTEGER;\n x := 1; x := 2;\nEND."));
    compiler.Execute();
    delete compiler.TakeProgram();
    EXPECT_EQ(seen, (std::vector<std::string>{"10 Compiling: Pokus 4", "14 Line no.0", "11 0", "14 Line no.1",
                                              "11 1", "14 Line no.2", "11 2", "14 Line no.3", "11 3",
                                              "14 Line no.4", "11 4"}));
  }
  EXPECT_EQ(seen.back(), "13");
  Application().OnMessage = nullptr;
}

}  // namespace
