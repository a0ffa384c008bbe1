// libFuzzer target: exchange-standard files through the data reader, the
// code-list reader and the import into a unit.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "ExchangeFuzzBody.h"
#include "exchange/ExchangeClasses.h"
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
    RegisterExchangeClasses();
    return "/tmp/fuzz_exchange_" + std::to_string(getpid()) + ".FST";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadExchangeBytes(FuzzFile(), bytes, 1 << 20);
  // The same bytes followed by a line without an end, longer than a line
  // may be: refused or read to the end, in memory far below its size (run
  // with -rss_limit_mb).
  ReadExchangeBytes(FuzzFile(), bytes, 1 << 20, true);
  // Imported into a unit: the plan's sets fill from the records' keys.
  ImportExchangeBytes(FuzzFile(), bytes, 1 << 20);
  return 0;
}
