#pragma once
// Areas by the municipality with extended competence whose forest office
// administers the land (ORP, the code LES_URAD of each area element): the
// species areas of phenotype classes A and B, the land by kind of parcel,
// and the areas of each kind of land.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TLesniPlosnyPrvek;
class TOrpNameCache;

class TPlochyORP_FenKlas : public TSouhrnnyRadek {
  SX_CLASS(TPlochyORP_FenKlas)
 public:
  int32_t nORP = 0;
  std::string nORP_Nazev, nLES_OBL, nLES_OBL_Nazev, nDR_ZKR;
  double nPlochaA = 0, nPlochaB = 0;
  // The ORP padded with '0' to 8 characters and the region to 4: the order
  // the workbooks sort by.
  std::string GetORP_LES_OBL() const;
};

class TPlochyORP_FenKlasMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyORP_FenKlasMN)
 public:
  TPlochyORP_FenKlasMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

class TPlochyORP_KatParKod : public TSouhrnnyRadek {
  SX_CLASS(TPlochyORP_KatParKod)
 public:
  int32_t nORP = 0;
  std::string nORP_Nazev;
  double nPlocha11 = 0, nPlocha12 = 0, nPlocha13 = 0, nPlocha14 = 0, nPlochaJC = 0;
};

class TPlochyORP_KatParKodMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyORP_KatParKodMN)
 public:
  TPlochyORP_KatParKodMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;

 private:
  void Add(TLesniPlosnyPrvek& element, TOrpNameCache& names);
};

class TPlochyORP_SK_BzlJpOst : public TSouhrnnyRadek {
  SX_CLASS(TPlochyORP_SK_BzlJpOst)
 public:
  int32_t nORP = 0;
  std::string nORP_Nazev;
  double nPlochaSkup = 0, nPlochaBzl = 0, nPlochaJP = 0, nPlochaOst = 0;
};

class TPlochyORP_SK_BzlJpOstMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyORP_SK_BzlJpOstMN)
 public:
  TPlochyORP_SK_BzlJpOstMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;

 private:
  TPlochyORP_SK_BzlJpOst& RowOf(TLesniPlosnyPrvek& element);
};
