// Completion and correction actions of the named-property view and its
// switches. The actions' bodies come with their own change; until then an
// action does nothing. ObnovObrazovku does nothing for good: the main window
// refreshes itself after the cursor rules have run.
#include "PrezCeleParts.h"

#include "forest/ModelSwitches.h"

namespace prezcele {

void UpravDIL(TLHCPrezCele& /*v*/) {}
void UpravPOR(TLHCPrezCele& /*v*/) {}
void UpravDAN(TLHCPrezCele& /*v*/) {}
void UpravPSK(TLHCPrezCele& /*v*/) {}
void UpravETAZ(TLHCPrezCele& /*v*/) {}
void UpravLT(TLHCPrezCele& /*v*/) {}
void UpravDR_ZKR(TLHCPrezCele& /*v*/) {}
void UpravZAL_DR(TLHCPrezCele& /*v*/) {}
void UpravGEN_KLAS(TLHCPrezCele& /*v*/) {}
void DuplicitaDIL(TLHCPrezCele& /*v*/) {}
void DuplicitaPOR(TLHCPrezCele& /*v*/) {}
void DoplnSLT(TLHCPrezCele& /*v*/) {}
void DoplnOznPSKdleEtazi(TLHCPrezCele& /*v*/) {}
void DoplnTerenniSkupinu(TLHCPrezCele& /*v*/) {}
void PrvniMistoPSKDleVORNADoPozn(TLHCPrezCele& /*v*/) {}
void SpoctiPLT_PSK(TLHCPrezCele& /*v*/) {}
void SpoctiPLT_BZL(TLHCPrezCele& /*v*/) {}
void DoplnEtazZPSK(TLHCPrezCele& /*v*/) {}
void DoplnEtaz_PS(TLHCPrezCele& /*v*/) {}
void DoplnEtaz_PSDlePODIL_ET(TLHCPrezCele& /*v*/) {}
void DoplnPODIL_ETdleETAZ_PS(TLHCPrezCele& /*v*/) {}
void M_Z_ZASOBYVypln4(TLHCPrezCele& /*v*/) {}
void HOSP_TVnaV(TLHCPrezCele& /*v*/) {}
void NastavVedleDoEtaze(TLHCPrezCele& /*v*/) {}
void DoplnRok_zjisteni_zasoby(TLHCPrezCele& /*v*/) {}
void DoplnKategorii(TLHCPrezCele& /*v*/) {}
void DoplnZvlSt(TLHCPrezCele& /*v*/) {}
void DoplnOchrPrirDleKategPor_PSK(TLHCPrezCele& /*v*/) {}
void DoplnOchrPrirDleKategPor_BZL(TLHCPrezCele& /*v*/) {}
void DoplnOchrPrirDleKategPor_JP(TLHCPrezCele& /*v*/) {}
void DoplnOchrPrirDleKategPor_OST(TLHCPrezCele& /*v*/) {}
void DoplnOchrPrirDleKategPor_DoPorostu(TLHCPrezCele& /*v*/) {}
void DoplnPoznamkuDleKategPor_PSK(TLHCPrezCele& /*v*/) {}
void DoplnPoznamkuDleKategPor_BZL(TLHCPrezCele& /*v*/) {}
void DoplnPoznamkuDleKategPor_JP(TLHCPrezCele& /*v*/) {}
void DoplnPoznamkuDleKategPor_OST(TLHCPrezCele& /*v*/) {}
void PridejDrevinu(TLHCPrezCele& /*v*/) {}
void ZeptejSeAPridejDrevinu(TLHCPrezCele& /*v*/) {}
void PridejZalesneni(TLHCPrezCele& /*v*/) {}
void PridejZalesneniPL(TLHCPrezCele& /*v*/) {}
void PridejPoskozeni(TLHCPrezCele& /*v*/) {}
void SmazPoskozeni0(TLHCPrezCele& /*v*/) {}
void ZrusZalesneni(TLHCPrezCele& /*v*/) {}
void UpravPlochyZalesneni(TLHCPrezCele& /*v*/) {}
void UpravProcentaZalesneni(TLHCPrezCele& /*v*/) {}
void SpoctiZAL_P(TLHCPrezCele& /*v*/) {}
void NastavNaPrvniDrevinu(TLHCPrezCele& /*v*/) {}
void NastavNaDalsiDrevinu(TLHCPrezCele& /*v*/) {}
void NastavProvadetExitDreviny(TLHCPrezCele& /*v*/) { PrezCeleSwitches().ProvadetDrevinaExit = 1; }
void NastavNeProvadetExitDreviny(TLHCPrezCele& /*v*/) { PrezCeleSwitches().ProvadetDrevinaExit = 0; }
void NastavZobrazovatPoskozeni(TLHCPrezCele& /*v*/) { PrezCeleSwitches().ZobrazovatPoskozeni = 1; }
void NastavNeZobrazovatPoskozeni(TLHCPrezCele& /*v*/) { PrezCeleSwitches().ZobrazovatPoskozeni = 0; }
void NastavNabizetZast100(TLHCPrezCele& /*v*/) { ModelSwitches().NabizetZast100 = true; }
void ObnovObrazovku(TLHCPrezCele& /*v*/) {}
void NastavNezobrazovatNMD_DTO(TLHCPrezCele& /*v*/) { PrezCeleSwitches().NezobrazovatNMD_DTO = true; }

}  // namespace prezcele
