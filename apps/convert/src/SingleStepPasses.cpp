/*
 * Runs a conversion frame over a unit's divisions with at most one step applied to them on the
 * way. Four of the passes share the settings in CopyWithStep and differ in the step alone, while
 * filling in missing MZD has its own frame settings. The binding function at the end ties the
 * passes to main-window buttons.
 */
#include "moventa/SingleStepPasses.h"

#include <functional>

#include "MoventaModules.h"
#include "db/Table.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "steps/DivisionSteps.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"

namespace {

// The second frame: lower limits, the unit's own header loading, no
// upgrade of the target, the step while the source is the unit's module.
void CopyWithStep(TLesniCelek& unit, std::function<void(TOddeleni&)> step) {
  TConversionFrame frame(unit);
  frame.ReadLowerLimits = true;
  frame.HeaderLoad = TFrameHeaderLoad::LoadLHCFromOvr98;
  frame.RunUpgradeTables = false;
  frame.StepOnSource = true;
  frame.ProcessDivision = std::move(step);
  frame.Run();
}

}  // namespace

void FillMissingMzd(TLesniCelek& unit) {
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  frame.ProcessDivision = [](TOddeleni& division) { DoplnChybejiciMZD(division); };
  frame.Run();
}

void ProposeModelThinning(TLesniCelek& unit) {
  CopyWithStep(unit, [](TOddeleni& division) { SpoctiProbirkyVsude(division); });
}

void AgePlan(TLesniCelek& unit) {
  CopyWithStep(unit, [](TOddeleni& division) { ZestarniO10Let(division); });
}

// The empty function means that no step is applied, so the divisions go through with the shared
// settings alone.
void CopyForNextForestType(TLesniCelek& unit) { CopyWithStep(unit, {}); }

// The step holds a reference to the table, which must stay open until CopyWithStep returns.
void LoadStandTextsFromTable(TLesniCelek& unit, db::TDataSet& table) {
  CopyWithStep(unit, [&table](TOddeleni& division) { NactiTextyPorostuZTabulky(division, table); });
}

void BindSingleStepPasses() {
  BindMoventaRoutine("ButDopMZD", [](TFPrev_hl& w) { FillMissingMzd(*w.Unit()); });
  BindMoventaRoutine("ButDoplnProbir", [](TFPrev_hl& w) { ProposeModelThinning(*w.Unit()); });
  BindMoventaRoutine("Button23", [](TFPrev_hl& w) { AgePlan(*w.Unit()); });
  BindMoventaRoutine("ButDalsiLT", [](TFPrev_hl& w) { CopyForNextForestType(*w.Unit()); });
  BindMoventaRoutine("Button16", [](TFPrev_hl& w) {
    rtl::TIniFile rdz(LuvenaSettingsFile());
    std::string path = rdz.ReadString("DATABASE", "TbBabk", "");
    // A remembered path is used while its file exists. Otherwise the user chooses one, and it is
    // remembered for the next run; a cancelled choice leaves the ini entry as it was.
    if (path.empty() || !rtl::FileExists(path)) {
      path = moventa::ChooseTableFile("Vyhledej tabulku DB,DBF.", "*.DBF;*.DB", "TbBabk");
      if (path.empty()) return;
      rdz.WriteString("DATABASE", "TbBabk", path);
    }
    db::TTable table;
    table.SetTableName(path);
    table.Open();
    LoadStandTextsFromTable(*w.Unit(), table);
  });
}
