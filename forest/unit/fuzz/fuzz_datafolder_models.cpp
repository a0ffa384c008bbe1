// libFuzzer target: model files of a received data folder, loaded as the
// programs load them (see FuzzDataFolderModels.h). Aborts when anything
// outside the data folder was created, changed, renamed or removed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzDataFolderModels.h"
#include "framework/NerionClasses.h"
#include "rtl/Dialogs.h"
#include "unit/UnitServices.h"

namespace {

class TQuietInteraction : public rtl::TUserInteraction {
 public:
  int Ask(const rtl::DialogRequest& request) override { return request.DefaultResult; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static TQuietInteraction quiet;
  rtl::SetUserInteraction(&quiet);
  InstallForestUnitServices();
  RegisterFrameworkClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!fuzz::TouchesOnlyTheDataFolder([&] { fuzz::LoadAsEveryModelFile(bytes); })) std::abort();
  return 0;
}
