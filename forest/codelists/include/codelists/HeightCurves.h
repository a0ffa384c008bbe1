#pragma once
// Site-index height curves: height(age) = A (1 - e^(-k age))^(1/c), each
// passing through the site index at age 100.
// - Per species group (0..12): A, k and c are polynomials in BON_A whose
//   coefficients come from the mensuration coefficient file; a group whose
//   polynomials are unknown gives no value (nullopt, and one protocol line).
// - Fixed-shape curves of kinds 0 (groups 0, 3), 1 (groups 1, 2, 4) and 5
//   (groups 5..12) through a height X at age 100.
// Outside their domain the curves give 0: a fixed-shape curve with X at or
// above its asymptote, and a group curve whose polynomials make k or c zero
// or negative. Other bad arguments (a negative base of a fractional power)
// raise the error of `RealPower`.
#include <cstdint>
#include <optional>
#include <string>

// The lowest and highest absolute site class of a group (0..12); 0 outside.
int32_t LowestBonA(int32_t group);
int32_t HighestBonA(int32_t group);

// The height at Age of the group's curve for BON_A (limited to the group's
// range); 0 for groups outside 0..12; nullopt when the group's polynomials
// are unknown.
std::optional<double> HeightFromBonA(int32_t group, double bonA, double age);
// The even BON_A of the group whose curve passes closest to Height at Age,
// Diff the distance; 0 and Diff unchanged for groups 13 and 14 and ages
// below 16; nullopt and Diff 0 when the group's polynomials are unknown.
std::optional<int32_t> FindBonAForVekVyska(const std::string& abbreviation, int32_t age, int32_t height,
                                           double& diff);

// The height at Age of the fixed-shape curve of Kind (0, 1 or 5) through X
// at age 100; another kind counts as 5.
double SiteCurveHeight(int32_t age, double kind, double x);
// The X for which SiteCurveHeight(Age, Kind, X) is Height (halving search
// from 30 with the step 12, to 0.001).
double SiteIndexForHeight(int32_t age, double kind, double height);
