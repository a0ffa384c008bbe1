#pragma once
// Whole divisions of the 1998 layout: the reader that turns the rows of one
// division into a plan subtree, and the operations that read the rest of a
// compartment, stand or stand group that was read as a header only.
#include <string>

class TOvr98;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TKategorie1;
class TZvlSt;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TEtaz;
class TDrevina;
class TPoskozeni;
class TZalesneni;

// ---- Reading

// Positions ODDELENI on the division of that number in the current unit and
// reads it; `Oddeleni` is nullptr, without a message, when it is not there.
void NajdiANactiOddeleni_DB98(const std::string& Designation, TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev);
// A new division from the current ODDELENI row with everything below it;
// ODDELENI moves to the next row, DILEC and POROST stand on their first rows.
// Duplicate and malformed designations are reported one by one and skipped.
// A division whose linked rows share an ID (store/LinkedRowIds.h) is refused
// as a whole: told, nothing read, `Oddeleni` nullptr.
void NactiOddeleni_DB98(TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev);
// The division with only its first compartment read whole, the others as
// headers (JeNactenCely false); ODDELENI stays on the division's row. Refused
// as NactiOddeleni_DB98 refuses.
void NactiOddeleniPostupne_DB98(TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev);

// ---- Completing an element read as a header

// Position DILEC, POROST or PS on the element's row (searching from the
// owner's row down); a missing row is reported and Found is false.
void NajdiDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool& Found);
void NajdiPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool& Found);
void NajdiPorostniSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool& Found);
// Position on the element's row and read its children.
void DoplnDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev);
void DoplnPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void DoplnPorostniSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev);

// The level readers: the children of the element on the current row, the
// first child whole and the others as headers.
void NactiPolozkyDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev);
void NactiPolozkyPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void NactiPozemkyPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void NactiEtazeSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev);

// ---- Writing

// Appends the division whole: its row under the current LHC row (the
// division takes the new row's ID and VAZBA) and every element below it.
// The handlers that give DREVINA and the thinning and final-cut views their
// defaults are detached meanwhile and attached again on every way out.
// Progress lines go to the box of the owning forest-unit object. All or
// nothing (SaveAllOrNothing): true when the division is on disk; a caller
// storing several divisions stops at the first false.
bool UlozOddeleni_DB98(TOddeleni* Oddeleni, TOvr98& Ovr98, bool BezBarev);
// Stores the changes of a division read from the tables: edited rows are
// rewritten, new elements appended (each takes its row's keys). An element
// whose row cannot be found or written is reported and the rest is stored;
// the result is true only when everything was stored, so that the caller
// keeps the change flags otherwise. A division never stored is appended whole.
bool UlozZmenyOddeleni_DB98(TOddeleni* Oddeleni, TOvr98& Ovr98, bool BezBarev);

// Append the element's row under the current row of its parent's table,
// take the new row's keys, write it, then the element's children (only
// children of the expected class).
void PridejDilec_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev);
void PridejPorost_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void PridejKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool BezBarev);
void PridejZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev);
void PridejBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev);
void PridejSkupinu_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev);
void PridejJinyPozemek_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev);
void PridejOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev);
// The species rows' areas are apportioned first.
void PridejEtaz_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev);
void PridejDrevinu_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev);
void PridejPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev);
void PridejZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev);
