/*
 * Binds two buttons to their routines: one reworks the divisions of a source into a target, the
 * other prepares a Silvarex98 source for the SQL export. Both call LoadSetsWhenPresent once their
 * source is set up, so a folder without the sets file does not stop them.
 */
#include "moventa/ManagementSetPasses.h"

#include "MoventaModules.h"
#include "codelists/Ciselnik.h"
#include "forest/PlanHierarchy.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "moventa/SqlTrialForm.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "steps/DivisionSteps.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98RowIO.h"
#include "unit/LesniCelek.h"

using moventa::Progress;


void LoadManagementSets(TLesniCelek& unit) {
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  frame.ProcessDivision = [&unit](TOddeleni& division) {
    const std::string number = rtl::IntToStr(division.ODD);
    Progress(unit, "Srovnávám dřevin oddělení " + number);
    SrovnejDreviny(division);
    SmazXXXvv(division);
    Progress(unit, "Mažu MZD oddělení " + number);
    SmazMZD(division);
    Progress(unit, "UpravHSdleRavlin " + number);
    DoplnHSdleRavlin(division);
  };
  frame.OpenSource();
  moventa::LoadSetsWhenPresent(unit);
  // Without a target no division is processed and Finish is not called.
  if (!frame.OpenTarget()) return;
  frame.RunDivisionLoop();
  frame.Finish();
}

void PrepareSqlExport(TLesniCelek& unit) {
  SetOvr98Switches(true, false, VolbaNovehoAdresare);
  std::unique_ptr<TOvr98> module = CreateModule98();
  unit.JakBylNacten = "Silvarex98-Paradox";
  // The unit takes over the module, so the reference used below is fetched from the unit and not
  // from the moved pointer.
  unit.SetOvr98(std::move(module));
  TOvr98& source = *unit.GetOvr98();
  NactiLHC_DB98(unit.GetLHC(), source);
  NastavTabulkyCiselniku_DB98(*unit.GetCiselnik(), source);
  moventa::LoadSetsWhenPresent(unit);
}

void BindManagementSetPasses() {
  BindMoventaRoutine("Button14", [](TFPrev_hl& w) { LoadManagementSets(*w.Unit()); });
  BindMoventaRoutine("ButSQL", [](TFPrev_hl& w) {
    {
      // The inner block destroys the dialog before the export is prepared.
      TFSQL form;
      form.ShowModal();
    }
    PrepareSqlExport(*w.Unit());
  });
}
