#pragma once
// Writes a generated forest unit (GenerateUnit) as a data directory of the
// 1998 layout, through the data module and the division writer.
#include <cstdint>
#include <string>

namespace unitgen {

struct TGeneratorRequest {
  uint32_t Seed = 1;
  int StandGroups = 10000;
  // The folder with the code lists (ciselnik/) and the management sets (LHP/PHS/).
  std::string DataHome;
  // The data directory to write; created when missing, its tables replaced.
  // A management-set folder PHS beside it is taken from DataHome when missing.
  std::string Target;
};

// Returns the number of divisions written; std::runtime_error on failure.
int WriteGeneratedUnit(const TGeneratorRequest& request);

}  // namespace unitgen
