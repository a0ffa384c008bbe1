#pragma once
// Sample data of the 1998 layout: empty data tables with every column the
// division reader and writer use, and a seeded generator of a large forest
// unit in memory. The benchmarks, the sample-data tool and tests use them.
#include <string>

// Creates (replacing) the data tables of the 1998 layout in `dataDirectory`,
// empty, with their key columns, value columns and colour twins, and LHC.DB
// with the header row of unit 1 and ID.DB without counters. Without
// `ColourTwins` the tables are those of a directory from before the twins.
void CreateDataTables98(const std::string& dataDirectory, bool ColourTwins = true);
