#include "ConsistentUnit.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace unitgen {

namespace {

// Codes of the sample data's code lists and management sets.
const std::vector<TForestType> kForestTypes = {{"3K1", 23}, {"4S1", 45}, {"5S1", 45}, {"4B1", 45}, {"5K1", 43}};
const int32_t kCadastres[] = {699001, 699002, 699003, 699004};  // KATASTRY
const int32_t kOwnerKinds[] = {2, 3, 3, 4, 5, 1};                 // MAJETKY 1 to 6
const char* const kOwnerManagers[] = {"1", "2", "2", "3", "3", "1"};  // their OLH in MAJETKY
const char* const kUnstockedKinds[] = {"RP", "NC", "SK", "LS", "SP", "PE", "OP"};  // Cis_Bezl
const char* const kOtherLandKinds[] = {"ZC", "VP", "HP", "ZP"};                    // Cis_Jine
const char* const kOtherAreaKinds[] = {"1", "2", "3", "4"};                        // Cis_ost
// The species the management sets' rules take (Ravlin.txt of the sample);
// a species row of another is given kStandInSpecies, which the generator
// does not draw (a storey then holds no species twice).
const char* const kManagementSetSpecies[] = {"SM", "JD", "MD", "DG", "BO", "BK", "DB",
                                             "KL", "JL", "LP", "HB", "BR", "JR", "OL"};
constexpr const char* kStandInSpecies = "JL";
// The table stock per hectare a species row starts from where the growth
// tables give none.
constexpr int32_t kTableStock = 400;
// The plan's validity: ten years from 2021.
constexpr const char* kPlanFrom = "1.1.2021";
constexpr const char* kPlanTo = "31.12.2030";

std::string SpeciesOfTheSets(const std::string& code) {
  for (const char* held : kManagementSetSpecies)
    if (code == held) return code;
  return kStandInSpecies;
}

// The species a species row gets: one of the management sets' species, or,
// given a list, the list's species in turn (rows of a storey follow one
// another, so a storey holds no species twice while the list is longer than
// its rows).
class TSpeciesRows {
 public:
  explicit TSpeciesRows(const std::vector<std::string>& all) : all_(all) {}
  std::string Next(const std::string& drawn) {
    if (all_.empty()) return SpeciesOfTheSets(drawn);
    return all_[next_++ % all_.size()];
  }

