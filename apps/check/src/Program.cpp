/*
 * Installs the forest unit services, then sets division reading to Check.
 */
#include "probava/Program.h"

#include "store/LinkedRowIds.h"
#include "unit/UnitServices.h"

void InstallProbavaServices() {
  InstallForestUnitServices();
  SetDivisionReading(TDivisionReading::Check);
}
