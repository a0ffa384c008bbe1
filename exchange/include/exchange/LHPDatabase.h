#pragma once
// The SQL schema of the plan behind the alias LHP: many forest units side by
// side, every row carrying its unit's key LHC_KOD, LHC_KOD_ID. Here: the
// tables (one statement per table, valid for SQLite and PostgreSQL), the
// connection presets and the login.
#include <string>
#include <vector>

class TStatusControl;
namespace db {
class TDatabase;
}

// The CREATE TABLE statements of the schema, in the order of the tables.
const std::vector<std::string>& LHPSchemaStatements();
// The table names: LHC, the eleven detail tables, PARC_PL_JP, TER_TYPY.
const std::vector<std::string>& LHPSchemaTables();
// Creates the tables on the connected database and commits. TER_TYPY is
// filled from the terrain types of the code lists (CIS_TETY.DB: Kod, POPIS)
// in `codeListFolder` when it holds them.
void CreateLHPSchema(db::TDatabase& database, const std::string& codeListFolder = {});

// The presets of a connection to the schema: alias LHP, no login prompt of
// the engine, session "Default" and the three parameter lines.
void PresetLHPConnection(db::TDatabase& database, const std::string& databaseName);

// The folder of the code lists the schema's code tables are filled from:
// the program's CISELNIK, as the 1998 layout's code lists.
std::string LHPCodeListFolder();

// An embedded (SQLite) database that holds no plan tables gets the schema:
// CreateLHPSchema with the code lists of `codeListFolder`, told on the
// progress line. A server database, and one only read (ReadOnly), is used
// as it stands. When the schema
// cannot be made, nothing of it stays (a database file left empty is
// removed) and the error is raised. True when the schema was made.
bool PrepareEmbeddedLHPDatabase(db::TDatabase& database, const std::string& codeListFolder,
                                TStatusControl* progress = nullptr);

// Connects after asking for the login ("Vyběr database LHP :"), again after
// every failure, until the connection stands or the user gives up (false).
// True at once when the connection is connected. A connected embedded
// database gets the schema when it has none (PrepareEmbeddedLHPDatabase with
// LHPCodeListFolder()); when that fails, the error is shown, the connection
// is closed and the result is false.
bool ConnectLHPDatabase(db::TDatabase* database, const std::string& userName, const std::string& alias,
                        TStatusControl* progress = nullptr);
