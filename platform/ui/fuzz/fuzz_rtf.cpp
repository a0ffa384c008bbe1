// libFuzzer target of the RTF reader of the rich-text pane.
#include "FuzzRtf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ReadRtfOnce(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
