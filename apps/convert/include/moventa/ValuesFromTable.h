#pragma once
// Plan properties filled from any dBase or Paradox table on a copy of a unit
// in the 1998 layout: key columns (ODDELENI, DILEC, POROST and optionally
// SKUPINA, ETAZ, DREVINA, POSKOZENI, ZALESNENI, BEZLESI, JINY_POZ, OSTATNI)
// name the element of each row, every other column a published property.
#include <string>
#include <vector>

class TLesniCelek;
class TOddeleni;

// The table level from the key columns present (2 stand, 3 stand group,
// 4 storey, 6 species row, 8 damage, 9 afforestation, 10 other land,
// 11 other area, 12 unstocked land); 0 with the refusal message in
// `refusal` when the columns do not fit together.
int ValueTableLevel(const std::vector<std::string>& columns, std::string& refusal);

// One value column taken: its name and the level of the class that has it.
struct TPneni {
  std::string Name;
  int Level = 0;
};
// The value columns of a table of `level`, each given to the deepest class
// of the level that has the property; the others reported ("Sloupec … nebude
// načten.") and left out.
std::vector<TPneni> TakeValueColumns(const std::vector<std::string>& columns, int level);

// The rows of the division's number set into its elements.
void LoadDivisionValues(TOddeleni& division, const std::string& table, const std::vector<TPneni>& taken);

// Rdz.ini [DATABASE] SouborNacteniHodnot; "" when cancelled.
std::string ChooseValueTable();
void LoadValuesFromTable(TLesniCelek& unit);
// ButNactTab.
void BindValuesFromTable();
