#pragma once
// The running number ID that makes a row of the stand-designation tables
// (KATEGPOR.DB and the separate category and protection tables) unique
// among the rows of the same designation.
namespace db {
class TDataSet;
}

// Posts the current row (in insert or edit state): an empty ID becomes 0,
// and after each refused post (a duplicate key, a read-only table) ID is
// raised by one and the post tried again, up to `lastId`. True when the row
// is stored; when even `lastId` is refused the row is cancelled and false
// returned, so that no caller loops on a table that refuses every post.
bool PostWithFreeId(db::TDataSet& table, const char* idField = "ID", int lastId = 99);
// The same for the before-post handlers of the editors: when even `lastId`
// is refused, ID gets its first value back, the row stays as typed and the
// last refusal is raised to the post that called the handler.
void PostWithFreeIdOrRaise(db::TDataSet& table, const char* idField = "ID", int lastId = 99);

namespace db {
class TTable;
}

// Copies the categories of KATEGPOR.DB into the separate category table
// PorKtg.db: every row with a non-blank KATEGORIE whose designation (ODD,
// DIL, POR) has no PorKtg row of that KTG yet gets one, with the highest ID
// of the designation + 1 (1 for the first). Rows already there are kept, so
// a second run adds nothing. Gives the number of rows added.
int KategPorDoPorKtg(db::TDataSet& kategPor, db::TTable& porKtg);
