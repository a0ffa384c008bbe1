/*
 * Fills a spreadsheet control from a dataset, with field names in row 1 and records from row 2 on.
 * CopyTableFileToF1Book opens a table by file name and hands it to CopyTableToF1Book, which checks
 * the size limits, clears the sheet and then copies. TformDoXLS is the form that carries such a
 * control over its whole client area.
 */
#include "folimark/FormDoXLS.h"

#include <exception>

#include "db/DataSet.h"
#include "db/Table.h"
#include "rtl/Dialogs.h"
#include "ui/F1Book.h"
#include "ui/FormTable.h"

namespace {

// Columns are addressed by a single letter, 'A' + index, so index 25 gives "Z" and a 27th column
// would have no letter.
constexpr int kMaxColumns = 26;

bool IsNumeric(db::TFieldType type) {
  switch (type) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat: return true;
    default: return false;
  }
}

}  // namespace

void ClearF1Book(TF1Book& book) { book.ClearRange(book.MinRow(), book.MinCol(), book.MaxRow(), book.MaxCol(), 1); }

void CopyTableToF1Book(db::TDataSet& table, TF1Book& book) {
  if (table.FieldCount() > kMaxColumns) {
    rtl::ShowMessage("Počet sloupců zobrazované tabulky nesmí být vyšší než " + std::to_string(kMaxColumns));
    return;
  }
  // Row 1 belongs to the field names: with MaxRow 100, 99 records fit. Both limits are tested
  // before ClearF1Book, so a refused table leaves the old content.
  if (table.RecordCount() > book.MaxRow() - 1) {
    rtl::ShowMessage("Počet řádků zobrazované tabulky nesmí být vyšší než " + std::to_string(book.MaxRow() - 1));
    return;
  }
  ClearF1Book(book);
  table.First();
  auto column = [](int index) { return std::string(1, static_cast<char>('A' + index)); };
  for (int i = 0; i < table.FieldCount(); ++i) {
    book.SetSelection(column(i) + "1");
    book.SetText(table.Fields(i).FieldName);
  }
  // Sheet row and table cursor must advance together.
  for (int row = 2; !table.Eof(); table.Next(), ++row) {
    for (int i = 0; i < table.FieldCount(); ++i) {
      db::TField& field = table.Fields(i);
      book.SetSelection(column(i) + std::to_string(row));
      if (IsNumeric(field.DataType))
        book.SetNumber(field.AsFloat());
      else
        book.SetText(field.AsString());
    }
  }
}

void CopyTableFileToF1Book(const std::string& fileName, TF1Book& book) {
  try {
    db::TTable table;
    table.SetTableName(fileName);
    table.Open();
    CopyTableToF1Book(table, book);
    table.Close();
  } catch (const std::exception&) {
    // A table that cannot be opened or copied leaves the control as it is.
  }
}

const TClassInfo& TformDoXLS::StaticClass() {
  return rtl::PlainClassInfo<TformDoXLS>("TformDoXLS", TForm::StaticClass(), "F_DoXLS");
}

TformDoXLS::TformDoXLS(TComponent* owner) : TForm(owner) {
  SetCaption("Plošná tabulka do XLS");
  SetWidth(696);
  SetHeight(480);
  BuildControls(*this, {
      {&TF1Book::StaticClass, "F1Book1", "", 0, 0, 688, 453, nullptr, TAlign::alClient},
  });
  F1Book1 = &ControlByName<TF1Book>(*this, "F1Book1");
}
