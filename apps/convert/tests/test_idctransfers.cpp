#include <gtest/gtest.h>

#include <memory>

#include "MoventaTestSupport.h"
#include "db/Aliases.h"
#include "db/Errors.h"
#include "db/Query.h"
#include "db/Session.h"
#include "exchange/LHPDatabase.h"
#include "forest/PlanHierarchy.h"
#include "moventa/IdcTransfers.h"
#include "rtl/Dialogs.h"
#include "rtl/TestSupport.h"
#include "unit/LesniCelek.h"

using namespace moventa::test;

namespace {

// A unit of the SQL database (an SQLite file of the schema) taken into the
// 1998 layout of the fixture's empty target.
struct IdcTransfer : TRoutineTest {
  void SetUp() override {
    TRoutineTest::SetUp();
    if (HasFatalFailure()) return;
    UseSqlitePlanDatabase(data.fx.Home);
  }
  void TearDown() override {
    db::SetAliasFile("");
    TRoutineTest::TearDown();
  }
  void ExpectLogin() { responder.Expect(rtl::mrOk, "Vyběr database LHP", SqlitePlanLogin()); }
};

}  // namespace

// The stand rows are stored with the divisions interleaved; every division
// arrives once with all its compartments, and another unit's rows stay out.
TEST_F(IdcTransfer, InterleavedStandRowsGiveEachDivisionOnce) {
  const std::string row = "INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES ";
  ExecPlanDatabase({"INSERT INTO LHC (LHC_KOD, LHC_KOD_ID) VALUES (123, 4)", row + "(123, 4, 2, 0, 'A', '1')",
        row + "(123, 4, 1, 0, 'B', '1')", row + "(123, 9, 1, 0, 'C', '1')", row + "(123, 4, 2, 0, 'B', '1')",
        row + "(123, 4, 1, 0, 'A', '1')"});
  ExpectLogin();
  data.chooser.Directories = {data.Target};
  ImportFromIdc(*unit, 123, 4);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_EQ(LinesStartingWith("Z IDC načteno oddělení ").size(), 2u);
  EXPECT_EQ(LinesStartingWith("Z IDC načteno oddělení 1").size(), 1u);
  EXPECT_EQ(LinesStartingWith("Z IDC načteno oddělení 2").size(), 1u);
  EXPECT_EQ(LinesStartingWith("Hlavička LHC uložena do silvarexu 98").size(), 1u);
  std::vector<std::unique_ptr<TOddeleni>> stored = ReadDivisions(data.Target);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->ODD, 1);
  EXPECT_EQ(stored[1]->ODD, 2);
}

// A login given up reads nothing and leaves no module behind.
TEST_F(IdcTransfer, AGivenUpLoginStoresNothing) {
  responder.Expect(rtl::mrCancel, "Vyběr database LHP");
  responder.Expect(rtl::mrOk, "Databáze LHC nebude otevřena.");
  ImportFromIdc(*unit, 123, 4);
  EXPECT_FALSE(unit->HasOvr98());
  EXPECT_TRUE(LinesStartingWith("Z IDC načteny polozky LHC").empty());
  EXPECT_TRUE(ReadDivisions(data.Target).empty());
}

// An SQLite plan database from elsewhere whose unit table is a view over a
// query that never ends (in a child whose allocations are capped, the
// statement bounds lowered): the transfer's read of the units ends with the
// message of the bound, the heap never holding 200 MB; nothing is stored,
// and the file, only read, stays as it was.
TEST_F(IdcTransfer, AUnitTableThatNeverEndsEndsTheReadWithAMessage) {
  SX_RUN_IN_CAPPED_CHILD(256);
  ExecPlanDatabase({"DROP TABLE LHC", "CREATE VIEW LHC AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL "
                                      "SELECT n + 1 FROM r) SELECT n AS LHC_KOD, n AS LHC_KOD_ID FROM r"});
  std::string before;
  ASSERT_TRUE(rtl::ReadFileBytes(data.fx.Home + "lhp.sqlite", before));
  const db::TSqlStatementBounds bounds = db::SqlStatementBounds();
  db::SetSqlStatementBounds({10000, 5000000});
  ExpectLogin();
  try {
    ImportFromIdc(*unit, 123, 4);
    ADD_FAILURE() << "read to its end";
  } catch (const db::EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Dotaz byl ukončen: běžel déle, než dotaz nad daty smí"), std::string::npos)
        << e.what();
  }
  db::SetSqlStatementBounds(bounds);
  EXPECT_TRUE(ReadDivisions(data.Target).empty());
  std::string after;
  ASSERT_TRUE(rtl::ReadFileBytes(data.fx.Home + "lhp.sqlite", after));
  EXPECT_TRUE(after == before);
  if (rtl::test::HeapPeak() >= 0) {
    EXPECT_LT(rtl::test::HeapPeak(), int64_t(200) << 20);
  }
}
