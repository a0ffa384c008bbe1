// The selection filters, the owners' areas and the MZD selection.
#include <gtest/gtest.h>

#include <memory>

#include "codelists/ParkDirective.h"
#include "db/Table.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Exception.h"
#include "steps/SelectionFilters.h"
#include "StepTestSupport.h"

namespace {

using SelectionTest = BasicStepTest<TCodeListDouble>;

// The stored designation may hold blanks, which are taken out so that tests can compare plain
// numbers. The order is that of the stand's list.
std::vector<std::string> Groups(TPorost* stand) {
  std::vector<std::string> out;
  for (TElement* e : stand->GetPorostniSkupinaMN()->Prvky()) out.push_back(RemoveSpaces(static_cast<TPorostniSkupina*>(e)->PSK));
  return out;
}

}  // namespace

// The filters free the elements they turn down, so each call works on what the calls before it
// left. New groups are added in between to give the next filter something to choose from.
TEST_F(SelectionTest, AreaElementFiltersKeepByIndex) {
  TPorostniSkupina* evl = NewGroup(por, "2", 1.0);
  evl->SetEVL_KOD("101$102");
  evl->SetCISLO_TEL_Lom("12/3");
  auto* bzl = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  bzl->SetEVL_KOD("7");
  // Kind in lower case with a blank, any code: the elements with an EVL code.
  VyberDleOchrany(*odd, "evl ", "*");
  // Group 1 has no EVL code and goes, while the bare land with code 7 stays.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"2"});
  EXPECT_EQ(por->GetBezlesiMN()->GetCount(), 1);
  // An empty land-register text keeps the elements without numbers.
  NewGroup(por, "3", 1.0);
  VyberDleCislaTel(*odd, "");
  // Group 2 has the number 12/3 and goes. An empty text thus asks for elements without numbers,
  // whereas "*" turns the filter off.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"3"});
  EXPECT_EQ(por->GetBezlesiMN()->GetCount(), 1);
  VyberDleCislaTel(*odd, " * ");  // no filtering
  EXPECT_EQ(por->GetBezlesiMN()->GetCount(), 1);
  // A code and zone.
  TPorostniSkupina* chko = NewGroup(por, "4", 1.0);
  chko->CHKO_KOD = 7;
  chko->CHKO_Z_KOD = 2;
  // "*" as the kind turns the filter off even though a code is given.
  VyberDleOchrany(*odd, "*", "5");  // no filtering
  EXPECT_EQ(Groups(por).size(), 2u);
  VyberDleZonyOchrany(*odd, "chko", "2");
  // Group 3 and the bare land have no CHKO zone and go.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"4"});
  EXPECT_EQ(por->GetBezlesiMN()->GetCount(), 0);

  chko->KAT_PAR_KOD = 11;
  VyberDlePOT_VLAST(*odd, " 11");
  EXPECT_EQ(Groups(por).size(), 1u);
  // A text that is no number throws, and the group is still there afterwards.
  EXPECT_THROW(VyberDlePOT_VLAST(*odd, "1a"), EConvertError);
  EXPECT_EQ(Groups(por).size(), 1u);
  chko->KU_KOD = 612345;
  // One more than the group's code, so the last group goes.
  VyberDleKU(*odd, 612346);
  EXPECT_TRUE(Groups(por).empty());
}

TEST_F(SelectionTest, ExtractionKindKeepsGroupsWithoutStoreys) {
  TPorostniSkupina* inductive = NewGroup(por, "2", 1.0);
  inductive->PR_KOD = 4;  // a reserve: inductive extraction
  NewStorey(inductive, "1");
  NewStorey(grp, "1");
  NewGroup(por, "3", 1.0);  // no storeys
  VyberDleOdvozuTezby(*odd, "jiný");  // neither word: no filtering
  EXPECT_EQ(Groups(por).size(), 3u);
  VyberDleOdvozuTezby(*odd, "deduktivní");
  // Group 2 goes as inductive. Group 3 has no storeys to judge by and stays under either word.
  EXPECT_EQ(Groups(por), (std::vector<std::string>{"1", "3"}));
  VyberDleOdvozuTezby(*odd, "induktivní");
  // Group 2 was freed by the call before, so it cannot come back here, and group 1 goes as
  // deductive.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"3"});
}

