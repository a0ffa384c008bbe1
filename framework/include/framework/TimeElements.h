#pragma once
// Two timer elements. TTickElement fires every Interval milliseconds of the
// tick count (the tile interpreter paces its redraws by it); TTimeElement is a
// stopwatch with a textual interval, a time text and an alarm count.
//
// Both ask the timer clock below, which tests replace so that nothing sleeps.
#include <cstdint>
#include <string>

#include "framework/Element.h"

// The clocks of the timer elements.
class TTimerClock {
 public:
  virtual ~TTimerClock() = default;
  // Milliseconds, wrapping at 2^32 like the system's tick count.
  virtual uint32_t TickCount() = 0;
  // Milliseconds of a clock that never goes back (not the time of day).
  virtual int64_t Milliseconds() = 0;
};
TTimerClock& TimerClock();
// Installs a clock (not owned); nullptr restores the system's.
void SetTimerClock(TTimerClock* clock);

class TTickElement : public TOwnerElement {
  SX_CLASS(TTickElement)
 public:
  uint32_t Interval = 0;  // milliseconds
  bool Pause = false;

  // Start and last alarm := now; Pause := false.
  void Restart();
  // True once the tick count has passed the last alarm + Interval (and the
  // last alarm becomes now); false while paused.
  bool GetAlarm();

 private:
  uint32_t startTick_ = 0;
  uint32_t alarmTick_ = 0;
};

class TTimeElement : public TOwnerElement {
  SX_CLASS(TTimeElement)
 public:
  bool MultiAlarm = false;

  // "[[h:]m:]s[.ms]"; read back as "h:m:s.ms" without leading zeros.
  std::string GetInterval() const;
  void SetInterval(const std::string& text);
  int64_t IntervalMilliseconds() const { return interval_; }
  // Elapsed since the last read (or Start/Stop); true when it exceeds the
  // interval. Every read moves the reference to now.
  bool GetAlarm();
  int32_t GetAlarmCount() const { return alarmCount_; }
  // true: start and reference := now, AlarmCount := 0.
  void SetStart(bool start);
  // true: reference := now.
  void SetStop(bool stop);
  // The reference minus the start as "h:m:s.ms".
  std::string GetTimeStr() const;

 private:
  int64_t start_ = 0;      // milliseconds of the timer clock
  int64_t reference_ = 0;
  int64_t interval_ = 0;   // milliseconds, always below one day
  int32_t alarmCount_ = 0;
};

// "h:m:s.ms" of a duration in milliseconds, each number without leading zeros.
std::string DurationText(int64_t milliseconds);
// Reads "[[h:]m:]s[.ms]" as the time element's Interval does; 0 for a text
// that is no valid time of day.
int64_t ParseDurationText(const std::string& text);

void RegisterTimeElementClasses();
