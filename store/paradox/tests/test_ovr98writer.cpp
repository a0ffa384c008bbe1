#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "Ovr98Fixture.h"
#include "Ovr98TreeCompare.h"
#include "codelists/Ciselnik.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/Ovr98Sample.h"

using namespace store::test;

namespace {

struct WrData {
  Ovr98Fixture fx;
  WrData() {
    CreateDataTables98(fx.DataDir);
    RegisterCodeListClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
  }
  ~WrData() { ResetModelSwitches(); }
};

struct WrModule {
  std::unique_ptr<TOvr98> m = std::make_unique<TOvr98>();
  WrModule() { m->FormCreate(); }
  TOvr98* operator->() { return m.get(); }
  TOvr98& operator*() { return *m; }
};

// Every division of the module, read from the first.
std::vector<std::unique_ptr<TOddeleni>> WrReadAll(TOvr98& m) {
  std::vector<std::unique_ptr<TOddeleni>> out;
  m.TB_ODD.First();
  while (!m.TB_ODD.Eof()) {
    TOddeleni* d = nullptr;
    NactiOddeleni_DB98(d, m, false);
    out.emplace_back(d);
  }
  return out;
}

std::vector<std::string> WrDifferences(TOddeleni& a, TOddeleni& b) {
  std::vector<std::string> out;
  CompareTrees(a, b, "ODD " + std::to_string(a.ODD), out);
  return out;
}

std::string WrJoin(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size() && i < 30; ++i) s += lines[i] + "\n";
  return s;
}

}  // namespace

TEST(Ovr98Writer, AGeneratedUnitIsAppendedWholeAndReadsBackEqual) {
  WrData data;
  TGeneratedUnit unit = GenerateUnit(7, 200);
  WrModule m;
  std::vector<TOddeleni*> divisions;
  for (auto& d : unit.Divisions) divisions.push_back(d.get());
  ASSERT_GE(divisions.size(), 2u);
  for (TOddeleni* d : divisions) EXPECT_TRUE(UlozZmenyOddeleni_DB98(d, *m, false));
  EXPECT_EQ(m->RowWriteErrors, 0);

  std::vector<std::unique_ptr<TOddeleni>> back = WrReadAll(*m);
  ASSERT_EQ(back.size(), divisions.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(WrJoin(WrDifferences(*divisions[i], *back[i])), "");
}
