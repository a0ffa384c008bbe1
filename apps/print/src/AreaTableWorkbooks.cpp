/*
 * Fills Excel templates from an area table and shows the result. Each export opens its template
 * through OpenTemplate, writes records into the current workbook and ends in SaveAndShow, which
 * shows the workbook only when it could be saved. The Excel helpers get no workbook handle, so one
 * export has to run through in this order before another begins.
 */
#include "folimark/AreaTableWorkbooks.h"

#include <exception>

#include "db/DataSet.h"
#include "folimark/AreaTable.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "statistics/ExcelHelper.h"

namespace {

constexpr ExcelBorderWeight kThick{4};
constexpr ExcelBorderWeight kThin{2};

// Deletes the old file (failures ignored) and saves the workbook under the
// name; a failed save shows the message followed by the file's path.
// Whether it was saved.
bool SaveReplacing(const std::string& file, const std::string& failure) {
  try {
    rtl::DeleteFile(ExcelFileName(file));
  } catch (const std::exception&) {
  }
  try {
    ExcelSaveAs(file);
  } catch (const std::exception&) {
    rtl::ShowMessage(failure + rtl::ShownPath(file));
    return false;
  }
  return true;
}

// The filled workbook saved under its name and handed on to be shown.
void SaveAndShow(const std::string& file, const std::string& failure) {
  if (SaveReplacing(file, failure)) ExcelShowCurrentWorkbook();
}

// The template opened visible and first saved as zzz.
void OpenTemplate(const std::string& name, const std::string& folder) {
  ExcelOpenWorkbook(ExcelTemplateName("sablony", name), true);
  SaveReplacing(folder + "\\zzz.xls", "Nepodařilo se uložení do souboru ** ");
}

// A field the table lacks counts as 0 here and as an empty text in Text, so an export also runs on
// a table with fewer columns.
double Number(db::TDataSet& table, const std::string& field) {
  db::TField* f = table.FindField(field);
  return f ? f->AsFloat() : 0;
}

std::string Text(db::TDataSet& table, const std::string& field) {
  db::TField* f = table.FindField(field);
  return f ? f->AsString() : std::string();
}

}  // namespace

void ExportPlochovka(db::TDataSet& table, const std::string& folder) {
  OpenTemplate("Plochovka", folder);
  ExcelDeleteRowAtName("konec");
  ExcelDeleteRowAtName("radek");
  // Only the first record is read, there being no Next here, so the sums must already stand in it.
  table.First();
  ExcelWriteAtName("celkem", 0, 1, "Celkem za celek:");
  ExcelWriteNumberAtName("celkem", 0, 5, Number(table, "POR_PUD"));
  auto number = [&](int offset, const std::string& field) {
    // Values up to 0.0001 are not written: the template's cell stays as it is instead of receiving
    // a zero.
    const double value = Number(table, field);
    if (value > 0.0001) ExcelWriteNumberAtName("celkem", 0, offset, value);
  };
  // The kinds in their order, RP at offset 6 to DJ at 22 (ZP before NP).
  for (int k = 1; k <= 17; ++k) number(5 + k, AreaTableKindCode(k));
  number(23, "PUPFL");
  ExcelWriteAtName("celkem", 0, 24, Text(table, "Ktg"));
  number(25, "OST_PUD");
  ExcelSetNamedCell("nadpis", "Sumář");
  SaveAndShow(folder + "\\sumpltabS.xls", "Nepodařilo se uložení do souboru ** ");
}

void ExportPoKatastS(db::TDataSet& table, const std::string& folder) {
  OpenTemplate("PoKatastS", folder);
  // Row offset from the cell named Zacatek; the first record goes to offset 1. The numbers below
  // fill column offsets 3 to 8.
  int a = 1;
  for (table.First(); !table.Eof(); table.Next(), ++a) {
    const std::string lesUrad = Text(table, "Les_URAD");
    ExcelWriteAtName("Zacatek", a, 1, lesUrad);
    ExcelWriteAtName("Zacatek", a, 2, Text(table, "KATASTR"));
    int offset = 3;
    for (const char* field : {"POR_PUD", "Bezlesi", "les_Poz", "Jin_Poz", "PUPFL", "Ostat"})
      ExcelWriteNumberAtName("Zacatek", a, offset++, Number(table, field));
    const std::string compact = RemoveSpaces(lesUrad);
    // Spaces are dropped first, so a spaced "C e l k e m" matches too. The borders under this row
    // and under the one before it enclose the total from both sides.
    if (compact == "Celkem" || compact == "Celkem:") {
      ExcelSolidBottomBorderAtName("Zacatek", a, -1, kThick, 14);
      ExcelSolidBottomBorderAtName("Zacatek", a - 1, -1, kThick, 14);
    }
  }
  SaveAndShow(folder + "\\PoKatastS.xls", "Nepodařilo se uložení do souboru ** ");
}

void ExportPlotabS(db::TDataSet& table, const std::string& folder) {
  OpenTemplate("PlotabS", folder);
  // Rows 5, 6 and 7 are patterns copied for a detail line, a subtotal and a total; the output
  // starts right below them.
  int r = 8;
  // Takes r by reference and so writes to the loop's current row. Kind k goes to column 7 + k,
  // which is 8 for the first and 24 for the last.
  auto numbers = [&] {
    ExcelSetNumber(r, 7, true, Number(table, "POR_PUD"));
    for (int k = 1; k <= 17; ++k) ExcelSetNumber(r, 7 + k, true, Number(table, AreaTableKindCode(k)));
    ExcelSetNumber(r, 25, true, Number(table, "PUPFL"));
    ExcelSetText(r, 26, Text(table, "Ktg"));
    ExcelSetNumber(r, 27, true, Number(table, "OST_PUD"));
  };
  for (table.First(); !table.Eof(); table.Next(), ++r) {
    const std::string por = RemoveSpaces(Text(table, "por"));
    if (!RemoveSpaces(Text(table, "KU")).empty()) {
      ExcelCopyRowCells(5, r);
      ExcelSetText(r, 1, Text(table, "ODD"));
      ExcelSetText(r, 2, Text(table, "DIL"));
      ExcelSetText(r, 3, Text(table, "por"));
      ExcelSetText(r, 4, Text(table, "bzl,jp"));
      ExcelSetText(r, 5, Text(table, "ost"));
      ExcelSetText(r, 6, Text(table, "KU"));
      numbers();
      ExcelDottedBottomBorder(r, 1, kThin, 27);
    } else if (por != "celkem") {
      ExcelCopyRowCells(6, r);
      ExcelSetText(r, 1, Text(table, "ODD"));
      ExcelSetText(r, 2, Text(table, "DIL"));
      ExcelSetText(r, 3, Text(table, "por"));
      numbers();
    } else {
      ExcelCopyRowCells(7, r);
      ExcelSetText(r, 1, Text(table, "ODD"));
      numbers();
      // The break goes in at the row after the total, so the next record opens a new page.
      ExcelAddPageBreak(r + 1, 6);
    }
  }
  // Deleted only after the loop, which addresses the patterns and the output by fixed row numbers;
  // a row removed earlier could shift them.
  for (const char* name : {"konec", "celkem", "radek"}) ExcelDeleteRowAtName(name);
  SaveAndShow(folder + "\\plotabS.XLS", "Nepodařilo se uložení do souboru ");
}
