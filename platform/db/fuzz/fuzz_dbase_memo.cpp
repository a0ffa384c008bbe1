/*
 * Puts the input in place of a sound dBase table's memo, then reads and edits that table.
 */
#include "FuzzTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadWithCompanion(data, size, fuzz::Companion::DbaseMemo);
  return 0;
}
