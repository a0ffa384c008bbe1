/*
 * Checks that loading a plugin registers its class with the host, and that anything else raises a
 * named error. A plugin reports its class through sx_test_register_class, which files it in
 * Registered() for the test to look up.
 */
#include <gtest/gtest.h>

#include <map>

#include "helpers/PluginHost.h"
#include "rtl/Files.h"
#include "rtl/Object.h"
#include "rtl/Process.h"
#include "rtl/TestSupport.h"

namespace {
std::map<std::string, const TClassInfo*>& Registered() {
  static std::map<std::string, const TClassInfo*> classes;
  return classes;
}
}  // namespace

// C linkage keeps the symbol's name plain, so separately built code can bind to it.
extern "C" void sx_test_register_class(const TClassInfo* cls) { Registered()[cls->Name] = cls; }

namespace {

TEST(LoadPackage, PluginRegistersItsClass) {
  rtl::LoadPackage(SX_TEST_PLUGIN);
  ASSERT_EQ(Registered().count("TPluginWidget"), 1u);
  const TClassInfo* cls = Registered()["TPluginWidget"];
  EXPECT_TRUE(cls->InheritsFrom(TObject::StaticClass()));
  ASSERT_NE(cls->FindProp("Size"), nullptr);
  TObject* obj = cls->Create();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->ClassName(), "TPluginWidget");
  delete obj;
}

TEST(LoadPackage, WhatIsNoPluginRaises) {
  rtl::test::TempDir dir;
  dir.Write("text.bpl", "no library at all");
  // Neither an existing file that is no library nor an absent one may pass silently.
  for (const std::string& path : {std::string(SX_TEST_PLUGIN_NOENTRY), dir.File("text.bpl"), dir.File("missing.so")}) {
    try {
      rtl::LoadPackage(path);
      ADD_FAILURE() << path << " loaded";
    } catch (const rtl::EPackageError& e) {
      // Position 0: the message must begin with these words.
      EXPECT_EQ(e.Message().rfind("Can't load package ", 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(rtl::ExtractFileName(path) + ": "), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
