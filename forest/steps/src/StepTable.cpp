/*
 * Maps names to division steps in two tables and finds an entry by exact name, giving null when
 * there is none. The first table holds functions that need only the division; the second pairs a
 * switch and a label with a function that also receives a TStepArguments, so steps needing look-up
 * data or an extra flag fit one signature through small adapters. Both tables are built on first
 * use and kept, and the finders return pointers into them. A step offered both ways needs an entry
 * in each table. The rounding shared by the steps is defined here too.
 */
#include "steps/StepTable.h"

#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"

// Stock and thinning steps store their rounded volumes and percentages through this function, so a
// change in how it treats halves or out-of-range values shifts the data they write.
int32_t steps::RoundInt(double value) { return rtl::ClampedRound32(value); }

// Each name equals the name of the function it points to, but it is a string of its own: renaming
// a function does not rename the step for those who look it up. Steps with a further parameter,
// such as DoplnLVS with its flag, cannot be listed, because an entry's function takes the division
// alone.
const std::vector<TDivisionStep>& DivisionSteps() {
  // A function-local static is initialised once, on the first call, and C++ makes concurrent first
  // calls wait for it. Being const, it is not resized later, which keeps the addresses handed out
  // by FindDivisionStep valid.
  static const std::vector<TDivisionStep> table = {
      {"SrovnejDreviny", &SrovnejDreviny},
      {"SrovnejZalesneni", &SrovnejZalesneni},
      {"DoplnBarvyDleMZZasoby", &DoplnBarvyDleMZZasoby},
      {"DoplnHolDoZal", &DoplnHolDoZal},
      {"DoplnTODoZal", &DoplnTODoZal},
      {"DoplnKateg", &DoplnKateg},
      {"DoplnZvlSt", &DoplnZvlSt},
      {"DoplnZvlStBezModrych", &DoplnZvlStBezModrych},
      {"DoplnZvlSTBezSmazaniVsech", &DoplnZvlSTBezSmazaniVsech},
      {"DoplnOchrPrir", &DoplnOchrPrir},
      {"DoplnPoznamkuDleKategPor", &DoplnPoznamkuDleKategPor},
      {"DoplnOchrProTelvava", &DoplnOchrProTelvava},
      {"DoplnDanDleKategorie", &DoplnDanDleKategorie},
      {"SmazNulovaCislaOchrany", &SmazNulovaCislaOchrany},
      {"DoplnCastiParcel", &DoplnCastiParcel},
      {"ZestarniO10Let", &ZestarniO10Let},
      {"UpravPocObnObmytObnDleRavlin", &UpravPocObnObmytObnDleRavlin},
      {"UpravHosp_zp_dleHS", &UpravHosp_zp_dleHS},
      {"DoplnHSdleRavlin", &DoplnHSdleRavlin},
      {"UpravHSdlePHS", &UpravHSdlePHS},
      {"UpravPOC_OBNOVYNa1", &UpravPOC_OBNOVYNa1},
      {"OpravDuvodTez0Ml80LetNa4a6", &OpravDuvodTez0Ml80LetNa4a6},
      {"SmazMZD", &SmazMZD},
      {"DoplnMZD", &DoplnMZD},
      {"DoplnMZDBezModrych", &DoplnMZDBezModrych},
      {"DoplnChybejiciMZD", &DoplnChybejiciMZD},
      {"MajitelNa9Mist", &MajitelNa9Mist},
      {"UpravORG_UROVEN3NaJednoMisto", &UpravORG_UROVEN3NaJednoMisto},
      {"DilceDlePorostu", &DilceDlePorostu},
      {"PorostyDleDilcu", &PorostyDleDilcu},
      {"UberNulyVOznaceniPSK", &UberNulyVOznaceniPSK},
      {"OznaceniPSKzEtazi", &OznaceniPSKzEtazi},
      {"SmazXXXvv", &SmazXXXvv},
      {"SmazRovnaSe", &SmazRovnaSe},
      {"DoplnStareOznDoPSK_TEXT", &DoplnStareOznDoPSK_TEXT},
      {"UpravDendrix", &UpravDendrix},
      {"SmazKubikyProbirek", &SmazKubikyProbirek},
      {"SmazKubikyProbirekMimoPtaciOblasti", &SmazKubikyProbirekMimoPtaciOblasti},
      {"SmazKubikyProbirekMimo7a56", &SmazKubikyProbirekMimo7a56},
      {"SmazKubikyProbirekKdyzProcentoTO", &SmazKubikyProbirekKdyzProcentoTO},
      {"SmazKubikyProbirekNad40", &SmazKubikyProbirekNad40},
      {"UpravPlochyVychZasahu", &UpravPlochyVychZasahu},
      {"Smaz0TO_NAL", &Smaz0TO_NAL},
      {"SnizZasobyZona2AB", &SnizZasobyZona2AB},
      {"SnizZasobyZona2C", &SnizZasobyZona2C},
      {"PrepoctiETAZ_PP", &PrepoctiETAZ_PP},
      {"PrepoctiZasobuNaHa", &PrepoctiZasobuNaHa},
      {"PrepoctiCelkovouZasobu", &PrepoctiCelkovouZasobu},
      {"VypoctiPodil_EtAEtaz_PS", &VypoctiPodil_EtAEtaz_PS},
      {"PrepoctiZakmeneniAZasobuNaHa", &PrepoctiZakmeneniAZasobuNaHa},
      {"PrepoctiPodilACelkovouZasobu", &PrepoctiPodilACelkovouZasobu},
      {"UpravTezbyCelychSkupin", &UpravTezbyCelychSkupin},
      {"OpravBileKubikyTezeb", &OpravBileKubikyTezeb},
      {"UpravZasobyVymladkovehoDubu", &UpravZasobyVymladkovehoDubu},
      {"PrepoctiAbsolutniBonity", &PrepoctiAbsolutniBonity},
      {"VypoctiZnovuZasoby", &VypoctiZnovuZasoby},
      {"SpravOdkornenaData", &SpravOdkornenaData},
      {"DoplnORPzKU", &DoplnORPzKU},
      {"DoplnORP", &DoplnORP},
      {"DoplnImisVorna", &DoplnImisVorna},
      {"DoplnImisVorna1", &DoplnImisVorna1},
      {"DoplnImisVorna2", &DoplnImisVorna2},
      {"DoplnImisVorna3", &DoplnImisVorna3},
      {"DoplnTerTypDleLT", &DoplnTerTypDleLT},
      {"DoplnPLTzLT", &DoplnPLTzLT},
      {"DoplnPLTzLTPolmar", &DoplnPLTzLTPolmar},
      {"DoplnCIL_HSzLT", &DoplnCIL_HSzLT},
      {"Probirka100", &Probirka100},
      {"DoplnPlochyProbirek", &DoplnPlochyProbirek},
      {"NavrhniProbirky", &NavrhniProbirky},
      {"SpoctiProbirkyVsude", &SpoctiProbirkyVsude},
      {"NavrhniProbirkyMimoInduktivnich", &NavrhniProbirkyMimoInduktivnich},
      {"DoplnKubikyProbirek", &DoplnKubikyProbirek},
      {"DoplnKubikyProbirekBezModrych", &DoplnKubikyProbirekBezModrych},
      {"PrepoctiKubikyProbirekDeduktivnich", &PrepoctiKubikyProbirekDeduktivnich},
      {"PrepoctiKubikyProbirekDeduktivnichBezPP", &PrepoctiKubikyProbirekDeduktivnichBezPP},
      {"PrepoctiKubikyProbirekDeduktivnichBezPPVrtek", &PrepoctiKubikyProbirekDeduktivnichBezPPVrtek},
  };
  return table;
}

