// The edits by conditions.
#include "moventa/ConditionEdits.h"

#include "forest/PlanHierarchy.h"
#include "moventa/ConversionFrame.h"
#include "steps/DivisionSteps.h"
#include "unit/LesniCelek.h"
#include "unit/LHCPrezCele.h"

// A non-empty `replaced` selects the replacement of text in descriptions, and condition, propName
// and value are then ignored. Otherwise the value is set by the condition, and `replacement` plays
// no part.
void RunConditionEdits(TLesniCelek& unit, const std::string& condition, const std::string& propName,
                       const std::string& value, const std::string& replaced, const std::string& replacement) {
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.LoadManagementSets = true;
  // When the target turns out to be the source directory, the frame works on a numbered copy
  // instead of refusing.
  frame.NumberedCopy = true;
  frame.ShowSaveProgress = true;
  frame.LoadedLine = "Pro podminky načteno oddělení ";
  frame.SaveLine = "Ukládám po podmínkách oddělení ";
  // Capturing the parameters by reference is sound because Run calls this step only before it
  // returns.
  frame.ProcessDivision = [&](TOddeleni& division) {
    if (!replaced.empty()) {
      NahradTextVPopisech(division, replaced, replacement);
      return;
    }
    // A view made for the division and freed after it.
    CreatePrezCele(unit.GetLHC())->NastavDlePodminky(condition, propName, value);
  };
  frame.Run();
}
