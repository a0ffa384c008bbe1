#pragma once
// Copying rows of a table of the SQL schema under another unit key, for any
// table without knowing its columns: the source is a "select * from" of the
// table, and each of its rows is inserted again with the new LHC_KOD and
// LHC_KOD_ID (and, when given, a new ODD_ID). Values are bound; the text
// form with the values written in is only for the log pane.
//
// Mode 1 (the parts window): everything stays in the caller's transaction,
// and a failing row is tried once more with ODD_ID -1. Mode 2 (the copy of a
// whole unit): a commit every 100 rows and at the end of each table, with
// log lines per table.
#include <string>

#include "db/Value.h"

class TRichEdit;
class TStatusControl;
namespace db {
class TDataSet;
class TDatabase;
class TQuery;
}  // namespace db

// Inserts the current row of `source` through `target` (whose connection
// decides where it goes). `oddId` empty keeps the row's own ODD_ID. A
// failure is reported in `log` (when given) with the statement and a beep.
// True when the row was stored (in mode 1 perhaps with ODD_ID -1).
bool InsertRowCopy(int mode, TRichEdit* log, db::TQuery& target, const std::string& tableName,
                   const std::string& newLhcKodId, const std::string& newLhcKod, const std::string& oddId,
                   db::TDataSet& source);

// Opens `source` (its statement set by the caller) and copies each of its
// rows; a failed row never stops the walk. Returns the number of rows that
// could not be stored. Errors of opening the source are not caught.
int CopyQueryRows(const std::string& tableName, int mode, TRichEdit* log, const std::string& oddId,
                  const std::string& newLhcKodId, const std::string& newLhcKod, db::TQuery& source,
                  db::TQuery& target, TStatusControl* progressEdit, db::TDatabase& targetDatabase);

// The statement as the log pane shows it, for the current row of `source`:
// "INSERT into T VALUES (…)", texts as " '…' " with apostrophes doubled.
std::string RowCopyLogText(const std::string& tableName, const std::string& newLhcKodId,
                           const std::string& newLhcKod, const std::string& oddId, db::TDataSet& source);

// A number given as text (a unit key, an ODD_ID) as a bound value: empty is
// null; a text that is no number goes as text and the server decides.
db::Value SqlNumberValue(const std::string& text);
