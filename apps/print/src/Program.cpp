#include "folimark/Program.h"

#include "forest/ModelSwitches.h"
#include "framework/TextFunctions.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/StatisticsServices.h"
#include "store/LinkedRowIds.h"
#include "unit/UnitServices.h"

void InstallFolimarkServices() {
  InstallForestUnitServices();
  SetDivisionReading(TDivisionReading::Process);
  RegisterStatisticsClasses();
  InstallStatisticsServices();
  // A land without a row of its land use in the area tables is reported.
  ModelSwitches().HlasitChybneVyuziti = true;
  // The templates lie in the program's folder of the settings and code lists.
  SetExcelProgramFolder(AppFolder());
}