TEST_F(SelectionTest, StandFiltersAndEmptyParts) {
  por->MAJ_KOD = " 12 ";
  por->MAJ_DRUH = 3;
  por->SetORG_UROVEN1("5");
  auto* other = Add<TPorost>(dil->GetPorostMN(), "b");
  other->POR = "b";
  other->MAJ_KOD = "13";
  NewGroup(other, "1", 1.0);
  TDilec* second = Add<TDilec>(odd->GetDilecMN(), "2");
  second->DIL = "2";
  auto* lonely = Add<TPorost>(second->GetPorostMN(), "a");
  lonely->MAJ_KOD = "13";
  NewGroup(lonely, "1", 1.0);

  VyberDleMAJ_DRUH(*odd, "x");  // no digits: no filtering
  VyberDleMAJ_KOD(*odd, "  ");
  VyberDleORG_UROVEN(*odd, "*", "*", "*");
  EXPECT_EQ(dil->GetPorostMN()->GetCount(), 2);
  // Only the digits of the text count, and the blanks around the stand's " 12 " do not matter.
  VyberDleMAJ_KOD(*odd, "kód 12");
  EXPECT_EQ(dil->GetPorostMN()->GetCount(), 1);
  // The filter frees stands but leaves the emptied compartment, which SmazPrazdne removes later.
  EXPECT_EQ(second->GetPorostMN()->GetCount(), 0);
  VyberDleORG_UROVEN(*odd, "5", "*", "*");
  VyberDleMAJ_DRUH(*odd, "3");
  EXPECT_EQ(dil->GetPorostMN()->GetCount(), 1);
  // A compartment left without stands goes; so does a stand without elements.
  SmazPrazdne(*odd);
  EXPECT_EQ(odd->GetDilecMN()->GetCount(), 1);
  por->GetPorostniSkupinaMN()->VymazVse();
  // One call is enough for both levels: the stand without elements goes, and then the compartment
  // it leaves empty.
  SmazPrazdne(*odd);
  EXPECT_EQ(odd->GetDilecMN()->GetCount(), 0);
}

TEST_F(SelectionTest, OwnerSizeOverTwoDivisions) {
  rtl::TScriptedResponder messages;
  rtl::SetUserInteraction(&messages);
  por->MAJ_KOD = "7";  // 2 ha here
  // The unit holds one division at a time: the second stands alone.
  std::unique_ptr<TOddeleni> odd2(new TOddeleni);
  auto* stand2 = Add<TPorost>(Add<TDilec>(odd2->GetDilecMN(), "1")->GetPorostMN(), "a");
  stand2->MAJ_KOD = "7";
  NewGroup(stand2, "1", 1.0);  // and 1 ha there: exactly 3 ha
  auto* unknown = Add<TPorost>(dil->GetPorostMN(), "b");
  unknown->POR = "b";
  unknown->MAJ_KOD = "99";
  NewGroup(unknown, "1", 5.0);
  TKodPlochaMN owners;
  // The areas add up in owners over both calls, 2 ha + 1 ha for owner 7, so the set must not be
  // emptied in between.
  SectiPlochyMajitelu(*odd, owners);
  SectiPlochyMajitelu(*odd2, owners);
  owners.SetJmenoAktualnihoPrvku("7");
  // The current element is null when the set has no such name, hence the check before it is used.
  ASSERT_NE(owners.GetAktualniPrvek(), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<TKodPlocha*>(owners.GetAktualniPrvek())->Plocha, 3.0);
  owners.SetJmenoAktualnihoPrvku("99");
  owners.FreeElement(owners.GetAktualniPrvek());  // an owner the set does not know

  // Exactly 3 ha still counts as "Pod3ha", so owner 7 stays, and the stand of the unknown owner is
  // not freed either.
  VyberDleVelikostiMajetku(*odd, "Pod3ha", owners);
  EXPECT_EQ(dil->GetPorostMN()->GetCount(), 2);
  VyberDleVelikostiMajetku(*odd, "Nad3ha", owners);
  // The stand of owner 7 goes; the unknown owner's stand stays after its message.
  ASSERT_EQ(dil->GetPorostMN()->GetCount(), 1);
  EXPECT_EQ(static_cast<TPorost*>(dil->GetPorostMN()->Prvky()[0])->MAJ_KOD, "99");
  ASSERT_FALSE(messages.Shown.empty());
  EXPECT_NE(messages.Shown.back().find(" nenalezen majitel"), std::string::npos);
  // messages ends with this test, so the shared responder is put back for the tests that follow.
  rtl::SetUserInteraction(&rtl::test::Responder());
}

