#pragma once
// Brings a generated unit (GenerateUnit) in line with the sample data's code
// lists and management sets and with itself, so that a check run over it
// reports little: codes drawn from the sample lists, stocks and stocking
// derived from the species rows, storey and group names from the ages.
#include "store/Ovr98Sample.h"

namespace unitgen {

void MakeConsistent(TGeneratedUnit& unit);

}  // namespace unitgen
