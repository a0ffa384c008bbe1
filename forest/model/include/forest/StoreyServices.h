#pragma once
// What a storey asks of the programs around the forest model:
// - the intervention that the management-set table of the unit's code-list
//   container proposes (the container implements TManagementSetProposals);
// - two operations of the conversion program's upgrade steps, installed by
//   that program as hooks: the extraction code derived from the management
//   set, and whether the management set allows felling under 80 years.
#include <cstdint>
#include <functional>
#include <string>

class TEtaz;
class TOwnerEntity;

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

// Installs the hooks (empty ones: no extraction code, and felling allowed).
void SetStoreyConversionHooks(TStoreyConversionHooks hooks);
const TStoreyConversionHooks& StoreyConversionHooks();
