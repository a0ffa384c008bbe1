/*
 * Looks up forest-type and stand-category data in database tables handed in by the caller. The
 * forest-type functions share BestForestTypeRow, which scores the rows of an index range and keeps
 * one column of the best. The category functions share SelectStandLevel, which narrows the table
 * to the most specific level that has rows; they then read from the current row to the end. The
 * searches change the range and position of the caller's table and leave them changed.
 */
#include "codelists/StandLookups.h"

#include <algorithm>
#include <iterator>

#include "db/DataSet.h"
#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

// The group codes whose members share one code (compared case-sensitively).
const char* const kReducedPLT[] = {
    "0Kd", "0Kb", "0Ks", "0Mq", "0Mb", "0Pr", "0Rv", "0Ri", "0Yb", "0Yv", "0Yr", "0Zv", "0Zp", "0Zs", "1Gi",
    "1Lq", "1Ms", "1Mq", "1Op", "1Xh", "1Xi", "1Zi", "1Zs", "2Bl", "2DV", "2Dw", "2Hl", "2Kp", "2Kh", "2Lc",
    "2Lk", "2Sp", "2Sl", "2Zs", "3Bh", "3Bj", "3Dw", "3Dj", "3Hj", "3Jh", "3Kp", "3Ks", "3Kh", "3Kj", "3Lp",
    "3Sp", "3Sj", "3Su", "3Yi", "3Zs", "4Kp", "4Ks", "4Kh", "4Sp", "4Sh", "5Fx", "5Ks", "5Kd", "5Pd", "5Qr",
    "5Zs", "6Kd", "6Lr", "6Md", "6Nj", "6Pd", "6Qd", "6Td", "6Yj", "6Zj", "7Zs", "8Qv", "8Ri", "8Rv", "8Tv",
    "8Vg", "8Vv", "8Yv", "8Zk", "8Zt", "9Ki", "9Rv", "9Ri", "9Yy", "9Yb", "9Yg", "9Zk", "9Zi", "9Zg",
};
static_assert(std::size(kReducedPLT) == 89);

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The column `column` of the best row of the forest-type table for LT and
// PLO/PLO2: the last row of the highest score met. False when nothing was
// searched (LT or PLO empty, the table cannot be opened).
bool BestForestTypeRow(std::string lt, std::string plo, std::string plo2, db::TDataSet* table,
                       const char* column, std::string& value) {
  value.clear();
  lt = rtl::AnsiUpperCase(RemoveSpaces(lt));
  plo = RemoveSpaces(plo);
  plo2 = rtl::AnsiLowerCase(RemoveSpaces(plo2));
  // An empty plo must stop here, because the substring tests below would find it in every row.
  if (lt.empty() || plo.empty() || !table) return false;
  try {
    // A failure to open counts as nothing searched, but errors raised later, during the range or
    // the reading, pass on to the caller.
    table->Open();
  } catch (const std::exception&) {
    return false;
  }
  table->SetRangeStart();
  table->IndexFields(0).SetAsString(lt);
  table->IndexFields(1).SetAsString("");
  table->SetRangeEnd();
  // The upper bound lies beyond lt itself, so that longer types beginning with lt can come into
  // the range; the ltContains cases are there for them.
  table->IndexFields(0).SetAsString(lt + "z");
  table->IndexFields(1).SetAsString("999");
  table->ApplyRange();
  table->First();
  db::TField& ltField = table->FieldByName("LT");
  db::TField& ploField = table->FieldByName("PLO");
  db::TField& result = table->FieldByName(column);
  // Scores run from 6, for equal LT with PLO equal to plo2, down to 1, where both are merely
  // contained. Each test below 6 requires that the score so far is not higher, so a weaker row
  // never replaces a better one, while an equal one does.
  int score = 0;
  for (; !table->Eof(); table->Next()) {
    const std::string rl = ltField.AsString();
    const std::string rp = RemoveSpaces(ploField.AsString());
    const bool ltEqual = RemoveSpaces(rl) == lt;
    const bool ltContains = Contains(rl, lt);
    int rowScore = 0;
    if (ltEqual && rp == plo2) rowScore = 6;
    else if (ltEqual && rp == plo && score < 6) rowScore = 5;
    else if (ltContains && rp == plo2 && score < 5) rowScore = 4;
    else if (ltContains && rp == plo && score < 4) rowScore = 3;
    else if (ltEqual && Contains(rp, plo) && score < 3) rowScore = 2;
    else if (ltContains && Contains(rp, plo) && score < 2) rowScore = 1;
    if (rowScore > 0) {
      value = result.AsString();
      score = rowScore;
    }
  }
  // True says only that the table was searched; value is still empty when no row scored.
  return true;
}

// Applies the range of one level (ID from -1 to 99999) and goes to its first
// row; true when it holds rows.
bool ApplyLevel(db::TDataSet& table, const std::string& odd, const std::string& dilFrom, const std::string& porFrom,
                const std::string& dilTo, const std::string& porTo) {
  // The table's active index must have the division, compartment, stand and ID as its first four
  // fields, in this order. Start values, end values and ApplyRange belong together, and a new call
  // replaces the previous range.
  table.SetRangeStart();
  table.IndexFields(0).SetAsString(odd);
  table.IndexFields(1).SetAsString(dilFrom);
  table.IndexFields(2).SetAsString(porFrom);
  table.IndexFields(3).SetAsInteger(-1);
  table.SetRangeEnd();
  table.IndexFields(0).SetAsString(odd);
  table.IndexFields(1).SetAsString(dilTo);
  table.IndexFields(2).SetAsString(porTo);
  table.IndexFields(3).SetAsInteger(99999);
  table.ApplyRange();
  table.First();
  return !table.IsEmpty();
}

