#pragma once
// Reading a forest unit from the SQL schema of the plan into the plan tree:
// the unit header from LHC, divisions from the consecutive stand rows of the
// window's stand query, each stand with its categories, stand groups,
// storeys, species rows, damage and afforestation rows, unstocked and other
// land. All queries are the unit-list window's own and run inside the
// transaction that opening the unit list started. Errors of the engine are
// not caught.
#include <cstdint>
#include <string>

class TLHC;
class TOddeleni;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TFU_DTB_LES;
class TStatusControl;

namespace db {
class TQuery;
}

// What every level's query condition starts with, and the progress box.
struct TSqlReadKey {
  int32_t LhcKod = 0, LhcKodId = 0;
  TStatusControl* Progress = nullptr;
  // Set by the levels on the way down.
  int32_t Odd = 0, OddId = 0;
  std::string Dil, Por, Psk, Etaz;
};

// The first LHC row of the key into the unit; a key without a row leaves
// zeros and empty texts.
void LoadLHCFromDatabase(TLHC* unit, db::TQuery& query, int32_t lhcKod, int32_t lhcKodId);
// A new division from the rows of the window's QuPorost, which stands on the
// division's first row: the consecutive rows of one ODD and ODD_ID. The
// query is left on the next division's first row or at its end. The caller
// owns the division.
TOddeleni* LoadOddeleniFromDatabase(TFU_DTB_LES& form, TStatusControl* progress, int32_t lhcKodId, int32_t lhcKod);
// QuPorost on the stands of one division number ("order by ODD, ODD_ID, DIL,
// POR"), then LoadOddeleniFromDatabase.
TOddeleni* SelectStandsOfDivision(int32_t lhcKod, int32_t lhcKodId, int32_t odd, TStatusControl* progress,
                                  TFU_DTB_LES& form);
// QuPorost on every stand of the unit in division order.
void SelectStandsOfUnit(int32_t lhcKod, int32_t lhcKodId, TFU_DTB_LES& form);

void LoadPorostFromDatabase(TPorost* stand, TFU_DTB_LES& form, TSqlReadKey key);
void LoadPorostSkupFromDatabase(TPorostniSkupina* group, TFU_DTB_LES& form, TSqlReadKey key);
void LoadEtazFromDatabase(TEtaz* storey, TFU_DTB_LES& form, TSqlReadKey key);
void LoadDrevinaFromDatabase(TDrevina* row, TFU_DTB_LES& form, TSqlReadKey key);
