#pragma once
// Lookups through which codes become texts and numbers with the help of the
// code tables. `LookupTableValue`, `TableHasValue` and `KategorieCodeToInt`
// are the forest model's (forest/CodeListServices.h); the ORP of a cadastral
// territory is `TCiselnik::GetOrpOfKu`.
#include <cstdint>
#include <string>

#include "forest/CodeListServices.h"

namespace db {
class TDataSet;
}

// The ORP code (+ 200000) of a cadastral territory through the territory
// table (indexed on KODKU6) and the municipality table (indexed on KODOB):
// the nearest territory row decides (no test for an exact match), its
// municipality gives CISORP; 0 when the municipality is not found or a table
// is missing. The territory table keeps the key values of the last search.
void OrpFromKuTables(int32_t kuKod, db::TDataSet* kuTable, db::TDataSet* obceTable, int32_t& orp);

// Protected-area code ("NP", "NP_Z", "CHKO", "CHKO_Z", "NPR", "PR", "NPP",
// "PP", "EVL", "PO", "SCHU"; blanks and case ignored) to its kind number:
// 999 for any other code, 0 for an empty one.
int32_t ProtectionKindOfCode(const std::string& code);
// Kind number to code and zone (kinds 1-4 "NP" and 5-8 "CHKO" with zones 0-3);
// an empty code and zone 0 for an unknown kind.
void ProtectionCodeOfKind(int32_t kind, int32_t& zone, std::string& code);
