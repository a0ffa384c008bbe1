// The stock, share and management-set computations, the intervention
// proposals and the conditional assignment of the named-property view, and
// the query-column classes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "PrezCeleTestSupport.h"
#include "codelists/ManagementSetSettings.h"
#include "codelists/ManagementSets.h"
#include "db/Value.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/Colors.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "scripting/Syntax.h"
#include "framework/NerionClasses.h"
#include "unit/KolonkaDotazu.h"
#include "unit/LesniCelek.h"

namespace {

// The code-list services with the regeneration-felling share of a storey;
// BK answers as a species whose coefficient sets are all unknown.
class TPcComputationServices : public TCodeListDouble {
 public:
  // Percentage returned for every storey whatever the arguments; a test sets it before running the
  // proposal.
  int32_t ProcHs = 0;
  int32_t CalcProcentoTODleObmObn(int32_t, int32_t, int32_t) override { return ProcHs; }
  // An empty optional means that no site class can be computed, while 0 is a computed result that
  // callers may store. The tests depend on this difference.
  std::optional<int32_t> FindBonAForVekVyska(const std::string& a, int32_t, int32_t, double& diff) override {
    if (a != "BK") return 0;
    diff = 0;
    return std::nullopt;
  }
  TTreeVolumesKnown CalcTreeVolumes(const std::string& a, double& volUnder, double& volOver, double, double,
                                    double& stockUnder, double& stockOver) override {
    // The outputs are cleared before the early return, so BK yields zeros as well; only the two
    // false marks tell the caller not to use them.
    volUnder = volOver = stockUnder = stockOver = 0;
    if (a == "BK") return {false, false};
    return {};
  }
  std::optional<double> CalcTableBasalArea(const std::string& a, double, double) override {
    if (a == "BK") return std::nullopt;
    return 0.0;
  }
};

// Every test starts with one group of area 2.5 and one storey without species rows; tests add the
// rows and rules they need.
struct PcComputations : PrezCele {
  TPcComputationServices services;
  TPorostniSkupina* group = nullptr;
  TEtaz* storey = nullptr;

  void SetUp() override {
    // The base set-up has to come first, since the lists copied below and the stand that receives
    // the group come from it.
    PrezCele::SetUp();
    services.members_ = lists.members_;
    group = AddGroup(" 1a");
    // Several tests divide by this area, so their expected numbers change with it.
    group->SetPlocha(2.5);
    storey = AddStorey(group, " 1 ");
    storey->CreateVlastnosti();
    ModelSwitches().PocitatHSdleRavlinPostaru = false;
  }
  void RunAction(const std::string& action) {
    auto view = CreatePrezCele(lhc);
    const TPropInfo* prop = TLHCPrezCele::StaticClass().FindProp(action);
    // A failed ASSERT leaves only this helper, so the test then continues with unchanged values.
    ASSERT_TRUE(prop && prop->Set && !prop->Get) << action;
    prop->Set(*view, rtl::PropValue(int64_t{1}));
  }
  // The management set of the rules fails without tables: stored, not shown.
  void RunHospSoub() {
    storey->ChybaHSDlePhs = "ZAPIS CHYBU";
    RunAction("VypoctiHospSoub");
  }
  // Unlike plain AddSpecies, this also creates the property list, so tests can colour the row's
  // fields at once.
  TDrevina* Species(const std::string& zkr, int32_t zast) {
    TDrevina* row = AddSpecies(storey, zkr, zast);
    row->CreateVlastnosti();
    return row;
  }
  TSpecPodHSPhs* HsRule(const std::string& condition, const std::string& hs, const std::string& minShare) {
    // The name is built from the current count, so rules get distinct names R0, R1 and so on,
    // starting again at R0 once the list is emptied.
    auto* rule = Add<TSpecPodHSPhs>(ciselNerion->GetSpecPodHSPhsMN(), "R" + std::to_string(ciselNerion->GetSpecPodHSPhsMN()->GetPocetPrvku()));
    rule->PodminHS = condition;
    rule->UrciHS = hs;
    rule->MinZastoupHS = minShare;
    return rule;
  }
  TProbirkaPhs* ThinningRule(const std::string& species, const std::string& condition, int32_t percent) {
    auto* rule = Add<TProbirkaPhs>(ciselNerion->GetProbirkaPhsMN(), "T" + std::to_string(ciselNerion->GetProbirkaPhsMN()->GetPocetPrvku()));
    rule->Drevina = species;
    rule->Podminka = condition;
    // Every entry gets the same percentage, so the result does not depend on which one the
    // proposal picks.
    for (int32_t& p : rule->ProcTV) p = percent;
    return rule;
  }
};

}  // namespace

