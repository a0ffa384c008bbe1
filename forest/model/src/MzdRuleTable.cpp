#include "forest/MzdRuleTable.h"

#include "db/DataSet.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {
constexpr int kMzdSpeciesColumns = 10;

// Pos semantics: an empty part is contained nowhere.
bool ContainsPart(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}
}  // namespace

TMzdRuleRows::TMzdRuleRows(db::TDataSet* table) : table_(table) {
  if (table_ && !table_->Active()) table_->Open();
}

// The row lies in the index span (lower, "AAA") .. (upper, "ZZZ").
bool TMzdRuleRows::InSpan(int32_t lower, int32_t upper) {
  const int64_t hs = table_->FieldByName("Cislo_HS").AsInteger();
  if (hs < lower || hs > upper) return false;
  const std::string first = table_->FieldByName("Mel_DR1").AsString();
  if (hs == lower && rtl::AnsiCompareText(first, "AAA") < 0) return false;
  if (hs == upper && rtl::AnsiCompareText(first, "ZZZ") > 0) return false;
  return true;
}

bool TMzdRuleRows::Empty(int32_t lower, int32_t upper) {
  if (!table_) return true;
  for (table_->First(); !table_->Eof(); table_->Next())
    if (InSpan(lower, upper)) return false;
  return true;
}

bool TMzdRuleRows::Pass(int pass, int32_t hs, const std::string& lt,
                        const std::function<bool(db::TDataSet&)>& visit) {
  if (!table_) return false;
  const std::string part = pass == 1 ? lt : lt.substr(0, 2) + " ";
  bool selected = false;
  for (table_->First(); !table_->Eof(); table_->Next()) {
    if (!InSpan(hs, hs)) continue;
    const std::string rowLt = table_->FieldByName("LT").AsString();
    bool match = false;
    if (pass == 3) {
      const std::string bare = RemoveSpaces(rowLt);
      match = bare.empty() || bare == "X";
    } else {
      match = ContainsPart(rowLt, part);
    }
    if (!match) continue;
    selected = true;
    if (!visit(*table_)) break;
  }
  return selected;
}

std::vector<std::string> TMzdRuleRows::Species(db::TDataSet& row) {
  std::vector<std::string> out;
  for (int i = 1; i <= kMzdSpeciesColumns; ++i) {
    std::string code = rtl::AnsiUpperCase(RemoveSpaces(row.FieldByName("Mel_dr" + std::to_string(i)).AsString()));
    if (!code.empty()) out.push_back(code);
  }
  return out;
}
