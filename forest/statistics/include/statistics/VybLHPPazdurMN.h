#pragma once
// The plan selection listing: one row per storey of the unit with 33 values
// of the plan, written as VybLHPPazdur.db for use outside the program.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TVybLHPPazdur : public TSouhrnnyRadek {
  SX_CLASS(TVybLHPPazdur)
 public:
  int32_t nOddeleni = 0;
  std::string nDilec, nPorost, nPsk, nEtaz;
  double nPSK_P = 0, nEtaz_PP = 0, nEtaz_PS = 0;
  std::string nKateg, nZvl_St, nLT;
  int32_t nKU_KOD = 0;
  std::string nKU_NAZ;
  int32_t nHS = 0, nVek = 0, nZakm = 0, nZAS_HA = 0, nZAS_CEL = 0;
  std::string nTV_NAL;
  int32_t nTV_POC = 0, nTV_ZAS = 0;
  double nTV_P = 0;
  int32_t nTEZ_PROC = 0, nOBMYTI = 0, nOBN_DOBA = 0, nTO_ZAS = 0;
  double nTO_P = 0;
  std::string nMZD, nPRO_NAL;
  int32_t nPRO_POC = 0;
  double nPRO_P = 0;
  std::string nZAL_DRUH;
  double nZAL_P = 0;
};

class TVybLHPPazdurMN : public TSouhrnnaMnozina {
  SX_CLASS(TVybLHPPazdurMN)
 public:
  TVybLHPPazdurMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};
