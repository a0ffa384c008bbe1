/*
 * Copies the rows of a source query into a target table, one INSERT per row, while replacing the
 * LHC keys and, on request, ODD_ID. CopyQueryRows walks the source and handles the transaction,
 * InsertRowCopy stores one row and may try it twice, and BuildRowCopy writes the statement. Each
 * statement exists in two forms: SQL with parameters for the database and a readable text with the
 * values for the log. A row the database refuses is reported and counted, and the walk continues.
 */
#include "exchange/SqlRowCopy.h"

#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/Session.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/System.h"
#include "rtl/Text.h"
#include "ui/StdCtrls.h"

namespace {

// Whole numbers are tried before decimals, so a long integer keeps its digits instead of passing
// through a double. "12" becomes an integer, "12.5" a float, and text that is no number is passed
// on as text. A "null" from ToSqlNumber gives a null value.
db::Value RowCopyNumber(const std::string& text) {
  std::string sql = rtl::Trim(ToSqlNumber(rtl::Trim(text)));
  if (sql == "null") return db::Value();
  int64_t whole = 0;
  double number = 0;
  if (rtl::TryStrToInt64(sql, whole)) return db::Value::Int(whole);
  if (rtl::TryStrToFloat(sql, number, '.')) return db::Value::Float(number);
  return db::Value::Text(sql);
}

bool IsRowCopyNumberField(db::TFieldType type) {
  return type == db::ftSmallint || type == db::ftInteger || type == db::ftWord || type == db::ftFloat ||
         type == db::ftBCD;
}
bool IsRowCopyTextField(db::TFieldType type) { return type == db::ftString || type == db::ftMemo; }
bool IsRowCopyDateField(db::TFieldType type) { return type == db::ftDate || type == db::ftDateTime; }

// The log values cover each source field, whereas columns and markers leave out fields of unknown
// type.
struct TRowCopyStatement {
  std::string columns, markers, logValues;
  bool complete = true;  // false when a field of an unknown type gave no value
};

// Builds the INSERT of the source's current row on `target` and its log form.
TRowCopyStatement BuildRowCopy(db::TQuery* target, const std::string& tableName, const std::string& newLhcKodId,
                               const std::string& newLhcKod, const std::string& oddId, db::TDataSet& source,
                               bool tellUnknownTypes) {
  // A null target builds the texts alone, without touching a query.
  TRowCopyStatement s;
  if (target) {
    target->Close();
    target->SQL.Clear();
    target->Params.Clear();
    target->LogText.Clear();
  }
  for (int i = 0; i < source.FieldCount(); ++i) {
    db::TField& field = source.Fields(i);
    const std::string name = rtl::UpperCase(field.FieldName);
    db::Value value;
    std::string log;
    bool known = true;
    // Names are tested before types, so the replaced keys do not depend on the field's type. A
    // blank oddId keeps the source's own ODD_ID.
    if (name == "LHC_KOD") {
      value = RowCopyNumber(newLhcKod);
      log = newLhcKod;
    } else if (name == "LHC_KOD_ID") {
      value = RowCopyNumber(newLhcKodId);
      log = newLhcKodId;
    } else if (name == "ODD_ID" && !rtl::Trim(oddId).empty()) {
      value = RowCopyNumber(oddId);
      log = oddId;
    } else if (name == "ODD_ID" || IsRowCopyNumberField(field.DataType)) {
      value = field.Value();
      log = ToSqlNumber(field.AsString());
    } else if (IsRowCopyTextField(field.DataType)) {
      value = field.Value();  // a null text stays null
      log = " " + db::SqlLiteral(field.AsString()) + " ";
    } else if (IsRowCopyDateField(field.DataType)) {
      value = field.Value();
      log = DateToSqlLiteral(field.AsString());
    } else {
      known = false;
      s.complete = false;
      if (tellUnknownTypes)
        rtl::ShowMessage("Bacha,Bacha fieldName \"" + field.FieldName + "\"=" + std::to_string(int(field.DataType)));
    }
    // The log separator follows the field index, so a field of unknown type leaves a visible gap:
    // fields A, B, C with B unknown log as "1,,3", while the columns read "A,C".
    const char* sep = i == 0 ? "" : ",";
    s.logValues += sep + log;
    if (!known) continue;
    // The source's column names are data: only plain names enter the statement.
    const std::string column = db::SqlPlainName(field.FieldName, tableName);
    // The comma depends on what is already collected and not on the index, because the first field
    // may have been skipped.
    s.columns += (s.columns.empty() ? "" : ",") + column;
    s.markers += (s.markers.empty() ? ":" : ",:") + column;
    if (target) target->ParamByName(field.FieldName).Value = value;
  }
  if (target) {
    target->SQL.Add("INSERT INTO " + tableName + " (" + s.columns + ")");
    target->SQL.Add("VALUES (" + s.markers + ")");
    target->LogText.Add("INSERT into " + tableName + " VALUES (" + s.logValues + ")");
  }
  return s;
}

}  // namespace

