#pragma once
// The walk of one division: the division against the GIS tables P0110
// (check 72) and P0135 (check 103), then each compartment, stand, area
// element, category, stand group, storey, species row, damage row and
// planting row made current in turn, with the rules of its level (Pravidla.h)
// called in their fixed order. An element that cannot be made current gives
// a row of check 999 and its subtree is skipped. Also check 116, the
// divisions of P0110 that the data lack, which the run makes after the loop.
#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <string>
#include <string_view>

#include "probava/NastaveniKontrol.h"

namespace db {
class TDataSet;
}
class TOddeleni;
class TLuvenaTabulky;

// The state of a check run that the walk and the rules share.
struct TStavKontrol {
  // True until the first division has been found in P0110, and for the first
  // division of the run in P0135: the lookups then ask for the table.
  bool PrvniHledaniP0110 = true;
  bool PrvniHledaniP0135 = true;
  // Set by "Přerušení kontrol"; the run tests it before each division.
  bool PrerusitKontroly = false;
  // The GIS reader of the division being walked (nullptr outside a walk).
  TLuvenaTabulky* LuvenaNacti = nullptr;
  // The checks whose code list could not be opened in this run (reported once).
  TNastaveniKontrol BezCiselniku;
  // The verdicts of the code lists on the values tested in this run, by
  // check number and value (the lists do not change during a run); a value
  // is looked up without a copy of its text.
  struct TRovnostKodu {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.first == b.first && std::string_view(a.second) == std::string_view(b.second);
    }
  };
  struct THashKodu {
    using is_transparent = void;
    template <class A>
    size_t operator()(const A& a) const {
      return std::hash<std::string_view>()(std::string_view(a.second)) * 31 + size_t(a.first);
    }
  };
  std::unordered_map<std::pair<int, std::string>, bool, THashKodu, TRovnostKodu> KodyVCiselniku;
  // The checks and species groups whose rows a check could not judge in
  // this run (the control value's coefficient set is unknown), each told once.
  std::set<std::pair<int, int32_t>> NeposouzeneSkupiny;
  // Forgets the verdicts and what was told (a new run); copies kept of the
  // verdicts go when GeneraceKodu moves on.
  void ZapomenKody() {
    KodyVCiselniku.clear();
    NeposouzeneSkupiny.clear();
    ++GeneraceKodu;
  }
  uint64_t GeneraceKodu = 0;
  // Lets queued messages run (the break button and the check boxes respond).
  std::function<void()> ZpracujZpravy;
};
TStavKontrol& StavKontrol();

// What the rows of P0110 of a found division are compared with: the checks
// of the P0110 rows register it; without it a found division checks nothing more.
using TOvladacP0110 =
    std::function<void(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni,
                       TLuvenaTabulky& luvena)>;
void SetOvladacP0110(TOvladacP0110 ovladac);

void KontrolujOddeleni(TOddeleni& oddeleni, db::TDataSet& tabulka, const TNastaveniKontrol& nastaveni);

// Check 103: the final fellings of P0135 (the query of the division's rows)
// filed into the stand groups, a row for each row whose group the division
// lacks; then the groups' planned fellings compared with them.
void NactiP0135DoSkupin(TOddeleni& oddeleni, db::TDataSet& tabulka, db::TDataSet& p0135);
void KontrolaTezbyP0135(TOddeleni& oddeleni, db::TDataSet& tabulka);

// Check 116: each division of the P0110 table at CestaLuveny()'s folder that
// the division table `oddeleni` (column ODD) lacks, compared without blanks,
// gives a row. A P0110 that cannot be opened gives one row saying that the
// check did not run.
void KontrolaOddeleniP0110(db::TDataSet& tabulka, db::TDataSet& oddeleni);
