// The planting rows of a storey and the damage rows of a species row: codes,
// areas and their fixed-width texts, names from the code lists, the
// soil-improving species test, and the apportioning of a planting area.
#include "PlanElements.h"
#include "db/DataSet.h"
#include "forest/MzdRuleTable.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

using plan::Elements;
using plan::LookupName;
using plan::RenameInOwningSet;

// ---------------------------------------------------------------- planting rows

std::string TZalesneni::GetZAL_DR() { return rtl::Trim(ZAL_DR); }

// The code is normalised first, so that the field and the name given to the owning set are the
// same text.
void TZalesneni::SetZAL_DR(const std::string& value) {
  std::string code = value;
  NormalizeDrZkr(code);
  ZAL_DR = code;
  RenameInOwningSet(this, code);
}

std::string TZalesneni::GetZAL_P_st() { return FormatFixed(6, 2, ZAL_P); }
// Spaces are removed before parsing, since the text written by the getter is padded to a fixed
// width.
void TZalesneni::SetZAL_P_st(const std::string& value) { ZAL_P = StrToFloatLenient(RemoveSpaces(value)); }

bool TZalesneni::GetZAL_DRvPoradku() {
  tciselnik* ciselnik = GetCiselnik();
  // Without a code list there is nothing to check against, so the code passes as valid.
  if (!ciselnik) return true;
  return TableHasValue(CodeListTable(ciselnik, "tb_DrevCis"), "CKOD", GetZAL_DR(), false, true);
}

std::string TZalesneni::GetZAL_DR_zkratka_nebo_nazev_nemecky() {
  const std::string code = GetZAL_DR();
  if (code.empty()) return {};
  std::string name = rtl::Trim(LookupName(this, "tb_DrevCis", code, false, "CKOD", "KOD_NEM"));
  // The description stands in only when the German code is blank after trimming.
  if (name.empty()) name = LookupName(this, "tb_DrevCis", code, false, "CKOD", "POP_NEMEC");
  return name;
}

std::string TZalesneni::GetCeleOznaceni() {
  TEtaz* storey = OwnerEtaz();
  return (storey ? storey->GetCeleOznaceni() : std::string()) + " Zales: " + GetZAL_DR();
}

// The row's storey and group supply the keys for the rules. A missing storey counts as HS 0 and a
// missing group as an empty LT, so the test also runs for a row outside the tree.
bool TZalesneni::GetZAL_DRjeMelioracni() {
  TEtaz* storey = OwnerEtaz();
  TPorostniSkupina* group = storey ? storey->OwnerPorostniSkupina() : nullptr;
  const int32_t hs = storey ? storey->HS : 0;
  const std::string lt = group ? group->LT : std::string();
  TMzdRuleRows rules(CodeListTable(GetCiselnik(), "TB_Mel_Drev"));
  // With no rules to go by, the decision passes to the code-list service, which also gets the
  // storey's species of the largest share, or "xxx" when there is no storey.
  if (rules.Empty(-1, 1000))
    return CodeListServices().IsMelioracniDrevina(GetZAL_DR(), lt, storey ? storey->GetDrevinaSMaxZast() : "xxx");
  const std::string wanted = RemoveSpaces(ZAL_DR);
  // The three passes run in order and the first one that lists the species ends the search. The
  // callback returns false once the species is found, and the flag starts afresh for each pass.
  for (int pass = 1; pass <= 3; ++pass) {
    bool found = false;
    rules.Pass(pass, hs, lt, [&](db::TDataSet& row) {
      for (const std::string& code : TMzdRuleRows::Species(row))
        if (code == wanted) found = true;
      return !found;
    });
    if (found) return true;
  }
  return false;
}

// ---------------------------------------------------------------- the planting set

// The rows' areas summed as they hold them, with two decimals.
double TZalesneniMN::GetPlochaZalesneni() {
  double sum = 0;
  for (TZalesneni* row : Elements<TZalesneni>(this)) AccumulateArea(sum, row->ZAL_P);
  return sum;
}

