// The bark-peeling and imission sets over the fixture unit.
#include <gtest/gtest.h>

#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyDR_LoupaniMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

// Follows the peeling damage from the computed set into Loupani.db. The set is indexed by species
// and has one cell per age class, while the table has one record per species and class that has
// something to report.
TEST(DamageSets, BarkPeelingByAgeClass) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSouhrnnaMnozina* set = GetPlochyDR_Loupani(*u.unit);
  ASSERT_NE(set, nullptr);
  // The key is the species code padded with a blank to three characters, whereas nDR_ZKR and the
  // table column hold the bare code.
  auto* sm = static_cast<TPlochyDR_Loupani*>(set->FindRow("SM "));
  ASSERT_NE(sm, nullptr);
  // Two peeling rows of extents 20 and 10 on 0.6 ha and 101 m3, age 40.
  EXPECT_NEAR(sm->Plocha[3], 0.6 * 0.2 + 0.6 * 0.1, 1e-12);
  // Cells count from 0, so age 40, which is class 4, lies in cell 3. The extents are percentages:
  // 20 % and 10 % of 101 m3 give 20.2 and 10.1, stored as whole cubic metres.
  EXPECT_EQ(sm->Zasoba[3], 20 + 10);
  // A row whose only damage has extent 0 stays and writes no record.
  auto* jd = static_cast<TPlochyDR_Loupani*>(set->FindRow("JD "));
  ASSERT_NE(jd, nullptr);
  EXPECT_EQ(jd->nDR_ZKR, "JD");
  TSummaryTableContents t = ReadSummaryTable(u.Table("Loupani.db"));
  EXPECT_EQ(t.KeyFields, 2);
  // Both peeling rows of SM end in one record, BK supplies the other, and JD supplies none.
  ASSERT_EQ(t.Rows.size(), 2u);
  // Age 181 counts in cell 17; 25 m3 x 50 % = 12.5 rounds to 12.
  EXPECT_EQ(t.Text(0, "DR_ZKR"), "BK");
  EXPECT_EQ(t.Number(0, "VEK_ST"), 17);
  EXPECT_EQ(t.Number(0, "ZASOBA"), 12);
  EXPECT_NEAR(t.Number(0, "PLOCHA"), 0.25, 1e-12);
  EXPECT_EQ(t.Text(1, "DR_ZKR"), "SM");
  EXPECT_EQ(t.Number(1, "VEK_ST"), 4);
  for (const char* line : {"Tvořím Loupani.db ", "Indexuju Loupani.db ", "Vkládám loup SM ", "Ukládám 101010.db ",
                           "Zpracovávám oddělení 7 do tabulky ttt1.db"})
    EXPECT_TRUE(u.box.Has(line)) << line;
}

