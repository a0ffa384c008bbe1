#pragma once
// The division upgrade and repair steps: each rewrites one division of a
// plan in memory and does not save it. The correction passes and the other
// routines of the conversion program run them division by division (the
// table of named steps is in steps/StepTable.h); the caller writes the
// progress lines. Messages are modal boxes after which the step goes on.
#include <cstdint>
#include <string>

#include "forest/PlanHierarchy.h"

namespace db {
class TDataSet;
class TTable;
}

// ---------------------------------------------------------------- order and colours

// The storey's afforestation rows by ZAL_DR_P, largest first.
void SeradZalesneniDlePodilu(TEtaz& storey);
// The storey's species rows by ZAST, largest first; the marks JedinaProTO_P
// and JedinaProTV_P move to the first row.
void SeradDrevinyDleZast(TEtaz& storey);
// SeradDrevinyDleZast on every storey; a storey whose TO_P changes at two
// decimals shows its designation + " fakt se to mění".
void SrovnejDreviny(TOddeleni& division);
// SeradZalesneniDlePodilu on every storey.
void SrovnejZalesneni(TOddeleni& division);
// The entry mode and the colours of the stock cells of every species row
// from its storey's M_Z_ZASOBY (1, 2, 3 and 5; other values change nothing).
void DoplnBarvyDleMZZasoby(TOddeleni& division);
// The colours of the storeys, afforestation rows and species rows from their
// entry modes; `flag` tells that a cell that should be computed was entered.
void SetColoursFromZpZad(TOddeleni& division, bool& flag);
// A storey of age 0 without species rows: ZAL_P := ETAZ_PP.
void DoplnHolDoZal(TOddeleni& division);
// A storey whose ZAL_DRUH is "3" or "4": ZAL_P := TO_P.
void DoplnTODoZal(TOddeleni& division);

// ---------------------------------------------------------------- categories and protection

// Every stand's categories rebuilt from the per-stand table or the stand table.
void DoplnKateg(TOddeleni& division);
// The same for the special statuses.
void DoplnZvlSt(TOddeleni& division);
// The statuses not entered by hand are freed, the table's are added.
void DoplnZvlStBezModrych(TOddeleni& division);
// The table's statuses are added, none is freed.
void DoplnZvlSTBezSmazaniVsech(TOddeleni& division);
// The protection codes of every area element from the code-list tables.
void DoplnOchrPrir(TOddeleni& division);
// The stand texts from the per-stand tables, then the note of every area element.
void DoplnPoznamkuDleKategPor(TOddeleni& division);
// The national park 42 and its zone 0..3 from the stand's statuses "1".."4"
// (a later one wins) into its stand groups, unstocked land and other land; a
// stand with none of them leaves its elements as they are.
void DoplnOchrProTelvava(TOddeleni& division);
// DAN of every stand group from the stand's main category and PAS_OHR.
void DoplnDanDleKategorie(TOddeleni& division);
// TOddeleni::SmazNulovaCislaOchrany and TOddeleni::DoplnCastiParcel as steps.
void SmazNulovaCislaOchrany(TOddeleni& division);
void DoplnCastiParcel(TOddeleni& division);

// ---------------------------------------------------------------- aging

// Ten years forward: new heights, diameters and stocks of the species rows
// from their growth curves, every storey ten years older, the colours of the
// aged elements computed.
void ZestarniO10Let(TOddeleni& division);

// ---------------------------------------------------------------- management sets and MZD

// OBMYTI, OBN_DOBA and POC_OBNOVY of every storey from the row of its HS in
// the unit's management-set list (0 without a row).
void UpravPocObnObmytObnDleRavlin(TOddeleni& division);
// HOSP_ZP of every stand group from the management set of its oldest storey.
void UpravHosp_zp_dleHS(TOddeleni& division);
// HS of every storey by the other program's rules; the changes are shown first.
void DoplnHSdleRavlin(TOddeleni& division);
// A POC_OBNOVY that is a non-zero multiple of 10 gets one more year.
void UpravPOC_OBNOVYNa1(TOddeleni& division);
// A final cut under 80 years without a reason gets "4" (before the
// regeneration start) or "6".
void OpravDuvodTez0Ml80LetNa4a6(TOddeleni& division);
// HS of every storey by the other program's rules and its special
// conditions: the unit's named-property view placed on each storey in turn
// recomputes it (action VypoctiHospSoub); without a view nothing changes.
void UpravHSdlePHS(TOddeleni& division);
void SmazMZD(TOddeleni& division);
void DoplnMZD(TOddeleni& division);
void DoplnMZDBezModrych(TOddeleni& division);
void DoplnChybejiciMZD(TOddeleni& division);

