// Management-set and MZD steps.
#include <exception>
#include <string>

#include "forest/StoreyServices.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "steps/DivisionSteps.h"
#include "steps/StepWalk.h"

namespace {

// A missing row reads as 0, so a storey without one has its earlier values overwritten with 0
// rather than kept.
int32_t RowNumber(TElement* row, const char* prop) { return row ? row->GetPropInteger(prop) : 0; }

}  // namespace

void UpravPocObnObmytObnDleRavlin(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    TElement* row = ManagementSetRowOfHS(storey);
    storey.OBMYTI = RowNumber(row, "OBMYTI");
    storey.OBN_DOBA = RowNumber(row, "OBN_DOBA");
    storey.POC_OBNOVY = RowNumber(row, "POC_OBNOVY");
  });
}

void UpravHosp_zp_dleHS(TOddeleni& division) {
  steps::ForEachGroup(division, [](TPorost&, TPorostniSkupina& group) {
    // The storey with the highest VEK decides for the whole group. The static_cast passes a null
    // through unchanged, so the test below still catches a group that yields no storey.
    auto* oldest = static_cast<TEtaz*>(group.GetEtazMN()->PrvekSMaxHodnotouProperty("VEK"));
    if (!oldest) {
      rtl::ShowMessage("V porostní skupině " + group.GetCeleOznaceni() + " neumím nalézt hosp.způsob, etáž=nil");
      // Leaves only this group's visit; its HOSP_ZP stays as it was and the walk goes on with the
      // next group.
      return;
    }
    try {
      group.HOSP_ZP = RowNumber(ManagementSetRowOfHS(*oldest), "HOSP_ZP");
    } catch (const std::exception&) {
      // The exception comes before the assignment, so the group keeps its old HOSP_ZP, and one bad
      // storey does not stop the division.
      rtl::ShowMessage("V etáži " + oldest->GetCeleOznaceni() + " neumím nalézt hosp.způsob");
    }
  });
}

void DoplnHSdleRavlin(TOddeleni& division) {
  // This pass must come first: it reports the stored HS beside the computed one, and the second
  // pass overwrites the stored value.
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    const int32_t hs = storey.GetHSdleRavlinNas();
    if (hs != storey.HS)
      rtl::ShowMessage(storey.GetCeleOznaceni() + " " + std::to_string(storey.HS) + "  " + std::to_string(hs));
  });
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) { storey.HS = storey.GetHSdleRavlinNas(); });
}

void UpravPOC_OBNOVYNa1(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    // Multiples of ten move up by one, 120 to 121, while 0 stays. A second run changes nothing,
    // since 121 is no longer a multiple.
    if (storey.POC_OBNOVY != 0 && storey.POC_OBNOVY % 10 == 0) ++storey.POC_OBNOVY;
  });
}

void OpravDuvodTez0Ml80LetNa4a6(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (storey.VEK >= 80) return;
    // Either a TO_P above the rounding tolerance or a positive GetEtaz_TO counts as a final cut.
    const bool finalCut = storey.TO_P > 0.001 || storey.GetEtaz_TO() > 0;
    const std::string reason = RemoveSpaces(storey.TO_DUVOD);
    // Only a blank or "0" reason is filled. With VEK 60, a POC_OBNOVY of 91 gives "4" and one of
    // 51 gives "6".
    if (finalCut && (reason.empty() || reason == "0")) storey.TO_DUVOD = storey.VEK < storey.POC_OBNOVY ? "4" : "6";
  });
}

void SmazMZD(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (!storey.GetMusiBytMZD()) storey.SetMZDs("");
  });
}

void DoplnMZD(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (storey.GetMusiBytMZD()) storey.MZD = storey.GetMZDDleHS();
  });
}

void DoplnMZDBezModrych(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    // Leaves storeys whose MZDs cell carries the entered colour; otherwise this works as DoplnMZD
    // does.
    if (storey.GetUklBarva("MZDs") == steps::kColourEntered) return;
    if (storey.GetMusiBytMZD()) storey.MZD = storey.GetMZDDleHS();
  });
}

void DoplnChybejiciMZD(TOddeleni& division) {
  steps::ForEachStorey(division, [](TPorostniSkupina&, TEtaz& storey) {
    if (storey.GetMusiBytMZD() && storey.GetMZDs().empty()) storey.MZD = storey.GetMZDDleHS();
  });
}
