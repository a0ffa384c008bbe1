// Every window of the program declared as a table, and the shared windows of
// the forest unit and the framework: each caption and label fits its box in
// the windows' font, and no label runs into its neighbour.
#include <gtest/gtest.h>

#include "SilvarexTestSupport.h"
#include "framework/ProgressMonitor.h"
#include "framework/StdtxtForm.h"
#include "silvarex/CodeTableWindows.h"
#include "silvarex/CommandLineDlg.h"
#include "silvarex/DilPorPskForm.h"
#include "silvarex/Explorer.h"
#include "silvarex/FBzl2000.h"
#include "silvarex/FOchrPrir.h"
#include "silvarex/FSpPskTxt.h"
#include "silvarex/GisAreaImport.h"
#include "silvarex/Hla2000.h"
#include "silvarex/ManagementSetEditors.h"
#include "silvarex/ManagementSetGrids.h"
#include "silvarex/ObjectPropertyEditor.h"
#include "silvarex/ProtectionTablesEditor.h"
#include "silvarex/StandCategoriesEditor.h"
#include "silvarex/SyntaxFindDialog.h"
#include "silvarex/WatchForm.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "ui/TestDriver.h"
#include "unit/AnoNeDialog.h"
#include "unit/DotazF1.h"
#include "unit/FVybBase.h"
#include "unit/F_gaugeForm.h"
#include "unit/FdotazZad.h"
#include "unit/S_OznBZ.h"
#include "unit/S_VyhlSoub1.h"
#include "unit/TabulkaForm.h"

namespace {

// The captions whose boxes no readable face fits, with the reason.
const std::vector<ui::test::TCaptionException> kExceptions = {
    {"TCommandLineDlg", "(title)",
     "the workbench opens 200 px wide until its settings keep another width, and its title names the open "
     "script: the window system shortens the title; the planner widens the window"},
};

template <class F>
void CheckWindow() {
  SCOPED_TRACE(F::StaticClass().Name);
  try {
    F window(nullptr);
    ui::test::ExpectCaptionsFit(window, kExceptions);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the window cannot be made: " << e.what();
  }
}

// The home folder of the run script, whose code lists the windows fill
// their lists from; what they say while they are made is no concern here.
struct CaptionHome {
  CaptionHome() {
    ui::test::EnsureApplication();
    EXPECT_TRUE(run.Prepare()) << run.Output;
    rtl::SetHomeFolder(run.Home());
    rtl::SetUserInteraction(&responder);
  }
  ~CaptionHome() {
    rtl::SetUserInteraction(&rtl::test::Responder());
    rtl::SetHomeFolder("");
  }
  rtl::test::RunHome run;
  rtl::TScriptedResponder responder;
};

TEST_F(SilvarexMainJob, TheMainWindowsCaptionsFitTheirBoxes) {
  AnswerChooser();
  TMainForm& f = ShowMainWindow();
  ui::test::ExpectCaptionsFit(f, kExceptions);
  ui::test::SaveScreenshot(&f, "silvarex_main");  // the picture, to be looked at
}

TEST(SilvarexCaptions, TheDialogsCaptionsFitTheirBoxes) {
  CaptionHome home;
  CheckWindow<TCommandLineDlg>();
  CheckWindow<TFDilPorPsk>();
  CheckWindow<TExplorerForm>();
  CheckWindow<TFBzl2000>();
  CheckWindow<TFOchrPrir>();
  CheckWindow<TFSpPskTxt>();
  CheckWindow<TFSP_KonNactiPl>();
  CheckWindow<TFHla2000>();
  CheckWindow<TFSPCisHS>();
  CheckWindow<TFSP_MzdHs>();
  CheckWindow<TFSP_Probir>();
  CheckWindow<TFSpCoJeNov>();
  CheckWindow<TFSP_Majet>();
  CheckWindow<TS_OLH>();
  CheckWindow<TFSP_Katast>();
  CheckWindow<TFSP_OrgUr>();
  CheckWindow<TFProp>();
  CheckWindow<TFSpKtgZvlOchr>();
  CheckWindow<TFSP_KatPor>();
  CheckWindow<TSyntaxFindDialog>();
  CheckWindow<TWatchForm>();
  CheckWindow<TFPLT_LT>();
  CheckWindow<TFSmlChrUz>();
}

TEST(SharedWindowCaptions, TheUnitsAndTheFrameworksWindowsCaptionsFitTheirBoxes) {
  CaptionHome home;
  CheckWindow<TAnoNeDialog>();
  CheckWindow<TdotazF1>();
  CheckWindow<TFVybBase>();
  CheckWindow<TF_gaugeForm>();
  CheckWindow<TFdotazZad>();
  CheckWindow<TS_OznBZ>();
  CheckWindow<TS_VyhlSoub1>();
  CheckWindow<TTabulkaForm>();
  CheckWindow<TProgressMonitorForm>();
  CheckWindow<TProcessMonitorForm>();
  CheckWindow<TStdtxtForm>();
}

}  // namespace
