#pragma once
// Code-list tables keyed by the position of a stand: the per-stand tables of
// categories, special statuses and nature protection, and the stand-category
// table. A row applies to one stand group or land, to a stand, to a
// compartment or to a whole division; the searches try the exact position
// first and fall back level by level, each level a range on the table's
// index (division, compartment, stand, [group or land key,] ID).
//
// The management book's protection lines for the kinds that all land of a
// stand shares are here too.
#include <cstdint>
#include <functional>
#include <string>

namespace db {
class TDataSet;
}
class TLesniPlosnyPrvek;
class TPorost;

// Where an area element lies: the division number, the compartment, the
// stand and the element key (a stand group's PSK without blanks, the number
// of unstocked or other land, else empty).
struct TStandPosition {
  int32_t odd = 0;
  std::string dil, por, key;
};
TStandPosition StandPositionOf(TLesniPlosnyPrvek* element);
// The division number of StandPositionOf alone.
int32_t StandDivisionOf(TLesniPlosnyPrvek* element);

// Five levels on ODDELENI, DILEC, POROST, PSKBzlJp, ID: the exact element,
// the stand, the compartment, the division, division 0. On return the range
// of the level that found rows (or of the last level tried) stays applied
// with the cursor on its first row; the caller reads and cancels it. When
// the first range cannot be applied, "Tabulka :<name> chyba při ApplyRange"
// is shown and the next level is tried.
bool FindRowByElementKey(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table,
                         const std::string& key);
bool FindRowForElement(TLesniPlosnyPrvek* element, db::TDataSet* table);
// False when FindRowByElementKey cannot find a row of the table for division
// `odd` whatever the rest of the position: the table's divisions are known
// (see below) and neither `odd` nor 0 is among them. Such a search leaves
// the table as it was.
bool StandTableMayHoldElement(db::TDataSet* table, int32_t odd);
// Four levels on ODDELENI, DILEC, POROST, ID: the stand, the compartment,
// the division, division 0.
bool FindRowByStand(int32_t odd, const std::string& dil, const std::string& por, db::TDataSet* table);

// While a TCodeListsUnchanged lives (CodeListsUnchanged.h), each per-stand
// table's division numbers are read once, and the three searches above skip
// the levels of a division the table has no rows for. What they find, the
// range left applied when they find it, and the failures they show stay as
// without it; when they find nothing, no range may be left applied (the
// caller cancels it as always).

// The rows of the stand-category table (index ODD, DIL, POR, ID) that
// count for an element: when its division has rows, those of its stand
// whose PskBzlJp (blanks removed) is the element key (`visit(true)`), or
// when none is, those with an empty PskBzlJp; else the compartment's, the
// division's, then division 0's rows with an empty PskBzlJp
// (`visit(false)`). The data set stands on the row visited.
void ForEachKtg1Row(TLesniPlosnyPrvek* element, db::TDataSet* table, const std::function<void(bool withKey)>& visit);

// Adds T to S (with one blank after it, and one before it when S does not
// end with a blank) unless T without blanks is already in S without
// blanks. True when S changed.
bool MergeBlankFree(std::string& s, const std::string& t);

// The stand's first stand group, else unstocked land, other land, other area.
TLesniPlosnyPrvek* FirstAreaElementOf(TPorost* stand);
// The book's lines of the kinds every area element of the stand shares,
// named from the first area element; empty for a stand without land.
std::string ChkoTextOf(TPorost* stand);
std::string SmallReservesTextOf(TPorost* stand);
std::string NaturaTextOf(TPorost* stand);
int32_t ProtectionLineCountOf(TPorost* stand);
