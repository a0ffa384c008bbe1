// The exchange-standard and old fixed-record sources of the forest-unit
// object (kinds 0, 3, 4 and 8). Their readers come with the sources of those
// files; until then a unit of these kinds reads no division, and the list of
// divisions stays as the opening left it (empty).
#include "unit/LesniCelek.h"

void TLesniCelek::LoadFirstDivisionLhp160() {}
void TLesniCelek::ReadNextDivisionLhp160() {}
TOddeleni* TLesniCelek::ReadDivisionLhp160(int32_t) { return nullptr; }
void TLesniCelek::LoadFirstDivisionStandard97() {}
void TLesniCelek::LoadFirstDivisionStandard98() {}
void TLesniCelek::MergeReadDivision97(bool) {}
void TLesniCelek::MergeReadDivision98(bool) {}
TOddeleni* TLesniCelek::ReadDivisionStandard97(int32_t) { return nullptr; }
TOddeleni* TLesniCelek::ReadDivisionStandard98(int32_t) { return nullptr; }
// Nothing is open, so nothing is left to read.
bool TLesniCelek::IsStandardSourceAtEnd() { return true; }
bool TLesniCelek::IsLhp160SourceAtEnd() { return true; }

void TLesniCelek::SaveStandardIndexCaches() { SaveDivisionListCache(); }
