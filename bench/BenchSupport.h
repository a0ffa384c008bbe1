// What the benchmarks of a generated unit share.
#pragma once

#include <algorithm>
#include <cstdlib>

namespace bench {

// The size of the generated unit: 10,000 stand groups, or fewer when the
// environment variable SX_BENCH_STAND_GROUPS asks for a quick run.
inline int StandGroups() {
  static const int n = [] {
    const char* v = std::getenv("SX_BENCH_STAND_GROUPS");
    return v ? std::max(1, std::atoi(v)) : 10000;
  }();
  return n;
}

}  // namespace bench
