// The map blocks of a forest unit: area tables of three block folders below
// the map folder, the division-to-block list and the map-block index built
// from them, their caches, and the empty answers without an entry or a map
// folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/TableFile.h"
#include "Ovr98Fixture.h"
#include "rtl/Files.h"
#include "rtl/StringList.h"
#include "rtl/TestSupport.h"
#include "unit/LesniCelek.h"
#include "unit/MapBlocks.h"
#include "unit/UnitList.h"

namespace {

using store::test::F;
using store::test::N;
using store::test::T;

struct MapBlocks : ::testing::Test {
  rtl::test::TempDir maps, aux;
  TpolozkaSeznamuCelku entry;
  std::string b1, b2, b3;

  void SetUp() override {
    RegisterForestUnitClasses();
    const std::string root = rtl::ExcludeTrailingPathDelimiter(maps.Path());
    b1 = root + "\\B1";
    b2 = root + "\\B2";
    b3 = root + "\\B3";
    using FT = db::FieldType;
    auto table = [&](const char* block, const char* file, bool compartment) {
      rtl::ForceDirectories(maps.Path() + block + "/DET.BLK");
      std::vector<db::FieldDef> fields = {F("ODDELENI", FT::Number, 4)};
      if (compartment) fields.push_back(F("DILEC", FT::Alpha, 2));
      fields.push_back(F("POROST", FT::Alpha, 2));
      fields.push_back(F("SKUPINA", FT::Alpha, 12));
      return db::TableFile::Create(maps.Path() + block + "/DET.BLK/" + file, fields);
    };
    {
      // Division 3 wholly here; divisions 7 and 9 partly.
      auto area = table("B1", "P0110.DBF", true);
      area->Insert({N(3), T("1"), T("A"), T("1")});
      area->Insert({N(3), T("1"), T("B"), T("2")});
      area->Insert({N(3), T("1"), T("B"), T("2")});  // the same group twice
      area->Insert({N(7), T("1"), T("A"), T("1")});
      area->Insert({N(9), T("1"), T("F"), T("1")});
    }
    {
      auto area = table("B2", "p0110.dbf", true);
      area->Insert({N(7), T("2"), T("D"), T("1")});
      area->Insert({N(7), T("2"), T("D"), T("2 a")});
    }
    {
      auto area = table("B3", "P0110.DBF", false);  // no compartment column
      area->Insert({N(9), T("E"), T("1")});
    }
    entry.AdresarPomDat_SC = aux.Path();
    entry.AdresarMapy_SC = maps.Path();
    entry.TypMapyLHP_St_SC = " luvena";
  }

