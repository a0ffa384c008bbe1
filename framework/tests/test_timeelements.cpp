#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/NerionClasses.h"
#include "framework/TimeElements.h"

namespace {

// A clock the test moves by hand.
struct ManualTimerClock : TTimerClock {
  uint32_t tick = 1000;
  int64_t ms = 5'000'000;
  uint32_t TickCount() override { return tick; }
  int64_t Milliseconds() override { return ms; }
  void Advance(int64_t by) {
    tick += static_cast<uint32_t>(by);
    ms += by;
  }
};

struct TimerClockScope {
  ManualTimerClock clock;
  TimerClockScope() { SetTimerClock(&clock); }
  ~TimerClockScope() { SetTimerClock(nullptr); }
};

}  // namespace

TEST(TimeElements, TickElementAlarmsOncePastTheInterval) {
  TimerClockScope scope;
  TTickElement tick;
  tick.Interval = 200;
  tick.Pause = true;
  tick.Restart();
  EXPECT_FALSE(tick.Pause);
  std::string polls;
  for (int i = 0; i < 15; ++i) {
    scope.clock.Advance(50);
    polls += tick.GetAlarm() ? '1' : '0';
  }
  // Reaching the last alarm + Interval is not enough: every fifth poll.
  EXPECT_EQ(polls, "000010000100001");
  tick.Pause = true;
  scope.clock.Advance(1000);
  EXPECT_FALSE(tick.GetAlarm());
}

TEST(TimeElements, TickElementSurvivesTheTickCountWrapping) {
  TimerClockScope scope;
  scope.clock.tick = 0xFFFFFF00u;
  TTickElement tick;
  tick.Interval = 200;
  tick.Restart();
  scope.clock.Advance(150);  // wraps past 2^32
  EXPECT_FALSE(tick.GetAlarm());
  scope.clock.Advance(100);
  EXPECT_TRUE(tick.GetAlarm());
}

TEST(TimeElements, IntervalTexts) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"0:0:10", "0:0:10.0"},
      {"1:2:3:4.5", "2:3:4.5"},     // only the last two parts before the seconds count
      {"0:x:5", "0:0:0.0"},         // the first part that is no number zeroes the rest
      {"5:x", "0:5:0.0"},
      {"1:30", "0:1:30.0"},
      {"45.250", "0:0:45.250"},
      {"2:3:4.x", "2:3:4.0"},
      {"24:0:0", "0:0:0.0"},        // no time of day
      {"0:60:0", "0:0:0.0"},
      {"", "0:0:0.0"},
  };
  TTimeElement t;
  for (const Case& c : cases) {
    t.SetPropValue("Interval", c.in);
    EXPECT_EQ(t.GetPropValue("Interval"), c.out) << c.in;
  }
}

TEST(TimeElements, AlarmAndAlarmCount) {
  TimerClockScope scope;
  TTimeElement t;
  t.SetInterval("0:0:10");
  t.SetPropValue("Start", "True");
  // Every read resets the reference: reads 5 s apart never alarm.
  for (int i = 0; i < 8; ++i) {
    scope.clock.Advance(5000);
    EXPECT_FALSE(t.GetAlarm());
  }
  t.MultiAlarm = true;
  t.SetStart(true);
  scope.clock.Advance(31000);
  EXPECT_TRUE(t.GetAlarm());
  EXPECT_EQ(t.GetAlarmCount(), 2);  // round(3.1) - 1
  // Without MultiAlarm the count stays.
  t.MultiAlarm = false;
  scope.clock.Advance(25000);
  EXPECT_TRUE(t.GetAlarm());
  EXPECT_EQ(t.GetAlarmCount(), 2);
  // Start with false does nothing; with true it starts again from 0.
  t.SetStart(false);
  EXPECT_EQ(t.GetAlarmCount(), 2);
  t.SetStart(true);
  EXPECT_EQ(t.GetAlarmCount(), 0);
}

TEST(TimeElements, StopwatchTextAcrossMidnight) {
  TimerClockScope scope;
  TTimeElement t;
  // The clock never goes back: what the time of day would make negative
  // comes out as the true elapsed time.
  scope.clock.ms = 86'400'000 - 3'000;  // 23:59:57
  t.SetStart(true);
  scope.clock.Advance(5 * 60'000 + 3'120);
  t.SetPropValue("Stop", "True");
  EXPECT_EQ(t.GetPropValue("TimeStr"), "0:5:3.120");
  t.SetStop(false);
  scope.clock.Advance(2 * 3'600'000);
  EXPECT_EQ(t.GetTimeStr(), "0:5:3.120");
  t.SetStop(true);
  EXPECT_EQ(t.GetTimeStr(), "2:5:3.120");
}

TEST(TimeElements, TimeElementIsRegisteredWithItsProperties) {
  RegisterFrameworkClasses();
  std::unique_ptr<TElement> e(CreateElementByName("TTimeElement"));
  ASSERT_NE(e, nullptr);
  const TClassInfo& c = e->ClassType();
  int base = c.IndexOfProp("Interval");
  ASSERT_GE(base, 0);
  const char* names[] = {"Interval", "Alarm", "AlarmCount", "MultiAlarm", "Start", "Stop", "TimeStr"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(c.Props[base + i].Name, names[i]);
  EXPECT_TRUE(c.FindProp("Interval")->IsStoredFor(*e));
  EXPECT_FALSE(c.FindProp("Start")->Readable());
  EXPECT_FALSE(c.FindProp("TimeStr")->Writable());
}
