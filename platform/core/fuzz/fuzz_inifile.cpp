// Fuzz target of the INI files: arbitrary bytes as a settings file.
//   fuzz_inifile platform/core/fuzz/corpus -max_total_time=90     (clang, libFuzzer)
#include <cstdlib>

#include "FuzzIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz::IniFileOnce(data, size)) std::abort();
  return 0;
}
