#include <gtest/gtest.h>

#include "rtl/TestSupport.h"
#include "unit/SpeciesLookups.h"

TEST(SpeciesLookups, NormalisesAndFindsCodes) {
  for (const char* text : {"sm", " SM", "S M", "sm x"}) {
    std::string code = text;
    NormaliseSpeciesCode(code);
    EXPECT_EQ(code, "SM ") << text;
    EXPECT_EQ(SpeciesIndex(text), 1) << text;
    EXPECT_EQ(SpeciesGroup(text), 0) << text;
  }
  rtl::test::Responder().Expect(1, "Chybné zadání dřeviny");
  std::string bad = "X";
  NormaliseSpeciesCode(bad);
  EXPECT_EQ(bad, "X");
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());
  // Lookups stay silent on a bad code.
  EXPECT_EQ(SpeciesIndex("X"), 83);
  EXPECT_EQ(SpeciesIndex("ABC"), 83);
  EXPECT_EQ(SpeciesGroup("ABC"), 14);
  EXPECT_EQ(SpeciesIndex("SOU"), 82);
  EXPECT_EQ(SpeciesGroup("KOS"), 13);
  EXPECT_EQ(SpeciesGroup("hb"), 10);
  EXPECT_EQ(SpeciesGroup("JX"), 13);
  EXPECT_EQ(AdmixtureClass("JX"), TAdmixtureClass::DividedByThree);
  EXPECT_EQ(AdmixtureClass("PL"), TAdmixtureClass::Unchanged);
}

TEST(SpeciesLookups, ThinningModelTable) {
  EXPECT_EQ(ThinningModelPercent(2, 10, 2), 24);
  EXPECT_EQ(ThinningModelPercent(2, 6, 2), 0);
  EXPECT_EQ(ThinningModelPercent(3, 10, 12), 8);
  EXPECT_EQ(ThinningModelPercent(5, 7, 1), 0);
}

TEST(SpeciesLookups, ThinningPercentage) {
  struct Case {
    const char* species;
    int32_t stocking, age, share, bonA;
    char letter;
    bool spare;
    int32_t expected;
  };
  const Case cases[] = {
      {"SM", 10, 35, 100, 26, ' ', false, 20},   // (24*5 + 17*5)/10 = 20.5 -> 20
      {"SM", 10, 150, 100, 26, ' ', false, 6},   // the 100-year value
      {"SM", 10, 5, 100, 26, ' ', false, 47},    // the 20-year value
      {"SM", 12, 35, 100, 26, ' ', false, 20},   // stocking above 10 counts as 10
      {"SM", 6, 35, 100, 26, ' ', false, 0},
      {"KOS", 10, 35, 100, 26, ' ', false, 99},
      {"ABC", 10, 35, 100, 26, ' ', false, 99},
      {"BK", 8, 33, 10, 0, ' ', false, 8},       // (10*7 + 4*3)/10 = 8.2
      {"BK", 8, 33, 10, 0, ' ', true, 4},
      {"BR", 8, 33, 10, 0, ' ', true, 16},
      {"BR", 8, 33, 10, 0, ' ', false, 16},
      {"BR", 8, 33, 30, 0, ' ', false, 8},       // share 25 or more: no admixture rule
      {"SM", 10, 35, 10, 26, ' ', true, 6},      // 20 div 3
      {"SM", 10, 35, 100, 0, 'S', false, 20},    // row 2 by the forest-type letter
      {"SM", 10, 35, 100, 0, 'A', false, 13},    // row 1: (14*5 + 12*5)/10
      {"SM", 10, 35, 100, 23, 'S', false, 13},   // BonA decides when it is set
      {"AK", 10, 25, 10, 0, ' ', false, 26},     // row 5: (0*5 + 26*5)/10 = 13, doubled
  };
  for (const Case& c : cases) {
    TThinningArgs a;
    a.Species = c.species;
    a.Stocking = c.stocking;
    a.Age = c.age;
    a.Share = c.share;
    a.OtherShare = 100 - c.share;
    a.BonA = c.bonA;
    a.TypeLetter = c.letter;
    a.SpareAdmixtures = c.spare;
    EXPECT_EQ(ComputeN_ProcentoTV(a), c.expected) << c.species << ' ' << c.age << ' ' << c.share;
  }
}

TEST(SpeciesLookups, InstalledAsTheForestModelsThinningModel) {
  InstallUnitThinningModel();
  ASSERT_NE(ThinningModel(), nullptr);
  // Argument order of the forest model's interface: ..., restShare, zast.
  EXPECT_EQ(ThinningModel()->ComputeN_ProcentoTV("BK", 8, 33, true, ' ', 0, 90, 10), 4);
  EXPECT_EQ(ThinningModel()->ComputeN_ProcentoTV("BK", 8, 33, true, ' ', 0, 10, 90), 8);
  SetThinningModel(nullptr);
}