// A linear scan returns the first entry with the same characters. Case matters, so "smazmzd" does
// not find "SmazMZD". The entry belongs to the table and must not be deleted by the caller.
const TDivisionStep* FindDivisionStep(const std::string& name) {
  for (const TDivisionStep& step : DivisionSteps())
    if (name == step.Name) return &step;
  // An unknown or empty name ends here, so the caller has to test the result before using it.
  return nullptr;
}

namespace {

// The step is a template argument, not a run-time value, so each step gets its own function with
// the table's signature and no state to carry. Plain<&SmazMZD> is simply SmazMZD called with the
// division; the arguments are ignored.
template <TDivisionStepFn Step>
void Plain(TOddeleni& division, TStepArguments&) {
  Step(division);
}

// Serves steps that take a flag, fixed here at compile time, so two switches can share one
// function: Ch_LVSsModr calls DoplnLVS(division, true) and Ch_LVSBezModr calls DoplnLVS(division,
// false). Swapped flags would still compile and would exchange what the two switches do.
template <void (*Step)(TOddeleni&, bool), bool IncludeBlue>
void WithBlue(TOddeleni& division, TStepArguments&) {
  Step(division, IncludeBlue);
}

// The order counts. DoplnKubikyProbirek fills volumes for storeys with a TV_P above 0.0001, and
// NavrhniProbirky then picks storeys by GetEtaz_TV() above 0, so it has to look after those
// volumes are written. Reversed, it would judge storeys by the volumes from before this run.
void ThinningsEverywhere(TOddeleni& division, TStepArguments&) {
  DoplnKubikyProbirek(division);
  NavrhniProbirky(division);
}

// The flag comes from the unit that owns the division. A division without an owner is still
// processed, with the flag false.
void TerrainGroups(TOddeleni& division, TStepArguments&) {
  TLHC* unit = division.OwnerLHC();
  // The null test stands first and && stops there, so VerzeProSRZDolbeny is not read through a
  // null pointer.
  DoplnTerenniSkupinu(division, unit && unit->VerzeProSRZDolbeny);
}

// Without the Katastry2001 data the division is left as it is, and the caller gets no sign that
// nothing was done.
void Cadastres2001(TOddeleni& division, TStepArguments& arguments) {
  if (arguments.Katastry2001) ZmenKU9MistDle2001(division, *arguments.Katastry2001);
}

// Needs Katastry9_6 and does nothing without it. Obce is handed on without a test here, so
// DoplnKU6aORP receives it whatever it holds.
void Cadastres6AndOrp(TOddeleni& division, TStepArguments& arguments) {
  if (!arguments.Katastry9_6) return;
  // Starts as true, so the message below appears only if the step sets it to false, and then once
  // for the whole division.
  bool allFound = true;
  DoplnKU6aORP(division, *arguments.Katastry9_6, arguments.Obce, allFound);
  if (!allFound) rtl::ShowMessage(ZpravaNevsechnyKatastry(division.ODD));
}

}  // namespace

