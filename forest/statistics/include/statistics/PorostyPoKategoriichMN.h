#pragma once
// The stands by forest category: a row per category of every stand, the
// stand's forest-land area with its first category and as the overlap with
// each further one, written as PorPoKtg.db.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TPorostyPoKategoriich : public TSouhrnnyRadek {
  SX_CLASS(TPorostyPoKategoriich)
 public:
  std::string NKategorie;
  int32_t NOdd = 0;
  std::string NDil, NPor;
  double NPlocha = 0, NPrekryv = 0;
};

class TPorostyPoKategoriichMN : public TSouhrnnaMnozina {
  SX_CLASS(TPorostyPoKategoriichMN)
 public:
  TPorostyPoKategoriichMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  // An overlap row leaves PLOCHA empty.
  void WriteRecords(TSummaryRecordWriter& out) override;
};
