#pragma once
// The catalogue of the checks: for every check number its check box (the
// component name and the caption as designed; the program shows the number
// and a point in front), the form that holds the box, the levels of the plan
// at which its rule runs and the family of rules it belongs to. The check
// boxes of both forms are built from this table.
#include <cstdint>
#include <span>

// The form that holds a check's box: the main form TSPX_Kont, or the form of
// the state forest enterprise's checks TSPXKoDAZ ("Kontroly LČR").
enum class TFormularKontroly { Hlavni, LCR };

// The levels at which a check's rule runs (a bit each).
enum : uint32_t {
  kOddeleni = 1u << 0,
  kDilec = 1u << 1,
  kPorost = 1u << 2,
  kOstatni = 1u << 3,
  kJinyPozemek = 1u << 4,
  kBezlesi = 1u << 5,
  kKategorie = 1u << 6,
  kSkupina = 1u << 7,
  kEtaz = 1u << 8,
  kDrevina = 1u << 9,
  kPoskozeni = 1u << 10,
  kZalesneni = 1u << 11,
  kP0110Porostu = 1u << 12,     // a P0110 row matched to a stand
  kP0110Plochy = 1u << 13,      // to a stand group or one of the non-stocked areas
  kP0110Neporostni = 1u << 14,  // to an unstocked land, other land or other area
  kPoOddelenich = 1u << 15,     // once, after all divisions
};

// The families of rules: what the rules of one family look at.
enum class TRodinaKontrol {
  Ciselniky,          // coded fields against the code lists
  DilceAPorosty,      // designations, categories and protection of compartments and stands
  SkupinyAPlochy,     // areas, texts and designations of groups and non-stocked areas
  EtazeOznaceni,      // storeys: code, index, age, stocking, management set
  EtazeZasahy,        // storeys: fellings and tending
  EtazeZalesneni,     // storeys: afforestation and target species
  DrevinyAPoskozeni,  // species rows and damage rows
  P0110,              // against the GIS area table P0110
  Beh,                // the run's own checks (the GIS felling table, divisions of P0110)
};

struct TKontrolaKatalogu {
  int Cislo;
  const char* Komponenta;  // the check box's component name
  const char* Popis;       // its caption as designed
  TFormularKontroly Formular;
  uint32_t Urovne;
  TRodinaKontrol Rodina;
};

// The 138 checks in the order of their numbers (1 to 140 without 61 and 99).
std::span<const TKontrolaKatalogu> KatalogKontrol();
// The check of a number; nullptr for a number without a check.
const TKontrolaKatalogu* KontrolaCislo(int cislo);
// The boxes of the enterprise form in the order the form holds them.
std::span<const int> PoradiBoxuLCR();
