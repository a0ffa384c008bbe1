#pragma once
// Reading and writing the plan of the 1997 layout through its data module:
// the unit's header row, whole divisions with everything below them, and the
// numbers of a version file's name.
#include <string>
#include <vector>

class TCiselNerion;
class TCiselnik;
class TLHC;
class TOddeleni;
class TOvr;
class TStatusControl;

// Points the code-list object's tables at the module's code and
// management-set tables; its other tables stay as they are.
void NastavTabulkyCiselniku_db(TCiselnik* Ciselnik, TOvr& Ovr);

// Fills the container from the management-set tables, as the 1998 loader
// does: managers (OLH), management sets (TAB_HS) and cadastral areas
// (KATASTRY) only into empty sets, MZD rows (MEL_DREV) and the units of
// ORGUR1 and ORGUR2 appended. No table is altered.
void LoadHospSouboryFromOvr97(TCiselNerion& CiselNerion, TOvr& Ovr);

// Replaces the rows of TAB_HS, ORGUR1, ORGUR2, KATASTRY, OLH and MAJETKY by
// the container's sets (an owner code once); the tables stay exclusive.
void UlozCiselniky_db(TCiselNerion& Container, TOvr& Ovr);

// The unit's header from the current LHC row; "Silvarex 97" is the source
// label unless Puv_Dat holds another.
void NactiLHC_db(TLHC* LHC, TOvr& Ovr);
// A new division from the current ODDELENI row (the caller owns it);
// nullptr, told, when the division's linked rows share an ID
// (store/LinkedRowIds.h).
void NactiOddeleni_db(TOddeleni*& Oddeleni, TOvr& Ovr, TStatusControl* Progress);
// The division of that designation under the unit's row; nullptr when none.
void LoadDivisionFromOvr97(const std::string& Odd, TOddeleni*& Oddeleni, TOvr& Ovr);
// "1234.5V" gives 1234 and 5: the text before the first "." and the text
// after it without its last character; false when either is no number.
bool ParseDottedPair(const std::string& Text, int& First, int& Second);

// The plan's values the 1997 layout has no column for (published property
// names: of the stand group, the storey, the species row, other land), and
// the protocol line of a conversion into the layout that names them with
// what the layout holds otherwise than the 1998 layout.
const std::vector<std::string>& Ovr97PropertiesNotHeld();
std::string Ovr97NotHeldProtocol();

// Writes the unit's header into the current LHC row (Puv_Dat is only read).
void UlozLHC_db(TLHC* LHC, TOvr& Ovr);
// Appends the division with everything below it; the caller has emptied the
// directory or deleted the division before. All or nothing
// (SaveAllOrNothing): true when the division is on disk.
bool UlozOddeleni_db(TOddeleni* Oddeleni, TOvr& Ovr);
