/*
 * Sets up the forest unit services, the division reading, the class registrations and the
 * command-line dialog.
 */
#include "silvarex/Program.h"

#include "silvarex/CommandLineDlg.h"
#include "silvarex/MainTool.h"
#include "store/LinkedRowIds.h"
#include "unit/UnitServices.h"

void InstallSilvarexServices() {
  InstallForestUnitServices();
  SetDivisionReading(TDivisionReading::Open);
  RegisterSilvarexClasses();
  InstallCommandLineDlg();
}
