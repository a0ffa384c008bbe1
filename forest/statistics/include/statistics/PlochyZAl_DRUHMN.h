#pragma once
// The planned afforestation area by kind of afforestation: the five kinds
// of the plan always, further kinds as the plan holds them.
#include <string>

#include "statistics/SummarySet.h"

class TPlochyZAl_DRUH : public TSouhrnnyRadek {
  SX_CLASS(TPlochyZAl_DRUH)
 public:
  std::string nZAl_DRUH, nZAl_DRUH_nazev;
  double nPlocha = 0;
};

class TPlochyZAl_DRUHMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyZAl_DRUHMN)
 public:
  TPlochyZAl_DRUHMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};
