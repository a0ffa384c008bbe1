/*
 * Drives the script interpreter through whole statements and scripts and checks what they leave
 * behind: result lines, variables, published properties, the element tree and message boxes. The
 * fixture puts one sample element into a live world and makes it the interpreter's active element,
 * so bare names in a script resolve on it. Run passes a single statement through Line, Script a
 * list of lines, and both end in Execute. Variables, functions and property values survive from
 * one call to the next within a test, so the order of calls matters. Boxes must be announced to
 * the responder before the script that raises them runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/NerionClasses.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "scripting/Scripting.h"

namespace {

// An element with a text property, a string-list property and a link.
class TScriptSample : public TOwnerEntity {
  SX_CLASS(TScriptSample)
 public:
  std::string X;
  std::string Text;
  int32_t Count = 0;
  TScriptSample* Link = nullptr;
  TStringList names;
  TStringList* GetY() { return &names; }
  // Copies the lines into the element's own list instead of keeping the pointer, so a list built
  // for one assignment can go away afterwards. A null list leaves the old lines in place.
  void SetY(TStringList* list) {
    if (list) names.Lines = list->Lines;
  }
};

const TClassInfo& TScriptSample::StaticClass() {
  // Built once, on the first call. Scripts see just the names listed here: the member names is
  // reachable only as Y, through its getter and setter, while the others are read and written
  // directly.
  static const TClassInfo info = rtl::ClassBuilder<TScriptSample>("TScriptSample", &TOwnerEntity::StaticClass(), "Tests")
      .field("X", &TScriptSample::X)
      .field("Text", &TScriptSample::Text)
      .field("Count", &TScriptSample::Count)
      .field("Link", &TScriptSample::Link)
      .prop("Y", &TScriptSample::GetY, &TScriptSample::SetY);
  return info;
}

// A tool whose positional parameters are A and B; its result is their join.
class TJoinTool : public TResultTool {
  SX_CLASS(TJoinTool)
 public:
  std::string A, B;
  // Static, because a script call such as JoinTool('p', 'q') gives the test no pointer to the tool
  // it ran; the name has to be read from the class.
  static inline std::string lastInput;
  // An empty name means that there is no parameter at that index. In JoinTool(A:'x', 'y') the
  // named A takes index 0, so 'y' falls to index 1, which is B, and the result is "x+y".
  std::string GetParamName(int index) override { return index == 0 ? "A" : index == 1 ? "B" : ""; }
  void Execute() override {
    // The base class runs first, so the join below is what remains in Result. Without an input
    // element lastInput becomes empty, which also wipes the name left by an earlier call.
    TResultTool::Execute();
    Result = A + "+" + B;
    lastInput = GetInput() ? GetInput()->GetName() : "";
  }
};

const TClassInfo& TJoinTool::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TJoinTool>("TJoinTool", &TResultTool::StaticClass(), "Tests")
      .field("A", &TJoinTool::A)
      .field("B", &TJoinTool::B);
  return info;
}

// Stands for the main data program's main tool: code 2 asks whether to end
// the program, code 3 is recorded.
class TStubMainTool : public TTechnology {
 public:
  // Filled in step with senders: entry i of both belongs to the same message, in order of arrival.
  std::vector<int32_t> codes;
  std::vector<TElement*> senders;
  bool ended = false;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    TTechnology::HandleMessage(m, handled);
    codes.push_back(m.Message);
    senders.push_back(m.Sender);
    // The box is answered by the test responder, and any answer but yes leaves ended false. The
    // code is recorded before the question is put, so a refused close still shows up in codes.
    if (m.Message == 2)
      ended = rtl::MessageBox("Opravdu ukončit aplikaci ?", "", rtl::MB_YESNOCANCEL) == rtl::IDYES;
    handled = true;
  }
};

// Members are destroyed in reverse order, so cl goes before the world that holds its active
// element. The two raw pointers are handed to the world and the object model in SetUp, and the
// fixture does not delete them itself.
struct CommandLine : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TStubMainTool* main = new TStubMainTool;
  TScriptSample* sample = new TScriptSample;
  TCommandLine cl;

  void SetUp() override {
    // The test framework builds a new fixture for each test, but class registration is meant to
    // happen once per process; the static flag carries that over between fixtures.
    static bool once = false;
    if (!once) {
      RegisterScriptingClasses();
      RegisterElementClass(TScriptSample::StaticClass());
      RegisterElementClass(TJoinTool::StaticClass());
      once = true;
    }
    world->SetMainTool(main);
    world->InstallApplicationHooks();
    sample->SetName("sample");
    world->GetObjectModel()->SetNextElement(sample);
    cl.SetActiveElement(sample);
    // With this set, errors come back as "ERROR n: ..." lines in the results, where a test can
    // compare them. Tests that clear it get message boxes instead and have to announce them to the
    // responder.
    cl.ByDDE = true;
  }

  // Runs one statement; its value (or error line).
  std::string Run(const std::string& line) {
    // The line list is not touched here. The value returned is the first result line, so a
    // statement that yields several lines needs GetResults instead.
    cl.Line = line;
    cl.Execute();
    return cl.GetFirstLine();
  }

  // Runs lines as a script; Results afterwards.
  std::vector<std::string> Script(std::vector<std::string> lines) {
    // Run leaves its statement in Line, so it is emptied before the list is filled. Scripts that
    // want to hand back a variable end with its name alone on the last line, for example "S".
    cl.Line.clear();
    cl.GetLines().Lines = std::move(lines);
    cl.Execute();
    return cl.GetResults().Lines;
  }

  // The name is set before the element is attached, and the owner keeps the element; the returned
  // pointer is for looking at it and is valid while the owner holds it.
  TScriptSample* Child(TEntity* owner, const std::string& name) {
    auto* c = new TScriptSample;
    c->SetName(name);
    owner->SetNextElement(c);
    return c;
  }
};

}  // namespace

TEST_F(CommandLine, AssignmentsSetPropertiesAndVariables) {
  Run("X = 'abc'");
  EXPECT_EQ(sample->X, "abc");
  Run("X = \"  abc  \"");
  EXPECT_EQ(sample->X, "  abc  ");
  // Single quotes drop the blanks at both ends, where the double quotes above keep them. The
  // equals sign and the comma inside the quotes belong to the text and split neither the
  // assignment nor a list.
  Run("X = '  a=b, c  '");
  EXPECT_EQ(sample->X, "a=b, c");

  Run("A:INTEGER = '5'");
  // A declaration creates an element of the matching type among the variables, and the quoted '5'
  // is converted to the number 5 on the way in.
  auto* a = dynamic_cast<TIntegerElement*>(cl.GetVars()->FindByName("A"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetValue(), 5);
  EXPECT_EQ(Run("A"), "5");
  Run("A:STRING");  // the line error lands in Results
  EXPECT_NE(cl.GetFirstLine().find("Chybná definice proměnné redeklarace jiného typu: STRING"), std::string::npos)
      << cl.GetFirstLine();
  // Declaring a variable again with its own type is allowed and keeps its value, unlike the change
  // of type just before.
  Run("A:INTEGER");
  EXPECT_EQ(Run("A"), "5");
  // Unquoted: the property named 5 of the active entity, which has neither
  // such property nor child.
  Run("A:INTEGER = 5");
  EXPECT_EQ(Run("A"), "0");
  // Braces hand their content to the expression evaluator, so the variable gets the computed 42
  // and not a path or a text.
  Run("A = {2 * 21}");
  EXPECT_EQ(Run("A"), "42");
  Run("B:BYTE = '1'");
  EXPECT_NE(cl.GetFirstLine().find("Chybná definice proměnné- Neznámý typ: BYTE"), std::string::npos);
}

TEST_F(CommandLine, PathsAndValues) {
  auto* child = Child(sample, "kid");
  child->Text = "hello";
  child->Count = 7;
  // A path that gives no text falls back to a child element of that name and shows its reference
  // number, or 0 when there is no such child. That is why the empty Text reads as "0" and kid as a
  // number, and why a leading "$" turns both into an empty line.
  struct Case {
    const char* line;
    std::string value;
  } cases[] = {
      {"{1 + 2}", "3"},
      {"{'a' + 1}", "0"},                      // no value
      {"Text", "0"},                            // empty: no child of that name either
      {"$Text", ""},
      {"kid", std::to_string(child->RefNumber())},  // fallback: the child's number
      {"$kid", ""},                             // "$" turns the fallback off
      {"kid.Text", "hello"},
      {"WORLD.ObjectModel.sample.kid.Count", "7"},
      {"WORLD.ObjectModel.FINDELEMENTBYNAME(sample).FINDELEMENTBYNAME(kid).Text", "hello"},
      {"FINDELEMENTBYCLASS(ScriptSample).Text", "hello"},
      {"FINDELEMENTBYNAME(nobody).Text", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.value) << c.line;

  // Positions count from 1. In "FINDELEMENTBYNAME(kid" the name takes 17 places, the parenthesis
  // the 18th and kid 19 to 21, so the missing parenthesis is reported at 22. For "kid.DOIT()" the
  // 9 is the place of the opening parenthesis, as is the 15 for CREATETOOL. An empty message marks
  // a statement that must pass without an error.
  struct Failure {
    const char* line;
    const char* message;
  } failures[] = {
      {"WORLD.X.Y", "Nemohu nalézt element X"},
      {"FINDELEMENTBYNAME(kid", "Syntaktická chyba - na pozici 22 očekávám  \")\""},
      {"FINDELEMENTBYNAME(kid)x", "Syntaktická chyba - na pozici 22 očekávám \".\" nebo nic"},
      {"kid.FREEALL().X", ""},  // an entity: no error
      {"X.FREEALL()", "Nemohu nalézt element X"},
      {"kid.DOIT()", "Objekt na pozici 9 není Tool"},
      {"kid.CREATETOOL(TJoinTool, j)", "Objekt na pozici 15 není Technology"},
      {"NOSUCH(1)", "chybná funkce: NOSUCH"},
      {"ScriptSample(1)", "chybná funkce: ScriptSample"},  // a class, but no tool
      {"{1 +}", "Ocekavam vyraz"},
  };
  for (const Failure& f : failures) {
    Run(f.line);
    // The error is expected as the first result; no results at all read as an empty text, so a
    // missing error fails the comparison below instead of indexing an empty list.
    std::string line = cl.GetResults().Count() > 0 ? cl.GetResults()[0] : "";
    if (*f.message) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The file name between "Soubor" and the comma is empty because the statement came from no
      // file.
      EXPECT_EQ(line.rfind("ERROR 2: Soubor , řádek.č.1:", 0), 0u) << f.line << ": " << line;
      EXPECT_NE(line.find(std::string("Chyba: ") + f.message), std::string::npos) << f.line << ": " << line;
    } else {
      EXPECT_EQ(line.find("ERROR"), std::string::npos) << f.line << ": " << line;
    }
  }
}

TEST_F(CommandLine, ListsAndElementAssignments) {
  // Count takes the character code of the name, 97 for "a" up to 99 for "c", which is where the
  // numbers in the second expected list come from.
  for (const char* n : {"a", "b", "c"}) Child(sample, n)->Count = static_cast<int32_t>(n[0]);
  // ELEMENT stands for the children of the active element in turn and gives one line per child. A
  // "|" adds a further property to the same line, separated by a blank.
  EXPECT_EQ(Script({"ELEMENT.Name"}), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Script({"ELEMENT.Name|Count"}), (std::vector<std::string>{"a 97", "b 98", "c 99"}));

  Run("Y = ELEMENT.Name");
  EXPECT_EQ(sample->names.Lines, (std::vector<std::string>{"a", "b", "c"}));
  Run("X = ELEMENT.Name");  // not class-typed: unchanged
  EXPECT_EQ(sample->X, "");
  // On the left side ELEMENT spreads the assignment over the children. The cast below relies on
  // the three children all being TScriptSample, since the variables are kept apart from the
  // element tree.
  Run("ELEMENT.Text = 'same'");
  for (TElement* e : sample->Items()) EXPECT_EQ(static_cast<TScriptSample*>(e)->Text, "same");

  // Elements are handed over by reference, never as addresses.
  Run("P:TScriptSample = b");
  Run("Link = P");
  EXPECT_EQ(sample->Link, sample->FindByName("b"));
  Run("Link = '99999999'");  // a number naming no element
  EXPECT_EQ(sample->Link, nullptr);

  Run("ACTIVEELEMENT = c");
  EXPECT_EQ(cl.GetActiveElement(), sample->FindByName("c"));
  // Once c is active, names resolve on c, which has no child called sample, so the way back needs
  // a path that starts at the world.
  Run("ACTIVEELEMENT = WORLD.ObjectModel.sample");
  EXPECT_EQ(cl.GetActiveElement(), sample);

  // The number after ERROR tells which check refused the statement. An empty report marks a
  // statement that must give no error: P is an element variable, and assigning a text to it is
  // accepted.
  struct Failure {
    const char* line;
    const char* report;
  } failures[] = {
      {"ACTIVEELEMENT", "ERROR 3: Chyba .. nastavení aktivního elementu: ACTIVEELEMENT"},
      {"ACTIVEELEMENT = ELEMENT.Name", "ERROR 4: Chyba .. jako aktivní element nelze přiřadit seznam"},
      {"ACTIVEELEMENT = nobody", "ERROR 5: Chyba .. Nemohu nalézt objekt nobody"},
      {"a.Text.ELEMENT.X = 'q'", "ERROR 2:"},
      {"P = 'text'", ""},
      {"S:STRING = P", "ERROR 8: Proměnná na levé straně není element: S:STRING = P"},
      {"FINDELEMENTBYNAME(nobody).X = 'q'", "ERROR 9: Chyba .. Chybný objekt nebo properta na levé straně výrazu"},
  };
  for (const Failure& f : failures) {
    Run(f.line);
    // Here the last result is the one compared, so earlier lines of the same statement do not
    // disturb the check.
    std::string line = cl.GetResults().Count() > 0 ? cl.GetResults().Lines.back() : "";
    if (*f.report) EXPECT_EQ(line.rfind(f.report, 0), 0u) << f.line << ": " << line;
    else EXPECT_EQ(line.find("ERROR"), std::string::npos) << f.line << ": " << line;
  }
  // None of the refused assignments may have moved the active element on its way to the error.
  EXPECT_EQ(cl.GetActiveElement(), sample);
}

TEST_F(CommandLine, CommandsCreateFreeAndCallTools) {
  Run("CREATEELEMENT(TScriptSample, made)");
  auto* made = dynamic_cast<TScriptSample*>(sample->FindByName("made"));
  ASSERT_NE(made, nullptr);
  Run("made.FREE()");
  EXPECT_EQ(sample->FindByName("made"), nullptr);
  Child(sample, "x");
  Run("FREEALL()");
  EXPECT_EQ(sample->GetCount(), 0);
  // The world, and whatever holds the running interpreter, stay.
  auto* holder = new TTechnology;
  holder->SetName("holder");
  sample->SetNextElement(holder);
  // This interpreter sits inside the holder as one of its tools, so freeing the holder from its
  // own script would destroy the object whose Execute is still on the stack. The world is refused
  // for the same reason, as it contains the holder.
  auto* inner = new TCommandLine;
  holder->AddTool(inner);
  inner->SetActiveElement(sample);
  inner->ByDDE = true;
  for (const char* line : {"WORLD.FREE()", "holder.FREE()"}) {
    inner->Line = line;
    inner->Execute();
    EXPECT_NE(inner->GetFirstLine().find("nelze uvolnit"), std::string::npos) << line;
  }
  EXPECT_EQ(sample->FindByName("holder"), holder);
  EXPECT_EQ(TWorld::Current(), world.get());
  // Outside a running script the same holder can be freed. Neither holder nor inner may be used
  // after this.
  sample->FreeElement(holder);

  // Named arguments take up an index too; a result tool hands back its Result.
  EXPECT_EQ(Run("JoinTool(A:'x', 'y')"), "x+y");
  EXPECT_EQ(TJoinTool::lastInput, "sample");
  // A comma inside quotes does not separate arguments: "q, r" arrives whole as B.
  EXPECT_EQ(Run("JoinTool('p', \"q, r\")"), "p+q, r");
  // An element argument travels as its reference number; Input is the path's element.
  TElement* kid = Child(sample, "kid");
  // The argument kid is looked up on the active element although the path before the call has
  // already moved to kid. B gets no argument, so with reference number 12 the result would read
  // "12+".
  EXPECT_EQ(Run("kid.JoinTool(kid)"), std::to_string(kid->RefNumber()) + "+");
  EXPECT_EQ(TJoinTool::lastInput, "kid");

  Run("CREATEELEMENT(TTechnology, tech)");
  Run("tech.CREATETOOL(TJoinTool, j)");
  // Tools are not reached as children by name directly; the path first goes to the technology's
  // TTools element and then to j.
  Run("tech.FINDELEMENTBYCLASS(TTools).j.A = 'set'");
  auto* tech = dynamic_cast<TTechnology*>(sample->FindByName("tech"));
  ASSERT_NE(tech, nullptr);
  ASSERT_EQ(tech->ToolCount(), 1);
  EXPECT_EQ(static_cast<TJoinTool*>(tech->GetTool(0))->A, "set");
  Run("P:TScriptSample = CREATE(ScriptSample, loose)");
  Run("Link = P");
  ASSERT_NE(sample->Link, nullptr);
  EXPECT_EQ(sample->Link->GetName(), "loose");
  delete sample->Link;  // CREATE hands the element to nobody

  // The expectation is queued before CLOSE runs. The statement itself does not wait for the
  // question: the main tool gets code 2 when the messages are pumped, and the answer no leaves the
  // program running.
  rtl::test::Responder().Expect(rtl::IDNO, "Opravdu ukončit aplikaci ?");
  Run("CLOSE()");
  Application().ProcessMessages();
  EXPECT_EQ(main->codes, std::vector<int32_t>{2});
  EXPECT_FALSE(main->ended);
}

// Two levels of failure are told apart here. An error in a path or an expression stops the script
// at that line, so later lines leave no trace, while a refused assignment to ACTIVEELEMENT is
// reported and the next line still runs.
TEST_F(CommandLine, ScriptErrorNamesTheLineAndEndsTheRun) {
  cl.ByDDE = false;
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor , řádek.č.2:\r\n\"WORLD.X.Y = 'b'\"\r\r\nChyba: Nemohu nalézt element X");
  Script({"X = 'a'", "WORLD.X.Y = 'b'", "Text = 'c'"});
  EXPECT_EQ(sample->X, "a");
  EXPECT_EQ(sample->Text, "");
  // Line must not keep the failing statement once the run has ended.
  EXPECT_EQ(cl.Line, "");
  // Assignment errors end only their statement.
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba .. Nemohu nalézt objekt nobody");
  Script({"ACTIVEELEMENT = nobody", "Text = 'c'"});
  EXPECT_EQ(sample->Text, "c");
  // A brace expression nested too deep is a syntax error of its line.
  rtl::test::Responder().Expect(rtl::mrOk, "Chyba: Vyraz je prilis vnoreny");
  Script({"X:STRING = {" + std::string(32000, '(') + "1" + std::string(32000, ')') + "}", "Text = 'd'"});
  // Still the value from the script before: the nesting error ended this run, so the line that
  // would set 'd' was not reached.
  EXPECT_EQ(sample->Text, "c");
}

TEST_F(CommandLine, IfElseWhileRepeatAndComments) {
  // Worked through: the WHILE body runs for Count 0, 1 and 2 and leaves "www"; REPEAT tests after
  // its body, so Count reaches 2 in the second round and leaves "rr". With Count = 1 false, the
  // first ELSE opens its branch and the second ELSE closes it again, so 'again' is skipped. A
  // statement behind THEN on the same line is not run.
  struct Case {
    std::vector<std::string> lines;
    std::string x;
  } cases[] = {
      {{"IF Count = 0 THEN", "X = 'then'", "ELSE", "X = 'else'", "END"}, "then"},
      {{"IF Nothing = 1 THEN", "X = 'then'", "ELSE", "X = 'else'", "END"}, "else"},  // no value: false
      {{"IF Count = 1 THEN", "X = 'then'", "ELSE", "X = 'else'", "ELSE", "X = 'again'", "END"}, "else"},
      {{"IF Count = 0 THEN X = 'ignored'", "END"}, ""},
      {{"IF Count = 0THENX THEN", "X = 'cut'", "END"}, "cut"},  // THEN inside a word cuts the condition
      {{"WHILE Count < 3", "Count = {Count + 1}", "X = {X + 'w'}", "END"}, "www"},
      {{"WHILE Count > 3", "X = 'never'", "END"}, ""},
      {{"WHILE", "X = 'never'", "END"}, ""},
      {{"REPEAT", "Count = {Count + 1}", "X = {X + 'r'}", "UNTIL Count >= 2"}, "rr"},
      {{"// X = 'no'", "X = 'yes' // X = 'no'", "; X = 'no'"}, "yes"},
      {{"*", "X = 'hidden'", "*", "Text = 'after'"}, ""},
      {{"X = 'a'", "EXIT", "X = 'b'"}, "a"},
  };
  for (const Case& c : cases) {
    // X and Count start afresh for each case because the conditions and the joined texts depend on
    // them. Text is left alone on purpose of the check after the loop.
    sample->X.clear();
    sample->Count = 0;
    Script(c.lines);
    EXPECT_EQ(sample->X, c.x) << c.lines[0];
  }
  EXPECT_EQ(sample->Text, "after");  // the line that closes a block comment is a statement

  // The cases share one interpreter and their order counts: FUNCTION H() is a duplicate because
  // the case before it, though refused for its parameters, has already taken the name H.
  struct Failure {
    std::vector<std::string> lines;
    const char* report;
  } failures[] = {
      {{"IF Count = 0", "END"}, "ERROR 0: Chyba Syntaxe, chybí THEN\r\n ř.č.1\r\nIF Count = 0"},
      {{"ELSE"}, "ERROR 0: Chyba Syntaxe, chybí IF"},
      {{"UNTIL 1 = 1"}, "ERROR 0: Chyba Syntaxe, chybí REPEAT "},
      {{"END", "X = 'after'"}, "ERROR 0: Chyba Syntaxe, chybí [IF,FOR,WHILE,Function] "},
      {{"BREAK"}, "ERROR 0: Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] "},
      {{"IF Count = 0 THEN", "CONTINUE", "END"}, "ERROR 0: Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] "},
      {{"FOR", "END"}, "ERROR 0: Cyklus FOR, chybí proměnná"},
      {{"FOR V AT WORLD", "END"}, "ERROR 0: Cyklus FOR, chybí IN|OUT"},
      {{"FUNCTION F(a:INTEGER", "END"}, "ERROR 0: Function Závorky - Chybí nebo špatné pořadí "},
      {{"FUNCTION G(a:BYTE)", "END"}, "ERROR 0: Proměnná - neznámý typ: BYTE "},
      {{"FUNCTION H(a:INTEGER; a:STRING)", "END"}, "ERROR 0: Proměnná - redeklarace jiného typu: a:INTEGER; a:STRING"},
      {{"FUNCTION H()", "END"}, "ERROR 0: Duplikované jméno funkce "},
  };
  for (const Failure& f : failures) {
    sample->X.clear();
    auto results = Script(f.lines);
    ASSERT_FALSE(results.empty()) << f.lines[0];
    EXPECT_EQ(results.back().rfind(f.report, 0), 0u) << f.lines[0] << ": " << results.back();
    // A structure error ends the run, so 'after' behind the stray END must not arrive in X.
    EXPECT_EQ(sample->X, "") << f.lines[0];
  }
}

TEST_F(CommandLine, ForLoopsBreakAndContinue) {
  TObjectModel* model = world->GetObjectModel();
  Child(model, "one");
  Child(model, "two");
  // The world becomes active so that ObjectModel.CREATEELEMENT inside the loop finds the object
  // model as a property of the active element.
  cl.SetActiveElement(world.get());
  // Children appended during the loop are visited too.
  auto results = Script({"S:STRING", "FOR E IN WORLD.ObjectModel", "S = {S + E.Name + ';'}",
                         "IF E.Name = 'one' THEN", "ObjectModel.CREATEELEMENT(TScriptSample, added)", "END",
                         "END", "S"});
  // When the loop stands on "one" it appends "added" behind "two", and the loop still gets there.
  // The new element stays in the model, so the cases below count on it as well.
  EXPECT_EQ(results, std::vector<std::string>{"sample;one;two;added;"});

  struct Case {
    std::vector<std::string> lines;
    std::string value;
  } cases[] = {
      {{"FOR E IN WORLD.ObjectModel", "IF E.Name = 'two' THEN", "BREAK", "END", "S = {S + E.Name}", "END"},
       "sampleone"},
      {{"FOR E IN WORLD.ObjectModel", "IF E.Name = 'one' THEN", "CONTINUE", "END", "S = {S + E.Name}", "END"},
       "sampletwoadded"},
      {{"FOR E IN WORLD.ObjectModel.two", "S = 'empty entity runs nothing'", "END"}, ""},
      {{"FOR E OUT WORLD.ObjectModel.two", "S = {S + E.Name}", "END"}, "Object model"},
  };
  for (const Case& c : cases) {
    // S outlives a script, so each case empties it first; otherwise the names collected by the
    // case before would lead the result.
    std::vector<std::string> lines{"S:STRING = ''"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back("S");
    EXPECT_EQ(Script(lines), std::vector<std::string>{c.value}) << c.lines[0];
  }

  // FOR ... OUT visits every owner of a shared element.
  auto* shared = new TOwnerEntity;
  shared->SetName("shared");
  TEntity* second = Child(model, "second");
  // The same element is put under two owners. OUT walks them in the order in which they took it,
  // the model first.
  model->SetNextElement(shared);
  second->SetNextElement(shared);
  EXPECT_EQ(Script({"S:STRING = ''", "FOR E OUT WORLD.ObjectModel.shared", "S = {S + E.Name + ';'}", "END", "S"}),
            std::vector<std::string>{"Object model;second;"});

  // These are reported and the run goes on with the body skipped.
  cl.ByDDE = false;
  // The boxes are answered in the order they are announced, one per FOR in the script: a number is
  // no entity, S is already a string variable, and '0' names no element.
  rtl::test::Responder().Expect(rtl::mrOk, "Cyklus FOR,\"WORLD.ObjectModel.two.Count\" není entita \r\n ř.č.2");
  rtl::test::Responder().Expect(rtl::mrOk, "Cyklus FOR, redeklarace proměnné \"S\" jiného typu [string] ");
  rtl::test::Responder().Expect(rtl::mrOk, "Cyklus FOR,\"'0'\" not Assigned ");
  results = Script({"S = 'before'", "FOR E IN WORLD.ObjectModel.two.Count", "S = 'x'", "END",
                    "FOR S IN WORLD.ObjectModel", "S = 'y'", "END", "FOR E OUT '0'", "S = 'z'", "END", "S"});
  EXPECT_EQ(results, std::vector<std::string>{"before"});
}

TEST_F(CommandLine, UserFunctions) {
  // A recursive function: every nested call has its own locals.
  auto results = Script({
      "FUNCTION Fact(n:INTEGER)",
      "IF n <= 1 THEN",
      "  {1}",
      "ELSE",
      "  m:INTEGER = {n - 1}",
      "  r:INTEGER = Fact(m)",
      "  {n * r}",
      "END",
      "END",
      "Fact('5')",
  });
  EXPECT_EQ(results, std::vector<std::string>{"120"});
  auto* fact = dynamic_cast<TCommandLine*>(cl.GetFunctions()->FindByName("FACT"));
  ASSERT_NE(fact, nullptr);
  // At -1 no call is in progress. Deeper calls run on copies of the function, and none of them may
  // be left once the outermost call returns.
  EXPECT_EQ(fact->Iteration, -1);
  EXPECT_EQ(fact->GetIterationCopies()->GetCount(), 0);
  // The outermost call ran the function object: its locals keep their values.
  EXPECT_EQ(dynamic_cast<TTypeElement*>(fact->GetLocalVars()->FindByName("N"))->GetAsString(), "5");
  // For n = 5 the local r holds Fact(4) = 24, and 5 * 24 gives the 120 above.
  EXPECT_EQ(dynamic_cast<TTypeElement*>(fact->GetLocalVars()->FindByName("R"))->GetAsString(), "24");

  // Functions see the caller's globals; a FUNCTION inside a skipped IF is defined.
  results = Script({
      "G:STRING = 'g'",
      "IF 1 = 2 THEN",
      "FUNCTION Hidden(a:STRING; b:STRING)",
      "G = {G + a + b}",
      "END",
      "END",
      "Hidden('x', 'y')",
      "G",
  });
  EXPECT_EQ(results, std::vector<std::string>{"gxy"});

  // Too many arguments end the run.
  results = Script({"Hidden('1', '2', '3')", "G = 'after'", "G"});
  // Hidden is still known from the previous script. One line in the results means that neither the
  // assignment nor the final G ran after the refused call.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].find("ERROR 2: Soubor , řádek.č.1:"), std::string::npos) << results[0];
}

TEST_F(CommandLine, UnboundedRecursionIsReportedNotACrash) {
  cl.ByDDE = false;
  rtl::test::Responder().Expect(rtl::mrOk, "Příliš hluboké vnoření volání");
  // Loop calls itself twice so that merely abandoning the deepest call would show: each level
  // above would go on to its second call and append more to X. With a bound of 10, the script
  // takes one level and the function nine, leaving nine letters.
  Script({"FUNCTION Loop()", "X = {X + 'x'}", "Loop()", "Loop()", "END", "Loop()", "Text = 'after'"});
  // One report, and the whole run ends: the outermost script counts as one level.
  EXPECT_EQ(sample->X.size(), static_cast<size_t>(kMaxScriptDepth - 1));
  EXPECT_EQ(sample->Text, "");
  auto* loop = dynamic_cast<TCommandLine*>(cl.GetFunctions()->FindByName("Loop"));
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->Iteration, -1);
  EXPECT_EQ(loop->GetIterationCopies()->GetCount(), 0);
}

TEST_F(CommandLine, StepModeRunsEveryLineAsAStatement) {
  cl.SmartMode = true;
  Script({"IF 1 = 2 THEN", "X = 'stepped'", "", "*", "Text = 'too'"});
  // In this mode Execute returns with the work still pending, and the lines run while messages are
  // processed. IF does not skip and "*" opens no comment, so both assignments take effect.
  EXPECT_TRUE(cl.Busy);
  // The limit of 20 rounds keeps a run that does not finish from hanging the test; the check after
  // it then fails.
  for (int i = 0; i < 20 && cl.Busy; ++i) Application().ProcessMessages();
  EXPECT_FALSE(cl.Busy);
  EXPECT_EQ(sample->X, "stepped");
  EXPECT_EQ(sample->Text, "too");
  // One more round delivers the message with code 3 that reports the end of the run, with the
  // interpreter as its sender.
  Application().ProcessMessages();
  ASSERT_EQ(main->codes, std::vector<int32_t>{3});
  EXPECT_EQ(main->senders[0], &cl);
}

TEST_F(CommandLine, ScriptFilesCallIncludeAndStartUp) {
  rtl::test::TempDir dir;
  // Shared is assigned here without a declaration, so the file depends on the variable of the
  // script that includes it. The next file declares its own Shared, and the contrast shows which
  // variables each command works on.
  dir.Write("lib.oil", "FUNCTION Twice(s:STRING)\r\n{s + s}\r\nEND\r\nShared = 'from lib'\r\n");
  dir.Write("own.oil", "Shared:STRING = 'own'\r\nText = Shared\r\n");
  dir.Write("prog.oil", "PROGRAM Test;\r\nbegin\r\nend.\r\n");
  dir.Write("PohKurz.oil",
            "ACTIVEELEMENT = WORLD.ObjectModel\r\n"
            "CREATEELEMENT(TScriptSample, PohybKurzoru)\r\n"
            "PohybKurzoru.Text = 'rules'\r\n");

  cl.SetActiveElement(sample);
  auto results = Script({"Shared:STRING = 'mine'", "INCLUDE('" + dir.File("lib.oil") + "')", "Twice(Shared)",
                         "CALL(" + dir.File("own.oil") + ")", "Shared"});
  EXPECT_EQ(results, std::vector<std::string>{"from lib"});
  EXPECT_EQ(sample->Text, "own");  // CALL runs with variables of its own
  // A script run as a tool: file name and folder are its positional parameters.
  sample->Text.clear();
  std::string r = Run("CommandLine('own.oil', '" + dir.Path() + "')");
  EXPECT_EQ(r, "") << r;
  EXPECT_EQ(sample->Text, "own");

  // Two refusals in order: a file that does not exist, and one that starts with PROGRAM. The
  // expected texts are fragments, since the full messages also carry more than is given here.
  rtl::test::Responder().Expect(rtl::mrOk, "nenalezen !");
  rtl::test::Responder().Expect(rtl::mrOk, "je program O.I.L., ne příkazový skript !");
  RunCommandScript(dir.File("missing.oil"));
  RunCommandScript(dir.File("prog.oil"));

  // The program folder has no PohKurz.oil; the management-set folder's builds
  // no cursor rules, so it is refused whole and nothing of it runs.
  rtl::test::Responder().Expect(rtl::mrOk, "řádku 2 je \"TScriptSample\"");
  RunStartupScript(dir.Path(), TScriptSample::StaticClass());
  EXPECT_EQ(world->GetObjectModel()->FindByName("PohybKurzoru"), nullptr);
  EXPECT_EQ(world->GetObjectModel()->CountOfClass(TScriptSample::StaticClass()), 1);  // the sample only
}

// A management set's PohKurz.oil of 2 GiB or 64 GiB holding no blocks is
// refused before it is read, naming it and its size, and nothing of it
// runs; in a child whose allocations are capped, so that a read that is
// not bounded fails instead of taking memory.
TEST_F(CommandLine, AHugeSparseScriptIsRefusedBeforeItIsRead) {
  SX_RUN_IN_CAPPED_CHILD(256);
  rtl::test::TempDir dir;
  // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int can
  // hold.
  for (int64_t size : {int64_t(2) << 30, int64_t(64) << 30}) {
    SCOPED_TRACE(size);
    dir.Write("PohKurz.oil", "ACTIVEELEMENT = WORLD.ObjectModel\r\n");
    // Growing the file changes its length without writing data, so it has a valid first line
    // followed by zero bytes up to the given size.
    std::filesystem::resize_file(dir.File("PohKurz.oil"), uint64_t(size));
    // Emptied in each round, so that the count of shown boxes below covers this size alone.
    rtl::test::Responder().Clear();
    rtl::test::Responder().Expect(rtl::mrOk, "(" + std::to_string(size) + " bajt");
    RunStartupScript(dir.Path(), TScriptSample::StaticClass());
    EXPECT_TRUE(rtl::test::Responder().AllAnswered());
    EXPECT_EQ(rtl::test::Responder().Shown.size(), 1u);
    EXPECT_EQ(world->GetObjectModel()->FindByName("PohybKurzoru"), nullptr);
  }
}
