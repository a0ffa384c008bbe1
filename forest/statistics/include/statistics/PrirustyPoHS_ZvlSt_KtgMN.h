#pragma once
// The increments by main category and management set: current, mean and
// total increment, reduced area and the area-weighted age, written as
// Prirusty.db with the debarked-volume switch of the moment.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TPrirustyPoHS_ZvlSt_Ktg : public TSouhrnnyRadek {
  SX_CLASS(TPrirustyPoHS_ZvlSt_Ktg)
 public:
  int32_t NHS = 0;
  std::string NZvlSt, NKtg;
  double NCPP = 0, NPMP = 0, NCBP = 0, NPrPlo = 0, NSumVek = 0;
  // The mean age weighted by reduced area; 0 below 0.002 ha.
  double GetNPrumVek() const;
  // Category, special status and management set padded with '0': the workbooks' order.
  std::string GetKtgZvlStHs() const;
};

class TPrirustyPoHS_ZvlSt_KtgMN : public TSouhrnnaMnozina {
  SX_CLASS(TPrirustyPoHS_ZvlSt_KtgMN)
 public:
  TPrirustyPoHS_ZvlSt_KtgMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  // Bez_Kury of every record from the switch as it is now.
  void WriteRecords(TSummaryRecordWriter& out) override;
};
