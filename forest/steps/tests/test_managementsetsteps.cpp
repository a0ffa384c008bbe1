/*
 * Checks the steps that fill storeys and groups from their management sets: rotation,
 * regeneration, method, felling reason and MZD share. The sets come from a list double installed
 * in the code lists or, in the last test, from a container hung under the unit. A storey's HS
 * picks the row, so HS and the age are set before a step runs. Failed lookups are provoked through
 * a counter in the code-list double, and the reports are matched by the shared responder.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ManagementSetListDouble.h"
#include "codelists/CiselNerion.h"
#include "codelists/ManagementSets.h"
#include "StepTestSupport.h"
#include "steps/DivisionSteps.h"

namespace {

// The MZD share of every management set is 20 %.
class TMzdCodeLists : public TCodeListDouble {
 public:
  void FindMZDDleHS(const std::string&, const std::string&, std::string& species, int32_t& procento) override {
    species = "BK";
    procento = 20;
  }
  // The next `failingLookups` lookups of a code-list member fail.
  int failingLookups = 0;
  TElement* CiselNerionMember(TOwnerEntity& owner, TCiselNerionMember member) override {
    // The counter runs down, so a test can let one group fail and the next one succeed.
    if (failingLookups > 0) {
      --failingLookups;
      throw std::runtime_error("lookup");
    }
    return TCodeListDouble::CiselNerionMember(owner, member);
  }
};

struct ManagementSetSteps : BasicStepTest<TMzdCodeLists> {
  TEtaz* etaz = nullptr;
  TManagementSetListDouble sets;
  void SetUp() override {
    BasicStepTest::SetUp();
    etaz = NewStorey(grp, "1");
  }
  void TearDown() override {
    // The map may point into a container hung under lhc, so it is emptied before the base class
    // takes the fixture down.
    lists.members_.clear();
    BasicStepTest::TearDown();
  }
};

}  // namespace

TEST_F(ManagementSetSteps, RegenerationStartOnTheYearAfterTheDecade) {
  struct Case {
    int32_t before, after;
  };
  // Full decades move on by one year, 80 to 81 and 100 to 101. Other years stay, and so does 0,
  // although it divides by ten.
  for (const Case& c : {Case{0, 0}, Case{80, 81}, Case{81, 81}, Case{100, 101}, Case{85, 85}}) {
    etaz->POC_OBNOVY = c.before;
    UpravPOC_OBNOVYNa1(*odd);
    EXPECT_EQ(etaz->POC_OBNOVY, c.after) << c.before;
  }
}

TEST_F(ManagementSetSteps, FellingReasonUnder80Years) {
  struct Case {
    int32_t vek, pocObnovy;
    double toP;
    const char* before;
    // Empty means that the reason stays as it was before.
    const char* after;
  };
  // A reason is given only under 80 years, with a TO_P above zero and no reason yet (blank, empty
  // or "0"). At 79 years a regeneration start of 70 has passed and gives "6", while 90 is still
  // ahead and gives "4".
  const Case cases[] = {{79, 70, 0.5, " ", "6"}, {79, 90, 0.5, "", "4"},  {79, 90, 0.5, "0", "4"},
                        {80, 90, 0.5, " ", ""},  {79, 90, 0.0, "", ""},   {79, 90, 0.5, "3", "3"}};
  for (const Case& c : cases) {
    etaz->VEK = c.vek;
    etaz->POC_OBNOVY = c.pocObnovy;
    etaz->TO_P = c.toP;
    etaz->TO_DUVOD = c.before;
    OpravDuvodTez0Ml80LetNa4a6(*odd);
    EXPECT_EQ(etaz->TO_DUVOD, *c.after ? c.after : c.before) << c.vek << " " << c.before;
  }
}

TEST_F(ManagementSetSteps, RotationRegenerationAndMethodFromTheList) {
  sets.Install(lhc.get(), lists);
  TManagementSetListRow* row = sets.AddRow(25);
  row->OBMYTI = 110;
  row->OBN_DOBA = 30;
  row->POC_OBNOVY = 90;
  row->HOSP_ZP = 2;
  sets.AddRow(26)->HOSP_ZP = 3;

  etaz->HS = 25;
  etaz->VEK = 60;
  TEtaz* young = NewStorey(grp, "2");
  young->HS = 26;
  young->VEK = 20;
  // A value to be overwritten: the step also carries over an empty rotation.
  young->OBMYTI = 7;
  UpravPocObnObmytObnDleRavlin(*odd);
  EXPECT_EQ(etaz->OBMYTI, 110);
  EXPECT_EQ(etaz->OBN_DOBA, 30);
  EXPECT_EQ(etaz->POC_OBNOVY, 90);
  EXPECT_EQ(young->OBMYTI, 0);  // its row has no rotation

  // The oldest storey's management set gives the method.
  UpravHosp_zp_dleHS(*odd);
  // The storey of 60 years outweighs the one of 20, so set 25 with method 2 wins over set 26 with
  // method 3.
  EXPECT_EQ(grp->HOSP_ZP, 2);
  etaz->HS = 99;
  UpravHosp_zp_dleHS(*odd);
  // A set without a row clears the method. A group without storeys or with a failed lookup keeps
  // its own.
  EXPECT_EQ(grp->HOSP_ZP, 0);

  // A group without storeys keeps its method and says so.
  TPorostniSkupina* empty = NewGroup(por, "2", 1.0);
  empty->HOSP_ZP = 4;
  rtl::test::Responder().Expect(1, "V porostní skupině " + empty->GetCeleOznaceni() +
                                       " neumím nalézt hosp.způsob, etáž=nil");
  UpravHosp_zp_dleHS(*odd);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(empty->HOSP_ZP, 4);
}

TEST_F(ManagementSetSteps, FailedLookupIsReportedAndTheNextGroupGetsItsMethod) {
  sets.Install(lhc.get(), lists);
  sets.AddRow(25)->HOSP_ZP = 2;
  etaz->HS = 25;
  grp->HOSP_ZP = 7;
  TPorostniSkupina* next = NewGroup(por, "2", 1.0);
  NewStorey(next, "1")->HS = 25;
  // The group walked first, grp, uses up the only failure, so the second group's lookup goes
  // through.
  lists.failingLookups = 1;
  rtl::test::Responder().Expect(1, "V etáži " + etaz->GetCeleOznaceni() + " neumím nalézt hosp.způsob");
  UpravHosp_zp_dleHS(*odd);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  EXPECT_EQ(grp->HOSP_ZP, 7);
  EXPECT_EQ(next->HOSP_ZP, 2);
}

TEST_F(ManagementSetSteps, MzdShares) {
  // `etaz` must have an MZD share (over 80 years) and has none.
  etaz->VEK = 90;
  etaz->MZD = -1;
  TEtaz* young = NewStorey(grp, "2");
  young->VEK = 30;
  young->MZD = 15;
  TEtaz* entered = NewStorey(grp, "3");
  entered->VEK = 90;
  entered->MZD = 5;
  entered->SetUklBarva("MZDs", clAqua);

  DoplnChybejiciMZD(*odd);
  // Only this storey is filled: one of the others has a share already, the other is too young to
  // need one.
  EXPECT_EQ(etaz->MZD, 20);
  EXPECT_EQ(entered->MZD, 5);
  EXPECT_EQ(young->MZD, 15);

  // No longer missing, so the next step has to overwrite a share that is there.
  etaz->MZD = 1;
  DoplnMZDBezModrych(*odd);
  EXPECT_EQ(etaz->MZD, 20);
  // The aqua colour protects the 5 here. DoplnMZD below disregards the colour and writes 20.
  EXPECT_EQ(entered->MZD, 5);
  DoplnMZD(*odd);
  EXPECT_EQ(entered->MZD, 20);
  EXPECT_EQ(young->MZD, 15);

  SmazMZD(*odd);
  // Only the share of the storey that need not have one is cleared.
  EXPECT_EQ(young->GetMZDs(), "");
  EXPECT_EQ(etaz->GetMZDs(), "20");
}

// The unit's own code-set container: its management sets are read by their
// published names.
TEST_F(ManagementSetSteps, RowsOfTheCodeSetContainer) {
  auto* container = new TCiselNerion;
  container->SetName("CiselNerion");
  lhc->SetNextElement(container);
  // The lookup double answers with the container's own list, so the steps read the row added
  // below.
  lists.members_[TCiselNerionMember::HospSoubory] = container->GetCisHsMN();
  auto* row = new TCisHs;
  row->CISLO_HS = 25;
  row->HOSP_ZP = 2;
  row->OBMYTI = 110;
  row->OBN_DOBA = 30;
  row->ODVOZ_TEZ = "I";
  row->PovolenaTezbaPod80DleObmyti = "N";
  container->GetCisHsMN()->SetNextElement(row);
  etaz->HS = 25;
  etaz->VEK = 60;
  UpravPocObnObmytObnDleRavlin(*odd);
  UpravHosp_zp_dleHS(*odd);
  EXPECT_EQ(etaz->OBMYTI, 110);
  EXPECT_EQ(etaz->OBN_DOBA, 30);
  EXPECT_EQ(etaz->POC_OBNOVY, 91);
  EXPECT_EQ(grp->HOSP_ZP, 2);
  EXPECT_EQ(etaz->GetODVOZ_TEZzHS(), "I");
  // True means that the set has no row in the container: false for 25, true for 26.
  EXPECT_FALSE(etaz->CheckHSInCiselnik());
  etaz->HS = 26;
  // Without a row the answer falls back to "D".
  EXPECT_EQ(etaz->GetODVOZ_TEZzHS(), "D");
  EXPECT_TRUE(etaz->CheckHSInCiselnik());
}
