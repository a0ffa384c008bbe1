/*
 * Ages a division by ten years with ZestarniO10Let and checks what becomes of the heights,
 * diameters, volumes and colours in its species rows. The fixture hangs one storey under the
 * shared group, and Row adds a species row with a 50 % share to it. A test sets the age and the
 * row values first, runs the step on the whole division and then reads the same objects back,
 * because the step changes them in place.
 */
#include <gtest/gtest.h>

#include "MensurationDouble.h"
#include "StepTestSupport.h"
#include "codelists/HeightCurves.h"
#include "steps/DivisionSteps.h"

namespace {

// SM is of species group 0 (curve 0); the stock table gives it 400.4 m3/ha.
struct AgingStep : BasicStepTest<TMensurationDouble> {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "0");
    etaz->ZAKM = 10;
  }
  TDrevina* Row(const std::string& species, int32_t vyska, int32_t tloustka, int32_t bonA) {
    TDrevina* row = NewRow(etaz, species, 50);
    row->VYSKA = vyska;
    row->TLOUSTKA = tloustka;
    row->BON_A = bonA;
    return row;
  }
};

}  // namespace

TEST_F(AgingStep, YoungStandsAndSiteCurves) {
  struct Case {
    int32_t vek;
    int32_t vyska, tloustka;
  };
  for (const Case& c : {Case{25, 10, 12}, Case{26, 14, 16}, Case{60, 22, 0}}) {
    SCOPED_TRACE(c.vek);
    // The storey lives through all three cases, so the row of the previous case has to go first.
    etaz->GetDrevinaMN()->VymazVse();
    etaz->VEK = c.vek;
    TDrevina* row = Row("SM", c.vyska, c.tloustka, 28);
    // Up to 25 years the expected height is read from BON_A ten years on. From 26 years the
    // present height first gives a site index, and the curve is read with that.
    const double height = c.vek <= 25 ? *HeightFromBonA(0, 28, c.vek + 10)
                                      : SiteCurveHeight(c.vek + 10, 0, SiteIndexForHeight(c.vek, 0, c.vyska));
    ASSERT_GT(height, c.vyska);
    // A known diameter grows in the ratio of the new height to the old one, both unrounded.
    const double diameter = c.tloustka == 0 ? height + 0.5 : c.tloustka * height / c.vyska;
    row->SetUklBarva("DR_ZAS_HA", clAqua);
    etaz->SetUklBarva("ETAZ_PS", clAqua);
    ZestarniO10Let(*odd);
    EXPECT_EQ(etaz->VEK, c.vek + 10);
    EXPECT_EQ(row->VYSKA, steps::RoundInt(height));
    EXPECT_EQ(row->TLOUSTKA, steps::RoundInt(diameter));
    EXPECT_EQ(row->ZAS_TAB_HA, 400);
    EXPECT_EQ(row->DR_ZAS_HA, 200);   // 400 x 50 % x full stocking
    EXPECT_EQ(row->DR_ZAS_CEL, 400);  // on 2 ha
    EXPECT_EQ(row->GetUklBarva("DR_ZAS_HA"), clInfoBk);
    EXPECT_EQ(etaz->GetUklBarva("ETAZ_PS"), clInfoBk);
  }
}

TEST_F(AgingStep, UnknownSpeciesKeepsItsValuesButTheStoreyAges) {
  etaz->VEK = 40;
  TDrevina* row = Row("XYZ", 20, 25, 28);
  row->ZAS_TAB_HA = 111;
  row->DR_ZAS_HA = 55;
  row->DR_ZAS_CEL = 110;
  row->SetUklBarva("ZAST", clAqua);
  ZestarniO10Let(*odd);
  // The second run starts from the aged storey: 40, 50, 60.
  ZestarniO10Let(*odd);
  EXPECT_EQ(etaz->VEK, 60);
  EXPECT_EQ(row->VYSKA, 20);
  EXPECT_EQ(row->TLOUSTKA, 25);
  EXPECT_EQ(row->ZAS_TAB_HA, 111);
  EXPECT_EQ(row->DR_ZAS_HA, 55);
  EXPECT_EQ(row->DR_ZAS_CEL, 110);
  EXPECT_EQ(row->GetUklBarva("ZAST"), clInfoBk);
}

TEST_F(AgingStep, RowWithoutHeightKeepsItsDiameter) {
  etaz->VEK = 10;
  TDrevina* row = Row("SM", 0, 15, 28);
  ZestarniO10Let(*odd);
  // Without an old height there is no ratio to scale by, so 15 stays.
  EXPECT_EQ(row->TLOUSTKA, 15);
  EXPECT_EQ(row->VYSKA, steps::RoundInt(*HeightFromBonA(0, 28, 20)));
}

TEST_F(AgingStep, AFailingRowIsReportedAndTheStepGoesOn) {
  etaz->VEK = 40;
  TDrevina* row = Row("SM", 20, 25, 28);
  row->SetUklBarva("ZAST", clAqua);
  lists.throwOnVolumes = true;
  rtl::test::Responder().Expect(1, "  Chyba : " + row->GetCeleOznaceni());
  ZestarniO10Let(*odd);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // The failure stays within the row: the storey still ages and the colours are still reset.
  EXPECT_EQ(etaz->VEK, 50);
  EXPECT_EQ(row->GetUklBarva("ZAST"), clInfoBk);
}

TEST_F(AgingStep, NewHeightRoundsAndTheMissingDiameterFollowsIt) {
  // The site curve of SM through 20 m at 53 years reaches 23.4 m at 63.
  etaz->VEK = 53;
  TDrevina* row = Row("SM", 20, 0, 28);
  ZestarniO10Let(*odd);
  EXPECT_EQ(row->VYSKA, 23);
  // 23.4 + 0.5 = 23.9, which rounds to 24.
  EXPECT_EQ(row->TLOUSTKA, 24);  // the new height + 0.5
  EXPECT_EQ(etaz->VEK, 63);
}
