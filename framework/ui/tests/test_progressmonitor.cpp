/*
 * Sends progress messages to a monitor and checks the window it keeps for each process. The sender
 * selects the window: code 10 opens it, 12 sets the range, 11 the position, 14 the text, and 13
 * removes it. The first test runs two processes side by side; the second follows the end of the
 * last process through the message queue until the monitor is freed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "WindowTestSupport.h"
#include "framework/ProgressMonitor.h"
#include "framework/World.h"
#include "rtl/Application.h"

namespace {

// Calls the monitor directly instead of posting, so the effect is there on return. The result
// stays false when the monitor does not handle the message.
bool Deliver(TProgressMonitor& monitor, int code, TElement* sender, int min = 0, int max = 0, int position = 0) {
  TProgressMessage m(code, sender, &monitor, nullptr);
  m.ProcessName = "Výpočet";
  m.MinProgress = min;
  m.MaxProgress = max;
  m.Progress = position;
  bool handled = false;
  monitor.HandleMessage(m, handled);
  return handled;
}

}  // namespace

TEST(ProgressMonitor, OneWindowPerProcessWithItsGauge) {
  EnsureWindowApplication();
  TProgressMonitor monitor;
  TTool a, b, stranger;
  EXPECT_EQ(monitor.Form()->Caption(), "Progress");
  EXPECT_EQ(monitor.Form()->FormStyle(), TFormStyle::fsStayOnTop);

  EXPECT_TRUE(Deliver(monitor, 10, &a));
  TProcessMonitor* pa = monitor.MonitorOf(&a);
  ASSERT_NE(pa, nullptr);
  EXPECT_TRUE(monitor.Form()->Visible());
  EXPECT_EQ(monitor.Form()->ClientHeight(), 105);
  EXPECT_FALSE(pa->Form()->Gauge->Visible());  // min = max = 0
  EXPECT_EQ(pa->GetProcessName(), "Výpočet");
  EXPECT_EQ(pa->GetProcess(), &a);

  EXPECT_TRUE(Deliver(monitor, 12, &a, 0, 50));
  EXPECT_TRUE(pa->Form()->Gauge->Visible());
  EXPECT_EQ(pa->GetMaxProgress(), 50);
  Deliver(monitor, 11, &a, 0, 0, 20);
  EXPECT_EQ(pa->GetProgress(), 20);

  EXPECT_TRUE(Deliver(monitor, 10, &b, 1, 10));
  TProcessMonitor* pb = monitor.MonitorOf(&b);
  ASSERT_NE(pb, nullptr);
  // Each process window adds 105 to the height: 105 for one, 210 for two, and 105 again once the
  // first has ended.
  EXPECT_EQ(monitor.Form()->ClientHeight(), 210);
  EXPECT_TRUE(pb->Form()->Gauge->Visible());
  // The message carries position 0, but the range is 1 to 10, so the progress starts at the
  // minimum.
  EXPECT_EQ(pb->GetProgress(), 1);
  EXPECT_GT(pb->Form()->Top(), pa->Form()->Top());  // in order of arrival

  // A sender without a process window changes nothing.
  EXPECT_FALSE(Deliver(monitor, 11, &stranger, 0, 0, 7));
  EXPECT_EQ(pa->GetProgress(), 20);

  TNerionTextMessage text(14, &b, &monitor, nullptr);
  text.Text = "Oddělení 12";
  bool handled = false;
  monitor.HandleMessage(text, handled);
  EXPECT_EQ(pb->GetText(), "Oddělení 12");

  // A maximum of -5 lies below the minimum 0 and is raised to it; the empty range hides the gauge.
  Deliver(monitor, 12, &b, 0, -5);
  EXPECT_EQ(pb->GetMaxProgress(), 0);
  EXPECT_FALSE(pb->Form()->Gauge->Visible());

  // The process window cannot be closed by the user.
  pb->Form()->Close();
  EXPECT_TRUE(pb->Form()->Visible());

  Deliver(monitor, 13, &a);
  EXPECT_EQ(monitor.MonitorOf(&a), nullptr);
  EXPECT_EQ(monitor.Form()->ClientHeight(), 105);
  EXPECT_TRUE(monitor.Form()->Visible());
  // The monitor is a local object, so messages still queued are dropped before a later test can
  // run them.
  Application().DiscardPending();
}

TEST(ProgressMonitor, TheLastProcessEndingFinishesTheMonitor) {
  EnsureWindowApplication();
  std::unique_ptr<TWorld> world{new TWorld};
  auto* main = new TTechnology;
  world->SetMainTool(main);
  world->InstallApplicationHooks();
  // Allocated on the heap because its technology deletes it. The reference number is kept to check
  // that without using the dead pointer.
  auto* monitor = new TProgressMonitor;
  main->AddTool(monitor);
  int32_t ref = monitor->RefNumber();
  TTool process;
  Deliver(*monitor, 10, &process, 0, 5);
  Deliver(*monitor, 13, &process);
  EXPECT_FALSE(monitor->Form()->Visible());
  // Two calls are needed: one call runs only the messages queued when it began, and the second
  // message is posted during the first run.
  Application().ProcessMessages();  // code 2: the monitor finishes
  Application().ProcessMessages();  // code 1: its technology frees it
  EXPECT_EQ(TObject::FromRefNumber(ref), nullptr);
  EXPECT_EQ(main->ToolCount(), 0);
}
