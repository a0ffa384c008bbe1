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
// ID with another row of its table is refused whole. The rows below them
// (damage rows, notes, overlaps, statuses, land, proposals) have no children
// and may share an ID: a copied damage row keeps the values of its source,
// and note rows are numbered by their text.
//
// The IDs of a table are read from its file once and then follow the rows
// the file changes; a division is checked in the time of its own rows.
#include <array>
#include <string>

class TOvr98;
class TOvr;
namespace db {
class TTable;
}

// The tables from the division down, as their rows link: ODDELENI (standing
// on the division's row), DILEC, POROST, PS, ETAZ and DREVINA.
using TLinkedTables = std::array<db::TTable*, 6>;

// Empty when every row of the division that the links follow has an ID no
// other row of its table has; otherwise the refusal, naming the table, the ID
// and the division. Closed tables are opened.
std::string RepeatedIdRefusal(const TLinkedTables& tables);

// The same for the current division of a data module.
std::string RepeatedIdRefusal(TOvr98& module);

// The same, the refusal told (TellRefused): false when the division is
// refused.
bool DivisionRowsHaveOwnIds(TOvr98& module);
bool DivisionRowsHaveOwnIds(TOvr& module);
