// Stock and felling repair steps.
#include <cmath>
#include <optional>
#include <string>

#include "codelists/PlanningTables.h"
#include "forest/CodeListServices.h"
#include "framework/Utilities.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

using steps::Items;
using steps::RoundInt;

namespace {

// Storeys whose GetODVOZ_TEZ() is "D" are put to the test, and those it accepts lose their
// thinning volumes. The test answers true for clearing, so the steps below state what to delete,
// not what to keep.
template <class Test>
void ClearThinningVolumes(TOddeleni& division, Test test) {
  steps::ForEachGroup(division, [&](TPorost& stand, TPorostniSkupina& group) {
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN()))
      if (storey->GetODVOZ_TEZ() == "D" && test(stand, *storey)) storey->VynulujTVDrevin();
  });
}

bool OutsideBirdAreas(TPorost& stand) {
  const std::string statuses = stand.GetZvlStMN()->GetZvlStVcetnePrekryvu();
  return statuses.find("55") == std::string::npos && statuses.find("56") == std::string::npos;
}

// The arguments are the shares that remain, not the cuts: with 0.6 for SM a stock of 250 becomes
// 150. Other species return early and keep their stocks. The factor applies to the value held now,
// so a second run would take 150 down to 90.
void ReduceStocks(TOddeleni& division, double sm, double jd, double bo, double bk) {
  steps::ForEachSpeciesRow(division, [&](TEtaz&, TDrevina& row) {
    const std::string code = RemoveSpaces(row.DR_ZKR);
    double f = 0;
    if (code == "SM") f = sm;
    else if (code == "JD") f = jd;
    else if (code == "BO") f = bo;
    else if (code == "BK") f = bk;
    else return;
    row.DR_ZAS_HA = RoundInt(row.DR_ZAS_HA * f);
    row.DR_ZAS_CEL = RoundInt(row.DR_ZAS_CEL * f);
  });
}

// The storeys whose ETAZ_PS differs from their group's area at 3 decimals.
template <class F>
void ForEachPartialStorey(TOddeleni& division, F&& visit) {
  steps::ForEachGroup(division, [&](TPorost&, TPorostniSkupina& group) {
    const double area = group.GetPlocha();
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN()))
      if (!SameFloat(3, storey->ETAZ_PS, area)) visit(group, *storey, area);
  });
}

// A divisor that would write an infinite or undefined value into the data.
bool NoDivisor(double value) { return value == 0; }

}  // namespace

void SmazKubikyProbirek(TOddeleni& division) {
  ClearThinningVolumes(division, [](TPorost&, TEtaz&) { return true; });
}

void SmazKubikyProbirekMimoPtaciOblasti(TOddeleni& division) {
  ClearThinningVolumes(division, [](TPorost& stand, TEtaz&) { return OutsideBirdAreas(stand); });
}

void SmazKubikyProbirekMimo7a56(TOddeleni& division) {
  ClearThinningVolumes(division, [](TPorost& stand, TEtaz&) {
    TZvlStMN* statuses = stand.GetZvlStMN();
    // Volumes survive only where the stand has both 7 and 56; either one alone is not enough.
    return !(statuses->HasPrvekPodleHodnotyProperty("ZVL_STATUT", "7") &&
             statuses->HasPrvekPodleHodnotyProperty("ZVL_STATUT", "56"));
  });
}

void SmazKubikyProbirekKdyzProcentoTO(TOddeleni& division) {
  ClearThinningVolumes(division,
                       [](TPorost& stand, TEtaz& storey) { return OutsideBirdAreas(stand) && storey.GetPROC_HS() > 0; });
}

void SmazKubikyProbirekNad40(TOddeleni& division) {
  ClearThinningVolumes(division, [](TPorost& stand, TEtaz& storey) { return OutsideBirdAreas(stand) && storey.VEK > 40; });
}

void UpravPlochyVychZasahu(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    std::vector<TEtaz*> storeys = Items<TEtaz>(group.GetEtazMN());
    if (storeys.size() < 2) return;
    for (TEtaz* storey : storeys) {
      if (storey->EtVedle == "A") continue;
      // ZAKM counts in tenths: a PRO_P equal to the full ETAZ_PS of 2.0 becomes 1.4 when ZAKM is
      // 7. An area that differs from ETAZ_PS at five decimals is left alone, so a second run does
      // not shrink 1.4 again.
      if (SameFloat(5, storey->PRO_P, storey->ETAZ_PS)) storey->PRO_P = storey->ZAKM / 10.0 * storey->ETAZ_PS;
      if (SameFloat(5, storey->TV_P, storey->ETAZ_PS)) storey->TV_P = storey->ZAKM / 10.0 * storey->ETAZ_PS;
    }
  });
}

