#pragma once
// The map-block index of a forest unit: in which block folder below the map
// folder each stand group lies, with a division that lies wholly in one
// block held as one row ("*" for compartment, stand and stand group).
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"

class TOddDilPorSkABlokMapy : public TObecnyLesniPrvek {
  SX_CLASS(TOddDilPorSkABlokMapy)
 public:
  int32_t SOdd = 0;
  std::string SDil;         // compartment, or "*" for a whole division
  std::string SPor;         // stand, "-" when the area table has no compartment, or "*"
  std::string SPsk;         // stand group without blanks, or "*"
  std::string SDirLuvenau;  // the block folder
  std::string SDirQavu;     // the block's model-file folder (filled elsewhere)
};

class TOddDilPorSkABlokMapyMN : public TLesniMnozina {
  SX_CLASS(TOddDilPorSkABlokMapyMN)
 public:
  TOddDilPorSkABlokMapyMN();
};

void RegisterMapBlockClasses();