  static std::vector<std::string> Rows(TOddDilPorSkABlokMapyMN* index) {
    std::vector<std::string> out;
    for (TElement* e : index->Prvky()) {
      auto* row = static_cast<TOddDilPorSkABlokMapy*>(e);
      out.push_back(row->GetName() + "|" + std::to_string(row->SOdd) + "," + row->SDil + "," + row->SPor + "," +
                    row->SPsk + "," + row->SDirLuvenau.substr(row->SDirLuvenau.size() - 2));
    }
    return out;
  }
};

TEST_F(MapBlocks, TheDivisionListKeepsTheFirstBlockOfADivision) {
  // Division 7 lies in B1 and B2, one row in B1 and two in B2: the block
  // listed second reports each of its rows, in one message. (Without B3,
  // division 9 lies in B1 only.)
  std::filesystem::remove_all(maps.Path() + "B3");
  auto& r = rtl::test::Responder();
  r.Expect(rtl::mrOk, "Oddeleni 7 je zároveň v bloku ");
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  TStringList* list = unit.GetOddeleniABlokMapy();
  EXPECT_TRUE(r.AllAnswered());
  ASSERT_EQ(r.Shown.size(), 1u);
  const std::string first = unit.GetDivisionMapFolder(7);
  EXPECT_TRUE(first == b1 || first == b2) << first;
  const std::string text = "Oddeleni 7 je zároveň v bloku " + (first == b1 ? b2 : b1) + " i v bloku " + first;
  EXPECT_EQ(r.Shown[0], text + "\n" + text);
  EXPECT_EQ(unit.GetDivisionMapFolder(3), b1);
  EXPECT_EQ(unit.GetDivisionMapFolder(4), "");
  EXPECT_EQ(list->Count(), 3);
  EXPECT_NE(unit.FindByName("OddeleniABlokMapy_elem"), nullptr);
  EXPECT_TRUE(rtl::FileExists(aux.File("OddBlMap.QAV")));

  // A second unit reads the cache, names right-aligned, and finds 7 by them.
  std::filesystem::remove_all(maps.Path() + "B2");
  TLesniCelek second;
  second.PolozkaSeznamuCelku = &entry;
  EXPECT_EQ(second.GetOddeleniABlokMapy()->Count(), 3);
  EXPECT_EQ(second.GetOddeleniABlokMapy()->IndexOfName("  7"), 1);
  EXPECT_EQ(second.GetDivisionMapFolder(7), first);
}

TEST_F(MapBlocks, TheIndexHoldsWholeDivisionsAsOneRow) {
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  TOddDilPorSkABlokMapyMN* index = unit.GetOddDilPorSkABlokMapy();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetName(), "OddDilPorSkABlokMapy");
  EXPECT_NE(unit.IndexOf(index), -1);
  EXPECT_EQ(Rows(index), (std::vector<std::string>{
                             "OddSkBlMap 0003***|3,*,*,*,B1",
                             "OddSkBlMap 00071A1|7,1,A,1,B1",
                             "OddSkBlMap 00072D1|7,2,D,1,B2",
                             "OddSkBlMap 00072D2a|7,2,D,2a,B2",
                             "OddSkBlMap 00091F1|9,1,F,1,B1",
                             "OddSkBlMap 0009E-1|9,E,-,1,B3",
                         }));
  EXPECT_EQ(unit.GetOddDilPorSkABlokMapy(), index);
  EXPECT_FALSE(rtl::FileExists(aux.File("OddBlMap.DB")));  // the scratch table is gone
  ASSERT_TRUE(rtl::FileExists(aux.File("OddSkBlMapTP.QAV")));

  // The cache of the LUVENA map type serves a second unit; a NERION entry
  // does not read it and builds the index again.
  std::filesystem::remove_all(maps.Path() + "B3");
  TLesniCelek cached;
  cached.PolozkaSeznamuCelku = &entry;
  EXPECT_EQ(Rows(cached.GetOddDilPorSkABlokMapy()), Rows(index));
  entry.TypMapyLHP_St_SC = "NERION";
  TLesniCelek rebuilt;
  rebuilt.PolozkaSeznamuCelku = &entry;
  EXPECT_EQ(Rows(rebuilt.GetOddDilPorSkABlokMapy()).size(), 5u);  // without B3, division 9 is whole
}

TEST_F(MapBlocks, NoEntryOrNoMapFolderGivesEmptyLists) {
  TLesniCelek without;
  EXPECT_EQ(without.GetOddeleniABlokMapy()->Count(), 0);
  EXPECT_EQ(without.GetOddDilPorSkABlokMapy()->GetPocetPrvku(), 0);
  EXPECT_EQ(without.GetDivisionMapFolder(3), "");

  entry.AdresarMapy_SC = "";
  TLesniCelek unit;
  unit.PolozkaSeznamuCelku = &entry;
  EXPECT_EQ(unit.GetOddeleniABlokMapy()->Count(), 0);
  EXPECT_EQ(unit.GetOddDilPorSkABlokMapy()->GetPocetPrvku(), 0);
  EXPECT_FALSE(rtl::FileExists(aux.File("OddBlMap.DB")));
}

}  // namespace
