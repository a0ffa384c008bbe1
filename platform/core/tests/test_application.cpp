/*
 * Tests the application's message queue, the scripted answers to dialogs, and a few system calls.
 * Application() and test::Responder() are reached by global calls and outlive a test, so hooks and
 * responders that refer to a test's locals have to be taken out before it ends. Messages are only
 * queued by PostMessage; the hooks run inside ProcessMessages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

using namespace rtl;

namespace {
// Counts its living instances, so a test can see whether the queue freed the objects its messages
// carried.
struct Counted : TObject {
  static int alive;
  Counted() { ++alive; }
  ~Counted() override { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(Application, MessagesRunInPostingOrderAndLaterPostsWaitForTheNextPump) {
  std::vector<intptr_t> seen;
  Application().OnMessage = [&](TMsg& m, bool& handled) {
    seen.push_back(m.LParam);
    // Posting from inside the hook must not lengthen the running pump: 3 is seen only after the
    // second ProcessMessages.
    if (m.LParam == 1) Application().PostMessage(WM_APP, 0, 3);
    handled = true;
  };
  Application().PostMessage(WM_APP, 0, 1);
  Application().PostMessage(WM_APP, 0, 2);
  EXPECT_TRUE(seen.empty());
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<intptr_t>{1, 2}));
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<intptr_t>{1, 2, 3}));
  // The hook holds a reference to `seen`, so it must go before the vector does.
  Application().OnMessage = nullptr;
}

TEST(Application, CarriedObjectsAreFreedUnlessTaken) {
  Application().OnMessage = [](TMsg& m, bool&) {
    // Setting ObjectTaken hands the object to the hook, which then has to delete it; without the
    // flag the queue would delete it a second time.
    if (m.WParam == 1) { m.ObjectTaken = true; delete m.Object; }
  };
  Application().PostMessage(WM_APP, 0, 0, new Counted);
  Application().PostMessage(WM_APP, 1, 0, new Counted);
  Application().PostMessage(WM_APP, 0, 0, new Counted);
  EXPECT_EQ(Counted::alive, 3);
  Application().ProcessMessages();
  EXPECT_EQ(Counted::alive, 0);
  Application().OnMessage = nullptr;
}

TEST(Application, ErrorsInTheHookGoToTheExceptionHandler) {
  std::string caught;
  Application().OnMessage = [](TMsg&, bool&) { throw Exception("boom"); };
  Application().OnException = [&](TObject*, const std::exception& e) { caught = ErrorMessage(e); };
  Application().PostMessage(WM_APP, 0, 0, new Counted);
  Application().ProcessMessages();
  EXPECT_EQ(caught, "boom");
  // The carried object has to be freed even though the hook threw.
  EXPECT_EQ(Counted::alive, 0);
  Application().OnMessage = nullptr;
  Application().OnException = nullptr;
}

TEST(Dialogs, ScriptedResponderAnswersInOrderAndRecordsTexts) {
  auto& r = test::Responder();
  // Answers are used up in this order. The text given with one is only a part of the question it
  // belongs to.
  r.Expect(mrNo, "Opravdu");
  r.Expect(mrYesToAll);
  r.Expect(IDCANCEL);
  EXPECT_FALSE(AskYesNo("Opravdu ukončit aplikaci ?"));
  EXPECT_EQ(AskQuestion3("Dotaz", "a", "b", "c", true), mrYesToAll);
  EXPECT_EQ(MessageBox("Uložit?", "X", MB_YESNOCANCEL), IDCANCEL);
  // The count and the indexes below hold only if the shared responder had recorded nothing before;
  // the assertion also guards the indexing.
  ASSERT_EQ(r.Shown.size(), 3u);
  EXPECT_EQ(r.Shown[1], "a\r\nb\r\nc");
  EXPECT_EQ(r.Requests[1].Buttons.size(), 4u);
}

TEST(Dialogs, UnexpectedDialogIsReported) {
  TScriptedResponder local;
  std::string unexpected;
  local.OnUnexpected = [&](const std::string& t) { unexpected = t; };
  SetUserInteraction(&local);
  ShowMessage("nobody asked");
  // `local` dies with this test, so the shared responder is put back before then.
  SetUserInteraction(&test::Responder());
  EXPECT_EQ(unexpected, "nobody asked");
}

TEST(System, BeepsAreCountedAndRandomStaysInRange) {
  // The count may already be above zero, so only the increase is checked.
  auto before = BeepCount();
  Beep();
  EXPECT_EQ(BeepCount(), before + 1);
  Randomize();
  for (int i = 0; i < 1000; ++i) {
    int r = Random(32000);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 32000);
  }
  TDateTime now = Now();
  EXPECT_GT(now, 46000.0);  // after 2025
  auto m = GetMemoryStatus();
  EXPECT_GT(m.TotalPhys, 0u);
  EXPECT_LE(m.MemoryLoad, 100u);
}