TEST_F(PcComputations, SiteClassChangesOnlyWhatDiffers) {
  // The default services compute site class 0.
  TDrevina* row = Species("SM", 100);
  // The stored and the computed class are both 0, so nothing is written and the row must not count
  // as edited.
  RunAction("VypoctiBonA");
  EXPECT_EQ(row->BON_A, 0);
  EXPECT_FALSE(row->BylEditovan);

  row->BON_A = 28;
  RunAction("VypoctiBonA");
  EXPECT_EQ(row->BON_A, 0);
  EXPECT_TRUE(row->BylEditovan);

  auto& r = rtl::test::Responder();
  row->BON_A = 28;
  row->BylEditovan = false;
  // Aqua marks a value entered by hand, which the asking variants may replace only after a Yes.
  row->SetUklBarva("BON_A", clAqua);
  r.Expect(rtl::mrNo, "Mám u dřeviny SMznovu vypočítat bonitu, přestože byla zadána ručně?");
  RunAction("ZeptejSeAVypoctiVsechnyBonAvEtazi");
  EXPECT_EQ(row->BON_A, 28);
  EXPECT_FALSE(row->BylEditovan);
  r.Expect(rtl::mrYes, "znovu vypočítat bonitu");
  RunAction("ZeptejSeAVypoctiBonA");
  EXPECT_EQ(row->BON_A, 0);
  // After a Yes the mark is gone: the value is now a computed one and the field turns white.
  EXPECT_EQ(row->GetUklBarva("BON_A"), clWhite);
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PcComputations, ValuesThatCannotBeComputedStay) {
  // BK's site class and stocks cannot be computed; SM's can (0 here).
  TDrevina* beech = Species("BK", 50);
  TDrevina* spruce = Species("SM", 50);
  for (TDrevina* row : {beech, spruce}) {
    row->BON_A = 28;
    // The non-zero starting values let the test tell a value left alone (BK) from one recomputed
    // to 0 (SM).
    row->ZPZADZAS = "0";
    row->SetUklBarva("ZAST", clAqua);  // stocks by shares
    row->ZAS_TAB_HA = 300;
    row->DR_ZAS_HA = 150;
    row->DR_ZAS_CEL = 375;
    row->BylEditovan = false;
  }
  storey->VEK = 60;
  RunAction("VypoctiBonA");  // the current row: the storey's first
  EXPECT_EQ(beech->BON_A, 28);
  EXPECT_FALSE(beech->BylEditovan);
  // An entered site class is not asked about when it cannot be computed.
  beech->SetUklBarva("BON_A", clAqua);
  // No answer is prepared, as neither row leads to a question: BK cannot be computed and SM's
  // class is not marked as entered by hand.
  RunAction("ZeptejSeAVypoctiVsechnyBonAvEtazi");
  EXPECT_EQ(beech->BON_A, 28);
  EXPECT_EQ(beech->GetUklBarva("BON_A"), clAqua);
  EXPECT_EQ(spruce->BON_A, 0);

  // A conditional assignment that runs a computation leaves what it cannot
  // compute.
  auto view = CreatePrezCele(lhc);
  // The target of a conditional assignment may be an action, and assigning to it runs the
  // computation.
  view->NastavDlePodminky("", "VypoctiVsechnyZasobyvEtazi", "1");
  EXPECT_EQ(beech->ZAS_TAB_HA, 300);
  EXPECT_EQ(beech->DR_ZAS_HA, 150);
  EXPECT_EQ(beech->DR_ZAS_CEL, 375);
  EXPECT_FALSE(beech->BylEditovan);
  EXPECT_EQ(spruce->ZAS_TAB_HA, 0);
  EXPECT_EQ(spruce->DR_ZAS_HA, 0);
  EXPECT_EQ(spruce->DR_ZAS_CEL, 0);
}

