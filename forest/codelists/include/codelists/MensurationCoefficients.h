#pragma once
// The coefficient sets of the mensuration equations, per species group:
// the height-curve polynomials ("vyskove"), the tree-volume equations
// ("objemove") and the stock polynomial ("zasobove"). They come from the
// data file data/mereni/Koeficienty.txt, compiled into the library; a set
// written there as `unknown` makes the value whose computation needs it
// unknown (the computation tells its caller so, and the caller leaves the
// value the data holds), reported once per group and set in each task over
// the unit (a check run, a print, a conversion, a division read).
#include <cstdint>
#include <map>
#include <optional>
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
// line CoefficientGapText, told once per kind and group in the running task
// (TellProtocolLine: the protocol of the main data program, the task's one
// message of refused rows in the others).
const TCoefficientSet* KnownCoefficientSet(TCoefficientKind kind, int32_t group);
// "Nejsou známy koeficienty ... pro skupinu dřevin N; hodnota se nepočítá,
// zůstává zadaná."
std::string CoefficientGapText(TCoefficientKind kind, int32_t group);
// The set whose numbers are unknown that keeps the table stock of a group
// (0..12) from being computed: its volume equations, else its stock
// polynomial; nullopt when both are known or the group has no equations.
std::optional<TCoefficientKind> TableStockGap(int32_t group);
// Forgets which gaps were reported, as at the start of a task.
void ResetCoefficientGapReports();

// Reads a coefficient file's text; an Exception names the line that is wrong
// (unknown set, group or coefficient name, malformed number, missing
// coefficient of the group's form).
std::map<std::pair<TCoefficientKind, int32_t>, TCoefficientSet> ParseCoefficientText(const std::string& text);
// The text compiled into the library.
const std::string& BuiltInCoefficientText();
