#pragma once
// The planned felling volumes by species and age degree, with the
// volume-weighted mean diameters of the felled trees: thinning volumes
// weighted with the thinning diameter, final-felling volumes with the
// species' mean diameter. One row per species and age degree, in order of
// first occurrence, summed across divisions.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TKubikyTezbyDleDrevin : public TSouhrnnyRadek {
  SX_CLASS(TKubikyTezbyDleDrevin)
 public:
  std::string Drev;             // species abbreviation
  int32_t Vek_st = 0;           // age degree
  int32_t Objem_TezSkut = 0;    // planned felling volume, m3
  int32_t ObjemTezDleProc = 0;  // felling volume from the percentages, m3
  double PrumTloustka = 0;      // mean diameter of the planned felling, cm
  double PrumTloustkaSpoc = 0;  // mean diameter of the computed felling, cm
};

class TKubikyTezbyDleDrevinMN : public TSouhrnnaMnozina {
  SX_CLASS(TKubikyTezbyDleDrevinMN)
 public:
  TKubikyTezbyDleDrevinMN();
  void ComputeDivision(TStatusControl*) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  // The means written rounded to whole centimetres, halves to even.
  void WriteRecords(TSummaryRecordWriter& out) override;

 private:
  // The first row of the species and age degree; nullptr when none.
  TKubikyTezbyDleDrevin* Najdi(const std::string& drev, int32_t vekSt);
};
