// Thinning volume steps. Seven of them work in one of two modes: with the
// data module's option probirky_Z_Tabulky they place the unit's
// named-property view on each storey in turn and let its action propose
// the thinning, as the main data program does; otherwise they compute the
// volumes themselves. The management sets by the other program's rules are
// recomputed through the same view.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "forest/ManagementSetTables.h"
#include "forest/ModelSwitches.h"
#include "framework/Utilities.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

using steps::Items;
using steps::RoundInt;

namespace {

// One storey with what the thinning steps read of its owners.
struct TThinningPlace {
  TDilec& compartment;
  TPorost& stand;
  TPorostniSkupina& group;
  TEtaz& storey;
};

template <class F>
void ForEachThinningPlace(TOddeleni& division, F&& visit) {
  for (TDilec* compartment : Items<TDilec>(division.GetDilecMN()))
    for (TPorost* stand : Items<TPorost>(compartment->GetPorostMN()))
      for (TPorostniSkupina* group : Items<TPorostniSkupina>(stand->GetPorostniSkupinaMN()))
        for (TEtaz* storey : Items<TEtaz>(group->GetEtazMN())) visit(TThinningPlace{*compartment, *stand, *group, *storey});
}

// Whether a storey takes part in a step, and what the step does to it
// before the proposal (both modes).
using TQualifies = bool (*)(TOddeleni&, TThinningPlace&);
using TPrepare = void (*)(TEtaz&);
// The direct computation of one species row.
using TDirect = void (*)(TEtaz&, TDrevina&);

// The thinning of a storey by the view: the storey's compartment, stand,
// group and the storey itself become current, then the action is set.
// Without a unit or a view nothing is proposed.
void ByView(TOddeleni& division, const char* action, TQualifies qualifies, TPrepare prepare) {
  TLHC* unit = division.OwnerLHC();
  if (!unit) return;
  std::unique_ptr<TElement> view = CreateUnitView(*unit);
  if (!view) return;
  ForEachThinningPlace(division, [&](TThinningPlace place) {
    if (!qualifies(division, place)) return;
    if (prepare) prepare(place.storey);
    division.GetDilecMN()->SetAktualniPrvek(&place.compartment);
    place.compartment.GetPorostMN()->SetAktualniPrvek(&place.stand);
    place.stand.GetPorostniSkupinaMN()->SetAktualniPrvek(&place.group);
    place.group.GetEtazMN()->SetAktualniPrvek(&place.storey);
    view->SetPropBoolean(action, true);
  });
}

void Directly(TOddeleni& division, TQualifies qualifies, TPrepare prepare, TDirect direct) {
  ForEachThinningPlace(division, [&](TThinningPlace place) {
    if (!qualifies(division, place)) return;
    if (prepare) prepare(place.storey);
    for (TDrevina* row : Items<TDrevina>(place.storey.GetDrevinaMN())) direct(place.storey, *row);
  });
}

void ProposeThinnings(TOddeleni& division, const char* action, TQualifies qualifies, TPrepare prepare,
                      TDirect direct) {
  if (ModelSwitches().probirky_Z_Tabulky) ByView(division, action, qualifies, prepare);
  else Directly(division, qualifies, prepare, direct);
}

// The thinning volumes of a row from its computed percentage.
void TVVolumeFormula(TEtaz& storey, TDrevina& row) {
  row.N_ProcentoTV = row.GetSpocteneN_ProcentoTV();
  row.N_ObjemHaTV = RoundInt(row.DR_ZAS_HA * row.N_ProcentoTV / 100.0);
  row.DR_TV = RoundInt(row.DR_ZAS_HA * row.N_ProcentoTV / 100.0 * storey.TV_P);
  row.ZpZadTV = "1";
}

bool WithThinningArea(TOddeleni&, TThinningPlace& p) { return p.storey.TV_P > 0.0001; }
bool DeductiveWithThinningArea(TOddeleni& d, TThinningPlace& p) {
  return p.storey.GetODVOZ_TEZ() == "D" && WithThinningArea(d, p);
}
bool DeductiveOutsideMonuments(TOddeleni& d, TThinningPlace& p) {
  return p.group.PP_KOD == 0 && DeductiveWithThinningArea(d, p);
}

// The divisions of the one unit whose deductive thinnings are recomputed.
constexpr std::array<int32_t, 86> kVrtekDivisions{
    101, 102, 103, 104, 106, 107, 108, 110, 111, 112, 113, 114, 115, 116, 117, 118, 123, 124, 125, 126, 127, 129,
    130, 131, 136, 137, 138, 139, 142, 144, 145, 148, 151, 209, 210, 211, 212, 214, 215, 218, 219, 220, 221, 222,
    223, 224, 225, 226, 227, 228, 229, 230, 231, 234, 236, 249, 250, 302, 303, 305, 306, 307, 308, 311, 312, 313,
    320, 321, 322, 324, 330, 335, 336, 337, 338, 342, 343, 350, 356, 357, 426, 427, 457, 458, 459, 460};

}  // namespace

