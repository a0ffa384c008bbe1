#pragma once
// Writing a forest unit into the SQL schema of the plan: the unit's header
// row, then each division with everything below it, one INSERT per element
// through the unit-list window's working query. Nothing present is looked
// up or removed; the caller decides whether the target is empty.
//
// A failed INSERT is written to the error log and skipped; the writers count
// them, so that a division stored incomplete does not pass for a whole one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "exchange/TransferReport.h"

class TLHC;
class TOddeleni;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TFU_DTB_LES;
class TObecnyLesniPrvek;
class TStatusControl;

namespace db {
class TQuery;
}

// The LHC row (not committed here); true when it was stored.
bool StoreLHCToDatabase(TLHC* unit, db::TQuery& query);
// The division inside a transaction of the window's connection, committed at
// the end. Returns the number of statements that failed (0: stored whole).
// An error of the engine outside the logged INSERTs (a count query) rolls
// the division back and goes on to the caller.
int StoreOddeleniToDatabase(TOddeleni* division, TFU_DTB_LES& form);
// The parts; each returns its failed statements.
int StorePorostToDatabase(TPorost* stand, TFU_DTB_LES& form);
int StorePorostSkupToDatabase(TPorostniSkupina* group, TFU_DTB_LES& form);
int StoreEtazToDatabase(TEtaz* storey, TFU_DTB_LES& form);
int StoreDrevinaToDatabase(TDrevina* row, TFU_DTB_LES& form);

// The plan's values the schema has no column for (their column names and the
// published property names behind them: of the stand, the stand group, the
// storey, the species row, unstocked and other land).
const std::vector<std::string>& SqlPropertiesNotHeld();
// The transfer's protocol of what the schema has no place for, gathered
// while a unit is stored (StoreLHCToDatabase starts it): a line on what the
// schema keeps otherwise, then each column above that held a value with the
// number of rows holding one, the other areas and the special statuses with
// the count of rows not transferred, and a unit whose ETAT is not ETAT_TO +
// ETAT_TV (the schema keeps the sum).
std::vector<std::string> SqlTransferProtocol();
// The columns of that protocol, with their counts.
std::vector<TColumnLeft> SqlColumnsLeft();
// The protocol told to the user as the transfer's report.
void TellSqlTransferProtocol();
// What a unit read back from the schema lacks whatever it held: the other
// areas, the special statuses and the columns above, by level; and the same
// told as the reading's report.
std::vector<std::string> SqlReadBackProtocol();
void TellSqlReadBackProtocol();

// "Počet příkazů, které se nepodařilo zapsat do databáze: N. Jsou uvedeny v
// souboru "<ChybyORA.TXT>"." ; ReportFailedStatements shows it when N is not 0
// (once per unit, by the caller of the division writer).
std::string FailedStatementsMessage(int count);
void ReportFailedStatements(int count);

// The progress box of the forest-unit object that owns an element (nullptr
// when none does); installed by the forest-unit object's library.
using TUnitProgressBoxFinder = std::function<TStatusControl*(TObecnyLesniPrvek*)>;
void SetUnitProgressBoxFinder(TUnitProgressBoxFinder finder);
