#pragma once
// Tree volumes and growth-table increments of a species row:
// - the volume of the mean tree over and under bark (m3) and the yield-table
//   stock per hectare over and under bark from the mean diameter (cm) and
//   height (m), by the equations of the species group, whose coefficients
//   come from the mensuration coefficient file (a value that needs a set
//   whose numbers are unknown is unknown: it comes as 0, the result says
//   so, and one protocol line tells it);
// - the table basal area per hectare;
// - the current and the two mean increments from the growth table.
// Fractional powers go through `RealPower`: its error for a base of 0 or
// below (group 7 between 4 and 4.5 m) reaches the caller.
#include <cstdint>
#include <optional>
#include <string>

#include "forest/CodeListServices.h"

namespace db {
class TDataSet;
}

// All four 0 unless D >= 6 and H >= 6, or D >= 10 and H >= 4; groups 13 and
// 14 leave the outputs as they came (negative under-bark values still become
// 0). Those zeros are known; the volumes are unknown when the group's volume
// equations are, the stocks when its volume equations or its stock
// polynomial are.
TTreeVolumesKnown CalcTreeVolumes(const std::string& abbreviation, double& volUnderBark, double& volOverBark,
                                  double diameter, double height, double& stockUnderBark, double& stockOverBark);
// StockOverBark / VolOverBark * D^2 / 40000 * 3.14159 (m2 per hectare); 0 when
// VolUnderBark <= 0.0001; nullopt when the volumes are unknown, or the volume
// passes that limit and the stocks are unknown.
std::optional<double> CalcTableBasalArea(const std::string& abbreviation, double diameter, double height);
// From the growth table (opened when closed; its first four index fields:
// growth-table code, BON_A, two ages): BeznyPrir at (A, A + 5), PMP and CPP
// at (max(A, 40), R) divided by R, with A the age in whole decades (at most
// 120) and R the rotation in whole five years (at most 130); under bark when
// asked. A missing field or a table that cannot be opened raises the
// engine's error.
void RustTabIncrements(db::TDataSet& table, const std::string& abbreviation, int32_t age, int32_t& cpp, int32_t& pmp,
                       int32_t& beznyPrir, bool underBark, int32_t rotation, int32_t bonA);
