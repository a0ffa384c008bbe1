// Category, special-status and nature-protection steps.
#include <string>

#include "forest/ModelSwitches.h"
#include "framework/Utilities.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

namespace {

bool FromStandTables() { return ModelSwitches().DoplnovatKtgZvlOchrZeSamostTabulek; }

std::string KategorieText(TPorost& stand) {
  return FromStandTables() ? stand.GetKategorieZTb_PorKtg() : stand.GetKategorieVcetnePrekryvu_zTabulkyPorostu();
}

std::string ZvlStText(TPorost& stand) {
  return FromStandTables() ? stand.GetZvlStZTb_PorZvl() : stand.GetZvlStVcetnePrekryvu_zTabulkyPorostu();
}

}  // namespace

void DoplnKateg(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    TKategorie1MN* categories = stand.GetKategorie1MN();
    categories->VymazVse();
    categories->SetNovaKategorieVcetnePrekryvu(KategorieText(stand));
  });
}

void DoplnZvlSt(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    TZvlStMN* statuses = stand.GetZvlStMN();
    statuses->VymazVse();
    statuses->SetNovaZvlStVcetnePrekryvu(ZvlStText(stand));
  });
}

void DoplnZvlStBezModrych(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    TZvlStMN* statuses = stand.GetZvlStMN();
    statuses->KeepEnteredOnly();
    statuses->SetZvlStVcetnePrekryvuBezMazani(ZvlStText(stand));
  });
}

void DoplnZvlSTBezSmazaniVsech(TOddeleni& division) {
  steps::ForEachStand(division,
                      [](TPorost& stand) { stand.GetZvlStMN()->SetZvlStVcetnePrekryvuBezMazani(ZvlStText(stand)); });
}

void DoplnOchrPrir(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) { stand.DoplnOchrPrirDleKategPor_DoPorostu(); });
}

void DoplnPoznamkuDleKategPor(TOddeleni& division) {
  steps::ForEachStand(division, [](TPorost& stand) {
    if (FromStandTables()) {
      stand.LoadZvlStFromPorZvl();
      stand.LoadKategorieFromPorKtg();
    }
    steps::ForEachAreaElement(stand, true, [](TLesniPlosnyPrvek& element) { element.DoplnPoznamkuDleKategPor(); });
  });
}

void DoplnOchrProTelvava(TOddeleni& division) {
  // The park of this edition, and the zone each status stands for.
  constexpr int32_t kPark = 42;
  static const char* const kZoneStatuses[] = {"1", "2", "3", "4"};
  steps::ForEachStand(division, [](TPorost& stand) {
    int32_t zone = -1;
    for (int32_t z = 0; z < 4; ++z)
      if (stand.GetZvlStMN()->HasZVL_STATUT(kZoneStatuses[z])) zone = z;
    if (zone < 0) return;
    steps::ForEachAreaElement(stand, false, [&](TLesniPlosnyPrvek& element) {
      element.NP_KOD = kPark;
      element.NP_Z_KOD = zone;
    });
  });
}

void DoplnDanDleKategorie(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost& stand, TPorostniSkupina& group) {
    const std::string category = RemoveSpaces(stand.GetHlavniKATEGORIE());
    if (category != "10")
      group.SetDAN("A");
    else
      group.SetDAN(stand.PAS_OHR == "A" || stand.PAS_OHR == "B" ? "A" : "N");
  });
}

void SmazNulovaCislaOchrany(TOddeleni& division) { division.SmazNulovaCislaOchrany(); }

void DoplnCastiParcel(TOddeleni& division) { division.DoplnCastiParcel(); }
