#pragma once
// The age structure of the unit: the storey area per ten-year age class with
// the normal area of each class and the ratio of the two, and the storey
// area per rotation and regeneration period that the normal areas come from.
#include <cstdint>

#include "statistics/SummarySet.h"

class TPlochyVEK_ST : public TSouhrnnyRadek {
  SX_CLASS(TPlochyVEK_ST)
 public:
  int32_t nVEK_ST = 0;
  double nPlocha = 0, NormalniPlocha = 0, PodilKNormalite = 0;
};

class TPlochyObmytObnDoba : public TSouhrnnyRadek {
  SX_CLASS(TPlochyObmytObnDoba)
 public:
  double nPlocha = 0;
  int32_t nObmyti = 0, nObnDoba = 0;
  // nObmyti * 1000 + nObnDoba: the order of the table.
  int32_t GetObmytObnDoba() const { return nObmyti * 1000 + nObnDoba; }
};

class TPlochyVEK_STMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyVEK_STMN)
 public:
  // The 30 age classes, 1 to 30.
  TPlochyVEK_STMN();
  void ComputeDivision(TStatusControl* progressEdit) override;
  // The normal areas and ratios of the 30 classes from the rotation rows,
  // then classes 18 to 30 folded into class 17. Runs once per computation,
  // whatever the run flags.
  void ComputeNormalAreas(TSouhrnnaMnozina* obmytObnDobaSet) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

class TPlochyObmytObnDobaMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyObmytObnDobaMN)
 public:
  TPlochyObmytObnDobaMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  // The rows run by rotation, then regeneration period.
  void BeforeRecords() override;
};
