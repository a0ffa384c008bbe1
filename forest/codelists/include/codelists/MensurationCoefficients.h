#pragma once
// The coefficient sets of the mensuration equations, per species group:
// the height-curve polynomials ("vyskove"), the tree-volume equations
// ("objemove") and the stock polynomial ("zasobove"). They come from the
// data file data/mereni/Koeficienty.txt, compiled into the library; a set
// written there as `unknown` makes the value whose computation needs it
// unknown (the computation tells its caller so, and the caller leaves the
// value the data holds), reported once per group and set in a run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class TCoefficientKind { HeightCurves, TreeVolumes, StockPolynomial };

struct TCoefficientSet {
  bool known = false;
  std::map<std::string, std::vector<double>> values;  // name -> numbers

  // The i-th number of `name` (throws when the file lacks it).
  double At(const std::string& name, size_t i = 0) const;
  const std::vector<double>& List(const std::string& name) const;
};

// The set of a group; nullptr when the data file names none for it.
const TCoefficientSet* CoefficientSet(TCoefficientKind kind, int32_t group);
// The set of a group when its numbers are known; otherwise nullptr, after the
// protocol line "Nejsou známy koeficienty ... pro skupinu dřevin N; hodnota
// se nepočítá, zůstává zadaná." (a code-8 text message), sent once per kind
// and group in a run.
const TCoefficientSet* KnownCoefficientSet(TCoefficientKind kind, int32_t group);
// Forgets which gaps were reported, as at program start.
void ResetCoefficientGapReports();

// Reads a coefficient file's text; an Exception names the line that is wrong
// (unknown set, group or coefficient name, malformed number, missing
// coefficient of the group's form).
std::map<std::pair<TCoefficientKind, int32_t>, TCoefficientSet> ParseCoefficientText(const std::string& text);
// The text compiled into the library.
const std::string& BuiltInCoefficientText();
