#include <gtest/gtest.h>

#include "StepTestSupport.h"
#include "steps/DivisionSteps.h"

namespace {

struct SpeciesOrderSteps : BasicStepTest<TCodeListDouble> {
  TEtaz* etaz = nullptr;
  void SetUp() override {
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "0");
  }
  std::string Order() { return etaz->GetDrevinaMN()->JoinPropertyValues("DR_ZKR", ","); }
};

}  // namespace

TEST_F(SpeciesOrderSteps, SpeciesByShareWithTheMarksOnTheFirstRow) {
  TDrevina* sm = NewRow(etaz, "SM", 30);
  TDrevina* bk = NewRow(etaz, "BK", 60);
  TDrevina* db = NewRow(etaz, "DB", 10);
  sm->JedinaProTO_P = true;
  bk->JedinaProTO_P = true;
  db->JedinaProTV_P = true;
  SrovnejDreviny(*odd);  // TO_P stays: no message
  EXPECT_EQ(Order(), "BK,SM,DB");
  EXPECT_TRUE(bk->JedinaProTO_P);
  EXPECT_TRUE(bk->JedinaProTV_P);
  EXPECT_FALSE(sm->JedinaProTO_P);
  EXPECT_FALSE(db->JedinaProTV_P);

  // Without any mark no row gets one.
  bk->JedinaProTO_P = bk->JedinaProTV_P = false;
  SeradDrevinyDleZast(*etaz);
  for (TDrevina* row : steps::Items<TDrevina>(etaz->GetDrevinaMN()))
    EXPECT_FALSE(row->JedinaProTO_P || row->JedinaProTV_P);
}

TEST_F(SpeciesOrderSteps, AfforestationByShare) {
  NewPlanting(etaz, "BK", 20);
  NewPlanting(etaz, "SM", 80);
  SrovnejZalesneni(*odd);
  EXPECT_EQ(etaz->GetZalesneniMN()->JoinPropertyValues("ZAL_DR", ","), "SM,BK");
}

TEST_F(SpeciesOrderSteps, StockColoursByTheStockMethod) {
  struct Case {
    int32_t method;
    const char* mode;     // "" : left as it was
    const char* entered;  // nullptr: no colour changes
  };
  const Case cases[] = {{1, "2", "DR_ZAS_CEL"},       {2, "1", "DR_ZAS_HA"}, {3, "4", "VYCETNI_ZAKLADNA"},
                        {5, "3", "POCET_KMENU"},      {4, "", nullptr},      {0, "", nullptr}};
  const char* const cells[] = {"ZAST", "DR_ZAS_HA", "DR_ZAS_CEL", "VYCETNI_ZAKLADNA", "POCET_KMENU"};
  TDrevina* row = NewRow(etaz, "SM", 100);
  for (const Case& c : cases) {
    row->ZPZADZAS = "x";
    for (const char* cell : cells) row->SetUklBarva(cell, clYellow);
    etaz->M_Z_ZASOBY = c.method;
    DoplnBarvyDleMZZasoby(*odd);
    EXPECT_EQ(row->ZPZADZAS, *c.mode ? c.mode : "x") << c.method;
    for (const char* cell : cells) {
      const TColor expected = !c.entered ? clYellow : std::string(cell) == c.entered ? clAqua : clInfoBk;
      EXPECT_EQ(row->GetUklBarva(cell), expected) << c.method << " " << cell;
    }
  }
}

TEST_F(SpeciesOrderSteps, ColoursFromEntryModes) {
  etaz->ETAZ_PS = 0.4;
  etaz->TV_P = 0.0005;
  etaz->PRO_P = 0.3;
  etaz->TO_P = 0.4;
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->ZpZadTO = "2";
  row->ZPZADZAS = "129";  // the low seven bits: 1, the stock per hectare
  bool flag = true;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(etaz->GetUklBarva("TV_P_TAX"), clInfoBk);  // below 0.001
  EXPECT_EQ(etaz->GetUklBarva("PRO_P"), clAqua);
  EXPECT_EQ(etaz->GetUklBarva("TO_P_TAX"), clInfoBk);  // equal to ETAZ_PS: the later rule wins
  EXPECT_EQ(etaz->GetUklBarva("ETAZ_PS"), clAqua);     // the group has 2 ha
  EXPECT_TRUE(etaz->BylEditovan);
  EXPECT_EQ(row->GetUklBarva("DR_ZAS_HA"), clAqua);

  // Exact equality: an area that only rounds to the group's area was entered.
  etaz->ResetUklBarvy();
  etaz->ETAZ_PS = 2.0001;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_EQ(etaz->GetUklBarva("ETAZ_PS"), clAqua);
  etaz->ResetUklBarvy();
  etaz->ETAZ_PS = 2.0;
  etaz->PRO_P = 0;
  etaz->TO_P = 0;
  row->ZpZadTO = "";
  etaz->BylEditovan = false;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(etaz->MaModrouBarvu());
  EXPECT_FALSE(etaz->BylEditovan);
}

