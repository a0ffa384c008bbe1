/*
 * Runs journal recovery on each input; a false result aborts, so the fuzzer keeps that input as a
 * crash.
 */
#include <cstdio>
#include <cstdlib>

#include "FuzzJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::RecoverJournal(data, size)) {
    std::fprintf(stderr, "recovery changed a file outside its directory\n");
    std::abort();
  }
  return 0;
}
