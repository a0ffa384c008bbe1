/*
 * Works out the volume of one tree with and without bark and the matching stock from diameter,
 * height and species, and derives a table basal area and yield-table increments. CalcTreeVolumes
 * finds the species group, takes that group's coefficients, passes them to GroupVolumes and
 * StockOverBarkOf, and scales the stock down to its under-bark part. CalcTableBasalArea builds on
 * those four results. RustTabIncrements stands apart: it moves the cursor of a table handed in by
 * the caller and reads fields from the rows it lands on. RealPower takes the exponent first and
 * the base second.
 */
#include "codelists/TreeVolumes.h"

#include <algorithm>
#include <cmath>

#include "codelists/MensurationCoefficients.h"
#include "codelists/SpeciesGroups.h"
#include "db/DataSet.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

struct TTreeVolumes {
  double over = 0;
  double under = 0;
};

// The height limit of a group's stock polynomial and its addition per metre above it.
struct TStockLimit {
  double limit;  // 0: none
  double perMetre;
};

// A group outside the listed ones gets a limit of 0, so its polynomial is used at the full height.
TStockLimit StockLimitOf(int32_t group) {
  switch (group) {
    case 0: return {45, 38};
    case 1:
    case 4: return {40, 23};
    case 5: return {40, 32};
    default: return {0, 0};
  }
}

// Group 4 and 5 form factors: the sum of terms k (1/D)^i H^j D^l.
double FormFactor(const std::vector<double>& terms, double d, double h) {
  double f = 0;
  // Terms are read in fours; a remainder of fewer than four is ignored and an empty list gives 0.
  for (size_t i = 0; i + 3 < terms.size(); i += 4)
    f += terms[i] * RealPower(terms[i + 1], 1 / d) * RealPower(terms[i + 2], h) * RealPower(terms[i + 3], d);
  return f;
}

// d and h are copies, so a branch may replace them without the caller noticing. Results can be
// negative here; CalcTreeVolumes clamps the under-bark value afterwards.
TTreeVolumes GroupVolumes(int32_t group, const TCoefficientSet& k, double d, double h) {
  TTreeVolumes v;
  switch (group) {
    case 0:
    case 3:
    case 12:
      v.over = k.At("a") * RealPower(k.At("p"), d + 1) * RealPower(k.At("r"), h);
      v.under = v.over - k.At("b") * RealPower(k.At("s"), d + 1) * RealPower(k.At("t"), h);
      break;
    case 1:
      v.over = k.At("a") * RealPower(k.At("p") - k.At("q") * std::log10(d + 1), d + 1) * RealPower(k.At("r"), h);
      v.under = v.over - k.At("b") * RealPower(k.At("s"), d + 1) * RealPower(k.At("t"), h);
      break;
    case 2:
      v.over = (k.At("a") * RealPower(k.At("p"), d) + k.At("c")) * RealPower(k.At("r"), h);
      v.under = v.over - k.At("b") * RealPower(k.At("t"), h) * RealPower(k.At("s"), d + 1);
      break;
    case 4:
    case 5: {
      // Diameter in centimetres and height in metres: with pi 3.14159, d 20 and h 10 make a
      // cylinder of about 0.314 cubic metres, which the form factor then scales.
      const double cylinder = h * d * d * k.At("pi") / 40000;
      v.over = cylinder * FormFactor(k.List("fo"), d, h);
      v.under = cylinder * FormFactor(k.List("fu"), d, h);
      break;
    }
    case 6: {
      const double e = d + 0.8, f = d - 1, g = h - 2;
      v.over = k.At("a") * (e * e) * h + k.At("b") * (h * h) * (e * e) - k.At("c") * (e * e * e) * h;
      // The negated test also catches NaN. The volume over bark is a divisor in the callers, so it
      // is kept above zero.
      if (!(v.over > 0)) v.over = 1e-05;
      v.under = k.At("d") * (f * f) * g - 0.0002 - k.At("e") * (f * f) * (g * g) - k.At("f") * (f * f * f) * g;
      break;
    }
    case 7:
      // Low, thick trees are calculated as d 10, h 5. At h 4 the base h - 4.5 below would be -0.5;
      // with h 5 it is 0.5.
      if (RoundMensuration(h) <= 4 && RoundMensuration(d) >= 12) {
        h = 5;
        d = 10;
      }
      v.over = (k.At("a") * std::exp(k.At("b") * RealPower(k.At("p"), d + 8)) - 0.00023) * RealPower(k.At("r"), h);
      v.under = (k.At("c") * std::exp(k.At("d") * RealPower(k.At("s"), d + 5.5)) - 0.00115) * RealPower(k.At("t"), h - 4.5);
      break;
    case 8:
    case 9: {
      const double lnD = std::log(d + 1), lnH = std::log(h);
      v.over = k.At("a") * RealPower(k.At("p") - k.At("q") * lnD, d + 1) * RealPower(k.At("r") * lnH + k.At("s"), h);
      // Up to the threshold the tree counts as having no volume under bark, which also keeps the
      // base of the power from going negative. In group 8 a volume of 0.211 over bark gives the
      // base 0.2.
      const double threshold = group == 8 ? 0.011 : 0.01;
      v.under = v.over >= threshold ? k.At("c") * RealPower(k.At("t"), v.over - threshold) : 0;
      break;
    }
    default: {  // 10 and 11
      // Group 10 enters the shared formula with its diameter enlarged by a third: 30 becomes 45 -
      // 5 = 40.
      const double ds = group == 10 ? d * 4 / 3 : d;
      v.over = (k.At("a") * std::exp(k.At("b") * RealPower(k.At("p"), ds + 12)) - 0.0002) * RealPower(k.At("r"), h);
      v.under = (k.At("c") * std::exp(k.At("d") * RealPower(k.At("s"), ds + 6)) - 0.0025) * (h - 3);
      break;
    }
  }
  return v;
}

