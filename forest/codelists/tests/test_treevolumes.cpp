/*
 * Checks tree volumes over and under bark, the table stock derived with them, the basal area
 * computed from both, the parser of the coefficient text, and the increments read from the growth
 * table. Expected values come from equations written out here, independent of the coefficient
 * file. The returned flags matter as much as the numbers: they tell a real 0 from a value whose
 * coefficients are unknown.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CodeListFixture.h"
#include "MensurationTestSupport.h"
#include "codelists/TreeVolumes.h"
#include "db/Table.h"

namespace {

// The spruce group's equations, written out with the group's numbers.
double SpruceOverBark(double d, double h) { return 4.01384e-05 * std::pow(d + 1, 1.821816) * std::pow(h, 1.132062); }
// Under bark is the volume over bark less a bark volume, whose share shrinks with the diameter
// because of the negative exponent.
double SpruceUnderBark(double d, double h) {
  return SpruceOverBark(d, h) - 0.00928540767 * std::pow(d + 1, -1.02037409) * std::pow(h, 0.896100664);
}
// The table stock depends on the height alone; the diameter enters only through the ratio of the
// volumes.
double SpruceStock(double h) {
  return -3.337858e-06 * std::pow(h, 5) + 0.0002611765 * std::pow(h, 4) - 0.007342272 * std::pow(h, 3) +
         0.4725315 * h * h + 11.43678 * h - 9.9649;
}

struct TreeVolumeOutputs {
  // Four different starting values, so that an output left alone can be told from one that was
  // computed or set to 0.
  double volUnder = 1, volOver = 2, stockUnder = 3, stockOver = 4;
  TTreeVolumesKnown known;
  void Calc(const char* abbreviation, double d, double h) {
    known = CalcTreeVolumes(abbreviation, volUnder, volOver, d, h, stockUnder, stockOver);
  }
};

}  // namespace

TEST(TreeVolumes, ComputedOnlyForAValidDiameterAndHeight) {
  struct Case {
    double d, h;
    bool computed;
  };
  // Two ways lead to a computed volume: a diameter of 10 with height 4, or a diameter of 6 with
  // height 6. 9.9 with height 5 meets neither.
  const Case cases[] = {{8, 5, false}, {10, 4, true}, {6, 6, true},   {5.9, 30, false},
                        {9.9, 5, false}, {30, 3.9, false}, {10, 3.99, false}, {40, 25, true}};
  for (const Case& c : cases) {
    TreeVolumeOutputs out;
    out.Calc("SM", c.d, c.h);
    // Below the size limit the zeros are the results, not gaps.
    EXPECT_TRUE(out.known.volumes && out.known.stocks) << c.d << " " << c.h;
    if (!c.computed) {
      EXPECT_EQ(out.volUnder + out.volOver + out.stockUnder + out.stockOver, 0) << c.d << " " << c.h;
      continue;
    }
    EXPECT_NEAR(out.volOver, SpruceOverBark(c.d, c.h), 1e-12) << c.d << " " << c.h;
    EXPECT_NEAR(out.volUnder, SpruceUnderBark(c.d, c.h), 1e-12) << c.d << " " << c.h;
    EXPECT_NEAR(out.stockOver, SpruceStock(c.h), 1e-9) << c.d << " " << c.h;
    // There is no separate polynomial under bark: the stock is scaled by the ratio of the two
    // volumes.
    EXPECT_NEAR(out.stockUnder, out.stockOver * out.volUnder / out.volOver, 1e-9);
  }
}

TEST(TreeVolumes, SpruceStockAboveTheHeightLimitAndAliases) {
  TreeVolumeOutputs out;
  out.Calc("SMI", 40, 50);  // through SMX: group 0; only three characters count
  // The polynomial is not used above height 45: its value there is kept and a surcharge added, 190
  // for height 50.
  EXPECT_NEAR(out.stockOver, SpruceStock(45) + 190, 1e-9);
  EXPECT_NEAR(out.volOver, SpruceOverBark(40, 50), 1e-12);  // the volume takes the whole height
  TreeVolumeOutputs longer;
  longer.Calc("SMIX", 40, 50);
  EXPECT_EQ(longer.stockOver, out.stockOver);
}

TEST(TreeVolumes, GroupsWithoutEquationsLeaveTheOutputsAlone) {
  TreeVolumeOutputs out;
  out.Calc("KOS", 30, 20);
  // Groups without equations count as known, although nothing is computed; callers must not read
  // the flags as a sign that the outputs were written.
  EXPECT_TRUE(out.known.volumes && out.known.stocks);
  EXPECT_EQ(out.volUnder, 1);
  EXPECT_EQ(out.volOver, 2);
  EXPECT_EQ(out.stockUnder, 3);
  EXPECT_EQ(out.stockOver, 4);
  out.volUnder = -1;
  out.stockUnder = -2;
  out.Calc("XYZ", 30, 20);  // only the cut of negative under-bark values applies
  EXPECT_EQ(out.volUnder, 0);
  EXPECT_EQ(out.stockUnder, 0);
  EXPECT_EQ(out.stockOver, 4);
}

TEST(TreeVolumes, UnknownCoefficientsAreToldAndOneProtocolLinePerSet) {
  // Collects the protocol lines of the whole test, so it has to exist before the first
  // calculation.
  codelists::test::MensurationProtocol protocol;
  TreeVolumeOutputs pine;
  pine.Calc("BO", 30, 20);
  EXPECT_EQ(pine.volUnder + pine.volOver + pine.stockUnder + pine.stockOver, 0);
  EXPECT_FALSE(pine.known.volumes);
  EXPECT_FALSE(pine.known.stocks);
  pine = {};
  // Also group 1. The repeated call must not add a second line, and since the volumes are already
  // unknown, no line about the stock polynomial of this group is expected either.
  pine.Calc("BOX", 30, 20);
  EXPECT_EQ(pine.volUnder + pine.volOver + pine.stockUnder + pine.stockOver, 0);
  EXPECT_FALSE(pine.known.volumes || pine.known.stocks);
  // Fir: the volume equations are known (shared with Douglas fir), its stock polynomial is not.
  TreeVolumeOutputs fir;
  fir.Calc("JD", 30, 20);
  EXPECT_NEAR(fir.volOver, 4.48581e-05 * std::pow(31, 1.8401) * std::pow(20, 1.10613), 1e-12);
  EXPECT_NEAR(fir.volUnder, fir.volOver - 0.0299553985 * std::pow(31, -1.30154794) * std::pow(20, 0.739959), 1e-12);
  EXPECT_EQ(fir.stockOver, 0);
  EXPECT_EQ(fir.stockUnder, 0);
  // The flags are separate: fir has valid volumes while its stock is a 0 that must not be used.
  EXPECT_TRUE(fir.known.volumes);
  EXPECT_FALSE(fir.known.stocks);
  TreeVolumeOutputs douglas;
  douglas.Calc("DG", 30, 20);
  EXPECT_EQ(douglas.volOver, fir.volOver);
  // The order is that of the first calls: pine, fir, Douglas fir.
  const std::vector<std::string> expected = {
      "Nejsou známy koeficienty objemových rovnic pro skupinu dřevin 1; hodnota se nepočítá, zůstává zadaná.",
      "Nejsou známy koeficienty zásobového polynomu pro skupinu dřevin 3; hodnota se nepočítá, zůstává zadaná.",
      "Nejsou známy koeficienty zásobového polynomu pro skupinu dřevin 12; hodnota se nepočítá, zůstává zadaná.",
  };
  EXPECT_EQ(protocol.Lines(), expected);
}

TEST(TreeVolumes, TableBasalArea) {
  const double d = 30, h = 25;
  // Stock divided by the volume of one tree gives the number of stems, and d x d / 40000 x 3.14159
  // is the cross-section of one in square metres for a diameter in centimetres. The short value of
  // pi is part of the result: the full one would miss the tolerance.
  EXPECT_NEAR(CalcTableBasalArea("SM", d, h).value(), SpruceStock(h) / SpruceOverBark(d, h) * d * d / 40000 * 3.14159,
              1e-9);
  // The volume limit and the groups without equations give a known 0; a
  // group whose volumes or stock polynomial are unknown gives no value.
  EXPECT_EQ(CalcTableBasalArea("SM", 8, 5), 0.0);
  EXPECT_EQ(CalcTableBasalArea("KOS", 30, 25), 0.0);
  EXPECT_EQ(CalcTableBasalArea("BK", 30, 25), std::nullopt);
  EXPECT_EQ(CalcTableBasalArea("JD", 30, 25), std::nullopt);
  // The size limit is tested before the coefficients, so even fir gets a known 0 here.
  EXPECT_EQ(CalcTableBasalArea("JD", 8, 5), 0.0);
}

TEST(TreeVolumes, EveryKnownSetOfTheDataFileFitsItsForm) {
  // Each kind needs an entry for groups 0 to 12, if only one marked unknown; a group left out of
  // the data would fail here.
  const auto sets = ParseCoefficientText(BuiltInCoefficientText());
  for (TCoefficientKind kind : {TCoefficientKind::HeightCurves, TCoefficientKind::TreeVolumes,
                                TCoefficientKind::StockPolynomial})
    for (int32_t group = 0; group <= 12; ++group) EXPECT_TRUE(sets.count({kind, group})) << group;
  EXPECT_THROW(ParseCoefficientText("objemove 0 a=1 p=2"), Exception);           // r, b, s, t missing
  EXPECT_THROW(ParseCoefficientText("zasobove 1 c=1,2,3,4,5,x"), Exception);     // not a number
  EXPECT_THROW(ParseCoefficientText("zasobove 13 unknown"), Exception);          // no such group
  // Giving the same kind and group twice is an error, so a later line cannot silently replace an
  // earlier one.
  EXPECT_THROW(ParseCoefficientText("zasobove 1 unknown\nzasobove 1 unknown"), Exception);
  // One line can serve several groups, here 2 and 7, and the text after the hash is dropped. Index
  // 5 is the last of the six coefficients.
  const auto parsed = ParseCoefficientText("# comment\nzasobove 2,7 c=1,2,3,4,5,6.5e-1 # note\n");
  EXPECT_EQ(parsed.at({TCoefficientKind::StockPolynomial, 7}).At("c", 5), 0.65);
}

TEST(RustTabIncrements, TwoNearestSearchesOfTheGrowthTable) {
  using namespace codelists::test;
  CodeListFolder folder;
  const auto L = [](const char* n) { return F(n, db::FieldType::Long); };
  // The key is species, site class and two ages. Both searches go to the nearest following row
  // when there is no exact one, so the order and gaps of these rows decide the results.
  CreateTable(folder.Cis + "RUSTTAB.DB",
              {F("DRUH", db::FieldType::Alpha, 3), L("BON"), L("VEK"), L("VEK2"), L("BEZNPRIR"), L("Z_HR_H"), L("CELKPROD")}, 4,
              {
                  {T("SM"), I(28), I(20), I(25), I(5), I(0), I(0)},
                  {T("SM"), I(28), I(40), I(110), I(0), I(550), I(1210)},
                  {T("SM"), I(28), I(60), I(65), I(11), I(0), I(0)},
                  {T("SM"), I(28), I(60), I(110), I(0), I(1045), I(1155)},
                  {T("SM"), I(28), I(120), I(125), I(3), I(0), I(0)},
                  {T("SM"), I(28), I(120), I(130), I(0), I(1300), I(2600)},
                  {T("ZZZ"), I(0), I(0), I(0), I(77), I(0), I(0)},
              });
  db::TTable table;
  table.SetTableName(folder.Cis + "RUSTTAB.DB");  // opened by the call
  struct Case {
    const char* species;
    int32_t age, rotation;
    bool underBark;
    int32_t bezny, pmp, cpp;
  };
  // Ages go down to tens: 67 and 113 read as 60 and 110. The increments are Z_HR_H and CELKPROD
  // divided by that rotation, 1045 / 110 = 9.5 and 1155 / 110 = 10.5, both rounded to 10. The bark
  // factor is applied after this rounding: 10 x 0.90909 gives 9, whereas 10.5 would give 10. A
  // rotation of 4 becomes 0, and the two quotients are then 0.
  const Case cases[] = {
      {"SM ", 67, 113, false, 11, 10, 10},  // (60, 65), then (60, 110): 9.5 and 10.5 round to even
      {"SM", 67, 113, true, 10, 9, 9},      // each through the bark factor 0.90909
      {"SM", 25, 113, false, 5, 5, 11},     // the second search at 40
      {"SM", 67, 4, false, 11, 0, 0},       // R 0
      {"SM", 135, 200, false, 3, 10, 20},   // A at most 120, R at most 130
      {"KOS", 67, 113, false, 77, 0, 0},    // class 4 (XXX): the row after it
  };
  for (const Case& c : cases) {
    // The -1 values show that the call sets the three outputs in each case, also where the result
    // is 0.
    int32_t cpp = -1, pmp = -1, bezny = -1;
    RustTabIncrements(table, c.species, c.age, cpp, pmp, bezny, c.underBark, c.rotation, 28);
    EXPECT_EQ(bezny, c.bezny) << c.species << " " << c.age << " " << c.rotation;
    EXPECT_EQ(pmp, c.pmp) << c.species << " " << c.age << " " << c.rotation;
    EXPECT_EQ(cpp, c.cpp) << c.species << " " << c.age << " " << c.rotation;
  }
  table.Close();
}
