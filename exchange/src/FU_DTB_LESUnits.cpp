// Copying, renumbering and deleting a whole unit from the unit list.
#include <memory>

#include "exchange/FU_DTB_LES.h"
#include "exchange/LHPDatabase.h"
#include "exchange/SqlRowCopy.h"
#include "exchange/SqlTransferDialogs.h"
#include "framework/QuestionWindow.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "ui/StdCtrls.h"

namespace {

// The detail tables in the order of deletion and renumbering (the rows
// below a stand group first), and in the order of a copy.
const char* const kUnitDeletionOrder[] = {"SKODY",   "DREVINA",  "DREV_ZALES", "ETAZ",   "PS_V_KU", "POROST_SKUP",
                                          "PREKRYV", "JINE_POZ", "BEZLESI",    "POROST", "MAJETEK"};
// This is the exact reverse of kUnitDeletionOrder, so a table added to one list belongs in the
// mirrored place of the other. LHC is in neither: its row is copied before these tables, and
// renumbered or deleted after them.
const char* const kUnitCopyOrder[] = {"MAJETEK",     "POROST",  "BEZLESI", "JINE_POZ",   "PREKRYV", "POROST_SKUP",
                                      "PS_V_KU",     "ETAZ",    "DREV_ZALES", "DREVINA", "SKODY"};

// The condition on a unit's key, with its values bound on `query`.
void BindUnitKey(db::TQuery& query, const std::string& kod, const std::string& kodId, const char* kodName = "LHC_KOD",
                 const char* idName = "LHC_KOD_ID") {
  // The callers add the SQL text first and bind afterwards, since ClearUnitQuery empties the
  // parameters together with the text.
  query.ParamByName(kodName).Value = SqlNumberValue(kod);
  query.ParamByName(idName).Value = SqlNumberValue(kodId);
}

// Query1 and Query2 are reused for one statement after another, so the parameters go with the text
// and no binding of the previous statement is carried into the next.
void ClearUnitQuery(db::TQuery& query) {
  query.Close();
  query.SQL.Clear();
  query.Params.Clear();
  query.LogText.Clear();
}

// The working query moved to another connection while a copy runs, and back
// on every way out.
class TQueryDatabaseSwitch {
 public:
  // The old name is read in the initializer list, before the body replaces it. The query is closed
  // before its connection changes, here and in the destructor.
  TQueryDatabaseSwitch(db::TQuery& query, const std::string& name) : query_(query), old_(query.GetDatabaseName()) {
    query_.Close();
    query_.SetDatabaseName(name);
  }
  ~TQueryDatabaseSwitch() {
    query_.Close();
    query_.SetDatabaseName(old_);
  }
  TQueryDatabaseSwitch(const TQueryDatabaseSwitch&) = delete;
  TQueryDatabaseSwitch& operator=(const TQueryDatabaseSwitch&) = delete;

 private:
  // Held by reference, so the query must outlive the switch.
  db::TQuery& query_;
  std::string old_;
};

}  // namespace

// Repeats the dialog until the key is free or the user gives up. The check runs on whatever
// database `query` is connected to, so the caller chooses where the key must be unused. On false,
// `kod` and `kodId` may still hold a refused key and must not be used.
bool TFU_DTB_LES::AskNewUnitKey(db::TQuery& query, const std::string& refusal, std::string& kod, std::string& kodId) {
  TFVybLHCID dialog;
  // Filled in once, before the loop, so a refused key does not bring the old one back. When
  // `query` reads the same database as the list, an unchanged key is refused too, because the unit
  // counts itself.
  dialog.ELHC_KOD->SetText(QuLHC.FieldByName("LHC_KOD").AsString());
  dialog.ELHC_KOD_ID->SetText(QuLHC.FieldByName("LHC_KOD_ID").AsString());
  for (;;) {
    ShowSqlDialog(dialog);
    if (!dialog.Ano) return false;
    kod = dialog.ELHC_KOD->Text();
    kodId = dialog.ELHC_KOD_ID->Text();
    ClearUnitQuery(query);
    query.SQL.Add("Select count(*) from LHC");
    query.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)");
    BindUnitKey(query, kod, kodId);
    query.Open();
    const int64_t count = query.Fields(0).AsInteger();
    query.Close();
    if (count <= 0) return true;
    rtl::ShowMessage(refusal + "\"" + kod + "\", LHC_KOD_ID \"" + kodId + "\" již existuje. Zadej znovu.");
  }
}

