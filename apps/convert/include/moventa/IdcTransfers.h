#pragma once
// Moving one forest unit between the SQL database of the plan (IDC) and the
// Paradox layouts: one unit of the database into the 1998 layout, the 1997
// layout into the database.
#include <cstdint>

class TLesniCelek;

// The unit (LHC_KOD, LHC_KOD_ID) of the database into the 1998 layout of the
// forest-unit object's module: its header, then each division once, read
// from the stand rows in division order. Nothing is read when the login is
// given up. The SQL window and the 1998 module are freed on every way out.
void ImportFromIdc(TLesniCelek& unit, int32_t lhcKod, int32_t lhcKodId);
// The 1997 layout of the forest-unit object's module into the database: the
// header, then every division. "V databázi LHC nebudou tabulky otevřeny."
// when the login is given up.
void Transfer97ToIdc(TLesniCelek& unit);

// "Z IDC do silvarexu98" (Button3), "Z SILVAREXU 97 do IDC" (Button1), "Zobraz
// data IDC" (ButZobrUKVR: the unit list shown, then freed) and "Smazat vše v
// IDC" (ButSmazVse: the unit tables emptied through the unit list window).
void BindIdcTransferRoutines();
