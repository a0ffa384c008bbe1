#pragma once
// Stand-group areas by site: by management-set group and forest type, over
// the built-in list of 227 forest types with their ecological series, and by
// trophic series chosen by the edaphic letter of the forest type.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

// The management-set group of a management set: (HS mod 1000) div 10.
std::string HsToChs(int32_t hs);

class TPlochyLesnichTypu : public TSouhrnnyRadek {
  SX_CLASS(TPlochyLesnichTypu)
 public:
  std::string nLT;
  int32_t nCHS = 0;
  double nPlocha = 0;
  // The first two characters of nLT.
  std::string GetnSLT() const { return nLT.substr(0, 2); }
  // nCHS padded with '-' to 3 characters, then nLT: the workbooks' order.
  std::string GetCHS_LT() const;
};

class TPlochyLesnichTypuMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyLesnichTypuMN)
 public:
  TPlochyLesnichTypuMN();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};

class TPlochyLesnichTypuHolvek : public TSouhrnnyRadek {
  SX_CLASS(TPlochyLesnichTypuHolvek)
 public:
  std::string nLT, nNazevLT, nEkologickaRada;
  double nPlocha = 0;
};

class TPlochyLesnichTypuHolvekMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyLesnichTypuHolvekMN)
 public:
  // The 227 forest types in their series.
  TPlochyLesnichTypuHolvekMN();
  double SumaPlochy = 0;
  void ComputeDivision(TStatusControl* progressEdit) override;
  // The area of the rows of that ecological series (compared exactly).
  double SumaPlochyRady(const std::string& rada);

 protected:
  const TSummaryTableCard& TableCard() const override;
  // Only the forest types with area.
  void WriteRecords(TSummaryRecordWriter& out) override;

 private:
  // The names not built in: from the unit's forest-type code list, else
  // from its list of forest-type sets; once, at the first stand group.
  void NameFromCodeLists(TObecnyLesniPrvek& element);
  bool named_ = false;
};

class TPlochyTrofickychRad : public TSouhrnnyRadek {
  SX_CLASS(TPlochyTrofickychRad)
 public:
  std::string nTrofickaRada;
  double nPlocha = 0;
};

class TPlochyTrofickychRadMN : public TSouhrnnaMnozina {
  SX_CLASS(TPlochyTrofickychRadMN)
 public:
  TPlochyTrofickychRadMN();
  // The eight series in their order with their captions (areas kept).
  void FillSeries();
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
};
