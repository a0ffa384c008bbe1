/*
 * Copies rows between two tables by matching field names, and can add the columns the target
 * lacks. CopyAllRows walks the source and posts each row that KopirujRadek has filled in;
 * KopirujRadek itself leaves the row in insert state. When a column is missing, the user is asked
 * and DoplnSloupce alters the target, after which the same row is tried again. While a save
 * journal is active nothing is asked: EMissingColumns is thrown instead, carrying the tables, the
 * query and the messages that DoplnChybejiciSloupce takes.
 */
#include "store/RowCopy.h"

#include <vector>

#include "db/Query.h"
#include "db/SqlNames.h"
#include "db/SaveJournal.h"
#include "db/Table.h"
#include "framework/QuestionWindow.h"
#include "rtl/Dialogs.h"
#include "store/StoreDialogs.h"

// The result goes straight into the ADD clause built by DoplnSloupce. Only strings carry their
// size: ftString with 20 gives CHAR(20).
std::string NazevTypuPole(db::TFieldType type, int dataSize) {
  switch (type) {
    case db::ftString: return "CHAR(" + std::to_string(dataSize) + ")";
    case db::ftSmallint:
    case db::ftWord: return "INTEGER";
    case db::ftInteger: return "Integer";
    case db::ftBoolean: return "Boolean";
    case db::ftFloat: return "Float";
    case db::ftCurrency: return "Currency";
    case db::ftBCD: return "BCD";
    case db::ftDate: return "Date";
    case db::ftTime: return "Time";
    case db::ftDateTime: return "DateTime";
    case db::ftBytes: return "Bytes";
    case db::ftVarBytes: return "VarBytes";
    case db::ftBlob: return "Blob";
    case db::ftMemo: return "Memo";
    case db::ftGraphic: return "Graphic";
    default: return "Neznámý";
  }
}

std::string NazevTypuPole(const db::TField& field) { return NazevTypuPole(field.DataType, field.DataSize()); }

// A simple file name is used bare and without its extension, so "C:\dat\POROST.DB" gives POROST. A
// base with a leading digit, a space or an accented letter, or an empty one, falls back to the
// whole path as a quoted literal.
std::string SqlTableName(const db::TTable& table) {
  std::string path = table.TablePath();
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  bool plain = !base.empty();
  for (char c : base)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) plain = false;
  if (plain && !(base[0] >= '0' && base[0] <= '9')) return base;
  return db::SqlLiteral(path);
}

namespace {

std::string RowCopyTableName(const db::TTable& table) { return table.GetTableName(); }

// The index of the source field's counterpart in the target, or -1.
int RowCopyTargetIndex(const db::TTable& Source, const db::TTable& Target, int i) {
  const std::string& name = Source.Fields(i).FieldName;
  // The same position is tried first, so tables with the same layout need no search by name.
  if (i < Target.FieldCount() && Target.Fields(i).FieldName == name) return i;
  db::TField* byName = Target.FindField(name);
  return byName ? byName->Index() : -1;
}

}  // namespace

