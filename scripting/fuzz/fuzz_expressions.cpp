// Fuzz target of the expressions and conditions: arbitrary text parsed and
// evaluated on a fixed view.
//   fuzz_expressions scripting/fuzz/expressions -max_total_time=90     (clang, libFuzzer)
#include "FuzzExpressions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzExpressionOnce(data, size);
  return 0;
}