// The group's stock polynomial, H limited with the addition per metre above.
double StockOverBarkOf(int32_t group, const TCoefficientSet& k, double height) {
  const TStockLimit limit = StockLimitOf(group);
  double h = height, above = 0;
  // Above the limit the polynomial stays at the limit height and the rest is added linearly. Group
  // 0 at height 47 takes the value for 45 plus 2 * 38 = 76.
  if (limit.limit > 0 && h > limit.limit) {
    above = h - limit.limit;
    h = limit.limit;
  }
  const std::vector<double>& c = k.List("c");
  // The list must hold at least six coefficients, from the fifth power down to the constant.
  double stock = c[0] * (h * h * h * h * h) + c[1] * (h * h * h * h) + c[2] * (h * h * h) + c[3] * (h * h) + c[4] * h + c[5];
  if (above != 0) stock += limit.perMetre * above;
  return stock;
}

}  // namespace

// The returned flags tell a missing coefficient set apart from a genuine zero. A group above 12
// skips the calculation, so the outputs keep what the caller passed in, apart from the clamping at
// the end.
TTreeVolumesKnown CalcTreeVolumes(const std::string& abbreviation, double& volUnderBark, double& volOverBark,
                                  double diameter, double height, double& stockUnderBark, double& stockOverBark) {
  TTreeVolumesKnown known;
  // Trees too small for the formulas get four zeros: d 8 with h 5 is left out, d 10 with h 4 is
  // calculated. The negation sends NaN here as well.
  if (!((diameter >= 6 && height >= 6) || (diameter >= 10 && height >= 4))) {
    volUnderBark = volOverBark = stockUnderBark = stockOverBark = 0;
    return known;
  }
  const int32_t group = GetSpeciesGroup(abbreviation.substr(0, 3));
  if (group <= 12) {
    if (const TCoefficientSet* volumes = KnownCoefficientSet(TCoefficientKind::TreeVolumes, group)) {
      const TTreeVolumes v = GroupVolumes(group, *volumes, diameter, height);
      volOverBark = v.over;
      volUnderBark = v.under;
      const TCoefficientSet* stock = KnownCoefficientSet(TCoefficientKind::StockPolynomial, group);
      // Volumes stay valid without a stock polynomial; only the stocks become 0 and are marked
      // unknown.
      known.stocks = stock != nullptr;
      stockOverBark = stock ? StockOverBarkOf(group, *stock, height) : 0;
      // Stock under bark keeps the ratio of the two volumes: 0.9 of 1.0 turns a stock of 300 into
      // 270.
      stockUnderBark = volOverBark != 0 ? stockOverBark * volUnderBark / volOverBark : 0;
    } else {
      known.volumes = known.stocks = false;
      volUnderBark = volOverBark = stockUnderBark = stockOverBark = 0;
    }
  }
  // Clamping comes after the ratio above, so a negative volume has already made the stock negative
  // and both need their own test.
  if (volUnderBark < 0) volUnderBark = 0;
  if (stockUnderBark < 0) stockUnderBark = 0;
  if (group == 0 && stockUnderBark < 5) stockUnderBark = 0;
  return known;
}

