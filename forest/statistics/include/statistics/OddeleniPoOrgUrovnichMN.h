#pragma once
// The forest area of each division by the owner's organisation levels
// (administration and district), written as OddOrgUr.db.
#include <cstdint>
#include <string>

#include "statistics/SummarySet.h"

class TOddeleniPoOrgUrovnich : public TSouhrnnyRadek {
  SX_CLASS(TOddeleniPoOrgUrovnich)
 public:
  int32_t NOdd = 0, NORG_UROVEN1 = 0, NORG_UROVEN2 = 0;
  double NPlocha = 0;
  // Both levels and the division, each padded with '0' to 4: the workbooks' order.
  std::string GetORG1ORG2ODD() const;
};

class TOddeleniPoOrgUrovnichMN : public TSouhrnnaMnozina {
  SX_CLASS(TOddeleniPoOrgUrovnichMN)
 public:
  TOddeleniPoOrgUrovnichMN();
  // A level that is no whole number once its blanks are gone raises the
  // conversion error; its row exists by then.
  void ComputeDivision(TStatusControl* progressEdit) override;

 protected:
  const TSummaryTableCard& TableCard() const override;
  void WriteRecords(TSummaryRecordWriter& out) override;
};

// An organisation level as its number: blanks removed, "0" when nothing is
// left, then read strictly (EConvertError when it is no whole number).
int32_t OrgLevelNumber(const std::string& level);
