#pragma once
// Two data directories of the 1998 layout holding nearly the same forest
// unit, compared division by division into the table of differences
// Rozdily.DB beside the program (a row per element one source lacks, per
// compared property value that differs, per table or field one directory
// lacks), and the stand texts of a second source copied into a copy of the
// first. Neither source is changed.
#include <cstdint>
#include <string>

#include "db/Table.h"
#include "moventa/ComparedProperties.h"

class TLesniCelek;
class TOddeleni;
class TPorost;
class TDilec;

// Rozdily.DB at `path`, created anew (17 fields, no index) and opened.
void CreateDifferencesTable(db::TTable& table, const std::string& path);
std::string DifferencesTablePath();

// Every property of `list` that is ticked, read as text from both elements;
// a row with the keys of element A for each pair of texts that differ.
struct TDifferenceKeys {
  int32_t Odd = 0;
  std::string Dil, Por, Ktg, ZvlSt, Skup, Etaz, drev, Posk, Zales, Bzl, Jine, Ost;
};
void ComparePropertyValues(TElement* a, TElement* b, TPorovnavanaPropertaMN* list, db::TTable& table,
                           const TDifferenceKeys& keys);

// The fields each of two open tables lacks, as notes (nothing without a table).
void CompareFieldSets(db::TTable& a, db::TTable& b, db::TTable* notes);
// The *.DB files each directory lacks, and the fields of those both hold.
void CompareTableLists(const std::string& dirA, const std::string& dirB, db::TTable* notes);

// Division A of source A and the division of the same number of source B.
void CompareDivisions(TOddeleni& a, TOddeleni& b, db::TTable& table, const std::string& nameB,
                      const std::string& nameA, const TComparedLists& lists);

// The first unit's data (its module asked as a source) with the second
// unit's (asked as another directory): false after the message when both
// are one directory. The directories go to dirA and dirB.
bool CompareSources(TLesniCelek& a, TLesniCelek& b, db::TTable& table, const TComparedLists& lists,
                    std::string& dirB, std::string& dirA);

// A's stands that B's division also has take B's stand texts.
void CopyStandTexts(TOddeleni& a, TOddeleni& b);
// Source A, target C (a copy of A with B's stand texts) and source B, all
// three chosen and told apart before C is emptied; false after the message
// of a refusal, with nothing emptied.
bool CopyTextsFromSource(TLesniCelek& a, TLesniCelek& b, std::string& dirA, std::string& dirB);

// "Zjištění odlišností údajů ve dvou téměř stejných zdrojích." (ButSrovDat),
// "Načti texty z jiných dat" (ButNactext).
void BindSourceComparisonRoutines();
