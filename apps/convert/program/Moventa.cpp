// The conversion program: the main window of routines and the memo window.
#include <exception>

#include "moventa/IdcTransfers.h"
#include "moventa/KeyCheck.h"
#include "moventa/SourceComparison.h"
#include "moventa/SingleStepPasses.h"
#include "moventa/ManagementSetPasses.h"
#include "moventa/EvidenceTables.h"
#include "moventa/ValuesFromTable.h"
#include "moventa/DivisionChange.h"
#include "moventa/Stocking2011.h"
#include "moventa/ImportStandard.h"
#include "moventa/LayoutConversions.h"
#include "moventa/Lhp160Import.h"
#include "moventa/CorrectionDialog.h"
#include "moventa/MainWindow.h"
#include "moventa/MemoWindow.h"
#include "moventa/SelectionDialogs.h"
#include "ui/Forms.h"
#include "unit/UnitServices.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  InstallForestUnitServices();
  BindSelectionRoutines();
  BindImportStandardRoutines();
  BindLhp160Routines();
  BindLayoutConversionRoutines();
  BindCorrectionRoutines();
  BindIdcTransferRoutines();
  BindKeyCheckRoutines();
  BindSourceComparisonRoutines();
  BindSingleStepPasses();
  BindManagementSetPasses();
  BindEvidenceTables();
  BindValuesFromTable();
  BindDivisionChange();
  BindStocking2011Routines();
  int status = 0;
  try {
    ui::CreateForm<TFPrev_hl>();
    ui::CreateForm<TFSPZobrMemo>();
    Application().Run();
  } catch (const std::exception& e) {
    Application().ShowException(e);
    status = 1;
  }
  ui::DoneApplication();
  return status;
}
