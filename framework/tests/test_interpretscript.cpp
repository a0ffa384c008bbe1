/*
 * Checks the script that decides which interpreter draws an element, using a tree of class nodes
 * and instance nodes kept in passes. Tests add a node through SetNewClassName or SetNewElement,
 * which makes it the actual item, and SetActualInterpret then gives that item its interpreter.
 * FindInterpret picks the entry for an element, while the SetFind properties move the actual item.
 * Failures show in the script's Error, which outlives the call that set it, so the order of calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "InterpretTestSupport.h"
#include "framework/InterpretScript.h"
#include "print/RecordingCanvas.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"

using namespace interpret_test;

namespace {

struct InterpretScripts : ::testing::Test {
  void SetUp() override { RegisterInterpretTestClasses(); }

  // A class node for the class with a recording interpreter of the given name.
  static void AddNode(TInterpretScript& script, const std::string& cls, const std::string& interpreter) {
    // The new class node becomes the actual item, and the interpreter goes to that item, so
    // nothing may move it between these calls. A failed ASSERT leaves only this helper, and the
    // calling test runs on without the interpreter.
    script.SetNewClassName(cls);
    ASSERT_EQ(script.Error, 0);
    script.SetActualInterpret(NewRecorder(interpreter));
  }
  static std::string InterpreterOf(TInterpretScript& script, TElement* e) {
    TInterpret* i = script.FindInterpret(e);
    return i ? i->GetName() : "nil";
  }
};

}  // namespace

TEST_F(InterpretScripts, PassesAreNamedAndSelected) {
  TInterpretScript script;
  EXPECT_EQ(script.GetName(), "Interpret Script");
  EXPECT_EQ(script.GetElementClassName(), "TElement");
  script.SetPassesCount(3);
  ASSERT_EQ(script.GetPassesCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(script.GetElement(i)->GetName(), "Pass " + std::to_string(i));
  script.SetPass(2);
  EXPECT_EQ(script.GetItems()->GetName(), "Pass 2");
  // Passes count from 0, so with three of them 2 is the last and 5 is out of range. The script
  // then reports 8 and goes back to pass 0 instead of staying at 2.
  script.SetPass(5);
  EXPECT_EQ(script.Error, 8);
  EXPECT_TRUE(script.GetIsError());
  EXPECT_EQ(script.GetPass(), 0);
  script.SetPassesCount(1);
  ASSERT_EQ(script.GetPassesCount(), 1);
  EXPECT_EQ(script.GetElement(0)->GetName(), "Pass 0");

  // Selecting a pass of a script without passes makes one; by name as well.
  TInterpretScript empty;
  empty.SetPropValue("Pass", "0");
  EXPECT_EQ(empty.Error, 0);
  EXPECT_EQ(empty.GetPropValue("PassesCount"), "1");
}

TEST_F(InterpretScripts, TheMostSpecificEntryDrawsAnElement) {
  std::unique_ptr<TAreaElement> area(NewSquare("A1", 0, 0, 10));
  std::unique_ptr<TAreaElement> special(NewSquare("A2", 20, 0, 10));
  std::unique_ptr<TPolyLineElement> line(NewShape<TPolyLineElement>("L1", {{0, 0}, {5, 5}}));
  std::unique_ptr<TTextElement> text(new TTextElement);
  // Both orders must give the same tree. In the second round the area node is there first and has
  // to move below the TPolyElement node added after it.
  for (bool polyFirst : {true, false}) {
    SCOPED_TRACE(polyFirst ? "TPolyElement first" : "TAreaElement first");
    TInterpretScript script;
    script.SetPassesCount(1);
    if (polyFirst) {
      AddNode(script, "TPolyElement", "poly");
      AddNode(script, "TAreaElement", "area");
    } else {
      AddNode(script, "TAreaElement", "area");
      AddNode(script, "TPolyElement", "poly");
    }
    // The tree follows the class hierarchy whichever came first.
    ASSERT_EQ(script.GetItems()->GetCount(), 1);
    auto* poly = dynamic_cast<TISClass*>(script.GetItems()->GetElement(0));
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->GetName(), "(TPolyElement):poly");
    ASSERT_EQ(poly->GetItems()->GetCount(), 1);
    EXPECT_EQ(poly->GetItems()->GetElement(0)->GetName(), "(TAreaElement):area");

    EXPECT_EQ(InterpreterOf(script, area.get()), "area");
    // The line is covered by the TPolyElement node but not by the TAreaElement node under it, so
    // the upper entry answers; for A1 both apply and the deeper one wins.
    EXPECT_EQ(InterpreterOf(script, line.get()), "poly");
    EXPECT_EQ(InterpreterOf(script, text.get()), "nil");  // the root has no interpreter

    // An instance bound to one area wins over its class node.
    script.SetNewElement(special.get());
    EXPECT_EQ(script.GetActualItem()->GetName(), "A2(TAreaElement):");
    script.SetActualInterpret(NewRecorder("special"));
    EXPECT_EQ(script.GetActualItem()->GetName(), "A2(TAreaElement):special");
    EXPECT_EQ(poly->GetItems()->GetElement(0)->As<TISClass>()->GetItems()->GetCount(), 1);  // filed under the area node
    EXPECT_EQ(InterpreterOf(script, special.get()), "special");
    EXPECT_EQ(InterpreterOf(script, area.get()), "area");

  }

  // A class node added after an instance takes the instances of its class along.
  TInterpretScript script;
  script.SetNewElement(special.get());
  script.SetActualInterpret(NewRecorder("special"));
  AddNode(script, "TAreaElement", "area");
  // A single top item shows that A2's node moved below the area node; had it stayed beside it, the
  // count would be 2.
  ASSERT_EQ(script.GetItems()->GetCount(), 1);
  EXPECT_EQ(script.GetItems()->GetElement(0)->As<TISClass>()->GetItems()->GetCount(), 1);
  EXPECT_EQ(InterpreterOf(script, special.get()), "special");
  EXPECT_EQ(InterpreterOf(script, area.get()), "area");
}

TEST_F(InterpretScripts, PropertiesReportErrorsInsteadOfRaising) {
  std::unique_ptr<TAreaElement> area(NewSquare("A1", 0, 0, 10));
  std::unique_ptr<TAreaElement> other(NewSquare("A9", 0, 0, 10));
  TInterpretScript script;
  script.SetPassesCount(1);
  AddNode(script, "TAreaElement", "area");

  struct Step {
    const char* what;
    std::function<void()> run;
    int error;
  };
  // The steps share one script, so each begins with the actual item and Error left by the one
  // before; adding or moving a row can change later numbers. The new A9 node has no interpreter
  // yet, hence 5, until the TRecordInterpret row makes one. Of the codes, 1 means not found, 2 an
  // unknown class and 3 a property the actual item does not offer.
  const Step steps[] = {
      {"FindElement of an element with only a class node", [&] { script.SetFindElement(area.get()); }, 1},
      {"NewClassName of an unknown class", [&] { script.SetNewClassName("TNeznamaTrida"); }, 2},
      {"ActualElement read on the script", [&] { script.GetActualElement(); }, 3},
      {"ActualClassName read on the script", [&] { script.GetActualClassName(); }, 3},
      {"ActualInterpret read on the script", [&] { script.GetActualInterpret(); }, 3},
      {"FindClassName staying at the script", [&] { script.SetFindClassName("TTextElement"); }, 1},
      {"FindClassName of an unknown class", [&] { script.SetFindClassName("TNeznamaTrida"); }, 2},
      {"FindClassName of a node", [&] { script.SetFindClassName("TAreaElement"); }, 0},
      {"ActualElement written on a class node", [&] { script.SetActualElement(area.get()); }, 3},
      {"ActualClassName unknown", [&] { script.SetActualClassName("TNeznamaTrida"); }, 2},
      {"NewElement", [&] { script.SetNewElement(other.get()); }, 2},  // leaves Error as it was
      {"ActualInterpretName without an interpreter", [&] { script.GetActualInterpretName(); }, 5},
      {"ActualElement written nil", [&] { script.SetActualElement(nullptr); }, 4},
      {"ActualInterpretName of an unknown class", [&] { script.SetActualInterpretName("TNeznamaTrida"); }, 2},
      {"ActualInterpretName of an interpreter class", [&] { script.SetActualInterpretName("TRecordInterpret"); }, 0},
      {"FindInterpretName", [&] { script.SetFindInterpretName("AREA"); }, 0},
      {"FindInterpretName of nobody", [&] { script.SetFindInterpretName("nikdo"); }, 1},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(script.Error, s.error) << s.what;
  }
  EXPECT_EQ(script.GetActualItem(), &script);

  // The script becomes current and an item found is current.
  script.SetFindElement(area.get());
  // A1 has only its class node, and FindElement wants a node bound to the element itself, so the
  // search ends at the script.
  EXPECT_EQ(script.GetActualItem(), &script);
  script.SetFindElement(other.get());
  EXPECT_EQ(script.Error, 0);
  EXPECT_EQ(script.GetActualElement(), other.get());
  EXPECT_EQ(script.GetActualClassName(), "NIL");
  EXPECT_EQ(script.GetActualInterpret()->ClassName(), "TRecordInterpret");

  // The interpreter assigned gets the script's NoRect.
  script.NoRect = true;
  script.SetActualInterpret(NewRecorder("r"));
  EXPECT_TRUE(script.GetActualInterpret()->NoRect);

  // Rebinding an instance files it again; deleting it never deletes the script.
  script.SetActualElement(area.get());
  // The node bound to A9 now belongs to A1, so A9 falls back to the class entry.
  EXPECT_EQ(InterpreterOf(script, area.get()), "r");
  EXPECT_EQ(InterpreterOf(script, other.get()), "area");
  script.SetDeleteActualItem(true);
  // The A1 node is gone and the script is the actual item; Error reads 3 at this point, so a 3
  // here does not mean that the delete was refused.
  EXPECT_EQ(script.Error, 3);
  EXPECT_EQ(script.GetActualItem(), &script);
  EXPECT_EQ(InterpreterOf(script, area.get()), "area");
  // Cleared by hand so that the 0 below can show that the second delete, now aimed at the script
  // itself, reports nothing.
  script.Error = 0;
  script.SetDeleteActualItem(true);
  EXPECT_EQ(script.Error, 0);
  EXPECT_EQ(script.GetPassesCount(), 1);
}

TEST_F(InterpretScripts, OpeningGoesOnPastAnItemThatFails) {
  std::unique_ptr<TAreaElement> area(NewSquare("A1", 0, 0, 10));
  TInterpretScript script;
  script.SetPassesCount(1);
  script.SetNewClassName("TAreaElement");
  // The failing interpreter goes in first, so that nodes remain to be opened after its failure.
  script.SetActualInterpret(new TFailingInterpret);
  AddNode(script, "TTextElement", "text");
  script.SetNewElement(area.get());
  script.SetActualInterpret(NewRecorder("one"));

  rtl::test::Responder().Expect(rtl::mrOk, "Tiskárna symbolů není připravena.");
  // The hourglass is set beforehand, so the default cursor checked below must have been put back
  // during OpenItem.
  Application().SetCursor(crHourGlass);
  TRecordingCanvas canvas(10, 10, 96);
  auto* device = new TCanvasDevice;
  device->SetCanvas(&canvas);
  TEntity keeper;  // holds the device as its program would
  keeper.SetNextElement(device);

  script.OpenItem(device);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(Application().Cursor(), crDefault);
  script.SetFindInterpretName("text");
  auto* text = dynamic_cast<TRecordInterpret*>(script.GetActualInterpret());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Opened, 1);
  EXPECT_EQ(text->GetDevice(), device);

  script.CloseItem();
  EXPECT_EQ(text->GetDevice(), nullptr);
  // The one owner left is the keeper, so nothing that opening linked to the device still counts as
  // an owner.
  EXPECT_EQ(device->GetOwnersCount(), 1);
}

TEST_F(InterpretScripts, RegisteredWithTheirProperties) {
  for (const char* name : {"TISInstance", "TISClass", "TInterpretScript"}) EXPECT_NE(FindElementClass(name), nullptr) << name;
  std::vector<std::string> names;
  const TClassInfo& cls = TInterpretScript::StaticClass();
  const TClassInfo& base = TISClass::StaticClass();
  // A class's property list starts with the inherited ones, so counting from the base's size
  // leaves those the script adds, in order.
  for (size_t i = base.Props.size(); i < cls.Props.size(); ++i) names.push_back(cls.Props[i].Name);
  EXPECT_EQ(names, (std::vector<std::string>{"PassesCount", "Pass", "ActualItem", "NewElement",
                                             "NewClassName", "FindElement", "FindClassName", "FindInterpretName",
                                             "ActualElement", "ActualClassName", "ActualInterpret",
                                             "ActualInterpretName", "DeleteActualItem", "IsError", "Error", "NoRect"}));
  std::unique_ptr<TElement> made(CreateElementByName("TInterpretScript"));
  EXPECT_EQ(made->GetName(), "Interpret Script");
}
