// The nature-protection summaries: the unit's areas by protected area and
// zone, and the groups by organisation levels and division with their
// abbreviated part lists.
#include <gtest/gtest.h>

#include <memory>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "PlanTrees.h"
#include "rtl/TestSupport.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyOchrPrirMN.h"
#include "StatisticsFixture.h"
#include "unit/LesniCelek.h"

using namespace stats::test;
using namespace stats::test::tree;

namespace {

// Compartment 1 with stand a (levels 3 and 14; a 2.5 ha group in zone 2 of
// CHKO 7, in bird area 3, with two EVL codes, and unstocked land 4 of 0.5 ha
// in the same CHKO zone) and stand b (four groups, 1 and 3 in national park
// 9 without zone); compartment 2 with stand a (one group in that park with
// an EVL entry of code 0, and an other area of 0.2 ha in the park).
TOddeleni* ProtectedDivision(int odd) {
  TOddeleni* d = Division(odd);
  TDilec* c1 = Compartment(d, "1");
  TPorost* a = Stand(c1, "a");
  a->SetORG_UROVEN1("3");
  a->SetORG_UROVEN2("14");
  TPorostniSkupina* g = Group(a, "1", 2.5);
  g->CHKO_KOD = 7;
  g->CHKO_Z_KOD = 2;
  g->PO_KOD = 3;
  g->SetEVL_KOD("101$102");
  auto* bzl = Add<TBezlesi>(a->GetBezlesiMN(), "4");
  bzl->BZL = 4;
  bzl->Plocha = 0.5;
  bzl->CHKO_KOD = 7;
  bzl->CHKO_Z_KOD = 2;
  TPorost* b = Stand(c1, "b");
  for (const char* psk : {"1", "2", "3", "4"}) {
    TPorostniSkupina* gb = Group(b, psk, 1.0);
    if (psk[0] == '1' || psk[0] == '3') gb->NP_KOD = 9;
  }
  TPorost* c = Stand(Compartment(d, "2"), "a");
  TPorostniSkupina* gc = Group(c, "1", 1.0);
  gc->NP_KOD = 9;
  gc->SetEVL_KOD("0");
  auto* ost = Add<TOstatni>(c->GetOstatniMN(), "1");
  ost->OP = 1;
  ost->Plocha = 0.2;
  ost->NP_KOD = 9;
  return d;
}

// A division wholly in nature reserve 5.
TOddeleni* WhollyProtectedDivision(int odd) {
  TOddeleni* d = Division(odd);
  TPorost* s = Stand(Compartment(d, "1"), "a");
  for (const char* psk : {"1", "2"}) Group(s, psk, 1.0)->PR_KOD = 5;
  return d;
}

// The one row of that key; nil when none or several.
TPlochyOchrPrir* Only(TPlochyOchrPrirMN& set, const std::string& kind, int32_t code, int32_t zone) {
  TPlochyOchrPrir* found = nullptr;
  int matches = 0;
  for (TPlochyOchrPrir* row : ElementsOf<TPlochyOchrPrir>(&set))
    if (row->OchrPrir == kind && row->SpecOchr == code && row->Zona == zone) {
      found = row;
      ++matches;
    }
  return matches == 1 ? found : nullptr;
}

}  // namespace

