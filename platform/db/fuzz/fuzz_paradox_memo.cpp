/*
 * Overwrites a sound Paradox table's memo with the input after its selector byte.
 */
#include "FuzzTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadWithCompanion(data, size, fuzz::Companion::ParadoxMemo);
  return 0;
}
