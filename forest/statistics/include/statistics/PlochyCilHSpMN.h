#pragma once
// Stand-group areas by a site code: by target management set of the group
// or of each storey (one class with its 28 named rows and one writer), by
// forest vegetation zone and by natural forest region.
#include <string>

#include "statistics/SummarySet.h"

class TPlochyCilHS : public TSouhrnnyRadek {
  SX_CLASS(TPlochyCilHS)
 public:
  std::string nCilHS, nNazevCilHS;
  double nPlocha = 0;
};

// The common part of the two target-management-set sets.
class TPlochyCilHSpMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyCilHSpMN)
 public:
  // The 28 target management sets with their names.
  TPlochyCilHSpMN();

 protected:
  const TSummaryTableCard& TableCard() const override;
  void AddArea(int32_t cilHS, double area);
};

// By the stand group's CIL_HS.
class TPlochyCilHSzLTMN : public TPlochyCilHSpMN {
  SX_CLASS(TPlochyCilHSzLTMN)
 public:
  void ComputeDivision(TStatusControl* progressEdit) override;
};

// By each storey's target management set; the group's whole area once per storey.
class TPlochyCilHSzHSMN : public TPlochyCilHSpMN {
  SX_CLASS(TPlochyCilHSzHSMN)
 public:
  void ComputeDivision(TStatusControl* progressEdit) override;
};

class TPlochyLvs : public TSouhrnnyRadek {
  SX_CLASS(TPlochyLvs)
 public:
  std::string nLvs;
  double nPlocha = 0;
};

class TPlochyLvsMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyLvsMN)
 public:
  TPlochyLvsMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

class TPlochyPLO : public TSouhrnnyRadek {
  SX_CLASS(TPlochyPLO)
 public:
  std::string nPLO, nPLO_nazev;
  double nPlocha = 0;
};

class TPlochyPLOMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyPLOMN)
 public:
  TPlochyPLOMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};