TEST_F(PcComputations, ThinningFromTheEnteredVolume) {
  TDrevina* row = Species("SM", 100);
  row->DR_ZAS_CEL = 400;
  row->DR_TV = 100;
  row->SetUklBarva("DR_TV", clAqua);
  // Volume per hectare is 100 / TV_P: 50 for 2.0 and 125 for 0.8. An area up to and including
  // 0.001 gives 0 instead of a huge quotient. The percentage, 100 of 400, is 25 whatever the area.
  struct Case { double tvP; int32_t perHa; } cases[] = {{0.0005, 0}, {0.001, 0}, {2.0, 50}, {0.8, 125}};
  for (const Case& c : cases) {
    storey->TV_P = c.tvP;
    // Preset to -1 so that an expected 0 proves a write.
    row->N_ObjemHaTV = -1;
    RunAction("DopoctiTVHa_Proc");
    EXPECT_EQ(row->N_ObjemHaTV, c.perHa) << c.tvP;
    EXPECT_EQ(row->N_ProcentoTV, 25);
  }
  EXPECT_EQ(row->GetUklBarva("N_ProcentoTV"), kColourDefault);

  // From the volume per hectare: 125 x 0.5 = 62.5 goes to the even 62.
  row->SetUklBarva("DR_TV", kColourDefault);
  row->SetUklBarva("N_ObjemHaTV", clAqua);
  // The percentage is now taken from the stock per hectare; with that at zero it becomes 0 instead
  // of a division by zero.
  row->DR_ZAS_HA = 0;
  storey->TV_P = 0.5;
  RunAction("DopoctiDRTV_Proc");
  EXPECT_EQ(row->DR_TV, 62);
  EXPECT_EQ(row->N_ProcentoTV, 0);
}

TEST_F(PcComputations, PlantingShareNeedsThePlantingArea) {
  auto* planting = Add<TZalesneni>(storey->GetZalesneniMN(), "Z1");
  // Without a planting area the share has no divisor, so the action throws and leaves both the
  // value and the edit flag alone.
  planting->ZAL_P = 0;
  planting->ZAL_DR_P = 10;
  EXPECT_THROW(RunAction("DopoctiZAL_DR_P"), Exception);
  EXPECT_EQ(planting->ZAL_DR_P, 10);
  EXPECT_FALSE(planting->BylEditovan);

  // The planted 0.5 is a quarter of the storey's planting area of 2, hence 25.
  planting->ZAL_P = 0.5;
  storey->PlochaZalesneniEtaze = 2;
  RunAction("DopoctiZAL_DR_P");
  EXPECT_EQ(planting->ZAL_DR_P, 25);
  EXPECT_TRUE(planting->BylEditovan);
}

TEST_F(PcComputations, ManagementSetFromTheShares) {
  // The total is the sum of ZAST over the species that meet the condition: SM alone gives 60, BK
  // alone 40. A minimum must lie strictly below its total, so 60 against 60 does not qualify
  // directly.
  struct Case { const char* condition; const char* minShare; int32_t total; int32_t hs; } cases[] = {
      {"ZAST > 50", "50", 60, 11},  // 50 below 60
      {"ZAST > 50", "60", 60, 11},  // none below: the largest total, 60, is at least 50
      {"ZAST < 50", "50", 40, 0},   // none below and the largest total under 50
  };
  Species("SM", 60);
  Species("BK", 40);
  for (const Case& c : cases) {
    // The rules of the previous case must go, or their totals would take part in the choice.
    ciselNerion->GetSpecPodHSPhsMN()->VymazVse();
    TSpecPodHSPhs* rule = HsRule(c.condition, "HS 11", c.minShare);
    // No species meets this rule, so its total is 0; its minimum of 0 is not below that, and 99 is
    // never chosen.
    HsRule("ZAST > 90", "99", "0");
    storey->HS = 0;
    storey->BylEditovan = false;
    RunHospSoub();
    EXPECT_EQ(rule->ZastoupHS, c.total) << c.condition << c.minShare;
    EXPECT_EQ(storey->HS, c.hs) << c.condition << c.minShare;
    EXPECT_EQ(storey->BylEditovan, c.hs != 0) << c.condition << c.minShare;
  }
}

