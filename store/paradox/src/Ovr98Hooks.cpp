/*
 * Passes settings and callbacks into the forest model. One overload of ApplyForestModelOptions
 * copies flags into the switches that ModelSwitches() returns, the other sets a mode on a single
 * unit. The report reset and the progress lookup are replaceable functions, empty until set; while
 * empty, the reset does nothing and the lookup gives nullptr.
 */
#include "store/Ovr98Hooks.h"

#include <cstdint>

#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "store/Ovr98.h"

namespace {
// A static inside the function is constructed on the first call, so a hook can be set even during
// static initialisation elsewhere.
std::function<void()>& ReportReset() {
  static std::function<void()> reset;
  return reset;
}
std::function<TStatusControl*(TOddeleni&)>& ProgressLookup() {
  static std::function<TStatusControl*(TOddeleni&)> lookup;
  return lookup;
}
}  // namespace

void ApplyForestModelOptions(const TForestModelOptions& o) {
  TModelSwitches& m = ModelSwitches();
  m.Katastr6mist9Mist = o.Katastr6mist9Mist;
  m.ODVOZ_TEZzHS = o.ODVOZ_TEZzHS;
  m.VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt = o.VMzdNeexportovatMezeruJakoNuluAniKdyzMZDMusiByt;
  m.probirky_Z_Tabulky = o.probirky_Z_Tabulky;
  m.ZasetrovatHodnotnePrimesy = o.ZasetrovatHodnotnePrimesy;
  m.PocitatHSdleRavlinPostaru = o.PocitatHSdleRavlinPostaru;
  m.triditKategoriePredHSdleRAVLIN = o.triditKategoriePredHSdleRAVLIN;
  m.DoplnovatKtgZvlOchrZeSamostTabulek = o.DoplnovatKtgZvlOchrZeSamostTabulek;
  m.CiselnikZvlStBezOchrPrir = o.CiselnikZvlStBezOchrPrir;
}

void ApplyForestModelOptions(const TOvr98& module, TLHC& unit) {
  unit.ZpusobVyplneniPovinnehoMZD = static_cast<uint8_t>(module.ZpusobVyplneniPovinnehoMZD);
}

// Replaces the earlier function; an empty one switches the reset off.
void SetManagementSetReportReset(std::function<void()> reset) { ReportReset() = std::move(reset); }

void ResetManagementSetReport() {
  if (ReportReset()) ReportReset()();
}

void SetDivisionProgressBox(std::function<TStatusControl*(TOddeleni&)> lookup) { ProgressLookup() = std::move(lookup); }

TStatusControl* DivisionProgressBox(TOddeleni& division) {
  return ProgressLookup() ? ProgressLookup()(division) : nullptr;
}