TEST(DamageSets, ImissionClassesByZone) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSouhrnnaMnozina* set = GetPlochyDR_Imise(*u.unit);
  ASSERT_NE(set, nullptr);
  // The key is the zone padded with "-" to two characters, then the species padded with "-" to
  // three. Zone A with SM is "A-SM-", an empty zone gives "--SM-", and the species mark "-+-" in
  // zone A gives "A--+-". The result is null when the row does not exist.
  auto row = [&](const char* key) { return static_cast<TPlochyDR_IMISE*>(set->FindRow(key)); };
  // Two zones give two rows of one species; "0" and "" are class 0.
  ASSERT_NE(row("A-SM-"), nullptr);
  ASSERT_NE(row("--SM-"), nullptr);
  EXPECT_EQ(row("A-SM-")->nPAS_OHR, "A");
  EXPECT_NEAR(row("A-SM-")->nPlocha0, 0.6, 1e-12);
  // Here the storey's whole 0.6 ha and 101 m3 count in the class, not a percentage of them as with
  // peeling.
  EXPECT_EQ(row("A-SM-")->nZasoba0, 101);
  EXPECT_NEAR(row("A-BK-")->nPlocha0, 0.4, 1e-12);
  EXPECT_EQ(row("--SM-")->nPAS_OHR, "");
  // "3A" is no class; its zone area still counts.
  TPlochyDR_IMISE* db = row("A-DB-");
  ASSERT_NE(db, nullptr);
  EXPECT_NEAR(db->PlochaZaPasmo, 0.6, 1e-12);
  // Adding up the eight class areas shows in one check that the unknown class was not put under a
  // similar one such as 3a.
  EXPECT_EQ(db->nPlocha0 + db->nPlocha3a + db->nPlocha3b + db->nPlocha01 + db->nPlocha1 + db->nPlocha2 +
                db->nPlocha4a + db->nPlocha4b,
            0);
  // A storey without species: its whole area in the zone row "-+-".
  TPlochyDR_IMISE* clearing = row("A--+-");
  ASSERT_NE(clearing, nullptr);
  EXPECT_EQ(clearing->nDR_ZKR, "-+-");
  EXPECT_NEAR(clearing->PlochaZaPasmo, 0.4, 1e-12);
  EXPECT_EQ(clearing->nPlocha0, 0);
  // The zone areas cover the full 10 ha, including the clearing and the storeys whose class is not
  // recognised.
  EXPECT_NEAR(static_cast<TPlochyDR_ImiseMN*>(set)->SumPlochaZaPasmo(), 10.0, 1e-9);

  TSummaryTableContents t = ReadSummaryTable(u.Table("PlDrImise.db"));
  EXPECT_EQ(t.KeyFields, 2);
  EXPECT_EQ(t.Fields.size(), 16u);
  // Unlike the peeling table, this one gets a record for every row of the set, even for a row
  // without any class area.
  EXPECT_EQ(t.Rows.size(), static_cast<size_t>(set->GetPocetPrvku()));
  EXPECT_EQ(t.Text(0, "PAS_OHR"), "");  // the rows without a zone sort first
  for (const char* line : {"Tvořím imiseDr.db ", "Indexuju imiseDr.db ", "Otvírám ImiseDr.db ",
                           "Pred close imiseDr.db ", "Za close imiseDr.db ", "Vkládám DR_Imise A--+-"})
    EXPECT_TRUE(u.box.Has(line)) << line;
}

// Age 0 belongs to no age class, as class 1 already holds age 10, so there is no cell to put the
// damage in.
TEST(DamageSets, PeelingOfAStoreyAgedZeroIsSkipped) {
  StatisticsUnit u({5}, [](int) {
    auto* odd = new TOddeleni;
    odd->ODD = 5;
    // At each level SetNovyPrvek adds the element and makes it current, so GetAktualniPrvek has to
    // follow at once to fetch the new one.
    odd->GetDilecMN()->SetNovyPrvek("1");
    auto* dil = static_cast<TDilec*>(odd->GetDilecMN()->GetAktualniPrvek());
    dil->GetPorostMN()->SetNovyPrvek("a");
    auto* por = static_cast<TPorost*>(dil->GetPorostMN()->GetAktualniPrvek());
    por->GetPorostniSkupinaMN()->SetNovyPrvek("1");
    auto* psk = static_cast<TPorostniSkupina*>(por->GetPorostniSkupinaMN()->GetAktualniPrvek());
    psk->Plocha = 1;
    psk->GetEtazMN()->SetNovyPrvek("1");
    auto* et = static_cast<TEtaz*>(psk->GetEtazMN()->GetAktualniPrvek());
    et->VEK = 0;
    et->ETAZ_PP = 1;
    et->GetDrevinaMN()->SetNovyPrvek("SM");
    auto* dr = static_cast<TDrevina*>(et->GetDrevinaMN()->GetAktualniPrvek());
    dr->DR_ZKR = "SM";
    dr->ZAST = 100;
    dr->DR_ZAS_CEL = 40;
    dr->GetPoskozeniMN()->SetNovyPrvek("26");
    auto* damage = static_cast<TPoskozeni*>(dr->GetPoskozeniMN()->GetAktualniPrvek());
    damage->POSKOZ_D = 26;
    // Extent, area and volume are all above zero, so an empty result cannot come from a product
    // that happens to be 0.
    damage->POSKOZ_R = 30;
    return odd;
  });
  ComputeEverything(*u.unit);
  // The species gets no row at all, in contrast to the JD row with extent 0 in the first test. The
  // table is still created, only without records.
  EXPECT_EQ(GetPlochyDR_Loupani(*u.unit)->GetPocetPrvku(), 0);
  EXPECT_EQ(ReadSummaryTable(u.Table("Loupani.db")).Rows.size(), 0u);
}
