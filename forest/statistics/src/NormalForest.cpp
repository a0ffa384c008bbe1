/*
 * Both values come unchanged from the shared rotation calculations; the age-class share is the
 * stock percentage remaining at that age.
 */
#include "statistics/NormalForest.h"

#include "codelists/ManagementSets.h"
#include "codelists/PlanningTables.h"

int32_t NormalFellingPercent(int32_t decadeStart, int32_t obmyti, int32_t obnDoba) {
  return CalcProcentoTODleObmObn(decadeStart, obmyti, obnDoba);
}

double NormalAgeClassShare(int32_t age, int32_t obmyti, int32_t obnDoba) {
  return RemainingStockPercent(age, obmyti, obnDoba);
}
