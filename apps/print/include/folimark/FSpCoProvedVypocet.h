#pragma once
// The choice of computations: one check box per summary of the forest unit,
// all ticked when the dialog opens; the main window's ticked run computes
// the sets whose boxes stay ticked.
#include <string>
#include <vector>

#include "statistics/LesniCelekSummaries.h"
#include "ui/Forms.h"

class TButton;
class TCheckBox;

// One box: its component name, caption and the summary set it governs (and a
// second one for the age structure, whose box also governs the rotation and
// regeneration-period set; TSummarySlot::Count when none).
struct TComputationChoice {
  const char* Name;
  const char* Caption;
  TSummarySlot Slot;
  TSummarySlot Also = TSummarySlot::Count;
};
// The 47 boxes in their order.
const std::vector<TComputationChoice>& ComputationChoices();

class TFSpCoProvedVypocet : public TForm {
  SX_CLASS(TFSpCoProvedVypocet)
 public:
  explicit TFSpCoProvedVypocet(TComponent* owner = nullptr);

  TButton *OKBtn = nullptr, *CancelBtn = nullptr, *ButOdpojVse = nullptr, *ButPripojVse = nullptr;
  // The box of a row of ComputationChoices.
  TCheckBox& Box(const std::string& name);

  // Whether the user asked for the computation ("Provést výpočet").
  bool ProvestVypocet = false;

  void FormCreate();
  void OKBtnClick();
  void CancelBtnClick();
  // Every check box of the form unticked, or ticked.
  void ButOdpojVseClick();
  void ButPripojVseClick();

 private:
  void SetAllBoxes(bool checked);
};
