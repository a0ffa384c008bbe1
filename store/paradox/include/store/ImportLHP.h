#pragma once
// Import of old fixed-record plan files (TUnivStareLHP) into the plan tree.
//
// The old format knows no stand letters and no stand groups apart from
// storeys: a record is one species row (or one afforestation line of a bare
// area) of a storey, keyed by division, compartment, owner and storey
// designation. Stands follow the owners, stand groups and storeys the storey
// designation, the storey's proposals the sums of its species records.
//
// A caller opens the reader, reads the header with NactiLHC_LHP, then calls
// NactiOddeleni_LHP while the reader is not at its end, adding each division
// to the unit. Every step consumes the records of its element and leaves the
// first record of the next element current; data problems are shown in
// messages and the import goes on.
#include <string>

class TLHC;
class TOddeleni;
class TUnivStareLHP;
class TStatusControl;

// The unit header from the current record and the unit list SEZLHC00.DB.
void NactiLHC_LHP(TLHC* lhc, TUnivStareLHP* staraVeta);
// One division from the current record on; the caller owns it.
void NactiOddeleni_LHP(TOddeleni*& oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);

// The inner steps, each on the current compartment, stand, stand group and
// storey of the division being built.
void NactiDilec_LHP(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);
void NactiPorost_LHP(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);
void NactiEtazSkupina(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);
void NactiDrevinaZalesneni(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);
void NactiZalesneni_LHP(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);
void NactiPoskozeni_LHP(TOddeleni* oddeleni, TUnivStareLHP* staraVeta, TStatusControl* progress);

// The species abbreviation (three characters, blank-padded) of an old
// numeric species code; three blanks for a code not in the table.
std::string StaryKodDrevinyNaZkratku(int code);

// The owner key of the current record: D10 mod 100 followed by D31 * 100
// (D10 205 and D31 3 give "5300"), and the owner kind D10 div 100.
std::string OwnerKeyOfRecord(TUnivStareLHP* staraVeta);
int OwnerKindOfRecord(TUnivStareLHP* staraVeta);
