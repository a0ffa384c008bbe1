// Species order, colour and afforestation steps.
#include <string>

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

using steps::Items;

// The row order within the storey is the one thing changed here; no flags move, unlike in
// SeradDrevinyDleZast.
void SeradZalesneniDlePodilu(TEtaz& storey) { storey.GetZalesneniMN()->SortByIntegerProperty("ZAL_DR_P", false); }

// Leaves the two flags on the first row of the new order only. Each row's flags are collected and
// then cleared, so a flag set on the third row moves to the first, and one that no row had stays
// false.
void SeradDrevinyDleZast(TEtaz& storey) {
  TDrevinaMN* rows = storey.GetDrevinaMN();
  rows->SortByIntegerProperty("ZAST", false);
  bool hadTO = false, hadTV = false;
  std::vector<TDrevina*> ordered = Items<TDrevina>(rows);
  for (TDrevina* row : ordered) {
    hadTO = hadTO || row->JedinaProTO_P;
    hadTV = hadTV || row->JedinaProTV_P;
    row->JedinaProTO_P = false;
    row->JedinaProTV_P = false;
  }
  if (ordered.empty()) return;
  ordered.front()->JedinaProTO_P = hadTO;
  ordered.front()->JedinaProTV_P = hadTV;
}

void SrovnejDreviny(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    const double before = storey.TO_P;
    SeradDrevinyDleZast(storey);
    // TO_P was read before the reorder; a change visible at two decimals is reported, while a
    // smaller one passes silently.
    if (!SameFloat(2, storey.TO_P, before)) rtl::ShowMessage(storey.GetCeleOznaceni() + " fakt se to mění");
  });
}

void SrovnejZalesneni(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) { SeradZalesneniDlePodilu(storey); });
}

namespace {

struct TStockColouring {
  int32_t method;       // M_Z_ZASOBY
  const char* mode;     // ZPZADZAS
  const char* entered;  // the cell coloured as entered
};

constexpr TStockColouring kStockColourings[] = {
    {1, "2", "DR_ZAS_CEL"}, {2, "1", "DR_ZAS_HA"}, {3, "4", "VYCETNI_ZAKLADNA"}, {5, "3", "POCET_KMENU"}};

// ZAST is no entry's entered cell, so a matched row has it coloured as computed.
constexpr const char* kStockColourCells[] = {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "VYCETNI_ZAKLADNA", "POCET_KMENU"};

}  // namespace

// The first table entry whose method equals M_Z_ZASOBY decides the row; a method not in the table,
// such as 4, leaves it untouched. Method 3 sets ZPZADZAS to "4", colours VYCETNI_ZAKLADNA as
// entered and the other four cells as computed.
void DoplnBarvyDleMZZasoby(TOddeleni& division) {
  steps::ForEachSpeciesRow(division, [](TEtaz& storey, TDrevina& row) {
    for (const TStockColouring& c : kStockColourings) {
      if (c.method != storey.M_Z_ZASOBY) continue;
      row.ZPZADZAS = c.mode;
      for (const char* cell : kStockColourCells)
        row.SetUklBarva(cell, std::string(cell) == c.entered ? steps::kColourEntered : steps::kColourComputed);
      return;
    }
  });
}

void SetColoursFromZpZad(TOddeleni& division, bool& flag) { division.SetColoursFromZpZad(flag); }

void DoplnHolDoZal(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    // Only a storey of age zero without a species row qualifies; a single row is enough to leave
    // its ZAL_P as it was.
    if (storey.VEK == 0 && storey.GetDrevinaMN()->GetPocetPrvku() == 0) storey.SetZAL_P(storey.ETAZ_PP);
  });
}

void DoplnTODoZal(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    const std::string kind = storey.GetZAL_DRUH();
    if (kind == "3" || kind == "4") storey.SetZAL_P(storey.TO_P);
  });
}