// ---------------------------------------------------------------- codes, designations and texts

void MajitelNa9Mist(TOddeleni& division);
void UpravORG_UROVEN3NaJednoMisto(TOddeleni& division);
// The stands of the first compartment become compartments of their own.
void DilceDlePorostu(TOddeleni& division);
void PorostyDleDilcu(TOddeleni& division);
void UberNulyVOznaceniPSK(TOddeleni& division);
void OznaceniPSKzEtazi(TOddeleni& division);
// Frees the stand groups "XXX" and "vv" and the storeys "XXX" and "XX".
void SmazXXXvv(TOddeleni& division);
void SmazRovnaSe(TOddeleni& division);
// The old designation as " Pův.ozn:" + StareOzn + ";" at the end of PSK_TEXT,
// an earlier entry removed.
void DoplnStareOznDoPSK_TEXT(TOddeleni& division);
void NahradTextVPopisech(TOddeleni& division, const std::string& from, const std::string& to);
// POR_TEXT_Vse of every stand from the nearest row of a table keyed by ODD,
// DIL and POR (column POR_TEXT_string); an unmatched stand shows a message.
void NactiTextyPorostuZTabulky(TOddeleni& division, db::TDataSet& table);
// The conversion of one customer's data.
void UpravDendrix(TOddeleni& division);

// ---------------------------------------------------------------- stocks and fellings

// Thinning volumes cleared (TEtaz::VynulujTVDrevin) on storeys of deductive
// felling (ODVOZ_TEZ "D"): all, outside the bird areas (no status text with
// "55" or "56"), outside stands with both statuses "7" and "56", outside bird
// areas with a final-cut percentage, outside bird areas above 40 years.
void SmazKubikyProbirek(TOddeleni& division);
void SmazKubikyProbirekMimoPtaciOblasti(TOddeleni& division);
void SmazKubikyProbirekMimo7a56(TOddeleni& division);
void SmazKubikyProbirekKdyzProcentoTO(TOddeleni& division);
void SmazKubikyProbirekNad40(TOddeleni& division);
void UpravPlochyVychZasahu(TOddeleni& division);
void Smaz0TO_NAL(TOddeleni& division);
// The stocks of SM, JD, BO and BK reduced for the pollution zones 2A/2B and 2C.
void SnizZasobyZona2AB(TOddeleni& division);
void SnizZasobyZona2C(TOddeleni& division);
// Partial areas. A storey takes part when ETAZ_PS and the group's area
// differ at 3 decimals; one whose ETAZ_PS (or the group's area) that a step
// divides by is 0 is left unchanged.
void PrepoctiETAZ_PP(TOddeleni& division);
void PrepoctiZasobuNaHa(TOddeleni& division);
void PrepoctiCelkovouZasobu(TOddeleni& division);
void VypoctiPodil_EtAEtaz_PS(TOddeleni& division);
void PrepoctiZakmeneniAZasobuNaHa(TOddeleni& division);
void PrepoctiPodilACelkovouZasobu(TOddeleni& division);
// TV_P and TO_P close to the group's area become the area.
void UpravTezbyCelychSkupin(TOddeleni& division);
// DR_TO not entered by hand from DR_ZAS_HA and TO_P, at most DR_ZAS_CEL.
void OpravBileKubikyTezeb(TOddeleni& division);
// The stocks of coppice oak (HOSP_TV "N", DB and DBZ) from the stock table
// by age and height.
void UpravZasobyVymladkovehoDubu(TOddeleni& division);
// BON_A from the computed site class in storeys above 35 years; a value
// entered by hand that changes is marked replaced.
void PrepoctiAbsolutniBonity(TOddeleni& division);
// The stocks of storeys with M_Z_ZASOBY 4 from the table stock (kept when
// entered by hand), share and stocking.
void VypoctiZnovuZasoby(TOddeleni& division);
// A storey whose rows hold over 80 (share points, per hectare and total
// counted apart) of stocks 5 to 30 per cent above their control values gets
// the control values in every row.
void SpravOdkornenaData(TOddeleni& division);

