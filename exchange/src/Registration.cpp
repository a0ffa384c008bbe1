/*
 * Registers the exchange classes with the element framework, once per run: forest base classes
 * first, then the readers and the importer, and the export classes last.
 */
#include "exchange/ExchangeClasses.h"
#include "exchange/ExportStandardFst.h"
#include "exchange/ImportStandardPP_FST.h"
#include "exchange/PrenasecZeStandarduCiselnik.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "forest/ForestElement.h"
#include "framework/NerionClasses.h"

void RegisterExchangeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call arriving during registration returns at once.
  done = true;
  RegisterForestBaseClasses();
  for (const TClassInfo* c : {&TPrenasecZeStandarduData::StaticClass(), &TPrenasecZeStandarduCiselnik::StaticClass(),
                              &TImportStandardPP_FST::StaticClass()})
    RegisterElementClass(*c);
  RegisterExportStandardClasses();
}
