#pragma once
// The recently used data directories of the chooser: at most nine entries,
// kept in the model file ZdrojeAdr.QAV of the program folder (of the home
// folder when the program folder cannot be written).
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"
#include "rtl/System.h"

class TZdroje : public TObecnyLesniPrvek {
  SX_CLASS(TZdroje)
 public:
  int32_t LHC_KOD = 0;
  std::string LHC_NAZ;
  std::string ZDROJ_ADR;
  TDateTime MDateTime = 0;  // when the directory was last confirmed
  // MDateTime as "d.m.yyyy h:nn:ss" (the time left out at midnight).
  std::string GetSDateTime();
  // MDateTime negated: the largest value belongs to the oldest entry.
  double GetDateTimeJakoMinusFloat() { return -MDateTime; }
};

class TZdrojeMN : public TLesniMnozina {
  SX_CLASS(TZdrojeMN)
 public:
  static constexpr int32_t kMaxZdroju = 9;
  TZdrojeMN();
};

// <program folder>\ZdrojeAdr.QAV, or the home folder's when the program folder cannot be written.
std::string ZdrojeAdrFile();

void RegisterZdrojeClasses();