 private:
  const std::vector<std::string>& all_;
  size_t next_ = 0;
};

std::string TwoDigits(int32_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The stand's storeys get ages of distinct age classes (so that every storey
// name is unique in the stand and matches its age), named by that class. The
// storeys of a group of several are younger than 91 and named by one digit,
// so that the group's name made of theirs ("2/7") fits the three characters
// of the 1998 group column; they are named first.
void NameStoreys(TPorost& stand) {
  std::set<int32_t> used;
  for (bool several : {true, false})
    for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(stand.GetPorostniSkupinaMN())) {
      const std::vector<TEtaz*> storeys = ElementsOf<TEtaz>(g->GetEtazMN());
      if ((storeys.size() > 1) != several) continue;
      const int32_t oldest = several ? 90 : 160;
      for (TEtaz* e : storeys) {
        e->VEK = std::clamp(e->VEK, 10, oldest);
        while (used.count(e->GetVekovyStupen()))
          e->VEK = several ? (e->VEK > 80 ? e->VEK - 70 : e->VEK + 10) : (e->VEK >= 150 ? e->VEK - 137 : e->VEK + 10);
        used.insert(e->GetVekovyStupen());
        e->SetETAZ(several ? std::to_string(e->GetVekovyStupen()) : TwoDigits(e->GetVekovyStupen()));
      }
    }
}

// Stocks from the table stock (computed from the diameter and height as the
// import of the exchange files computes it), the share, the stocking and the
// area; the fellings and thinnings from the stocks.
void Stocks(TEtaz& e, TSpeciesRows& species) {
  for (TDrevina* d : ElementsOf<TDrevina>(e.GetDrevinaMN())) {
    d->SetDR_ZKR(species.Next(rtl::Trim(d->DR_ZKR)));
    d->TLOUSTKA = std::max(d->VYSKA, 6);
    d->VYSKA = d->TLOUSTKA;
    d->BON_A = 26;
    d->ZAS_TAB_HA = kTableStock;
    d->RecomputeTableStock();
    d->ZPZADZAS = "2";
    d->DR_ZAS_CEL = static_cast<int32_t>(std::lround(d->ZAS_TAB_HA * d->ZAST / 100.0 * e.ZAKM / 10.0 * e.ETAZ_PS));
    d->DR_ZAS_HA = e.ETAZ_PS > 0.005 ? static_cast<int32_t>(std::lround(d->DR_ZAS_CEL / e.ETAZ_PS)) : 0;
    if (d->N_ProcentoTV > 0) {
      d->ZpZadTV = "1";
      d->DR_TV = static_cast<int32_t>(std::lround(d->DR_ZAS_CEL * d->N_ProcentoTV / 100.0));
      d->N_ObjemHaTV = static_cast<int32_t>(std::lround(d->DR_ZAS_HA / 100.0 * d->N_ProcentoTV));
    }
    if (e.TO_P > 0.001) d->DR_TO = static_cast<int32_t>(std::lround(d->DR_ZAS_HA * e.TO_P));
    else d->DR_TO = 0;
  }
}

// A final felling large enough that the felled stock of every species,
// rounded to whole cubic metres, stays within a tenth of its stock per
// hectare times the area; a felling of the whole group takes the whole stock.
void FellingOfEverySpecies(TEtaz& e, TPorostniSkupina& g) {
  if (e.TO_P <= 0.001) return;
  constexpr double kSmallestFelledStock = 6;
  double area = e.TO_P;
  for (TDrevina* d : ElementsOf<TDrevina>(e.GetDrevinaMN()))
    if (d->DR_ZAS_HA > 0) area = std::max(area, std::ceil(kSmallestFelledStock / d->DR_ZAS_HA * 100) / 100);
  e.TO_P = std::min(area, std::floor(e.ETAZ_PS * 100) / 100);
  const bool whole = std::fabs(e.TO_P - g.Plocha) < 0.0005;
  for (TDrevina* d : ElementsOf<TDrevina>(e.GetDrevinaMN()))
    d->DR_TO = whole ? d->DR_ZAS_CEL : static_cast<int32_t>(std::lround(d->DR_ZAS_HA * e.TO_P));
}

void Storey(TEtaz& e, TPorostniSkupina& g, int storeys, size_t n, int32_t hs, TSpeciesRows& species) {
  e.HS = hs;
  e.OBMYTI = 110;
  e.OBN_DOBA = 30;
  e.POC_OBNOVY = 0;
  e.HOSP_TV = "";
  e.ETAZ_PS = std::round(g.Plocha * e.PODIL_ET) / 100;
  // The stocking of a single storey is usual; of two, they add up to a usual one.
  e.ZAKM = storeys == 1 ? 7 + static_cast<int32_t>(n % 2) : (e.PODIL_ET >= 50 ? 6 : 3);
  if (e.TV_P > 0.001) {
    e.TV_POC = 1;
    e.TV_NAL = "2";
  }
  if (e.TO_P > 0.001) {
    e.TO_P = std::min(e.TO_P, std::floor(e.ETAZ_PS * 100) / 100);
    e.TO_NAL = "2";
  }
  Stocks(e, species);
  FellingOfEverySpecies(e, g);
  // A minimum share of improving species only where one is due.
  e.MZD = e.VEK > 80 || e.TO_P > 0.004 ? 0 : -1;
  if (e.TO_P > 0.001 && e.GetZalesneniMN()->GetPocetPrvku() == 0) {
    e.GetZalesneniMN()->SetNovyPrvek("SM");
    auto* z = static_cast<TZalesneni*>(e.GetZalesneniMN()->GetAktualniPrvek());
    z->SetZAL_DR("SM");
    z->ZAL_DR_P = 100;
  }
  // Planting: after a final felling of its area, else an underplanting of
  // a young storey or a reconstruction of an old one.
  for (TZalesneni* z : ElementsOf<TZalesneni>(e.GetZalesneniMN())) {
    z->SetZAL_DR(SpeciesOfTheSets(rtl::Trim(z->ZAL_DR)));
    if (e.TO_P > 0.001) {
      z->ZAL_DRUH = "3";
      z->ZAL_P = e.TO_P;
    } else if (e.VEK <= 24) {
      z->ZAL_DRUH = "2";
      z->ZAL_P = std::max(0.0, std::floor((e.ETAZ_PS - 0.02) * 100) / 100);
    } else if (e.VEK > 60) {
      z->ZAL_DRUH = "5";
    } else {
      e.GetZalesneniMN()->FreeElement(z);
    }
  }
}

// The stand's areas outside its groups get numbers of their own (P0110 and
// the checks against it tell them apart by number): the other land and the
// other areas follow the unstocked land's numbers.
template <class E>
void NumberAfter(TLesniMnozina* set, const char* numberProperty, int32_t& last) {
  for (E* e : ElementsOf<E>(set)) {
    e->SetPropValue(numberProperty, std::to_string(++last));
    e->SetName(set->PredponaName + " " + std::to_string(last));
  }
}

void NumberLands(TPorost& stand) {
  int32_t last = 0;
  for (TBezlesi* b : ElementsOf<TBezlesi>(stand.GetBezlesiMN())) last = std::max(last, b->BZL);
  NumberAfter<TJinyPozemek>(stand.GetJinyPozemekMN(), "JP", last);
  NumberAfter<TOstatni>(stand.GetOstatniMN(), "OST", last);
}

template <class E>
void Land(E& e, const char* kind, size_t n) {
  e.KU_KOD = kCadastres[n % std::size(kCadastres)];
  e.SetLES_URAD_Z_KU_KOD(e.KU_KOD);
  e.VYUZITI = kind;
  e.LT = kForestTypes[n % std::size(kForestTypes)].LT;
  e.SLT = e.LT.substr(0, 2);
  e.PLT = e.LT;
}

}  // namespace

