// Fuzz target of a management set's received cursor rules: arbitrary text as
// the PohKurz.oil of PHS, run by the start-up; it aborts when any file of the
// scratch tree was created, changed, renamed or removed.
//   fuzz_receivedrules forest/unit/fuzz/corpus -max_total_time=90     (clang, libFuzzer)
#include <cstdlib>

#include "FuzzReceivedRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::QuietRules quiet;
  if (!fuzz::RunReceivedRules(std::string(reinterpret_cast<const char*>(data), size))) std::abort();
  return 0;
}
