// The storey, felling, tending and task listings and the felled volumes,
// registered into the computation and the class registry.
#include "framework/NerionClasses.h"
#include "statistics/KubikyTezbyDleDrevinMN.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/ProbirkyVEtazichMN.h"
#include "statistics/SeznEtazi.h"
#include "statistics/TezbyMN.h"
#include "statistics/UkolyMN.h"

// Can be called alone or through RegisterStatisticsClasses; the flag lets the work happen once,
// whichever comes first.
void RegisterStoreyListingClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // Needed here as well, because this function may run without RegisterStatisticsClasses and the
  // classes below rest on the base ones.
  RegisterSummarySetBaseClasses();
  // The list ends with a set, TViceEtazStupMN. It is the common parent of the four degree sets and
  // is registered as an element class only, while the four themselves go through the set
  // registration below.
  for (const TClassInfo* row :
       {&TSeznEtazi::StaticClass(), &TViceEtazStup1::StaticClass(), &TZpusobZjZasob::StaticClass(),
        &THoliny_vxyz::StaticClass(), &TEtazeDleKtgHS::StaticClass(), &TSeznDrevinHmotn::StaticClass(),
        &TMytEtZakm6::StaticClass(), &TVelkeTezby::StaticClass(), &TDuvodyTezbyVsechny::StaticClass(),
        &TDuvodyTezbyPod80let::StaticClass(), &TDuvodyTezbyVetsi1Ha::StaticClass(), &TProbirkyVEtazich::StaticClass(),
        &TUkoly::StaticClass(), &TKubikyTezbyDleDrevin::StaticClass(), &TViceEtazStupMN::StaticClass()})
    RegisterElementClass(*row);
  // Sets and rows do not pair one to one: the single row class TUkoly stands beside five sets
  // whose names begin with TUkoly. A new listing that shares a row class therefore needs an entry
  // here only.
  for (const TClassInfo* set : {&TViceEtazStup1aMN::StaticClass(),      &TViceEtazStup2aMN::StaticClass(),
                                &TViceEtazStup3aMN::StaticClass(),      &TViceEtazStup4aMN::StaticClass(),
                                &TZpusobZjZasobMN::StaticClass(),       &THoliny_vxyzMN::StaticClass(),
                                &TEtazeDleKtgHSMN::StaticClass(),       &TSeznDrevinHmotnMN::StaticClass(),
                                &TMytEtZakm6MN::StaticClass(),          &TVelkeTezbyMN::StaticClass(),
                                &TDuvodyTezbyVsechnyMN::StaticClass(),  &TDuvodyTezbyPod80letMN::StaticClass(),
                                &TDuvodyTezbyVetsi1HaMN::StaticClass(), &TProbirkyVEtazichMN::StaticClass(),
                                &TUkolyTezbyMN::StaticClass(),          &TUkolyTVMN::StaticClass(),
                                &TUkolyTVDo40MN::StaticClass(),         &TUkolyTVNad40MN::StaticClass(),
                                &TUkolyProrezMN::StaticClass(),         &TKubikyTezbyDleDrevinMN::StaticClass()})
    RegisterSummarySetClass(*set);
}
