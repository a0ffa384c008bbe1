#pragma once
// Stand groups merged by an area table, and the places of the returns table
// and of the parcel-overlay table that the printing program attaches.
#include <string>

class TOddeleni;

// For each compartment of the division, the rows of the area table (a table
// file with ODDELENI, POROST or DILEC, and SKUPINA) of its division and
// compartment, in SKUPINA order: a SKUPINA "1a/1b" merges stand group 1b into
// 1a in every stand of the compartment (without recomputing areas). The rows
// are looked for under POROST first, then under DILEC. A table that cannot
// be opened raises the database error.
void SlucSkupinyDleTabulkyPloch(const std::string& areaTableFile, TOddeleni* oddeleni);

// The file-search window for Navrat.DBF (rdz.ini [DATABASE] NAVRAT, from
// "C:\pqm\rdz.ini" when that exists): the chosen folder + "\navrat.DBF",
// written back; "" when cancelled, and nothing is written.
std::string LocateNavratTable();
// The same for P0333.DBF (rdz.ini beside the program, key PrekryvParcel).
std::string LocateParcelOverlayTable();
