#pragma once
// Row readers and writers of the 1998 layout: each column of a row maps to a
// published property of a plan element, and most columns have a colour twin
// (the column's name followed by "_br") holding the data-entry colour of the
// value as a colour number.
//
// Readers take the current row of the element's table; writers write into
// the current row, which the caller has put into edit or insert state, post
// it, have it written to disk and put it back into edit. With BezBarev no
// twin is read or written and no descriptor list is made.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rtl/Colors.h"

class TOvr98;
class TObecnyLesniPrvek;
class TOddeleni;
class TDilec;
class TPorost;
class TKategorie1;
class TZvlSt;
class TLesniPlosnyPrvek;
class TPorostniSkupina;
class TEtaz;
class TZalesneni;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TPoskozeni;
class TDrevina;
class TLHC;

namespace db {
class TDataSet;
class TField;
}

// ---- Colour twins

// A twin column and the property whose colour it keeps; an optional twin is
// used only when the table has it.
// The names are texts that stay as they are while the program runs.
struct TColourTwin {
  const char* Column;
  const char* Property;
  bool Optional = false;
};

// The property's colour as read from a row: an element without a descriptor
// list gets one when a colour read is not the default, else when the list is
// first asked for (the default colours it would hold are what was read).
void ReadColour(TObecnyLesniPrvek& Element, const std::string& Property, TColor Colour);
// The property's colour from the twin's number (an empty twin is 0), as
// ReadColour keeps it. A missing optional twin is skipped.
void ReadColourTwin(TObecnyLesniPrvek& Element, db::TDataSet& Table, const TColourTwin& Twin);
// The twin := the colour number of the property's stored colour (-1 for any
// colour but the four, and for a property the element keeps no colour of).
void WriteColourTwin(TObecnyLesniPrvek& Element, db::TDataSet& Table, const TColourTwin& Twin);
void ReadColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins);
void WriteColourTwins(TObecnyLesniPrvek& Element, db::TDataSet& Table, const std::vector<TColourTwin>& Twins);

// Posts the row, has the table write it to disk and puts the row back into edit.
void PostFlushEdit(db::TDataSet& Table);

// Row identity: RId := ID, Vazba := VAZBA.
void ReadRowKeys(TObecnyLesniPrvek& Element, db::TDataSet& Table);

// Note rows: the text cut into pieces of 255 characters, piece i in the
// note row with ID i (the rows of the parent's note table from the first;
// `append` adds one at the end), POZNAMKA := piece and, unless BezBarev,
// Poznamka_br := `colourNumber`; surplus rows deleted; at least one row.
// The first note row is left in edit.
void WriteNoteRows(db::TDataSet& Notes, const std::string& Text, int ColourNumber, bool BezBarev,
                   const std::function<void()>& Append);

// ---- Divisions, compartments, stands (and their categories, statuses, notes)

void NactiRadekOddeleni_DB98(TOddeleni* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekOddeleni_DB98(TOddeleni* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekDilce_DB98(TDilec* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekPorostu_DB98(TPorost* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekKategorie_DB98(TKategorie1* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekZvlSt_DB98(TZvlSt* Element, TOvr98& Ovr98, bool BezBarev);

// The nature-protection columns of an area element on the current row of
// `Table` (PS, BEZLESI, JINE_POZ or OST_POZ); each column only when present.
void NactiOchranuPrirody_DB98(TLesniPlosnyPrvek* Element, db::TDataSet& Table, bool BezBarev);
void UlozOchranuPrirody_DB98(TLesniPlosnyPrvek* Element, db::TDataSet& Table, bool BezBarev);

// ---- Stand groups, storeys, afforestation

// The stand-group designation as the PSK column stores it: as held (with its
// blanks) when the column is wide enough, else without blanks (" 1 / 2 " into
// a three-character column as "1/2"; reading normalises it again); one the
// column cannot hold either way as held.
std::string StoredGroupDesignation(const std::string& PSK, const db::TField& Column);
void NactiRadekSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekSkupiny_DB98(TPorostniSkupina* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekEtaze_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekEtaze_DB98(TEtaz* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekZalesneni_DB98(TZalesneni* Element, TOvr98& Ovr98, bool BezBarev);

// ---- Unstocked land, other land, other areas (BEZLESI, JINE_POZ, OST_POZ)

// Areas read rounded to 6 decimals; CISLO_TEL only when the table has it;
// the forest-office rule for unstocked land. Other land writes only the
// digits of DRUH_POZ. Each reports its own failure with the element.
void NactiRadekBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekBezlesi_DB98(TBezlesi* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekJinehoPozemku_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekJinehoPozemku_DB98(TJinyPozemek* Element, TOvr98& Ovr98, bool BezBarev);
void NactiRadekOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekOstatni_DB98(TOstatni* Element, TOvr98& Ovr98, bool BezBarev);

// ---- Species rows (DREVINA) with their thinning and final-cut rows (NAVRH)

// The writer's under-bark switch, off when the program starts: while on, the
// species writer stores stock and felling volumes under bark, with the
// rounding remainder + 5 in STAV_ZPRAC, which the reader undoes.
inline bool UlozitObjemyBezKury = false;

// The reader turns the model's under-bark switch off while it reads, so the
// tables always hold stored values; a species occurring on several rows of
// the storey takes the proposal row of its own order.
void NactiRadekDreviny_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev);
// Writes the DREVINA row, then the thinning and the final-cut row of the
// species (deleted when the storey holds no thinning or final cut).
void UlozRadekDreviny_DB98(TDrevina* Element, TOvr98& Ovr98, bool BezBarev);

// ---- Damage of a species (POSKOZ): VAZBA is the species row's ID; the row
// has no ID of its own (RId 0 after reading).
void NactiRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev);
void UlozRadekPoskozeni_DB98(TPoskozeni* Element, TOvr98& Ovr98, bool BezBarev);

// ---- The forest-unit header (LHC), on the current row of TB_LHC

// Puv_Dat empty or "0" reads "Silvarex 98"; LHO is "N" unless the table has it.
void NactiLHC_DB98(TLHC* LHC, TOvr98& Ovr98);
// Adds LHO to an older table first; every other column the table lacks is
// skipped, the rest written; the row is posted and written to disk.
void UlozLHC_DB98(TLHC* LHC, TOvr98& Ovr98);

// The forest-office rule: a LES_URAD from 100000 to 199999 with a six-digit
// KU_KOD becomes 200000 + the ORP of that cadastral area; a failed or empty
// lookup leaves it as read.
void ApplyForestOfficeRule(TLesniPlosnyPrvek& Element);

// Two-digit years of the stock survey: below 50 in this century, from 50 to
// 99 in the last; and back (false for no year, 0 or less).
int32_t StockYearFromTable(int32_t stored);
bool StockYearToTable(int32_t year, int32_t& stored);
// The year of the column: an empty column is no year (0), a stored 0 the
// year 2000. No year empties the column.
int32_t StockYearFromColumn(const db::TField& field);
void StockYearToColumn(int32_t year, db::TField& field);
