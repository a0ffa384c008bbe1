/*
 * Turns a site value and an age into a height, and a height back into a site value, for two
 * separate curve families. The group family reads polynomial coefficients from KnownCoefficientSet
 * and keeps B within per-group limits, while the fixed family has its constants here and is
 * inverted by step halving. An empty optional means that no coefficient set was found; a species
 * group out of range gives 0.
 */
#include "codelists/HeightCurves.h"

#include <cmath>

#include "codelists/MensurationCoefficients.h"
#include "codelists/SpeciesGroups.h"
#include "framework/Utilities.h"

namespace {

// Both limit tables are indexed by species group 0 to 12.
constexpr int32_t kLowestBonA[13] = {14, 12, 14, 18, 12, 16, 18, 12, 16, 16, 10, 10, 26};
constexpr int32_t kHighestBonA[13] = {38, 34, 40, 40, 34, 38, 34, 30, 30, 30, 22, 24, 40};

struct TFixedCurve {
  double S;  // asymptote
  double u;  // shape exponent
};

TFixedCurve FixedCurveOf(double kind) {
  if (kind == 0) return {46.1221, 0.670385};
  if (kind == 1) return {43.47, 0.751328};
  return {71.2237, 0.677029};
}

// c1 B^5 + c2 B^4 + c3 B^3 + c4 B^2 + c5 B + c6, term by term.
double CurvePolynomial(const TCoefficientSet& set, const char* name, double b) {
  // The list needs at least six entries, highest power first.
  const std::vector<double>& c = set.List(name);
  return c[0] * (b * b * b * b * b) + c[1] * (b * b * b * b) + c[2] * (b * b * b) + c[3] * (b * b) + c[4] * b + c[5];
}

// Steps 2 to 5 of the group curve: the height at Age for B, not limited.
double GroupCurveHeight(const TCoefficientSet& set, double b, double age) {
  const double a = CurvePolynomial(set, "PA", b);
  const double k = CurvePolynomial(set, "Pk", b);
  const double c = CurvePolynomial(set, "Pc", b);
  if (k <= 0 || c <= 0) return 0;
  const double h100 = a * RealPower(1 / c, 1 - std::exp(-100 * k));
  if (h100 == 0) return 0;
  // Scales the curve so that it passes through B at age 100, where the two power terms cancel.
  const double scaled = b * a / h100;
  return scaled * RealPower(1 / c, 1 - std::exp(-k * age));
}

}  // namespace

int32_t LowestBonA(int32_t group) { return group >= 0 && group <= 12 ? kLowestBonA[group] : 0; }
int32_t HighestBonA(int32_t group) { return group >= 0 && group <= 12 ? kHighestBonA[group] : 0; }

std::optional<double> HeightFromBonA(int32_t group, double bonA, double age) {
  if (group < 0 || group > 12) return 0.0;
  const TCoefficientSet* set = KnownCoefficientSet(TCoefficientKind::HeightCurves, group);
  if (!set) return std::nullopt;
  double b = bonA;
  if (b < kLowestBonA[group]) b = kLowestBonA[group];
  if (b > kHighestBonA[group]) b = kHighestBonA[group];
  return GroupCurveHeight(*set, b, age);
}

std::optional<int32_t> FindBonAForVekVyska(const std::string& abbreviation, int32_t age, int32_t height,
                                           double& diff) {
  const int32_t group = GetSpeciesGroup(abbreviation);
  if (group >= 13 || group < 0) return 0;
  if (age < 16) return 0;
  const TCoefficientSet* set = KnownCoefficientSet(TCoefficientKind::HeightCurves, group);
  if (!set) {
    diff = 0;
    return std::nullopt;
  }
  diff = 1e20;
  int32_t result = 0;
  // Tries every second B, both limits included; the strict comparison keeps the lowest B on a tie.
  for (int32_t b = kLowestBonA[group] / 2 * 2; b <= kHighestBonA[group] / 2 * 2; b += 2) {
    const double d = std::fabs(GroupCurveHeight(*set, b, age) - height);
    if (d < diff) {
      diff = d;
      result = b;
    }
  }
  return result;
}

double SiteCurveHeight(int32_t age, double kind, double x) {
  if (age == 0) return 0;
  const TFixedCurve curve = FixedCurveOf(kind);
  // At or above the asymptote the logarithm below would have no finite value.
  if (x >= curve.S) return 0;
  const double g = RealPower(curve.u, x / curve.S);
  const double k = -std::log(1 - g) / 100;
  return curve.S * RealPower(1 / curve.u, 1 - std::exp(-k * age));
}

double SiteIndexForHeight(int32_t age, double kind, double height) {
  double x = 30;
  double step = 12;
  // Each move halves the step, from 12 down, so the search ends after at most 14 moves.
  for (;;) {
    const double delta = height - SiteCurveHeight(age, kind, x);
    if (std::fabs(delta) <= 0.001 || step <= 0.001) return x;
    x += delta >= 0 ? step : -step;
    step /= 2;
  }
}
