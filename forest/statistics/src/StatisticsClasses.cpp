// The summary set classes of this library, registered into the computation
// and the class registry.
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/VybLHPPazdurMN.h"
#include "framework/NerionClasses.h"

void RegisterStatisticsClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSummarySetBaseClasses();
  for (const TClassInfo* row : {&TVybLHPPazdur::StaticClass(), &TPlochyVychZasah::StaticClass(),
                                &TPlochyAPocetJPRL::StaticClass(), &TPlochyZAl_DRUH::StaticClass()})
    RegisterElementClass(*row);
  RegisterSummarySetClass(TVybLHPPazdurMN::StaticClass());
  RegisterSummarySetClass(TPlochyVychZasahMN::StaticClass());
  RegisterSummarySetClass(TPlochyAPocetJPRLMN::StaticClass());
  RegisterSummarySetClass(TPlochyZAl_DRUHMN::StaticClass());
}
