#pragma once
// Operations over parts of the plan that the programs call as a whole: the
// insertion of a stand with renumbering, the counts of the printing
// program, and the import of stand texts from text records.
#include <cstdint>
#include <functional>
#include <string>

class TPorost;
class TPorostMN;
class TDilec;
class TOddeleni;
class TOwPopisTextMN;
class TLesniSlozenyPrvek;
class TElement;

// The stand with POR "-" that the caller added to `stands` moves before
// `before` and takes its designation; the stands after it shift to the next
// designation, the last one getting the letter after the former last one
// (the user may skip "i" and "l").
void InsertStandIntoCompartment(TPorostMN* stands, TPorost* before);

// Stand groups, unstocked land, other land and other areas of a stand, and
// their sums over a compartment and a division.
int32_t CountStandParts(TPorost* stand);
int32_t CountCompartmentParts(TDilec* compartment);
int32_t CountDivisionParts(TOddeleni* division);

// POR_P of any composite element (unit, division, compartment, stand): the
// areas of the stand groups below it, the running total rounded to
// hundredths before each addition, as a stand's POR_P.
double GetPOR_P(TLesniSlozenyPrvek* element);
// The land of a composite element, as its area sums walk it: its children and
// the members of its child sets in order, without the sets of removed children.
void ForEachLandElementOf(TLesniSlozenyPrvek* element, const std::function<void(TElement*)>& visit);

// Adds to every stand of the division the lines of the text record of its
// division and compartment, each after its label.
void ImportPopisTexts(TOddeleni* division, TOwPopisTextMN* texts);

// The area-weighted majorities of the stand groups of a stand or of a
// division: SLT (by the SLT rule), the stored LT, and the vegetation zone
// (the first digit of SLT). Groups without a key are skipped; of equal
// areas the key met first wins; "" or 0 without groups.
std::string DominantSLTOfStand(TPorost* stand);
std::string DominantLTOfStand(TPorost* stand);
int32_t DominantLVSOfStand(TPorost* stand);
std::string DominantSLTOfDivision(TOddeleni* division);
std::string DominantLTOfDivision(TOddeleni* division);
int32_t DominantLVSOfDivision(TOddeleni* division);
