#pragma once
// A counting file layer for the tests: the test executable's own opens,
// stats, time changes and syncs stand in front of the C library's, count
// every call of the process, and hand it on.
#include <cstdint>

namespace store::test {

struct TFileCalls {
  int64_t Opens = 0;    // files and folders opened (open, openat, opendir)
  int64_t Stats = 0;    // stat, lstat, fstat, fstatat, statx
  int64_t Touches = 0;  // a file's times set (futimens, utimensat)
  int64_t Syncs = 0;    // fsync, fdatasync
};

// The calls made so far in the process.
TFileCalls FileCallsMade();

}  // namespace store::test
