/*
 * Checks the lookups of tree species codes and the thinning percentages built on them. A code is
 * normalised to three characters and then gives a table position and a group; a percentage comes
 * from a model table by row, stocking and age and is then adjusted for small shares. The same
 * calculation is reached once more through the process-wide ThinningModel, which has to be set
 * before use and is put back to null. Normalising a bad code shows a message, so an answer is
 * queued before it.
 */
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
  // The same 24 is the lower of the two values blended for spruce aged 35 in the next test.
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
  // An age between two table ages is weighted by its distance from the other one: at 33 the lower
  // value counts 7 and the upper 3. The fraction is cut off before the admixture rule applies, so
  // 20.5 becomes 20 and then 20 div 3 = 6. For a share of 10, BK is halved from 8 to 4 only when
  // admixtures are spared, while BR is doubled from 8 to 16 either way.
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

TEST(SpeciesLookups, DivisionStepNamesOfTheTable) {
  // The whole table: position, abbreviation and group.
  const char* const kTable =
      "SM 0,SMP 0,SMC 0,SMS 0,SMO 0,SME 0,SMX 0,JD 3,JDO 3,JDJ 3,JDK 3,JDV 3,JDX 3,DG 12,BO 1,BOC 1,BKS 1,VJ 1,"
      "LMB 1,BOP 1,BOX 1,KOS 13,BL 1,MD 2,MDX 2,TS 13,JAL 13,JX 13,DB 4,DBS 4,DBZ 4,DBC 4,DBP 4,DBB 4,DBX 4,CER 4,"
      "BK 5,HB 10,JV 5,KL 5,BB 5,JVJ 5,JVX 5,JS 6,JSA 6,JSU 6,JL 4,JLH 4,JLV 4,AK 11,BR 7,BRP 7,JR 7,BRK 7,MK 7,"
      "OR 4,ORC 4,PL 4,TR 5,STR 5,HR 5,JB 5,LTX 5,LP 5,LPV 5,LPS 5,OL 8,OLS 8,OLZ 8,OS 9,TP 9,TPC 9,TPX 9,TPS 9,"
      "JIV 9,VR 9,KS 5,KJ 13,PJ 9,LMX 9,KR 13,SOU 0";
  std::string rest = kTable;
  int position = 0;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    // For the last entry comma is npos, so substr takes all that is left, and rest is then emptied
    // to end the loop.
    const std::string entry = rest.substr(0, comma);
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    ++position;
    const size_t blank = entry.find(' ');
    const std::string code = entry.substr(0, blank);
    EXPECT_EQ(IndexOfDrevinaZkratka(code), position) << code;
    EXPECT_EQ(DrevinaSkupinaZTabulky(code), std::stoi(entry.substr(blank + 1))) << code;
  }
  // Fails if an entry was lost from the text or the loop stopped early.
  EXPECT_EQ(position, 82);

  struct Case {
    const char* code;
    int index;
  };
  // Case, blanks and anything after the third character are ignored: "DBZx" is found as DBZ at
  // position 31.
  for (const Case& c : {Case{"sm", 1}, Case{"S M", 1}, Case{"SMP", 2}, Case{"JD", 8}, Case{"DBZx", 31},
                        Case{"XYZ", 83}})
    EXPECT_EQ(IndexOfDrevinaZkratka(c.code), c.index) << c.code;
  EXPECT_EQ(DrevinaSkupinaZTabulky("KOS"), 13);
  EXPECT_EQ(DrevinaSkupinaZTabulky("QQ"), 14);

  // A single letter shows the message and is looked up as it is.
  rtl::test::Responder().Expect(1, "Chybné zadání dřeviny");
  // Unlike SpeciesIndex, which stays silent, this lookup reports the bad code, so an answer must
  // be waiting.
  EXPECT_EQ(IndexOfDrevinaZkratka("B"), 83);
  EXPECT_TRUE(rtl::test::Responder().AllAnswered());

  // The normalisation skips blanks until three characters are taken.
  std::string code = " s m p";
  NormalizeDrevinaZkratka(code);
  EXPECT_EQ(code, "SMP");
  // Two letters are padded with a blank to the full three characters.
  code = "jd";
  NormalizeDrevinaZkratka(code);
  EXPECT_EQ(code, "JD ");
}
