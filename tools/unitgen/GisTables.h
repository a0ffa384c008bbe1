#pragma once
// The GIS tables of a generated unit as the GIS hands them over with a
// plan: P0110 (the areas of the stand groups, unstocked land, other land and
// other areas) and P0135 (the areas of the planned final fellings), both
// matching the unit's areas.
#include <cstddef>
#include <string>
#include <vector>

struct TGeneratedUnit;

namespace unitgen {

// A table of the GIS: a column name ending in "#" is a number column (4
// decimals), any other a text column of 20 characters; each row gives the
// values in the columns' order as text.
struct TGisTable {
  std::string Name;  // the file name ("P0110.dbf")
  std::vector<std::string> Columns;
  std::vector<std::vector<std::string>> Rows;
  // The column's index (the columns' count when there is none).
  size_t Column(const std::string& name) const;
};

// P0110 of a unit: one row per stand group, unstocked land, other land and
// other area, with its areas, cadastre, parcel group, zone, owner numbers,
// quality, potential owner, use and kind, and the stand's owner.
struct TP0110Table : TGisTable {
  // Per row: the first five columns of Probava's error table for a finding
  // about the row's element ("Odd|Dil|Por|Skup||" for a group, "Odd|Dil|Por|||" else).
  std::vector<std::string> Places;
  // Per row: its element's kind ('S' group, 'B' unstocked land, 'J' other land, 'O' other area).
  std::vector<char> Kinds;
};
TP0110Table P0110Table(TGeneratedUnit& unit);

// P0135 of a unit: a final felling (KOD_SRF 1, 100 %) for every stand group
// whose storeys plan one, of their area, then the rows `more` (all columns
// but CISLO, which follows the rows' order).
TGisTable P0135Table(TGeneratedUnit& unit, const std::vector<std::vector<std::string>>& more = {});

// The table as a dBase file in the folder (created when missing).
void WriteGisTable(const std::string& folder, const TGisTable& table);

}  // namespace unitgen