// Stock divided by the volume of one tree is the stem count, and each stem adds its circular
// cross-section. Stock 300, volume 0.5 and diameter 20 give 600 stems of 0.0314, about 18.85. No
// value means missing coefficients, while 0 means a tree without usable volume.
std::optional<double> CalcTableBasalArea(const std::string& abbreviation, double diameter, double height) {
  double volUnder = 0, volOver = 0, stockUnder = 0, stockOver = 0;
  const TTreeVolumesKnown known = CalcTreeVolumes(abbreviation, volUnder, volOver, diameter, height, stockUnder, stockOver);
  if (!known.volumes) return std::nullopt;
  // Tested before the stock flag, so a tree with practically no volume answers 0 even where the
  // stock is unknown.
  if (volUnder <= 0.0001) return 0.0;
  if (!known.stocks) return std::nullopt;
  return stockOver / volOver * diameter * diameter / 40000 * 3.14159;
}

void RustTabIncrements(db::TDataSet& table, const std::string& abbreviation, int32_t age, int32_t& cpp, int32_t& pmp,
                       int32_t& beznyPrir, bool underBark, int32_t rotation, int32_t bonA) {
  if (!table.Active()) table.Open();
  std::string code;
  SpeciesGroupCode(GrowthClassToGroup(GetGrowthClass(abbreviation)), code);
  code = rtl::TrimRight(code);
  // Age is rounded down to tens and rotation to fives, then capped: age 87 looks up 80, rotation
  // 118 looks up 115.
  const int32_t a = std::min(age / 10 * 10, 120);
  const int32_t r = std::min(rotation / 5 * 5, 130);
  table.FindNearest({db::Value::Text(code), db::Value::Int(bonA), db::Value::Int(a), db::Value::Int(a + 5)});
  // Must be read before the next search, which moves the same cursor to another row.
  beznyPrir = table.FieldByName("BEZNPRIR").AsInteger();
  table.FindNearest({db::Value::Text(code), db::Value::Int(bonA), db::Value::Int(std::max(a, 40)), db::Value::Int(r)});
  // A rotation below 5 rounds down to 0 and would be a division by zero.
  if (r <= 0) {
    cpp = 0;
    pmp = 0;
  } else {
    // The row's totals are spread over the rounded rotation, not the one passed in: 900 over 110
    // years gives 8.
    pmp = RoundMensuration(static_cast<long double>(table.FieldByName("Z_HR_H").AsInteger()) / r);
    cpp = RoundMensuration(static_cast<long double>(table.FieldByName("CELKPROD").AsInteger()) / r);
  }
  if (underBark) {
    beznyPrir = ToUnderBark(beznyPrir, abbreviation);
    pmp = ToUnderBark(pmp, abbreviation);
    cpp = ToUnderBark(cpp, abbreviation);
  }
}
