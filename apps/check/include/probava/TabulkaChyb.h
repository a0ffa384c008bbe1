#pragma once
// The error table TB_CHyby.DBF of the data directory: one row per finding of
// a check run, seven character columns (division, compartment, stand, stand
// group, storey, check number, note). Columns below the level of a finding
// stay empty. The table is made anew at the start of every run and keeps
// the rows of the last run afterwards.
#include <string>

namespace db {
class TDataSet;
class TTable;
}  // namespace db
class TOddeleni;

inline constexpr const char* kTabulkaChyb = "TB_CHyby.DBF";

// The levels of a finding: the columns it fills.
enum TUrovenChyby : int { uOddeleni = 0, uDilec = 1, uPorost = 2, uSkupina = 3, uEtaz = 4 };

// Closes the table, defines the seven columns (Odd 4, Dil 1, Por 1, Skup 12,
// Etaz 3, CisKont 4, Poznamka 250), creates it as a dBase table (replacing
// the file, whatever the case of its name) and opens it shared.
void ZalozTabulkuChyb(db::TTable& tabulka);

// The one writer of findings: appends a row with the division's number and,
// up to `uroven`, the designations of the current compartment, stand, stand
// group and storey. A level whose current element is missing stores its own
// note ("Dilec=NIL", "Porost=NIL", "porostniSkupina=NIL", "Etaz =NIL") in
// place of the message; without a division the note is "Oddeleni=NIL".
void ZapisChybu(TOddeleni* oddeleni, db::TDataSet& tabulka, int cisloKontroly, const std::string& zprava,
                int uroven);

// A row with only a division number, a check number and a note, written
// straight into the table (the check of the divisions of P0110, a division
// the run could not read).
void ZapisRadekChyby(db::TDataSet& tabulka, const std::string& odd, int cisloKontroly, const std::string& zprava);
