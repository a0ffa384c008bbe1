#pragma once
// The recognised-stand reports of the printing program: the recognised-stand
// set filled from every division of the 1998 layout, reduced to one region
// and one species, and written into the application forms of the two
// decrees (workbooks from templates of the folder sablony, saved in the
// folder vypocty of the data directory).
//
// Each workbook is made on its own: a failure in one shows
// "Sešit "<name>" nebyl vytvořen: " + the reason and the next is still made.
// The writers return whether every workbook was saved.
#include <cstdint>
#include <string>

class TLesniCelek;
class TUznanePorostyMN;
class TStatusControl;

// The unit's recognised-stand set (created on first use).
TUznanePorostyMN& RecognisedStands(TLesniCelek& unit);

// Every division of the 1998 layout into the set (nothing for other loading kinds).
void LoadAllDivisions98(TLesniCelek& unit, bool TiskAB);
// The current division into the set.
void AccumulateRecognisedStands(TLesniCelek& unit, bool TiskAB);
// Keeps the rows of the region (0 keeps all); the region is stored in Kraj.
void FilterRecognisedStandsByRegion(TLesniCelek& unit, int32_t Region);
// Keeps the rows of the species (blanks ignored, case of a-z ignored; empty or "*" keeps all).
void FilterRecognisedStandsBySpecies(TLesniCelek& unit, const std::string& Species);

// The four workbooks of decree 29/2004.
bool WriteAssessment(TLesniCelek& unit);
// The two workbooks of decree 44/2010.
bool WriteAssessment10(TLesniCelek& unit);

// The answers of the "Dotaz na kraj." dialog.
struct TRecognisedStandQuery {
  std::string Region = "0-Nerozlišovat";  // a region-list item such as "62-Jihomoravský"
  bool TiskAB = true;
  std::string Species = "*";
};
enum class TRecognisedStandDecree { Decree29_2004, Decree44_2010 };
// The command of the two menu entries after the dialog: frees the set's rows,
// loads, filters and writes the workbooks of the decree.
bool RunRecognisedStandReport(TLesniCelek& unit, const TRecognisedStandQuery& query,
                              TRecognisedStandDecree decree, TStatusControl* progressEdit);
