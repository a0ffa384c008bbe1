// libFuzzer target: model files of both formats through TLoad (which hands
// "TPF0" files to TLoader). Every input must end in a tree or in one of the
// loaders' errors.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/ModelStreams.h"
#include "framework/NerionClasses.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"

namespace {

class TQuietInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

const std::string& FuzzFile() {
  static const std::string path = [] {
    RegisterFrameworkClasses();
    static TQuietInteraction quiet;
    rtl::SetUserInteraction(&quiet);
    return "/tmp/fuzz_modelstreams_" + std::to_string(getpid()) + ".qav";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& file = FuzzFile();
  rtl::WriteFileBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    TLoad load(file);
    load.Execute();
    delete load.GetOutput();
  } catch (const Exception&) {
  }
  Application().DiscardPending();
  return 0;
}
