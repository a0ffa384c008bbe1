#include "forest/MzdRuleTable.h"

#include <unordered_map>
#include <utility>

#include "db/DataSet.h"
#include "forest/CodeListsUnchanged.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {
constexpr int kMzdSpeciesColumns = 10;

// Pos semantics: an empty part is contained nowhere.
bool ContainsPart(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

// Where a row's first species lies against the ends of the index span
// (lower, "AAA") .. (upper, "ZZZ").
struct TSpanEnds {
  bool beforeAAA = false, afterZZZ = false;
};
TSpanEnds SpanEndsOf(const std::string& first) {
  return {rtl::AnsiCompareText(first, "AAA") < 0, rtl::AnsiCompareText(first, "ZZZ") > 0};
}

// The columns the passes test, row by row in the table's order, read once
// per table while a TCodeListsUnchanged lives; a table they cannot be read
// from is walked as always.
struct TRuleRow {
  int64_t hs = 0;
  std::string first, lt;
  TSpanEnds ends;  // told once
};
struct TKnownRules {
  bool known = false;
  std::vector<TRuleRow> rows;
};

TKnownRules ReadRules(db::TDataSet& table) {
  TKnownRules out;
  try {
    db::TField& hs = table.FieldByName("Cislo_HS");
    db::TField& first = table.FieldByName("Mel_DR1");
    db::TField& lt = table.FieldByName("LT");
    for (table.First(); !table.Eof(); table.Next()) {
      std::string species = first.AsString();
      const TSpanEnds ends = SpanEndsOf(species);
      out.rows.push_back({hs.AsInteger(), std::move(species), lt.AsString(), ends});
    }
    out.known = true;
  } catch (const std::exception&) {
    return {};
  }
  return out;
}

const std::vector<TRuleRow>* KnownRules(db::TDataSet* table) {
  static TKeptForPass<std::unordered_map<const db::TDataSet*, TKnownRules>> kept;
  auto* known = kept.Get();
  if (!known) return nullptr;
  auto it = known->find(table);
  if (it == known->end()) it = known->emplace(table, ReadRules(*table)).first;
  return it->second.known ? &it->second.rows : nullptr;
}

// The row lies in the index span (lower, "AAA") .. (upper, "ZZZ").
bool InRuleSpan(int64_t hs, const TSpanEnds& ends, int32_t lower, int32_t upper) {
  if (hs < lower || hs > upper) return false;
  return !(hs == lower && ends.beforeAAA) && !(hs == upper && ends.afterZZZ);
}

// Whether pass 1, 2 or 3 selects a row with the forest types `rowLt`; `part`
// is what passes 1 and 2 look for.
bool PassSelects(int pass, const std::string& rowLt, const std::string& part) {
  if (pass == 3) {
    const std::string bare = RemoveSpaces(rowLt);
    return bare.empty() || bare == "X";
  }
  return ContainsPart(rowLt, part);
}
}  // namespace

TMzdRuleRows::TMzdRuleRows(db::TDataSet* table) : table_(table) {
  if (table_ && !table_->Active()) table_->Open();
}

bool TMzdRuleRows::InSpan(int32_t lower, int32_t upper) {
  const int64_t hs = table_->FieldByName("Cislo_HS").AsInteger();
  if (hs < lower || hs > upper) return false;
  return InRuleSpan(hs, SpanEndsOf(table_->FieldByName("Mel_DR1").AsString()), lower, upper);
}

bool TMzdRuleRows::Empty(int32_t lower, int32_t upper) {
  if (!table_) return true;
  if (const std::vector<TRuleRow>* rows = KnownRules(table_)) {
    for (const TRuleRow& row : *rows)
      if (InRuleSpan(row.hs, row.ends, lower, upper)) return false;
    return true;
  }
  for (table_->First(); !table_->Eof(); table_->Next())
    if (InSpan(lower, upper)) return false;
  return true;
}

bool TMzdRuleRows::Pass(int pass, int32_t hs, const std::string& lt,
                        const std::function<bool(db::TDataSet&)>& visit) {
  if (!table_) return false;
  const std::string part = pass == 1 ? lt : lt.substr(0, 2) + " ";
  bool selected = false;
  if (const std::vector<TRuleRow>* rows = KnownRules(table_)) {
    // Only the rows the pass selects are visited, the table put on each.
    for (size_t i = 0; i < rows->size(); ++i) {
      const TRuleRow& row = (*rows)[i];
      if (!InRuleSpan(row.hs, row.ends, hs, hs) || !PassSelects(pass, row.lt, part)) continue;
      selected = true;
      table_->First();
      table_->MoveBy(static_cast<int>(i));
      if (!visit(*table_)) break;
    }
    return selected;
  }
  for (table_->First(); !table_->Eof(); table_->Next()) {
    if (!InSpan(hs, hs)) continue;
    if (!PassSelects(pass, table_->FieldByName("LT").AsString(), part)) continue;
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
