#pragma once
// The two tools of Moventa's main window that rewrite eight-digit cadastral
// area codes of a table into the six-digit identifiers of the code table
// 9_6_Win.DB (<program folder>\ciselnik).
#include <string>

class TStatusControl;

// "6-timíst.katastr do P0110": P0110.DBF of a chosen folder.
void CadastresToSixDigitsP0110(TStatusControl* progress);
// "6-timíst.katastr do tabulky db, dbf": any chosen dBase or Paradox table.
void CadastresToSixDigitsTable(TStatusControl* progress);

// The common part: the codes of the table at `path` rewritten; `withKod`
// lets the field KOD serve as the code field too.
void CadastresToSixDigits(const std::string& path, bool withKod, TStatusControl* progress);
