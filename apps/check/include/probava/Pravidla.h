#pragma once
// The rules of the checks and the order in which the walk of a division calls
// them. A rule is registered under its check number and the level of the plan
// at which it runs; the walk makes each element of that level current and
// calls the level's rules in its fixed order. A rule tests its own number in
// the set first and does nothing when it is absent, works on the current
// elements of the division, and writes its findings through ZapisChybu.
// Families of rules register their bodies here without touching the walk.
#include <functional>
#include <span>
#include <vector>

#include "probava/NastaveniKontrol.h"

namespace db {
class TDataSet;
}
class TOddeleni;

// The levels of the walk at which rules run.
enum class TUrovenPravidla {
  Dilec,        // each compartment
  Porost,       // each stand
  Ostatni,      // each other area of the stand
  JinyPozemek,  // each other land of the stand
  Bezlesi,      // each unstocked land of the stand
  Kategorie,    // each forest category of the stand
  Skupina,      // each stand group
  Etaz,         // each storey of the group
  Drevina,      // each species row of the storey
  DrevinaChranena,  // each species row, inside the protected block (65, 66, 94, 95)
  Poskozeni,    // each damage row of the species
  Zalesneni,    // each planting row of the storey
};
inline constexpr int kPocetUrovniPravidel = 12;

using TTeloPravidla = std::function<void(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni)>;

// The check numbers of a level in the order the walk calls them. A rule that
// serves several numbers (68, 69 and 98) has the place of its first number.
std::span<const int> PoradiPravidel(TUrovenPravidla uroven);

// Registers (or with an empty body removes) the rule of a number at a level;
// a number that the level's order does not hold is refused with an exception.
// `cisla` are the numbers the rule serves (its own number when empty): the
// walk calls it only when one of them is in the set.
void RegistrujPravidlo(TUrovenPravidla uroven, int cislo, TTeloPravidla telo, std::vector<int> cisla = {});

// A registered rule, as the walk keeps it.
struct TPravidlo {
  int Cislo = 0;
  std::vector<int> Cisla;
  TTeloPravidla Telo;
  bool Zapnuto(const TNastaveniKontrol& nastaveni) const {
    for (int c : Cisla)
      if (nastaveni.Obsahuje(c)) return true;
    return false;
  }
};

// The registered rules of a level, in the walk's order.
const std::vector<TPravidlo>& PravidlaUrovne(TUrovenPravidla uroven);
// The registered rule of a number at a level; nullptr when none.
const TPravidlo* NajdiPravidlo(TUrovenPravidla uroven, int cislo);