void Smaz0TO_NAL(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (storey.TO_NAL == "0") storey.TO_NAL.clear();
  });
}

void SnizZasobyZona2AB(TOddeleni& division) { ReduceStocks(division, 0.6, 0.1, 0.4, 0.2); }
void SnizZasobyZona2C(TOddeleni& division) { ReduceStocks(division, 0.8, 0.1, 0.4, 0.3); }

void PrepoctiETAZ_PP(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) { group.ComputeETAZ_PP(); });
}

void PrepoctiZasobuNaHa(TOddeleni& division) {
  ForEachPartialStorey(division, [](TPorostniSkupina&, TEtaz& storey, double) {
    if (NoDivisor(storey.ETAZ_PS)) return;
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) row->DR_ZAS_HA = RoundInt(row->DR_ZAS_CEL / storey.ETAZ_PS);
  });
}

void PrepoctiCelkovouZasobu(TOddeleni& division) {
  ForEachPartialStorey(division, [](TPorostniSkupina&, TEtaz& storey, double) {
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) row->DR_ZAS_CEL = RoundInt(row->DR_ZAS_HA * storey.ETAZ_PS);
  });
}

// An entered value outranks a computed one. If PODIL_ET was not entered, it follows from the
// areas; if it was, ETAZ_PS follows from it, unless that was entered too, and then both stay.
void VypoctiPodil_EtAEtaz_PS(TOddeleni& division) {
  ForEachPartialStorey(division, [](TPorostniSkupina&, TEtaz& storey, double area) {
    if (storey.GetUklBarva("PODIL_ET") != steps::kColourEntered) {
      if (!NoDivisor(area)) storey.PODIL_ET = RoundInt(storey.ETAZ_PS / area * 100);
    } else if (storey.GetUklBarva("ETAZ_PS") != steps::kColourEntered) {
      // PODIL_ET is a percentage, so rounding the product to an integer and dividing by 100 gives
      // an area at two decimals: 2.35 at 33 per cent gives 77.55, then 78, then 0.78.
      storey.ETAZ_PS = RoundInt(area * storey.PODIL_ET) / 100.0;
    }
  });
}

void PrepoctiZakmeneniAZasobuNaHa(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    const double area = group.GetPlocha();
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN())) {
      if (SameFloat(3, storey->ETAZ_PS, area) || NoDivisor(storey->ETAZ_PS) || NoDivisor(area)) continue;
      storey->PODIL_ET = RoundInt(storey->ETAZ_PS / area * 100);
      // Restates ZAKM from the group's area to the storey's own: area 4.0, ETAZ_PS 2.0 and ZAKM 4
      // give 8.
      storey->ZAKM = RoundInt(area * storey->ZAKM / storey->ETAZ_PS);
      for (TDrevina* row : Items<TDrevina>(storey->GetDrevinaMN()))
        row->DR_ZAS_HA = RoundInt(row->DR_ZAS_CEL / storey->ETAZ_PS);
      // A small ETAZ_PS can push ZAKM past 10, as 4 on a quarter of the area gives 16. It is
      // capped only for a storey without stock; with stock the higher value stays.
      if (storey->GetEtaz_ZAS_CELK() == 0 && storey->ZAKM > 10) storey->ZAKM = 10;
    }
    group.ComputeETAZ_PP();
  });
}

void PrepoctiPodilACelkovouZasobu(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    const double area = group.GetPlocha();
    for (TEtaz* storey : Items<TEtaz>(group.GetEtazMN())) {
      // ETAZ_PS is not a divisor here, so a zero is let through, unlike in
      // PrepoctiZakmeneniAZasobuNaHa, and gives a zero PODIL_ET and zero total stocks.
      if (SameFloat(3, storey->ETAZ_PS, area) || NoDivisor(area)) continue;
      storey->PODIL_ET = RoundInt(storey->ETAZ_PS / area * 100);
      for (TDrevina* row : Items<TDrevina>(storey->GetDrevinaMN()))
        row->DR_ZAS_CEL = RoundInt(row->DR_ZAS_HA * storey->ETAZ_PS);
    }
    group.ComputeETAZ_PP();
  });
}