// Query2 reads the old unit while Query1, switched to NOVA_DATABASE, writes the new one. Unlike
// the renumbering and the deletion, a failed copy can leave part of the unit in the target.
void TFU_DTB_LES::CopyUnit() {
  TBusy busy(*this);
  if (!QuLHC.Active() || QuLHC.IsEmpty()) return;
  const std::string oldKod = QuLHC.FieldByName("LHC_KOD").AsString();
  const std::string oldId = QuLHC.FieldByName("LHC_KOD_ID").AsString();
  NOVA_DATABASE.Close();
  if (!ConnectLHPDatabase(&NOVA_DATABASE, "LHP", "LHP", progress_)) return;
  std::string newKod, newId;
  {
    // Switched before the key is asked for, so that the key is checked in the target database. It
    // stands outside the try, so on an exception the rollback comes first and Query1 goes back
    // afterwards.
    TQueryDatabaseSwitch onTarget(Query1, NOVA_DATABASE.GetDatabaseName());
    if (!AskNewUnitKey(Query1, "Nelze zkopírovat. LHC_KOD ", newKod, newId)) return;
    RichEdit1->Lines().Clear();
    try {
      Progress("Kopíruju řádek LHC");
      // The id comes before the code here, while CopyUnitTable takes the new code first but the
      // old id first. All of them are strings, so the compiler would not notice a swap.
      InsertRowCopy(2, nullptr, Query1, "LHC", newId, newKod, "", QuLHC);
      for (const char* table : kUnitCopyOrder) {
        Progress(std::string("Kopíruju tabulku ") + table);
        CopyUnitTable(table, newKod, newId, progress_, NOVA_DATABASE, RichEdit1, Query2, Query1, oldId, oldKod);
      }
      if (NOVA_DATABASE.InTransaction()) NOVA_DATABASE.Commit();
    } catch (...) {
      // The rows committed so far stay; those since the last commit go.
      ClearUnitQuery(Query1);
      if (NOVA_DATABASE.InTransaction()) NOVA_DATABASE.Rollback();
      throw;
    }
  }
  Progress("Hotovo - zkopírováno LHC");
  // The inner block has ended, so Query1 is already back on its former connection.
  LocateUnit(SqlNumberValue(newKod).AsInteger(), SqlNumberValue(newId).AsInteger());
}

void TFU_DTB_LES::CopyUnitTable(const std::string& tableName, const std::string& newLhcKod,
                                const std::string& newLhcKodId, TStatusControl* progressEdit,
                                db::TDatabase& targetDatabase, TRichEdit* log, db::TQuery& source, db::TQuery& target,
                                const std::string& oldLhcKodId, const std::string& oldLhcKod) {
  ShowStatusText("SQL.clear tabulku " + tableName, progressEdit);
  ClearUnitQuery(source);
  // A parameter can stand only for a value, so the table name is joined into the text; CopyUnit
  // takes it from kUnitCopyOrder.
  source.SQL.Add("SELECT * FROM " + tableName + " where ( LHC_KOD=:LHC_KOD)and ( LHC_KOD_ID=:LHC_KOD_ID)");
  BindUnitKey(source, oldLhcKod, oldLhcKodId);
  ShowStatusText("SQL.add tabulku " + tableName, progressEdit);
  ShowStatusText("pred zkopirujCeleQuery tabulku " + tableName, progressEdit);
  CopyQueryRows(tableName, 2, log, "", newLhcKodId, newLhcKod, source, target, progressEdit, targetDatabase);
}

void TFU_DTB_LES::RenumberUnit() {
  TBusy busy(*this);
  if (!QuLHC.Active() || QuLHC.IsEmpty()) return;
  const std::string oldKod = QuLHC.FieldByName("LHC_KOD").AsString();
  const std::string oldId = QuLHC.FieldByName("LHC_KOD_ID").AsString();
  std::string newKod, newId;
  if (!AskNewUnitKey(Query2, "Nelze přejmenovat. LHC_KOD ", newKod, newId)) return;
  // The renumbering is one transaction of its own: all tables or none.
  CommitIfOpen();
  LHP_DATABASE.StartTransaction();
  try {
    for (const char* table : kUnitDeletionOrder) {
      Progress(std::string("Přečíslovávám LHC v tabulce ") + table);
      RenumberUnitTable(table, newKod, newId, progress_, LHP_DATABASE, Query1, oldId, oldKod);
    }
    Progress("Přečíslovávám LHC v tabulce LHC");
    // The unit's own row changes last, still in the same transaction as its detail rows.
    RenumberUnitTable("LHC", newKod, newId, progress_, LHP_DATABASE, Query1, oldId, oldKod);
    Progress("Zavíráni tabulky commit");
    LHP_DATABASE.Commit();
  } catch (...) {
    ClearUnitQuery(Query1);
    if (LHP_DATABASE.InTransaction()) LHP_DATABASE.Rollback();
    throw;
  }
  Progress("Nastavuju přečíslované LHC ");
  LocateUnit(SqlNumberValue(newKod).AsInteger(), SqlNumberValue(newId).AsInteger());
  Progress("Přečíslování LHC provedeno ");
}

