/*
 * Tests the storey: its codes and texts, the sums over its species rows, its planting rows and the
 * names read from code lists. The fixture builds a stand with one group and one storey, and each
 * test fills fields or rows and reads the result, often through property names as the exchange and
 * print code would. Species and management-set functions are replaced by fixed formulas, so
 * expected numbers can be worked out by hand. Switches, conversion hooks and pointers to local
 * lists are shared state: tests set them for themselves, and what points to a local object is
 * cleared before the test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CiselNerionDouble.h"
#include "CodeListDouble.h"
#include "ManagementSetListDouble.h"
#include "PlanTestSupport.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/StoreyServices.h"
#include "rtl/Exception.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

namespace {

// The species and management-set functions answer fixed values.
struct TStoreyCodeLists : TCodeListDouble {
  // Integer division: VEK 40 with OBMYTI 100 gives 40. The third argument is ignored, and a zero
  // obmyti must not reach this line.
  int32_t CalcProcentoTODleObmObn(int32_t vek, int32_t obmyti, int32_t) override { return vek * 100 / obmyti; }
  // Drops the last digit, so set 25 gives 2.
  int32_t CalcCilHSzHS(int32_t hs) override { return hs / 10; }
};

// A row of the unit's list of management sets.
class TManagementSetRow : public TObecnyLesniPrvek {
  SX_CLASS(TManagementSetRow)
 public:
  // Held as text, the number included, although the storey's HS is an integer. The fields are
  // found by name, so each must also be registered in StaticClass.
  std::string CISLO_HS, NAZEV_HS, JdeDoSestavDTO;
};
const TClassInfo& TManagementSetRow::StaticClass() {
  // Built once, on the first call, and then shared by all rows.
  static const TClassInfo info =
      rtl::ClassBuilder<TManagementSetRow>("TManagementSetRow", &TObecnyLesniPrvek::StaticClass(), "Tests")
          .field("CISLO_HS", &TManagementSetRow::CISLO_HS)
          .field("NAZEV_HS", &TManagementSetRow::NAZEV_HS)
          .field("JdeDoSestavDTO", &TManagementSetRow::JdeDoSestavDTO);
  return info;
}

// A code-list container that proposes interventions.
struct TProposingContainer : TOwnerEntity, TManagementSetProposals {
  // Puts both arguments into the answer, so the test can see which set and age were passed.
  std::string GetZasahDlePHS(int32_t hs, int32_t vek) override {
    return "zasah " + std::to_string(hs) + "/" + std::to_string(vek);
  }
};

// One group with one storey, on code lists with the fixed formulas above. The two helpers attach
// rows to that storey.
struct StoreyLevel : BasicPlanTreeTest<TStoreyCodeLists> {
  TPorostniSkupina* grp = nullptr;
  TEtaz* e = nullptr;

  void SetUp() override {
    // The base builds the stand that the following lines extend.
    BasicPlanTreeTest::SetUp();
    grp = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), "1");
    grp->SetPSK("1");
    e = Add<TEtaz>(grp->GetEtazMN(), "1");
    e->SetETAZ("1");
    // Drops whatever building the tree left with the responder, so that a test starts with its own
    // expectations only.
    rtl::test::Responder().Clear();
  }
  void TearDown() override {
    // The hooks are global and would otherwise stay in force for the next test.
    SetStoreyConversionHooks({});
    BasicPlanTreeTest::TearDown();
  }
  TDrevina* Species(const std::string& code, int32_t zast) {
    auto* row = Add<TDrevina>(e->GetDrevinaMN(), code);
    row->DR_ZKR = code;
    row->ZAST = zast;
    return row;
  }
  TZalesneni* Planting(const std::string& code, int32_t share, double area = 0) {
    auto* row = Add<TZalesneni>(e->GetZalesneniMN(), code);
    // The code goes through its setter, while share and area are written directly, so neither is
    // recalculated here.
    row->SetZAL_DR(code);
    row->ZAL_DR_P = share;
    row->ZAL_P = area;
    return row;
  }
};

TEST_F(StoreyLevel, CodesAreNormalisedAndNameTheStorey) {
  struct Case {
    const char* written;
    // The stored form has three places: the number right-aligned in two, then a small letter or a
    // blank.
    const char* stored;
  } cases[] = {{"1", " 1 "}, {"12", "12 "}, {"1a", " 1a"}, {"1A", " 1a"}};
  for (const Case& c : cases) {
    e->SetPropValue("ETAZ", c.written);
    EXPECT_EQ(e->ETAZ, c.stored) << c.written;
  }
  // The last case left " 1a" stored; the name keeps its leading blank, the exchange text does not.
  EXPECT_EQ(e->GetName(), "ETAZ  1a");
  EXPECT_EQ(e->GetPropValue("ETAZ_XML"), "1a");
  e->SetPropValue("ETAZ_XML", "2");
  EXPECT_EQ(e->ETAZ, " 2 ");
  EXPECT_EQ(e->GetCeleOznaceni(), grp->GetCeleOznaceni() + " Etáž:  2 ");
  // A storey without a group has no group part in its designation and no position, hence -1; in a
  // set the position counts from 0.
  TEtaz loose;
  loose.SetETAZ("3");
  EXPECT_EQ(loose.GetCeleOznaceni(), " Etáž:  3 ");
  EXPECT_EQ(loose.GetIEtaze(), -1);
  EXPECT_EQ(e->GetIEtaze(), 0);

  // The text is trimmed and raised to a capital before it is checked.
  e->SetPropValue("EtVedle", " a ");
  EXPECT_EQ(e->EtVedle, "A");
  e->SetPropValue("EtVedle", "x");
  EXPECT_EQ(e->EtVedle, "A");  // anything else leaves it
  e->SetPropValue("EtVedle", "  ");
  EXPECT_EQ(e->EtVedle, "");

  e->SetETAZ("1v");
  EXPECT_TRUE(e->GetJeIndex_vxyz());
  e->SetETAZ("1a");
  EXPECT_FALSE(e->GetJeIndex_vxyz());
}

TEST_F(StoreyLevel, NewStoreyReadsNeutralValues) {
  e->VEK = 40;
  e->OBMYTI = 100;
  EXPECT_EQ(e->PODIL_ET, 100);
  EXPECT_EQ(e->GetPropValue("M_TEZ_PROC"), "40");  // PROC_HS while not entered
  EXPECT_EQ(e->GetPropValue("ProcentoTODleObmObn"), "40");
  e->SetPropValue("M_TEZ_PROC", "15");
  // Once a value is entered it replaces the calculated 40.
  EXPECT_EQ(e->GetM_TEZ_PROC(), 15);
  e->VEK = 0;
  // The exchange reads 10 for this storey without rows, while the field itself stays 0.
  EXPECT_EQ(e->GetPropValue("ZAKM_XML"), "10");
  EXPECT_EQ(e->ZAKM, 0);
  for (const char* sum : {"Etaz_ZAS_CELK", "Etaz_ZAS_HA", "ZastoupeniDrevin", "Etaz_TV", "Etaz_TO", "Etaz_OBJ_SOUS",
                          "RedukovanaPlochaT0", "ZastoupeniDrevinZal", "NejmensiTabulkovaZasoba",
                          "PocetRadkuDrevVcetnePoskozeni", "PrumernaVyskaProPlanPece"})
    EXPECT_EQ(e->GetPropValue(sum), "0") << sum;
  // A placeholder stands in for the species when there is no row to choose from.
  EXPECT_EQ(e->GetPropValue("DrevinaSMaxZast"), "xxx");
  EXPECT_EQ(e->GetPropValue("PopisZast"), "");
  Species("SM", 100);
  // With a species row present the default 10 no longer applies and the stored 0 is given.
  EXPECT_EQ(e->GetZAKM_XML(), 0);  // a storey with rows gives its own stocking
  e->SetPropValue("ZAKM_XML", "7");
  EXPECT_EQ(e->ZAKM, 7);
}

TEST_F(StoreyLevel, MzdTexts) {
  // A blank is kept apart from a zero: the text reads empty, the integer form 0 and the raw value
  // -1.
  e->SetPropValue("MZDs", "");
  EXPECT_EQ(e->GetPropValue("MZDs"), "");
  EXPECT_EQ(e->GetPropValue("MZDi"), "0");
  EXPECT_EQ(e->GetPropValue("MZD"), "-1");
  EXPECT_THROW(e->SetMZDs("x"), EConvertError);
  e->VEK = 90;  // compulsory by the unit's rule
  EXPECT_EQ(e->GetMZD_xml(), "0");
  // The switch suppresses the 0 that the mandatory case put in place of a blank; an entered number
  // is exported all the same.
  ModelSwitches().VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = true;
  EXPECT_EQ(e->GetMZD_xml(), "");
  e->SetMZDs("25");
  EXPECT_EQ(e->GetMZD_xml(), "25");
}

TEST_F(StoreyLevel, AgeClassAndKindOfWork) {
  // Classes are ten years wide and include their upper end: 10 is still class 1 and 11 begins
  // class 2. Age 0 has class 0.
  for (auto [vek, stage] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}}) {
    e->VEK = vek;
    EXPECT_EQ(e->GetVekovyStupen(), stage) << vek;
  }
  EXPECT_EQ(e->GetDruhVykonu(), 0);
  e->PRO_P = 0.2;
  EXPECT_EQ(e->GetDruhVykonu(), 12);
  // PRO_P stays set, so the change from 12 to 11 shows that TV_P takes precedence; the final
  // felling on the row then outranks both.
  e->TV_P = 0.5;
  EXPECT_EQ(e->GetDruhVykonu(), 11);
  Species("SM", 100)->DR_TO = 5;
  EXPECT_EQ(e->GetDruhVykonu(), 10);
}

TEST_F(StoreyLevel, ExtractionCode) {
  // Takes back the conditions tried one at a time below, so each can be seen alone. It does not
  // touch NPR_KOD, which is therefore blanked by hand at the end of its case.
  auto fresh = [&] {
    por->GetKategorie1MN()->VymazVse();
    por->GetZvlStMN()->VymazVse();
    grp->PR_KOD = 0;
    lhc->VerzeProLomav = false;
  };
  EXPECT_EQ(e->GetPropValue("ODVOZ_TEZ"), "D");
  Add<TKategorie1>(por->GetKategorie1MN(), "21a")->KATEGORIE = "21a";
  EXPECT_EQ(e->GetODVOZ_TEZ(), "I");
  fresh();
  // Category 10 does not change the default D, unlike 21a above.
  Add<TKategorie1>(por->GetKategorie1MN(), "10")->KATEGORIE = "10";
  EXPECT_EQ(e->GetODVOZ_TEZ(), "D");
  fresh();
  Add<TZvlSt>(por->GetZvlStMN(), "06")->ZVL_STATUT = "06";
  EXPECT_EQ(e->GetODVOZ_TEZ(), "I");
  fresh();
  grp->PR_KOD = 3;
  EXPECT_EQ(e->GetODVOZ_TEZ(), "I");
  fresh();
  Add<TZvlSt>(por->GetZvlStMN(), "2")->ZVL_STATUT = "2";
  EXPECT_EQ(e->GetODVOZ_TEZ(), "I");
  // Only the version flag changes here, and it alone turns the answer for status 2 back to D.
  lhc->VerzeProLomav = true;
  EXPECT_EQ(e->GetODVOZ_TEZ(), "D");
  fresh();
  // A code of "0" counts as none.
  grp->SetNPR_KOD("0");
  EXPECT_EQ(e->GetODVOZ_TEZ(), "D");
  grp->SetNPR_KOD("4");
  EXPECT_EQ(e->GetODVOZ_TEZ(), "I");
  grp->SetNPR_KOD("");

  // With the switch on the code of the management set is read: deductive
  // without a management-set list.
  ModelSwitches().ODVOZ_TEZzHS = true;
  EXPECT_EQ(e->GetODVOZ_TEZ(), "D");
  // The first hook now supplies the code. It includes HS, so H25 proves that the hook was called
  // with this storey.
  SetStoreyConversionHooks({[](TEtaz& s) { return "H" + std::to_string(s.HS); }, nullptr});
  e->HS = 25;
  EXPECT_EQ(e->GetODVOZ_TEZ(), "H25");
  EXPECT_TRUE(e->CheckHSInCiselnik());  // no list: felling allowed
}

TEST_F(StoreyLevel, UrgencyForPlansOfCare) {
  EXPECT_EQ(e->GetNalehavostProPlanPece(), "1");  // bare storey
  e->PRO_P = 0.5;
  e->PRO_NAL = "5";
  EXPECT_EQ(e->GetNalehavostProPlanPece(), "1");  // bare storey: 1 is final
  // With a species row the storey is no longer bare, and the urgency codes begin to count.
  Species("SM", 100);
  e->VEK = 30;
  e->PRO_NAL = "2";
  e->TV_P = 0.5;
  e->TV_NAL = "4";
  // Of the codes 2 and 4 the lower one is given.
  EXPECT_EQ(e->GetNalehavostProPlanPece(), "2");
  e->TV_NAL = "1";
  e->TO_ZPUSOB = "3";
  e->TO_NAL = "3";
  EXPECT_EQ(e->GetNalehavostProPlanPece(), "1");  // the thinning's 1 stays
  e->PRO_P = e->TV_P = 0;
  // The way "0" means no final felling, so the TO_NAL of 3 left from above must not be read.
  e->TO_ZPUSOB = "0";
  EXPECT_EQ(e->GetNalehavostProPlanPece(), "");  // no intervention: no step, no endless loop
}

TEST_F(StoreyLevel, PlannedInterventionText) {
  lists.AddKodPopis("TB_Zp_TEZBY", {{"3", "N-holoseč"}});
  lists.AddKodPopis("tb_Druh_Zal", {{"1", "umělá"}});
  lhc->SetNextElement(new tciselnik);
  e->PRO_P = 0.5;
  EXPECT_EQ(e->GetPlanovanyZasah(), "prořezávka");
  e->PRO_P = 0;
  e->TV_P = 0.4;
  // The volume is the sum over the rows, 70 + 50 = 120.
  Species("SM", 60)->DR_TV = 70;
  Species("BK", 40)->DR_TV = 50;
  EXPECT_EQ(e->GetPlanovanyZasah(), "probírka 120 m3");
  // A zero area removes the thinning from the text although its volumes remain on the rows.
  e->TV_P = 0;
  e->TO_ZPUSOB = "3";
  e->GetDrevinaAt(0)->DR_TO = 80;
  e->SetZAL_DRUH("1");
  // The felling name loses the part up to the hyphen, and the planting follows after a comma.
  EXPECT_EQ(e->GetPlanovanyZasah(), "holoseč 80 m3,zalesnění umělá");
  e->SetZAL_DRUH("7");
  EXPECT_EQ(e->GetZAL_DRUH_nazev(), "*zz2*7");  // the marker passes through
  EXPECT_EQ(e->GetTO_ZPUSOB_nazev(), "N-holoseč");
  EXPECT_EQ(e->GetTO_ZPUSOB_JenomNazev(), "holoseč");
}

TEST_F(StoreyLevel, PlantingViewOfTheStorey) {
  EXPECT_EQ(e->GetZAL_DRUH(), "-");
  e->SetZAL_DRUH("3");
  EXPECT_EQ(e->GetZAL_DRUH_Telvava(), "HP");
  TZalesneni* a = Planting("BK", 50);
  TZalesneni* b = Planting("SM", 30);
  // The dash means no kind of its own, so the storey reads through to its rows from here on.
  e->SetZAL_DRUH("-");
  a->ZAL_DRUH = "2";
  EXPECT_EQ(e->GetPropValue("ZAL_DRUH"), "2");  // no own kind: the first row's
  EXPECT_EQ(e->GetPropValue("ZAL_DRUH_ETAZ"), "2");
  EXPECT_EQ(e->GetZAL_DRUH_xml(), "2");
  // Cleared so that the marks checked below can come only from the write through the property.
  a->BylEditovan = b->BylEditovan = false;
  e->SetPropValue("ZAL_DRUH_xml", "4");
  EXPECT_EQ(b->ZAL_DRUH, "4");
  EXPECT_TRUE(a->BylEditovan && b->BylEditovan);
  e->SetPropValue("ZAL_DRUH_xml", " ");
  EXPECT_EQ(e->GetZAL_DRUH(), "4");  // blank: unchanged

  // Shares below 100: each row its part of the own area.
  e->SetPropValue("ZAL_P_TAX", "1");
  EXPECT_DOUBLE_EQ(a->ZAL_P, 0.5);
  EXPECT_DOUBLE_EQ(b->ZAL_P, 0.3);
  EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), 1.0);  // the own area
  // The rows hold 0.5 + 0.3, because 20 % of the share is missing; the storey's own area stays
  // 1.0.
  EXPECT_DOUBLE_EQ(e->GetZAL_P(), 0.8);
  EXPECT_EQ(e->GetPropValue("ZAL_P_xml"), "0.80");
  // Shares of 100: the set apportions the area.
  b->ZAL_DR_P = 50;
  // Half of 1.25 is 0.625, which rounds to 0.62 for each row; the remaining 0.01 goes to the
  // first.
  e->SetZAL_P_TAX(1.25);
  EXPECT_NEAR(a->ZAL_P, 0.63, 1e-9);  // the first of the largest shares takes the rest
  EXPECT_DOUBLE_EQ(b->ZAL_P, 0.62);
  // Above 100 only the own area changes.
  b->ZAL_DR_P = 60;
  e->SetZAL_P_TAX(3);
  // The shares now make 110, so the rows keep their 0.63 + 0.62 and the two areas differ.
  EXPECT_DOUBLE_EQ(e->GetZAL_P(), 1.25);
  EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), 3.0);
  e->PlochaZalesneniEtaze = 0;
  EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), 1.25);  // without an own area the rows' sum
  e->SetPropValue("ZAL_P_xml", "2.5");
  EXPECT_DOUBLE_EQ(e->PlochaZalesneniEtaze, 2.5);

  // The final-felling area takes an equal planting area with it.
  e->TO_P = 2.5;
  e->SetPropValue("TO_P_ZAL", "2");
  EXPECT_DOUBLE_EQ(e->GetZAL_P_TAX(), 2.0);
  EXPECT_DOUBLE_EQ(e->TO_P, 2.0);
  EXPECT_EQ(e->GetZalesneniDoPece(), "BK 50%, SM 60%");
  EXPECT_EQ(e->GetZastoupeniDrevinZal(), 110);
}

TEST_F(StoreyLevel, P0135CodesKeepTheStrongerValue) {
  e->TO_NAL = "5";
  // For the urgency the lower code is the stronger: 3 replaces 5, and neither 7 nor 0 replaces 3.
  e->SetPropValue("TO_NAL_P0135", "3");
  EXPECT_EQ(e->TO_NAL, "3");
  e->SetPropValue("TO_NAL_P0135", "7");
  EXPECT_EQ(e->TO_NAL, "3");
  e->SetPropValue("TO_NAL_P0135", "0");
  EXPECT_EQ(e->TO_NAL, "3");
  e->TO_ZPUSOB = "";
  e->SetPropValue("TO_ZPUSOB_P0135", " 4");
  EXPECT_EQ(e->TO_ZPUSOB, "4");
  // For the way of felling the higher code wins: 2 leaves the 4 in place and 6 replaces it.
  e->SetPropValue("TO_ZPUSOB_P0135", "2");
  EXPECT_EQ(e->TO_ZPUSOB, "4");
  e->SetPropValue("TO_ZPUSOB_P0135", "6");
  EXPECT_EQ(e->TO_ZPUSOB, "6");
}

TEST_F(StoreyLevel, UrgencyCodesAndNormalisedReads) {
  // Each stored code has two outward readings. The exchange keeps only 1 for codes 1 and 4 and 0
  // for the rest, the other scale runs from 1 to 3, as 4 to 2 and 5 to 1. An empty or unknown code
  // reads empty in both.
  struct Case {
    const char* stored;
    const char* xml;
    const char* hosp;
  } cases[] = {{"0", "0", "3"}, {"1", "1", "1"}, {"2", "0", "2"}, {"3", "0", "3"},
               {"4", "1", "2"}, {"5", "0", "1"}, {"", "", ""},   {"7", "", ""}};
  for (const Case& c : cases) {
    // One code goes into all four fields, since the four interventions must share the same
    // conversion.
    e->PRO_NAL = e->TV_NAL = e->TO_NAL = e->TVYB_NAL = c.stored;
    for (const char* prefix : {"PRO_NAL", "TV_NAL", "TO_NAL", "TVYB_NAL"}) {
      EXPECT_EQ(e->GetPropValue(std::string(prefix) + "_XML"), c.xml) << prefix << " " << c.stored;
      EXPECT_EQ(e->GetPropValue(std::string(prefix) + "_HOSP"), c.hosp) << prefix << " " << c.stored;
    }
  }
  e->TO_NAL = " 2 ";
  e->TO_DUVOD = "1 ";
  // A stored "0" reads as empty, whereas the other two fields only lose their blanks.
  e->TO_ZPUSOB = "0";
  EXPECT_EQ(e->GetPropValue("TO_NAL"), "2");
  EXPECT_EQ(e->GetPropValue("TO_DUVOD"), "1");
  EXPECT_EQ(e->GetPropValue("TO_ZPUSOB"), "");
  e->PRO_NAL = "";
  e->TV_NAL = " 3";
  // An empty code counts as 0 and blanks are ignored, but a letter raises the conversion error.
  EXPECT_EQ(e->GetPRO_NALi(), 0);
  EXPECT_EQ(e->GetTV_NALi(), 3);
  e->TV_NAL = "3a";
  EXPECT_THROW(e->GetTV_NALi(), EConvertError);
}

TEST_F(StoreyLevel, ExchangeTextsUseAPoint) {
  e->ETAZ_PP = 1.234;
  e->ETAZ_PS = 2;
  e->TVYB_P = 0.125;
  // 0.125 and 0.375 are exact in binary, so they are true halves: one goes down to 0.12 and the
  // other up to 0.38.
  e->TO_P = 0.125;
  e->TV_P = 0.375;
  e->PRO_P = 1.005;
  EXPECT_EQ(e->GetPropValue("ETAZ_PP_XML"), "1.23");
  EXPECT_EQ(e->GetPropValue("ETAZ_PS_XML"), "2.00");
  EXPECT_EQ(e->GetPropValue("TO_P_XML"), "0.12");  // halves to even
  EXPECT_EQ(e->GetPropValue("TV_P_XML"), "0.38");
  // Reading is more tolerant than writing: outer blanks and a decimal comma are accepted.
  e->SetPropValue("ETAZ_PP_XML", " 1,5 ");
  EXPECT_DOUBLE_EQ(e->ETAZ_PP, 1.5);
  e->SetPropValue("TVYB_P_XML", " 0.7");
  EXPECT_DOUBLE_EQ(e->TVYB_P, 0.7);
  e->SetPropValue("TO_P_XML", "0.3");
  EXPECT_DOUBLE_EQ(e->TO_P, 0.3);
  EXPECT_EQ(e->GetZAL_P_xml(), "");  // no planting
}

TEST_F(StoreyLevel, SumsAndPicksOverTheRows) {
  TDrevina* sm = Species("SM", 60);
  TDrevina* bk = Species("BK", 40);
  sm->DR_ZAS_CEL = 100;
  bk->DR_ZAS_CEL = 51;
  sm->ZAS_TAB_HA = 300;
  bk->ZAS_TAB_HA = 250;
  sm->VYSKA = 25;
  bk->VYSKA = 21;
  sm->TLOUSTKA = 30;
  bk->TLOUSTKA = 24;
  // One species row with three damage rows counts three times and one without damage once, so the
  // two species make 3 + 1 = 4 lines.
  Add<TPoskozeni>(bk->GetPoskozeniMN(), "1");
  Add<TPoskozeni>(bk->GetPoskozeniMN(), "2");
  Add<TPoskozeni>(bk->GetPoskozeniMN(), "3");
  EXPECT_EQ(e->GetEtaz_ZAS_CELK(), 151);
  EXPECT_EQ(e->GetZastoupeniDrevin(), 100);
  EXPECT_EQ(e->GetNejmensiTabulkovaZasoba(), 250);
  EXPECT_EQ(e->GetDrevinaSMaxZast(), "SM");
  EXPECT_EQ(e->GetPocetRadkuDrevVcetnePoskozeni(), 4);
  EXPECT_EQ(e->GetPocetPoskozeniVEtazi(), 3);
  EXPECT_EQ(e->GetPrumernaVyskaProPlanPece(), 23);  // 15 + 8.4
  EXPECT_EQ(e->GetPopisZast(), "SM60, BK40");
  e->VEK = 50;
  e->ZAKM = 9;
  sm->BON_A = 28;
  // The 28 in the next text is taken from the current row, so that row must be selected first.
  e->GetDrevinaMN()->SetAktualniPrvek(sm);
  EXPECT_EQ(e->GetPopisBonVekZakmZast(), "28 50 9 SM60, BK40");
  // Per species the text gives share, diameter and height, after the storey's age and stocking.
  EXPECT_EQ(e->GetETAZzkrPopis(), "V50Z9  SM 60%D30H25 BK 40%D24H21");
  bk->ZAST = 60;
  EXPECT_EQ(e->GetDrevinaSMaxZast(), "SM");  // the first of equal maxima

  TEtaz plantingOnly;
  // Without species rows the planting rows are used instead, and the code written in small letters
  // comes out as BK.
  plantingOnly.GetZalesneniMN()->SetNovyPrvek("BK");
  static_cast<TZalesneni*>(plantingOnly.GetZalesneniMN()->GetAktualniPrvek())->SetZAL_DR("bk");
  EXPECT_EQ(plantingOnly.GetDrevinaSMaxZast(), "BK");
}

// The sums and the rows by position see the species rows only, however many
// there are, and read each row's number as its text reads.
TEST_F(StoreyLevel, SumsAndPositionsSkipOtherChildrenOfTheSet) {
  TDrevinaMN* set = e->GetDrevinaMN();
  // Twenty shares of 5 make 100, and the volumes 0 to 19 make 190.
  for (int i = 0; i < 20; ++i) Species("D" + std::to_string(i), 5)->DR_ZAS_CEL = i;
  // After both inserts a planting row stands before D0 and another between D0 and D1, so positions
  // in the list and among the species rows differ.
  set->InsertElement(1, new TZalesneni);
  set->InsertElement(0, new TZalesneni);
  EXPECT_EQ(set->Prvky().size(), 20u);
  EXPECT_EQ(set->At(0)->DR_ZKR, "D0");
  EXPECT_EQ(set->At(1)->DR_ZKR, "D1");
  EXPECT_EQ(set->At(19)->DR_ZKR, "D19");
  // Positions outside the rows give null on either side.
  EXPECT_EQ(set->At(20), nullptr);
  EXPECT_EQ(set->At(-1), nullptr);
  EXPECT_EQ(e->GetZastoupeniDrevin(), 100);
  EXPECT_EQ(e->GetEtaz_ZAS_CELK(), 190);
  // A text that is no number and an unknown property both add 0 instead of failing.
  EXPECT_DOUBLE_EQ(set->SumProperty("DR_ZKR"), 0);
  EXPECT_DOUBLE_EQ(set->SumProperty("NoSuch"), 0);
}

// Each sum over the rows reads the rows' values as the sum of the named
// property reads them, fractions included.
TEST_F(StoreyLevel, SumsOverTheRowsEqualTheSumsOfTheNamedProperties) {
  TDrevina* sm = Species("SM", 55);
  TDrevina* bk = Species("BK", 44);
  TDrevina* jd = Species("JD", 1);
  // Keeps the values of rows and columns apart: n starts at 7, 20 and 33, because the inner loop
  // adds 8 and the end of the round 5. A sum that read the wrong column would then not match.
  int32_t n = 7;
  for (TDrevina* row : {sm, bk, jd}) {
    row->DR_ZAS_CEL = n * 13;
    row->DR_ZAS_HA = n * 3;
    row->ZAS_TAB_HA = n * 29 + 1;
    row->POCET_KMENU = n * 11;
    // Thirds on purpose: 7, 20 and 33 thirds make 20 exactly, while rows cut to whole numbers
    // would give 19.
    row->VYCETNI_ZAKLADNA = n / 3.0;
    row->DR_TO = n;
    row->DR_TV = n + 1;
    row->N_ObjemHaTV = n + 2;
    for (const char* p : {"TVyb", "TL8_16", "TL16_24", "TL24_36", "TL36_52", "TL52_72", "TL72_plus", "OBJ_SOUS"})
      row->SetPropValue(p, std::to_string(n++));
    n += 5;
  }
  e->ZAKM = 7;
  e->ETAZ_PS = 1.37;
  e->ETAZ_PP = 1.21;
  jd->ZAS_TAB_HA = 0;  // its reduced area from the storey's area
  TDrevinaMN* set = e->GetDrevinaMN();
  const std::pair<const char*, int32_t> sums[] = {
      {"DR_ZAS_CEL", e->GetEtaz_ZAS_CELK()},
      {"DR_ZAS_HA", e->GetEtaz_ZAS_HA()},
      {"ZAST", e->GetZastoupeniDrevin()},
      {"POCET_KMENU", e->GetEtaz_POCET_KMENU()},
      {"VYCETNI_ZAKLADNA", e->GetEtaz_VYCETNI_ZAKLADNA()},
      {"TVyb", e->GetEtaz_TVyb()},
      {"TL8_16", e->GetEtaz_TL8_16()},
      {"TL16_24", e->GetEtaz_TL16_24()},
      {"TL24_36", e->GetEtaz_TL24_36()},
      {"TL36_52", e->GetEtaz_TL36_52()},
      {"TL52_72", e->GetEtaz_TL52_72()},
      {"TL72_plus", e->GetEtaz_TL72_plus()},
      {"OBJ_SOUS", e->GetEtaz_OBJ_SOUS()},
      {"N_ObjemHaTV", e->GetEtazN_ObjemHaTV()},
      {"DR_TV", e->GetEtaz_TV()},
      {"DR_TO", e->GetEtaz_TO()},
      {"DR_ZAS_CELzeZASTaZAKM", e->GetEtazZAS_CELzeZASTaZAKM()}};
  for (const auto& [prop, sum] : sums) {
    SCOPED_TRACE(prop);
    // An unknown property also sums to 0, so without this check a misspelt name could pass against
    // a sum of zero.
    EXPECT_NE(set->SumProperty(prop), 0);
    // The total is rounded once, after adding the unrounded row values.
    EXPECT_EQ(sum, rtl::ClampedRound32(set->SumProperty(prop)));
  }
  EXPECT_EQ(e->GetRedukovanaPlochaEtDleZasoby(), set->SumProperty("RedukovanaPlochaDrDleZasoby"));
  // Makes sure the area has a fraction; with a whole number the equality above would not reveal a
  // lost one.
  EXPECT_NE(e->GetRedukovanaPlochaEtDleZasoby(), std::trunc(e->GetRedukovanaPlochaEtDleZasoby()));
  EXPECT_EQ(e->GetRedukovanaPlochaT0(), set->SumProperty("RedukovanaPlochaDrevT0"));
}

TEST_F(StoreyLevel, SingleRowMarkOnTwoRows) {
  Species("SM", 50)->JedinaProTO_P = true;
  EXPECT_TRUE(e->GetExistujeJedinaProTO_P());  // one row: no message
  Species("BK", 30)->JedinaProTO_P = true;
  Species("JD", 20)->JedinaProTV_P = true;
  // The second TO_P mark raises this message, while the method still returns true. The TV_P mark
  // stands on one row and is counted separately.
  rtl::test::Responder().Expect(0, "Pozor v etáži \"" + e->GetCeleOznaceni() + "\" je TO_P zapsána u dvou dřevin");
  EXPECT_TRUE(e->GetExistujeJedinaProTO_P());
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_TRUE(e->GetExistujeJedinaProTV_P());  // one row: no message
}

TEST_F(StoreyLevel, NamesFromTheCodeLists) {
  EXPECT_EQ(e->GetHOSP_TV_nazev(), "*zz1*");  // no code lists
  EXPECT_EQ(e->GetzasahDlePHS(), "neni CiselNerion");
  lhc->SetNextElement(new tciselnik);
  lists.AddKodPopis("tb_tvar", {{"V", "vysoký"}});
  lists.AddKodPopis("tb_ZJZ", {{"2", "odhad"}});
  lists.AddKodPopis("tb_nal", {{"1", "naléhavé"}});
  lists.AddKodPopis("tb_Duv_tezb", {{"4", "kalamita"}});
  // The N in the last column keeps the set out of the DTO reports, which the check on
  // GetHS_JdeDoSestavDTO reads as false.
  lists.AddTable("Tb_HS", {"CISLO_HS", "NAZEV_HS", "SEST_DTO"}, {{"25", "exponovaná", "N"}});
  e->HOSP_TV = " V ";
  e->M_Z_ZASOBY = 2;
  e->TVYB_NAL = "1";
  e->TO_DUVOD = "4";
  e->HS = 25;
  EXPECT_EQ(e->GetPropValue("HOSP_TV_nazev"), "vysoký");
  EXPECT_EQ(e->GetPropValue("M_Z_ZASOBY_nazev"), "odhad");
  EXPECT_EQ(e->GetPropValue("TVYB_NAL_nazev"), "naléhavé");
  // PRO_NAL is empty, so nothing follows the marker.
  EXPECT_EQ(e->GetPropValue("PRO_NAL_nazev"), "*zz2*");
  EXPECT_EQ(e->GetPropValue("TO_DUVOD_nazev"), "kalamita");
  EXPECT_EQ(e->GetPropValue("HS_nazev"), "exponovaná");
  EXPECT_FALSE(e->GetHS_JdeDoSestavDTO());
  EXPECT_EQ(e->GetPropValue("CIL_HSzHS"), "2");

  // The unit's list of management sets answers before the table.
  auto* container = new TProposingContainer;
  // Named before it is attached; the storey reported a missing container under this name above.
  container->SetName("CiselNerion");
  lhc->SetNextElement(container);
  TLesniMnozina sets;
  // The set must know the class of its rows, as the rows are read through their registered fields.
  sets.SetElementClass(TManagementSetRow::StaticClass());
  auto* row = new TManagementSetRow;
  row->CISLO_HS = "25";
  row->NAZEV_HS = "ze seznamu";
  // The opposite of the N in the table, so the answers below show which of the two sources was
  // used.
  row->JdeDoSestavDTO = "A";
  sets.SetNextElement(row);
  // A plain pointer to a local set, which is why members_ is cleared again before the test ends.
  lists.members_[TCiselNerionMember::HospSoubory] = &sets;
  EXPECT_EQ(e->GetzasahDlePHS(), "zasah 25/0");
  EXPECT_EQ(e->GetHS_nazev(), "ze seznamu");
  EXPECT_TRUE(e->GetHS_JdeDoSestavDTO());
  lists.members_.clear();
}

TEST_F(StoreyLevel, FlagsForTheChecks) {
  EXPECT_FALSE(e->GetJeHolina());
  e->SetZAL_DRUH("4");
  EXPECT_TRUE(e->GetJeHolina());
  e->SetZAL_DRUH("2");
  EXPECT_FALSE(e->GetJeHolina());

  EXPECT_FALSE(e->GetMusiBytDTO());
  // Reason 6 is enough by itself, with no area or age.
  e->TO_DUVOD = "6";
  EXPECT_TRUE(e->GetMusiBytDTO());
  e->TO_DUVOD = "7";
  e->VEK = 100;
  e->TO_P = 1.0;
  // At age 100 with reason 7 an area of exactly 1.0 does not yet count, but 1.002 does.
  EXPECT_FALSE(e->GetMusiBytDTO());
  e->TO_P = 1.002;
  EXPECT_TRUE(e->GetMusiBytDTO());
  // At age 79 an area as small as 0.002 is enough.
  e->VEK = 79;
  e->TO_P = 0.002;
  EXPECT_TRUE(e->GetMusiBytDTO());
}

TEST_F(StoreyLevel, RemovedRowsAndLazySets) {
  TZalesneni* z = Planting("BK", 100);
  EXPECT_FALSE(e->GetMaSmazany());
  // The storey now carries a stored designation, and deleting a row must leave a trace that
  // GetMaSmazany reports.
  e->Puvodni_oznaceni = "stored";
  e->DeleteZalesneni(z);
  EXPECT_TRUE(e->GetMaSmazany());

  // A storey read from a stream finds its species set among its children.
  TEtaz loaded;
  auto* set = new TDrevinaMN;
  // The set is attached under its class name, as a loaded child would be; the getter must return
  // this object and not create a second set beside it.
  set->SetName("TDrevinaMN");
  loaded.SetNextElement(set);
  EXPECT_EQ(loaded.GetDrevinaMN(), set);
}

}  // namespace

// Reads felling kind and permission from a list of management sets. Without a list, or for a
// number it lacks, the answers are D and allowed.
TEST_F(StoreyLevel, FellingKindAndFellingUnder80FromTheManagementSetList) {
  TManagementSetListDouble sets;
  // Without a list: deductive felling, felling allowed.
  e->HS = 25;
  EXPECT_EQ(e->GetODVOZ_TEZzHS(), "D");
  EXPECT_TRUE(e->CheckHSInCiselnik());

  sets.Install(lhc.get(), lists);
  TManagementSetListRow* row = sets.AddRow(25);
  row->ODVOZ_TEZ = "I";
  row->PovolenaTezbaPod80DleObmyti = "N";
  sets.AddRow(26)->ODVOZ_TEZ = "D";
  EXPECT_EQ(e->GetODVOZ_TEZzHS(), "I");
  // The search leaves the row it found as the list's current row; for an unknown number the
  // current row becomes null.
  EXPECT_EQ(sets.GetAktualniPrvek(), row);
  EXPECT_FALSE(e->CheckHSInCiselnik());
  ModelSwitches().ODVOZ_TEZzHS = true;
  EXPECT_EQ(e->GetPropValue("ODVOZ_TEZ"), "I");

  // A management set missing from the list: no current row.
  e->HS = 99;
  EXPECT_EQ(e->GetODVOZ_TEZzHS(), "D");
  EXPECT_TRUE(e->CheckHSInCiselnik());
  EXPECT_EQ(sets.GetAktualniPrvek(), nullptr);
  // The list is a local object and ends before the fixture does, so its pointer must not stay in
  // the double.
  lists.members_.clear();
}
