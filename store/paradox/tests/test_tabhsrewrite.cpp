/*
 * Checks that TAB_HS is rebuilt from the sets in memory, or else keeps its old content. A fixture
 * creates the module, puts a table of the old layout in place of its TAB_HS and fills a list of
 * sets. One test lets the rewrite succeed and reads the result from disk; the other makes it fail
 * in two ways and compares the rows before and after.
 */
#include <gtest/gtest.h>

#include "Ovr98Fixture.h"
#include "Ovr98StructureSupport.h"
#include "codelists/ManagementSets.h"
#include "store/Ovr98.h"
#include "store/TabHsRewrite.h"

using namespace store::test;

namespace {

using FT = db::FieldType;

// A TAB_HS with every column but SEST_DTO and PovTezPod80, three old rows.
void WriteOldTabHs(const Ovr98Fixture& fx) {
  Ovr98Fixture::Create(fx.Phs("TAB_HS.DB"),
                       {F("CISLO_HS", FT::Short), F("NAZEV_HS", FT::Alpha, 30), F("OBMYTI", FT::Number),
                        F("OBN_DOBA", FT::Number), F("POC_OBNOVY", FT::Number), F("POC_PROR", FT::Number),
                        F("POC_MYTKLID", FT::Number), F("POD_MEL_DR", FT::Number), F("ODVOZ_TEZ", FT::Alpha, 1)},
                       1,
                       {{I(1), T("stary 1"), N(100), N(20), N(91), N(10), N(70), N(5), T("A")},
                        {I(2), T("stary 2"), N(100), N(20), N(91), N(10), N(70), N(5), T("A")},
                        {I(3), T("stary 3"), N(100), N(20), N(91), N(10), N(70), N(5), T("A")}});
}

void AddSet(TCisHsMN& sets, int32_t number, const std::string& name) {
  // The key is the number of sets plus one, so each call makes a new element. It then is the
  // current one, which the next line fetches to fill in.
  sets.SetNovyPrvekVzdy(std::to_string(sets.GetPocetPrvku() + 1));
  auto& s = *static_cast<TCisHs*>(sets.GetAktualniPrvek());
  s.CISLO_HS = number;
  s.NAZEV_HS = name;
  s.OBMYTI = 110;
  s.OBN_DOBA = 30;
  s.POC_PROR = 10;
  s.POC_MYTKLID = 80;
  s.MZD = 25;
  s.ODVOZ_TEZ = "N";
  s.JdeDoSestavDTO = "N";
  s.PovolenaTezbaPod80DleObmyti = "A";
}

// The module created on the fixture, with TAB_HS replaced by the old layout
// afterwards (its creation adds SEST_DTO itself).
struct TRewriteFixture {
  // The fixture is declared first, so its files exist before the module is created and until the
  // module is destroyed.
  Ovr98Fixture fx;
  TOvr98 module;
  TCisHsMN sets;
  TRewriteFixture() {
    module.FormCreate();
    // The table is closed while its file is replaced, and reopening it makes the module see the
    // old layout.
    module.TB_HS.Close();
    WriteOldTabHs(fx);
    module.TB_HS.Open();
  }
};

}  // namespace

TEST(TabHsRewrite, AnOldTableIsUpgradedAndHoldsOneRowPerSet) {
  TRewriteFixture t;
  AddSet(t.sets, 13, "Živné");
  AddSet(t.sets, 25, "Kyselé");
  ASSERT_TRUE(RewriteTabHs(t.module, t.sets, &t.module.TB_HS));
  EXPECT_TRUE(t.module.TB_HS.Active());
  auto hs = db::TableFile::Open(t.fx.Phs("TAB_HS.DB"), db::OpenMode::ReadOnly);
  ASSERT_EQ(hs->RecordCount(), 2);
  for (const std::string& column : TabHsColumns()) EXPECT_GE(hs->FindField(column), 0) << column;
  auto at = [&](int64_t row, const char* column) { return hs->Get(row, hs->FindField(column)).AsText(); };
  EXPECT_EQ(at(0, "CISLO_HS"), "13");
  EXPECT_EQ(at(0, "NAZEV_HS"), "Živné");
  // Here 30 div 2 is 15, 110 - 15 is 95 and 95 div 10 is 9, so 9 * 10 + 1 gives 91.
  EXPECT_EQ(at(0, "POC_OBNOVY"), "91");  // (110 - 30 div 2) div 10 * 10 + 1
  // This column is filled from the set's MZD, which AddSet puts at 25.
  EXPECT_EQ(at(0, "POD_MEL_DR"), "25");
  EXPECT_EQ(at(0, "SEST_DTO"), "N");
  EXPECT_EQ(at(0, "PovTezPod80"), "A");
  EXPECT_EQ(at(1, "CISLO_HS"), "25");
}

TEST(TabHsRewrite, ATableThatCannotBeRewrittenKeepsAllItsOldRows) {
  struct Case {
    const char* what;
    bool holdExclusive;  // another program holds the table: the columns cannot be added
    bool duplicate;      // a row cannot be stored: two sets with one number
  };
  for (const Case c : {Case{"locked", true, false}, Case{"duplicate", false, true}}) {
    TRewriteFixture t;
    if (c.duplicate) {
      // The columns exist, so only the rows can fail.
      t.module.TB_HS.Close();
      t.module.Querydotaz.SQL.Clear();
      t.module.Querydotaz.SQL.Add("ALTER TABLE TAB_HS ADD SEST_DTO CHAR(2)");
      t.module.Querydotaz.ExecSQL();
      t.module.Querydotaz.SQL.Clear();
      t.module.Querydotaz.SQL.Add("ALTER TABLE TAB_HS ADD PovTezPod80 CHAR(1)");
      t.module.Querydotaz.ExecSQL();
      t.module.TB_HS.Open();
    }
    AddSet(t.sets, 13, "Živné");
    AddSet(t.sets, c.duplicate ? 13 : 25, "Kyselé");
    // Taken after any columns were added, so the comparison below concerns only what the rewrite
    // does.
    const TableRows before = ReadTableRows(t.fx.Phs("TAB_HS.DB"));
    auto& r = rtl::test::Responder();
    r.Expect(rtl::mrOk, " TAB_HS ponechána původní.");
    {
      // The exclusive hold ends with this block, because the table is read again right after it.
      std::unique_ptr<db::TableFile> held;
      if (c.holdExclusive) {
        // The module's own table must be closed first, or the exclusive open would collide with
        // it.
        t.module.TB_HS.Close();
        held = db::TableFile::Open(t.fx.Phs("TAB_HS.DB"), db::OpenMode::Exclusive);
      }
      EXPECT_FALSE(RewriteTabHs(t.module, t.sets, &t.module.TB_HS)) << c.what;
    }
    EXPECT_TRUE(r.AllAnswered()) << c.what;
    EXPECT_EQ(ReadTableRows(t.fx.Phs("TAB_HS.DB")), before) << c.what;
    EXPECT_EQ(before.size(), 3u);
    // Reopening makes the count come from the table as it is stored, not from a view opened
    // earlier.
    t.module.TB_HS.Close();
    t.module.TB_HS.Open();
    EXPECT_EQ(t.module.TB_HS.RecordCount(), 3) << c.what;
  }
}
