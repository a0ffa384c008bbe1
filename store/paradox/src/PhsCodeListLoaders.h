#pragma once
// Loaders of the code-set container from the management-set tables, shared
// by the 1997 and the 1998 data modules: each takes the module's table.
namespace db {
class TQuery;
class TTable;
}  // namespace db

class TCiselNerion;
class TOrgUrMN;

namespace phsload {

// Forest managers from OLH, only into an empty manager set (created when
// missing); the table is closed afterwards.
void LoadManagers(TCiselNerion& container, db::TTable& olh);
// Management sets from TAB_HS, only into an empty set (created when missing).
// With a query, a table without SEST_DTO gains the column first; without one
// the table is read as it is.
void LoadManagementSets(TCiselNerion& container, db::TTable& hs, db::TQuery* addColumns);
// MZD rows from MEL_DREV, appended, then the rows of several items expanded.
void LoadMzdRows(TCiselNerion& container, db::TTable& melDrev);
// Organisational units (KOD, Popis), appended.
void LoadOrgLevel(TOrgUrMN* level, db::TTable& table);
// Cadastral areas (KOD, POPIS), only into an empty set.
void LoadCadastralAreas(TCiselNerion& container, db::TTable& katastry);

}  // namespace phsload
