#include "steps/StepTable.h"

#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"
#include "rtl/Numbers.h"

int32_t steps::RoundInt(double value) { return rtl::ClampedRound32(value); }

const std::vector<TDivisionStep>& DivisionSteps() {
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

const TDivisionStep* FindDivisionStep(const std::string& name) {
  for (const TDivisionStep& step : DivisionSteps())
    if (name == step.Name) return &step;
  return nullptr;
}
