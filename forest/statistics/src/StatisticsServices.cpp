/*
 * Plugs two functions into their hooks: one builds an element through CreatePrezCele, the other
 * reads the recognised species codes from a set.
 */
#include "statistics/StatisticsServices.h"

#include "statistics/ExcelHelper.h"
#include "statistics/UznanePorostyMN.h"
#include "unit/LHCPrezCele.h"

void InstallStatisticsServices() {
  SetPrezCeleFactory([](TLHC* unit, TUznanePorostyMN* uznanePorosty) -> std::unique_ptr<TElement> {
    return CreatePrezCele(unit, uznanePorosty);
  });
  SetUznanePorostyDreviny([](TUznanePorostyMN& list) { return list.GetZkrUznanychDrevin(); });
}
