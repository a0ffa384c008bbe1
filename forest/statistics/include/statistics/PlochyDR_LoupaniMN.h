#pragma once
// Damage figures per species: the area and stock peeled by game, by species
// and age class, and the reduced area and stock by imission damage class
// within each air-pollution threat zone.
#include <array>
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TPlochyDR_Loupani : public TSouhrnnyRadek {
  SX_CLASS(TPlochyDR_Loupani)
 public:
  static constexpr int kCells = 17;  // the last stands for class 17 and older
  std::string nDR_ZKR;
  // Cells 1 to 17 at indexes 0 to 16.
  std::array<double, kCells> Plocha{};
  std::array<int32_t, kCells> Zasoba{};
};

class TPlochyDR_LoupaniMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyDR_LoupaniMN)
 public:
  TPlochyDR_LoupaniMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  // One record per cell with a stock of at least 1 or an area above 0.001.
  void WriteRecords(TSummaryRecordWriter& out) override;
};

class TPlochyDR_IMISE : public TSouhrnnyRadek {
  SX_CLASS(TPlochyDR_IMISE)
 public:
  std::string nDR_ZKR, nPAS_OHR;
  double nPlocha0 = 0;
  int32_t nZasoba0 = 0;
  double nPlocha01 = 0;
  int32_t nZasoba01 = 0;
  double nPlocha1 = 0;
  int32_t nZasoba1 = 0;
  double nPlocha2 = 0;
  int32_t nZasoba2 = 0;
  double nPlocha3a = 0;
  int32_t nZasoba3a = 0;
  double nPlocha3b = 0;
  int32_t nZasoba3b = 0;
  double nPlocha4a = 0;
  int32_t nZasoba4a = 0;
  double nPlocha4b = 0;
  int32_t nZasoba4b = 0;
  double PlochaZaPasmo = 0;
};

class TPlochyDR_ImiseMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyDR_ImiseMN)
 public:
  TPlochyDR_ImiseMN();
  double NascitPlochaZaPasmo = 0;
  void ComputeDivision(TStatusControl* progressEdit) override;
  // The stocked area of every row's zone, summed.
  double SumPlochaZaPasmo();

 protected:
  const TSummaryTableCard& TableCard() const override;
};