// One matching damage row is enough for a species and further ones add nothing. SM matches by 7
// only and counts 60, BK by both rows and counts 30 once; together 90, above the minimum of 80.
TEST_F(PcComputations, ManagementSetCountsADamagedSpeciesOnce) {
  TDrevina* spruce = Species("SM", 60);
  AddDamage(spruce, 3, 10);
  AddDamage(spruce, 7, 10);
  TDrevina* beech = Species("BK", 30);
  AddDamage(beech, 7, 10);
  AddDamage(beech, 8, 10);
  Species("JD", 10);  // no damage row: the condition reads 0
  TSpecPodHSPhs* rule = HsRule("POSKOZ_D > 5", "21", "80");
  RunHospSoub();
  EXPECT_EQ(rule->ZastoupHS, 90);
  EXPECT_EQ(storey->HS, 21);
}

TEST_F(PcComputations, ManagementSetEnteredByHandIsKeptOnNo) {
  auto& r = rtl::test::Responder();
  Species("SM", 60);
  HsRule("ZAST > 50", "11", "50");
  storey->HS = 22;
  storey->SetUklBarva("HS", clAqua);
  r.Expect(rtl::mrNo, "Ma se soubor 22 přepsat na 11?");
  RunHospSoub();
  // The No keeps 22 and its aqua colour, which is why the next run asks again.
  EXPECT_EQ(storey->HS, 22);
  EXPECT_TRUE(storey->BylEditovan);
  // An ASSERT, because the next line indexes the first request.
  ASSERT_EQ(r.Requests.size(), 1u);
  EXPECT_EQ(r.Requests[0].Caption, "Dotaz na změnu hospodářského souboru.");

  r.Expect(rtl::mrYes, "Hospodářský soubor 22 byl zadán ručně, ale dle Ravlin zde má být soubor 11.");
  RunHospSoub();
  EXPECT_EQ(storey->HS, 11);
  // After a Yes the field is yellow rather than aqua, so it no longer passes for a value entered
  // by hand.
  EXPECT_EQ(storey->GetUklBarva("HS"), clYellow);
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PcComputations, ManagementSetConditionErrors) {
  auto& r = rtl::test::Responder();
  storey->VEK = 20;
  HsRule("VEK +", "5", "0");
  HsRule("VEK > 10", "7", "0");
  r.Expect(rtl::mrOk, "chyba v podmínce VEK +");
  RunHospSoub();  // without species rows: reported, the next rule decides
  EXPECT_EQ(storey->HS, 7);
  EXPECT_TRUE(r.AllAnswered());

  Species("SM", 100);
  storey->HS = 3;
  // The outcome of the same faulty rule depends on the species rows: with one present the error
  // leaves the action, and the 3 is neither replaced nor cleared.
  EXPECT_ANY_THROW(RunHospSoub());  // with species rows the error stops the action
  EXPECT_EQ(storey->HS, 3);
}

// Conditions of the management set's rows come from its folder: nested too
// deep or naming more than a property of the view, they are syntax errors.
TEST_F(PcComputations, ManagementSetConditionsNameViewPropertiesAndNestBounded) {
  auto& r = rtl::test::Responder();
  // Deep enough to trip the nesting limit, whereas the three levels of the last rule below are
  // accepted.
  const std::string deep = std::string(32000, '(') + "VEK" + std::string(32000, ')');
  storey->VEK = 20;
  HsRule(deep, "5", "0");
  HsRule("WORLD.ObjectModel.Count > 0", "6", "0");
  HsRule("LHC\\ODD > 0", "8", "0");
  HsRule("(((VEK))) > 10", "7", "0");
  // One message is expected for each refused rule, in the order of the rules, before the fourth
  // sets 7.
  r.Expect(rtl::mrOk, "chyba v podmínce ((((");
  r.Expect(rtl::mrOk, "chyba v podmínce WORLD.ObjectModel.Count");
  r.Expect(rtl::mrOk, "chyba v podmínce LHC");
  RunHospSoub();
  EXPECT_EQ(storey->HS, 7);
  EXPECT_TRUE(r.AllAnswered());

  TDrevina* spruce = Species("SM", 100);
  // The thinning proposal starts from the current species row, so one is selected first.
  storey->GetDrevinaMN()->SetAktualniPrvek(spruce);
  ciselNerion->GetSpecPodHSPhsMN()->VymazVse();
  ThinningRule("SM", deep, 10);
  // Written as try and catch because the message is compared too; the ADD_FAILURE reports the case
  // in which nothing is thrown.
  try {
    RunAction("NavrhniTVPuv");
    ADD_FAILURE() << "the thinning table's condition passed";
  } catch (const SyntaxExcept& e) {
    EXPECT_STREQ(e.what(), "Vyraz je prilis vnoreny");
  }
}

