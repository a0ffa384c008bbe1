/*
 * Checks the steps that compute, correct, reduce or clear stocks and felling volumes on a
 * division's storeys and species rows. StockSteps covers plain arithmetic between areas, shares
 * and stocks, while StockControls uses a mensuration double with known table values, so that
 * expected stocks can be worked out by hand. In both, a step changes the rows in place, and tests
 * often run several steps on one row, so each block builds on the numbers left by the last. Cell
 * colours matter as input: a value marked as entered by hand is often treated differently from a
 * computed one.
 */
#include <gtest/gtest.h>

#include "ManagementSetListDouble.h"
#include "MensurationDouble.h"
#include "codelists/PlanningTables.h"
#include "StepTestSupport.h"
#include "forest/ModelSwitches.h"
#include "steps/DivisionSteps.h"

namespace {

struct StockSteps : BasicStepTest<TCodeListDouble> {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "1");
  }
  void TearDown() override {
    // The management sets installed by a test are a local object, already destroyed when TearDown
    // runs, so the list is emptied before the base class tears down the rest.
    lists.members_.clear();
    BasicStepTest::TearDown();
  }
};

}  // namespace

TEST_F(StockSteps, WholeGroupFellings) {
  struct Case {
    double before, after;
  };
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->DR_ZAS_CEL = 640;
  // With a group of 2 ha, areas from 1.990 to 2.030 are set to exactly 2.0, so the margin is 0.01
  // below and 0.03 above. The values just outside stay, and so does 2.0005, which is only 0.0005
  // off.
  for (const Case& c : {Case{2.030, 2.0}, Case{2.031, 2.031}, Case{1.990, 2.0}, Case{1.989, 1.989},
                        Case{2.0005, 2.0005}, Case{0.0005, 0.0005}}) {
    etaz->TO_P = etaz->TV_P = c.before;
    row->DR_TO = 7;
    UpravTezbyCelychSkupin(*odd);
    EXPECT_DOUBLE_EQ(etaz->TO_P, c.after) << c.before;
    EXPECT_DOUBLE_EQ(etaz->TV_P, c.after) << c.before;
    // When the area is corrected, the whole group is felled and DR_TO takes the total stock of
    // 640; otherwise the 7 set above remains.
    EXPECT_EQ(row->DR_TO, c.after != c.before ? 640 : 7) << c.before;
  }
}

TEST_F(StockSteps, FinalCutVolumesNotEnteredByHand) {
  etaz->TO_P = 0.5;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->DR_ZAS_HA = 300;
  row->DR_ZAS_CEL = 140;
  // The expected volume is 300 * 0.5 = 150. A kept volume is not limited either: 151 stays
  // although the whole stock is 140.
  row->DR_TO = 151;  // within one cubic metre of 150: kept
  OpravBileKubikyTezeb(*odd);
  EXPECT_EQ(row->DR_TO, 151);
  row->DR_TO = 100;  // recomputed, then limited by the whole stock
  OpravBileKubikyTezeb(*odd);
  EXPECT_EQ(row->DR_TO, 140);
  row->DR_TO = 5;
  row->SetUklBarva("DR_TO", clAqua);
  OpravBileKubikyTezeb(*odd);
  EXPECT_EQ(row->DR_TO, 5);
}

TEST_F(StockSteps, PartialAreasAndStocking) {
  // The group has 2 ha; the storey covers 1 ha.
  etaz->ETAZ_PS = 1.0;
  // The storey covers 1.0 of 2 ha, hence a share of 50 %. Stocking given for the whole group is
  // converted to the storey's own area: 6 / 0.5 = 12.
  etaz->ZAKM = 6;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->DR_ZAS_CEL = 0;
  PrepoctiZakmeneniAZasobuNaHa(*odd);
  EXPECT_EQ(etaz->PODIL_ET, 50);
  EXPECT_EQ(etaz->ZAKM, 10);  // 12 for a storey without stock is cut to full stocking
  EXPECT_EQ(row->DR_ZAS_HA, 0);

  row->DR_ZAS_CEL = 250;
  PrepoctiZasobuNaHa(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 250);
  // The per-hectare stock is now the source and the total follows: 301 * 1.0 = 301. It also feeds
  // the next step, where half the area gives 150.5.
  row->DR_ZAS_HA = 301;
  PrepoctiCelkovouZasobu(*odd);
  EXPECT_EQ(row->DR_ZAS_CEL, 301);
  etaz->ETAZ_PS = 0.5;
  PrepoctiPodilACelkovouZasobu(*odd);
  EXPECT_EQ(etaz->PODIL_ET, 25);
  EXPECT_EQ(row->DR_ZAS_CEL, 150);  // 150.5 to the even neighbour

  // An entered share gives the storey's area instead.
  etaz->SetUklBarva("PODIL_ET", clAqua);
  // The colour reverses the direction: the share is now the input, and 40 % of 2 ha gives 0.8 in
  // place of the 0.5 set before.
  etaz->PODIL_ET = 40;
  VypoctiPodil_EtAEtaz_PS(*odd);
  EXPECT_DOUBLE_EQ(etaz->ETAZ_PS, 0.8);
}

