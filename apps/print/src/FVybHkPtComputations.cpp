// The main window's computations of the summaries: every summary into its
// table, or the summaries ticked in TFSpCoProvedVypocet into tables and
// workbooks; and the copy of a dBase table into a workbook ("ButPok").
#include <memory>

#include "db/Table.h"
#include "folimark/FSpCoProvedVypocet.h"
#include "folimark/FVybHkPt.h"
#include "framework/TextFunctions.h"
#include "rtl/OutputFolders.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/SummarySet.h"
#include "ui/CommonDialogs.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

// Switches the set of a slot on or off (a slot whose class is not known to
// the computation has no set).
TSouhrnnaMnozina* SetRunFlag(TLesniCelek& unit, TSummarySlot slot, bool run) {
  TSouhrnnaMnozina* set = GetSummarySet(unit, slot);
  if (set) set->ProvadetVypocet = run;
  return set;
}

void FillTrophicSeries(TLesniCelek& unit) {
  if (auto* series = dynamic_cast<TPlochyTrofickychRadMN*>(GetSummarySet(unit, TSummarySlot::PlochyTrofickychRad)))
    series->FillSeries();
}

// The unit's progress box for the time of a computation, cleared however the
// computation ends.
class TProgressScope {
 public:
  TProgressScope(TLesniCelek& unit, TStatusControl* box) : unit_(unit) { unit_.ProgressEdit = box; }
  ~TProgressScope() { unit_.ProgressEdit = nullptr; }
  TProgressScope(const TProgressScope&) = delete;
  TProgressScope& operator=(const TProgressScope&) = delete;

 private:
  TLesniCelek& unit_;
};

}  // namespace

void TFVybHkPt::ProvedVypoctyClick() {
  TLesniCelek& unit = *unit_;
  if (rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty").empty()) return;
  Edit1->Show();
  FreeSummarySets(unit);
  {
    TProgressScope progress(unit, progress_.get());
    // Every set on; the thinning areas, the unit counts and the trophic
    // series get their fixed rows, so that they show even when nothing of
    // them is met.
    for (const TComputationChoice& c : ComputationChoices()) {
      TSouhrnnaMnozina* set = SetRunFlag(unit, c.Slot, true);
      if (c.Also != TSummarySlot::Count) SetRunFlag(unit, c.Also, true);
      if (auto* tending = dynamic_cast<TPlochyVychZasahMN*>(set)) tending->FillRows();
      if (auto* counts = dynamic_cast<TPlochyAPocetJPRLMN*>(set)) counts->FillRows();
      if (c.Slot == TSummarySlot::PlochyTrofickychRad) FillTrophicSeries(unit);
    }
    LoadAllDivisions(unit);
    ComputeSummaryTables(unit);
  }
  Edit1->Hide();
}

void TFVybHkPt::ProvedVypoctyXLSClick() {
  TLesniCelek& unit = *unit_;
  if (rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty").empty()) return;
  Edit1->Show();
  FreeSummarySets(unit);
  {
    TFSpCoProvedVypocet dialog;
    dialog.ShowModal();
    // Closing the window counts as "Storno": nothing is computed.
    if (!dialog.ProvestVypocet) return;
    for (const TComputationChoice& c : ComputationChoices()) {
      const bool run = dialog.Box(c.Name).Checked();
      SetRunFlag(unit, c.Slot, run);
      if (c.Also != TSummarySlot::Count) SetRunFlag(unit, c.Also, run);
      if (c.Slot == TSummarySlot::PlochyTrofickychRad) FillTrophicSeries(unit);
    }
  }
  {
    TProgressScope progress(unit, progress_.get());
    LoadAllDivisions(unit);
    ComputeSummaryTables(unit);
    if (FolimarkHandovers().WriteSummariesToExcel) FolimarkHandovers().WriteSummariesToExcel(unit);
  }
  Edit1->Hide();
}

void TFVybHkPt::ButPokClick() {
  ExcelOpenWorkbook(ExcelTemplateName("sablony", "Prazdny"), true);
  if (!VarIsAssigned(ExcelCurrentWorkbook)) return;
  ExcelSaveToVypocty(ExcelProgramFolder(), "zzz");
  TOpenDialog choice;
  choice.Filter = "dBase (*.dbf)|*.dbf";
  choice.Title = "Vyberte tabulku dBase, která se zkopíruje do sešitu";
  if (!choice.Execute()) return;
  db::TTable table;
  table.TableType = db::ttDBase;
  table.SetTableName(choice.FileName);
  table.Open();
  office::Worksheet& sheet = ExcelCurrentWorkbook.Sheet("List1").Worksheet();
  for (int i = 0; i < table.FieldCount(); ++i) sheet.Cells(1, i + 1).SetText(table.Fields(i).FieldName);
  int row = 2;
  for (table.First(); !table.Eof(); table.Next(), ++row)
    for (int i = 0; i < table.FieldCount(); ++i) sheet.Cells(row, i + 1).SetText(table.Fields(i).AsString());
  table.Close();
  // Nobody looks at the application's window here: the copy is saved too.
  ExcelSaveToVypocty(ExcelProgramFolder(), "zzz");
}
