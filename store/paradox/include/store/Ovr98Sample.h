#pragma once
// Sample data of the 1998 layout: empty data tables with every column the
// division reader and writer use, and a seeded generator of a large forest
// unit in memory. The benchmarks, the sample-data tool and tests use them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLHC;
class TOddeleni;

// Creates (replacing) the data tables of the 1998 layout in `dataDirectory`,
// empty, with their key columns, value columns and colour twins, and LHC.DB
// with the header row of unit 1 and ID.DB without counters. Without
// `ColourTwins` the tables are those of a directory from before the twins.
void CreateDataTables98(const std::string& dataDirectory, bool ColourTwins = true);

// A forest unit in memory with `standGroups` stand groups (at least one),
// spread over divisions, compartments and stands, with storeys, species,
// damage, afforestation, unstocked and other land, categories, notes and
// entry colours in the proportions and value ranges of real plans. The same
// seed gives the same tree. Every value is one the 1998 tables hold as given
// (areas with two decimals, codes as stored), so the tree comes back equal
// from a save and a load. The unit keeps one division at a time, so the
// divisions come beside its header.
struct TGeneratedUnit {
  TGeneratedUnit();
  ~TGeneratedUnit();
  TGeneratedUnit(TGeneratedUnit&&) noexcept;
  TGeneratedUnit& operator=(TGeneratedUnit&&) noexcept;
  std::unique_ptr<TLHC> Header;
  std::vector<std::unique_ptr<TOddeleni>> Divisions;
};
TGeneratedUnit GenerateUnit(uint32_t seed, int standGroups);
