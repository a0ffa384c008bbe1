// A seeded generator of a large forest unit in memory.
#include <algorithm>
#include <array>
#include <cmath>

#include "forest/PlanHierarchy.h"
#include "rtl/Colors.h"
#include "store/Ovr98Sample.h"

#include "rtl/StringList.h"

namespace {

// A small generator of its own, so the same seed gives the same tree with
// every standard library.
class TUnitRandom {
 public:
  // Unsigned arithmetic wraps on overflow. Xorshift cannot leave a state of 0, so the added
  // constant matters for seed 0, which starts at 0x9E3779B9.
  explicit TUnitRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  // One xorshift step on 32 bits. The shifts and their order fix the whole sequence, so changing
  // either gives another tree for each seed.
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Both ends are included: for Between(1, 4) a Next() of 10 gives 10 % 4 = 2, hence 3. high must
  // not be below low, as high == low - 1 would divide by zero. A draw is used up even when low
  // equals high.
  int Between(int low, int high) { return low + int(Next() % uint32_t(high - low + 1)); }
  // Uses one draw whatever the outcome; 0 is never true and 100 always is.
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  // A number of hundredths from low to high (areas, basal areas).
  double Hundredths(int low, int high) { return Between(low, high) / 100.0; }

 private:
  uint32_t state_;
};

// GenerateSpecies picks from these through a permutation of 0 to 9, so the number of codes and the
// size of that array must change together.
const char* const kSpeciesCodes[] = {"SM", "BO", "MD", "JD", "BK", "DB", "BR", "LP", "JS", "KL"};

// Adds a child and reads it back as the set's current item. The cast is unchecked, so E has to be
// the element type that this set creates.
template <class E, class S>
E* NewChild(S* set, const std::string& designation) {
  set->SetNovyPrvek(designation);
  return static_cast<E*>(set->GetAktualniPrvek());
}

void Colour(TObecnyLesniPrvek& e, const char* property, TColor colour) {
  e.EnsureVlastnosti();
  e.SetUklBarva(property, colour);
}

// Fills one storey with one to four different species whose ZAST shares add up to 100. The two
// flags come from the storey, so felling values appear only on species of a storey that has that
// felling.
void GenerateSpecies(TUnitRandom& r, TEtaz& storey, bool thinning, bool finalCut) {
  const int count = r.Between(1, 4);
  std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // A Fisher-Yates shuffle: taking the first count entries afterwards cannot give the same species
  // twice. It makes nine draws even when one species is wanted.
  for (int i = 9; i > 0; --i) std::swap(order[size_t(i)], order[size_t(r.Between(0, i))]);
  int left = 100;
  for (int i = 0; i < count; ++i) {
    const std::string code = kSpeciesCodes[order[size_t(i)]];
    auto* d = NewChild<TDrevina>(storey.GetDrevinaMN(), code);
    d->SetDR_ZKR(code);
    // A share is a multiple of 5, keeps at least 5 for each species still to come, and the last
    // one takes the rest without a draw. With three species, a draw of 47 gives 45 and leaves 55;
    // a draw of 68 is then cut to 55 - 5 = 50, and the last gets 5.
    const int share = i + 1 == count ? left : std::max(5, std::min(left - 5 * (count - i - 1), r.Between(10, 70)) / 5 * 5);
    d->ZAST = share;
    left -= share;
    d->VYSKA = r.Between(4, 36);
    d->TLOUSTKA = r.Between(6, 60);
    d->BON_A = 2 * r.Between(10, 18);
    d->ZAS_TAB_HA = r.Between(50, 600);
    d->DR_ZAS_HA = r.Between(50, 600);
    d->DR_ZAS_CEL = r.Between(20, 3000);
    d->POCET_KMENU = r.Between(0, 2000);
    d->VYCETNI_ZAKLADNA = r.Hundredths(100, 4500);
    d->GEN_KLAS = r.Chance(70) ? "B" : "A";
    d->VYB_STR = std::to_string(r.Between(0, 3));
    d->DR_PUVOD = std::to_string(r.Between(0, 2));
    d->IMISE = r.Chance(10) ? "01" : std::to_string(r.Between(0, 3));
    d->PROC_SOUS = r.Chance(5) ? r.Between(1, 30) : 0;
    d->DR_KVAL = r.Chance(20) ? "A" : "";
    d->Vi = r.Hundredths(0, 500);
    d->METODA_ZJISTENI_PRIRUSTU = r.Between(0, 2);
    d->DR_CBP = r.Between(2, 15);
    d->ZPZADZAS = std::to_string(r.Between(1, 3));
    d->GEN_PUVOD = r.Chance(10) ? r.Between(1, 9) : 0;
    d->GEN_PUVOD_OBLAST = r.Chance(10) ? "16" : "";
    d->RS_KLON = 0;
    d->POC_JEHL = 0;
    if (thinning) {
      d->N_ProcentoTV = r.Between(5, 25);
      d->DR_TV = r.Between(5, 300);
      d->N_ObjemHaTV = r.Between(5, 80);
      d->ZpZadTV = "1";
    }
    if (finalCut) d->DR_TO = r.Between(10, 500);
    if (r.Chance(30)) Colour(*d, "ZAST", clAqua);
    if (r.Chance(20)) Colour(*d, "DR_ZAS_CEL", clYellow);
    if (r.Chance(10)) {
      auto* p = NewChild<TPoskozeni>(d->GetPoskozeniMN(), std::to_string(r.Between(1, 9)));
      p->SetPOSKOZ_D(r.Between(1, 9));
      p->POSKOZ_R = 10 * r.Between(1, 5);
    }
  }
}

// Gives the group one storey, or two in a quarter of the cases. The areas are taken from
// group.Plocha, which must be set before the call.
void GenerateStoreys(TUnitRandom& r, TPorostniSkupina& group) {
  const int count = r.Chance(25) ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    const std::string code = i == 0 ? "01" : "02";
    auto* e = NewChild<TEtaz>(group.GetEtazMN(), code);
    e->SetETAZ(code);
    e->HS = 10 * r.Between(1, 5) + r.Between(1, 5);
    e->ETAZ_PP = group.Plocha;
    e->ETAZ_PS = group.Plocha;
    // The shares of the storeys add up to 100 in both cases.
    e->PODIL_ET = count == 1 ? 100 : (i == 0 ? 70 : 30);
    e->OBMYTI = 10 * r.Between(8, 14);
    e->OBN_DOBA = 10 * r.Between(2, 4);
    e->POC_OBNOVY = 0;
    e->VEK = i == 0 ? r.Between(5, 140) : r.Between(5, 30);
    e->ZAKM = r.Between(4, 10);
    e->M_Z_ZASOBY = r.Between(1, 3);
    e->KVAL_HS = 0;
    e->Rok_zjisteni_zasoby = 2000 + r.Between(10, 25);
    e->HOSP_TV = r.Chance(20) ? "P" : "";
    e->EtVedle = "";
    // The age is tested before the draw, so a storey outside the range uses up no random number.
    // The two age ranges do not meet, so a storey never has both fellings, and a second storey, at
    // most 30 years old, can only get a thinning.
    const bool thinning = e->VEK >= 20 && e->VEK < 80 && r.Chance(40);
    const bool finalCut = e->VEK >= 90 && r.Chance(60);
    if (thinning) {
      e->TV_P = group.Plocha;
      e->TV_NAL = std::to_string(r.Between(1, 2));
      e->TV_POC = r.Between(1, 2);
    }
    if (finalCut) {
      // Thirty per cent of the group's area, rounded to hundredths and at least 0.01: 2.50 gives
      // 75 / 100 = 0.75.
      e->TO_P = std::max(0.01, std::round(group.Plocha * 30) / 100);
      e->TO_NAL = std::to_string(r.Between(1, 3));
      e->TO_ZPUSOB = "1";
    }
    GenerateSpecies(r, *e, thinning, finalCut);
    if (r.Chance(15)) {
      auto* z = NewChild<TZalesneni>(e->GetZalesneniMN(), "SM");
      z->ZAL_DRUH = "1";
      z->SetZAL_DR("SM");
      // Twenty per cent of the area by the same rounding: 2.50 gives 0.50.
      z->ZAL_P = std::max(0.01, std::round(group.Plocha * 20) / 100);
      z->ZAL_DR_P = 100;
    }
  }
}

