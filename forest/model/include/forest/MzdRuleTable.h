#pragma once
// The MZD rule table of the code lists (TB_Mel_Drev): rows of soil-improving
// and stabilising species per management set and forest type, with the
// columns "Cislo_HS", "Mel_DR1", "LT", "Mel_dr1" to "Mel_dr10" and "MZD".
//
// The rules read it the same way: the rows of a span of management sets whose
// first species lies between "AAA" and "ZZZ" (the span of the table's index
// on "Cislo_HS" and "Mel_DR1"), and, for one management set, three passes by
// forest type: rows whose "LT" contains the forest type, then rows whose "LT"
// contains its first two characters followed by a blank, then rows whose
// "LT" without blanks is empty or "X".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace db {
class TDataSet;
}

class TMzdRuleRows {
 public:
  // The table is opened when it is not open; without a table there are no rows.
  explicit TMzdRuleRows(db::TDataSet* table);

  // No row of a management set from `lower` to `upper`.
  bool Empty(int32_t lower, int32_t upper);
  // Calls `visit` on each row of management set `hs` that pass 1, 2 or 3
  // selects for the forest type `lt`, the table standing on the row; a
  // visit that returns false ends the pass. True when the pass selected a row.
  // While a TCodeListsUnchanged lives (CodeListsUnchanged.h), the columns
  // the passes test are read once per table and a pass puts the table only
  // on the rows it visits (after it the table may stand elsewhere).
  bool Pass(int pass, int32_t hs, const std::string& lt, const std::function<bool(db::TDataSet&)>& visit);
  // The current row's "Mel_dr1" to "Mel_dr10", blanks removed and upper-cased,
  // empty ones left out.
  static std::vector<std::string> Species(db::TDataSet& row);

 private:
  bool InSpan(int32_t lower, int32_t upper);
  db::TDataSet* table_;
};