TEST_F(SpeciesOrderSteps, StoreyWithAnEnteredCellStillColoursItsRows) {
  etaz->ETAZ_PS = 2.0;
  etaz->TV_P = 0.7;
  etaz->SetUklBarva("TO_P_TAX", clAqua);
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->ZPZADZAS = "2";
  row->ZpZadTV = "2";
  TZalesneni* planting = NewPlanting(etaz, "BK", 100);
  planting->ZpZadZal = 2;
  bool flag = true;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(etaz->GetUklBarva("TV_P_TAX"), clInfoBk);  // the storey's own cells stay
  EXPECT_EQ(row->GetUklBarva("DR_ZAS_CEL"), clAqua);
  EXPECT_EQ(row->GetUklBarva("N_ObjemHaTV"), clAqua);
  EXPECT_TRUE(row->BylEditovan);
  EXPECT_EQ(planting->GetUklBarva("ZAL_P_st"), clAqua);
  EXPECT_TRUE(planting->BylEditovan);

  // A row whose stock was already entered keeps its stock colours.
  row->ResetUklBarvy();
  row->SetUklBarva("ZAST", clAqua);
  SetColoursFromZpZad(*odd, flag);
  EXPECT_EQ(row->GetUklBarva("DR_ZAS_CEL"), clInfoBk);
  EXPECT_EQ(row->GetUklBarva("ZAST"), clAqua);
}

// A cell is checked only where the row has no entered cell of its group, so
// an entered cell that disagrees with the entry mode never raises the flag:
// the row keeps its colours.
TEST_F(SpeciesOrderSteps, EntryModeAgainstAnEnteredCellKeepsTheRowAndTheFlag) {
  TDrevina* row = NewRow(etaz, "SM", 100);
  row->ZPZADZAS = "1";  // the stock per hectare, while the share is entered
  row->SetUklBarva("ZAST", clAqua);
  TZalesneni* planting = NewPlanting(etaz, "BK", 100);
  planting->ZpZadZal = 1;  // the share, while the area is entered
  planting->SetUklBarva("ZAL_P_st", clAqua);
  bool flag = true;
  SetColoursFromZpZad(*odd, flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(row->GetUklBarva("DR_ZAS_HA"), kColourDefault);
  EXPECT_EQ(row->GetUklBarva("ZAST"), clAqua);
  EXPECT_EQ(planting->GetUklBarva("ZAL_DR_P"), kColourDefault);
  EXPECT_EQ(planting->GetUklBarva("ZAL_P_st"), clAqua);
}

TEST_F(SpeciesOrderSteps, AfforestationAreasOfBareStoreys) {
  etaz->ETAZ_PP = 1.25;
  NewPlanting(etaz, "BK", 100);
  TEtaz* withSpecies = NewStorey(grp, "1");
  withSpecies->ETAZ_PP = 0.8;
  NewPlanting(withSpecies, "SM", 100)->ZAL_P = 0.3;
  NewRow(withSpecies, "SM", 100);
  DoplnHolDoZal(*odd);
  EXPECT_DOUBLE_EQ(etaz->GetZAL_P(), 1.25);
  EXPECT_DOUBLE_EQ(withSpecies->GetZAL_P(), 0.3);

  // Afforestation after final felling takes the felling area.
  etaz->TO_P = 0.6;
  withSpecies->TO_P = 0.7;
  etaz->GetZalesneniAt(0)->ZAL_DRUH = "3";
  withSpecies->GetZalesneniAt(0)->ZAL_DRUH = "2";
  DoplnTODoZal(*odd);
  EXPECT_DOUBLE_EQ(etaz->GetZAL_P(), 0.6);
  EXPECT_DOUBLE_EQ(withSpecies->GetZAL_P(), 0.3);
}
