#pragma once
// The park directive of a national park (VornaRSH.DB): per zone and forest
// type, up to four main species with their required shares and up to seven
// further admissible species; the marks the stand-group check sets on a row.
// Also the species-area rows that the check and the owner areas sum.
// None of these classes is written into model files.
#include <cstdint>
#include <string>

#include "forest/CodeListServices.h"
#include "forest/ForestElement.h"

namespace db {
class TDataSet;
}

constexpr int kVornaLtCount = 10;
constexpr int kVornaMngCount = 3;
constexpr int kVornaHlDrCount = 4;
constexpr int kVornaVDrCount = 7;

class TVornaRSH : public TObecnyLesniPrvek, public TParkDirectiveRow {
  SX_CLASS(TVornaRSH)
 public:
  int32_t TVL = 0;
  std::string SLT_LT[kVornaLtCount];  // at most 3 characters each
  int32_t MNG[kVornaMngCount] = {};
  std::string HL_DR[kVornaHlDrCount];
  int32_t ZAST_DR[kVornaHlDrCount] = {};
  bool HlDrNad50[kVornaHlDrCount] = {};
  bool HlDrNad75[kVornaHlDrCount] = {};
  std::string V_DR[kVornaVDrCount];

  // A main species whose required share is 0 gets no mark.
  void MarkHlDrShare(const std::string& abbreviation, double share) override;
  bool AllHlDrPresent() override;
  bool AllHlDrHalfPresent() override;
  void ClearHlDrMarks() override;
  bool HasVDr(const std::string& abbreviation) override;
};

class TVornaRSHMN : public TLesniMnozina, public TParkDirectiveRows {
  SX_CLASS(TVornaRSHMN)
 public:
  TVornaRSHMN();
  // Appends one row per record (the data set is opened and closed again); a
  // missing field raises, the rows read until then stay.
  void LoadFromDataSet(db::TDataSet& dataSet);
  // The last row of the zone whose management groups are all 0 or include
  // MNG and one of whose types starts with the key (the first two characters
  // of LT, or LT whole when shorter than three).
  TVornaRSH* FindVornaRow(int32_t tvl, const std::string& lt, int32_t mng);
  TParkDirectiveRow* FindRow(int32_t tvl, const std::string& lt, int32_t mng) override {
    return FindVornaRow(tvl, lt, mng);
  }
};

class TKodPlocha : public TObecnyLesniPrvek {
  SX_CLASS(TKodPlocha)
 public:
  std::string Kod;
  double Plocha = 0;
};

class TKodPlochaZAST : public TKodPlocha {
  SX_CLASS(TKodPlochaZAST)
 public:
  double ZastPl = 0;
};

class TKodPlochaZASTMN : public TLesniMnozina {
  SX_CLASS(TKodPlochaZASTMN)
 public:
  TKodPlochaZASTMN();
};

class TKodPlochaMN : public TLesniMnozina {
  SX_CLASS(TKodPlochaMN)
 public:
  TKodPlochaMN();
};
