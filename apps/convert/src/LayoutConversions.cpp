/*
 * Carries a whole unit between the 1997 and the 1998 table layouts, in either direction, and
 * copies 1998 data while adding texts from description files. Divisions pass through memory one at
 * a time: loaded from the source module, attached to the unit's TLHC, then stored in the target.
 * The two direct conversions check the target first and then write within one TUnitSave; the copy
 * with texts leaves opening, looping and finishing to TConversionFrame. Small scope objects
 * release the modules and restore the bark switch on the early returns too.
 */
#include "moventa/LayoutConversions.h"

#include <memory>

#include "MoventaModules.h"
#include "codelists/CiselNerion.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PlanOperations.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/Numbers.h"
#include "store/Ovr97.h"
#include "store/Ovr97Division.h"
#include "store/Ovr98.h"
#include "store/Ovr98CodeLists.h"
#include "store/Ovr98Division.h"
#include "store/Ovr98RowIO.h"
#include "store/SaveAllOrNothing.h"
#include "store/UnivStareLHP.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"

namespace {

using moventa::Progress;

// Frees the object's 1997 and 1998 modules on every way out.
class TLcModulesScope {
 public:
  explicit TLcModulesScope(TLesniCelek& unit) : unit_(unit) {}
  ~TLcModulesScope() {
    unit_.SetOvr97(nullptr);
    unit_.SetOvr98(nullptr);
  }
  // A copy would release the modules at its own end, while the first scope is still working with
  // them.
  TLcModulesScope(const TLcModulesScope&) = delete;
  TLcModulesScope& operator=(const TLcModulesScope&) = delete;

 private:
  TLesniCelek& unit_;
};

// Puts the under-bark switch back to the value it had.
class TLcUnderBarkScope {
 public:
  TLcUnderBarkScope() : saved_(ModelSwitches().ObjemyBezKury) {}
  ~TLcUnderBarkScope() { ModelSwitches().ObjemyBezKury = saved_; }
  TLcUnderBarkScope(const TLcUnderBarkScope&) = delete;
  TLcUnderBarkScope& operator=(const TLcUnderBarkScope&) = delete;

 private:
  bool saved_;
};

// Blocks until the user answers; Convert97To98 puts the answer unchanged into ObjemyBezKury.
bool AskUnderBark() {
  TdotazF1 dotaz(nullptr);
  dotaz.SetCaption("Dotaz na kůru v datech 97");
  dotaz.Label1->SetCaption("");
  dotaz.Label2->SetCaption("Jsou data silvarexu97 odkorněná?");
  dotaz.Label3->SetCaption("");
  dotaz.ShowModal();
  return dotaz.Odpoved;
}

}  // namespace

// The 1997 tables have the names of the 1998 ones: a target that is the
// source directory itself is refused (and a 1997 folder chosen as the source
// is refused by the 1998 module before it is opened). Header and divisions are one save.
void Convert98To97(TLesniCelek& unit) {
  // Declared before the save, hence destroyed after it: the target module still exists when the
  // save object ends.
  TLcModulesScope modules(unit);
  TLHC* lhc = unit.GetLHC();
  // The 1998 source is asked for: DATA names whatever was opened last (the
  // 1997 folder a previous conversion wrote, for one).
  SetOvr98Switches(true, false, false);
  unit.SetOvr98(CreateModule98());
  TOvr98& source = *unit.GetOvr98();
  NactiLHC_DB98(lhc, source);
  TOvr& target = moventa::Ovr97Of(unit);
  if (SameDataDirectory(target.DataDirectory(), source.DataDirectory())) {
    moventa::RefuseOwnSource();
    return;
  }
  // The target is not emptied in this direction, so a division number present on both sides stops
  // the conversion before anything is written.
  if (!moventa::NoDivisionHeldTwice(moventa::DivisionNumbers(target.TB_ODD), moventa::DivisionNumbers(source.TB_ODD)))
    return;
  TUnitSave save(target.DataDirectory(), target.DataTables());
  target.Tb_LHC.Edit();
  UlozLHC_db(lhc, target);
  source.TB_ODD.First();
  while (!source.TB_ODD.Eof()) {
    // The loop has no Next of its own. It relies on NactiOddeleni_DB98 to move TB_ODD on, also
    // when it returns no division.
    TOddeleni* division = nullptr;
    NactiOddeleni_DB98(division, source, unit.BezBarev);
    if (!division) continue;
    Progress(unit, "Z silvarexu 98 načteno oddělení " + rtl::IntToStr(division->ODD));
    lhc->GetOddeleniMN()->SetNextElement(division);
    if (!UlozOddeleni_db(division, target)) break;
  }
  if (!save.Commit()) {
    moventa::RoutineFailed();
    return;
  }
  Progress(unit, Ovr97NotHeldProtocol());
}

