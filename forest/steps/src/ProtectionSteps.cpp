// Category, special-status and nature-protection steps.
#include <algorithm>
#include <string>
#include <vector>

#include "forest/ModelSwitches.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"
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

// The statuses of `text` ("/" between them) that the stand's set does not
// hold, each once, in the order of the text; a blank names no status. The
// adding steps give the set only these: a status the stand holds already
// keeps its row and colour, and running a step again adds nothing.
std::string ChybejiciZvlSt(TZvlStMN& statuses, const std::string& text) {
  std::string missing;
  std::vector<std::string> taken;  // compared as the set compares ZVL_STATUT
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string code = text.substr(start, end - start);
    start = end + 1;
    const std::string key = rtl::AnsiUpperCase(rtl::Trim(code));
    if (key.empty() || statuses.HasZVL_STATUT(code) || std::find(taken.begin(), taken.end(), key) != taken.end())
      continue;
    taken.push_back(key);
    missing += (missing.empty() ? "" : "/") + code;
  }
  return missing;
}

void DoplnChybejiciZvlSt(TPorost& stand) {
  TZvlStMN* statuses = stand.GetZvlStMN();
  const std::string missing = ChybejiciZvlSt(*statuses, ZvlStText(stand));
  if (!missing.empty()) statuses->SetZvlStVcetnePrekryvuBezMazani(missing);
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
    stand.GetZvlStMN()->KeepEnteredOnly();
    DoplnChybejiciZvlSt(stand);
  });
}

void DoplnZvlSTBezSmazaniVsech(TOddeleni& division) { steps::ForEachStand(division, DoplnChybejiciZvlSt); }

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
