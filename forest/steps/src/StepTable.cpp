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
  };
  return table;
}

const TDivisionStep* FindDivisionStep(const std::string& name) {
  for (const TDivisionStep& step : DivisionSteps())
    if (name == step.Name) return &step;
  return nullptr;
}
