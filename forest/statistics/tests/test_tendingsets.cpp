// The first four summary sets over the fixture unit: the tending areas, the
// unit counts, the afforestation kinds and the plan selection listing, as
// their tables read back. Each figure is checked twice: with the plan trees
// handed to the computation as built, and with the trees written into the
// data directory by the data store's writer and read back by its reader.
#include <gtest/gtest.h>

#include "forest/PlanHierarchy.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/VybLHPPazdurMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;

namespace {

class TendingSets : public ::testing::TestWithParam<TDivisionSource> {
 protected:
  TDivisionSource Source() const { return GetParam(); }
};

}  // namespace

TEST_P(TendingSets, TendingAreasByAgeAndUrgency) {
  StatisticsUnit u(Source());
  ComputeEverything(*u.unit);
  TSummaryTableContents t = ReadSummaryTable(u.Table("PlVychZas.db"));
  ASSERT_EQ(t.Rows.size(), 4u);
  EXPECT_EQ(t.KeyFields, 0);
  ASSERT_EQ(t.Fields.size(), 3u);
  EXPECT_EQ(t.Fields[0].name, "VZasah");
  EXPECT_EQ(t.Fields[0].type, db::FieldType::Alpha);
  EXPECT_EQ(t.Fields[0].size, 30);
  EXPECT_EQ(t.Fields[2].type, db::FieldType::Number);
  struct Expected {
    const char* key;
    double area, urgent;
  };
  // Cleaning: 0.3 (urgency 1, age 40) + 0.2 (urgency 2, age 305). Thinning:
  // 0.5 at 40 years (urgency 1) and 1.5 at 11 (urgency 1) up to 40; 0.4 at
  // 41 (urgency 2) above. The total counts the storey of 40 years twice.
  const Expected expected[] = {{"PROREZAVKA", 0.5, 0.3},
                               {"PROBIRKAdo40", 2.0, 2.0},
                               {"PROBIRKAnad40", 0.4, 0.0},
                               {"CELKEM", 2.9, 2.3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Text(i, "VZasah"), expected[i].key);
    EXPECT_NEAR(t.Number(i, "PLOCHA"), expected[i].area, 1e-9) << expected[i].key;
    EXPECT_NEAR(t.Number(i, "PLOCHANal"), expected[i].urgent, 1e-9) << expected[i].key;
  }
}

TEST_P(TendingSets, UnitCountsOfTwoCompartments) {
  StatisticsUnit u(Source(), {12});
  ComputeEverything(*u.unit);
  TSummaryTableContents t = ReadSummaryTable(u.Table("PocJPRL.db"));
  ASSERT_EQ(t.Rows.size(), 6u);
  const char* keys[] = {"ODDELENI", "DILEC", "POROST", "SKUPINA", "ETAZ", "DREVINA"};
  const int counts[] = {1, 2, 2, 2, 2, 6};
  const double areas[] = {4.0, 4.0, 4.0, 4.0, 4.0, 0.0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.Text(i, "JPRL"), keys[i]);
    EXPECT_EQ(t.Number(i, "POCET"), counts[i]) << keys[i];
    EXPECT_NEAR(t.Number(i, "PLOCHA"), areas[i], 1e-9) << keys[i];
  }
  EXPECT_EQ(t.Fields[1].type, db::FieldType::Long);
}

TEST_P(TendingSets, UnitCountsOfLandAndStoreysWithoutSpecies) {
  StatisticsUnit u(Source(), {7});
  ComputeEverything(*u.unit);
  auto* set = GetPlochyAPocetJPRL(*u.unit);
  auto count = [&](const char* key) { return static_cast<TPlochyAPocetJPRL*>(set->FindRow(key))->nPocet; };
  auto area = [&](const char* key) { return static_cast<TPlochyAPocetJPRL*>(set->FindRow(key))->nPlocha; };
  EXPECT_EQ(count("SKUPINA"), 4);
  EXPECT_EQ(count("ETAZ"), 7);
  // The clearing without species counts once.
  EXPECT_EQ(count("DREVINA"), 9);
  // Forest land: groups 2 + 1 + 3 + 1, unstocked 0.2, other land 0.1.
  EXPECT_NEAR(area("ODDELENI"), 7.3, 1e-9);
  EXPECT_NEAR(area("POROST"), 7.3, 1e-9);
}

