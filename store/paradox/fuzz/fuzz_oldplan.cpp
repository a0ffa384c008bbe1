// libFuzzer target: old fixed-record plan files and their description files
// through the reader and the import into the plan tree.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "OldPlanFuzzBody.h"
#include "rtl/Dialogs.h"

namespace {

class TQuietOldPlanInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

const std::string& OldPlanFuzzFolder() {
  static const std::string folder = [] {
    static TQuietOldPlanInteraction quiet;
    rtl::SetUserInteraction(&quiet);
    std::string f = "/tmp/fuzz_oldplan_" + std::to_string(getpid()) + "/";
    rtl::ForceDirectories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadOldPlanBytes(OldPlanFuzzFolder(), std::string(reinterpret_cast<const char*>(data), size), 1 << 20);
  return 0;
}
