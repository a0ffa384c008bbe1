#include <gtest/gtest.h>

#include "MensurationTestSupport.h"
#include "codelists/HeightCurves.h"

TEST(HeightCurves, GroupCurvePassesThroughTheLimitedSiteIndexAtAge100) {
  EXPECT_NEAR(*HeightFromBonA(0, 40, 100), 38, 1e-9);  // B limited to 38
  EXPECT_NEAR(*HeightFromBonA(0, 10, 100), 14, 1e-9);
  EXPECT_NEAR(*HeightFromBonA(0, 28, 100), 28, 1e-9);
  // Heights grow with age along one curve.
  EXPECT_LT(HeightFromBonA(0, 28, 50), HeightFromBonA(0, 28, 80));
  EXPECT_LT(HeightFromBonA(0, 28, 80), 28);
  EXPECT_GT(HeightFromBonA(0, 28, 120), 28);
  EXPECT_EQ(HeightFromBonA(13, 28, 100), 0.0);
  EXPECT_EQ(LowestBonA(0), 14);
  EXPECT_EQ(HighestBonA(12), 40);
}

TEST(HeightCurves, SiteClassOfAHeightAtAnAge) {
  double diff = 7.5;
  EXPECT_EQ(FindBonAForVekVyska("DB", 15, 10, diff), 0);  // below 16 years a known 0
  EXPECT_EQ(diff, 7.5);
  EXPECT_EQ(FindBonAForVekVyska("KOS", 60, 10, diff), 0);
  EXPECT_EQ(diff, 7.5);
  EXPECT_EQ(FindBonAForVekVyska("SOU", 60, 10, diff), 0);
  EXPECT_EQ(diff, 7.5);
  struct Case {
    int32_t height, bonA;
    double diff;
  };
  // At age 100 each candidate's height is its site index: 14, 16, ..., 38.
  const Case cases[] = {{28, 28, 0}, {25, 24, 1}, {13, 14, 1}, {40, 38, 2}, {5, 14, 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindBonAForVekVyska("SM", 100, c.height, diff), c.bonA) << c.height;
    EXPECT_NEAR(diff, c.diff, 1e-9) << c.height;
  }
  // Away from age 100 the nearest curve wins.
  const double h = *HeightFromBonA(0, 30, 60);
  EXPECT_EQ(FindBonAForVekVyska("SMX", 60, static_cast<int32_t>(h + 0.5), diff), 30);
  EXPECT_LT(diff, 1);
}

TEST(HeightCurves, FixedShapeCurves) {
  for (double kind : {0.0, 1.0, 5.0}) {
    for (double x : {12.0, 24.5, 36.0}) {
      EXPECT_NEAR(SiteCurveHeight(100, kind, x), x, 1e-9) << kind << " " << x;
      EXPECT_NEAR(SiteIndexForHeight(100, kind, x), x, 0.0011) << kind << " " << x;
      EXPECT_LT(SiteCurveHeight(60, kind, x), x);
    }
    EXPECT_EQ(SiteCurveHeight(0, kind, 30), 0);
    // A height reached at age 60 leads back to its site index.
    const double h60 = SiteCurveHeight(60, kind, 27);
    EXPECT_NEAR(SiteCurveHeight(60, kind, SiteIndexForHeight(60, kind, h60)), h60, 0.001);
  }
  // At or above the asymptote the curve is not defined: 0.
  EXPECT_EQ(SiteCurveHeight(50, 0, 46.1221), 0);
  EXPECT_EQ(SiteCurveHeight(50, 1, 50), 0);
  EXPECT_GT(SiteCurveHeight(50, 5, 50), 0);
}

TEST(HeightCurves, UnknownPolynomialsGiveNoValueAndOneProtocolLine) {
  codelists::test::MensurationProtocol protocol;
  EXPECT_EQ(HeightFromBonA(1, 20, 50), std::nullopt);
  double diff = 7;
  EXPECT_EQ(FindBonAForVekVyska("BO", 50, 20, diff), std::nullopt);
  EXPECT_EQ(diff, 0);
  ASSERT_EQ(protocol.Lines().size(), 1u);
  EXPECT_EQ(protocol.Lines()[0],
            "Nejsou známy koeficienty výškových křivek pro skupinu dřevin 1; hodnota se nepočítá, zůstává zadaná.");
}
