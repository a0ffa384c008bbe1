#pragma once
// What a storey asks of the programs around the forest model:
// - the intervention that the management-set table of the unit's code-list
//   container proposes (the container implements TManagementSetProposals);
// - two operations of the conversion program's upgrade steps: the extraction
//   code derived from the management set, and whether the management set
//   allows felling under 80 years. Their own bodies read the management-set
//   list of the unit's code-list container (StoreyManagementSets.cpp); a
//   program or a test may install other bodies as hooks.
#include <cstdint>
#include <functional>
#include <string>

class TEtaz;
class TOwnerEntity;
class TElement;

class TManagementSetProposals {
 public:
  virtual ~TManagementSetProposals() = default;
  // The proposed intervention for a management set and an age; "neni soubor"
  // when the management set is missing.
  virtual std::string GetZasahDlePHS(int32_t hs, int32_t vek) = 0;
};

// The proposals of a code-list container; nullptr without one.
TManagementSetProposals* ManagementSetProposals(TOwnerEntity* ciselNerion);

struct TStoreyConversionHooks {
  // The extraction code of the storey from its management set.
  std::function<std::string(TEtaz&)> ODVOZ_TEZzHS;
  // Makes the storey's management set current in the unit's list; false
  // only when that set forbids felling under 80 years.
  std::function<bool(TEtaz&)> CheckHSInCiselnik;
};

// Installs the hooks; an empty hook stands for the storey's own body.
void SetStoreyConversionHooks(TStoreyConversionHooks hooks);
const TStoreyConversionHooks& StoreyConversionHooks();

// The row of the storey's HS (CISLO_HS) in the management-set list of the
// unit's code-list container, made the list's current element (none when
// the HS has no row); nullptr without a row or a list.
TElement* ManagementSetRowOfHS(TEtaz& storey);
