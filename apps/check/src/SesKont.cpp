/*
 * Lays out a portrait report that lists the rows of the error table under a title and a line of
 * column headings. One array of column descriptions drives the loop that creates a heading and its
 * data field together, so both share left edge, width and alignment. The constructor only builds
 * the controls; NastavData has to be called afterwards, because until then neither the report nor
 * its fields have a data set.
 */
#include "probava/SesKont.h"

namespace {

// One column of the list, used for the heading and the field below it. Komponenta is the name by
// which the constructor later looks the field up, and Pole is the table column it prints.
struct TSloupec {
  const char* Nadpis;
  const char* Komponenta;
  const char* Pole;
  int Left, Width;
  TAlignment Zarovnani;
};

// Left to right: the division right aligned, the designations centred (the
// stand group's the widest), the check number right aligned, the note in the
// rest of the line.
constexpr TSloupec kSloupce[] = {
    {"Odd.", "DBT_ODD", "ODD", 0, 40, TAlignment::taRightJustify},
    {"Díl.", "DBT_DIL", "DIL", 48, 30, TAlignment::taCenter},
    {"Por.", "DBT_POR", "Por", 84, 30, TAlignment::taCenter},
    {"Por.skupina", "DBT_Skup", "Skup", 120, 90, TAlignment::taCenter},
    {"Etáž", "DBT_ETAZ", "ETAZ", 216, 36, TAlignment::taCenter},
    {"Číslo chyby", "DBT_CisKont", "CisKont", 258, 70, TAlignment::taRightJustify},
    {"Poznámka :", "DBT_poznamka", "Poznamka", 340, 378, TAlignment::taLeftJustify},
};

}  // namespace

TQuickReport1::TQuickReport1() {
  Name = "QuickReport1";
  ReportTitle = "Seznam chyb";
  Orientation = poPortrait;
  Options = FirstPageHeader | LastPageFooter;
  PrintIfEmpty = true;
  TQRBand& titul = AddBand(rbTitle, "TitleBand1");
  titul.Height = 40;
  TQRLabel& nazev = titul.Add<TQRLabel>("QRLabel1");
  nazev.Caption = "Seznam chyb ";
  nazev.Left = 0;
  nazev.Width = PageWidth() - 1;
  nazev.Top = 8;
  nazev.Height = 24;
  nazev.Alignment = TAlignment::taCenter;
  nazev.Font.SetSize(14);
  TQRBand& hlavicka = AddBand(rbColumnHeader, "ColumnHeaderBand1");
  hlavicka.Height = 22;
  TQRBand& detail = AddBand(rbDetail, "DetailBand1");
  detail.Height = 18;
  int i = 0;
  for (const TSloupec& s : kSloupce) {
    // The title already holds QRLabel1, so the headings are numbered from 2: i = 0 gives QRLabel2
    // and the seventh column QRLabel8.
    TQRLabel& nadpis = hlavicka.Add<TQRLabel>("QRLabel" + std::to_string(i + 2));
    nadpis.Caption = s.Nadpis;
    nadpis.Left = s.Left;
    nadpis.Width = s.Width;
    nadpis.Top = 3;
    nadpis.Alignment = s.Zarovnani;
    TQRDBText& text = detail.Add<TQRDBText>(s.Komponenta);
    text.DataField = s.Pole;
    text.Left = s.Left;
    text.Width = s.Width;
    text.Top = 1;
    text.Alignment = s.Zarovnani;
    ++i;
  }
  // The cast is unchecked, so each name looked up here must match a Komponenta in kSloupce.
  DBT_ODD = static_cast<TQRDBText*>(FindControl("DBT_ODD"));
  DBT_DIL = static_cast<TQRDBText*>(FindControl("DBT_DIL"));
  DBT_POR = static_cast<TQRDBText*>(FindControl("DBT_POR"));
  DBT_Skup = static_cast<TQRDBText*>(FindControl("DBT_Skup"));
  DBT_ETAZ = static_cast<TQRDBText*>(FindControl("DBT_ETAZ"));
  DBT_CisKont = static_cast<TQRDBText*>(FindControl("DBT_CisKont"));
  DBT_poznamka = static_cast<TQRDBText*>(FindControl("DBT_poznamka"));
  // A long finding goes on in further lines of its column rather than off the page.
  DBT_poznamka->WordWrap = true;
}

void TQuickReport1::NastavData(db::TDataSet& tabulka) {
  DataSet = &tabulka;
  // The report steps through the rows while the fields read the current one, so all of them must
  // point to the same data set.
  for (TQRDBText* t : {DBT_ODD, DBT_DIL, DBT_POR, DBT_Skup, DBT_ETAZ, DBT_CisKont, DBT_poznamka}) t->DataSet = &tabulka;
}
