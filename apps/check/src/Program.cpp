#include "probava/Program.h"

#include "unit/UnitServices.h"

void InstallProbavaServices() { InstallForestUnitServices(); }
