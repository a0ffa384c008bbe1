// libFuzzer target: model files of both formats through TLoad (which hands
// "TPF0" files to TLoader), with every class of the framework. Every input
// must end in a tree or in one of the loaders' errors, and touch nothing
// outside the data folder of its scratch root (see FuzzModelFiles.h); a
// tree is saved back, going into each of its entities once.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzModelFiles.h"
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

void Prepare() {
  static const bool ready = [] {
    RegisterFrameworkClasses();
    static TQuietInteraction quiet;
    rtl::SetUserInteraction(&quiet);
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  const std::string file = fuzz::ModelFilesScratch().data + "/NERION.QAV";
  const bool clean = fuzz::TouchesOnlyTheDataFolder([&] {
    rtl::WriteFileBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
    try {
      TLoad load(file);
      load.Execute();
      std::unique_ptr<TElement> tree(load.GetOutput());
      if (!fuzz::SavesEachElementOnce(tree.get())) std::abort();
    } catch (const Exception&) {
    }
    Application().DiscardPending();
  });
  if (!clean) std::abort();
  return 0;
}
