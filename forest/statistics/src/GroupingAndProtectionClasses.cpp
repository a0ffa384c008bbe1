// The recognised-stand, parcel, grouping and nature-protection classes,
// registered into the computation and the class registry.
#include "statistics/OddeleniPoOrgUrovnichMN.h"
#include "statistics/ParcelyDlePorSkupinMN.h"
#include "statistics/PlochyOchrPrirMN.h"
#include "statistics/PorostyPoKategoriichMN.h"
#include "statistics/PrirustyPoHS_ZvlSt_KtgMN.h"
#include "statistics/UznanePorostyMN.h"
#include "statistics/LesniCelekSummaries.h"
#include "framework/NerionClasses.h"

void RegisterGroupingAndProtectionClasses() {
  for (const TClassInfo* cls :
       {&TUznanePorosty::StaticClass(), &TParcelyDlePorSkupin::StaticClass(), &TParcelyDlePorSkupinMN::StaticClass(),
        &TOddeleniPoOrgUrovnich::StaticClass(), &TPorostyPoKategoriich::StaticClass(),
        &TPrirustyPoHS_ZvlSt_Ktg::StaticClass(), &TPlochyOchrPrir::StaticClass(), &TSkupinyOchrPrir::StaticClass(),
        &TDilPorPSK::StaticClass(), &TDilPorPskMN::StaticClass()})
    RegisterElementClass(*cls);
  // Not a set of the computation: its getter creates it, the reset keeps it.
  RegisterSummarySetClass(TUznanePorostyMN::StaticClass());
  RegisterSummarySetClass(TOddeleniPoOrgUrovnichMN::StaticClass());
  RegisterSummarySetClass(TPorostyPoKategoriichMN::StaticClass());
  RegisterSummarySetClass(TPrirustyPoHS_ZvlSt_KtgMN::StaticClass());
  RegisterSummarySetClass(TPlochyOchrPrirMN::StaticClass());
  RegisterSummarySetClass(TSkupinyOchrPrirMN::StaticClass());
}