const std::vector<TForestType>& ForestTypes() { return kForestTypes; }

void MakeConsistent(TGeneratedUnit& unit, const std::vector<std::string>& species) {
  TSpeciesRows speciesRows(species);
  unit.Header->LHP_OD = kPlanFrom;
  unit.Header->LHP_DO = kPlanTo;
  size_t n = 0;
  for (auto& division : unit.Divisions) {
    char compartment = 'A';
    for (TDilec* d : ElementsOf<TDilec>(division->GetDilecMN())) {
      if (compartment == 'I' || compartment == 'Q') ++compartment;
      d->DIL = std::string(1, compartment++);
      char letter = 'a';
      for (TPorost* p : ElementsOf<TPorost>(d->GetPorostMN())) {
        ++n;
        if (letter == 'i' || letter == 'q') ++letter;
        p->POR = std::string(1, letter++);
        const size_t owner = n % std::size(kOwnerKinds);
        p->MAJ_KOD = std::to_string(owner + 1);
        p->MAJ_DRUH = kOwnerKinds[owner];
        p->OLH_98n = kOwnerManagers[owner];
        p->SDR_POR = "P";
        for (TKategorie1* k : ElementsOf<TKategorie1>(p->GetKategorie1MN())) k->KATEGORIE = "10";
        for (int level = 1; level <= 2; ++level) {
          p->GetOrg_UrovenMN()->SetNovyPrvek(std::to_string(level));
          p->GetOrg_UrovenMN()->Current()->ORG_UROVEN = 1 + static_cast<int32_t>(n % 2);
        }
        NumberLands(*p);
        size_t land = 0;
        for (TBezlesi* b : ElementsOf<TBezlesi>(p->GetBezlesiMN())) Land(*b, kUnstockedKinds[(n + land++) % 7], n);
        for (TJinyPozemek* j : ElementsOf<TJinyPozemek>(p->GetJinyPozemekMN())) Land(*j, kOtherLandKinds[n % 4], n);
        for (TOstatni* o : ElementsOf<TOstatni>(p->GetOstatniMN())) Land(*o, kOtherAreaKinds[n % 4], n);
        NameStoreys(*p);
        for (TPorostniSkupina* g : ElementsOf<TPorostniSkupina>(p->GetPorostniSkupinaMN())) {
          g->KU_KOD = kCadastres[n % std::size(kCadastres)];
          g->SetLES_URAD_Z_KU_KOD(g->KU_KOD);
          g->DAN = "A";
          const TForestType& type = kForestTypes[n % std::size(kForestTypes)];
          g->LT = type.LT;
          g->SLT = g->LT.substr(0, 2);
          g->PLT = g->LT;
          const std::vector<TEtaz*> storeys = ElementsOf<TEtaz>(g->GetEtazMN());
          for (TEtaz* e : storeys) Storey(*e, *g, static_cast<int>(storeys.size()), n, type.HS, speciesRows);
          g->ComputeETAZ_PP();
          // Named by its storeys, the higher class first (the 1998 tables
          // give a group's storeys back in the order of their codes).
          std::vector<std::string> codes;
          for (TEtaz* e : storeys) codes.push_back(RemoveSpaces(e->ETAZ));
          std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
            return a.size() != b.size() ? a.size() > b.size() : a > b;
          });
          std::string name;
          for (const std::string& c : codes) name += (name.empty() ? "" : "/") + c;
          if (!name.empty()) g->SetPSK(name);
        }
      }
    }
  }
}

}  // namespace unitgen
