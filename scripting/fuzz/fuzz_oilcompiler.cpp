// Fuzz target of the OIL compiler: arbitrary text as a program.
//   fuzz_oilcompiler scripting/fuzz/corpus -max_total_time=60     (clang, libFuzzer)
//   fuzz_oilcompiler -runs=200000 scripting/fuzz/corpus/*          (other compilers)
#include "FuzzOilCompiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzOilCompilerOnce(data, size);
  return 0;
}
