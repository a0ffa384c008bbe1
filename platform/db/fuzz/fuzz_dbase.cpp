/*
 * Reads each input as a dBase table, its tail written as both .dbt and .fpt.
 */
#include "FuzzTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadTable(data, size, ".dbf", ".dbt", ".fpt");
  return 0;
}