TEST(ProtectionSets, UnitAreasByProtectedAreaAndZone) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> d(ProtectedDivision(12));
  TPlochyOchrPrirMN set;
  Compute(set, {d.get()});
  // Every area element of the division once: 2.5 + 0.5 + 4 + 1 + 0.2.
  EXPECT_NEAR(set.plochaLHC, 8.2, 1e-12);
  std::vector<TPlochyOchrPrir*> rows = ElementsOf<TPlochyOchrPrir>(&set);
  // In the order met: EVL, EVL, PO, CHKO of the first group, NP, EVL 0.
  const char* kinds[] = {"EVL", "EVL", "PO", "CHKO", "NP", "EVL"};
  ASSERT_EQ(rows.size(), std::size(kinds));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->OchrPrir, kinds[i]) << i;
    EXPECT_EQ(rows[i]->GetName(), "PlOchrPrir TPlochyOchrPrir");
  }
  for (size_t i : {0u, 1u, 2u}) EXPECT_DOUBLE_EQ(rows[i]->porPuda, 2.5) << i;
  TPlochyOchrPrir* chko = Only(set, "CHKO", 7, 2);
  ASSERT_NE(chko, nullptr);
  EXPECT_DOUBLE_EQ(chko->porPuda, 2.5);
  EXPECT_DOUBLE_EQ(chko->Bzl_Pl, 0.5);
  // The national park without a zone: its zone-0 row.
  TPlochyOchrPrir* np = Only(set, "NP", 9, 0);
  ASSERT_NE(np, nullptr);
  EXPECT_DOUBLE_EQ(np->porPuda, 3.0);
  EXPECT_DOUBLE_EQ(np->Ost_PL, 0.2);
  // A list entry counts whatever its code.
  TPlochyOchrPrir* zero = Only(set, "EVL", 0, 0);
  ASSERT_NE(zero, nullptr);
  EXPECT_DOUBLE_EQ(zero->porPuda, 1.0);
  EXPECT_EQ(chko->GetPropValue("OchrPrir_SpecOchr_Zona"), "-CHKO---------72");

  // A second division adds to the same rows.
  std::unique_ptr<TOddeleni> again(ProtectedDivision(13));
  Compute(set, {again.get()});
  EXPECT_EQ(set.GetCount(), 6);
  EXPECT_DOUBLE_EQ(chko->porPuda, 5.0);
  EXPECT_NEAR(set.plochaLHC, 16.4, 1e-12);

  rtl::test::TempDir dir;
  TRecordingBox box;
  TSummaryTableContents t = Written(set, dir, "PlOchrPrir.db", box);
  EXPECT_EQ(t.KeyFields, 0);
  ASSERT_EQ(t.Rows.size(), 6u);
  // Descending by key: "-CHKO" > "--EVL" > "---PO" > "---NP" as texts.
  std::vector<std::string> order;
  for (size_t i = 0; i < t.Rows.size(); ++i) order.push_back(t.Text(i, "OchrPrir") + std::to_string(int(t.Number(i, "SpecOchr"))));
  EXPECT_EQ(order, (std::vector<std::string>{"CHKO7", "EVL102", "EVL101", "EVL0", "PO3", "NP9"}));
  EXPECT_FALSE(box.Has("Indexuju PlOchrPrir.db "));
  EXPECT_TRUE(box.Has("Vkládám PlOchrPrir TPlochyOchrPrir"));

  // The selection of one kind shares the rows, ascending, and frees none of them.
  {
    std::unique_ptr<TPlochyOchrPrirMN> evl = set.SelectKind(" evl");
    ASSERT_EQ(evl->GetCount(), 3);
    EXPECT_FALSE(evl->ProvadetVypocet);
    EXPECT_EQ(static_cast<TPlochyOchrPrir*>(evl->Prvky()[0])->SpecOchr, 0);
    EXPECT_EQ(static_cast<TPlochyOchrPrir*>(evl->Prvky()[2])->SpecOchr, 102);
  }
  EXPECT_EQ(set.GetCount(), 6);
  EXPECT_DOUBLE_EQ(chko->porPuda, 5.0);
}