TEST_F(PcComputations, StockingAndMzdLeftAlone) {
  auto& r = rtl::test::Responder();
  // With this value in the stand no stocking is computed, so 3 stays although the species has
  // stock.
  por->Vyb_Les = "A";
  storey->ZAKM = 3;
  Species("SM", 100)->DR_ZAS_CEL = 500;
  RunAction("VypoctiZakmeneni");
  EXPECT_EQ(storey->ZAKM, 3);
  EXPECT_FALSE(storey->BylEditovan);

  storey->MZD = 30;
  // The colour is kept under "MZDs" although the value itself is in MZD.
  storey->SetUklBarva("MZDs", clAqua);
  r.Expect(rtl::mrNo, "V etáži už je MZD zadáno ručně.");
  RunAction("DoplnMZD");
  EXPECT_EQ(storey->MZD, 30);
  EXPECT_FALSE(storey->BylEditovan);
  EXPECT_EQ(storey->GetUklBarva("MZDs"), clAqua);
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PcComputations, RotationDataFromTheManagementSetList) {
  auto* set = Add<TCisHs>(ciselNerion->GetCisHsMN(), "HS11");
  set->CISLO_HS = 11;
  set->OBMYTI = 100;
  set->OBN_DOBA = 20;
  set->HOSP_ZP = 3;
  // A second set is added so that the last check can show the lookup moved the list to HS11.
  Add<TCisHs>(ciselNerion->GetCisHsMN(), "HS12")->CISLO_HS = 12;
  storey->HS = 11;
  RunAction("VypoctiObmytiObnDobu");
  RunAction("VypoctiHOSP_ZP");
  EXPECT_EQ(storey->OBMYTI, 100);
  EXPECT_EQ(storey->OBN_DOBA, 20);
  // The expected start fits 100 - 20 / 2 + 1 = 91, the rotation less half the regeneration period,
  // plus one.
  EXPECT_EQ(storey->POC_OBNOVY, 91);
  EXPECT_EQ(group->HOSP_ZP, 3);
  EXPECT_EQ(ciselNerion->GetCisHsMN()->GetAktualniPrvek(), set);

  // An unknown set does not leave the old data standing: the rotation values drop to 0 and HOSP_ZP
  // to 1.
  storey->HS = 13;  // no such set
  RunAction("VypoctiObmytiObnDobu");
  RunAction("VypoctiHOSP_ZP");
  EXPECT_EQ(storey->OBMYTI, 0);
  EXPECT_EQ(storey->POC_OBNOVY, 0);
  EXPECT_EQ(group->HOSP_ZP, 1);
  EXPECT_TRUE(storey->BylEditovan);
}

TEST_F(PcComputations, StoreyThinningUrgencyByAge) {
  storey->ETAZ_PS = 1.5;
  // The urgency changes between 40 and 41, so 40 still belongs to the younger side. The whole
  // storey area of 1.5 becomes the thinning area either way.
  for (auto [age, urgency] : {std::pair{40, "1"}, std::pair{41, "0"}}) {
    storey->VEK = age;
    RunAction("NavrhniTVJenPlochu");
    EXPECT_EQ(storey->TV_NAL, urgency) << age;
    EXPECT_DOUBLE_EQ(storey->TV_P, 1.5);
    EXPECT_EQ(storey->TV_POC, 1);
    EXPECT_TRUE(storey->BylEditovan);
  }
}