TEST_F(StockSteps, StoreysWithoutAreaAreLeftAlone) {
  // Both conversions would divide by this area, so at zero the steps must leave stock, stocking
  // and share as they are.
  etaz->ETAZ_PS = 0;
  etaz->ZAKM = 7;
  etaz->PODIL_ET = 33;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->DR_ZAS_CEL = 90;
  row->DR_ZAS_HA = 45;
  PrepoctiZasobuNaHa(*odd);
  PrepoctiZakmeneniAZasobuNaHa(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 45);
  EXPECT_EQ(etaz->ZAKM, 7);
  EXPECT_EQ(etaz->PODIL_ET, 33);

  // With no group area there is no share to compute, and the total also stays at 90 instead of
  // becoming 45 * 0.5.
  grp->Plocha = 0;
  etaz->ETAZ_PS = 0.5;
  VypoctiPodil_EtAEtaz_PS(*odd);
  PrepoctiPodilACelkovouZasobu(*odd);
  EXPECT_EQ(etaz->PODIL_ET, 33);
  EXPECT_EQ(row->DR_ZAS_CEL, 90);
}

TEST_F(StockSteps, ZoneReductionsAndFellingCodes) {
  struct Case {
    const char* species;
    int32_t ab, c;
  };
  // As the stock per hectare is 100, the numbers are also the percentages left: spruce keeps 60 %
  // in one zone and 80 % in the other, while DB is not reduced.
  for (const Case& k : {Case{"SM", 60, 80}, Case{"JD", 10, 10}, Case{"BO", 40, 40}, Case{"BK", 20, 30},
                        Case{"DB", 100, 100}}) {
    TDrevina* row = NewRow(etaz, k.species, 20);
    row->DR_ZAS_HA = 100;
    row->DR_ZAS_CEL = 200;
    SnizZasobyZona2AB(*odd);
    EXPECT_EQ(row->DR_ZAS_HA, k.ab) << k.species;
    EXPECT_EQ(row->DR_ZAS_CEL, 2 * k.ab) << k.species;
    // The stocks are restored first, or the second reduction would start from the first one's
    // result: for spruce 60 * 0.8 = 48 instead of 80.
    row->DR_ZAS_HA = 100;
    row->DR_ZAS_CEL = 200;
    for (TDrevina* other : steps::Items<TDrevina>(etaz->GetDrevinaMN()))
      if (other != row) other->DR_ZAS_HA = other->DR_ZAS_CEL = 0;
    SnizZasobyZona2C(*odd);
    EXPECT_EQ(row->DR_ZAS_HA, k.c) << k.species;
  }
  etaz->TO_NAL = "0";
  Smaz0TO_NAL(*odd);
  EXPECT_EQ(etaz->TO_NAL, "");
}

TEST_F(StockSteps, ThinningVolumesClearedOnDeductiveStoreys) {
  TManagementSetListDouble sets;
  sets.Install(lhc.get(), lists);
  // A storey whose HS is 25 becomes inductive through this row, provided the model switch below is
  // on. The fixture's storey has no such HS, so its thinnings count as deductive and are cleared.
  sets.AddRow(25)->ODVOZ_TEZ = "I";
  ModelSwitches().ODVOZ_TEZzHS = true;
  TDrevina* row = NewRow(etaz, "SM", 100);
  TEtaz* inductive = NewStorey(grp, "2");
  inductive->HS = 25;
  TDrevina* kept = NewRow(inductive, "SM", 100);
  auto reset = [&] { row->DR_TV = kept->DR_TV = 40; };

  reset();
  SmazKubikyProbirek(*odd);
  EXPECT_EQ(row->DR_TV, 0);
  EXPECT_EQ(kept->DR_TV, 40);

  // Bird areas keep their thinnings.
  por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("7/56");
  reset();
  SmazKubikyProbirekMimoPtaciOblasti(*odd);
  SmazKubikyProbirekMimo7a56(*odd);
  EXPECT_EQ(row->DR_TV, 40);
  // With 56 alone the exemption no longer applies, so the 40 that survived both calls above is
  // cleared.
  por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("56");
  SmazKubikyProbirekMimo7a56(*odd);
  EXPECT_EQ(row->DR_TV, 0);

  por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("3");
  reset();
  // The limit is strict: a storey aged 40 keeps its thinnings and one aged 41 loses them. The
  // first call changes nothing, so no reset is needed in between.
  etaz->VEK = 40;
  SmazKubikyProbirekNad40(*odd);
  EXPECT_EQ(row->DR_TV, 40);
  etaz->VEK = 41;
  SmazKubikyProbirekNad40(*odd);
  EXPECT_EQ(row->DR_TV, 0);
}

