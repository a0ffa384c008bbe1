#pragma once
// Writes a generated forest unit (GenerateUnit, made consistent by
// MakeConsistent) as a data directory of the 1998 layout, through the data
// module and the division writer, with the GIS tables P0110.dbf and
// P0135.dbf of its areas in the directory.
#include <cstdint>
#include <string>
#include <vector>

namespace unitgen {

struct TGeneratorRequest {
  uint32_t Seed = 1;
  int StandGroups = 10000;
  // The folder with the code lists (ciselnik/) and the management sets (LHP/PHS/).
  std::string DataHome;
  // The data directory to write; created when missing, its tables replaced.
  // A management-set folder PHS beside it is taken from DataHome when missing.
  std::string Target;
  // Also the exchange files of the 1999 standard, into Target/ISKVR.
  bool Exchange = false;
  // Every species of the code list (CIS_DREV.DB of DataHome/ciselnik, in its
  // order) on the species rows in turn, in place of the management sets'
  // species: a unit whose lists of species hold them all.
  bool AllSpecies = false;
};

// Returns the number of divisions written; std::runtime_error on failure.
int WriteGeneratedUnit(const TGeneratorRequest& request);

// The layout of the exchange files written.
enum class TExchangeLayout { L1999, L2000 };

// Exports a data directory of the 1998 layout into the exchange files of the
// 1999 standard (DataDirectory/ISKVR), as the forest-unit object exports it;
// in the 2000 layout as Moventa's export does (the volumes under bark, the
// unit's data source 6). Returns the export's progress lines.
// The item lists of the files come from DataHome/silvarex.ini, the export list
// from PHS.INI of the management-set folder beside DataDirectory. Messages go
// to the user-interaction service; std::runtime_error when a folder or the
// item file is missing.
std::vector<std::string> WriteExchangeFiles(const std::string& dataHome, const std::string& dataDirectory,
                                            TExchangeLayout layout = TExchangeLayout::L1999);

}  // namespace unitgen
