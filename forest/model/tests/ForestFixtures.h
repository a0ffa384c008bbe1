/*
 * Gives the tests a plain element with a few typed fields, a set whose constructor makes that
 * element its element class, and a second element class that has no fields of its own.
 */
#pragma once
// Small plan-like classes for the tests of the forest base.
#include "forest/ForestElement.h"
#include "forest/PropertyDescriptors.h"

class TTestPrvek : public TObecnyLesniPrvek {
  SX_CLASS(TTestPrvek)
 public:
  std::string Kod;
  int32_t VEK = 0;
  double TV_P = 0;
  double PRO_P = 0;
  std::string Popis;
};

class TTestPrvekMN : public TLesniMnozina {
  SX_CLASS(TTestPrvekMN)
 public:
  TTestPrvekMN() {
    SetElementClass(TTestPrvek::StaticClass());
    PredponaName = "ODD";
  }
};

class TCiziPrvek : public TObecnyLesniPrvek {
  SX_CLASS(TCiziPrvek)
};

void RegisterTestForestClasses();
TTestPrvek* Prvek(const std::string& name, const std::string& kod = "", int32_t vek = 0);
