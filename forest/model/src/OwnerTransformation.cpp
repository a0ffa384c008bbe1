// The owner transformation of a loaded division: its rows (ODD, DIL, POR,
// owner and kind of change, kept by the forest unit) are handed to the
// compartments they name, which keep them for the outputs by owner.
#include <string>
#include <vector>

#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"

void TOddeleni::ApplyOwnerTransformation(TOddeleni* division, TLesniMnozina* rows) {
  if (!division || !rows || !ModelSwitches().TransformovatDleMajitele) return;
  for (TElement* row : rows->Prvky()) {
    int32_t odd = 0;
    if (!rtl::TryStrToInt(row->GetPropValue("ODD"), odd) || odd != division->ODD) continue;
    const std::string dil = row->GetPropValue("DIL");
    TDilec* compartment = division->DilecJmenem(dil);
    if (!compartment) {
      rtl::ShowMessage("V oddělení " + std::to_string(division->ODD) + "neexistuje dílec \"" + dil + "\"");
      return;
    }
    compartment->AddTransformaceDleMajitele(row);
  }
}

std::vector<TElement*> TDilec::TransformaceDleMajitele() {
  std::vector<TElement*> rows;
  for (int32_t ref : transformace_)
    if (auto* row = dynamic_cast<TElement*>(TObject::FromRefNumber(ref))) rows.push_back(row);
  return rows;
}

void TDilec::AddTransformaceDleMajitele(TElement* row) {
  if (!row) return;
  for (int32_t ref : transformace_)
    if (ref == row->RefNumber()) return;
  transformace_.push_back(row->RefNumber());
}
