/*
 * Holds the steps the report writers share: walking the divisions of a Silvarex98 store one by
 * one, and opening, saving and guarding a workbook made from a template. MakeReportWorkbook runs a
 * writer and turns its exceptions into false, including the one OpenReportTemplate throws when no
 * workbook is open.
 */
#include "statistics/ReportWorkbooks.h"

#include "framework/RefusedRows.h"
#include "statistics/ExcelHelper.h"

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/OutputFolders.h"
#include "rtl/System.h"
#include "store/Ovr98.h"
#include "unit/DivisionSources.h"
#include "unit/LesniCelek.h"

// The division passed to `visit` is valid during the call only, so copy what is needed later.
void ForEachDivision98(TLesniCelek& unit, const std::function<void(TOddeleni&)>& visit) {
  TRefusedRows refused;  // what the divisions refuse, told once after the last
  unit.LoadLHCFromOvr98();
  const TParadox98DivisionIO& io = Paradox98DivisionIO();
  if (!io.NactiOddeleni) throw Exception("Silvarex98: oddělení nelze načíst ani uložit.");
  TOvr98* ovr = unit.GetOvr98();
  if (!ovr->TB_ODD.Active()) ovr->TB_ODD.Open();
  TOddeleniMN* divisions = unit.GetLHC()->GetOddeleniMN();
  ovr->TB_ODD.First();
  while (!ovr->TB_ODD.Eof()) {
    // The reader moves the division table on.
    TOddeleni* division = io.NactiOddeleni(*ovr, unit.BezBarev, unit.ProgressEdit);
    if (!division) continue;
    divisions->SetNextElement(division);
    visit(*division);
  }
  // The last division is still in the set after the loop. It is freed only if the set lists it,
  // and the current element is cleared so that it does not point at freed memory.
  if (TOddeleni* division = divisions->GetOddeleni(); division && divisions->IndexOf(division) >= 0)
    divisions->FreeElement(division);
  divisions->SetAktualniPrvek(nullptr);
}

namespace {
// Thrown when the opening has shown its own message already.
struct TExcelMissing {};
}  // namespace

void OpenReportTemplate(const std::string& dataDir, const std::string& templateName, bool first) {
  if (first) {
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
    ExcelOpenWorkbook(ExcelTemplateName("sablony", templateName), true);
  } else {
    ExcelOpenNextWorkbook(ExcelTemplateName("sablony", templateName));
  }
  // A template that could not be opened has been reported by the opening.
  if (!VarIsAssigned(ExcelCurrentWorkbook)) throw TExcelMissing{};
  ExcelSaveToVypocty(dataDir, "zzz");
}

bool SaveReportWorkbook(const std::string& dataDir, const std::string& output) {
  const std::string folder = rtl::OutputFolder(dataDir, "vypocty");
  // No output folder means nothing is saved and the caller gets false.
  if (folder.empty()) return false;
  ExcelSaveAs(folder + "\\" + output);
  return true;
}

bool MakeReportWorkbook(const std::string& output, const std::function<void()>& make) {
  try {
    make();
    return true;
  } catch (const TExcelMissing&) {
    return false;
  } catch (const std::exception& e) {
    rtl::ShowMessage("Sešit \"" + output + "\" nebyl vytvořen: " + e.what());
    return false;
  }
}

// Two decimals: 12.5 becomes "12,50" where the decimal separator is a comma.
std::string ReportAreaText(double hectares) { return rtl::FloatToStrF(hectares, 6, 2, rtl::DecimalSeparator()); }
