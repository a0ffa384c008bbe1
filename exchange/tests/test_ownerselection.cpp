/*
 * Builds one small division by hand and runs the owner operations on it: collecting the owners of
 * its stands into a set in memory or into two tables, keeping the stands of a single owner, and
 * moving owners from unstocked land to stands. The operations take the division through SetInput
 * and do their work in Execute, while KeepStandsOfOwner changes the tree directly. SetUp builds
 * the tree anew for each test, so one test's removals do not reach the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "codelists/Ciselnik.h"
#include "codelists/Owners.h"
#include "db/Table.h"
#include "db/TableFile.h"
#include "exchange/OwnerSelection.h"
#include "forest/PlanHierarchy.h"
#include "rtl/TestSupport.h"

namespace {

// Relies on SetNovyPrvek making the new element the current one, which is then fetched and cast.
// The cast is unchecked, so E must be the type the set really holds. The set keeps ownership.
template <class E, class S>
E* AddOwnerTestElement(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

// A division 12 with compartment A (stand 1 of owner 1/123 with stand groups
// 1a and 2b and other land 3) and compartment B (stand 2 of owner 2/9).
struct OwnerSelection : ::testing::Test {
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* odd = nullptr;
  TPorost* first = nullptr;
  TPorost* second = nullptr;
  rtl::test::TempDir dir;

  void SetUp() override {
    RegisterCodeListClasses();
    RegisterPlanClasses();
    odd = AddOwnerTestElement<TOddeleni>(lhc->GetOddeleniMN(), "12");
    odd->ODD = 12;
    auto* a = AddOwnerTestElement<TDilec>(odd->GetDilecMN(), "A");
    a->DIL = "A";
    first = AddOwnerTestElement<TPorost>(a->GetPorostMN(), "1");
    first->POR = "1";
    first->MAJ_DRUH = 1;
    first->MAJ_KOD = "123";
    AddOwnerTestElement<TPorostniSkupina>(first->GetPorostniSkupinaMN(), "1a")->PSK = " 1a";
    AddOwnerTestElement<TPorostniSkupina>(first->GetPorostniSkupinaMN(), "2b")->PSK = " 2b";
    auto* land = AddOwnerTestElement<TJinyPozemek>(first->GetJinyPozemekMN(), "3");
    land->JP = 3;
    land->KU_KOD = 700;
    auto* b = AddOwnerTestElement<TDilec>(odd->GetDilecMN(), "B");
    b->DIL = "B";
    second = AddOwnerTestElement<TPorost>(b->GetPorostMN(), "2");
    second->POR = "2";
    second->MAJ_DRUH = 2;
    second->MAJ_KOD = "9";
  }

  // Flattens the rows to text so that content and order are compared at once. A row for a whole
  // stand has nothing after its last slash, as in "12A/1/;".
  static std::string StandRows(Tmajetky* owner) {
    std::string out;
    for (TElement* e : owner->GetMajPoPorostech()->Prvky()) {
      auto* r = static_cast<TMajPoPorostech*>(e);
      out += r->GetName() + ":" + std::to_string(r->ODD) + r->DIL + "/" + r->POR + "/" + r->PSK + ";";
    }
    return out;
  }
};

db::FieldDef OwnerField(const char* name, db::FieldType type, int size = 0) {
  db::FieldDef f;
  f.name = name;
  f.type = type;
  f.size = size;
  return f;
}

// Moves the table's cursor from the first row to the end, so a caller must not count on its
// position afterwards.
std::string OwnerTableRows(db::TTable& t) {
  std::string out;
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < t.FieldCount(); ++i) out += t.Fields(i).AsString() + (i + 1 < t.FieldCount() ? "," : "");
    out += ";";
  }
  return out;
}

}  // namespace

TEST_F(OwnerSelection, OwnersWithTheirStandRows) {
  TmajetkyMN owners;
  TVyberMajiteleOr byStand;
  byStand.Owners = &owners;
  byStand.SetInput(odd);
  byStand.Execute();
  ASSERT_EQ(owners.GetPocetPrvku(), 2);
  Tmajetky* owner = owners.FindMajetek("1", "123");
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->GetName(), "CiMaj 1-123");
  EXPECT_EQ(owner->MAJ_KOD_C, "123");
  // A single row, although the stand has two groups and other land: without ByStandGroup the stand
  // is the unit.
  EXPECT_EQ(StandRows(owner), "MajPoPor 12-A-1:12A/1/;");
  byStand.Execute();  // nothing new
  EXPECT_EQ(StandRows(owner), "MajPoPor 12-A-1:12A/1/;");

  TmajetkyMN groups;
  TVyberMajiteleOr byGroup;
  byGroup.ByStandGroup = true;
  byGroup.Owners = &groups;
  byGroup.SetInput(odd);
  byGroup.Execute();
  // Now each group gives a row with PSK filled and POR empty. Both rows still carry the name built
  // from the stand, so the name alone does not tell them apart.
  EXPECT_EQ(StandRows(groups.FindMajetek("1", "123")), "MajPoPor 12-A-1:12A//1a;MajPoPor 12-A-1:12A//2b;");
}

TEST_F(OwnerSelection, OwnerTablesHoldEachOwnerOnceAndItsStandsAndOtherLand) {
  using FT = db::FieldType;
  // In both tables the key spans all the fields, two here and seven below, so a row as a whole can
  // occur only once.
  db::CreateOptions sepOptions;
  sepOptions.keyFieldCount = 2;
  db::TableFile::Create(dir.File("TBSepMaj.DB"), {OwnerField("MAJ_DRUH", FT::Long), OwnerField("MAJ_KOD", FT::Long)},
                        sepOptions)
      ->Flush();
  db::CreateOptions porOptions;
  porOptions.keyFieldCount = 7;
  db::TableFile::Create(dir.File("TBMajPor.DB"),
                        {OwnerField("MAJ_DRUH", FT::Long), OwnerField("MAJ_KOD", FT::Long), OwnerField("ODD", FT::Long),
                         OwnerField("DIL", FT::Alpha, 1), OwnerField("POR", FT::Alpha, 1), OwnerField("JP", FT::Long),
                         OwnerField("KU_KOD", FT::Long)},
                        porOptions)
      ->Flush();
  db::TTable sep, por;
  sep.SetTableName(dir.File("TBSepMaj.DB"));
  por.SetTableName(dir.File("TBMajPor.DB"));
  sep.Open();
  por.Open();
  // The code is matched without regard to its leading blank: " 123" finds the stand whose owner is
  // "123".
  KeepStandsOfOwner(1, " 123", *odd);  // compartment B goes
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 1);
  TVyberMajitele select;
  select.OwnersTable = &sep;
  select.OwnerStands = &por;
  select.SetInput(odd);
  select.Execute();
  // Run twice on purpose: the second run must leave the tables as the first one filled them.
  select.Execute();
  EXPECT_EQ(OwnerTableRows(sep), "1,123;");
  // Fields that do not apply get a filler: -1 for JP and KU_KOD in the stand's row, "~" for DIL
  // and POR in the row of the other land.
  EXPECT_EQ(OwnerTableRows(por), "1,123,12,A,1,-1,-1;1,123,12,~,~,3,700;");
  sep.Close();
  por.Close();
}

TEST_F(OwnerSelection, StandsWithGroupsKeepTheirOwnerAndOthersAreRemoved) {
  AddOwnerTestElement<TBezlesi>(first->GetBezlesiMN(), "1");
  TPresunMajiteleZBezlesiDoPorostu move;
  move.SetInput(odd);
  move.Execute();
  EXPECT_EQ(first->MAJ_KOD, "123");
  // Unstocked land reads the owner of its stand in this model: nothing to move.
  first->GetPorostniSkupinaMN()->VymazVse();
  move.Execute();
  EXPECT_EQ(first->MAJ_KOD, "123");
  EXPECT_EQ(first->MAJ_DRUH, 1);

  // No stand belongs to owner 3/77, so both compartments lose their only stand and are removed
  // with it.
  KeepStandsOfOwner(3, "77", *odd);
  EXPECT_EQ(odd->GetDilecMN()->GetPocetPrvku(), 0);
}
