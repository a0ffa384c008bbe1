#pragma once
// An output table shown in the spreadsheet control and written as a
// workbook file: the copy of a table into the control with its limits, and
// the window `TformDoXLS` that shows the control.
#include <string>

#include "ui/Forms.h"

class TF1Book;
namespace db {
class TDataSet;
}

// Row 1 the field names, then one row per record (numbers for numeric
// fields, texts for the others). More than 26 fields, or more records than
// MaxRow - 1, are refused with a message and leave the control unchanged.
void CopyTableToF1Book(db::TDataSet& table, TF1Book& book);
// The same for a table file (type by its extension); any failure on the way
// is swallowed.
void CopyTableFileToF1Book(const std::string& fileName, TF1Book& book);
void ClearF1Book(TF1Book& book);

class TformDoXLS : public TForm {
  SX_CLASS(TformDoXLS)
 public:
  explicit TformDoXLS(TComponent* owner = nullptr);
  TF1Book* F1Book1 = nullptr;
};
