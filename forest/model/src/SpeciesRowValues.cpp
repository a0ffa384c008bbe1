/*
 * Derives whole numbers from a species row and removes duplicates from a set, where a null pointer
 * gives 0 or does nothing.
 */
#include "forest/SpeciesRowValues.h"

#include "forest/PlanHierarchy.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

int32_t GetVYB_STRInt(TDrevina* row) {
  if (!row) return 0;
  // "V" has the fixed number 99; other text that is no number gives 0.
  if (row->VYB_STR == "V") return 99;
  int32_t value = 0;
  return rtl::TryStrToInt(rtl::Trim(row->VYB_STR), value) ? value : 0;
}

int32_t GetOBJ_SOUS(TDrevina* row) {
  if (!row) return 0;
  return rtl::ClampedRound32(double(row->DR_ZAS_CEL) * row->PROC_SOUS / 100.0);
}

void RemoveDuplicatePOSKOZ_D(TPoskozeniMN* set) {
  if (set) set->RemoveDuplicatePOSKOZ_D();
}
