// "Všechna data" over a generated unit: what the whole copy costs the file
// system per division it copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FileCallCounter.h"
#include "OrdimarTestSupport.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98Sample.h"

using namespace ordimar::test;

namespace {

// The source holds a generated unit of `groups` stand groups; the target
// the same tables, empty. Returns the divisions written.
size_t GeneratedSource(const Ovr98Fixture& fx, const std::string& srcDir, int groups) {
  CreateDataTables98(fx.DataDir);
  TGeneratedUnit unit = GenerateUnit(3, groups);
  {
    TOvr98 module;
    module.FormCreate();
    for (auto& division : unit.Divisions) EXPECT_TRUE(UlozZmenyOddeleni_DB98(division.get(), module, true));
  }
  std::filesystem::remove_all(srcDir);
  std::filesystem::copy(fx.DataDir, srcDir, std::filesystem::copy_options::recursive);
  CreateDataTables98(fx.DataDir);
  return unit.Divisions.size();
}

}  // namespace

// The copy closes and reopens the target's proposal views around every
// storey: a table already resolved is not looked for again in its folder.
TEST_F(OrdimarTest, TheWholeCopyLooksAtTheFileSystemAFewTimesPerDivision) {
  const size_t divisions = GeneratedSource(fx, SrcDir, 1000);
  Open();
  const store::test::TFileCalls before = store::test::FileCallsMade();
  KopirujVse(*Src, *Dst);
  const store::test::TFileCalls after = store::test::FileCallsMade();
  Src.reset();
  Dst.reset();
  EXPECT_TRUE(rtl::test::Responder().Requests.empty());
  EXPECT_EQ(Rows(fx.Data("ODDELENI.DB")).size(), divisions);
  const double stats = double(after.Stats - before.Stats) / double(divisions);
  RecordProperty("stats_per_division", std::to_string(stats));
  EXPECT_LT(stats, 50.0);
}
