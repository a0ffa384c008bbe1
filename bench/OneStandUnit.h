// A division of one compartment and one stand holding many stand groups,
// written into a data directory of the 1998 layout: what the benches of a
// stand that grows read.
#pragma once

#include <string>

namespace bench {

// Division 1, compartment "a", stand "1" holding `groups` stand groups of
// distinct designations (at most 46,656: the table holds three characters), each with a storey and a species row, saved by the
// division writer into the data tables of `dataDir` (made anew). The forest
// classes must be registered and rdz.ini must name the directory.
// The i-th of the designations a stand group's three characters hold: three
// digits or small letters (46,656 of them).
std::string GroupDesignation(int i);

void WriteOneStandOfGroups(const std::string& dataDir, int groups);

}  // namespace bench
