// The printing program: the main window of printouts and the forms it uses.
#include <exception>

#include "folimark/FolimarkForms.h"
#include "forest/ModelSwitches.h"
#include "framework/TextFunctions.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/StatisticsServices.h"
#include "ui/Forms.h"
#include "ui/ReportPreview.h"
#include "unit/UnitServices.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  ui::UseReportPreviewWindow();
  InstallForestUnitServices();
  RegisterStatisticsClasses();
  InstallStatisticsServices();
  // A land without a row of its land use in the area tables is reported.
  ModelSwitches().HlasitChybneVyuziti = true;
  // The templates lie in the program's folder of the settings and code lists.
  SetExcelProgramFolder(AppFolder());
  int status = 0;
  try {
    StartFolimarkForms();
    Application().Run();
  } catch (const std::exception& e) {
    Application().ShowException(e);
    status = 1;
  }
  ui::DoneApplication();
  return status;
}
