#pragma once
// The loaded table of ameliorant and stabilising species: per management set,
// forest types and main species, the species a stand must contain and their
// minimum share. The data module fills it from MelDRVyhl.DB of the
// management-set folder; the lookups of the minimum share read it while the
// forest-type field of record 1 does not hold "PRAZDNY", and the built-in
// table otherwise.
#include <cstdint>
#include <string>

struct strlt_MZD {
  int32_t oHS = 0;  // management set
  std::string LT;   // forest types: no blanks, upper case, each followed by ","
  std::string hDR;  // main-species condition, as stored
  int32_t p = 0;    // minimum share in per cent
  std::string DR;   // species: no blanks, upper case, enclosed in ","
};

// The number of records; they are numbered from 1.
constexpr int AmeliorantRecordCount = 89;
// The marker in record 1's LT that sends the lookups to the built-in table.
inline constexpr const char* AmeliorantEmptyMarker = "PRAZDNY";

// Record n (1 to AmeliorantRecordCount); std::out_of_range otherwise.
strlt_MZD& AmeliorantRecord(int n);
// Every record empty and record 1's LT "PRAZDNY", as at program start.
void ClearAmeliorantTable();
// Whether the lookups read this table rather than the built-in one.
bool AmeliorantTableLoaded();

// The stored forms of the two lists: "3k ,4a" gives "3K,4A,", "bk" gives
// ",BK,", ",BK" gives ",BK,"; an empty list stays empty.
std::string NormalizeAmeliorantLT(const std::string& text);
std::string NormalizeAmeliorantDR(const std::string& text);