TEST(ProtectionSets, GroupsByLevelsAndDivisionWithPartLists) {
  StatisticsUnit u({});
  std::unique_ptr<TOddeleni> d12(ProtectedDivision(12)), d13(WhollyProtectedDivision(13)), d14(ProtectedDivision(14));
  TSkupinyOchrPrirMN set;
  Compute(set, {d12.get(), d13.get(), d14.get()});
  std::vector<TSkupinyOchrPrir*> rows = ElementsOf<TSkupinyOchrPrir>(&set);
  // Division 12: EVL, EVL, PO, CHKO of stand 1a (levels 3, 14), NP and EVL 0
  // of the stands without levels; 13: PR; 14: as 12.
  ASSERT_EQ(rows.size(), 6u + 1u + 6u);
  TSkupinyOchrPrir* chko = rows[3];
  EXPECT_EQ(chko->OchrPrir, "CHKO");
  EXPECT_EQ(chko->OrgUR1Och, "3");
  EXPECT_EQ(chko->OrgUR2Och, "14");
  EXPECT_EQ(chko->OrgUR3Och, "");
  EXPECT_EQ(chko->OddOch, 12);
  EXPECT_DOUBLE_EQ(chko->porPuda, 2.5);
  EXPECT_DOUBLE_EQ(chko->Bzl_Pl, 0.5);
  // The group and the unstocked land by its number: the whole stand.
  std::vector<TDilPorPSK*> parts = ElementsOf<TDilPorPSK>(chko->DilPorPskMN());
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->GetName(), "DilPorPSK TDilPorPSK");
  EXPECT_EQ(parts[1]->Psk, "4");
  EXPECT_EQ(parts[1]->GetPropValue("DilPor"), "1a");
  EXPECT_EQ(chko->ZkrDilPorPSK, "1a");
  EXPECT_EQ(chko->GetPropValue("OchrPrir_SpecOchr_Zona_Orgur_ODD"), "-CHKO---------72----3---14-------12");
  TSkupinyOchrPrir* np = rows[4];
  EXPECT_EQ(np->OchrPrir, "NP");
  EXPECT_EQ(np->Zona, 0);
  EXPECT_DOUBLE_EQ(np->porPuda, 3.0);
  EXPECT_DOUBLE_EQ(np->Ost_PL, 0.2);
  // Groups 1 and 3 of four in stand 1b, and compartment 2 whole.
  EXPECT_EQ(np->ZkrDilPorPSK, "1b(1,3),2");
  EXPECT_EQ(rows[5]->ZkrDilPorPSK, "2a(1)");
  EXPECT_EQ(rows[6]->ZkrDilPorPSK, "Celé odd.13");
  // The same area in another division: rows of their own.
  EXPECT_EQ(rows[11]->OchrPrir, "NP");
  EXPECT_EQ(rows[11]->OddOch, 14);
  EXPECT_EQ(rows[11]->ZkrDilPorPSK, "1b(1,3),2");

  rtl::test::TempDir dir;
  TRecordingBox box;
  TSummaryTableContents t = Written(set, dir, "SkOchrPrir.db", box);
  ASSERT_EQ(t.Rows.size(), 13u);
  EXPECT_EQ(t.Text(0, "OchrPrir"), "CHKO");
  EXPECT_EQ(t.Text(0, "DilPorPsk"), "1a");
  int reserve = -1;
  for (size_t i = 0; i < t.Rows.size(); ++i)
    if (t.Text(i, "OchrPrir") == "PR") reserve = static_cast<int>(i);
  ASSERT_GE(reserve, 0);
  EXPECT_EQ(t.Text(static_cast<size_t>(reserve), "DilPorPsk"), "Celé odd.13");
  for (size_t i = 1; i < t.Rows.size(); ++i)
    EXPECT_GE(static_cast<TSkupinyOchrPrir*>(set.Prvky()[i - 1])->GetOchrPrir_SpecOchr_Zona_Orgur_ODD(),
              static_cast<TSkupinyOchrPrir*>(set.Prvky()[i])->GetOchrPrir_SpecOchr_Zona_Orgur_ODD());
  EXPECT_FALSE(box.Has("Indexuju SkOchrPrir.db "));
}

