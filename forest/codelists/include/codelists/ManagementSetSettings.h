#pragma once
// The settings tables that decide a stand's management set (HS) and the
// thinning rows: their rows, their sets and the lookups the deciding code of
// the forest model calls (through the interfaces of ManagementSetTables.h).
//
// - THospSoubPhs: a row of the management-set matrix (row number CisRad1,
//   the HS text of 36 forest-type columns).
// - TLesTypPhs: a row of the forest-type column table.
// - TDrKtgPhs: a species-and-category row; its protected-area columns are
//   checked on every write, also when a model file is read.
// - TSpecPodHSPhs: a special condition assigning an HS.
// - TProbirkaPhs: the thinning percentages of species by age.
// Condition texts are kept as text; the deciding code compiles them.
#include <cstdint>
#include <string>

#include "forest/ForestElement.h"
#include "forest/ManagementSetTables.h"

constexpr int kPhsColumnCount = 36;  // the forest-type columns 0..35
constexpr int kProcTVCount = 19;     // thinning columns ProcTV1..ProcTV19

class THospSoubPhs : public TObecnyLesniPrvek {
  SX_CLASS(THospSoubPhs)
 public:
  int32_t CisRad1 = 0;
  std::string SlHospSoub[kPhsColumnCount];  // SlHospSoub0 .. SlHospSoub35
};

class THospSoubPhsMN : public TLesniMnozina, public THospSoubPhsTable {
  SX_CLASS(THospSoubPhsMN)
 public:
  THospSoubPhsMN();
  int32_t IndexOfCisRad1(int32_t number) override;
  std::string LastNonEmptyText(int32_t index, int32_t column) override;
};

// The HS text of a cell: from Column down to 0 the first non-empty cell; cell
// 0 even when empty. Column must be 0..35.
void LastNonEmptyText(const THospSoubPhs& row, int32_t column, std::string& text);

class TLesTypPhs : public TObecnyLesniPrvek {
  SX_CLASS(TLesTypPhs)
 public:
  std::string SlLesTyp[kPhsColumnCount];  // SlLesTyp0 .. SlLesTyp35
};

class TLesTypPhsMN : public TLesniMnozina, public TLesTypPhsTable {
  SX_CLASS(TLesTypPhsMN)
 public:
  TLesTypPhsMN();
  // The column of the forest type (blanks removed, upper-cased); the last
  // match over the rows in order wins; tried again with its first two
  // characters; -1 when none.
  int32_t FindLesTypColumn(const std::string& lt) override;
};

class TDrKtgPhs : public TObecnyLesniPrvek, public TDrKtgPhsFields {
  SX_CLASS(TDrKtgPhs)
 public:
  std::string CHKO_Zphs, NP_Zphs;  // zones, checked as one number or "V"
};

class TDrKtgPhsMN : public TLesniMnozina, public TDrKtgPhsTable {
  SX_CLASS(TDrKtgPhsMN)
 public:
  TDrKtgPhsMN();
  // 2 decides by the separate columns, any other value by Ktg_ZvlSt.
  int32_t iKTGaZvlStDohromady = 3;
  bool GetKTGaZvlStDohromady() override { return iKTGaZvlStDohromady != 2; }
  void SetKTGaZvlStDohromady(bool value) { iKTGaZvlStDohromady = value ? 3 : 2; }
  int32_t RowCount() override;
  const TDrKtgPhsFields& Row(int32_t index) override;
};

// The checks of the protected-area columns: true when the value (changed as
// the check leaves it) may be stored; otherwise the label and the reason are
// shown.
bool CheckNumberOrV(std::string& value, const std::string& label);
bool CheckNumbersOrV(std::string& value, const std::string& label);

class TSpecPodHSPhs : public TObecnyLesniPrvek {
  SX_CLASS(TSpecPodHSPhs)
 public:
  std::string UrciHS;
  std::string PodminHS;
  int32_t ZastoupHS = 0;  // working total, not stored
  std::string MinZastoupHS;
};

class TSpecPodHSPhsMN : public TLesniMnozina {
  SX_CLASS(TSpecPodHSPhsMN)
 public:
  TSpecPodHSPhsMN();
};

class TProbirkaPhs : public TObecnyLesniPrvek {
  SX_CLASS(TProbirkaPhs)
 public:
  std::string Drevina;
  std::string Podminka;
  int32_t ProcTV[kProcTVCount] = {};  // ProcTV1 .. ProcTV19: ages 10, 15 .. 100
  bool HasDrevina(const std::string& abbreviation) const { return IsInCommaList(Drevina, abbreviation); }
  // The column of step 1..19 (a smaller step reads ProcTV1, a larger ProcTV19).
  int32_t ProcTVAt(int32_t step) const;
};

class TProbirkaPhsMN : public TLesniMnozina {
  SX_CLASS(TProbirkaPhsMN)
 public:
  TProbirkaPhsMN();
};

// The thinning percentage at an age, linear between the five-year steps,
// rounded half to even.
int32_t InterpolateByFiveYears(const TProbirkaPhs& row, int32_t age);
