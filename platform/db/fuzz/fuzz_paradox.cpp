/*
 * Reads each input as a Paradox table and memo, with a password registered once, before the first
 * open.
 */
#include "FuzzTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    db::AddPassword("71K8Q02");
    return true;
  }();
  (void)once;
  fuzz::ReadTable(data, size, ".db", ".mb");
  return 0;
}
