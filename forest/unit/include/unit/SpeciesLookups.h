#pragma once
// The fixed table of the 82 tree-species abbreviations of the thinning model,
// their species groups and admixture classes, and the thinning model itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "forest/Mensuration.h"

// Normalises an abbreviation in place: only its first three characters count;
// blanks are removed, a..z become upper case and a two-letter result gets a
// trailing blank. A shorter result shows "Chybné zadání dřeviny" and stays.
void NormaliseSpeciesCode(std::string& code);

// Position 1..82 of the normalised code in the species table; 83 when missing.
// The lookups normalise silently (no message) and allocate nothing.
int32_t SpeciesIndex(std::string_view code);
// Species group 0..13 of the normalised code; 14 when missing.
int32_t SpeciesGroup(std::string_view code);

// The species table under the names of the division steps and the
// management-set routines. NormalizeDrevinaZkratka takes characters in
// order, skipping blanks and upper-casing a..z, until three are taken; a
// two-character result gets a trailing blank, a shorter one shows "Chybné
// zadání dřeviny" (and is kept). The lookups normalise the first three
// characters so, message included, and give the position 1..82 (83 when
// missing) and the species group 0..13 (14 when missing).
void NormalizeDrevinaZkratka(std::string& zkratka);
int32_t IndexOfDrevinaZkratka(std::string_view zkratka);
int32_t DrevinaSkupinaZTabulky(std::string_view zkratka);

// How a small share of a species changes its thinning percentage.
enum class TAdmixtureClass { DividedByThree, Halved, Doubled, Unchanged };
TAdmixtureClass AdmixtureClass(std::string_view code);

// The thinning model table: row 1..5, stocking up to 10 (0 below 7), decade
// index 1.. (1 stands for 20 years; above 9 counts as 9).
int32_t ThinningModelPercent(int32_t row, int32_t stocking, int32_t decade);

// The named arguments of the thinning percentage of a species row.
struct TThinningArgs {
  std::string_view Species;   // abbreviation (DR_ZKR)
  int32_t Stocking = 0;       // tenths of full stocking (ZAKM)
  int32_t Age = 0;            // VEK
  int32_t Share = 0;          // the species' own share (ZAST)
  int32_t OtherShare = 0;     // 100 - ZAST
  int32_t BonA = 0;           // absolute site index
  char TypeLetter = ' ';      // second character of the forest type, or a blank
  bool SpareAdmixtures = false;
};

// The proposed thinning percentage; 99 for species without a model row.
int32_t ComputeN_ProcentoTV(const TThinningArgs& args);

// The forest model's thinning-model interface over ComputeN_ProcentoTV.
class TUnitThinningModel : public TThinningModel {
 public:
  int32_t ComputeN_ProcentoTV(const std::string& abbreviation, int32_t zakm, int32_t vek,
                              bool sparePreciousAdmixtures, char siteLetter, int32_t bonA,
                              int32_t restShare, int32_t zast) override;
};

// Installs the one thinning model of the program into the forest model.
void InstallUnitThinningModel();
