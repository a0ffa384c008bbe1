// The summary set classes of this library, registered into the computation
// and the class registry.
#include "statistics/LesniCelekSummaries.h"
#include "statistics/PlochyAPocetJPRLMN.h"
#include "statistics/PlochyVychZasahMN.h"
#include "statistics/PlochyCilHSpMN.h"
#include "statistics/PlochyDR_LoupaniMN.h"
#include "statistics/PlochyLesnichTypuMN.h"
#include "statistics/PlochyORPMN.h"
#include "statistics/PlochyVEK_STMN.h"
#include "statistics/PlochyZAl_DRUHMN.h"
#include "statistics/SeznEtazi.h"
#include "statistics/VybLHPPazdurMN.h"
#include "framework/NerionClasses.h"

// Registers row classes first, then set classes, and the storey listings last. One call is enough
// for both groups, and a repeated call returns at once.
void RegisterStatisticsClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call would also return at once.
  done = true;
  // The base classes come before the classes built on them. RegisterStoreyListingClasses makes
  // this same call again, so it has to bear being repeated.
  RegisterSummarySetBaseClasses();
  // These are the rows. A new summary needs its row class in this list and its set class among the
  // calls below. The pointers stay valid because StaticClass hands out references to lasting
  // objects.
  for (const TClassInfo* row : {&TVybLHPPazdur::StaticClass(), &TPlochyVychZasah::StaticClass(),
                                &TPlochyAPocetJPRL::StaticClass(), &TPlochyZAl_DRUH::StaticClass(), &TPlochyVEK_ST::StaticClass(),
                                &TPlochyObmytObnDoba::StaticClass(), &TPlochyCilHS::StaticClass(),
                                &TPlochyLvs::StaticClass(), &TPlochyPLO::StaticClass(), &TPlochyDR_Loupani::StaticClass(),
                                &TPlochyDR_IMISE::StaticClass(), &TPlochyORP_FenKlas::StaticClass(),
                                &TPlochyORP_KatParKod::StaticClass(), &TPlochyORP_SK_BzlJpOst::StaticClass(),
                                &TPlochyLesnichTypu::StaticClass(), &TPlochyLesnichTypuHolvek::StaticClass(),
                                &TPlochyTrofickychRad::StaticClass()})
    RegisterElementClass(*row);
  RegisterSummarySetClass(TVybLHPPazdurMN::StaticClass());
  RegisterSummarySetClass(TPlochyVychZasahMN::StaticClass());
  RegisterSummarySetClass(TPlochyAPocetJPRLMN::StaticClass());
  RegisterSummarySetClass(TPlochyZAl_DRUHMN::StaticClass());
  RegisterSummarySetClass(TPlochyVEK_STMN::StaticClass());
  RegisterSummarySetClass(TPlochyObmytObnDobaMN::StaticClass());
  // Registered as an element class only, unlike the sets around it, so it does not go through the
  // set registration.
  RegisterElementClass(TPlochyCilHSpMN::StaticClass());
  RegisterSummarySetClass(TPlochyCilHSzLTMN::StaticClass());
  RegisterSummarySetClass(TPlochyCilHSzHSMN::StaticClass());
  RegisterSummarySetClass(TPlochyLvsMN::StaticClass());
  RegisterSummarySetClass(TPlochyPLOMN::StaticClass());
  RegisterSummarySetClass(TPlochyDR_LoupaniMN::StaticClass());
  RegisterSummarySetClass(TPlochyDR_ImiseMN::StaticClass());
  RegisterSummarySetClass(TPlochyORP_FenKlasMN::StaticClass());
  RegisterSummarySetClass(TPlochyORP_KatParKodMN::StaticClass());
  RegisterSummarySetClass(TPlochyORP_SK_BzlJpOstMN::StaticClass());
  RegisterSummarySetClass(TPlochyLesnichTypuMN::StaticClass());
  RegisterSummarySetClass(TPlochyLesnichTypuHolvekMN::StaticClass());
  RegisterSummarySetClass(TPlochyTrofickychRadMN::StaticClass());
  // Has a guard of its own, so it makes no difference if it was called before.
  RegisterStoreyListingClasses();
}