TEST_P(TendingSets, AfforestationKinds) {
  StatisticsUnit u(Source());
  ComputeEverything(*u.unit);
  TSummaryTableContents t = ReadSummaryTable(u.Table("plZAl_DR.db"));
  EXPECT_EQ(t.KeyFields, 1);
  ASSERT_EQ(t.Fields.size(), 2u);
  EXPECT_EQ(t.Fields[0].size, 3);
  ASSERT_EQ(t.Rows.size(), 6u);  // the five fixed kinds and kind 7
  const char* kinds[] = {"1", "2", "3", "4", "5", "7"};
  // Kind 2 had only 0.001 ha: not counted.
  const double areas[] = {0.4, 0.0, 0.5, 0.0, 0.0, 0.25};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.Text(i, "ZAl_DRUH"), kinds[i]);
    EXPECT_NEAR(t.Number(i, "PLOCHA"), areas[i], 1e-9) << kinds[i];
  }
  auto* set = GetPlochyZAl_DRUH(*u.unit);
  EXPECT_EQ(static_cast<TPlochyZAl_DRUH*>(set->FindRow("4"))->nZAl_DRUH_nazev,
            "Zalesnění na holině z nesouladu kultur (0z)");
  EXPECT_EQ(static_cast<TPlochyZAl_DRUH*>(set->FindRow("7"))->nZAl_DRUH_nazev, "");
  // Only the counted storeys show their line.
  EXPECT_TRUE(u.box.Has("Zpracovávám oddělení 7 do tabulky ttt9.db"));
}

