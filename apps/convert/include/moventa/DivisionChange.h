#pragma once
// A redrawn division of a unit: the parts of a copy of the unit in the 1998
// layout moved under new designations by a change table (dBase or Paradox)
// with the columns ODDELENI, DILEC, POROST, SKUPINA (the old parts),
// NOddeleni, NDILEC, NPOROST (the new designations), PLOCHA and CISLO.
#include <string>

class TLesniCelek;

// Rdz.ini [DATABASE] SouborRozdeleniNoveStare; "" when cancelled.
std::string ChooseDivisionChangeTable();

// Stand groups and area elements moved into new division numbers, keeping
// their compartment and stand designations.
void ChangeDivisionByGroups(TLesniCelek& unit);
// Whole stands moved into new divisions, compartments and stands.
void ChangeDivisionByStands(TLesniCelek& unit);

// Button11 (by groups) and Button10 (by stands).
void BindDivisionChange();
