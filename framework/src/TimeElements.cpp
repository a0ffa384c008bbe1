/*
 * Timers that are polled: nothing fires by itself, and an alarm is found when the Alarm property
 * is read and more than the interval has passed. Both kinds take their time from TimerClock, which
 * can be swapped for another clock. TTickElement counts from its last alarm or Restart in 32-bit
 * ticks, whereas TTimeElement counts from its last reading, start or stop in 64-bit milliseconds
 * and handles its interval as text.
 */
#include "framework/TimeElements.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "framework/NerionClasses.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"

namespace {

class SystemTimerClock : public TTimerClock {
 public:
  uint32_t TickCount() override { return rtl::TickCount(); }
  int64_t Milliseconds() override {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed. Its zero point is arbitrary,
    // so just differences between readings mean something.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

TTimerClock* g_timerClock = nullptr;

constexpr int64_t kMsPerHour = 3600000;
constexpr int64_t kMsPerMinute = 60000;

}  // namespace

TTimerClock& TimerClock() {
  static SystemTimerClock system;
  return g_timerClock ? *g_timerClock : system;
}

// The clock is not owned and must outlive its use here; null brings back the system clock.
void SetTimerClock(TTimerClock* clock) { g_timerClock = clock; }

// ---------------------------------------------------------------- TTickElement

const TClassInfo& TTickElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTickElement>("TTickElement", &TOwnerElement::StaticClass(), "Timers")
                                     .field("Interval", &TTickElement::Interval)
                                     .field("Pause", &TTickElement::Pause)
                                     .read("Alarm", &TTickElement::GetAlarm).stored(false);
  return info;
}

void TTickElement::Restart() {
  startTick_ = alarmTick_ = TimerClock().TickCount();
  Pause = false;
}

// Reading has a side effect: a true result starts the next interval. With an Interval of 100 the
// alarm comes at 101 ticks or later. While paused, alarmTick_ stays put, so clearing Pause
// directly counts the paused time, whereas Restart discards it.
bool TTickElement::GetAlarm() {
  if (Pause) return false;
  uint32_t now = TimerClock().TickCount();
  // Unsigned difference: the tick count may wrap between two alarms.
  if (static_cast<uint32_t>(now - alarmTick_) <= Interval) return false;
  // Counting restarts from now rather than from the due time, so a late reading does not cause a
  // burst of alarms.
  alarmTick_ = now;
  return true;
}

// ---------------------------------------------------------------- TTimeElement

const TClassInfo& TTimeElement::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TTimeElement>("TTimeElement", &TOwnerElement::StaticClass(), "Timers")
                                     .prop("Interval", &TTimeElement::GetInterval, &TTimeElement::SetInterval)
                                     .storedByDefault(false)
                                     .read("Alarm", &TTimeElement::GetAlarm)
                                     .read("AlarmCount", &TTimeElement::GetAlarmCount)
                                     .field("MultiAlarm", &TTimeElement::MultiAlarm)
                                     .write("Start", &TTimeElement::SetStart)
                                     .write("Stop", &TTimeElement::SetStop)
                                     .read("TimeStr", &TTimeElement::GetTimeStr);
  return info;
}

// Parts are written without leading zeros, and the digits after the dot are a count of
// milliseconds: 3723004 gives 1:2:3.4. Negative values are shown as zero. Hours may exceed 23
// here, which ParseDurationText does not accept.
std::string DurationText(int64_t ms) {
  if (ms < 0) ms = 0;
  return std::to_string(ms / kMsPerHour) + ":" + std::to_string(ms / kMsPerMinute % 60) + ":" +
         std::to_string(ms / 1000 % 60) + "." + std::to_string(ms % 1000);
}

// Reads the parts from the right, so a lone number is seconds: "1:30" gives 90000 and "2.5" gives
// 2005, since the part after the dot is whole milliseconds.
int64_t ParseDurationText(const std::string& text) {
  std::string seconds = text, minutes, hours;
  // Only the last two parts before the seconds count: hours and minutes.
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t colon; (colon = text.find(':', from)) != std::string::npos; from = colon + 1)
    parts.push_back(text.substr(from, colon - from));
  seconds = text.substr(from);
  if (!parts.empty()) minutes = parts.back();
  if (parts.size() >= 2) hours = parts[parts.size() - 2];
  std::string millis;
  if (size_t dot = seconds.find('.'); dot != std::string::npos) {
    millis = seconds.substr(dot + 1);
    seconds.resize(dot);
  }
  // A missing part is skipped and stays 0, whereas a part that is present but unreadable stops the
  // reading. So "1:x:5" yields one hour.
  const bool present[4] = {parts.size() >= 2, !parts.empty(), true, text.find('.', from) != std::string::npos};
  const std::string* texts[4] = {&hours, &minutes, &seconds, &millis};
  int32_t values[4] = {0, 0, 0, 0};
  // The first part that is no number leaves itself and all after it at 0.
  for (int i = 0; i < 4; ++i) {
    if (!present[i]) continue;
    if (!rtl::TryStrToInt(*texts[i], values[i])) {
      for (int j = i; j < 4; ++j) values[j] = 0;
      break;
    }
  }
  const auto [h, m, s, ms] = values;
  // One part out of range makes the whole result 0; nothing is clamped or carried over, so "0:75"
  // is 0 and not 75 seconds.
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0 || ms > 999) return 0;
  return h * kMsPerHour + m * kMsPerMinute + s * 1000 + ms;
}

std::string TTimeElement::GetInterval() const { return DurationText(interval_); }

void TTimeElement::SetInterval(const std::string& text) { interval_ = ParseDurationText(text); }

// Reading moves reference_ whether or not there is an alarm, so elapsed is the time since the
// previous reading, start or stop.
bool TTimeElement::GetAlarm() {
  int64_t now = TimerClock().Milliseconds();
  int64_t elapsed = now - reference_;
  reference_ = now;
  if (elapsed <= interval_) return false;
  // AlarmCount gathers the intervals beyond the one reported by the return value. The quotient is
  // rounded: 2700 ms at an interval of 1000 gives 3, which adds 2 to the count.
  if (MultiAlarm) {
    // Every whole interval that has gone by counts, the one reported included.
    int64_t n = interval_ > 0 ? rtl::RoundHalfEven(static_cast<double>(elapsed) / static_cast<double>(interval_)) : 1;
    if (static_cast<int64_t>(alarmCount_) + n < std::numeric_limits<int32_t>::max()) alarmCount_ += static_cast<int32_t>(n);
    if (alarmCount_ > std::numeric_limits<int32_t>::min()) alarmCount_ -= 1;
  }
  return true;
}

// Setting false does nothing. Both marks get the same time, so TimeStr reads zero right after a
// start.
void TTimeElement::SetStart(bool start) {
  if (!start) return;
  start_ = reference_ = TimerClock().Milliseconds();
  alarmCount_ = 0;
}

// Stop just moves the reference mark, which fixes the time shown by TimeStr until the next alarm
// reading, start or stop.
void TTimeElement::SetStop(bool stop) {
  if (stop) reference_ = TimerClock().Milliseconds();
}

// Measures from the start to the last mark, not to the present moment.
std::string TTimeElement::GetTimeStr() const { return DurationText(reference_ - start_); }

void RegisterTimeElementClasses() { RegisterElementClass(TTimeElement::StaticClass()); }
