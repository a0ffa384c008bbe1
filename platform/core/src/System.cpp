/*
 * Answers questions about the machine and the process: time, random numbers, names, memory,
 * calling thread and beeps. Clock and memory status can be pinned to fixed values, which are then
 * returned until unpinned; Date and TimeOfDay follow the pin because they derive from Now. Pins,
 * random generator, decimal separator and beep count are process-wide state shared by all callers.
 */
#include "rtl/System.h"
#include "rtl/UserName.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <random>
#include <thread>

#include "rtl/Application.h"
#include "rtl/CodePage.h"

namespace rtl {
namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a day count

std::mt19937& Generator() {
  // The fixed seed makes each run draw the same sequence until Randomize is called.
  static std::mt19937 gen(12345u);
  return gen;
}

char g_decimalSeparator = ',';
// Taken during initialisation of the globals, so IsMainThread compares with the thread that ran
// it.
const std::thread::id g_mainThread = std::this_thread::get_id();
uint64_t g_beeps = 0;
bool g_clockPinned = false;
TDateTime g_pinnedMoment = 0;

uint32_t Clamp32(unsigned long long v) {
  // Saturates instead of wrapping: 8 GiB is reported as 4294967295, where a plain cast would give
  // 0.
  return v > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(v);
}

}  // namespace

void PinClock(TDateTime moment) {
  g_pinnedMoment = moment;
  g_clockPinned = true;
}

void UnpinClock() { g_clockPinned = false; }

TDateTime Now() {
  if (g_clockPinned) return g_pinnedMoment;
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // Local time as a day count, the way the table files store dates.
  double secondsLocal = static_cast<double>(t) + static_cast<double>(local.tm_gmtoff) + ms / 1000.0;
  // At UTC, 43200 seconds after the epoch gives 25569.5, noon of that first day.
  return kUnixEpochDays + secondsLocal / 86400.0;
}

TDateTime Date() {
  double n = Now();
  // The whole part is the day, the fraction the time: 25569.75 splits into 25569 and 0.75.
  return static_cast<double>(static_cast<int64_t>(n));
}

TDateTime TimeOfDay() {
  double n = Now();
  return n - static_cast<double>(static_cast<int64_t>(n));
}

uint32_t TickCount() {
  using namespace std::chrono;
  // The count wraps after about 49.7 days; an unsigned difference of two readings still gives the
  // elapsed time for shorter spans.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Randomize() {
  auto seed = static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  Generator().seed(seed);
}

int32_t Random(int32_t range) {
  // The distribution needs its lower bound not above its upper one, which a range of 0 would
  // break.
  if (range <= 0) return 0;
  std::uniform_int_distribution<int32_t> d(0, range - 1);
  return d(Generator());
}

char DecimalSeparator() { return g_decimalSeparator; }
void SetDecimalSeparator(char separator) { g_decimalSeparator = separator; }

std::string ComputerName() {
  char buf[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even when cut short.
  if (gethostname(buf, sizeof buf - 1) != 0) return {};
  return Utf8ToCp1250(buf);
}

std::string UserName() {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buf[4096];
  // A lookup without a match also returns 0, hence the test of found. The name is converted while
  // buf, which holds its text, still exists.
  if (::getpwuid_r(::geteuid(), &entry, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
    return Utf8ToCp1250(found->pw_name);
  for (const char* name : {"LOGNAME", "USER"})
    if (const char* value = std::getenv(name); value && *value) return Utf8ToCp1250(value);
  return {};
}

namespace {
bool g_memoryPinned = false;
MemoryStatus g_pinnedMemory;
}  // namespace

void PinMemoryStatus(const MemoryStatus& status) {
  g_pinnedMemory = status;
  g_memoryPinned = true;
}

void UnpinMemoryStatus() { g_memoryPinned = false; }

MemoryStatus GetMemoryStatus() {
  if (g_memoryPinned) return g_pinnedMemory;
  MemoryStatus m;
  struct sysinfo si{};
  if (sysinfo(&si) == 0) {
    // The kernel counts memory in blocks of mem_unit bytes; a zero unit is taken as single bytes.
    unsigned long long unit = si.mem_unit ? si.mem_unit : 1;
    unsigned long long total = si.totalram * unit;
    unsigned long long avail = (si.freeram + si.bufferram) * unit;
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    unsigned long long kb;
    std::string rest;
    while (meminfo >> key >> kb) {
      std::getline(meminfo, rest);
      // The kernel's own estimate, where present, replaces the sum of free and buffer memory.
      if (key == "MemAvailable:") { avail = kb * 1024ull; break; }
    }
    m.TotalPhys = Clamp32(total);
    m.AvailPhys = Clamp32(avail);
    // With 8000 bytes in total and 2000 available the load is 100 - 25 = 75.
    m.MemoryLoad = total ? static_cast<uint32_t>(100 - (avail * 100 / total)) : 0;
    m.TotalPageFile = Clamp32(total + si.totalswap * unit);
    m.AvailPageFile = Clamp32(avail + si.freeswap * unit);
  }
  // The address space of the process, as a 32-bit program saw it.
  unsigned long long vmSize = 0;
  std::ifstream status("/proc/self/status");
  std::string key;
  // Values differ in form from line to line, so just the key is read before the rest is dropped.
  while (status >> key) {
    if (key == "VmSize:") { status >> vmSize; vmSize *= 1024ull; break; }
    std::string rest;
    std::getline(status, rest);
  }
  m.TotalVirtual = std::numeric_limits<uint32_t>::max();
  // The comparison keeps the unsigned subtraction from wrapping when the process maps more than 32
  // bits can address.
  m.AvailVirtual = vmSize >= m.TotalVirtual ? 0 : Clamp32(m.TotalVirtual - vmSize);
  return m;
}

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void Beep() {
  // Counted before the toolkit is asked, so BeepCount also covers beeps with no handler set.
  ++g_beeps;
  if (auto& b = Application().GetToolkit().beep) b();
}

uint64_t BeepCount() { return g_beeps; }

}  // namespace rtl