db::Value SqlNumberValue(const std::string& text) { return RowCopyNumber(text); }

std::string RowCopyLogText(const std::string& tableName, const std::string& newLhcKodId, const std::string& newLhcKod,
                           const std::string& oddId, db::TDataSet& source) {
  return "INSERT into " + tableName + " VALUES (" +
         BuildRowCopy(nullptr, tableName, newLhcKodId, newLhcKod, oddId, source, false).logValues + ")";
}

bool InsertRowCopy(int mode, TRichEdit* log, db::TQuery& target, const std::string& tableName,
                   const std::string& newLhcKodId, const std::string& newLhcKod, const std::string& oddId,
                   db::TDataSet& source) {
  // A copy, since the retry below changes it for this row only; the next row starts again with the
  // caller's oddId.
  std::string odd = oddId;
  for (;;) {
    TRowCopyStatement s = BuildRowCopy(&target, tableName, newLhcKodId, newLhcKod, odd, source, true);
    bool stored = false;
    // An incomplete statement is not executed, as it would silently drop a column. It takes the
    // same path as a failed one.
    if (s.complete) {
      try {
        target.ExecSQL();
        stored = true;
      } catch (const std::exception&) {
        // Reported below with the statement; the walk goes on.
      }
    }
    if (stored) return true;
    if (log) log->Lines().Add("Nelze provést '" + std::string("INSERT into ") + tableName + " VALUES (" + s.logValues + ")'");
    // Only mode 1 tries again, and only once: with oddId 57 the second pass uses -1, and a failure
    // there ends with false.
    const bool retry = mode == 1 && rtl::Trim(odd) != "-1";
    if (retry) {
      odd = "-1";
      if (log) log->Lines().Add("Zkusím to nahrát s ODD_ID=-1");
    }
    if (log) log->ScrollToCaret();
    rtl::Beep();
    if (!retry) return false;
  }
}

int CopyQueryRows(const std::string& tableName, int mode, TRichEdit* log, const std::string& oddId,
                  const std::string& newLhcKodId, const std::string& newLhcKod, db::TQuery& source,
                  db::TQuery& target, TStatusControl* progressEdit, db::TDatabase& targetDatabase) {
  if (mode == 2 && log) log->Lines().Add("V tabulce " + tableName + " začínám kopírovat.");
  ShowStatusText("otvirám tabulku " + tableName, progressEdit);
  source.Open();
  ShowStatusText("nedelam nic findfirst tabulku " + tableName, progressEdit);
  source.First();
  // A transaction that is already open is joined, not restarted.
  if (!targetDatabase.InTransaction()) targetDatabase.StartTransaction();
  int counter = 0, failed = 0;
  while (!source.Eof()) {
    // Returns to the caller as a count, so zero means that every row was stored.
    if (!InsertRowCopy(mode, log, target, tableName, newLhcKodId, newLhcKod, oddId, source)) ++failed;
    ++counter;
    ShowStatusText("Kopiruju tabulku " + tableName + " " + std::to_string(counter), progressEdit);
    source.Next();
    // Mode 2 commits in batches, and failed rows count towards the hundred. With 250 rows it
    // commits after 100 and 200, and the last 50 after the loop.
    if (mode == 2 && counter % 100 == 0) {
      if (targetDatabase.InTransaction()) {
        ShowStatusText("Zavíráni tabulky commit", progressEdit);
        if (log) log->Lines().Add("V tabulce " + tableName + " " + std::to_string(counter) + " proveden commit");
        targetDatabase.Commit();
      }
      if (!targetDatabase.InTransaction()) targetDatabase.StartTransaction();
    }
  }
  // In other modes nothing is committed here, and the transaction is still open on return.
  if (mode == 2 && targetDatabase.InTransaction()) {
    ShowStatusText("Zavíráni tabulky commit", progressEdit);
    targetDatabase.Commit();
  }
  ShowStatusText("zavírám tabulku " + tableName, progressEdit);
  source.Close();
  if (mode == 2 && log) log->Lines().Add("V tabulce " + tableName + " jsem všechno zkopíroval.");
  return failed;
}
