// The main data program. The program block only starts the application and
// hands over to the main tool, which creates the world and the main window.
#include <exception>
#include <string>
#include <vector>

#include "framework/World.h"
#include "silvarex/MainTool.h"
#include "silvarex/Program.h"
#include "ui/Forms.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  InstallSilvarexServices();
  SetProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  new TMainTool;  // the world it creates owns it
  TWorld* world = TWorld::Current();
  int status = 0;
  try {
    world->GetMainTool()->As<TTool>()->Execute();
    Application().Run();
  } catch (const std::exception& e) {
    // What the start lets through ends the program with the platform's report.
    Application().ShowException(e);
    status = 1;
  }
  delete world;
  ui::DoneApplication();
  return status;
}
