// Cleaning of the nature-protection code lists of a whole division.
#include "forest/PlanHierarchy.h"

#include "PlanElements.h"

void TOddeleni::SmazNulovaCislaOchrany() {
  for (TDilec* compartment : plan::Elements<TDilec>(GetDilecMN()))
    for (TPorost* stand : plan::Elements<TPorost>(compartment->GetPorostMN())) stand->VynulujNuloveKody_DoPorostu();
}
