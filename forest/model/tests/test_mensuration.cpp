/*
 * Checks the calculations on species rows within storeys: stocks, shares, stem counts, thinning,
 * final felling and how areas follow a changed stand group. A test builds a storey with Storey,
 * adds rows with Species, sets fields directly and runs a calculation, so that the expected
 * numbers can be worked out by hand. Two things steer the results besides the numbers: which value
 * of a row counts as entered, told by a mode text or by an aqua cell, and the shared
 * ModelSwitches, which hold the under-bark setting and remembered answers. Questions to the user
 * are answered by a responder that is given its answer before the call that asks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MensurationDouble.h"
#include "framework/Utilities.h"

namespace {

// The plan is a base class, so grp, odd, lists and the builders Storey, Species and NewGroup can
// be used by plain name. Googletest makes a new fixture object for each test, so the tree is not
// carried over from one test to the next.
struct MensurationTest : ::testing::Test, TMensurationPlan {
  // Rows of shares 50/30/20 with descriptor lists.
  std::vector<TDrevina*> ThreeRows(TEtaz* e) {
    std::vector<TDrevina*> rows{Species(e, "SM", 50), Species(e, "BK", 30), Species(e, "DB", 20)};
    // Descriptors are made here because several tests go on to colour cells of these rows.
    for (TDrevina* row : rows) row->CreateVlastnosti();
    return rows;
  }
};

}  // namespace

// ---------------------------------------------------------------- the under-bark switch

TEST_F(MensurationTest, AStoreyWithoutAreaIsLeftAloneAndTheSwitchKeepsItsValue) {
  // Both settings are tried, since a calculation that simply left the switch on or off would pass
  // with one of them.
  for (bool on : {false, true}) {
    TEtaz* e = Storey(grp, 0.0);
    TDrevina* row = Species(e, "SM", 70);
    row->DR_ZAS_HA = 100;
    row->ZAS_TAB_HA = 400;
    ModelSwitches().ObjemyBezKury = on;
    e->RecalcStocksAndShares();
    EXPECT_EQ(ModelSwitches().ObjemyBezKury, on);
    EXPECT_EQ(row->ZAST, 70);
    EXPECT_EQ(row->DR_ZAS_HA, 100);
    // The 100 per hectare is not turned into a total, because there is no area to multiply it by.
    EXPECT_EQ(row->DR_ZAS_CEL, 0);
    EXPECT_FALSE(row->BylEditovan);
  }
}

TEST_F(MensurationTest, TheSwitchComesBackAfterAFailureInsideACalculation) {
  TEtaz* e = Storey(grp);
  TDrevina* row = Species(e, "SM", 100);
  ModelSwitches().ObjemyBezKury = true;
  // The double throws from the volume lookup, in the middle of both calculations. The switch has
  // to read true again after each of them, or later stock readings would silently change their
  // meaning.
  lists.throwOnVolumes = true;
  EXPECT_ANY_THROW(row->VypoctiZasoby());
  EXPECT_ANY_THROW(e->RecalcStocksAndShares());
  EXPECT_TRUE(ModelSwitches().ObjemyBezKury);
  lists.throwOnVolumes = false;
  // After a storey recalculation the stock reads under bark again.
  row->ZPZADZAS = "1";
  row->DR_ZAS_HA = 100;
  e->RecalcStocksAndShares();
  // The field holds the stock over bark, 100 per hectare x 2 ha = 200. The getter applies the
  // switch on reading and gives 182, so field and getter must not be mixed while the switch is on.
  EXPECT_EQ(row->DR_ZAS_CEL, 200);
  EXPECT_EQ(row->GetDR_ZAS_CEL(), 182);
}

TEST_F(MensurationTest, TableStocksOfAWholeDivision) {
  TEtaz* e = Storey(grp);
  TDrevina* sm = Species(e, "SM", 50);
  // BK stands in a second group, so the walk from the division has to go through more than the
  // first one.
  TDrevina* bk = Species(Storey(NewGroup("2", 1.0)), "BK", 50);
  TDrevina* kos = Species(e, "KOS", 50);
  // A stale 77 tells a row that was set to 0 from a row that was passed over.
  kos->ZAS_TAB_HA = 77;
  ModelSwitches().ObjemyBezKury = true;
  RecomputeTableStocksDeep(odd);
  EXPECT_TRUE(ModelSwitches().ObjemyBezKury);
  // The switch is on, yet SM gets the same 400 as in the tests that never touch it: table stocks
  // are worked out over bark.
  EXPECT_EQ(sm->ZAS_TAB_HA, 400);
  EXPECT_EQ(bk->ZAS_TAB_HA, 300);
  EXPECT_EQ(kos->ZAS_TAB_HA, 0);
}

// ---------------------------------------------------------------- values of a row

TEST_F(MensurationTest, ReducedAreasTableAndControlStocks) {
  TEtaz* e = Storey(grp, 2.0, 8);
  TDrevina* sm = Species(e, "SM", 50);
  // 0.8 x 0.5 x 400.4 = 160.16; x 2 = 320.32
  EXPECT_EQ(sm->GetVypoctenaDR_ZAS_HAzTabulek(), 160);
  EXPECT_EQ(sm->GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS(), 320);
  EXPECT_DOUBLE_EQ(sm->GetRedukovanaPlochaDrDleZasoby(), 1.0);  // no table stock yet: 2 x 50 %
  sm->ZAS_TAB_HA = 400;
  sm->DR_ZAS_CEL = 300;
  sm->DR_ZAS_HA = 150;
  sm->DR_TO = 100;
  // The entered stock is divided by the table stock per hectare: 300 / 400 = 0.75 and, for the
  // felling, 100 / 400 = 0.25.
  EXPECT_DOUBLE_EQ(sm->GetRedukovanaPlochaDrDleZasoby(), 0.75);
  EXPECT_DOUBLE_EQ(sm->GetRedukovanaPlochaDrevT0(), 0.25);
  // The divisor 1.6 is the storey's area 2 x its stocking 0.8.
  EXPECT_EQ(sm->GetZastoupenizRedukPl(), 47);      // 0.75 x 100 / 1.6 = 46.875
  EXPECT_EQ(sm->GetDR_ZAS_CELzeZASTaZAKM(), 320);  // 400 x 0.5 x 0.8 x 2
  EXPECT_EQ(sm->GetPOCET_KMENUVypocteny(), 600);   // 300 / 0.5
  // Stocking counts in tenths of a full stand: 0.75 reduced hectares of 2 give 3.75, and the
  // whole-number variant rounds that to 4.
  EXPECT_DOUBLE_EQ(e->GetPocitaneZakmeneniFlo(), 3.75);
  EXPECT_EQ(e->GetPocitaneZakmeneniInt(), 4);

  struct Case {
    const char* mode;
    int32_t ha, cel;
  };
  // With "" and "0" both figures come from the tables. Modes 1 to 4 keep the entered ones; 150 per
  // hectare and 300 in total agree over 2 ha, so it does not show here which of the two leads.
  // Mode 6 keeps the 150 but takes the total from the tables, after a message.
  const Case cases[] = {{"", 160, 320}, {"0", 160, 320}, {"1", 150, 300}, {"4", 150, 300},
                        {"2", 150, 300}, {"3", 150, 300}, {"6", 150, 320}};
  for (const Case& c : cases) {
    sm->ZPZADZAS = c.mode;
    if (std::string(c.mode) == "6")
      rtl::test::Responder().Expect(rtl::mrOk, "Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek.");
    EXPECT_EQ(sm->GetKontrolniDR_ZAS_HADleETAZ_PS(), c.ha) << c.mode;
    EXPECT_EQ(sm->GetKontrolniDR_ZAS_CEL(), c.cel) << c.mode;
  }
  // An unknown mode is reported with the row's designation in front, and the value per hectare
  // falls back to the table figure 160.
  sm->ZPZADZAS = "9";
  rtl::test::Responder().Expect(rtl::mrOk, sm->GetCeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_HA z tabulek.");
  EXPECT_EQ(sm->GetKontrolniDR_ZAS_HADleETAZ_PS(), 160);
}

TEST_F(MensurationTest, ThinningValuesOfARow) {
  grp->LT = "5S1";
  TEtaz* e = Storey(grp);
  e->TV_P = 0.5;
  TDrevina* bk = Species(e, "BK", 40, 30);
  bk->DR_ZAS_HA = 205;
  bk->DR_ZAS_CEL = 410;
  EXPECT_EQ(bk->GetSpocteneN_ProcentoTV(), 20);
  // The thinning lookup is given the letter out of the group's LT, here S from "5S1".
  EXPECT_EQ(thinning.lastSite, 'S');
  // The 20 % is applied to both stocks: 205 x 0.2 = 41 per hectare and 410 x 0.2 = 82 in total.
  EXPECT_EQ(bk->GetSpocteneN_ObjemHaTV(), 41);
  EXPECT_EQ(bk->GetSpocteneDR_TV(), 82);
  EXPECT_EQ(bk->GetPrumerTloustTVzeSpoctenehoProcentaTV(), 23);  // (0.06 + 0.7) x 30 = 22.8
  // While DR_TV is 0 there is no thinning to describe, so the diameter is 0. With 41 of 410, or 10
  // %, the first term halves from 0.06 to 0.03.
  EXPECT_EQ(bk->GetPrumerTloustTV(), 0);
  bk->DR_TV = 41;
  EXPECT_EQ(bk->GetPrumerTloustTV(), 22);  // (0.03 + 0.7) x 30 = 21.9
  bk->N_ProcentoTV = 10;
  bk->N_ObjemHaTV = 7;
  // Mode 1 takes 10 % of 205, mode 2 the entered 7, and mode 3 spreads the total over the thinning
  // area, 41 / 0.5 = 82. Without a mode the entered 7 stays.
  const std::pair<const char*, int32_t> cases[] = {{"1", 20}, {"2", 7}, {"3", 82}, {"", 7}};  // 20.5 -> 20
  for (auto [mode, expected] : cases) {
    bk->ZpZadTV = mode;
    EXPECT_EQ(bk->GetKontrolniN_ObjemHaTV(), expected) << mode;
  }
}

// The aqua cell decides which entered value leads, and the others are derived from it. From 250
// per hectare follow 250 x 2 = 500 in total, 500 / 0.5 = 1000 stems and 250 / 400 x 40 = 25 of
// basal area. From 500 stems follow 625 in total and 312.5 per hectare, stored as 312.
TEST_F(MensurationTest, StocksOfARowByItsEntryMode) {
  TEtaz* e = Storey(grp);  // ETAZ_PS 2, ZAKM 10
  struct Case {
    const char* cell;  // the aqua cell
    int32_t ha, cel, stems;
    double basal;
  };
  // SM: table stock 400, basal area 40, mean tree 0.5 (growth tables), HMOT 0.84.
  const Case cases[] = {
      {"DR_ZAS_HA", 250, 500, 1000, 25},  // given per hectare
      {"DR_ZAS_CEL", 300, 600, 1200, 30},  // given in total: 600
      {"POCET_KMENU", 312, 625, 500, 31},  // 500 stems x 1.25 (no species list: volume group 11)
      {"VYCETNI_ZAKLADNA", 100, 200, 400, 10},
      {"ZAST", 200, 400, 800, 20},  // by share 50 %
  };
  for (const Case& c : cases) {
    TDrevina* row = Species(e, "SM", 50);
    row->CreateVlastnosti();
    row->SetUklBarva(c.cell, clAqua);
    // The entered values contradict each other on purpose: 600 in total would mean 300 per
    // hectare, not 250. A result can thus be traced to the one cell that led.
    row->DR_ZAS_HA = 250;
    row->DR_ZAS_CEL = 600;
    row->POCET_KMENU = 500;
    row->VYCETNI_ZAKLADNA = 10;
    row->BylEditovan = false;
    row->VypoctiZasoby();
    EXPECT_EQ(row->ZAS_TAB_HA, 400) << c.cell;
    EXPECT_EQ(row->DR_ZAS_HA, c.ha) << c.cell;
    EXPECT_EQ(row->DR_ZAS_CEL, c.cel) << c.cell;
    EXPECT_EQ(row->POCET_KMENU, c.stems) << c.cell;
    EXPECT_DOUBLE_EQ(row->VYCETNI_ZAKLADNA, c.basal) << c.cell;
    EXPECT_TRUE(row->BylEditovan) << c.cell;
  }
  // Nothing changes: not edited.
  TDrevina* row = Species(e, "SM", 50);
  row->CreateVlastnosti();
  row->SetUklBarva("DR_ZAS_HA", clAqua);
  // The first run brings the row into balance. The second finds nothing to change and must leave
  // the flag alone, otherwise opening an untouched row would mark it as edited.
  row->VypoctiZasoby();
  row->BylEditovan = false;
  row->VypoctiZasoby();
  EXPECT_FALSE(row->BylEditovan);

  // Only the diameter classes are summed, 10 + 5 = 15; the 100 in TVyb does not count.
  row->TL8_16 = 10;
  row->TL72_plus = 5;
  row->TVyb = 100;
  row->SumStockClasses();
  EXPECT_EQ(row->DR_ZAS_CEL, 15);
}

TEST_F(MensurationTest, ASpeciesOfAnUnknownGroupGivesZeroStocksWithoutAFailure) {
  TEtaz* e = Storey(grp, 2.0, 10);
  e->M_Z_ZASOBY = 4;
  TDrevina* kos = Species(e, "KOS", 40);
  TDrevina* sm = Species(e, "SM", 60);
  for (TDrevina* row : {kos, sm}) {
    row->CreateVlastnosti();
    row->SetUklBarva("ZAST", clAqua);
    row->VypoctiZasoby();
  }
  // Without a table stock the derived values become 0 instead of failing on a division by it.
  EXPECT_EQ(kos->ZAS_TAB_HA, 0);
  EXPECT_EQ(kos->DR_ZAS_HA, 0);
  EXPECT_EQ(kos->DR_ZAS_CEL, 0);
  EXPECT_EQ(kos->POCET_KMENU, 0);
  EXPECT_DOUBLE_EQ(kos->GetRedukovanaPlochaDrDleZasoby(), 0.8);  // ETAZ_PP 2 x 40 %
  e->RecalcStocksAndShares();
  EXPECT_EQ(kos->DR_ZAS_CEL, 0);
  // The row keeps its 40 % although its stock is 0, so SM stays at 60 % and is not raised to fill
  // the storey.
  EXPECT_EQ(kos->ZAST, 40);
  EXPECT_EQ(sm->DR_ZAS_CEL, 480);  // 2 x 1 x 0.6 x 400.4 = 480.48
}

// ---------------------------------------------------------------- a storey

TEST_F(MensurationTest, RoadOfACellEdit) {
  TEtaz* e = Storey(grp);
  e->M_Z_ZASOBY = 4;
  TDrevina* sm = Species(e, "SM", 60);
  TDrevina* bk = Species(e, "BK", 40);
  for (TDrevina* row : {sm, bk}) row->CreateVlastnosti();
  // BK is led by its share and SM by its stock per hectare, so BK is the row that can give way.
  bk->SetUklBarva("ZAST", clAqua);
  sm->SetPropValue("DR_ZAS_HA", "250");
  sm->SetUklBarva("DR_ZAS_HA", clAqua);
  // The rows are computed one by one first, because the storey's recalculation starts from their
  // stocks: 250 x 2 = 500 for SM and 0.4 x 300 x 2 = 240 for BK.
  for (TDrevina* row : {sm, bk}) {
    row->BylEditovan = false;
    row->VypoctiZasoby();
  }
  EXPECT_EQ(sm->DR_ZAS_CEL, 500);
  EXPECT_EQ(bk->DR_ZAS_CEL, 240);
  e->RecalcStocksAndShares();
  // SM by its stock: 1.25 of 2.05 reduced hectares = 61 %; BK (by share) takes the difference.
  EXPECT_EQ(sm->ZAST, 61);
  EXPECT_EQ(bk->ZAST, 39);
  EXPECT_EQ(sm->DR_ZAS_CEL, 500);
  EXPECT_EQ(sm->POCET_KMENU, 1000);
  EXPECT_DOUBLE_EQ(sm->VYCETNI_ZAKLADNA, 25);
  // The stock of BK follows its new share: 0.39 x 300 = 117 per hectare, 234 over 2 ha. SM keeps
  // the entered stock, so the storey holds 500 + 234 = 734.
  EXPECT_EQ(bk->DR_ZAS_HA, 117);
  EXPECT_EQ(bk->DR_ZAS_CEL, 234);
  EXPECT_EQ(bk->POCET_KMENU, 585);
  EXPECT_DOUBLE_EQ(bk->VYCETNI_ZAKLADNA, 12);
  EXPECT_EQ(e->GetEtaz_ZAS_CELK(), 734);
  EXPECT_EQ(e->GetEtaz_ZAS_HA(), 367);
  EXPECT_EQ(e->GetZastoupeniDrevin(), 100);
  EXPECT_EQ(e->ZAKM, 10);
  EXPECT_TRUE(sm->BylEditovan);
  EXPECT_TRUE(bk->BylEditovan);
}

TEST_F(MensurationTest, StocksGivenForEveryRowSetStockingAndShares) {
  TEtaz* e = Storey(grp);
  TDrevina* sm = Species(e, "SM", 10);
  TDrevina* bk = Species(e, "BK", 10);
  // Both rows have a given stock, per hectare and in total, so neither can absorb a difference.
  // The stocking moves instead, from 10 to 6, and the shares are split 0.75 to 0.5.
  sm->ZPZADZAS = "1";
  bk->ZPZADZAS = "2";
  sm->ZAS_TAB_HA = 400;
  bk->ZAS_TAB_HA = 300;
  sm->DR_ZAS_HA = 150;  // 300 m3: 0.75 reduced ha
  bk->DR_ZAS_CEL = 150;  // 0.5 reduced ha
  e->RecalcStocksAndShares();
  EXPECT_EQ(bk->DR_ZAS_HA, 75);
  EXPECT_EQ(e->ZAKM, 6);  // 1.25 / 2 x 10 = 6.25
  EXPECT_EQ(sm->ZAST, 60);
  EXPECT_EQ(bk->ZAST, 40);
}

TEST_F(MensurationTest, RowThatAbsorbsTheDifference) {
  TEtaz* e = Storey(grp);
  EXPECT_EQ(e->RowToAdjust(), nullptr);
  TDrevina* a = Species(e, "SM", 30);
  TDrevina* b = Species(e, "BK", 50);
  TDrevina* c = Species(e, "DB", 20);
  EXPECT_EQ(e->RowToAdjust(), b);  // all in an undetermined mode: the largest share
  // A row in mode "0" is preferred to one in an undetermined mode, even with 30 against the 50 of
  // BK.
  a->ZPZADZAS = "0";
  c->ZPZADZAS = "0";
  EXPECT_EQ(e->RowToAdjust(), a);
  c->ZAST = 30;
  EXPECT_EQ(e->RowToAdjust(), a);  // equal shares: the first
  // Mode "5" goes before "0": the shares are equal, and a plain tie would have chosen the first
  // row.
  c->ZPZADZAS = "5";
  EXPECT_EQ(e->RowToAdjust(), c);
}

TEST_F(MensurationTest, SharesFromStocksCorrectedSilentlyOrAfterAQuestion) {
  // Without stocks the shares stay; their sum decides.
  TEtaz* e = Storey(grp);
  std::vector<TDrevina*> rows{Species(e, "SM", 50), Species(e, "BK", 30), Species(e, "DB", 17)};
  // The shares add up to 97. The small gap of 3 goes to the largest row without a question, and
  // just that row is marked as edited.
  for (TDrevina* row : rows) row->ZAS_TAB_HA = 100;
  e->PrepocitejZastoupeni();
  EXPECT_EQ(rows[0]->ZAST, 53);
  EXPECT_TRUE(rows[0]->BylEditovan);
  EXPECT_FALSE(rows[1]->BylEditovan);

  TEtaz* far = Storey(grp);
  std::vector<TDrevina*> few{Species(far, "SM", 20), Species(far, "BK", 10), Species(far, "DB", 10)};
  for (TDrevina* row : few) row->ZAS_TAB_HA = 100;
  // Here the sum is 40. A gap of 60 is too large to close silently, so the user decides: "No"
  // leaves 20 as it is, "Yes" raises it to 20 + 60 = 80.
  rtl::test::Responder().Expect(rtl::mrNo, "Součet zastoupení jednotlivých dřevin je roven 40, a měl by být 100");
  far->PrepocitejZastoupeni();
  EXPECT_EQ(few[0]->ZAST, 20);
  rtl::test::Responder().Expect(rtl::mrYes, "Má se zastoupení přesto změnit?");
  far->PrepocitejZastoupeni();
  EXPECT_EQ(few[0]->ZAST, 80);

  // A share entered by hand: "Ne" gives every row its share back.
  TEtaz* hand = Storey(grp);
  std::vector<TDrevina*> entered = ThreeRows(hand);
  entered[0]->ZAST = 10;
  entered[0]->SetUklBarva("ZAST", clAqua);
  for (TDrevina* row : entered) row->ZAS_TAB_HA = 400;
  entered[1]->DR_ZAS_CEL = 400;  // BK and DB share the stocks: 50 % each
  entered[2]->DR_ZAS_CEL = 400;
  rtl::test::Responder().Expect(rtl::mrNo, "U dřeviny SM se bude měnit zastoupení, přestože byla zadána ručně.");
  // New shares have been worked out by the time the question comes, so "No" has to bring back 30
  // and 20.
  hand->PrepocitejZastoupeni();
  EXPECT_EQ(entered[1]->ZAST, 30);
  EXPECT_EQ(entered[2]->ZAST, 20);
  rtl::test::Responder().Expect(rtl::mrYes, "U dřeviny SM");
  hand->PrepocitejZastoupeni();
  EXPECT_EQ(entered[1]->ZAST, 50);
  EXPECT_EQ(entered[2]->ZAST, 50);
  EXPECT_EQ(entered[0]->ZAST, 0);  // 10 + 100 - 110
  // Yellow marks a share that had been entered by hand and was then overridden. Cells that were
  // not aqua keep the default colour.
  EXPECT_EQ(entered[0]->GetUklBarva("ZAST"), clYellow);
  EXPECT_EQ(entered[1]->GetUklBarva("ZAST"), kColourDefault);
  EXPECT_TRUE(entered[1]->BylEditovan);
}

// ---------------------------------------------------------------- thinning and final felling

TEST_F(MensurationTest, ThinningByTheEnteredCell) {
  TEtaz* e = Storey(grp);
  e->TV_P = 1.5;
  TDrevina* row = Species(e, "SM", 100);
  row->CreateVlastnosti();
  row->DR_ZAS_HA = 200;
  row->N_ProcentoTV = 15;
  // With no cell coloured the percentage leads: 15 % of 200 = 30 per hectare, x 1.5 ha = 45.
  row->DopoctiTV();
  EXPECT_EQ(row->ZpZadTV, "1");
  EXPECT_EQ(row->N_ObjemHaTV, 30);
  EXPECT_EQ(row->DR_TV, 45);
  EXPECT_TRUE(row->BylEditovan);

  // Now the total leads and the calculation runs backwards: 75 / 1.5 = 50 per hectare, which is 25
  // % of 200.
  row->SetUklBarva("DR_TV", clAqua);
  row->DR_TV = 75;
  row->DopoctiTV();
  EXPECT_EQ(row->ZpZadTV, "3");
  EXPECT_EQ(row->N_ObjemHaTV, 50);
  EXPECT_EQ(row->N_ProcentoTV, 25);

  row->BylEditovan = false;
  row->DopoctiTV();
  EXPECT_FALSE(row->BylEditovan);

  // Writing the area through this property recomputes the rows at once. The total of 75 is still
  // the entered value, so the volume per hectare falls to 75 / 3 = 25.
  e->SetPropValue("TV_P_TAX", "3");
  EXPECT_DOUBLE_EQ(e->TV_P, 3);
  EXPECT_EQ(row->N_ObjemHaTV, 25);
  EXPECT_TRUE(row->BylEditovan);
}

TEST_F(MensurationTest, FinalFellingArea) {
  // A storey with a felling area before: the whole group's area takes the whole stock.
  TEtaz* e = Storey(grp);
  e->TO_P = 0.5;
  std::vector<TDrevina*> rows = ThreeRows(e);
  rows[0]->DR_ZAS_HA = 250;
  rows[0]->DR_ZAS_CEL = 500;
  rows[1]->DR_ZAS_CEL = 240;
  // An aqua DR_TO is the user's own figure, so the new area must not replace the 7.
  rows[1]->DR_TO = 7;
  rows[1]->SetUklBarva("DR_TO", clAqua);
  e->SetPropValue("TO_P_TAX", "2");
  EXPECT_EQ(rows[0]->DR_TO, 500);
  EXPECT_EQ(rows[1]->DR_TO, 7);
  EXPECT_DOUBLE_EQ(e->TO_P, 2);
  // Part of the area: clear felling plus the area x stock per hectare, at most the stock.
  e->TBH_P = 0.5;
  e->ProcentoTBH = 40;
  e->SetTO_P_TAX(1.0);
  EXPECT_EQ(rows[0]->DR_TO, 300);  // 250 x 0.5 x 0.4 + 1 x 250

  // Without a felling area before: the clear-felling term alone.
  TEtaz* first = Storey(grp);
  first->TBH_P = 0.5;
  first->ProcentoTBH = 40;
  TDrevina* row = Species(first, "SM", 100);
  row->CreateVlastnosti();
  row->DR_ZAS_HA = 250;
  row->DR_ZAS_CEL = 500;
  first->SetTO_P_TAX(1.0);
  // The term is 250 x 0.5 x 0.4 = 50; the new area of 1.0 adds nothing to it yet.
  EXPECT_EQ(row->DR_TO, 50);
  EXPECT_TRUE(row->BylEditovan);
}

TEST_F(MensurationTest, FinalFellingVolumesAskOncePerMethodForAll) {
  TEtaz* one = Storey(grp);
  TEtaz* two = Storey(grp);
  for (TEtaz* e : {one, two}) {
    e->TO_ZPUSOB = "5";
    e->TO_P = 2.0;
    TDrevina* row = Species(e, "SM", 100);
    row->CreateVlastnosti();
    row->DR_ZAS_CEL = 420;
  }
  // One answer is queued for two storeys. It is remembered as 2 under the felling method, so the
  // second call computes without asking; its area of 2.0 takes the whole 420.
  rtl::test::Responder().Expect(rtl::mrYesToAll, "Mají se vypočítat kubíky těžby je-li způsob těžby 5?");
  one->DopoctiKubikyTezby();
  two->DopoctiKubikyTezby();
  EXPECT_EQ(ModelSwitches().KubikyTezbyOdpoved[1], 2);
  EXPECT_EQ(two->GetDrevinaAt(0)->DR_TO, 420);

  // "Ne všem": nothing is computed and nobody is asked again.
  ModelSwitches().KubikyTezbyOdpoved[1] = 0;
  two->GetDrevinaAt(0)->DR_TO = 1;
  rtl::test::Responder().Expect(rtl::mrNoToAll, "Etaž :");
  two->DopoctiKubikyTezby();
  one->DopoctiKubikyTezby();
  EXPECT_EQ(two->GetDrevinaAt(0)->DR_TO, 1);
}

TEST_F(MensurationTest, FinalFellingVolumeOfARow) {
  TEtaz* e = Storey(grp);  // group area 2
  e->TO_P = 0.5;
  TDrevina* row = Species(e, "SM", 100);
  row->DR_ZAS_CEL = 410;
  row->ZpZadTO = "1";
  row->DopoctiDR_TO();
  // The 205 is the total of 410 divided by the group's area of 2, and 102.5 is stored as 102.
  EXPECT_EQ(row->DR_TO, 102);  // 0.5 x 205 = 102.5
  EXPECT_TRUE(row->BylEditovan);
}

// ---------------------------------------------------------------- a changed stand-group area

TEST_F(MensurationTest, ZeroAreaIsReportedUntilTheUserSaysNo) {
  // Setting the old area alone to 0 brings up the question. "No" clears OznamovatNulovouPlochu,
  // which keeps the second call silent.
  grp->StaraPlocha = 0;
  rtl::test::Responder().Expect(rtl::mrNo, "je plocha skupiny rovna 0. Pravděpodobně chyba v P0110.");
  grp->PrepocitejPlochyEtazi();
  EXPECT_FALSE(ModelSwitches().OznamovatNulovouPlochu);
  grp->PrepocitejPlochyEtazi();  // not asked again
}

TEST_F(MensurationTest, StoreysFollowAChangedGroupArea) {
  // The group grows by 3 / 2 = 1.5, and the areas that may follow grow with it: 1.2 to 1.8, 1.0 to
  // 1.5 and 0.5 to 0.75.
  grp->StaraPlocha = 2.0;
  grp->Plocha = 3.0;
  TEtaz* a = Storey(grp, 1.2);
  TEtaz* b = Storey(grp, 0.8);
  a->PODIL_ET = 60;
  b->PODIL_ET = 40;
  for (TEtaz* e : {a, b}) {
    e->CreateVlastnosti();
    e->SetUklBarva("TO_P_TAX", clAqua);
    e->PRO_PMenit = true;
    e->PRO_P = 1.0;
    e->TBH_P = 0.5;
    TDrevina* row = Species(e, "SM", 100);
    row->CreateVlastnosti();
    row->ZpZadTO = "3";
  }
  // Aqua areas were entered by hand and stay put. For this storey the share is adapted to the area
  // instead, from 40 to 27 %.
  b->SetUklBarva("ETAZ_PS", clAqua);
  b->SetUklBarva("TBH_P_TAX", clAqua);
  // A felling area entered by hand contradicts mode 3, where the volume is the entered value. "No
  // to all" turns the rows to mode 2, and PlochaTezbyProVsechny carries the answer to the second
  // storey without another question.
  rtl::test::Responder().Expect(rtl::mrNoToAll, "je plocha TO modrá, ale zpZadTO je 3.");
  grp->PrepocitejPlochyEtazi();
  EXPECT_DOUBLE_EQ(a->ETAZ_PS, 1.8);
  EXPECT_DOUBLE_EQ(b->ETAZ_PS, 0.8);
  EXPECT_EQ(b->PODIL_ET, 27);  // 0.8 / 3
  EXPECT_DOUBLE_EQ(a->PRO_P, 1.5);
  EXPECT_DOUBLE_EQ(a->TBH_P, 0.75);
  EXPECT_DOUBLE_EQ(b->TBH_P, 0.5);
  for (TEtaz* e : {a, b}) {
    EXPECT_EQ(e->GetDrevinaAt(0)->ZpZadTO, "2");
    EXPECT_EQ(e->GetDrevinaAt(0)->GetUklBarva("DR_TO"), clAqua);
    EXPECT_FALSE(e->TO_PMenit);
  }
  EXPECT_TRUE(ModelSwitches().PlochaTezbyProVsechny);
}

TEST_F(MensurationTest, StoreySharesFromTheirAreas) {
  struct Case {
    double group;
    std::vector<double> storeys;
    bool ok;
    std::vector<int32_t> shares;
  } cases[] = {
      {3.0, {1.8, 1.2}, true, {60, 40}},
      {3.0, {2.0, 1.0}, true, {67, 33}},
      {0.8, {0.1}, true, {100}},       // a single storey holds the whole group
      {0.0, {0.5}, true, {100}},
      {0.0, {0.5, 0.5}, false, {100, 100}},  // no area to share: left as they were
      {2.0, {0.25, 0.25, 1.5}, true, {12, 12, 75}},  // halves to even
  };
  int n = 10;
  for (const Case& c : cases) {
    TPorostniSkupina* g = NewGroup(std::to_string(++n), c.group);
    std::vector<TEtaz*> storeys;
    for (double ps : c.storeys) storeys.push_back(Storey(g, ps));
    // With several storeys, a share is the storey's area in percent of the group's. Rounding is
    // not evened out afterwards: the last case gives 12 + 12 + 75 = 99.
    EXPECT_EQ(g->DoplnPodilyEtaziDlePloch(), c.ok) << c.group;
    for (size_t i = 0; i < storeys.size(); ++i) EXPECT_EQ(storeys[i]->PODIL_ET, c.shares[i]) << c.group << " " << i;
  }
}

TEST_F(MensurationTest, FollowedFinalFellingArea) {
  grp->StaraPlocha = 2.0;
  grp->Plocha = 3.0;
  TEtaz* e = Storey(grp, 2.0);
  e->TO_P = 1.0;
  e->TO_PMenit = true;
  TDrevina* row = Species(e, "SM", 100);
  row->CreateVlastnosti();
  row->DR_ZAS_HA = 100;
  row->DR_ZAS_CEL = 300;
  grp->PrepocitejPlochyEtazi();
  // The share is taken against the old area, 1.0 / 2.0 = 0.5, and then applied to the new one, 0.5
  // x 3.0 = 1.5. The volume follows as 1.5 x 100 = 150, within the stock of 300.
  EXPECT_DOUBLE_EQ(e->Podil_TO_P, 0.5);
  EXPECT_DOUBLE_EQ(e->TO_P, 1.5);
  EXPECT_EQ(row->DR_TO, 150);
  EXPECT_DOUBLE_EQ(e->ETAZ_PS, 3.0);
}

// ---------------------------------------------------------------- storey totals

TEST_F(MensurationTest, StoreyTotalSpreadOverTheRows) {
  TEtaz* e = Storey(grp, 2.0);
  std::vector<TDrevina*> rows = ThreeRows(e);
  // The total is split by the shares 50/30/20 and divided by the area of 2 for the values per
  // hectare. The aqua colour goes to the total, so that later calculations start from it.
  e->SetPropValue("Etaz_ZAS_CELKRozpocit", "1000");
  const int32_t cel[] = {500, 300, 200}, ha[] = {250, 150, 100};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i]->DR_ZAS_CEL, cel[i]);
    EXPECT_EQ(rows[i]->DR_ZAS_HA, ha[i]);
    EXPECT_EQ(rows[i]->GetUklBarva("DR_ZAS_CEL"), clAqua);
    EXPECT_EQ(rows[i]->GetUklBarva("DR_ZAS_HA"), kColourDefault);
  }
  e->SetPropValue("Etaz_ZAS_CELKRozpocit", "0");
  for (TDrevina* row : rows) EXPECT_EQ(row->DR_ZAS_CEL, 0);

  e->SetPropValue("Etaz_ZAS_HARozpocit", "101");  // 50.5 -> 50, 30.3 -> 30, 20.2 -> 20; SM takes 1 more
  EXPECT_EQ(rows[0]->DR_ZAS_HA, 51);
  EXPECT_EQ(rows[0]->DR_ZAS_CEL, 102);
  // The leading cell has changed sides: the value per hectare is now aqua and the total loses the
  // colour, so a row never has two leading stocks.
  EXPECT_EQ(rows[0]->GetUklBarva("DR_ZAS_HA"), clAqua);
  EXPECT_EQ(rows[0]->GetUklBarva("DR_ZAS_CEL"), kColourDefault);

  TEtaz* bare = Storey(grp, 0.0);
  std::vector<TDrevina*> bareRows = ThreeRows(bare);
  // Without an area the total can still be spread by share, but there is nothing to divide by, so
  // the values per hectare stay 0.
  bare->SetEtaz_ZAS_CELKRozpocit(1000);
  EXPECT_EQ(bareRows[0]->DR_ZAS_CEL, 500);
  EXPECT_EQ(bareRows[2]->DR_ZAS_CEL, 200);
  for (TDrevina* row : bareRows) EXPECT_EQ(row->DR_ZAS_HA, 0);
}

// ---------------------------------------------------------------- division operations

TEST_F(MensurationTest, InterventionRecordsOfADivision) {
  TEtaz* e = Storey(grp);
  TDrevina* row = Species(e, "SM", 100);
  row->DR_TO = 101;
  // The first entry of PlochyZasahu is the final-felling area of the group, which GetSkup_TO_P
  // reads back.
  grp->PlochyZasahu = {1.25, 0, 0, 0, 0};
  grp->Proc_P0135 = 0;
  grp->ProcTO_P0135 = 50;
  odd->ApplyP0135();
  EXPECT_DOUBLE_EQ(grp->GetSkup_TO_P(), 1.25);
  // A percentage of 0 in the record counts as not given and becomes 100, while the felling takes
  // 50 % of 101.
  EXPECT_DOUBLE_EQ(grp->Proc_P0135, 100);
  EXPECT_EQ(row->DR_TO, 50);  // 50.5, halves to even

  odd->ClearTO_P_P0135();
  EXPECT_DOUBLE_EQ(grp->PlochyZasahu[0], 0);

  // The group's record has just been cleared, yet the share is 1.25 / 2: the storey has kept the
  // area that ApplyP0135 gave it.
  odd->SpoctiPodil_TO_P();
  EXPECT_DOUBLE_EQ(e->Podil_TO_P, 1.25 / 2);
  e->PRO_P = 2.0;
  row->ZpZadTO = " 3";
  // Flags are set for the areas that are to follow a change of the group. TV_P and the
  // afforestation area, which this test never fills, stay unflagged. The mode " 3" carries a
  // leading blank.
  odd->NastavMenitPlochy();
  EXPECT_TRUE(e->ETAZ_PSMenit);
  EXPECT_TRUE(e->PRO_PMenit);
  EXPECT_FALSE(e->TV_PMenit);
  EXPECT_TRUE(e->TO_PMenit);
  EXPECT_FALSE(e->PlochaZalesneniMenit);

  grp->GetNasobny_VlastnikMN()->PridejCislo("5");
  ASSERT_EQ(grp->GetNasobny_VlastnikMN()->GetPocetPrvku(), 1);
  odd->ClearNasobnyVlastnik();
  EXPECT_EQ(grp->GetNasobny_VlastnikMN()->GetPocetPrvku(), 0);
}