// Shared by the three kinds of land without stand groups. numberProperty names the property that
// takes the number, as it differs by kind, and it is set by name because E has no common member
// for it here.
template <class E, class S>
void GenerateLand(TUnitRandom& r, S* set, int number, const char* numberProperty) {
  auto* e = NewChild<E>(set, std::to_string(number));
  e->SetPropValue(numberProperty, std::to_string(number));
  e->SetName(set->PredponaName + " " + std::to_string(number));
  const double area = r.Hundredths(5, 150);
  e->Plocha = area;
  e->Plocha0 = area;
  e->Vymera = area;
  e->KVAL_P = 1;
  e->KU_KOD = 600000 + r.Between(1, 999);
}

}  // namespace

// The special members are defaulted in this source, where PlanHierarchy.h is included, because
// destroying the owned header and divisions needs their complete types.
TGeneratedUnit::TGeneratedUnit() = default;
TGeneratedUnit::~TGeneratedUnit() = default;
TGeneratedUnit::TGeneratedUnit(TGeneratedUnit&&) noexcept = default;
TGeneratedUnit& TGeneratedUnit::operator=(TGeneratedUnit&&) noexcept = default;

// Builds the tree from the top down with one generator, so adding, removing or moving a draw
// changes everything generated after it. With a positive standGroups the unit gets exactly that
// many groups.
TGeneratedUnit GenerateUnit(uint32_t seed, int standGroups) {
  TUnitRandom r(seed);
  TGeneratedUnit unit;
  unit.Header = std::make_unique<TLHC>();
  unit.Header->LHC_KOD = 100;
  unit.Header->LHC_NAZ = "Vzorový celek";
  int groups = 0;
  // Divisions are added until the groups suffice. Each has at least three compartments, with at
  // least one stand and one group in each, so every pass brings the count nearer.
  for (int odd = 1; groups < std::max(1, standGroups); ++odd) {
    unit.Divisions.push_back(std::make_unique<TOddeleni>());
    TOddeleni* division = unit.Divisions.back().get();
    division->SetName(std::to_string(odd));
    division->ODD = odd;
    const int compartments = r.Between(3, 7);
    for (int c = 0; c < compartments && groups < standGroups; ++c) {
      // At most seven compartments are drawn, so the letters run from a to g.
      const std::string dil(1, char('a' + c));
      auto* compartment = NewChild<TDilec>(division->GetDilecMN(), dil);
      compartment->DIL = dil;
      const int stands = r.Between(1, 5);
      for (int s = 1; s <= stands && groups < standGroups; ++s) {
        auto* stand = NewChild<TPorost>(compartment->GetPorostMN(), std::to_string(s));
        stand->POR = std::to_string(s);
        stand->MAJ_KOD = std::to_string(r.Between(1, 40));
        stand->MAJ_DRUH = r.Between(1, 3);
        stand->LES_OBL = "41";
        stand->DRUH_POZ = "10";
        stand->OLH_98n = std::to_string(r.Between(1, 5));
        auto* category = NewChild<TKategorie1>(stand->GetKategorie1MN(), r.Chance(85) ? "10" : "32a");
        // Keeps what follows the last space of the name. Without a space rfind gives npos, and
        // npos + 1 wraps to 0, so the whole name is taken.
        category->KATEGORIE = category->GetName().substr(category->GetName().rfind(' ') + 1);
        if (r.Chance(20)) stand->GetPOR_TEXT()->Add("Porost u cesty, část zamokřená.");
        if (r.Chance(20)) GenerateLand<TBezlesi>(r, stand->GetBezlesiMN(), r.Between(1, 3), "BZL");
        if (r.Chance(5)) GenerateLand<TJinyPozemek>(r, stand->GetJinyPozemekMN(), 1, "JP");
        if (r.Chance(3)) GenerateLand<TOstatni>(r, stand->GetOstatniMN(), 1, "OST");
        const int groupsHere = r.Between(1, 3);
        // The total rises with each group and is tested by all the enclosing loops, so the limit
        // can end the work in the middle of a stand.
        for (int g = 0; g < groupsHere && groups < standGroups; ++g, ++groups) {
          const std::string psk = std::to_string(g + 1) + (r.Chance(80) ? "a" : "b");
          auto* group = NewChild<TPorostniSkupina>(stand->GetPorostniSkupinaMN(), psk);
          group->SetPSK(psk);
          group->Plocha = r.Hundredths(10, 900);
          group->Plocha0 = group->Plocha;
          group->Vymera = group->Plocha;
          group->PRIB_VZD = r.Between(1, 5);
          group->HOSP_TVAR = "V";
          group->HOSP_ZP = 1;
          group->KVAL_P = 1;
          group->KU_KOD = 600000 + r.Between(1, 999);
          if (r.Chance(20)) group->PSK_TEXT = "Skupina s přirozenou obnovou.";
          if (r.Chance(30)) Colour(*group, "PSK", clYellow);
          // Comes after Plocha is set, since the storeys copy it and work out felling areas from
          // it.
          GenerateStoreys(r, *group);
        }
      }
    }
  }
  return unit;
}