// X is rounded to hundredths; every row gets Round(X x share) / 100 (marked
// edited when that changes its area); the first row of the largest share then
// takes what rounding left, so that the rows add up to X.
std::vector<double> TZalesneniMN::RozdeleniPlochy(double area, const std::vector<int32_t>& shares) {
  // Shares are percentages. For 0.10 and shares 33, 33, 34, the products 3.3, 3.3 and 3.4 each
  // round to 3, giving 0.03 per row and a sum of 0.09; the third row then becomes 0.10 + 0.03 -
  // 0.09 = 0.04. If all shares are 0, the first row takes the whole area.
  std::vector<double> areas;
  if (shares.empty()) return areas;
  const double x = static_cast<double>(rtl::RoundHalfEven(area * 100)) / 100;
  size_t largest = 0;
  for (size_t i = 0; i < shares.size(); ++i) {
    areas.push_back(static_cast<double>(rtl::RoundHalfEven(x * shares[i])) / 100);
    // The strict comparison keeps the first of equal shares, which decides who takes the
    // remainder.
    if (shares[i] > shares[largest]) largest = i;
  }
  double sum = 0;
  for (double a : areas) AccumulateArea(sum, a);
  areas[largest] = RoundTo2Decimals(x + areas[largest] - sum);
  return areas;
}

void TZalesneniMN::SetPlochaZalesneni(double area) {
  // Shares and areas follow the order of this one list, so index i means the same row in all
  // three. A set without rows has nowhere to put the area and stays as it is.
  std::vector<TZalesneni*> rows = Elements<TZalesneni>(this);
  if (rows.empty()) return;
  std::vector<int32_t> shares;
  for (TZalesneni* row : rows) shares.push_back(row->ZAL_DR_P);
  const std::vector<double> areas = RozdeleniPlochy(area, shares);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The comparison must come before the assignment, while the row still holds its old area. The
    // new value is stored even when it counts as the same.
    if (!SameFloat(3, areas[i], rows[i]->ZAL_P)) rows[i]->BylEditovan = true;
    rows[i]->ZAL_P = areas[i];
  }
}

// ---------------------------------------------------------------- damage rows

void TPoskozeni::SetPOSKOZ_D(int32_t value) {
  POSKOZ_D = value;
  RenameInOwningSet(this, std::to_string(value));
}

std::string TPoskozeni::GetPOSKOZ_D_nazev() { return LookupName(this, "tb_posk", std::to_string(POSKOZ_D)); }
std::string TPoskozeni::GetPOSKOZ_Slovne() { return GetPOSKOZ_D_nazev() + " -" + std::to_string(POSKOZ_R) + "%"; }
std::string TPoskozeni::GetPOSKOZ_ciselne() { return std::to_string(POSKOZ_D) + "-" + std::to_string(POSKOZ_R) + "%"; }

int32_t TPoskozeni::GetPOSKOZ_R10() {
  const int32_t tens = rtl::ClampedRound32(POSKOZ_R / 10.0);
  // A small extent still reports one ten: 4 % rounds to 0 and becomes 1, while 34 % gives 3. An
  // extent of 0 gives 1 here too, so the XML getter tests for 0 before calling this.
  return tens == 0 ? 1 : tens;
}

std::string TPoskozeni::GetPOSKOZ_D_xml() { return POSKOZ_D == 0 ? std::string() : std::to_string(POSKOZ_D); }
// Goes through the setter so that the row is also renamed in its set.
void TPoskozeni::SetPOSKOZ_D_xml(const std::string& value) { SetPOSKOZ_D(DigitsToInt(value)); }
std::string TPoskozeni::GetPOSKOZ_R_xml() { return POSKOZ_R == 0 ? std::string() : std::to_string(GetPOSKOZ_R10()); }
// XML carries tens of percent, so a round trip is coarse: 34 is written as "3" and comes back as
// 30, and 4 is written as "1" and comes back as 10.
void TPoskozeni::SetPOSKOZ_R_xml(const std::string& value) { POSKOZ_R = DigitsToInt(value) * 10; }

std::string TPoskozeni::GetCeleOznaceni() {
  TDrevina* species = OwnerDrevina();
  // A row without a species row still gets a designation, just the " Posk: " part with its code.
  return (species ? species->GetPropValue("CeleOznaceni") : std::string()) + " Posk: " + std::to_string(POSKOZ_D);
}

// Keeps the first row of each code. Going from the end, a row is compared only with those before
// it, none of which has been freed yet; for codes 3, 5, 3 the last row goes and the first two
// stay. The list of pointers is separate from the set, so freeing does not shift the indexes.
void TPoskozeniMN::RemoveDuplicatePOSKOZ_D() {
  std::vector<TPoskozeni*> rows = Elements<TPoskozeni>(this);
  for (size_t i = rows.size(); i-- > 1;) {
    bool earlier = false;
    for (size_t j = 0; j < i && !earlier; ++j) earlier = rows[j]->POSKOZ_D == rows[i]->POSKOZ_D;
    if (earlier) FreeElement(rows[i]);
  }
}
