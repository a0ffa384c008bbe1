/*
 * Sets the program up: it installs the forest-unit services, chooses how divisions are read, and
 * then calls the binding functions of the groups of routines. The binding functions shown here
 * hand BindMoventaRoutine a button name and a handler, so leaving out one of those calls leaves
 * its buttons without that handler.
 */
#include "moventa/Program.h"

#include "moventa/CorrectionDialog.h"
#include "moventa/DivisionChange.h"
#include "moventa/EvidenceTables.h"
#include "moventa/IdcTransfers.h"
#include "moventa/ImportStandard.h"
#include "moventa/KeyCheck.h"
#include "moventa/LayoutConversions.h"
#include "moventa/Lhp160Import.h"
#include "moventa/ManagementSetPasses.h"
#include "moventa/SelectionDialogs.h"
#include "moventa/SingleStepPasses.h"
#include "moventa/SourceComparison.h"
#include "moventa/Stocking2011.h"
#include "moventa/ValuesFromTable.h"
#include "store/LinkedRowIds.h"
#include "unit/UnitServices.h"

void InstallMoventaServices() {
  InstallForestUnitServices();
  SetDivisionReading(TDivisionReading::TakeOver);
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
}