namespace {

// Stocks against the control values of the mensuration double: SM has a
// table stock of 400.4 m3/ha over bark, bark factor 0.90909.
struct StockControls : BasicStepTest<TMensurationDouble> {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "1");
    // Two hectares at full stocking give the control values of a pure spruce row: 400.4 rounds to
    // 400 per hectare, and 400.4 * 2 = 800.8 rounds to 801. The total comes from the unrounded
    // figure, as 2 * 400 would give 800.
    etaz->ETAZ_PS = 2.0;
    etaz->ZAKM = 10;
  }
  // A row whose stocks are checked against the tables (entry mode "0").
  TDrevina* TableRow(TEtaz* storey, const std::string& species, int32_t zast, int32_t perHa, int32_t total) {
    TDrevina* row = NewRow(storey, species, zast);
    row->ZPZADZAS = "0";
    row->DR_ZAS_HA = perHa;
    row->DR_ZAS_CEL = total;
    return row;
  }
};

}  // namespace

TEST_F(StockControls, BalanceAgainstControlValues) {
  // Control values: 400 per hectare, 801 in total.
  struct Case {
    int32_t perHa, total;
    TBilanceZasob expected;
  };
  auto sums = [](int32_t naho, int32_t dolu, int32_t odko, int32_t prik, int32_t spr, int32_t nahoC, int32_t doluC,
                 int32_t odkoC, int32_t prikC, int32_t sprC) {
    return TBilanceZasob{naho, dolu, odko, prik, spr, nahoC, doluC, odkoC, prikC, sprC};
  };
  // The two stocks of a row are classed separately. In the fourth case 300 is below 400 and counts
  // as doluHa, while 900 is above 801 and counts as nahoCEL. Over bark means divided by the
  // factor: 400 / 0.90909 = 440 and 801 / 0.90909 = 881.
  const Case cases[] = {
      {400, 801, sums(0, 0, 0, 0, 400, 0, 0, 0, 0, 801)},
      {364, 728, sums(0, 0, 364, 0, 0, 0, 0, 728, 0, 0)},  // under bark: 400 * 0.90909
      {365, 729, sums(0, 0, 365, 0, 0, 0, 0, 729, 0, 0)},  // within one
      {300, 900, sums(0, 300, 0, 0, 0, 900, 0, 0, 0, 0)},
      {440, 881, sums(0, 0, 0, 440, 0, 0, 0, 0, 881, 0)},  // over bark
      {600, 0, sums(600, 0, 0, 0, 0, 0, 0, 0, 0, 0)},
  };
  TDrevina* row = TableRow(etaz, "SM", 100, 0, 0);
  for (const Case& c : cases) {
    row->DR_ZAS_HA = c.perHa;
    row->DR_ZAS_CEL = c.total;
    TBilanceZasob got;
    BilanceZasob(*odd, got);
    const TBilanceZasob& e = c.expected;
    // Comparing the printed lines shows all ten sums when a case fails; the literal line below
    // fixes the format itself.
    EXPECT_EQ(BilanceZasobRadek(12, got), BilanceZasobRadek(12, e)) << c.perHa << " " << c.total;
  }
  TBilanceZasob got;
  row->DR_ZAS_HA = 400;
  row->DR_ZAS_CEL = 801;
  BilanceZasob(*odd, got);
  EXPECT_EQ(BilanceZasobRadek(12, got),
            "12  nahoHa=0  doluHa=0  odkoHa=0  prikHa=0  sprHa=400  nahoCEL=0  doluCEL=0  odkoCEL=0  prikCEL=0"
            "  sprCEL=801");
}