void TFU_DTB_LES::RenumberUnitTable(const std::string& tableName, const std::string& newLhcKod,
                                    const std::string& newLhcKodId, TStatusControl*, db::TDatabase& database,
                                    db::TQuery& query, const std::string& oldLhcKodId, const std::string& oldLhcKod) {
  // Starts a transaction only when the caller has none, and leaves the commit or rollback to the
  // caller.
  if (!database.InTransaction()) database.StartTransaction();
  ClearUnitQuery(query);
  query.SQL.Add("Update " + tableName);
  query.SQL.Add("set LHC_KOD=:NEW_LHC_KOD, LHC_KOD_ID=:NEW_LHC_KOD_ID");
  query.SQL.Add("where (LHC_KOD=:LHC_KOD)and(LHC_KOD_ID=:LHC_KOD_ID)");
  // Old and new key stand in one statement, hence the two sets of parameter names. Going from 5/1
  // to 7/1, the NEW_ pair gets 7 and 1 for the SET, the plain pair 5 and 1 for the WHERE.
  BindUnitKey(query, newLhcKod, newLhcKodId, "NEW_LHC_KOD", "NEW_LHC_KOD_ID");
  BindUnitKey(query, oldLhcKod, oldLhcKodId);
  query.ExecSQL();
}

void TFU_DTB_LES::DeleteUnit() {
  TBusy busy(*this);
  if (!QuLHC.Active() || QuLHC.IsEmpty()) return;
  const std::string kod = QuLHC.FieldByName("LHC_KOD").AsString();
  const std::string kodId = QuLHC.FieldByName("LHC_KOD_ID").AsString();
  TQuestionRequest question;
  question.Lines[0] = "LHC_KOD:" + kod + " ID:" + kodId + "  " + QuLHC.FieldByName("LHC_NAZ").AsString();
  question.Lines[1] = "bude nenávratně smazán (bez možnosti rollbacku). Mám to opravdu učinit ?";
  // Any answer but Yes leaves before a transaction is touched.
  if (AskQuestionWindow(question) != TQuestionAnswer::Yes) return;
  progress_ = edit1Box_.get();
  // The deletion is one transaction of its own: every row of the unit or none.
  CommitIfOpen();
  LHP_DATABASE.StartTransaction();
  try {
    // Reads the key again from the current row of QuLHC, so the list must not move between the
    // question and this call.
    DeleteUnitRows();
    Progress("Mažu řádek tabulky LHC");
    ClearUnitQuery(Query1);
    Query1.SQL.Add("DELETE FROM LHC where ((LHC_KOD = :LHC_KOD) and ( LHC_KOD_ID = :LHC_KOD_ID))");
    BindUnitKey(Query1, kod, kodId);
    Query1.ExecSQL();
    Progress("Zavíráni tabulky commit");
    LHP_DATABASE.Commit();
  } catch (...) {
    ClearUnitQuery(Query1);
    if (LHP_DATABASE.InTransaction()) LHP_DATABASE.Rollback();
    throw;
  }
  Progress("obnovuji seznam lhc");
  ReopenUnitList();
  Progress("LHC smazáno");
}

// Deletes the detail rows only and does not commit; the LHC row and the end of the transaction are
// left to the caller. Called from DeleteUnit, it holds a second TBusy inside the first.
void TFU_DTB_LES::DeleteUnitRows() {
  TBusy busy(*this);
  const std::string kod = QuLHC.FieldByName("LHC_KOD").AsString();
  const std::string kodId = QuLHC.FieldByName("LHC_KOD_ID").AsString();
  const std::string name = QuLHC.FieldByName("LHC_NAZ").AsString();
  StartTransactionIfNone();
  for (const char* table : kUnitDeletionOrder) {
    Progress("Mazání řádků LHC " + kod + "*" + name + " v tabulce  " + table);
    ClearUnitQuery(Query1);
    Query1.SQL.Add(std::string("DELETE FROM ") + table +
                   " where ((LHC_KOD = :LHC_KOD) and ( LHC_KOD_ID = :LHC_KOD_ID))");
    BindUnitKey(Query1, kod, kodId);
    Query1.ExecSQL();
  }
  Progress("Mazání řádků LHC provedeno ");
}

void TFU_DTB_LES::ReopenUnitList() {
  // The row number it stood on (the last row when it stood past the end).
  const int64_t row = QuLHC.Active() && !QuLHC.IsEmpty() ? QuLHC.RecNo() : 0;
  QuLHC.Close();
  QuLHC.Open();
  QuLHC.First();
  // Row numbers start at 1: for row 5, First stands on 1 and MoveBy(4) reaches 5. Rows 0 and 1
  // need no move. The position is kept by number, not by key, so after a deletion another unit
  // stands there.
  if (row > 1) QuLHC.MoveBy(int(row - 1));
}