void SpoctiProbirkyVsude(TOddeleni& division) {
  ProposeThinnings(
      division, "NavrhniTVDleVyhl", [](TOddeleni&, TThinningPlace&) { return true; }, nullptr,
      [](TEtaz&, TDrevina& row) {
        row.N_ProcentoTV = row.GetSpocteneN_ProcentoTV();
        row.N_ObjemHaTV = row.GetSpocteneN_ObjemHaTV();
        row.DR_TV = row.GetSpocteneDR_TV();
      });
}

void NavrhniProbirkyMimoInduktivnich(TOddeleni& division) {
  ProposeThinnings(
      division, "NavrhniTVDleVyhl",
      [](TOddeleni&, TThinningPlace& p) {
        TEtaz& s = p.storey;
        return s.GetODVOZ_TEZ() == "D" && s.POC_OBNOVY >= s.VEK && s.GetEtaz_TV() == 0 && s.GetEtaz_ZAS_CELK() > 0;
      },
      [](TEtaz& storey) {
        storey.NavrhniProbirku();
        storey.TV_NAL = "0";
      },
      [](TEtaz& storey, TDrevina& row) {
        row.N_ProcentoTV = row.GetSpocteneN_ProcentoTV();
        row.N_ObjemHaTV = RoundInt(row.DR_ZAS_HA * row.N_ProcentoTV / 100.0);
        row.DR_TV = RoundInt(row.N_ObjemHaTV * storey.TV_P);
        row.ZpZadTV = "1";
      });
}

void DoplnKubikyProbirek(TOddeleni& division) {
  ProposeThinnings(division, "NavrhniJenKubikyTVTabul", WithThinningArea, nullptr, TVVolumeFormula);
}

void DoplnKubikyProbirekBezModrych(TOddeleni& division) {
  ProposeThinnings(division, "NavrhniKubikyTVTabulVynechModre", WithThinningArea, nullptr,
                   [](TEtaz& storey, TDrevina& row) {
                     if (!row.GetMamodrouBarvuVProbirkach()) TVVolumeFormula(storey, row);
                   });
}

void PrepoctiKubikyProbirekDeduktivnich(TOddeleni& division) {
  ProposeThinnings(division, "NavrhniTVDleVyhl", DeductiveWithThinningArea, nullptr, TVVolumeFormula);
}

void PrepoctiKubikyProbirekDeduktivnichBezPP(TOddeleni& division) {
  ProposeThinnings(division, "NavrhniTVDleVyhl", DeductiveOutsideMonuments, nullptr, TVVolumeFormula);
}

void PrepoctiKubikyProbirekDeduktivnichBezPPVrtek(TOddeleni& division) {
  if (std::find(kVrtekDivisions.begin(), kVrtekDivisions.end(), division.ODD) == kVrtekDivisions.end()) return;
  PrepoctiKubikyProbirekDeduktivnichBezPP(division);
}

void NavrhniProbirky(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (storey.GetEtaz_TV() > 0) storey.NavrhniProbirku();
  });
}

void Probirka100(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina& group, TEtaz& storey) {
    const bool partial = !SameFloat(3, storey.TV_P, group.GetPlocha());
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) {
      if (partial && row->GetUklBarva("N_ProcentoTV") == steps::kColourEntered)
        row->DR_TV = RoundInt(row->DR_ZAS_CEL * row->N_ProcentoTV / 100.0);
      if (row->N_ProcentoTV == 100) {
        row->N_ObjemHaTV = row->DR_ZAS_HA;
        row->DR_TV = row->DR_ZAS_CEL;
      }
    }
  });
}

void DoplnPlochyProbirek(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina& group, TEtaz& storey) {
    const double area = group.GetPlocha();
    if (storey.ETAZ_PS < 0.0001) storey.ETAZ_PS = area;
    // A final cut larger than the group leaves no area, never a negative one.
    const double rest = std::max(0.0, area - storey.TO_P);
    if (storey.GetEtazN_ObjemHaTV() > 0) {
      storey.TV_P = rest;
      for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) row->DR_TV = RoundInt(row->N_ObjemHaTV * rest);
    }
    if (storey.PRO_POC > 0) storey.PRO_P = rest;
  });
}

void UpravHSdlePHS(TOddeleni& division) {
  ByView(division, "VypoctiHospSoub", [](TOddeleni&, TThinningPlace&) { return true; }, nullptr);
}
