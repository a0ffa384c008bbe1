#pragma once
// What Probava's tests and its benchmark share, without the test framework:
// the data directory of a check run (code lists and management sets a run
// loads), a generated unit saved into it, and P0110.dbf written from a unit
// or from given rows.
#include <memory>
#include <string>
#include <vector>

#include "Ovr98Fixture.h"

struct TGeneratedUnit;
class TSPX_Kont;
class TSpx_Chyby;
class TSPXKoDAZ;
class TQuickReport1;

namespace probava::test {

// The tables of the 1998 layout, the document code list and the model files
// of the management sets that every run loads.
void PripravAdresar(const store::test::Ovr98Fixture& fx);
// Replaces the code lists and the management sets of the data directory by
// the sample's (the folder of the built sample data).
void VzorovaData(const store::test::Ovr98Fixture& fx, const std::string& sample);
// Saves up to `divisions` divisions of the unit (all when negative) into
// the data directory; the numbers of those saved.
std::vector<int> UlozJednotku(TGeneratedUnit& unit, int divisions = -1);

// P0110.dbf in a folder with the named columns: a name ending in "#" is a
// number column (4 decimals), any other a text column of 20 characters; each
// row gives the values in the columns' order as text.
void ZapisP0110(const std::string& folder, const std::vector<std::string>& columns,
                const std::vector<std::vector<std::string>>& rows);
// The same for a GIS table of another name.
void ZapisTabulkuGis(const std::string& folder, const std::string& name, const std::vector<std::string>& columns,
                     const std::vector<std::vector<std::string>>& rows);
// The P0110 rows of a unit: one row per stand group, unstocked land, other
// land and other area, with its areas, cadastre, parcel group, zone, owner
// numbers, quality, potential owner, use and kind, and the stand's owner.
struct TP0110Jednotky {
  std::vector<std::string> Sloupce;
  std::vector<std::vector<std::string>> Radky;
  // Per row: the first five columns of the error table for a finding about
  // the row's element ("Odd|Dil|Por|Skup||" for a group, "Odd|Dil|Por|||" else).
  std::vector<std::string> Prvky;
  // Per row: its element's kind ('S' group, 'B' unstocked land, 'J' other land, 'O' other area).
  std::vector<char> Druhy;
  // The column's index.
  size_t Sloupec(const std::string& name) const;
};
TP0110Jednotky P0110Jednotky(TGeneratedUnit& unit);
// P0110.dbf of a unit; the number of rows.
size_t ZapisP0110Jednotky(const std::string& folder, TGeneratedUnit& unit);

// P0135.dbf of a unit: a final felling (KOD_SRF 1, 100 %) for every stand
// group whose storeys plan one, of their area, then the rows `dalsi` (all
// columns but CISLO, which follows the rows' order); the number of rows.
size_t ZapisP0135Jednotky(const std::string& folder, TGeneratedUnit& unit,
                          const std::vector<std::vector<std::string>>& dalsi = {});

// The program's forms, made in the program's order over the data directory
// of rdz.ini, the main form shown; freed in the reverse order.
struct TFormyProbavy {
  TFormyProbavy();
  ~TFormyProbavy();
  void Vytvor();
  void Uvolni();
  std::unique_ptr<TQuickReport1> sestava;
  std::unique_ptr<TSPX_Kont> kont;
  std::unique_ptr<TSpx_Chyby> chyby;
  std::unique_ptr<TSPXKoDAZ> kodaz;
};

}  // namespace probava::test
