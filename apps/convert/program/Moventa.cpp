// The conversion program: the main window of routines and the memo window.
#include <exception>

#include "moventa/MainWindow.h"
#include "moventa/MemoWindow.h"
#include "moventa/Program.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  InstallMoventaServices();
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