TEST(ProtectionSets, SelectionAndGroupChanges) {
  StatisticsUnit u({});
  TSkupinyOchrPrirMN set;
  struct Row {
    const char* kind;
    int code, zone;
    const char* level1;
    int odd;
  } rows[] = {{"CHKO", 7, 2, "3", 12}, {"PO", 3, 0, "3", 12}, {"CHKO", 7, 1, "3", 12},
              {"CHKO", 7, 1, "4", 12}, {"CHKO", 7, 1, "4", 13}, {"CHKO", 8, 1, "4", 13}};
  for (const Row& r : rows)
    set.najdiNeboVytvorPrvekOchr(r.kind, r.code, "", r.zone, r.level1, "", "", r.odd, "", "", "");
  ASSERT_EQ(set.GetCount(), 6);
  std::unique_ptr<TSkupinyOchrPrirMN> chko = set.SelectKind("chko");
  ASSERT_EQ(chko->GetCount(), 5);
  // Ascending: 7/1/3, 7/1/4 of 12 and of 13, 7/2/3, 8/1/4; index 5 closes the last group.
  struct Change {
    int index;
    bool area, zone, org;
  } changes[] = {{0, true, true, true},  {1, false, false, true}, {2, false, false, false},
                 {3, false, true, true}, {4, true, true, true},   {5, true, true, true}};
  for (const Change& c : changes) {
    EXPECT_EQ(chko->NewArea(c.index), c.area) << c.index;
    EXPECT_EQ(chko->NewZone(c.index), c.zone) << c.index;
    EXPECT_EQ(chko->NewOrgGroup(c.index), c.org) << c.index;
  }
  TElement* shared = chko->Prvky()[0];
  chko.reset();
  EXPECT_EQ(set.GetCount(), 6);
  EXPECT_TRUE(shared->HasOwner(&set));

  // The same key again finds the row; the name stays the first one's.
  TSkupinyOchrPrir* again = set.najdiNeboVytvorPrvekOchr("PO", 3, "jiné", 0, "3", "", "", 12, "", "", "");
  EXPECT_EQ(set.GetCount(), 6);
  EXPECT_EQ(again, set.Prvky()[1]);
  EXPECT_EQ(again->OchrJmeno, "");

  TSkupinyOchrPrir names;
  names.OrgUR1OchNazev = "Správa";
  names.OrgUR2OchNazev = "*neznámý";
  names.OrgUR3OchNazev = "Úsek 3";
  EXPECT_EQ(names.GetPropValue("OrgUROchNazvy"), "Správa,Úsek 3");
  names.OrgUR1OchNazev = "";
  EXPECT_EQ(names.GetOrgUROchNazvy(), "Úsek 3");
}

// The two sets in the main window's computation over the fixture unit.
TEST(ProtectionSets, InTheComputation) {
  StatisticsUnit u;
  ComputeEverything(*u.unit);
  TSummaryTableContents areas = ReadSummaryTable(u.Table("PlOchrPrir.db"));
  // The fixture's first group: two EVL codes, PO 3, CHKO 7 zone 2.
  ASSERT_EQ(areas.Rows.size(), 4u);
  for (size_t i = 0; i < areas.Rows.size(); ++i) EXPECT_DOUBLE_EQ(areas.Number(i, "porPuda"), 2.0) << i;
  auto* set = static_cast<TPlochyOchrPrirMN*>(GetPlochyOchrPrir(*u.unit));
  ASSERT_NE(set, nullptr);
  EXPECT_GT(set->plochaLHC, 0.0);
  TSummaryTableContents groups = ReadSummaryTable(u.Table("SkOchrPrir.db"));
  ASSERT_EQ(groups.Rows.size(), 4u);
  EXPECT_EQ(groups.Text(0, "DilPorPsk"), "1a(1)");
  for (const char* line : {"Ukládám PlOchrPrir.db ", "Ukládám SkOchrPrir.db ", "Ruším TbSkOchrPrir "})
    EXPECT_TRUE(u.box.Has(line)) << line;
}