// Each entry gives the switch, a readable label, a flag and the function to run. Seven entries
// have the flag false, from Ch_DopProb to Ch_KubTVvDedukmPPVrtek, and all seven run steps that go
// through ProposeThinnings. A switch need not resemble its function: Ch_HSdleRavlin runs
// UpravHSdlePHS, so go by the function when tracing a step.
const std::vector<TSwitchStep>& SwitchSteps() {
  // CH_UprPocObn and CH_DopORPzKU begin with CH_ where the other entries have Ch_, and the look-up
  // needs that spelling. Labels contain accented letters, so the encoding of the source has to be
  // kept when editing them.
  static const std::vector<TSwitchStep> table = {
      {"Ch_SpravOdkor", "Sprav odkorněná data", true, &Plain<&SpravOdkornenaData>},
      {"CH_UprPocObn", "Uprav poč.obnovy na 1", true, &Plain<&UpravPOC_OBNOVYNa1>},
      {"Ch_SrDrDleZast", "Srovnej drev. dle zast.", true, &Plain<&SrovnejDreviny>},
      {"Ch_SrDrZalDleZast", "Srovnej drev.zal. dle zast.", true, &Plain<&SrovnejZalesneni>},
      {"Ch_DoplnKateg", "Doplň kategorie", true, &Plain<&DoplnKateg>},
      {"Ch_DoplnOchrPrir", "Doplň ochranu přírody", true, &Plain<&DoplnOchrPrir>},
      {"Ch_DoplnPoznDleKtgPor", "Doplň poznamku z kategPor", true, &Plain<&DoplnPoznamkuDleKategPor>},
      {"Ch_OchrProTelvava", "Doplň NP a zóny pro Telvavu", true, &Plain<&DoplnOchrProTelvava>},
      {"Ch_DoplnZvlST", "Doplň zvláštní st.", true, &Plain<&DoplnZvlSt>},
      {"Ch_majitelNa9Mist", "Kod majitele na 9 míst", true, &Plain<&MajitelNa9Mist>},
      {"Ch_ORG_UR3Na1", "Revír (ORG_UR3) na jedno místo", true, &Plain<&UpravORG_UROVEN3NaJednoMisto>},
      {"Ch_ZvlStBezModr", "Doplň zvl. st., nemaž ručně zadané", true, &Plain<&DoplnZvlStBezModrych>},
      {"Ch_DuvTez4a6", "Důvod těžby 0 pod 80 let na 4 a 6", true, &Plain<&OpravDuvodTez0Ml80LetNa4a6>},
      {"Ch_ZvlSTBezVsech", "Doplň zvl. st., ponech všechny", true, &Plain<&DoplnZvlSTBezSmazaniVsech>},
      {"Ch_barDleMZjZas", "Doplň barvy dle M_Z_Zasob", true, &Plain<&DoplnBarvyDleMZZasoby>},
      {"Ch_ImisVorna", "Doplň imise pro vorna ", true, &Plain<&DoplnImisVorna>},
      {"Ch_ImisVorna1", "Doplň imise pro vorna 1", true, &Plain<&DoplnImisVorna1>},
      {"Ch_ImisVorna2", "Doplň imise pro vorna 2", true, &Plain<&DoplnImisVorna2>},
      {"Ch_ImisVorna3", "Doplň imise pro vorna 3", true, &Plain<&DoplnImisVorna3>},
      {"CH_DopORPzKU", "Doplň obec s roz. půs. z KÚ ", true, &Plain<&DoplnORPzKU>},
      {"Ch_SmazKubProbNad40", "Smaž kubíky v probírkách nad 40 let.", true, &Plain<&SmazKubikyProbirekNad40>},
      {"Ch_SmazKubProbKdyzProcTO", "Smaž kubíky v probírkách pokud je procento TO", true,
       &Plain<&SmazKubikyProbirekKdyzProcentoTO>},
      {"Ch_DoplnTer_typDleLT", "Doplň TER_TYP dle LT", true, &Plain<&DoplnTerTypDleLT>},
      {"Ch_DoplnStareOznDoPSK_text", "Doplň pův.ozn. do PSK_TEXT", true, &Plain<&DoplnStareOznDoPSK_TEXT>},
      {"Ch_SmazKubProbMimPtObl", "Smaž kubíky v probírkách. V ptačích  obl. 55,56 ponechat", true,
       &Plain<&SmazKubikyProbirekMimoPtaciOblasti>},
      {"Ch_SmazKubProbMim7_56", "Smaž kubíky v probírkách. Zvl.st 7 současně s 56 ponechat", true,
       &Plain<&SmazKubikyProbirekMimo7a56>},
      {"Ch_SmazKubProbVcPtObl", "Smaž kubíky v probírkách.", true, &Plain<&SmazKubikyProbirek>},
      {"Ch_SmazXXXvv", "Smaz skupiny XXX vv.", true, &Plain<&SmazXXXvv>},
      {"Ch_smazRovnaSe", "Smaz znak \"=\"", true, &Plain<&SmazRovnaSe>},
      {"Ch_HSdleRavlin", "Doplň HS dle PHS", true, &Plain<&UpravHSdlePHS>},
      {"Ch_PocObnObmytObn", "Obn.d.,obmytí,poč.obn", true, &Plain<&UpravPocObnObmytObnDleRavlin>},
      {"Ch_HospZpDleHS", "Hosp.způsob dle HS", true, &Plain<&UpravHosp_zp_dleHS>},
      {"Ch_Dendrix", "Uprav LHC Dendrix", true, &Plain<&UpravDendrix>},
      {"Ch_SmazMZD", "Smaž MZD kde nemá být", true, &Plain<&SmazMZD>},
      {"Ch_plHolDoZal", "Doplň pl.hol. do zalesnění", true, &Plain<&DoplnHolDoZal>},
      {"Ch_plTODoZal", "Doplň pl.těžby do zal.", true, &Plain<&DoplnTODoZal>},
      {"Ch_PlProbir", "Doplň pl. probírek.", true, &Plain<&DoplnPlochyProbirek>},
      {"Ch_DopMZD1", "Doplň MZD", true, &Plain<&DoplnMZD>},
      {"Ch_DOPMzdModr", "Doplň MZD, nech modré", true, &Plain<&DoplnMZDBezModrych>},
      {"Ch_Zona2AB", "Snížení zásob ve II.AB(pro NP Telvava)", true, &Plain<&SnizZasobyZona2AB>},
      {"Ch_Zona2C", "Snížení zásob ve II.C (pro NP Telvava)", true, &Plain<&SnizZasobyZona2C>},
      {"Ch_DopProb", "Navrhni probírky všude", false, &ThinningsEverywhere},
      {"Ch_TVkromeInduktivnichATezeb", "Navrhni probírky v induktivních a bez pl. mýtních ", false,
       &Plain<&NavrhniProbirkyMimoInduktivnich>},
      {"Ch_KubikyDoTV", "Doplň kubíky do probírek (i v modrých)", false, &Plain<&DoplnKubikyProbirek>},
      {"Ch_KubikyDoTVBezModrych", "Doplň kubíky do probírek.  Modré nechat. ", false,
       &Plain<&DoplnKubikyProbirekBezModrych>},
      {"Ch_KubTVvDeduk", "Přepočti kubíky v probírkách v deduktivních", false,
       &Plain<&PrepoctiKubikyProbirekDeduktivnich>},
      {"Ch_KubTVvDedukmPP", "Přepočti kubíky v probírkách v deduktivních. Vynech PP", false,
       &Plain<&PrepoctiKubikyProbirekDeduktivnichBezPP>},
      {"Ch_KubTVvDedukmPPVrtek", "Přepočti kubíky v probírkách v deduktivních. Vynech PP Vrtek", false,
       &Plain<&PrepoctiKubikyProbirekDeduktivnichBezPPVrtek>},
      {"Ch_OpravBonitu", "Přepočítej absolutní bonity", true, &Plain<&PrepoctiAbsolutniBonity>},
      {"Ch_PsEtaz_PP", "Přepočti parciální plochy dle skut.pl.etáže.", true, &Plain<&PrepoctiETAZ_PP>},
      {"Ch_PsHaZasoby", "Přepočti zásobu na 1ha dle skut.pl.etáže.", true, &Plain<&PrepoctiZasobuNaHa>},
      {"Ch_PsCelkZasoby", "Přepočti celk. zásobu dle skut.pl.etáže.", true, &Plain<&PrepoctiCelkovouZasobu>},
      {"Ch_PsPodil_EtAEtaz_PS", "Vypočti Podil_Et a Etaz_PS", true, &Plain<&VypoctiPodil_EtAEtaz_PS>},
      {"Ch_OznPSKzEt", "Označení PSK z etáží", true, &Plain<&OznaceniPSKzEtazi>},
      {"Ch_tezbyCele", "Uprav těžby celých skupin", true, &Plain<&UpravTezbyCelychSkupin>},
      {"Ch_tezbyDrBile", "Oprav bílé kubíky těžeb", true, &Plain<&OpravBileKubikyTezeb>},
      {"Ch_Probir100", "U prob 100% dej probír = zásoba drev ", true, &Plain<&Probirka100>},
      {"Ch_UbNulyvPsk", "Uber nuly v označení PSK", true, &Plain<&UberNulyVOznaceniPSK>},
      {"Ch_VypZasob", "Vypočti znovu zásoby", true, &Plain<&VypoctiZnovuZasoby>},
      {"Ch_zm9KUdle3q2002", "Změň 9 míst KU dle 2001 KU3q ", true, &Cadastres2001},
      {"Ch_TskZTerTyp", "Doplň ter. skupinu.", true, &TerrainGroups},
      {"Ch_ORP", "Doplň pouze ORP", true, &Plain<&DoplnORP>},
      {"Ch_KUaORP", "Doplň 6-ti míst. KÚ a ORP", true, &Cadastres6AndOrp},
      {"Ch_LTsModr", "Doplň LT včetně modrých  do BZL,JP", true, &WithBlue<&DoplnLTDoBzlJp, true>},
      {"Ch_LTBezModr", "Doplň LT modré ponechat  do BZL,JP", true, &WithBlue<&DoplnLTDoBzlJp, false>},
      {"Ch_LVSsModr", "Doplň LVS včetně modrých", true, &WithBlue<&DoplnLVS, true>},
      {"Ch_LVSBezModr", "Doplň LVS  modré ponechat", true, &WithBlue<&DoplnLVS, false>},
      {"Ch_SLTsModr", "Doplň SLT včetně modrých   do BZL,JP", true, &WithBlue<&DoplnSLTDoBzlJp, true>},
      {"Ch_SLTBezModr", "Doplň SLT  modré ponechat  do BZL,JP", true, &WithBlue<&DoplnSLTDoBzlJp, false>},
      {"Ch_DoplnPLTzLT", "Doplň PLT z LT dle LČR", true, &Plain<&DoplnPLTzLT>},
      {"Ch_DoplnPLTzLTPolmar", "Doplň PLT z LT dle standardu", true, &Plain<&DoplnPLTzLTPolmar>},
      {"Ch_DoplnCIL_HSzLT", "Doplň CIL_HS z LT", true, &Plain<&DoplnCIL_HSzLT>},
      {"Ch_Smaz0TO_NAL", "Smaz nuly v nal. TO.", true, &Plain<&Smaz0TO_NAL>},
      {"Ch_PlVychEtaz", "Uprav plochy vých. zásahů v etažích", true, &Plain<&UpravPlochyVychZasahu>},
      {"Ch_DanDleKat", "Daň do lesů ochran. a zvl. určení.", true, &Plain<&DoplnDanDleKategorie>},
      {"Ch_Vymldub", "Uprav zásoby výmladkového dubu.", true, &Plain<&UpravZasobyVymladkovehoDubu>},
      {"Ch_PorDleDilce", "Přejmenuj porosty dle dílců", true, &Plain<&PorostyDleDilcu>},
      {"Ch_DilceKPor", "Přejmenuj dílce dle porostů", true, &Plain<&DilceDlePorostu>},
  };
  return table;
}

// Searches by switch, not by label, and the first match wins, so a second entry with the same
// switch would not be reached. A null result means the switch is unknown to the table, not that
// the step is turned off.
const TSwitchStep* FindSwitchStep(const std::string& name) {
  for (const TSwitchStep& step : SwitchSteps())
    if (name == step.Switch) return &step;
  return nullptr;
}