TEST_P(TendingSets, SelectionListingByStorey) {
  StatisticsUnit u(Source());
  ComputeEverything(*u.unit);
  TSummaryTableContents t = ReadSummaryTable(u.Table("VybLHPPazdur.db"));
  ASSERT_EQ(t.Fields.size(), 33u);
  EXPECT_EQ(t.KeyFields, 0);
  const char* names[] = {"Oddeleni", "Dilec",   "Porost",  "Psk",    "Etaz",   "PSK_P",    "Etaz_PP",
                         "Etaz_PS",  "Kateg",   "Zvl_St",  "LT",     "KU_KOD", "KU_NAZ",   "HS",
                         "Vek",      "Zakm",    "ZAS_HA",  "ZAS_CEL", "PRO_NAL", "PRO_POC", "PRO_P",
                         "TV_NAL",   "TV_POC",  "TV_ZAS",  "TV_P",   "TEZ_PROC", "OBMYTI", "OBN_DOBA",
                         "TO_ZAS",   "TO_P",    "MZD",     "ZAL_DRUH", "ZAL_P"};
  for (size_t i = 0; i < 33; ++i) EXPECT_EQ(t.Fields[i].name, names[i]);
  EXPECT_EQ(t.Fields[11].type, db::FieldType::Number);  // KU_KOD written as a number
  // One record per storey in walk order: division 7 (seven storeys), then 12.
  // The data store holds stand groups and storeys in their padded form and
  // reads the storeys of a group in key order, the clearing " 0v" first.
  ASSERT_EQ(t.Rows.size(), 9u);
  const bool stored = Source() == TDivisionSource::DataStore;
  const char* built[][4] = {{"1", "a", "1", "1"}, {"1", "a", "1", "2"}, {"1", "a", "1", "0v"},
                            {"2", "b", "1", "1"}, {"2", "b", "1", "2"}, {"2", "b", "1", "3"},
                            {"2", "c", "1", "1"}, {"3", "a", "1", "1"}};
  const char* read[][4] = {{"1", "a", " 1 ", " 0v"}, {"1", "a", " 1 ", " 1 "}, {"1", "a", " 1 ", " 2 "},
                           {"2", "b", " 1 ", " 1 "}, {"2", "b", " 1 ", " 2 "}, {"2", "b", " 1 ", " 3 "},
                           {"2", "c", " 1 ", " 1 "}, {"3", "a", " 1 ", " 1 "}};
  for (size_t i = 0; i < 8; ++i) {
    const char* const* row = stored ? read[i] : built[i];
    EXPECT_EQ(t.Text(i, "Dilec"), row[0]) << i;
    EXPECT_EQ(t.Text(i, "Porost"), row[1]) << i;
    EXPECT_EQ(t.Text(i, "Psk"), row[2]) << i;
    EXPECT_EQ(t.Text(i, "Etaz"), row[3]) << i;
  }
  EXPECT_EQ(t.Number(0, "Oddeleni"), 7);
  EXPECT_EQ(t.Number(7, "Oddeleni"), 12);
  const size_t aged40 = stored ? 1 : 0;
  EXPECT_EQ(t.Number(aged40, "Vek"), 40);
  EXPECT_EQ(t.Text(aged40, "PRO_NAL"), "1");
  EXPECT_NEAR(t.Number(aged40, "PRO_P"), 0.3, 1e-9);
  EXPECT_NEAR(t.Number(aged40, "PSK_P"), 2.0, 1e-9);
  EXPECT_EQ(t.Number(aged40, "KU_KOD"), 612345);
  EXPECT_EQ(t.Text(aged40, "LT"), "3K9");
  EXPECT_EQ(t.Text(aged40, "Kateg"), "10a");
  // The category list of stand b is cut to the field's 15 characters.
  EXPECT_EQ(t.Text(3, "Kateg"), std::string("32a/10a/21c/31b/32e").substr(0, 15));
  // A storey without interventions: empty urgencies and zero areas.
  EXPECT_EQ(t.Text(4, "PRO_NAL"), "");
  EXPECT_EQ(t.Text(4, "TV_NAL"), "");
  EXPECT_EQ(t.Number(4, "PRO_P"), 0);
  EXPECT_EQ(t.Number(4, "TV_P"), 0);
  EXPECT_EQ(t.Number(4, "TO_P"), 0);
  EXPECT_EQ(t.Text(4, "ZAL_DRUH"), "7");
  EXPECT_NEAR(t.Number(4, "ZAL_P"), 0.25, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(BothSources, TendingSets,
                         ::testing::Values(TDivisionSource::ReaderDouble, TDivisionSource::DataStore),
                         [](const ::testing::TestParamInfo<TDivisionSource>& info) {
                           return info.param == TDivisionSource::DataStore ? "DataStore" : "ReaderDouble";
                         });

TEST(TendingSetRows, WithoutFillTheWalkCreatesTheRows) {
  StatisticsUnit u({12});
  FreeSummarySets(*u.unit);
  GetPlochyVychZasah(*u.unit)->ProvadetVypocet = true;
  GetPlochyAPocetJPRL(*u.unit)->ProvadetVypocet = true;
  LoadAllDivisions(*u.unit);
  auto* tending = GetPlochyVychZasah(*u.unit);
  ASSERT_EQ(tending->GetPocetPrvku(), 2);  // the thinning of 11 years and the total
  auto* first = static_cast<TPlochyVychZasah*>(tending->Prvky()[0]);
  EXPECT_EQ(first->GetName(), "VychZasah PROBIRKAdo40");
  EXPECT_EQ(first->nVychZasah, "");
  auto* counts = GetPlochyAPocetJPRL(*u.unit);
  ASSERT_EQ(counts->GetPocetPrvku(), 6);
  EXPECT_EQ(static_cast<TPlochyAPocetJPRL*>(counts->Prvky()[0])->nJPRL, "");
  // Filling twice leaves the same rows with zero sums.
  counts->FillRows();
  counts->FillRows();
  ASSERT_EQ(counts->GetPocetPrvku(), 6);
  for (TElement* row : counts->Prvky()) {
    EXPECT_EQ(static_cast<TPlochyAPocetJPRL*>(row)->nPocet, 0);
    EXPECT_EQ(static_cast<TPlochyAPocetJPRL*>(row)->nJPRL, static_cast<TPlochyAPocetJPRL*>(row)->GetName().substr(10));
  }
}
