// libFuzzer target: exchange-standard files through the data reader and the
// code-list reader.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "ExchangeFuzzBody.h"
#include "rtl/Dialogs.h"

namespace {

class TQuietInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

const std::string& FuzzFile() {
  static const std::string path = [] {
    static TQuietInteraction quiet;
    rtl::SetUserInteraction(&quiet);
    return "/tmp/fuzz_exchange_" + std::to_string(getpid()) + ".FST";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadExchangeBytes(FuzzFile(), std::string(reinterpret_cast<const char*>(data), size), 1 << 20);
  return 0;
}
