// Tidying the area elements of a whole division: the nature-protection code
// lists and the cadastral-parcel parts.
#include "forest/PlanHierarchy.h"

#include "PlanElements.h"

void TOddeleni::SmazNulovaCislaOchrany() {
  for (TDilec* compartment : plan::Elements<TDilec>(GetDilecMN()))
    for (TPorost* stand : plan::Elements<TPorost>(compartment->GetPorostMN())) stand->VynulujNuloveKody_DoPorostu();
}

void TOddeleni::DoplnCastiParcel() {
  for (TDilec* compartment : plan::Elements<TDilec>(GetDilecMN()))
    for (TPorost* stand : plan::Elements<TPorost>(compartment->GetPorostMN())) {
      // The getters create the set and its first part when they are missing.
      for (TPorostniSkupina* group : plan::Elements<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
        group->GetCastParcely();
      for (TBezlesi* land : plan::Elements<TBezlesi>(stand->GetBezlesiMN())) land->GetCastParcely();
      for (TJinyPozemek* land : plan::Elements<TJinyPozemek>(stand->GetJinyPozemekMN())) land->GetCastParcely();
    }
}
