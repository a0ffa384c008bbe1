#include "ordimar/Program.h"

#include <exception>

#include "ordimar/Nahraj.h"
#include "ordimar/Vyber.h"
#include "rtl/Application.h"
#include "store/LinkedRowIds.h"
#include "store/Ovr98.h"
#include "ui/Forms.h"
#include "unit/UnitServices.h"

void InstallOrdimarServices() {
  InstallForestUnitServices();
  SetDivisionReading(TDivisionReading::TakeOver);
}

int RunOrdimar() {
  int status = 0;
  auto* window = new TFVyber;
  // Closing the main window ends the application's loop.
  Application().MainForm = window;
  FNahraj = new TFNahraj;
  try {
    if (window->FormShow()) {
      window->Show();
      Application().Run();
    }
  } catch (const EOvr98Terminated&) {
    // The user was told already (a directory chooser left without a choice).
    status = 1;
  } catch (const std::exception& e) {
    // A data directory that cannot be opened ends the program.
    Application().ShowException(e);
    status = 1;
  }
  delete FNahraj;
  FNahraj = nullptr;
  delete window;
  return status;
}
