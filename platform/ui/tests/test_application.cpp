/*
 * Checks that framework messages and Qt's queued events share one order, how nested pumping and
 * the Qt loop work through them, and where an exception thrown in a handler ends up. Handlers and
 * queued lambdas append tags to one list, which is compared with the expected order.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "rtl/Application.h"
#include "rtl/Exception.h"
#include "rtl/TestSupport.h"
#include "ui/Forms.h"

namespace {

// The application object outlives each test while the handlers capture the test's locals, so
// TearDown must clear them.
struct QueueFixture : ::testing::Test {
  void SetUp() override { ui::test::EnsureApplication(); }
  void TearDown() override {
    Application().OnMessage = nullptr;
    Application().OnException = nullptr;
  }
  std::vector<std::string> seen;
  void PostQt(const std::string& tag) {
    // The queued connection makes the lambda wait for event processing; a direct call on this
    // thread would add the tag at once.
    QMetaObject::invokeMethod(qApp, [this, tag] { seen.push_back(tag); }, Qt::QueuedConnection);
  }
};

TEST_F(QueueFixture, FrameworkMessagesAndQtEventsRunInPostingOrder) {
  Application().OnMessage = [&](TMsg& m, bool&) { seen.push_back("m" + std::to_string(m.LParam)); };
  Application().PostMessage(WM_APP, 0, 1);
  PostQt("q1");
  Application().PostMessage(WM_APP, 0, 2);
  PostQt("q2");
  Application().PostMessage(WM_APP, 0, 3);
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"m1", "q1", "m2", "q2", "m3"}));
  EXPECT_EQ(Application().PendingCount(), 0u);
}

TEST_F(QueueFixture, ProcessMessagesInsideAHandlerRunsWhatIsQueuedOnceAndReturns) {
  Application().OnMessage = [&](TMsg& m, bool&) {
    seen.push_back("m" + std::to_string(m.LParam));
    if (m.LParam == 1) {
      // Queued before the nested call: it runs them, in order, and returns.
      Application().PostMessage(WM_APP, 0, 9);
      PostQt("q9");
      Application().ProcessMessages();
      seen.push_back("back");
    }
    if (m.LParam == 9) {
      // Posted during the nested call: waits for the next turn.
      Application().PostMessage(WM_APP, 0, 10);
      PostQt("q10");
    }
  };
  Application().PostMessage(WM_APP, 0, 1);
  PostQt("q1");
  Application().PostMessage(WM_APP, 0, 2);
  Application().ProcessMessages();
  // m1 puts m9 and q9 behind the waiting q1 and m2; the nested call runs these four and leaves m10
  // and q10, and only then does m1 add "back".
  EXPECT_EQ(seen, (std::vector<std::string>{"m1", "q1", "m2", "m9", "q9", "back"}));
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::string>{"m1", "q1", "m2", "m9", "q9", "back", "m10", "q10"}));
}

TEST_F(QueueFixture, QtLoopPumpsTheQueueAndTerminateEndsIt) {
  Application().OnMessage = [&](TMsg& m, bool&) {
    seen.push_back("m" + std::to_string(m.LParam));
    if (m.LParam == 2) Application().Terminate();
  };
  Application().PostMessage(WM_APP, 0, 1);
  Application().PostMessage(WM_APP, 0, 2);
  Application().Run();
  // The flag would otherwise stay set for the tests that follow.
  Application().ResetTerminated();
  EXPECT_EQ(seen, (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(QueueFixture, AnErrorOfAHandlerGoesToTheApplicationsHandler) {
  std::string caught;
  Application().OnException = [&](TObject*, const std::exception& e) { caught = rtl::ErrorMessage(e); };
  // Guarded catches the exception inside the queued call, so it does not unwind through Qt's event
  // processing.
  QMetaObject::invokeMethod(qApp, [] { ui::Guarded(nullptr, [] { throw Exception("Chyba při čtení"); }); },
                            Qt::QueuedConnection);
  Application().ProcessMessages();
  EXPECT_EQ(caught, "Chyba při čtení");
}

TEST_F(QueueFixture, WithoutAHandlerTheErrorIsShownInAMessageBox) {
  // The answer must be registered before the error brings up the box.
  rtl::test::Responder().Expect(rtl::mrOk, "Soubor neexistuje");
  ui::Guarded(nullptr, [] { throw Exception("Soubor neexistuje."); });
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
}

}  // namespace
