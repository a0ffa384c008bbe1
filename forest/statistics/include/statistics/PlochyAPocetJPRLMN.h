#pragma once
// The number and area of the units of the spatial division: divisions,
// compartments, stands, stand groups, storeys and species rows.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TPlochyAPocetJPRL : public TSouhrnnyRadek {
  SX_CLASS(TPlochyAPocetJPRL)
 public:
  std::string nJPRL;
  int32_t nPocet = 0;
  double nPlocha = 0;
};

class TPlochyAPocetJPRLMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyAPocetJPRLMN)
 public:
  TPlochyAPocetJPRLMN();
  // The six rows in their order, every count and area of the set back at 0.
  void FillRows();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;

 private:
  void Count(const std::string& key, double area);
};