void UpravTezbyCelychSkupin(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina& group, TEtaz& storey) {
    const double area = group.GetPlocha();
    auto snap = [&](double& x) {
      // An area of practically nothing, or one already equal to the group's, is not moved. The
      // result is then false, so the volumes below are not rewritten.
      if (x <= 0.001 || std::fabs(x - area) <= 0.001) return false;
      // Areas are held to thousandths: the distance is counted in them.
      const int32_t d = RoundInt((x - area) * 1000);
      // The band is wider upwards: up to 0.030 above the group's area, but only 0.010 below. With
      // an area of 2.000, 2.030 and 1.990 snap, while 2.031 and 1.989 stay.
      const bool near = (d > 0 && d < 31) || (d < 0 && -d < 11);
      if (near) x = area;
      return near;
    };
    snap(storey.TV_P);
    // Once TO_P has snapped to the whole group, each row's DR_TO becomes its whole stock. Snapping
    // TV_P changes the area only.
    if (snap(storey.TO_P))
      for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) row->DR_TO = row->DR_ZAS_CEL;
  });
}

void OpravBileKubikyTezeb(TOddeleni& division) {
  steps::ForEachSpeciesRow(division, [](TEtaz& storey, TDrevina& row) {
    if (row.GetUklBarva("DR_TO") == steps::kColourEntered) return;
    const int32_t v = RoundInt(row.DR_ZAS_HA * storey.TO_P);
    // A difference of 1 is tolerated as rounding. With 250 per hectare and TO_P 1.2 the expected
    // value is 300: a DR_TO of 299 stays, while 290 becomes 300, or 295 if DR_ZAS_CEL is 295.
    if (std::abs(v - row.DR_TO) > 1) {
      row.DR_TO = v;
      if (row.DR_TO > row.DR_ZAS_CEL) row.DR_TO = row.DR_ZAS_CEL;
    }
  });
}

void UpravZasobyVymladkovehoDubu(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina& group, TEtaz& storey) {
    if (storey.HOSP_TV != "N") return;
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) {
      const std::string code = RemoveSpaces(row->DR_ZKR);
      if (code != "DB" && code != "DBZ") continue;
      row->ZAS_TAB_HA = StockTableByAgeHeightExt(storey.VEK, row->VYSKA);
      // ZAST is in per cent and ZAKM in tenths: 200 with ZAST 50 and ZAKM 8 gives 80 per hectare.
      // The total below is taken from the unrounded value and the group's area, not from ETAZ_PS.
      const double f = row->ZAS_TAB_HA * row->ZAST / 100.0 * storey.ZAKM / 10.0;
      row->DR_ZAS_HA = RoundInt(f);
      row->DR_ZAS_CEL = RoundInt(f * group.GetPlocha());
    }
  });
}

void PrepoctiAbsolutniBonity(TOddeleni& division) {
  steps::ForEachSpeciesRow(division, [](TEtaz& storey, TDrevina& row) {
    if (storey.VEK <= 35) return;
    // A site class whose height curves are unknown stays as the row holds it.
    const std::optional<int32_t> computed = row.ZnamaBON_AVypoctena();
    if (!computed || *computed == row.BON_A) return;
    // Read before SetBON_A, so it tells how the old value came about whatever the setter does to
    // the colour. The replaced colour then shows that an entered value was overwritten.
    const bool entered = row.GetUklBarva("BON_A") == steps::kColourEntered;
    row.SetBON_A(*computed);
    if (entered) row.SetUklBarva("BON_A", steps::kColourReplaced);
  });
}

void VypoctiZnovuZasoby(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina& group, TEtaz& storey) {
    if (storey.M_Z_ZASOBY != 4) return;
    for (TDrevina* row : Items<TDrevina>(storey.GetDrevinaMN())) {
      if (row->GetUklBarva("ZAS_TAB_HA") != steps::kColourEntered) {
        // A row whose table stock cannot be computed keeps its stocks.
        const std::optional<int32_t> table = row->ZnamaTabulkovaZasoba();
        if (!table) continue;
        row->ZAS_TAB_HA = *table;
      }
      const double f = row->ZAS_TAB_HA * row->ZAST / 100.0 * storey.ZAKM / 10.0;
      row->DR_ZAS_HA = RoundInt(f);
      row->DR_ZAS_CEL = RoundInt(f * group.GetPlocha());
    }
  });
}

