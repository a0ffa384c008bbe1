#pragma once
// The mensuration functions of the code lists answered with fixed values, a
// thinning model, and a small plan (unit, division, compartment, stand, stand
// group) with storeys and species rows, for the species-row and mensuration
// tests.
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "CodeListDouble.h"
#include "PlanTestSupport.h"
#include "forest/Mensuration.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "forest/PropertyDescriptors.h"
#include "rtl/System.h"
#include "rtl/TestSupport.h"

// Species groups: SM 0, BO 1, JD 2, MD 3, DB 4, BK 5, BR 7; KOS 13, a group
// without equations (every table value a computed 0); any other 14.
// The bark factors and the site-class conversions follow the code lists'
// rules; the growth tables give one fixed row per species.
class TMensurationDouble : public TCodeListDouble {
 public:
  struct TTableRow {
    double volUnder = 0, volOver = 0, stockOver = 0, basal = 0;
  };

  TMensurationDouble() {
    conifers = {"SM", "BO", "JD", "MD", "KOS"};
    rows["SM"] = {0.5, 0.55, 400.4, 40};
    rows["BK"] = {0.4, 0.46, 300, 30};
    rows["DB"] = {0.8, 0.9, 250, 25};
  }

  int32_t GetSpeciesGroup(const std::string& a) override {
    static const std::map<std::string, int32_t> kGroups{{"SM", 0}, {"BO", 1}, {"JD", 2}, {"MD", 3}, {"DB", 4},
                                                        {"BK", 5}, {"BR", 7}, {"KOS", 13}};
    auto it = kGroups.find(a);
    return it == kGroups.end() ? 14 : it->second;
  }
  int32_t ToUnderBark(int32_t v, const std::string& a) override {
    return static_cast<int32_t>(std::nearbyintl(v * Factor(a)));
  }
  int32_t FromUnderBark(int32_t v, const std::string& a) override {
    return static_cast<int32_t>(std::nearbyintl(v / Factor(a)));
  }
  double ToUnderBarkReal(const std::string& a, double v) override { return static_cast<double>(v * Factor(a)); }
  // The reference height 40 for every group.
  double BonAFromBonRVyhl(int32_t group, double r) override { return group >= 13 ? 0 : 40 - 2 * r; }
  double BonRVyhlFromBonA(int32_t, double a) override { return std::min(9.0, std::max(1.0, (40 - a) / 2)); }
  std::optional<int32_t> FindBonAForVekVyska(const std::string&, int32_t, int32_t height, double& diff) override {
    diff = height == 20 ? 1 : 3;
    return 28;
  }
  TTreeVolumesKnown CalcTreeVolumes(const std::string& a, double& volUnder, double& volOver, double, double,
                                    double& stockUnder, double& stockOver) override {
    if (throwOnVolumes) throw std::runtime_error("volumes");
    const TTableRow row = Row(a);
    volUnder = row.volUnder;
    volOver = row.volOver;
    stockUnder = 0;
    stockOver = row.stockOver;
    return {};
  }
  std::optional<double> CalcTableBasalArea(const std::string& a, double, double) override { return Row(a).basal; }
  void RustTabIncrements(db::TDataSet*, const std::string&, int32_t, int32_t& cpp, int32_t& pmp, int32_t& bezny,
                         bool underBark, int32_t, int32_t) override {
    cpp = 8;
    pmp = 6;
    bezny = underBark ? 9 : 10;
  }

  TTableRow Row(const std::string& a) {
    auto it = rows.find(a);
    return it == rows.end() ? TTableRow{} : it->second;
  }

  std::map<std::string, TTableRow> rows;
  bool throwOnVolumes = false;

 private:
  long double Factor(const std::string& a) { return conifers.count(a) ? 0.90909L : 0.86956L; }
};

// Thinning percentages by species (the model's answer for the others is 10).
class TThinningDouble : public TThinningModel {
 public:
  TThinningDouble() { SetThinningModel(this); }
  ~TThinningDouble() override { SetThinningModel(nullptr); }
  int32_t ComputeN_ProcentoTV(const std::string& abbreviation, int32_t, int32_t, bool, char site, int32_t, int32_t,
                              int32_t) override {
    lastSite = site;
    return abbreviation == "BK" ? 20 : 10;
  }
  char lastSite = 0;
};

// A unit down to one stand group of area 2 ha.
struct TMensurationPlan {
  std::unique_ptr<TLHC> lhc{new TLHC};
  TOddeleni* odd = nullptr;
  TPorost* por = nullptr;
  TPorostniSkupina* grp = nullptr;
  TMensurationDouble lists;
  TThinningDouble thinning;
  char separator = rtl::DecimalSeparator();

  TMensurationPlan() {
    rtl::SetDecimalSeparator('.');
    RegisterForestBaseClasses();
    RegisterPlanClasses();
    ResetModelSwitches();
    odd = Add<TOddeleni>(lhc->GetOddeleniMN(), "12");
    odd->ODD = 12;
    auto* dil = Add<TDilec>(odd->GetDilecMN(), "1");
    dil->DIL = "1";
    por = Add<TPorost>(dil->GetPorostMN(), "a");
    por->POR = "a";
    grp = NewGroup("1", 2.0);
  }
  ~TMensurationPlan() {
    ResetModelSwitches();
    rtl::SetDecimalSeparator(separator);
  }

  // Code lists for the unit, with a species list: DB number 30 (volume group 4), SM 5 (group 1).
  void AddSpeciesList() {
    lhc->SetNextElement(new tciselnik);
    lists.AddTable("tb_DrevCis", {"CKOD", "NKOD", "POPIS_CS", "POP_NEMEC", "KOD_NEM", "Cislo_SLHP"},
                   {{"DB", "30", "dub", "Eiche", "EI", "7"}, {"SM", " 5", "smrk", "Fichte", "", "1"},
                    {"XY", "1a", "", "", "", ""}});
  }
  TPorostniSkupina* NewGroup(const std::string& psk, double area) {
    auto* g = Add<TPorostniSkupina>(por->GetPorostniSkupinaMN(), psk);
    g->SetPSK(psk);
    g->Plocha = area;
    return g;
  }
  TEtaz* Storey(TPorostniSkupina* g, double ps = 2.0, int32_t zakm = 10, int32_t vek = 50) {
    auto* e = Add<TEtaz>(g->GetEtazMN(), std::to_string(g->GetEtazMN()->GetPocetPrvku() + 1));
    e->ETAZ = "0";
    e->ETAZ_PS = ps;
    e->ETAZ_PP = ps;
    e->ZAKM = zakm;
    e->VEK = vek;
    return e;
  }
  TDrevina* Species(TEtaz* e, const std::string& code, int32_t zast, int32_t d = 30, int32_t h = 25) {
    auto* r = Add<TDrevina>(e->GetDrevinaMN(), std::to_string(e->GetDrevinaMN()->GetPocetPrvku() + 1));
    r->SetDR_ZKR(code);
    r->ZAST = zast;
    r->TLOUSTKA = d;
    r->VYSKA = h;
    return r;
  }
};
