#pragma once
// The planned cleanings and thinnings: one set class whose six instances
// differ by their kind (cleanings, urgent cleanings, thinnings up to 40
// years, the urgent ones among them, thinnings over 40 years, the urgent
// ones among those). Each is a storey listing (SeznEtazi.h) written into a
// table of its own.
#include <cstdint>
#include <string>

#include "statistics/SeznEtazi.h"

class TProbirkyVEtazich : public TSeznEtazi {
  SX_CLASS(TProbirkyVEtazich)
 public:
  double NPlochaProb = 0;  // planned intervention area, hectares
};

class TProbirkyVEtazichMN : public TSouhrnnaMnozina {
  SX_CLASS(TProbirkyVEtazichMN)
 public:
  TProbirkyVEtazichMN();
  // 0 to 5; given once by the unit's getter right after creation.
  uint8_t Kind = 0;
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

// An urgency text is urgent when, without its blanks, it is "1".
bool JeNalehave(const std::string& urgency);
