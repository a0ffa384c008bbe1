/*
 * Converts the stocking of a unit's storeys in one of two ways, picked by the button pressed.
 * ConvertStocking first walks the source, listing and counting the storeys whose area differs from
 * their group's. The counts may raise a question, and on a no the run ends before the target is
 * opened. Otherwise the frame converts the divisions, and a last pass reads the target back to
 * list storeys that need a look by hand.
 */
#include "moventa/Stocking2011.h"

#include <functional>
#include <string>

#include "MoventaModules.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "moventa/MemoWindow.h"
#include "rtl/Numbers.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"
#include "store/Ovr98.h"
#include "store/Ovr98Division.h"
#include "ui/Forms.h"
#include "ui/StdCtrls.h"
#include "unit/DotazF1.h"
#include "unit/LesniCelek.h"

namespace {

const char* const kLoadedLine = "Z silvarexu 2010 načteno oddělení ";

// The two ways of reading the stocking of the 2010 data.
enum class TStockingRules { Earlier, Rules2011 };

// A storey whose real area differs from its group's area.
bool Concerned(TPorostniSkupina& group, TEtaz& storey) { return !SameFloat(2, storey.ETAZ_PS, group.GetPlocha()); }

// The start of every listed line: the storey, its group's area and its own.
std::string StoreyLine(TPorostniSkupina& group, TEtaz& storey) {
  return storey.GetCeleOznaceni() + "   PSK_P=" + FormatFixed(5, 2, group.GetPlocha()) +
         "   Etaz_PS=" + FormatFixed(5, 2, storey.ETAZ_PS);
}

TFSPZobrMemo* NewMemoWindow(const std::string& caption) {
  TFSPZobrMemo* memo = ui::CreateForm<TFSPZobrMemo>();
  memo->SetCaption(caption);
  return memo;
}

// The question "Dotaz: " of three lines; `widen` makes the window wide enough
// for the second line. True for yes.
bool Ask(const std::string& line1, const std::string& line2, const std::string& line3, bool widen = false) {
  TdotazF1 dotaz(nullptr);
  dotaz.SetCaption("Dotaz: ");
  dotaz.Label1->SetCaption(line1);
  dotaz.Label2->SetCaption(line2);
  dotaz.Label3->SetCaption(line3);
  // Measured only after the caption is set. With the label at 20 and 500 wide, the window becomes
  // 530 wide.
  if (widen) dotaz.SetWidth(dotaz.Label2->Left() + dotaz.Label2->Width() + 10);
  dotaz.ShowModal();
  return dotaz.Odpoved;
}

void ConvertStocking(TLesniCelek& unit, TStockingRules rules) {
  unit.BezBarev = false;
  TConversionFrame frame(unit);
  // The frame's settings come before OpenSource, and Source() is used only after it.
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.LoadedLine = kLoadedLine;
  frame.ShowSaveProgress = true;
  frame.OpenSource();
  // The storey stocking of the 2010 layout is in ZAKM; there is no share.
  frame.Source()->EtazBezPodilu = true;
  moventa::LoadSetsWhenPresent(unit);

  TFSPZobrMemo* changed = NewMemoWindow("Etáže, ve kterých došlo ke změnám.");
  changed->Show();
  // Only storeys with a differing area are counted, so with none of them all four stay 0 and no
  // question is asked.
  int high = 0, low = 0, oneHectare = 0, other = 0;
  frame.ForEachSourceDivision([&](TOddeleni& division) {
    moventa::Progress(unit, kLoadedLine + rtl::IntToStr(division.ODD));
    steps::ForEachStorey(division, [&](TPorostniSkupina& group, TEtaz& storey) {
      if (!Concerned(group, storey)) return;
      // The limits for low differ: a ZAKM of 6 counts as low under the earlier rules but not under
      // the 2011 ones, where low means 4 or less. High starts at 8 in both, and a 7 counts for
      // neither side.
      if (rules == TStockingRules::Earlier) {
        changed->Memo1->Lines().Add(StoreyLine(group, storey) + "   zakm=" + rtl::IntToStr(storey.ZAKM));
        if (storey.ZAKM > 7) ++high;
        if (storey.ZAKM < 7) ++low;
        if (SameFloat(3, group.GetPlocha(), 1)) ++oneHectare;
        else ++other;
      } else {
        changed->Memo1->Lines().Add(StoreyLine(group, storey));
        if (storey.ZAKM > 7) ++high;
        if (storey.ZAKM < 5) ++low;
      }
    });
  });

  // A question needs a strict majority: 5 high against 5 low asks nothing, 6 against 5 does. Under
  // the earlier rules both questions can come up in turn, as a yes to the first leads on to the
  // second check.
  if (rules == TStockingRules::Earlier) {
    if (high > low &&
        !Ask("V etážích s plochu menší než je plocha skupiny se neobvykle často vyskytuje zakmenění větší než 7.",
             "Pravděpodobně se jedná o data zadávaná podle metodiky LČR 2011. Na ty je vhodnější použít dolní "
             "tlačítko (2)",
             "Má se přesto provést převod podle tlačítka (1)?"))
      return moventa::RoutineFailed();
    if (oneHectare > other &&
        !Ask("V etážích s plochu menší než se často vyskytují skupiny s plochou 1 ha.",
             "Pravděpodobně ještě nejsou načtené plochy skupin. V takových plochách nelze přepočítat zakmenění podle "
             "metodiky LČR 2011.",
             "Má se přesto provést převod podle tlačítka (1)?", true))
      return moventa::RoutineFailed();
  } else if (low > high &&
             !Ask("V etážích s plochu menší než je plocha skupiny se neobvykle často vyskytuje zakmenění menší než 5.",
                  "Pravděpodobně se jedná o data zadávaná po staru. Na ty je vhodnější použít horní tlačítko (1)",
                  "Má se přesto provést převod podle tlačítka (2)?")) {
    return moventa::RoutineFailed();
  }

  // Must be set before OpenTarget. The flag starts as false, so the callback agrees only if
  // CheckTargetHasPodilEt sets it.
  frame.BeforeEmptying = [](TOvr98& target) {
    bool ok = false;
    target.CheckTargetHasPodilEt(ok);
    return ok;
  };
  if (!frame.OpenTarget()) return;
  frame.ProcessDivision = rules == TStockingRules::Earlier
                              ? std::function<void(TOddeleni&)>(PrepoctiZakmeneniAZasobuNaHa)
                              : std::function<void(TOddeleni&)>(PrepoctiPodilACelkovouZasobu);
  frame.RunDivisionLoop();

  TFSPZobrMemo* toCheck = NewMemoWindow("Etáže, které je potřeba prohlédnout, případně upravit ručně.");
  toCheck->SetBounds(toCheck->Left() + 10, toCheck->Top() + 30, toCheck->Width(), toCheck->Height());
  toCheck->Show();
  TOvr98& target = *frame.Target();
  // Works on the converted target, so it has to follow the division loop. Concerned is tested anew
  // on the values read back.
  target.TB_ODD.First();
  while (!target.TB_ODD.Eof()) {
    TOddeleni* division = nullptr;
    NactiOddeleni_DB98(division, target, unit.BezBarev);
    if (!division) continue;
    moventa::Progress(unit, kLoadedLine + rtl::IntToStr(division->ODD));
    // The unit keeps one division: the previous one is released here.
    unit.GetLHC()->GetOddeleniMN()->SetNextElement(division);
    steps::ForEachStorey(*division, [&](TPorostniSkupina& group, TEtaz& storey) {
      if (!Concerned(group, storey)) return;
      // Storeys without species are passed over in the colour test. The two tests are independent,
      // so one storey can be listed twice; 14 is the lowest ZAKM the second one lists.
      if (!IsModraBarva(storey.GetUklBarva("ZAKM")) && !steps::Items<TDrevina>(storey.GetDrevinaMN()).empty())
        toCheck->Memo1->Lines().Add(StoreyLine(group, storey) + "   zakmenění není modré.");
      if (storey.ZAKM > 13)
        toCheck->Memo1->Lines().Add(StoreyLine(group, storey) + "   ZAKM=" + rtl::IntToStr(storey.ZAKM) +
                                    "   Etaz_ZAS_CELK=" + rtl::IntToStr(storey.GetEtaz_ZAS_CELK()));
    });
  }
  // Comes last because the pass above still reads the frame's target.
  frame.Finish();
}

}  // namespace

void ConvertStocking2010(TLesniCelek& unit) { ConvertStocking(unit, TStockingRules::Earlier); }

void ConvertStocking2010By2011Rules(TLesniCelek& unit) { ConvertStocking(unit, TStockingRules::Rules2011); }

void BindStocking2011Routines() {
  // Button21 is the (1) of the questions above and Button22 the (2). The window must have a unit
  // when either is pressed, as the pointer is dereferenced.
  BindMoventaRoutine("Button21", [](TFPrev_hl& w) { ConvertStocking2010(*w.Unit()); });
  BindMoventaRoutine("Button22", [](TFPrev_hl& w) { ConvertStocking2010By2011Rules(*w.Unit()); });
}
