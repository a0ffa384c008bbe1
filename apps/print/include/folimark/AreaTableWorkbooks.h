#pragma once
// The area tables as workbooks filled from layout templates of the folder
// "sablony": the unit summary (Plochovka, from ploTab.db variant B), the
// table by cadastral area (PoKatastS, from PoKatast.db) and the table by
// stands (PlotabS, from ploTab.db variant C). Each workbook is first saved
// as zzz in the XLS folder, then filled and saved under its own name; a
// failed save is shown and the export goes on.
#include <string>

namespace db {
class TDataSet;
}

void ExportPlochovka(db::TDataSet& table, const std::string& xlsFolder);
void ExportPoKatastS(db::TDataSet& table, const std::string& xlsFolder);
void ExportPlotabS(db::TDataSet& table, const std::string& xlsFolder);