// Positions the stand-category table on the level whose rows describe the
// stand: the stand's, else its compartment's, else its division's own; the
// unit's own rows when the division has no rows or none of these has.
// Returns false when the unit's rows were taken and there are none.
bool SelectStandLevel(db::TDataSet& table, const std::string& odd, const std::string& dil, const std::string& por) {
  table.Open();
  // The wide range only asks whether the division has any rows at all, which saves three narrower
  // attempts when it has none. Each success below leaves the table on the first row of its level,
  // ready for the caller's loop.
  if (ApplyLevel(table, odd, "", "", "Z", "z")) {
    if (ApplyLevel(table, odd, dil, por, dil, por)) return true;
    if (ApplyLevel(table, odd, dil, "", dil, "")) return true;
    if (ApplyLevel(table, odd, "", "", "", "")) return true;
  }
  return ApplyLevel(table, "0", "", "", "", "");
}

}  // namespace

void FindPLT(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
             db::TDataSet* table) {
  BestForestTypeRow(lt, plo, plo2, table, "PLT", plt);
}

void ReducePLTCode(const std::string& code, std::string& result) {
  // The list holds three-character codes, so a longer code is cut before it is compared. "0Kd" is
  // listed and becomes "0K-"; a code not listed stays as cut.
  result = code.substr(0, 3);
  for (const char* c : kReducedPLT)
    if (result == c) {
      result = result.substr(0, 2) + "-";
      return;
    }
}

void FindPLTReduced(const std::string& lt, const std::string& plo, const std::string& plo2, std::string& plt,
                    db::TDataSet* table) {
  FindPLT(lt, plo, plo2, plt, table);
  // Without a found code the first two characters of lt stand in, so "3K1" gives "3K-", which
  // ReducePLTCode leaves alone. As lt is read after plt has been written, the two must not be the
  // same string.
  if (plt.empty()) plt = lt.substr(0, 2) + "-";
  std::string reduced;
  ReducePLTCode(plt, reduced);
  plt = reduced;
}

// Gives 0 when nothing could be searched; otherwise the column's text is converted by DigitsToInt,
// even if no row matched and the text is empty.
int32_t FindCIHO(const std::string& lt, const std::string& plo, const std::string& plo2, db::TDataSet* table) {
  std::string value;
  if (!BestForestTypeRow(lt, plo, plo2, table, "CIHO", value)) return 0;
  return DigitsToInt(value);
}

// Joins the categories of the chosen level with slashes, leaving out blanks and zeros. Without
// usable categories the answer is "10", but a null table gives an empty result.
void FindKategorieVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                                 std::string& result, db::TDataSet* table) {
  result.clear();
  if (!table) return;
  if (!SelectStandLevel(*table, odd, dil, por)) {
    result = "10";
    return;
  }
  db::TField& field = table->FieldByName("Kategorie");
  std::string list;
  for (; !table->Eof(); table->Next()) {
    if (!list.empty()) list += "/";
    const std::string k = RemoveSpaces(field.AsString());
    if (!k.empty() && k != "0") list += k;
  }
  DistinctItems("/", list, result);
  if (result.empty()) result = "10";
}

void FindTextyZKategPor(const std::string& odd, const std::string& dil, const std::string& por,
                        std::string& result, db::TDataSet* table) {
  result.clear();
  if (!table) return;
  table->Open();
  // The column is optional, and a table without it gives an empty result. The table is opened
  // beforehand so that its fields can be looked up.
  if (!table->FindField("Poznamka")) return;
  if (!SelectStandLevel(*table, odd, dil, por)) return;
  db::TField& field = table->FieldByName("Poznamka");
  for (; !table->Eof(); table->Next()) {
    result += field.AsString();
    // The separator is added only where the text does not end in one, so the notes "a", "b;" and
    // an empty one give "a;b;".
    if (!result.empty() && result.back() != ';') result += ";";
  }
}

// Works like FindKategorieVcetnePrekryvu but on Org_Uroven2 and without a default: no rows or no
// usable values leave the result empty.
void FindZvlStVcetnePrekryvu(const std::string& odd, const std::string& dil, const std::string& por,
                             std::string& result, db::TDataSet* table) {
  result.clear();
  if (!table) return;
  if (!SelectStandLevel(*table, odd, dil, por)) return;
  db::TField& field = table->FieldByName("Org_Uroven2");
  std::string list;
  for (; !table->Eof(); table->Next()) {
    const std::string value = field.AsString();
    const std::string bare = RemoveSpaces(value);
    // The test uses the value without blanks, while the list receives it as stored, so inner
    // blanks survive. Skipping before the slash is added avoids empty items.
    if (bare.empty() || bare == "0") continue;
    if (!list.empty()) list += "/";
    list += value;
  }
  if (RemoveSpaces(list) == "0") list.clear();
  DistinctItems("/", list, result);
}