TEST_F(StockControls, OverBarkStocksReplacedByControlValues) {
  // 10 % above the control per hectare on the whole share: replaced.
  TDrevina* row = TableRow(etaz, "SM", 100, 440, 801);
  SpravOdkornenaData(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 400);
  EXPECT_EQ(row->DR_ZAS_CEL, 801);

  // 80 share points are not enough; both stocks of a row count. The
  // controls of 80 % are 320 per hectare and 641 in total.
  row->ZAST = 80;
  row->DR_ZAS_HA = 352;
  row->DR_ZAS_CEL = 641;
  SpravOdkornenaData(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 352);
  // 641 * 1.1 = 705, so the total now looks over bark too. The row's 80 points count once for each
  // stock, 160 together, and both are replaced.
  row->DR_ZAS_CEL = 705;
  SpravOdkornenaData(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 320);
  EXPECT_EQ(row->DR_ZAS_CEL, 641);

  // 30 % above is no bark mistake.
  row->ZAST = 100;
  row->DR_ZAS_HA = 530;
  row->DR_ZAS_CEL = 1050;
  SpravOdkornenaData(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 530);
}

TEST_F(StockControls, StocksFromTables) {
  // This step computes stocks for method 4: 400 * 0.5 share * 0.8 stocking = 160 per hectare,
  // times 2 ha = 320. An entered table stock of 300 is kept and used instead, giving 120. Under
  // method 1, set later, the stocks stay.
  etaz->M_Z_ZASOBY = 4;
  etaz->ZAKM = 8;
  TDrevina* row = TableRow(etaz, "SM", 50, 1, 1);
  VypoctiZnovuZasoby(*odd);
  EXPECT_EQ(row->ZAS_TAB_HA, 400);
  EXPECT_EQ(row->DR_ZAS_HA, 160);
  EXPECT_EQ(row->DR_ZAS_CEL, 320);
  row->ZAS_TAB_HA = 300;
  row->SetUklBarva("ZAS_TAB_HA", steps::kColourEntered);
  VypoctiZnovuZasoby(*odd);
  EXPECT_EQ(row->ZAS_TAB_HA, 300);
  EXPECT_EQ(row->DR_ZAS_HA, 120);
  etaz->M_Z_ZASOBY = 1;
  row->DR_ZAS_HA = 7;
  VypoctiZnovuZasoby(*odd);
  EXPECT_EQ(row->DR_ZAS_HA, 7);

  // Coppice oak: the stock table by age and height.
  etaz->HOSP_TV = "N";
  etaz->VEK = 50;
  // The method is still 1 here, so the coppice step works without method 4.
  TDrevina* oak = TableRow(etaz, "DBZ", 50, 1, 1);
  oak->VYSKA = 15;
  UpravZasobyVymladkovehoDubu(*odd);
  const int32_t table = StockTableByAgeHeightExt(50, 15);
  // A zero from the table would make the products below zero too, and the comparisons would say
  // nothing about share, stocking or area.
  ASSERT_GT(table, 0);
  EXPECT_EQ(oak->ZAS_TAB_HA, table);
  EXPECT_EQ(oak->DR_ZAS_HA, steps::RoundInt(table * 0.5 * 0.8));
  EXPECT_EQ(oak->DR_ZAS_CEL, steps::RoundInt(table * 0.5 * 0.8 * 2));
  EXPECT_EQ(row->DR_ZAS_HA, 7);  // not an oak
  etaz->HOSP_TV = "";
  oak->DR_ZAS_HA = 1;
  UpravZasobyVymladkovehoDubu(*odd);
  EXPECT_EQ(oak->DR_ZAS_HA, 1);
}

TEST_F(StockControls, AbsoluteSiteClasses) {
  // The double's computed site class is 28.
  etaz->VEK = 36;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->BON_A = 20;
  row->SetUklBarva("BON_A", steps::kColourEntered);
  PrepoctiAbsolutniBonity(*odd);
  EXPECT_EQ(row->BON_A, 28);
  EXPECT_EQ(row->GetUklBarva("BON_A"), steps::kColourReplaced);
  // The colour changes only together with the value: 20 became 28 and was marked as replaced,
  // while a second run finds 28 already there and leaves the entered mark.
  row->SetUklBarva("BON_A", steps::kColourEntered);
  PrepoctiAbsolutniBonity(*odd);
  EXPECT_EQ(row->GetUklBarva("BON_A"), steps::kColourEntered);  // unchanged value, unchanged colour
  // At 35 the step no longer applies, so 22 stays, although at 36 even an entered class was
  // recomputed.
  etaz->VEK = 35;
  row->BON_A = 22;
  PrepoctiAbsolutniBonity(*odd);
  EXPECT_EQ(row->BON_A, 22);
}
