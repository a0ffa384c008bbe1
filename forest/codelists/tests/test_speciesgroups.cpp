/*
 * Checks how a species abbreviation leads to a group number and a growth class, and what is
 * computed from them: bark conversion, site classes and conifer tests. The group is found after
 * normalising the text through the alias table, while the growth class is taken from the
 * abbreviation without aliases. The two can therefore disagree for the same text, and the tests
 * fix where they do.
 */
#include <gtest/gtest.h>

#include "codelists/SpeciesGroups.h"
#include "forest/CodeListServices.h"
#include "codelists/Ciselnik.h"


TEST(SpeciesGroups, GroupsThroughTheAliasTableAndClassesWithoutIt) {
  struct Case {
    const char* abbreviation;
    int32_t group, growthClass;
  };
  // Group 14 and class 4 mean unknown. SMI reaches group 0 by its alias but has no class. Case is
  // ignored by both, yet the class allows just one trailing space: BK with one is known, SM with
  // two is not.
  const Case cases[] = {
      {"sm", 0, 0},   {"SM  ", 0, 4},  {"SMI", 0, 4},  {"", 14, 4},    {"SOU", 14, 4}, {"BOB", 1, 4},
      {"SM", 0, 0},   {"DG", 12, 0},   {"DB", 4, 3},   {"KOS", 13, 4}, {"BK ", 5, 2},  {"VRT", 9, 4},
      {"SOL", 4, 4},  {"JX", 0, 0},    {"b o", 1, 4},  {"HB", 10, 2},  {"AK", 11, 2},  {"xyz", 14, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSpeciesGroup(c.abbreviation), c.group) << '"' << c.abbreviation << '"';
    EXPECT_EQ(GetGrowthClass(c.abbreviation), c.growthClass) << '"' << c.abbreviation << '"';
  }
  std::string r;
  // Inner spaces go before the alias lookup, so this is read as VRC. A text without a group comes
  // back empty.
  NormalizeSpeciesAbbreviation("vr c", r);
  EXPECT_EQ(r, "LMX");
  NormalizeSpeciesAbbreviation("SOU", r);
  EXPECT_EQ(r, "");
}

TEST(SpeciesGroups, GrowthTableCodes) {
  const char* codes[] = {"SM ", "BO ", "BK ", "DB ", "XXX"};
  // Codes are three characters wide, padded with a space; class 4 has the placeholder XXX, which
  // the growth table search meets as well.
  for (int32_t c = 0; c <= 4; ++c) {
    std::string code;
    SpeciesGroupCode(GrowthClassToGroup(c), code);
    EXPECT_EQ(code, codes[c]) << c;
  }
  std::string code;
  SpeciesGroupCode(13, code);
  EXPECT_EQ(code, "KR ");
}

TEST(SpeciesGroups, TheConiferTestIsInstalledIntoTheForestModel) {
  // Registration has to come first, as it installs the species functions reached through the
  // services below.
  RegisterCodeListClasses();
  EXPECT_TRUE(IsJehlicnaty("DG"));
  EXPECT_TRUE(IsJehlicnaty("MD"));
  EXPECT_FALSE(IsJehlicnaty("DB"));
  EXPECT_FALSE(IsJehlicnaty("KOS"));
  EXPECT_EQ(CodeListServices().GetSpeciesGroup("BOB"), 1);
  EXPECT_EQ(CodeListServices().ToUnderBark(100, "BK"), 87);
}

TEST(SpeciesGroups, BarkConversionRoundsHalvesToEven) {
  // The spruce factor is 0.90909 and the broadleaf one 0.86956: 100 gives 90.909, so 91, and 91 /
  // 0.90909 is 100.1, which rounds back to 100.
  EXPECT_EQ(ToUnderBark(100, "SM"), 91);
  EXPECT_EQ(ToUnderBark(100, "BK"), 87);
  EXPECT_EQ(FromUnderBark(91, "SM"), 100);
  EXPECT_EQ(FromUnderBark(87, "BK"), 100);
  EXPECT_EQ(ToUnderBark(0, "SM"), 0);
  EXPECT_EQ(ToUnderBark(-100, "SM"), -91);
  // 0.86956 x 25 = 21.739; x 50 = 43.478; the species outside the table is a broadleaf.
  EXPECT_EQ(ToUnderBark(50, "XYZ"), 43);
  EXPECT_NEAR(ToUnderBarkReal("SM", 10), 9.0909, 1e-12);
  EXPECT_NEAR(ToUnderBarkReal("DB", 10), 8.6956, 1e-12);
  // Exact halves of the extended-precision products go to the even integer.
  EXPECT_EQ(RoundMensuration(2.5L), 2);
  EXPECT_EQ(RoundMensuration(3.5L), 4);
  EXPECT_EQ(RoundMensuration(-2.5L), -2);
  // A value too large for the result type is held at the maximum instead of wrapping.
  EXPECT_EQ(RoundMensuration(1e12L), INT32_MAX);
}

TEST(SpeciesGroups, RelativeSiteClasses) {
  struct Case {
    const char* abbreviation;
    int32_t age, bonA, bonR;
  };
  // Absolute classes 10 to 41 are valid for spruce; 9 and 42 just outside give 0. A smaller
  // relative class means a better site.
  const Case cases[] = {
      {"SM", 70, 28, 3},  // row 2, column 10
      {"SM", 70, 9, 0},   {"SM", 70, 42, 0},  {"SM", 70, 10, 9}, {"SM", 70, 41, 1},
      {"SM", 60, 20, 6},  {"SM", 81, 20, 7},  // rows 1 and 3
      {"OS", 50, 22, 2},  // row 19, not the row of group 9 (9)
      {"TP", 50, 22, 9},  {"KOS", 50, 28, 3}, {"XYZ", 100, 28, 3},  // groups 13, 14 as group 0
      {"DG", 50, 40, 3},  {"HB", 51, 16, 6},  {"AK", 50, 24, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BonRFromBonA(c.abbreviation, c.age, c.bonA), c.bonR) << c.abbreviation << " " << c.age << " " << c.bonA;
}

TEST(SpeciesGroups, DecreeSiteClassesAndTargetManagementSets) {
  EXPECT_EQ(BonRVyhlFromBonA(0, 40), 1);
  EXPECT_EQ(BonRVyhlFromBonA(0, 20), 8);
  EXPECT_EQ(BonRVyhlFromBonA(0, 5), 9);
  // The result can be a half class, so it must not be kept in an integer.
  EXPECT_EQ(BonRVyhlFromBonA(10, 19), 2.5);
  EXPECT_EQ(BonAFromBonRVyhl(12, 3), 34);
  EXPECT_EQ(BonAFromBonRVyhl(13, 3), 0);
  // The last digit is dropped and the two before it are kept: 1245 gives 24 and 2999 gives 99.
  // Where that leaves 0 or 1, the result is one higher, so 5 gives 1 and 10 gives 2.
  const std::pair<int32_t, int32_t> hs[] = {{1245, 24}, {5, 1}, {0, 1}, {10, 2}, {20, 2}, {35, 3}, {2999, 99}};
  for (auto [code, target] : hs) EXPECT_EQ(CalcCilHSzHS(code), target) << code;
}