namespace {

// A stock between 5 and 30 per cent above its control value, as over-bark
// values entered as under-bark ones look; an unknown control value says
// nothing.
bool LooksOverBark(int32_t stock, std::optional<int32_t> control) {
  if (!control || *control <= 0.0001) return false;
  const double ratio = static_cast<double>(stock) / *control;
  // Both limits are excluded: against a control value of 200, 210 and 260 do not count, while 211
  // and 259 do.
  return 1.05 < ratio && ratio < 1.3;
}

}  // namespace

void SpravOdkornenaData(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    const std::vector<TDrevina*> rows = Items<TDrevina>(storey.GetDrevinaMN());
    int32_t share = 0;
    for (TDrevina* row : rows) {
      if (LooksOverBark(row->GetDR_ZAS_HA(), row->ZnamaKontrolniDR_ZAS_HADleETAZ_PS())) share += row->ZAST;
      if (LooksOverBark(row->GetDR_ZAS_CEL(), row->ZnamaKontrolniDR_ZAS_CEL())) share += row->ZAST;
    }
    // Above 80 the whole storey is corrected, including rows that did not look over bark
    // themselves. A row adds its ZAST once for each stock that does, so one with ZAST 45 and both
    // stocks over brings 90 and is enough alone.
    if (share <= 80) return;
    for (TDrevina* row : rows) {
      // Both control values are fetched before either stock is set, so the first write cannot
      // influence the second value.
      const std::optional<int32_t> perHa = row->ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
      const std::optional<int32_t> total = row->ZnamaKontrolniDR_ZAS_CEL();
      if (perHa) row->SetDR_ZAS_HA(*perHa);
      if (total) row->SetDR_ZAS_CEL(*total);
    }
  });
}

namespace {

// One stock against its control value into the five sums of its kind.
void BalanceStock(int32_t h, int32_t c, const std::string& species, int32_t& spr, int32_t& odko, int32_t& dolu,
                  int32_t& prik, int32_t& naho) {
  if (h == c) {
    spr += h;
  } else if (h < c) {
    // Below the control value, the stock is compared with that value converted to under bark, with
    // 1 allowed for rounding: if the conversion gives 90, stocks of 89 to 91 go to odko and 85
    // goes to dolu.
    if (std::abs(h - CodeListServices().ToUnderBark(c, species)) <= 1) odko += h;
    else dolu += h;
  } else {
    if (std::abs(h - CodeListServices().FromUnderBark(c, species)) <= 1) prik += h;
    else naho += h;
  }
}

}  // namespace

// Earlier contents of sums are discarded, so the result covers this division alone, and a caller
// wanting a larger total has to add up the results.
void BilanceZasob(TOddeleni& division, TBilanceZasob& sums) {
  sums = TBilanceZasob{};
  steps::ForEachSpeciesRow(division, [&](TEtaz&, TDrevina& row) {
    const std::string species = row.GetDR_ZKR();
    // A row whose control values cannot be computed is in none of the sums.
    const std::optional<int32_t> perHa = row.ZnamaKontrolniDR_ZAS_HADleETAZ_PS();
    const std::optional<int32_t> total = row.ZnamaKontrolniDR_ZAS_CEL();
    if (!perHa || !total) return;
    BalanceStock(row.GetDR_ZAS_HA(), *perHa, species, sums.sprHa, sums.odkoHa, sums.doluHa, sums.prikHa, sums.nahoHa);
    BalanceStock(row.GetDR_ZAS_CEL(), *total, species, sums.sprCEL, sums.odkoCEL, sums.doluCEL, sums.prikCEL,
                 sums.nahoCEL);
  });
}

// Builds one line without a line break, the number first and then name=value pairs set off by two
// spaces, as in "101  nahoHa=0  doluHa=12".
std::string BilanceZasobRadek(int32_t odd, const TBilanceZasob& s) {
  std::string line = std::to_string(odd);
  auto add = [&](const char* name, int32_t value) { line += std::string("  ") + name + "=" + std::to_string(value); };
  add("nahoHa", s.nahoHa);
  add("doluHa", s.doluHa);
  add("odkoHa", s.odkoHa);
  add("prikHa", s.prikHa);
  add("sprHa", s.sprHa);
  add("nahoCEL", s.nahoCEL);
  add("doluCEL", s.doluCEL);
  add("odkoCEL", s.odkoCEL);
  add("prikCEL", s.prikCEL);
  add("sprCEL", s.sprCEL);
  return line;
}
