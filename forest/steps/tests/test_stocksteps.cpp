#include <gtest/gtest.h>

#include "ManagementSetListDouble.h"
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
  for (const Case& c : {Case{2.030, 2.0}, Case{2.031, 2.031}, Case{1.990, 2.0}, Case{1.989, 1.989},
                        Case{2.0005, 2.0005}, Case{0.0005, 0.0005}}) {
    etaz->TO_P = etaz->TV_P = c.before;
    row->DR_TO = 7;
    UpravTezbyCelychSkupin(*odd);
    EXPECT_DOUBLE_EQ(etaz->TO_P, c.after) << c.before;
    EXPECT_DOUBLE_EQ(etaz->TV_P, c.after) << c.before;
    EXPECT_EQ(row->DR_TO, c.after != c.before ? 640 : 7) << c.before;
  }
}

TEST_F(StockSteps, FinalCutVolumesNotEnteredByHand) {
  etaz->TO_P = 0.5;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->DR_ZAS_HA = 300;
  row->DR_ZAS_CEL = 140;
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
  row->DR_ZAS_HA = 301;
  PrepoctiCelkovouZasobu(*odd);
  EXPECT_EQ(row->DR_ZAS_CEL, 301);
  etaz->ETAZ_PS = 0.5;
  PrepoctiPodilACelkovouZasobu(*odd);
  EXPECT_EQ(etaz->PODIL_ET, 25);
  EXPECT_EQ(row->DR_ZAS_CEL, 150);  // 150.5 to the even neighbour

  // An entered share gives the storey's area instead.
  etaz->SetUklBarva("PODIL_ET", clAqua);
  etaz->PODIL_ET = 40;
  VypoctiPodil_EtAEtaz_PS(*odd);
  EXPECT_DOUBLE_EQ(etaz->ETAZ_PS, 0.8);
}

TEST_F(StockSteps, StoreysWithoutAreaAreLeftAlone) {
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
  for (const Case& k : {Case{"SM", 60, 80}, Case{"JD", 10, 10}, Case{"BO", 40, 40}, Case{"BK", 20, 30},
                        Case{"DB", 100, 100}}) {
    TDrevina* row = NewRow(etaz, k.species, 20);
    row->DR_ZAS_HA = 100;
    row->DR_ZAS_CEL = 200;
    SnizZasobyZona2AB(*odd);
    EXPECT_EQ(row->DR_ZAS_HA, k.ab) << k.species;
    EXPECT_EQ(row->DR_ZAS_CEL, 2 * k.ab) << k.species;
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
  por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("56");
  SmazKubikyProbirekMimo7a56(*odd);
  EXPECT_EQ(row->DR_TV, 0);

  por->GetZvlStMN()->SetNovaZvlStVcetnePrekryvu("3");
  reset();
  etaz->VEK = 40;
  SmazKubikyProbirekNad40(*odd);
  EXPECT_EQ(row->DR_TV, 40);
  etaz->VEK = 41;
  SmazKubikyProbirekNad40(*odd);
  EXPECT_EQ(row->DR_TV, 0);
}