// The species stocks of a division against their control values: equal
// (spr), under-bark values (odko), other lower ones (dolu), over-bark
// values (prik) and other higher ones (naho), per hectare and in total.
struct TBilanceZasob {
  int32_t nahoHa = 0, doluHa = 0, odkoHa = 0, prikHa = 0, sprHa = 0;
  int32_t nahoCEL = 0, doluCEL = 0, odkoCEL = 0, prikCEL = 0, sprCEL = 0;
};
void BilanceZasob(TOddeleni& division, TBilanceZasob& sums);
// The division's line of the balance for the memo window:
// "<ODD>  nahoHa=...  doluHa=...  ...  sprCEL=...".
std::string BilanceZasobRadek(int32_t odd, const TBilanceZasob& sums);

// ---------------------------------------------------------------- cadastre, pollution damage and site

// LES_URAD of every area element: the ORP of its KU_KOD in the cadastral
// code table (0 when missing), or through the code lists' ORP lookup.
void DoplnORPzKU(TOddeleni& division);
void DoplnORP(TOddeleni& division);
// KU_KOD from the 2001 table of cadastral codes (index N_KATUZ); a code the
// table does not hold is kept.
void ZmenKU9MistDle2001(TOddeleni& division, db::TTable& table);
// LES_URAD and the six-digit KU_KOD from the cadastral table (index KATUZ)
// and its ORP data set; `allFound` false when an element's code was missing
// (that element is left unchanged).
void DoplnKU6aORP(TOddeleni& division, db::TTable& table, db::TDataSet* dataSet, bool& allFound);
// The pass's message when DoplnKU6aORP did not find every code.
std::string ZpravaNevsechnyKatastry(int32_t odd);
// The pollution-damage degrees of the national park by zone, age and
// species: the first two rule sets only raise IMISE, the other two fill
// rows without damage.
void DoplnImisVorna(TOddeleni& division);
void DoplnImisVorna1(TOddeleni& division);
void DoplnImisVorna2(TOddeleni& division);
void DoplnImisVorna3(TOddeleni& division);
// TER_TYP of every stand group from the second character of its LT.
void DoplnTerTypDleLT(TOddeleni& division);
// Terenni_skupina from TER_TYP, by the rules of the edition when
// `editionFlag`.
void DoplnTerenniSkupinu(TOddeleni& division, bool editionFlag);
// LVS, SLT and LT from the element's own LT or SLT, else from the stand's,
// else the division's prevailing value; values entered by hand are kept
// unless `includeBlue`. SLT and LT are filled in unstocked and other land.
void DoplnLVS(TOddeleni& division, bool includeBlue);
void DoplnSLTDoBzlJp(TOddeleni& division, bool includeBlue);
void DoplnLTDoBzlJp(TOddeleni& division, bool includeBlue);
// PLT of stand groups and unstocked land from LT through the PLT table, as
// is and merged into the exchange standard's groups; CIL_HS of stand groups.
void DoplnPLTzLT(TOddeleni& division);
void DoplnPLTzLTPolmar(TOddeleni& division);
void DoplnCIL_HSzLT(TOddeleni& division);

// ---------------------------------------------------------------- thinning volumes

// DR_TV of hand-entered percentages over a partial area; 100 per cent
// thins the whole stock.
void Probirka100(TOddeleni& division);
// ETAZ_PS, TV_P and PRO_P over what the final cut leaves of the group.
void DoplnPlochyProbirek(TOddeleni& division);
// TEtaz::NavrhniProbirku on every storey with a thinning volume.
void NavrhniProbirky(TOddeleni& division);
// The next seven propose thinnings through the named-property view of the
// unit (placed on each storey in turn) when the option probirky_Z_Tabulky is
// on, else by their own formulas.
void SpoctiProbirkyVsude(TOddeleni& division);
void NavrhniProbirkyMimoInduktivnich(TOddeleni& division);
void DoplnKubikyProbirek(TOddeleni& division);
void DoplnKubikyProbirekBezModrych(TOddeleni& division);
void PrepoctiKubikyProbirekDeduktivnich(TOddeleni& division);
void PrepoctiKubikyProbirekDeduktivnichBezPP(TOddeleni& division);
// Only in the listed divisions of one unit.
void PrepoctiKubikyProbirekDeduktivnichBezPPVrtek(TOddeleni& division);
