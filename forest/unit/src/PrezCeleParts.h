/*
 * Collects the free functions that stand between the named properties of a view and the elements
 * of a plan. Control arrives with the view, and a routine follows v.LHC to the current stand,
 * group, storey or row, so what is current at the call decides the outcome. Cell colours pass
 * information between calls as well: aqua marks a typed value, and the computations replace it
 * once the value is no longer the typed one. Some calls build on others; the values looked up by
 * HS, for instance, need the management set settled first.
 */
#pragma once
// The routines behind the named-property view's table (LHCPrezCele.cpp):
// the computed values of the field vocabulary, the checks, colour numbers and
// message properties, the completion and correction actions, the stock, share
// and management-set computations and the intervention proposals. Each takes
// the view; the view's unit is its LHC.
#include <cstdint>
#include <string>

#include "unit/LHCPrezCele.h"

// Forward declarations are enough because both types appear here only as pointers, which keeps the
// code-list headers out of every includer.
class Tmajetky;
class TCiselNerion;

namespace prezcele {

// The owner of the current stand in the unit's owner list; nullptr when none
// matches or the unit has no code-list sets.
Tmajetky* Majitel(TLHCPrezCele& v);

// Field vocabulary: computed values (PrezCeleVocabulary.cpp).
std::string ZkrUznDr(TLHCPrezCele& v);
void SetZpusobVyplneniPovinnehoMZD(TLHCPrezCele& v, const TZpusobVyplneniPovinnehoMZD& value);
std::string KategorieVcetnePrekryvu(TLHCPrezCele& v);
void SetKategorieVcetnePrekryvu(TLHCPrezCele& v, const std::string& value);
int32_t Vyberny_LES(TLHCPrezCele& v);
std::string MAJ_NAZ_Slice(TLHCPrezCele& v, int32_t arg);
bool ExistujeZVL_ST(TLHCPrezCele& v, int32_t arg);
std::string PSK_CELEOZNACENI(TLHCPrezCele& v);
int32_t MusiBytMZDi(TLHCPrezCele& v);
int32_t MusiBytDTOi(TLHCPrezCele& v);
int32_t JeToHolina(TLHCPrezCele& v);
int32_t PosledniDrevina(TLHCPrezCele& v);
int32_t POSKOZ_ZaEtaz(TLHCPrezCele& v, int32_t arg);
int32_t POSKOZ_R26(TLHCPrezCele& v);
int32_t POSKOZ_RZaEtaz(TLHCPrezCele& v);
std::string OddDilPorPskEtMinus(TLHCPrezCele& v);
int32_t ProvadetDrevinaExit(TLHCPrezCele& v);
int32_t ZobrazovatPoskozeni(TLHCPrezCele& v);
int32_t KonStavKurovce(TLHCPrezCele& v, int32_t arg);
int32_t PrirustekKurovce(TLHCPrezCele& v, int32_t arg);
int32_t UbytekKurovce(TLHCPrezCele& v, int32_t arg);

// Checks, colour numbers and message properties (PrezCeleChecks.cpp).
int32_t CisMAJ_KODvPoradku(TLHCPrezCele& v);
// The checks named after a code list go by the name found for the code: 0 when it is empty or
// starts with an asterisk, else 1. They may create the level they look at, so calling one is not a
// pure read.
int32_t CisMAJ_DRUHvPoradku(TLHCPrezCele& v);
int32_t CisPAS_OHRvPoradku(TLHCPrezCele& v);
int32_t CisOLHvPoradku(TLHCPrezCele& v);
int32_t CisLES_OBLvPoradku(TLHCPrezCele& v);
int32_t CisSDR_PORvPoradku(TLHCPrezCele& v);
int32_t CisDRUH_POZvPoradku(TLHCPrezCele& v);
int32_t CisORG_UROVEN1vPoradku(TLHCPrezCele& v);
int32_t CisORG_UROVEN2vPoradku(TLHCPrezCele& v);
int32_t CisLES_URADvPoradku(TLHCPrezCele& v);
int32_t CisKU_KODvPoradku(TLHCPrezCele& v);
int32_t CisKVAL_PvPoradku(TLHCPrezCele& v);
int32_t CisTER_TYPvPoradku(TLHCPrezCele& v);
int32_t CisPLT_PSKvPoradku(TLHCPrezCele& v);
int32_t CisHOSP_ZPvPoradku(TLHCPrezCele& v);
int32_t CisDANvPoradku(TLHCPrezCele& v);
int32_t CisPOT_VLASTvPoradku(TLHCPrezCele& v);
int32_t CisPLT_BZLvPoradku(TLHCPrezCele& v);
int32_t CisHSvPoradku(TLHCPrezCele& v);
int32_t CisM_Z_ZASOBYvPoradku(TLHCPrezCele& v);
int32_t CisPRO_NALvPoradku(TLHCPrezCele& v);
int32_t CisTV_NALvPoradku(TLHCPrezCele& v);
int32_t CisTO_NALvPoradku(TLHCPrezCele& v);
int32_t CisZAL_DRUHvPoradku(TLHCPrezCele& v);
int32_t CisTO_ZPUSOBvPoradku(TLHCPrezCele& v);
int32_t CisTO_DUVOD_nazevvPoradku(TLHCPrezCele& v);
int32_t CisHOSP_TVvPoradku(TLHCPrezCele& v);
// This check and the next two pass a code that was left blank or zero, so a 1 does not prove that
// anything was filled in.
int32_t CisIMISEvPoradku(TLHCPrezCele& v);
int32_t CisZVL_STATUTvPoradku(TLHCPrezCele& v);
int32_t CisPOSKOZ_DvPoradku(TLHCPrezCele& v);
int32_t CisBZL_DRUHvPoradku(TLHCPrezCele& v);
int32_t CisJP_DRUHvPoradku(TLHCPrezCele& v);
int32_t CisOP_DRUHvPoradku(TLHCPrezCele& v);
// From here to VyskaAVekVPoradku the checks judge the form of a value or whether two values fit
// together, and need no code-list name.
int32_t OznSkupinyvPoradku(TLHCPrezCele& v);
int32_t OznEtazevPoradku(TLHCPrezCele& v);
int32_t LTvPoradku(TLHCPrezCele& v);
int32_t HolinaAVek0vPoradku(TLHCPrezCele& v);
int32_t Vek0aZakmvPoradku(TLHCPrezCele& v);
int32_t BON_AvPoradku(TLHCPrezCele& v);
int32_t DR_ZKRvPoradku(TLHCPrezCele& v);
int32_t ZAL_DRvPoradku(TLHCPrezCele& v);
// Also 1 for a storey without species rows, where there is no height to compare.
int32_t VyskaAVekVPoradku(TLHCPrezCele& v);
// The _BAR functions return the colour number of one cell of the current element; 5 is the number
// that goes with aqua.
int32_t MAJ_KOD_BAR(TLHCPrezCele& v);
int32_t HOSP_ZP_BAR(TLHCPrezCele& v);
int32_t ETAZ_PS_BAR(TLHCPrezCele& v);
int32_t MZDs_BAR(TLHCPrezCele& v);
int32_t ZAST_BAR(TLHCPrezCele& v);
int32_t BON_A_BAR(TLHCPrezCele& v);
int32_t DR_ZAS_HA_BAR(TLHCPrezCele& v);
int32_t DR_ZAS_CEL_BAR(TLHCPrezCele& v);
int32_t POCET_KMENU_BAR(TLHCPrezCele& v);
int32_t VYCETNI_ZAKLADNA_BAR(TLHCPrezCele& v);
// Returns -1 when there is no current afforestation row, so callers must be ready for a value that
// is no colour.
int32_t ZAL_P_st_BAR(TLHCPrezCele& v);
int32_t AlesponJednoZAL_P_st_BAR(TLHCPrezCele& v);
// The sense is the reverse of the checks above: 1 reports a conflict and 0 none. The call also
// empties ZPZADZAS of the edited row.
int32_t KonfliktBarevVZasobach(TLHCPrezCele& v);
int32_t SediBarvaZasob_a_M_Z_ZASOBY(TLHCPrezCele& v);
// 0 to 4 name the stock cell entered in the row before the edited one; 0 also covers the case
// where nothing was found.
int32_t PredchZadZasob(TLHCPrezCele& v);
// Most of the messages take the view only to share the signature of the other routines and show a
// fixed text.
void OzviSeNaCiselnik(TLHCPrezCele& v);
void OzviSeNaOznSkupiny(TLHCPrezCele& v);
void OzviSeNaOznEtaze(TLHCPrezCele& v);
void OzviSeNaLT(TLHCPrezCele& v);
void OzviSeHolinaAVek0(TLHCPrezCele& v);
void OzviSeZakmAVek0(TLHCPrezCele& v);
void OzviSeZakmVetsi(TLHCPrezCele& v);
void OzviSeNaDR_ZKR(TLHCPrezCele& v);
void OzviSeNaZnovuDR_ZKR(TLHCPrezCele& v);
void OzviSeNaProcentaZalesneni(TLHCPrezCele& v);
void OzviSeNaStihlKoef(TLHCPrezCele& v);
void OzviSeNaVyskaAVek(TLHCPrezCele& v);
void OzviSeEtazVyplnena(TLHCPrezCele& v);
void OzviSeMZDNesmiByt(TLHCPrezCele& v);
void OzviSeNaMZDzeZales(TLHCPrezCele& v);
// Silent when the current row's site class is in order, so no check is needed beforehand.
void OzviSeNaBON_AvPoradku(TLHCPrezCele& v);
void OzviSeNaKonfliktBarev(TLHCPrezCele& v);
// Also tests for itself: it speaks only if the edited species occurs more than once in the storey.
void OzviSeNaStejnouDR_ZKR(TLHCPrezCele& v);

// Completion and correction actions and the switches (PrezCeleActions.cpp).
void UpravDIL(TLHCPrezCele& v);
void UpravPOR(TLHCPrezCele& v);
void UpravDAN(TLHCPrezCele& v);
void UpravPSK(TLHCPrezCele& v);
void UpravETAZ(TLHCPrezCele& v);
void UpravLT(TLHCPrezCele& v);
void UpravDR_ZKR(TLHCPrezCele& v);
void UpravZAL_DR(TLHCPrezCele& v);
void UpravGEN_KLAS(TLHCPrezCele& v);
void DuplicitaDIL(TLHCPrezCele& v);
void DuplicitaPOR(TLHCPrezCele& v);
void DoplnSLT(TLHCPrezCele& v);
void DoplnOznPSKdleEtazi(TLHCPrezCele& v);
void DoplnTerenniSkupinu(TLHCPrezCele& v);
void PrvniMistoPSKDleVORNADoPozn(TLHCPrezCele& v);
void SpoctiPLT_PSK(TLHCPrezCele& v);
void SpoctiPLT_BZL(TLHCPrezCele& v);
void DoplnEtazZPSK(TLHCPrezCele& v);
void DoplnEtaz_PS(TLHCPrezCele& v);
void DoplnEtaz_PSDlePODIL_ET(TLHCPrezCele& v);
void DoplnPODIL_ETdleETAZ_PS(TLHCPrezCele& v);
void M_Z_ZASOBYVypln4(TLHCPrezCele& v);
void HOSP_TVnaV(TLHCPrezCele& v);
void NastavVedleDoEtaze(TLHCPrezCele& v);
void DoplnRok_zjisteni_zasoby(TLHCPrezCele& v);
void DoplnKategorii(TLHCPrezCele& v);
void DoplnZvlSt(TLHCPrezCele& v);
void DoplnOchrPrirDleKategPor_PSK(TLHCPrezCele& v);
void DoplnOchrPrirDleKategPor_BZL(TLHCPrezCele& v);
void DoplnOchrPrirDleKategPor_JP(TLHCPrezCele& v);
void DoplnOchrPrirDleKategPor_OST(TLHCPrezCele& v);
void DoplnOchrPrirDleKategPor_DoPorostu(TLHCPrezCele& v);
void DoplnPoznamkuDleKategPor_PSK(TLHCPrezCele& v);
void DoplnPoznamkuDleKategPor_BZL(TLHCPrezCele& v);
void DoplnPoznamkuDleKategPor_JP(TLHCPrezCele& v);
void DoplnPoznamkuDleKategPor_OST(TLHCPrezCele& v);
void PridejDrevinu(TLHCPrezCele& v);
void ZeptejSeAPridejDrevinu(TLHCPrezCele& v);
void PridejZalesneni(TLHCPrezCele& v);
void PridejZalesneniPL(TLHCPrezCele& v);
void PridejPoskozeni(TLHCPrezCele& v);
void SmazPoskozeni0(TLHCPrezCele& v);
void ZrusZalesneni(TLHCPrezCele& v);
void UpravPlochyZalesneni(TLHCPrezCele& v);
void UpravProcentaZalesneni(TLHCPrezCele& v);
void SpoctiZAL_P(TLHCPrezCele& v);
void NastavNaPrvniDrevinu(TLHCPrezCele& v);
void NastavNaDalsiDrevinu(TLHCPrezCele& v);
void NastavProvadetExitDreviny(TLHCPrezCele& v);
void NastavNeProvadetExitDreviny(TLHCPrezCele& v);
void NastavZobrazovatPoskozeni(TLHCPrezCele& v);
void NastavNeZobrazovatPoskozeni(TLHCPrezCele& v);
void NastavNabizetZast100(TLHCPrezCele& v);
void ObnovObrazovku(TLHCPrezCele& v);
void NastavNezobrazovatNMD_DTO(TLHCPrezCele& v);

// Shared by the computations and the proposals (PrezCeleComputations.cpp).
TLHC& ViewUnit(TLHCPrezCele& v);
// The cell has the hand-entry colour.
bool IsAquaCell(TObecnyLesniPrvek* element, const char* prop);
// The cell gets the hint background of a computed value (only where the
// element has its cell list).
void HintCell(TObecnyLesniPrvek* element, const char* prop);
// True for "Yes" and "Yes to all"; every other dialog result counts as a refusal.
bool IsYes(int answer);
// Halves to the even neighbour.
int32_t RoundEven(double value);
// The divisor itself; zero raises "Floating point division by zero".
double NonZeroDivisor(double divisor);
// The unit's code-list sets; nullptr without them.
TCiselNerion* ViewCodeLists(TLHCPrezCele& v);
// The number formed by the digits of a text (0 without digits).
int32_t DigitsNumber(const std::string& text);

// Stock, share and management-set computations (PrezCeleComputations.cpp).
void VypoctiBonA(TLHCPrezCele& v);
// Asks only when the computed site class differs from the stored one. VypoctiBonA makes the same
// comparison but writes without asking.
void ZeptejSeAVypoctiBonA(TLHCPrezCele& v);
void ZeptejSeAVypoctiVsechnyBonAvEtazi(TLHCPrezCele& v);
// Computes the edited species row only and does not look for conflicting entries;
// VypoctiVsechnyZasobyvEtazi makes that test row by row before calling it.
void VypoctiZasoby(TLHCPrezCele& v);
void Zasoba_z_TL_ST(TLHCPrezCele& v);
void VypoctiVsechnyZasobyvEtazi(TLHCPrezCele& v);
// The four DopoctiPo functions expect the field they are named after to be aqua already. They
// recompute ZAST and take the hand-entry mark off the other stock cells of such rows.
void DopoctiPoDR_ZAS_CEL(TLHCPrezCele& v);
void DopoctiPoDR_ZAS_HA(TLHCPrezCele& v);
void DopoctiPoPOCET_KMENU(TLHCPrezCele& v);
void DopoctiPoVYCETNI_ZAKLADNA(TLHCPrezCele& v);
void DopoctiTV(TLHCPrezCele& v);
// A pair working in opposite directions: this one starts from a typed volume per hectare,
// DopoctiTVHa_Proc from a typed total. Each skips rows where its starting cell is not aqua.
void DopoctiDRTV_Proc(TLHCPrezCele& v);
void DopoctiTVHa_Proc(TLHCPrezCele& v);
// Raises when the storey has afforestation rows but its GetZAL_P_TAX is zero.
void DopoctiZAL_DR_P(TLHCPrezCele& v);
void VypoctiZastoupeni(TLHCPrezCele& v);
void VypoctiParcialniPlochy(TLHCPrezCele& v);
void vypoctiDR_TOPoTBH(TLHCPrezCele& v);
void VypoctiZakmeneni(TLHCPrezCele& v);
// This and VypoctiHOSP_ZP look up the storey's HS in the code list, so they belong after
// VypoctiHospSoub, which may change HS without calling them.
void VypoctiObmytiObnDobu(TLHCPrezCele& v);
void VypoctiHOSP_ZP(TLHCPrezCele& v);
// May stop to ask the user when the MZDs cell was typed by hand.
void DoplnMZD(TLHCPrezCele& v);
// May ask before replacing a typed set. For a storey with species a faulty condition raises to the
// caller, with HS put back to its former value.
void VypoctiHospSoub(TLHCPrezCele& v);

// Intervention proposals (PrezCeleProposals.cpp).
void NavrhniPror(TLHCPrezCele& v);
void NavrhniTVJenPlochu(TLHCPrezCele& v);
void NavrhniTVDleVyhlPuv(TLHCPrezCele& v);
void NavrhniTVPuv(TLHCPrezCele& v);
void NavrhniTVDleVyhl(TLHCPrezCele& v);
void NavrhniJenKubikyTVTabul(TLHCPrezCele& v);
void NavrhniKubikyTVTabulVynechModre(TLHCPrezCele& v);
void NavrhniTO(TLHCPrezCele& v);
void NavrhniZalesneni(TLHCPrezCele& v);
void NavrhniZasahDlePHS(TLHCPrezCele& v);
void ZeptejZrusZasahy(TLHCPrezCele& v);

}  // namespace prezcele
