// The starting inputs of the data-folder model-file fuzz target: every one,
// loaded as each model file of a received data folder and as a home-folder
// file, touches nothing outside the data folder.
#include <gtest/gtest.h>

#include "../fuzz/FuzzDataFolderModels.h"
#include "InstalledUnitServices.h"
#include "framework/NerionClasses.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "unit/UnitServices.h"

TEST(DataFolderModels, TheFuzzSeedsTouchNothingOutsideTheDataFolder) {
  TInstalledUnitServices services;
  RegisterFrameworkClasses();
  rtl::TScriptedResponder quiet;  // refused and damaged files show their messages
  rtl::SetUserInteraction(&quiet);
  for (const auto& [name, bytes] : fuzz::ModelFileSeeds("THospSoubPhsMN", "THospSoubPhs")) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fuzz::TouchesOnlyTheDataFolder([&] { fuzz::LoadAsEveryModelFile(bytes); }));
  }
  rtl::SetUserInteraction(&rtl::test::Responder());
}
