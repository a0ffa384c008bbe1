// The printing program: the main window of printouts and the forms it uses.
#include <exception>

#include "folimark/FolimarkForms.h"
#include "folimark/Program.h"
#include "ui/Forms.h"
#include "ui/ReportPreview.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  ui::UseReportPreviewWindow();
  InstallFolimarkServices();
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
