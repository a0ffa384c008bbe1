#pragma once
// The error report: a printable list of the error table, A4 portrait, the
// title "Seznam chyb " and the column headings on the first page, one line
// per row of the table; it prints a page also when the table is empty.
#include "print/Report.h"

namespace db {
class TDataSet;
}

class TQuickReport1 : public TQuickRep {
 public:
  TQuickReport1();
  TQRDBText *DBT_ODD = nullptr, *DBT_DIL = nullptr, *DBT_POR = nullptr, *DBT_Skup = nullptr, *DBT_ETAZ = nullptr,
            *DBT_CisKont = nullptr, *DBT_poznamka = nullptr;
  // Makes the table the data set of the report and of its seven data texts.
  void NastavData(db::TDataSet& tabulka);
};