TEST_F(PcComputations, ThinningByTheTable) {
  storey->VEK = 50;
  storey->ETAZ_PS = 2;
  TDrevina* spruce = Species("SM", 90);
  spruce->DR_ZAS_CEL = 300;
  spruce->DR_ZAS_HA = 150;
  TDrevina* acer = Species("AK", 10);
  acer->DR_ZAS_CEL = 50;
  // Both rows apply to both species, and the later one wins. The blank after the comma in the
  // second list does not hinder the match.
  ThinningRule("SM,AK", "", 10);
  ThinningRule("SM, AK", " vz dy ", 20);
  storey->GetDrevinaMN()->SetAktualniPrvek(spruce);

  RunAction("NavrhniTVPuv");  // the second row stands; sparing admixtures is off
  EXPECT_EQ(spruce->N_ProcentoTV, 20);
  // 20 percent of the total stock of 300 is 60, and of the 150 per hectare it is 30.
  EXPECT_EQ(spruce->DR_TV, 60);
  EXPECT_EQ(spruce->N_ObjemHaTV, 30);
  EXPECT_EQ(acer->N_ProcentoTV, 20);
  EXPECT_EQ(spruce->GetUklBarva("DR_TV"), kColourDefault);
  EXPECT_EQ(storey->TV_NAL, "0");
  // The proposal goes through all rows of the storey and must then return to the row that was
  // current.
  EXPECT_EQ(storey->GetDrevinaMN()->GetAktualniPrvek(), spruce);

  RunAction("NavrhniKubikyTVTabulVynechModre");  // the admixture doubled whatever the option
  // The admixture's 20 percent is doubled to 40, which takes 20 of its stock of 50.
  EXPECT_EQ(acer->N_ProcentoTV, 40);
  EXPECT_EQ(acer->DR_TV, 20);

  spruce->N_ProcentoTV = 15;
  spruce->SetUklBarva("N_ProcentoTV", clAqua);
  RunAction("NavrhniKubikyTVTabulVynechModre");  // hand-entered percentage kept, volumes follow it
  EXPECT_EQ(spruce->N_ProcentoTV, 15);
  // Recomputed from the kept 15 percent: 300 x 0.15 = 45.
  EXPECT_EQ(spruce->DR_TV, 45);
  EXPECT_EQ(spruce->N_ObjemHaTV, 22);  // 22.5 to the even 22
  EXPECT_EQ(spruce->GetUklBarva("N_ProcentoTV"), clAqua);
}

TEST_F(PcComputations, ThinningTableAdmixturesWhenSparing) {
  ModelSwitches().ZasetrovatHodnotnePrimesy = true;
  storey->VEK = 50;
  TDrevina* spruce = Species("SM", 20);
  TDrevina* acer = Species("AK", 10);
  ThinningRule("SM,AK", "VEK > 40", 70);
  RunAction("NavrhniTVPuv");
  // 70 / 3 is 23.3, stored as 23; for the other species 2 x 70 = 140 is cut to 100.
  EXPECT_EQ(spruce->N_ProcentoTV, 23);  // divided by three
  EXPECT_EQ(acer->N_ProcentoTV, 100);   // doubled, at most 100
}

TEST_F(PcComputations, RegenerationFelling) {
  services.ProcHs = 25;
  storey->ETAZ_PS = 2.5;
  TDrevina* row = Species("SM", 100);
  row->DR_ZAS_CEL = 500;
  RunAction("NavrhniTO");
  // 25 percent of 2.5 is 0.625, stored as 0.62. The felling volume below uses this rounded area,
  // otherwise it would be 125 instead of 124.
  EXPECT_DOUBLE_EQ(storey->TO_P, 0.62);
  EXPECT_EQ(storey->TO_NAL, "0");
  EXPECT_EQ(storey->TO_ZPUSOB, "2");
  EXPECT_EQ(row->DR_TO, 124);  // 500 x 0.62 / 2.5
  EXPECT_TRUE(row->BylEditovan);

  group->SetPlocha(0);
  // Cleared so that a value written before the exception would show up.
  storey->TO_NAL.clear();
  EXPECT_THROW(RunAction("NavrhniTO"), Exception);
  EXPECT_EQ(storey->TO_NAL, "");
}

TEST_F(PcComputations, ProposalByTheManagementSet) {
  auto* set = Add<TCisHs>(ciselNerion->GetCisHsMN(), "HS11");
  set->CISLO_HS = 11;
  // The ages used below lie on each side of these two numbers: 3 under both, 10 between them, 40
  // above both.
  set->POC_PROR = 5;
  set->POC_PROB = 30;
  storey->HS = 11;
  storey->ETAZ_PS = 1.2;
  storey->VEK = 3;  // "o": nothing
  RunAction("NavrhniZasahDlePHS");
  EXPECT_FALSE(storey->BylEditovan);
  EXPECT_EQ(storey->PRO_POC, 0);
  EXPECT_EQ(storey->TV_POC, 0);
  storey->VEK = 10;  // "p1"
  RunAction("NavrhniZasahDlePHS");
  EXPECT_EQ(storey->PRO_NAL, "1");
  // The cleaning area is the storey's whole area, and a cleaning proposal leaves the thinning
  // count at 0.
  EXPECT_DOUBLE_EQ(storey->PRO_P, 1.2);
  EXPECT_EQ(storey->TV_POC, 0);
  storey->VEK = 40;  // "v10"
  RunAction("NavrhniZasahDlePHS");
  EXPECT_EQ(storey->TV_POC, 1);
  EXPECT_EQ(storey->TV_NAL, "1");
}