// The answer about the target decides the path: End stops, Keep upgrades the tables and checks for
// divisions held on both sides, Empty clears the data tables. The last is done only after the save
// has started, so that RollBack can cover it.
void Convert97To98(TLesniCelek& unit) {
  TLcUnderBarkScope underBark;
  TLcModulesScope modules(unit);
  TLHC* lhc = unit.GetLHC();
  TOvr& source = moventa::Ovr97Of(unit);
  NactiLHC_db(lhc, source);
  TOvr98& target = moventa::NewTarget98(unit, true);
  if (SameDataDirectory(target.DataDirectory(), source.DataDirectory())) {
    moventa::RefuseOwnSource();
    return;
  }
  const TOvr98::TEmptyAnswer answer = moventa::PrepareTarget98(target, true);
  if (answer == TOvr98::TEmptyAnswer::End) return;
  if (answer == TOvr98::TEmptyAnswer::Keep) {
    target.UpgradeTables();
    if (!moventa::NoDivisionHeldTwice(moventa::DivisionNumbers(target.TB_ODD), moventa::DivisionNumbers(source.TB_ODD)))
      return;
  }
  // Asked once, before the save starts, and then used for all divisions.
  const bool underBarkData = AskUnderBark();
  TUnitSave save(target.DataDirectory(), target.DataTables());
  if (answer == TOvr98::TEmptyAnswer::Empty) target.EmptyDataTables();
  target.TB_LHC.Edit();
  UlozLHC_DB98(lhc, target);
  bool stored = true;
  source.TB_ODD.First();
  while (stored && !source.TB_ODD.Eof()) {
    Progress(unit, "Pred z silvarexu 97 načteno oddělení " + source.TB_ODD.FieldByName("ODD").AsString());
    // Set again for each division, so that a value left by handling the previous one does not
    // carry over.
    ModelSwitches().ObjemyBezKury = underBarkData;
    TOddeleni* division = nullptr;
    NactiOddeleni_db(division, source, unit.ProgressEdit);
    if (division) {
      const std::string number = rtl::IntToStr(division->ODD);
      Progress(unit, "Z silvarexu 97 načteno oddělení " + number);
      lhc->GetOddeleniMN()->SetNextElement(division);
      Progress(unit, "Před uložením oddělení " + number);
      stored = UlozOddeleni_DB98(division, target, unit.BezBarev);
      if (!stored) break;
      Progress(unit, "Do silvarexu 98 uloženo oddělení : " + number);
    }
    // Here the loop moves the source itself, so a record that yields no division is passed over.
    source.TB_ODD.Next();
    Progress(unit, " Za next ");
  }
  // Commit is tried only when the divisions were stored; a failed store and a failed commit both
  // end in RollBack.
  if (!(stored && save.Commit())) {
    save.RollBack();
    moventa::RoutineFailed();
    return;
  }
  Progress(unit, " LOvr:=nilxx ");
  unit.SetOvr97(nullptr);
  Progress(unit, " LOvr98:=nil ");
  unit.SetOvr98(nullptr);
  Progress(unit, " Pred konec ");
}

// The texts are only borrowed and must stay alive until the division loop is over, because
// ProcessDivision uses the pointer for each division.
void CopyWithTlhTexts(TLesniCelek& unit, TOwPopisTextMN* texts) {
  unit.BezBarev = false;
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  frame.ProcessDivision = [texts](TOddeleni& division) { ImportPopisTexts(&division, texts); };
  frame.OpenSource();
  // The code lists are read between OpenSource and OpenTarget, since the second load takes them
  // from the opened source.
  TCiselNerion* sets = unit.GetCiselNerion();
  sets->LoadSetsFromDir(unit.GetPHSNazev(), true);
  NactiCiselnikyPHS_DB98(*sets, *frame.Source());
  // Without a target neither the loop nor Finish runs.
  if (!frame.OpenTarget()) return;
  frame.RunDivisionLoop();
  frame.Finish();
}

void BindLayoutConversionRoutines() {
  BindMoventaRoutine("ButZ98do97", [](TFPrev_hl& w) { Convert98To97(*w.Unit()); });
  BindMoventaRoutine("ButZ97do98", [](TFPrev_hl& w) { Convert97To98(*w.Unit()); });
  BindMoventaRoutine("Button17", [](TFPrev_hl& w) {
    // Owns the loaded texts for the whole copy and frees them when the routine returns.
    std::unique_ptr<TOwPopisTextMN> texts(NactiPopisyTLH(w.Unit()->ProgressEdit));
    // No description file read: nothing to bring into the data.
    if (!texts) return moventa::RoutineFailed();
    CopyWithTlhTexts(*w.Unit(), texts.get());
  });
}
