#pragma once
// System queries: clock, tick counter, random numbers, the decimal separator,
// the computer name, the memory status and the beep.
#include <cstdint>
#include <string>

using TDateTime = double;  // days since 1899-12-30, time of day as the fraction

namespace rtl {

TDateTime Now();
TDateTime Date();
TDateTime TimeOfDay();
// Pins the clock for tests: until UnpinClock, Now, Date and TimeOfDay answer
// the pinned moment.
void PinClock(TDateTime moment);
void UnpinClock();
// Milliseconds since an arbitrary start, wrapping at 2^32 like the system's tick count.
uint32_t TickCount();

// The clock-seeded random generator: Randomize seeds it, Random(n) draws 0 .. n-1.
void Randomize();
int32_t Random(int32_t range);

// The decimal separator of number texts: a process setting, "," by default.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

std::string ComputerName();

struct MemoryStatus {
  uint32_t MemoryLoad = 0;  // percent of physical memory in use
  uint32_t TotalPhys = 0, AvailPhys = 0;
  uint32_t TotalPageFile = 0, AvailPageFile = 0;
  uint32_t TotalVirtual = 0, AvailVirtual = 0;
};
// A snapshot; byte counts above 4 GiB are reported as 4 GiB - 1.
MemoryStatus GetMemoryStatus();
// Pins the memory status for tests: until UnpinMemoryStatus, GetMemoryStatus
// answers the pinned one.
void PinMemoryStatus(const MemoryStatus& status);
void UnpinMemoryStatus();

// Whether the caller runs on the program's main thread (the thread that
// started the process).
bool IsMainThread();

// The system beep. Counted, so that tests can observe it.
void Beep();
uint64_t BeepCount();

}  // namespace rtl
