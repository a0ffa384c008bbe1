// Stock, share and management-set computations of the named-property view.
// The bodies come with their own change; until then an action does nothing.
#include "PrezCeleParts.h"

namespace prezcele {

void VypoctiBonA(TLHCPrezCele& /*v*/) {}
void ZeptejSeAVypoctiBonA(TLHCPrezCele& /*v*/) {}
void ZeptejSeAVypoctiVsechnyBonAvEtazi(TLHCPrezCele& /*v*/) {}
void VypoctiZasoby(TLHCPrezCele& /*v*/) {}
void Zasoba_z_TL_ST(TLHCPrezCele& /*v*/) {}
void VypoctiVsechnyZasobyvEtazi(TLHCPrezCele& /*v*/) {}
void DopoctiPoDR_ZAS_CEL(TLHCPrezCele& /*v*/) {}
void DopoctiPoDR_ZAS_HA(TLHCPrezCele& /*v*/) {}
void DopoctiPoPOCET_KMENU(TLHCPrezCele& /*v*/) {}
void DopoctiPoVYCETNI_ZAKLADNA(TLHCPrezCele& /*v*/) {}
void DopoctiTV(TLHCPrezCele& /*v*/) {}
void DopoctiDRTV_Proc(TLHCPrezCele& /*v*/) {}
void DopoctiTVHa_Proc(TLHCPrezCele& /*v*/) {}
void DopoctiZAL_DR_P(TLHCPrezCele& /*v*/) {}
void VypoctiZastoupeni(TLHCPrezCele& /*v*/) {}
void VypoctiParcialniPlochy(TLHCPrezCele& /*v*/) {}
void vypoctiDR_TOPoTBH(TLHCPrezCele& /*v*/) {}
void VypoctiZakmeneni(TLHCPrezCele& /*v*/) {}
void VypoctiObmytiObnDobu(TLHCPrezCele& /*v*/) {}
void VypoctiHOSP_ZP(TLHCPrezCele& /*v*/) {}
void DoplnMZD(TLHCPrezCele& /*v*/) {}
void VypoctiHospSoub(TLHCPrezCele& /*v*/) {}

}  // namespace prezcele