TEST_F(PcComputations, ProposalsThatChangeNothing) {
  auto& r = rtl::test::Responder();
  storey->PlochaZalesneniEtaze = 1;
  RunAction("NavrhniZalesneni");
  EXPECT_EQ(storey->GetZalesneniMN()->GetPocetPrvku(), 0);
  EXPECT_FALSE(storey->BylEditovan);

  storey->PlochaZalesneniEtaze = 0;
  RunAction("ZeptejZrusZasahy");  // no intervention: nothing asked
  EXPECT_TRUE(r.Shown.empty());

  // A thinning area alone counts as an intervention, so now the question comes, and No keeps it.
  storey->TV_P = 1;
  r.Expect(rtl::mrNo, "V etáži už je hospodářský zásah.");
  RunAction("ZeptejZrusZasahy");
  EXPECT_DOUBLE_EQ(storey->TV_P, 1);
  EXPECT_TRUE(r.AllAnswered());
}

TEST_F(PcComputations, ConditionalAssignmentVisitsEveryDeepestElement) {
  AddGroup(" 2a");  // a second group without storeys
  // With its storeys gone the group itself is the deepest element, so the assignment has to visit
  // groups directly.
  group->GetEtazMN()->VymazVse();
  auto view = CreatePrezCele(lhc);
  // Neither this false condition nor the true one without a target property may write anything, so
  // the area stays 2.5.
  view->NastavDlePodminky("Vyberny_LES > 0", "PSK_P", "9");
  view->NastavDlePodminky("Vyberny_LES < 1", "", "9");
  EXPECT_DOUBLE_EQ(group->GetPlocha(), 2.5);
  // Each group current in turn: PSK_P of both written.
  view->NastavDlePodminky("Vyberny_LES < 1", "PSK_P", "3");
  for (TElement* e : por->GetPorostniSkupinaMN()->Prvky())
    EXPECT_DOUBLE_EQ(static_cast<TPorostniSkupina*>(e)->GetPlocha(), 3);
}

TEST(KolonkaDotazu, TypeKindNamesAndExport) {
  TKolonkaDotazu column;
  EXPECT_EQ(column.GetPropValue("TypeKind_nazev"), "Unknown");
  column.SetPropValue("TypeKind_nazev", "Float");
  EXPECT_EQ(column.TypeKind, 4);
  // Type names are matched without regard to case, and both spellings lead to 4.
  column.SetPropValue("TypeKind_nazev", "float");
  EXPECT_EQ(column.TypeKind, 4);
  // A number outside the known names reads as an empty text, not as "Unknown", which is the name
  // of the initial value.
  column.TypeKind = 18;
  EXPECT_EQ(column.GetTypeKind_nazev(), "");
  // Only "ano", trimmed and in either case, turns the export on; other input, the empty text
  // included, is stored as "NE".
  for (auto [in, out] : {std::pair{" ano ", "ANO"}, std::pair{"x", "NE"}, std::pair{"", "NE"}}) {
    column.SetPropValue("Exportovat", in);
    EXPECT_EQ(column.Exportovat, out) << in;
  }
  // The classes can be found by name only after they are registered.
  RegisterForestUnitClasses();
  EXPECT_EQ(FindElementClass("TKolonkaDotazu"), &TKolonkaDotazu::StaticClass());
  EXPECT_EQ(FindElementClass("TKolonkaDotazuMN"), &TKolonkaDotazuMN::StaticClass());
  TKolonkaDotazuMN columns;
  EXPECT_EQ(columns.PredponaName, "KOL_DOT");
  EXPECT_EQ(&columns.ElementClass(), &TKolonkaDotazu::StaticClass());
}
