#pragma once
// The interventions actually carried out, from the enterprise's four
// evidence tables (LHE_MYT_TEZ.DB, LHE_Probir.DB, LHE_Prorez.DB,
// LHE_Zales.DB), put in place of the planned ones on a copy of a unit in the
// 1998 layout, summed per storey and species.
#include <string>

class TLesniCelek;
class TOddeleni;

// The folder of the evidence tables: Rdz.ini [DATABASE] SlozkaEvidenceLHE,
// chosen in the folder window the first time; "" when none was chosen.
std::string EvidenceFolder();

// The evidence rows of one division added to it (its planned interventions
// already cleared); an unmatched row is reported and skipped.
void AddEvidenceToDivision(TOddeleni& division, const std::string& folder);

void LoadEvidenceTables(TLesniCelek& unit);
// ButNacEvid.
void BindEvidenceTables();
