#pragma once
// Helpers shared by the species row and the mensuration calculations.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"

namespace mensur {

// Round, halves to even, of a value computed in extended precision; clamped
// to the 32-bit range, 0 for a value that is no number. rintl rounds as
// nearbyintl does (the program keeps the default rounding, to nearest even)
// and only may raise the inexact flag, which nothing reads; it is one
// instruction where nearbyintl saves and restores the whole FPU state.
inline int32_t Round(long double value) {
  if (std::isnan(value)) return 0;
  const long double r = std::rintl(value);
  if (r >= static_cast<long double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<long double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Round(x x 100) / 100: an area to hundredths.
inline double RoundArea(long double value) { return Round(value * 100) / 100.0; }

// The cell has the hand-entry colour.
inline bool CellAqua(TObecnyLesniPrvek* e, const char* cell) { return e->GetUklBarva(cell) == clAqua; }
// The cell's colour allows recomputing its value (a strange colour is reported).
inline bool CellRecomputable(TObecnyLesniPrvek* e, const char* cell) {
  return IsRecomputableColour(e->GetUklBarva(cell));
}

}  // namespace mensur
