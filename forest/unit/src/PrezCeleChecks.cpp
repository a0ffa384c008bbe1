// Checks (1 in order, 0 not), colour numbers of grid cells and the message
// properties of the named-property view. The bodies come with their own
// change; until then a check reads 0 and a message property shows nothing.
#include "PrezCeleParts.h"

namespace prezcele {

int32_t CisMAJ_KODvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisMAJ_DRUHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPAS_OHRvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisOLHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisLES_OBLvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisSDR_PORvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisDRUH_POZvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisORG_UROVEN1vPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisORG_UROVEN2vPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisLES_URADvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisKU_KODvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisKVAL_PvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisTER_TYPvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPLT_PSKvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisHOSP_ZPvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisDANvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPOT_VLASTvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPLT_BZLvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisHSvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisM_Z_ZASOBYvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPRO_NALvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisTV_NALvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisTO_NALvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisZAL_DRUHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisTO_ZPUSOBvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisTO_DUVOD_nazevvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisHOSP_TVvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisIMISEvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisZVL_STATUTvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisPOSKOZ_DvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisBZL_DRUHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisJP_DRUHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t CisOP_DRUHvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t OznSkupinyvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t OznEtazevPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t LTvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t HolinaAVek0vPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t Vek0aZakmvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t BON_AvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t DR_ZKRvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t ZAL_DRvPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t VyskaAVekVPoradku(TLHCPrezCele& /*v*/) { return 0; }
int32_t MAJ_KOD_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t HOSP_ZP_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t ETAZ_PS_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t MZDs_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t ZAST_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t BON_A_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t DR_ZAS_HA_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t DR_ZAS_CEL_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t POCET_KMENU_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t VYCETNI_ZAKLADNA_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t ZAL_P_st_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t AlesponJednoZAL_P_st_BAR(TLHCPrezCele& /*v*/) { return 0; }
int32_t KonfliktBarevVZasobach(TLHCPrezCele& /*v*/) { return 0; }
int32_t SediBarvaZasob_a_M_Z_ZASOBY(TLHCPrezCele& /*v*/) { return 0; }
int32_t PredchZadZasob(TLHCPrezCele& /*v*/) { return 0; }
void OzviSeNaCiselnik(TLHCPrezCele& /*v*/) {}
void OzviSeNaOznSkupiny(TLHCPrezCele& /*v*/) {}
void OzviSeNaOznEtaze(TLHCPrezCele& /*v*/) {}
void OzviSeNaLT(TLHCPrezCele& /*v*/) {}
void OzviSeHolinaAVek0(TLHCPrezCele& /*v*/) {}
void OzviSeZakmAVek0(TLHCPrezCele& /*v*/) {}
void OzviSeZakmVetsi(TLHCPrezCele& /*v*/) {}
void OzviSeNaDR_ZKR(TLHCPrezCele& /*v*/) {}
void OzviSeNaZnovuDR_ZKR(TLHCPrezCele& /*v*/) {}
void OzviSeNaProcentaZalesneni(TLHCPrezCele& /*v*/) {}
void OzviSeNaStihlKoef(TLHCPrezCele& /*v*/) {}
void OzviSeNaVyskaAVek(TLHCPrezCele& /*v*/) {}
void OzviSeEtazVyplnena(TLHCPrezCele& /*v*/) {}
void OzviSeMZDNesmiByt(TLHCPrezCele& /*v*/) {}
void OzviSeNaMZDzeZales(TLHCPrezCele& /*v*/) {}
void OzviSeNaBON_AvPoradku(TLHCPrezCele& /*v*/) {}
void OzviSeNaKonfliktBarev(TLHCPrezCele& /*v*/) {}
void OzviSeNaStejnouDR_ZKR(TLHCPrezCele& /*v*/) {}

}  // namespace prezcele
