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

// ---- Reading

// Positions ODDELENI on the division of that number in the current unit and
// reads it; `Oddeleni` is nullptr, without a message, when it is not there.
void NajdiANactiOddeleni_DB98(const std::string& Designation, TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev);
// A new division from the current ODDELENI row with everything below it;
// ODDELENI moves to the next row, DILEC and POROST stand on their first rows.
// Duplicate and malformed designations are reported one by one and skipped.
void NactiOddeleni_DB98(TOddeleni*& Oddeleni, TOvr98& Ovr98, bool BezBarev);
// The division with only its first compartment read whole, the others as
// headers (JeNactenCely false); ODDELENI stays on the division's row.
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
