#include "silvarex/Program.h"

#include "silvarex/CommandLineDlg.h"
#include "silvarex/MainTool.h"
#include "unit/UnitServices.h"

void InstallSilvarexServices() {
  InstallForestUnitServices();
  RegisterSilvarexClasses();
  InstallCommandLineDlg();
}
