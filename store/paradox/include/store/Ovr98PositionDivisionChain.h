#pragma once
// The printing program's name for positioning the division, compartment and
// stand tables of the 1998 data module on the nearest rows of a stand: the
// module's GotoStandChain.
#include <string>

#include "store/Ovr98.h"

inline void PositionDivisionChain(TOvr98& ovr98, int odd, const std::string& dil, const std::string& por) {
  ovr98.GotoStandChain(odd, dil, por);
}
