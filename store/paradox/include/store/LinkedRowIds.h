#pragma once
// The rows of a division as its tables link them. A row's children are the
// rows of the table below whose VAZBA is its ID, so a row is one element only
// while no other row of its table has its ID: two rows of one ID would each
// take the children of both, and each of those the children of all theirs,
// so a reader or a copy that follows the links would take a division's rows
// many times over (G rows of one ID over G rows below them give G² rows, and
// as many again at every level below).
//
// Before a division is read or copied, the rows whose children are followed
// are checked: the division's own row, its compartments, stands, stand
// groups, storeys and species rows. A division where one of them shares its
// ID with another row of its table, or has an ID that is no finite number, is
// refused whole; so is every division while a row of those tables has a
// VAZBA that is no finite number (a NaN or an infinity links to no row, and
// the row may be any division's). The rows below them (damage rows, notes,
// overlaps, statuses, land, proposals) have no children and may share an ID:
// a copied damage row keeps the values of its source, and note rows are
// numbered by their text.
//
// The check walks the division as the readers and the copies do: the rows
// under a row are those the detail table's own link finds for it (its range
// on the master's values, TDataSet::PlacesUnder). So whatever the links'
// comparison makes of a value, a row met under two rows, in the followed
// tables or in those below them, refuses the division too: no reader or copy
// takes a row of a division twice.
//
// The IDs of a table are read from its file once and then follow the rows
// the file changes; a division is checked in the time of its own rows.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TOvr98;
class TOvr;
namespace db {
class TTable;
}

// The tables from the division down, as their rows link: ODDELENI (standing
// on the division's row), DILEC, POROST, PS, ETAZ and DREVINA.
using TLinkedTables = std::array<db::TTable*, 6>;
// The tables of rows without children under the rows of each of those six
// (notes, overlaps, statuses and land under a stand, damage rows under a
// species row, ...), each a detail linked to its master.
using TLeafTables = std::array<std::vector<db::TTable*>, 6>;

// Empty when every row of the division that the links follow has an ID no
// other row of its table has, each a finite number, and each row of the
// division is met under one row only; otherwise the refusal, naming the
// table, the row or the ID, and the division, and saying what that means for
// the program reading it (SetDivisionReading). Closed tables are opened.
std::string RepeatedIdRefusal(const TLinkedTables& tables, const TLeafTables& leaves = {});

// The same for the current division of a data module.
std::string RepeatedIdRefusal(TOvr98& module);

// The same, the refusal told (TellRefused): false when the division is
// refused.
bool DivisionRowsHaveOwnIds(TOvr98& module);
bool DivisionRowsHaveOwnIds(TOvr& module);

// What the program that reads divisions does with them, as a refusal tells
// the user: a division that cannot be taken over (copied or converted, the
// default), opened for editing, checked, or printed and counted. Each
// program says it once at its start.
enum class TDivisionReading { TakeOver, Open, Check, Process };
void SetDivisionReading(TDivisionReading reading);

// The divisions refused so far in the process (told by DivisionRowsHaveOwnIds):
// a reader that gives no division tells a refusal from a division not found.
uint64_t DivisionsRefused();