TEST(MzdTables, GroupsRequiredSharesAndSpecies) {
  struct Case {
    // The group is not just the number cut short: 420 and 421 both give 43, and 1245 gives 25. A
    // share of 0, as for group 3, is kept apart from the -1 of group 1.
    int hs, group, share;
  } cases[] = {{420, 43, 25}, {421, 43, 25}, {451, 45, 25}, {1245, 25, 20}, {29, 3, 0}, {10, 1, -1}, {790, 79, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(MzdSkupinaHS(c.hs), c.group) << c.hs;
    EXPECT_EQ(MZDProcentoDleSkupinyHS(c.group), c.share) << c.hs;
  }
  // Blanks and small letters are accepted. Whether a species counts depends on the group: BK does
  // in 43 but not in 61.
  EXPECT_TRUE(JeDrevinaMZD(43, " bk"));
  EXPECT_FALSE(JeDrevinaMZD(43, "SM"));
  EXPECT_TRUE(JeDrevinaMZD(35, "TR"));
  EXPECT_TRUE(JeDrevinaMZD(2, "JR"));
  EXPECT_FALSE(JeDrevinaMZD(61, "BK"));
}

TEST_F(SelectionTest, MzdSurplusAndSelection) {
  TEtaz* storey = NewStorey(grp, "1");
  storey->HS = 420;  // required 25
  storey->VEK = 20;
  storey->ZAKM = 10;
  NewRow(storey, "BK", 60);  // the largest share: counts 35
  NewRow(storey, "SM", 30);
  NewRow(storey, "JD", 10);
  EXPECT_EQ(PozadovaneMZD(*storey), 25);
  // SM does not count in group 43, which leaves 20 above the required share.
  EXPECT_EQ(PrebytekMZD(*storey), 35 + 10 - 25);
  auto* land = Add<TBezlesi>(por->GetBezlesiMN(), "1");
  land->Plocha = 0.5;
  TPorostniSkupina* old = NewGroup(por, "2", 1.0);
  TEtaz* aged = NewStorey(old, "1");
  aged->HS = 420;
  aged->VEK = 40;  // beyond 30 years
  aged->ZAKM = 10;
  NewRow(aged, "BK", 100);
  VyberDleMZD(*odd, 2, 0);
  // Group 2 goes because its storey is 40 years old, however much BK it has.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"1"});
  EXPECT_EQ(por->GetBezlesiMN()->GetCount(), 0);
  // The same storey, with a surplus of 20, passes with 2 and is turned down with 3.
  VyberDleMZD(*odd, 3, 0);
  EXPECT_TRUE(Groups(por).empty());
}

TEST_F(SelectionTest, ConiferSharesAndRegeneration) {
  TEtaz* storey = NewStorey(grp, "1");
  NewRow(storey, "SM", 40);
  NewRow(storey, "AK ", 20);
  NewRow(storey, "BK", 40);
  VyberDleJehlicnatych(*odd, 1);
  EXPECT_TRUE(Groups(por).empty());

  TPorostniSkupina* natura = NewGroup(por, "2", 2.0);
  // This code puts the group in Natura 2000, which VyberObnovu asks for.
  natura->PO_KOD = 3;
  TEtaz* regeneration = NewStorey(natura, "1");
  regeneration->HS = 245;
  regeneration->ETAZ_PP = 1.0;  // half of 2 ha
  regeneration->VEK = 80;
  regeneration->POC_OBNOVY = 90;
  TEtaz* other = NewStorey(natura, "2");
  other->HS = 243;  // not a regeneration set
  other->ETAZ_PP = 1.0;
  NewGroup(por, "3", 1.0);  // not in Natura 2000
  Add<TJinyPozemek>(por->GetJinyPozemekMN(), "1");
  VyberObnovu(*odd, 10);
  // 80 + 10 just reaches the start at 90, so the limit itself counts. Group 3 goes for lack of the
  // Natura code.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"2"});
  // Storeys are filtered inside a kept group too: the one with set 243 is freed.
  EXPECT_EQ(natura->GetEtazMN()->GetCount(), 1);
  EXPECT_EQ(por->GetJinyPozemekMN()->GetCount(), 0);
  VyberObnovu(*odd, 0);  // 80 + 0 < 90: the storey and its group go
  EXPECT_TRUE(Groups(por).empty());
  // Blanks between the digits go as well, not only those at the ends.
  EXPECT_EQ(DigitsOnlyTrimmed(" a1 2b "), "12");
  EXPECT_EQ(DigitsOnlyTrimmed(""), "");
}

TEST_F(SelectionTest, RevirByCadastralAreaFromTheTable) {
  // Declared before the table, so the table is destroyed first, while its directory object still
  // exists.
  rtl::test::TempDir dir;
  db::TTable table;
  table.SetTableName(dir.File("KURevir.db"));
  table.TableType = db::ttParadox;
  // The area code is text here but a number in the group, so the step has to match 612346 across
  // the two types.
  table.FieldDefs.Add("KOD_KU", db::ftString, 6);
  table.FieldDefs.Add("REVIR", db::ftString, 4);
  table.CreateTable();
  table.Open();
  for (auto [ku, revir] : {std::pair{"612345", "3"}, {"612346", "4"}}) {
    table.Append();
    table.FieldByName("KOD_KU").SetAsString(ku);
    table.FieldByName("REVIR").SetAsString(revir);
    table.Post();
  }
  grp->KU_KOD = 612345;
  NewGroup(por, "2", 1.0)->KU_KOD = 612346;
  NewGroup(por, "3", 1.0)->KU_KOD = 600000;  // not in the table
  VyberDleKUZTabulky(*odd, &table, "4");
  // Group 1 belongs to "3" and group 3 has no row in the table, so both go.
  EXPECT_EQ(Groups(por), std::vector<std::string>{"2"});
}
