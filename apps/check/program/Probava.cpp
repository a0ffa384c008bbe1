// Probava, the checking program: the main form with the check boxes, the
// 1998 data module of the data directory, the error list, the form of the
// enterprise's checks and the error report, created in this order.
#include <exception>

#include "probava/Program.h"
#include "probava/SPXKoDAZ.h"
#include "probava/SPX_Kont.h"
#include "probava/SesKont.h"
#include "probava/Spx_Chyby.h"
#include "rtl/Application.h"
#include "store/Ovr98.h"
#include "ui/Forms.h"
#include "ui/ReportPreview.h"

int main(int argc, char** argv) {
  ui::InitApplication(argc, argv);
  ui::UseQtDialogs();
  ui::UseReportPreviewWindow();
  InstallProbavaServices();
  int status = 0;
  TQuickReport1 sestava;
  try {
    TSPX_Kont* kont = ui::CreateForm<TSPX_Kont>();
    auto ovr = std::make_unique<TOvr98>();
    ovr->FormCreate();
    kont->SetOvr98(std::move(ovr));
    auto* chyby = new TSpx_Chyby(*kont);
    ui::RegisterApplicationForm(chyby);
    kont->SetChyby(chyby);
    auto* kodaz = new TSPXKoDAZ(*kont);
    ui::RegisterApplicationForm(kodaz);
    kodaz->FormCreate();
    kont->SetSestava(&sestava);
    kont->Show();
    Application().Run();
  } catch (const EOvr98Terminated&) {
    // The user was told already (no data directory was chosen).
    status = 1;
  } catch (const std::exception& e) {
    Application().ShowException(e);
    status = 1;
  }
  ui::DoneApplication();
  return status;
}
