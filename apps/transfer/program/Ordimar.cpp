// Ordimar, the database transfer program: the main window over a source and
// a target data directory, and the clash dialog of the copies.
#include "ordimar/Program.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  InstallOrdimarServices();
  const int status = RunOrdimar();
  ui::DoneApplication();
  return status;
}
