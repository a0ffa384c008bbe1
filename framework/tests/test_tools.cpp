/*
 * Runs tools, sequences, selections and tool models inside a fresh world, then checks the tree
 * walk of the recursor. Tools post their messages instead of delivering them at once, so a test
 * has to call Application().ProcessMessages() before it looks at what the stub main tool recorded.
 * Small appending tools build their output's name from their input's name, which makes the order
 * of a run readable in the final name. The recursor tests need no world: they note the visited
 * names, or plug tools into the hooks of the walk.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "framework/NerionClasses.h"
#include "framework/Recursor.h"
#include "framework/Tools.h"
#include "framework/World.h"
#include "rtl/Application.h"

namespace {

// Stands for the main data program's main tool: records what reaches it.
class TStubMainTool : public TTechnology {
 public:
  // A text message lands in both lists and other messages only here, so positions in codes and
  // texts do not match.
  std::vector<int32_t> codes;
  std::vector<std::string> texts;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    // The inherited handling runs first, so the technology still reacts to its messages;
    // afterwards the message is recorded and marked handled whatever the base decided.
    TTechnology::HandleMessage(m, handled);
    codes.push_back(m.Message);
    if (auto* t = dynamic_cast<TNerionTextMessage*>(&m)) texts.push_back(t->Text);
    handled = true;
  }
};

// Output := a new string element holding Input's name + a suffix.
class TAppendTool : public TTool {
  SX_CLASS(TAppendTool)
 public:
  std::string Suffix;
  // Keeps the output alive for the readers of GetOutput(). The next Execute replaces and frees it,
  // so a pointer to it is good for one run only.
  std::unique_ptr<TStringElement> made;
  void Execute() override {
    TTool::Execute();
    // Without an input the name is the suffix alone. The new element is complete before the old
    // one is freed, so the input's name is read first.
    made = std::make_unique<TStringElement>(GetInput() ? GetInput()->GetName() + Suffix : Suffix, "");
    SetOutput(made.get());
  }
};

const TClassInfo& TAppendTool::StaticClass() {
  // Built once, on the first call. Publishing Suffix by name is what lets a tool model set it from
  // text and read it back.
  static const TClassInfo info = rtl::ClassBuilder<TAppendTool>("TAppendTool", &TTool::StaticClass(), "Tests")
      .field("Suffix", &TAppendTool::Suffix);
  return info;
}

struct Tools : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  TStubMainTool* main = new TStubMainTool;
  void SetUp() override {
    // Google Test makes a new fixture for every test, so the flag has to be static to register the
    // class once per process.
    static bool once = false;
    if (!once) {
      RegisterElementClass(TAppendTool::StaticClass());
      once = true;
    }
    world->SetMainTool(main);
    world->InstallApplicationHooks();
  }
  // Callers pass the new tool on to a technology through AddTool or SetElseTool and do not delete
  // it themselves.
  TAppendTool* Append(const char* name, const char* suffix) {
    auto* t = new TAppendTool;
    t->SetName(name);
    t->Suffix = suffix;
    return t;
  }
};

}  // namespace

TEST_F(Tools, ProgressIsPostedOnlyWhenAllowedAndOnTheMainThread) {
  TTool t;
  t.BeginProgress("Ukládám", 0, 10);
  t.Progress(5);
  t.ProgressText("půl");
  t.EndProgress();
  Application().ProcessMessages();
  // The codes follow the order of the calls: begin 10, step 11, text 14, end 13. The caption given
  // to BeginProgress does not show up among the texts.
  EXPECT_EQ(main->codes, (std::vector<int32_t>{10, 11, 14, 13}));
  EXPECT_EQ(main->texts, std::vector<std::string>{"půl"});

  main->codes.clear();
  TTool quiet;
  quiet.NoProgress = true;
  quiet.BeginProgress("x", 0, 1);
  quiet.Progress(1);
  quiet.ProgressText("y");
  quiet.EndProgress();
  TTool other;
  // The thread is joined before InProgress is read, so the check cannot race with it. Off the main
  // thread BeginProgress neither posts nor marks the tool as in progress.
  std::thread([&] { other.BeginProgress("x", 0, 1); }).join();
  EXPECT_FALSE(other.InProgress);
  Application().ProcessMessages();
  EXPECT_TRUE(main->codes.empty());
}

TEST_F(Tools, ActiveIndexOutsideTheListIsMinusOne) {
  TTechnology tech;
  for (const char* n : {"a", "b", "c"}) tech.AddTool(Append(n, ""));
  // Three tools have the indexes 0 to 2, so 3 is the first one past the end. A bad index becomes
  // -1; it is not clamped to the nearest tool.
  for (int bad : {5, -7, 3}) {
    tech.SetActiveIndex(bad);
    EXPECT_EQ(tech.GetActiveIndex(), -1) << bad;
    EXPECT_EQ(tech.GetActiveTool(), nullptr);
  }
  tech.SetActiveIndex(2);
  EXPECT_EQ(tech.GetActiveTool()->GetName(), "c");
  tech.SetActiveTool(tech.GetTool(1));
  EXPECT_EQ(tech.GetActiveIndex(), 1);
  TTool stranger;
  // A tool that is not in the list clears the selection: the index goes from 1 to -1 instead of
  // staying.
  tech.SetActiveTool(&stranger);
  EXPECT_EQ(tech.GetActiveIndex(), -1);
}

TEST_F(Tools, SequenceChainsOutputsIntoInputs) {
  TSeqTechnology empty;
  TStringElement marker("m", "");
  empty.SetOutput(&marker);
  // With no tools there is nothing to chain, and the output set beforehand stays.
  empty.Execute();
  EXPECT_EQ(empty.GetOutput(), &marker);

  TSeqTechnology seq;
  auto* a = Append("A", "+a");
  auto* b = Append("B", "+b");
  seq.AddTool(a);
  seq.AddTool(b);
  TStringElement input("x", "");
  seq.SetInput(&input);
  // The input x goes to A, which makes x+a; that becomes the input of B, which makes x+a+b.
  seq.Execute();
  EXPECT_EQ(seq.GetOutput(), b->made.get());
  // The run leaves the sequence's own Input at the last output, so starting from x again needs a
  // new SetInput.
  EXPECT_EQ(seq.GetInput(), seq.GetOutput());
  EXPECT_EQ(seq.GetOutput()->GetName(), "x+a+b");
  EXPECT_EQ(a->GetParameters(), seq.GetParameters());
  EXPECT_EQ(seq.GetActiveIndex(), 1);
}

TEST_F(Tools, SelectionRunsTheChosenOrTheElseTool) {
  TSelectTechnology sel;
  sel.SelIndex = 4;
  TStringElement marker("m", "");
  sel.SetOutput(&marker);
  // Index 4 matches no tool and there is no else tool yet, so the earlier output stays.
  sel.Execute();
  EXPECT_EQ(sel.GetOutput(), &marker);
  auto* elseTool = Append("else", "!");
  sel.SetElseTool(elseTool);
  // Passing null does not remove an else tool that is already set.
  sel.SetElseTool(nullptr);
  EXPECT_EQ(sel.GetElseTool(), elseTool);
  sel.Execute();
  EXPECT_EQ(sel.GetOutput()->GetName(), "!");
  sel.AddTool(Append("first", "1"));
  sel.SelIndex = 0;
  sel.Execute();
  EXPECT_EQ(sel.GetOutput()->GetName(), "1");
}

TEST_F(Tools, ModelErrorsArePostedAsTextMessages) {
  TTechnology tech;
  tech.SetName("Tech");
  tech.ApplyModel();
  auto* notATool = new TToolModel;
  notATool->SetName("x");
  notATool->ElementClassName = "TStringElement";
  auto* unknown = new TToolModel;
  unknown->SetName("y");
  unknown->ElementClassName = "TNoSuchTool";
  // Neither call makes a tool that could take over its model, so this owner holds both models
  // during the test.
  TOwnerEntity keep;
  keep.SetNextElement(notATool);
  keep.SetNextElement(unknown);
  EXPECT_EQ(tech.NewToolByModel(notATool), nullptr);
  EXPECT_EQ(tech.NewToolByModel(unknown), nullptr);
  EXPECT_EQ(tech.ToolCount(), 0);
  Application().ProcessMessages();
  EXPECT_EQ(main->texts, (std::vector<std::string>{"Tool: Tech class: TTechnology Has no model!",
                                                   "Class: TStringElement is not a Tool",
                                                   "Unknown class: TNoSuchTool"}));
}

TEST_F(Tools, ModelsBuildAndStoreTools) {
  auto* model = new TToolModel;
  model->SetName("Seq");
  model->SetNewPropertyName("NoProgress");
  // The last property model is the one just added, so its value has to be set before the next
  // property is named.
  model->GetLastPropertyModel()->Value = "True";
  model->SetNewToolName("Child");
  TToolModel* child = model->GetLastTool();
  child->ElementClassName = "TAppendTool";
  // Names the parent's property that receives the built tool, which is why Child ends up as the
  // active tool.
  child->AttachToPropertyName = "ActiveTool";
  child->SetNewPropertyName("Suffix");
  child->GetLastPropertyModel()->Value = "-s";

  TSeqTechnology seq;
  seq.SetName("Seq");
  seq.SetSelfModel(model);
  seq.ApplyModel();
  EXPECT_TRUE(seq.NoProgress);
  ASSERT_EQ(seq.ToolCount(), 1);
  auto* made = dynamic_cast<TAppendTool*>(seq.GetTool(0));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetName(), "Child");
  EXPECT_EQ(made->Suffix, "-s");
  EXPECT_EQ(seq.GetActiveTool(), made);
  EXPECT_EQ(made->GetSelfModel(), child);

  made->Suffix = "-changed";
  seq.NoProgress = false;
  // Writes the current property values back into the models and then drops the child tools, so
  // made must not be used after this call.
  seq.BeforeStoreModel();
  EXPECT_EQ(model->GetLastPropertyModel()->Value, "False");
  EXPECT_EQ(child->GetLastPropertyModel()->Value, "-changed");
  EXPECT_EQ(seq.ToolCount(), 0);
  // The model itself outlives the tool that used it.
  EXPECT_EQ(child->GetOwnersCount(), 1);
}

TEST_F(Tools, AFinishedToolIsFreedByItsTechnology) {
  auto* tech = new TTechnology;
  world->SetNextElement(tech);
  auto* tool = Append("done", "");
  // The number is taken while the tool lives; later it shows whether the tool still exists without
  // touching the pointer.
  int32_t ref = tool->RefNumber();
  tech->AddTool(tool);
  tool->PostMessageTo(2, tool, nullptr);  // finish request
  Application().ProcessMessages();        // code 2: finish, posts code 1
  // The message posted while code 2 is handled waits for the next pump, so the tool is still alive
  // here.
  EXPECT_NE(TObject::FromRefNumber(ref), nullptr);
  Application().ProcessMessages();        // code 1: the technology frees it
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(tech->ToolCount(), 0);
}

TEST_F(Tools, ParametersByAliasAndActivity) {
  TTool t;
  auto* p = new TStringElement("Soubor", "a.qav");
  t.SetNextParameter(p);
  EXPECT_EQ(t.GetParameter("soubor"), p);
  EXPECT_EQ(t.GetParameter("none"), nullptr);
  SetToolParamByIndex(&t, 0, "ignored");  // the base tool takes no positional arguments
  EXPECT_TRUE(t.IdleCheck());
  EXPECT_TRUE(t.ZeroActivity);
  t.SetHighActivity(true);
  EXPECT_FALSE(t.IdleCheck());
  t.SetHighActivity(false);
  Application().ProcessMessages();
  // One message in all, code 30, has come out of the activity calls above.
  EXPECT_EQ(main->codes, std::vector<int32_t>{30});
  t.ActivityStarted();
  EXPECT_FALSE(t.ZeroActivity);
}

namespace {

class TOrderRecursor : public TRecursor {
 public:
  bool before = false;
  std::vector<std::string> seen;
  std::function<void(TElement*)> onVisit;
  // The two answers are always opposite, so an element is processed once, either before or after
  // its children.
  bool VisitBefore(TElement*) override { return before; }
  bool VisitAfter(TElement*) override { return !before; }
  void ProcessElement(TElement* e) override {
    seen.push_back(e->GetName());
    if (onVisit) onVisit(e);
  }
};

TOwnerEntity* Node(const char* name) {
  auto* e = new TOwnerEntity;
  e->SetName(name);
  return e;
}

}  // namespace

TEST(Recursor, PostOrderPreOrderNilsAndGrowth) {
  std::unique_ptr<TOwnerEntity> a(Node("A"));
  auto* b = Node("B");
  a->SetNextElement(b);
  b->SetNextElement(Node("C"));
  a->SetNextElement(Node("D"));
  // Putting D back into its own place must neither free nor duplicate it.
  a->PutElement(1, a->GetElement(1));
  TOrderRecursor r;
  r.SetInput(a.get());
  r.Execute();
  EXPECT_EQ(r.seen, (std::vector<std::string>{"C", "B", "D", "A"}));
  EXPECT_EQ(r.Level, 1);

  r.seen.clear();
  r.before = true;
  // Children appended during the walk are not visited in it; nil entries are skipped.
  r.onVisit = [&](TElement* e) {
    // The owner of C is B, so the list being grown is the one the walk is just going through.
    if (e->GetName() == "C") static_cast<TEntity*>(e->GetOwner(0))->SetNextElement(Node("late"));
  };
  auto* withNil = Node("N");
  a->SetNextElement(withNil);
  withNil->SetNextElement(nullptr);
  r.Execute();
  EXPECT_EQ(r.seen, (std::vector<std::string>{"A", "B", "C", "D", "N"}));

  TOrderRecursor none;
  none.Execute();
  EXPECT_TRUE(none.seen.empty());
}

TEST(Recursor, ToolsPluggedIntoTheHooks) {
  std::unique_ptr<TOwnerEntity> a(Node("A"));
  a->SetNextElement(Node("B"));
  TRecursorWithTools r;
  auto* before = new TResultTool;
  r.AddTool(before);
  r.SetBeforeTool(before);
  r.SetInput(a.get());
  r.Execute();
  // A comes before its child in this hook, so the input left over at the end is B.
  EXPECT_EQ(before->GetInput()->GetName(), "B");
  TStringElement plain("p", "");
  EXPECT_TRUE(r.GoInside(&plain));
  auto* gate = new TResultTool;
  r.AddTool(gate);
  r.SetQGoInsideTool(gate);
  EXPECT_FALSE(r.GoInside(a.get()));  // the gate leaves Output empty
}
