/*
 * Checks message delivery in a world, the world's registers and palette, and the memory snapshot.
 * Post only queues a message; ProcessMessages later hands it to its receiver, or to the main tool
 * when it names none, and then frees it. For that reason posted messages are made with new, and
 * tests keep reference numbers, which FromRefNumber turns into null once the object is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "framework/Message.h"
#include "framework/World.h"
#include "rtl/Application.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"

namespace {

// Records what arrives and marks it handled, so a test can read the order of the codes and who the
// message named as receiver.
class StubTool : public TOwnerEntity {
 public:
  std::vector<int32_t> codes;
  TElement* lastReceiver = nullptr;
  void HandleMessage(TNerionMessage& m, bool& handled) override {
    codes.push_back(m.Message);
    lastReceiver = m.Receiver;
    handled = true;
  }
};

struct WorldTest : ::testing::Test {
  std::unique_ptr<TWorld> world{new TWorld};
  void SetUp() override { world->InstallApplicationHooks(); }
};

}  // namespace

TEST_F(WorldTest, MessageWithoutReceiverReachesTheMainTool) {
  auto* tool = new StubTool;
  world->SetMainTool(tool);
  auto* m = new TNerionMessage(8, nullptr, nullptr, nullptr);
  int32_t ref = m->RefNumber();
  m->Post();
  EXPECT_TRUE(tool->codes.empty());
  Application().ProcessMessages();
  EXPECT_EQ(tool->codes, std::vector<int32_t>{8});
  // The message was made without a receiver, so delivery has filled in the main tool.
  EXPECT_EQ(tool->lastReceiver, tool);
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
}

TEST_F(WorldTest, WithoutMainToolTheMessageIsFreedUnhandled) {
  auto* data = new TOwnerElement;
  int32_t dataRef = data->RefNumber();
  auto* m = new TNerionMessage(8, nullptr, nullptr, data);
  // KillData makes the message free its data with itself, so both numbers must lead to null.
  m->KillData = true;
  int32_t ref = m->RefNumber();
  m->Post();
  Application().ProcessMessages();
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(TObject::FromRefNumber(dataRef), nullptr);
}

TEST_F(WorldTest, PostItAndSendItTakeTheirCode) {
  auto* tool = new StubTool;
  world->SetMainTool(tool);
  auto* a = new TNerionMessage(7, nullptr, nullptr, nullptr);
  // A nonzero value replaces the message's code and 0 keeps it: the first 7 goes out as 5, the
  // second stays 7.
  a->SetPropValue("PostIt", "5");
  auto* b = new TNerionMessage(7, nullptr, nullptr, nullptr);
  b->SetPropValue("PostIt", "0");
  Application().ProcessMessages();
  EXPECT_EQ(tool->codes, (std::vector<int32_t>{5, 7}));
  auto* c = new TNerionMessage(1, nullptr, tool, nullptr);
  // SendIt delivers at once: the 9 is there without a ProcessMessages call.
  c->SetPropValue("SendIt", "9");
  EXPECT_EQ(tool->codes.back(), 9);
}

TEST_F(WorldTest, AMessageHeldByAContainerIsUnlinkedWhenFreed) {
  auto* tool = new StubTool;
  world->SetMainTool(tool);
  TOwnerEntity box;
  auto* m = new TNerionMessage(3, nullptr, nullptr, nullptr);
  box.SetNextElement(m);
  // The message counts no owner although the box holds it, yet freeing it must still take it out
  // of the box.
  EXPECT_EQ(m->GetOwnersCount(), 0);
  m->Post();
  Application().ProcessMessages();
  EXPECT_EQ(box.GetCount(), 0);
}

TEST_F(WorldTest, AReceiverFreedBeforeDeliveryGetsNothing) {
  auto* receiver = new StubTool;
  auto* m = new TNerionMessage(4, nullptr, receiver, nullptr);
  m->Post();
  delete receiver;
  Application().ProcessMessages();  // must not touch the freed receiver
  SUCCEED();
}

TEST_F(WorldTest, PassingToOwnersAndSendingToOwners) {
  auto* owner = new StubTool;
  world->SetNextElement(owner);
  auto* child = new TOwnerElement;
  owner->SetNextElement(child);
  child->PostToOwners(12, nullptr);
  Application().ProcessMessages();
  EXPECT_EQ(owner->codes, std::vector<int32_t>{12});
  // On the stack, which works because it is passed on directly; a posted message would be freed
  // after delivery.
  TNerionMessage m(1, nullptr, nullptr, nullptr);
  bool handled = false;
  TOwnerElement root;
  // The root has no owners, yet the message comes back handled. It does not reach owner, whose two
  // codes are the posted 12 and the 1 passed by child.
  root.PassMessageToOwners(m, handled);
  EXPECT_TRUE(handled);
  handled = false;
  child->PassMessageToOwners(m, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(owner->codes.size(), 2u);
}

TEST_F(WorldTest, UnhandledErrorsShowTheWorldLevelBox) {
  rtl::test::Responder().Expect(rtl::mrOk, "World Level Error :chyba");
  Application().HandleException(nullptr, Exception("chyba"));
}

TEST_F(WorldTest, LazyRegisterAndObjectModelAndTheApplicationMirrors) {
  EXPECT_EQ(world->GetName(), "TWorld");
  EXPECT_EQ(world->GetSystemRegister()->GetName(), "System register");
  EXPECT_EQ(world->GetObjectModel()->GetName(), "Object model");
  EXPECT_EQ(world->GetObjectClasses()->GetName(), "ObjectClasses");
  world->SetPropValue("ApplicTitle", "Silvarex");
  EXPECT_EQ(Application().Title, "Silvarex");
  EXPECT_EQ(world->GetPropValue("ApplicDir").back(), '/');
  // Writing the object model frees the one held so far.
  int32_t old = world->GetObjectModel()->RefNumber();
  world->SetObjectModel(new TObjectModel);
  EXPECT_EQ(TObject::FromRefNumber(old), nullptr);
}

TEST(World, RegistrySurvivesTheWorlds) {
  { TWorld a; }
  TWorld b;
  EXPECT_NE(b.GetObjectClasses()->FindClass("TElement"), nullptr);
}

TEST(Palette, ColoursFromTextsAndNumbers) {
  TWCSWorld world;
  TColorPalette* def = world.GetColorPalette();
  ASSERT_TRUE(def);
  EXPECT_EQ(def->GetCount(), 16);
  EXPECT_EQ(def->GetElement(15)->GetName(), "Color 15");
  EXPECT_EQ(static_cast<TRGB_Color*>(def->GetElement(1))->GetValue(), 0x800000);

  TColorPalette p;
  p.SetNextColor(0x123456);
  EXPECT_EQ(p.GetElement(0)->GetName(), "Color 0");
  p.SetNextRGBColor("255,0,0,Red");
  // Missing parts count as 0 and a missing name becomes "Color", so "0,255" is pure green and the
  // empty text black.
  p.SetNextRGBColor("0,255");
  p.SetNextRGBColor("");
  auto* red = static_cast<TRGB_Color*>(p.GetElement(1));
  EXPECT_EQ(red->GetName(), "Red");
  EXPECT_EQ(red->GetR(), 255);
  EXPECT_EQ(red->GetValue(), 255);
  auto* green = static_cast<TRGB_Color*>(p.GetElement(2));
  EXPECT_EQ(green->GetName(), "Color");
  EXPECT_EQ(green->GetG(), 255);
  EXPECT_EQ(static_cast<TRGB_Color*>(p.GetElement(3))->GetValue(), 0);
  EXPECT_THROW(p.SetNextRGBColor("x,1,2"), EConvertError);
  EXPECT_EQ(p.GetCount(), 4);
  red->SetPropValue("B", "16");
  // Blue is the third byte and red the lowest: 16 * 65536 + 255 = 0x1000FF.
  EXPECT_EQ(red->GetValue(), 0x1000FF);
}

TEST(Palette, ANewMainWorldReplacesTheProcessPalette) {
  auto* first = new TWCSWorld;
  TColorPalette* p1 = first->GetColorPalette();
  int32_t ref = p1->RefNumber();
  TWCSWorld second;
  // Making the second world freed the first one's palette, and the first now answers null rather
  // than a pointer to it.
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(first->GetColorPalette(), nullptr);
  EXPECT_EQ(DefaultColorPalette(), second.GetColorPalette());
  delete first;
}

TEST(MemoryElement, SnapshotIsNamed) {
  TMemoryElement m;
  EXPECT_EQ(m.GetName(), "Memory status");
  EXPECT_NE(m.GetPropValue("TotalVirtual"), "0");
  EXPECT_NE(m.GetPropValue("TotalPhys"), "0");
}
