/*
 * Reads or spreads a planting set's total area; a null set reads as 0 and ignores writes.
 */
#include "forest/PlantingArea.h"

#include "forest/PlanHierarchy.h"

double GetPlochaZalesneni(TZalesneniMN* set) { return set ? set->GetPlochaZalesneni() : 0; }

void SetPlochaZalesneni(TZalesneniMN* set, double area) {
  if (set) set->SetPlochaZalesneni(area);
}