// On true the filled row is still unposted and the caller must post it. On false, or when an
// exception leaves after the fields were tried, the inserted row has been cancelled.
bool KopirujRadek(db::TTable& Source, db::TTable& Target, db::TQuery* query) {
  while (true) {
    Target.Insert();
    bool missing = false;
    std::string conversionError;
    // The messages in field order: shown once the row is known to lack a
    // column, so that every field that failed is reported.
    std::vector<std::string> messages;
    for (int i = 0; i < Source.FieldCount(); ++i) {
      const db::TField& from = Source.Fields(i);
      int to = RowCopyTargetIndex(Source, Target, i);
      if (to < 0) {
        messages.push_back("V tabulce " + Target.Name + " = " + RowCopyTableName(Target) + " chybí sloupec " +
                           from.FieldName);
        missing = true;
        continue;
      }
      try {
        Target.Fields(to).SetValue(from.Value());
      } catch (const std::exception&) {
        messages.push_back("Chyba při kopírování řádku tabulky " + RowCopyTableName(Source) + " ve sloupci" +
                           from.FieldName);
        // Only the first conversion error is kept for the exception. If a column is missing as
        // well, these errors are merely shown, and the next pass raises the first one that still
        // occurs.
        if (conversionError.empty()) conversionError = messages.back();
      }
    }
    if (!missing && conversionError.empty()) return true;
    // The half-filled row has to go before anything below runs, because the repair closes Target
    // and the next pass inserts a new row.
    Target.Cancel();
    // Without a missing column no repair helps: the first error ends the copy.
    if (!missing) throw ERowCopyError(conversionError);
    EMissingColumns columns(Source, Target, query, std::move(messages));
    if (db::TSaveJournal::Active()) throw columns;
    // After a yes the loop starts over on the same source row, since Source has not moved.
    if (!DoplnChybejiciSloupce(columns)) return false;
  }
}

bool DoplnChybejiciSloupce(const EMissingColumns& missing) {
  for (const std::string& text : missing.Messages) rtl::ShowMessage(text);
  TQuestionRequest q;
  q.Lines[0] = "Mám doplnit chybějící sloupečky do tabulky " + RowCopyTableName(*missing.Target) + "?";
  if (StoreDialogs().AskQuestion(q) != TQuestionAnswer::Yes) return false;
  DoplnSloupce(*missing.Source, *missing.Target, missing.Query);
  return true;
}

// Adds one column per pass, taking the last one still missing. With A, B, C, D in the source and
// only A in the target, the passes add D, C and B, and the fourth finds nothing missing and
// returns. Target is left open, even if it was closed on entry.
void DoplnSloupce(db::TTable& Source, db::TTable& Target, db::TQuery* query) {
  db::TQuery own;
  db::TQuery& q = query ? *query : own;
  bool checked = false;
  while (true) {
    bool wasActive = Target.Active();
    if (!wasActive) Target.Open();
    const db::TField* last = nullptr;
    for (int i = 0; i < Source.FieldCount(); ++i) {
      const std::string& name = Source.Fields(i).FieldName;
      if (Target.FindField(name)) continue;
      // Every missing name is checked before the first column is added: a
      // source whose names cannot be columns changes nothing in the target.
      if (!checked) db::SqlIdentifier(name, Source.GetTableName());
      last = &Source.Fields(i);
    }
    checked = true;
    if (!last) return;
    // The source's column name is data: quoted, it is only ever one name,
    // and the statement only ever adds it.
    std::string statement = "ALTER TABLE " + SqlTableName(Target) + " ADD " +
                            db::SqlIdentifier(last->FieldName, Source.GetTableName()) + " " + NazevTypuPole(*last);
    // Target stays closed while the statement changes its structure; opening it again lets the
    // next pass look for the names among the new fields.
    Target.Close();
    q.Close();
    q.SetDatabaseName(Target.GetDatabaseName());
    q.SQL.Clear();
    q.SQL.Add(statement);
    try {
      q.ExecSQL();
    } catch (...) {
      // Target is opened again for the caller. A failure to open is swallowed so that the error of
      // the statement is the one rethrown.
      try {
        Target.Open();
      } catch (...) {
      }
      throw;
    }
    Target.Open();
  }
}

// Starts from the first source row whatever the current position, and an empty source counts as
// success. Rows posted before a refusal or an exception stay in Target; nothing here takes them
// back.
bool CopyAllRows(db::TTable& Source, db::TTable& Target, db::TQuery* query) {
  if (!Source.Active()) Source.Open();
  if (!Target.Active()) Target.Open();
  Source.First();
  while (!Source.Eof()) {
    if (!KopirujRadek(Source, Target, query)) {
      rtl::ShowMessage("Chybějící sloupečky nebyly doplněny. Kopírování řádků bylo přerušeno.");
      return false;
    }
    Target.Post();
    Source.Next();
  }
  return true;
}
