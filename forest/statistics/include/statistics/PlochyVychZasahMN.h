#pragma once
// The planned cleaning and thinning areas, all and urgent: cleaning,
// thinning in storeys up to 40 years, thinning in older storeys and the
// total.
#include <string>

#include "statistics/SummarySet.h"

class TPlochyVychZasah : public TSouhrnnyRadek {
  SX_CLASS(TPlochyVychZasah)
 public:
  std::string nVychZasah;
  double nPlocha = 0, nPlochaNaleh = 0;
};

class TPlochyVychZasahMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyVychZasahMN)
 public:
  TPlochyVychZasahMN();
  // The four rows in their order, every sum of the set back at 0.
  void FillRows();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;

 private:
  void AddTo(const std::string& key, double area, bool urgent);
};
