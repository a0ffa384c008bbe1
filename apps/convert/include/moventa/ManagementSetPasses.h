#pragma once
// The management sets of every storey determined anew by the other program's
// rules on a copy of a unit in the 1998 layout, and the opening of a source
// as the unit's data before an export into the SQL database.
class TLesniCelek;

void LoadManagementSets(TLesniCelek& unit);
// The chosen source becomes the unit's module with its header and code lists
// (and the management-set tables when their folder holds HsPhs.QAV); nothing
// is written and no division is loaded.
void PrepareSqlExport(TLesniCelek& unit);

// Button14 and ButSQL (the trial SQL form first).
void BindManagementSetPasses();
