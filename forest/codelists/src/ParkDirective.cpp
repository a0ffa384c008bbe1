// The park directive rows and the species-area rows.
#include "codelists/ParkDirective.h"

#include "db/DataSet.h"
#include "framework/Utilities.h"

namespace {

constexpr const char* kParkDirectiveUnit = "CiselNerion";

// Shorter texts pass unchanged, since substr stops at the end of the string.
std::string FirstThree(const std::string& text) { return text.substr(0, 3); }

std::string VornaFieldText(db::TDataSet& dataSet, const std::string& name) {
  return dataSet.FieldByName(name).AsString();
}

}  // namespace

const TClassInfo& TVornaRSH::StaticClass() {
  return rtl::PlainClassInfo<TVornaRSH>("TVornaRSH", TObecnyLesniPrvek::StaticClass(), kParkDirectiveUnit);
}

// Compares the actual share with the one the row asks for and marks each slot with this species.
// With ZAST_DR 40, a share of 30 gives 0.75 and sets both marks, while 20 gives 0.5 and sets only
// the half mark. Marks are only added, so call ClearHlDrMarks before judging another stand.
void TVornaRSH::MarkHlDrShare(const std::string& abbreviation, double share) {
  const std::string wanted = RemoveSpaces(abbreviation);
  for (int i = 0; i < kVornaHlDrCount; ++i) {
    // A zero ZAST_DR is skipped because it is the divisor in the next step.
    if (RemoveSpaces(HL_DR[i]) != wanted || ZAST_DR[i] == 0) continue;
    const double ratio = share / ZAST_DR[i];
    // The limits lie just under three quarters and one half, so an exact 0.75 or 0.5 passes in
    // spite of floating-point error.
    if (ratio > 0.749) HlDrNad75[i] = true;
    if (ratio > 0.499) HlDrNad50[i] = true;
  }
}

// Unused slots are passed over, so a row that names no species counts as fulfilled.
bool TVornaRSH::AllHlDrPresent() {
  for (int i = 0; i < kVornaHlDrCount; ++i)
    if (!RemoveSpaces(HL_DR[i]).empty() && !HlDrNad75[i]) return false;
  return true;
}

bool TVornaRSH::AllHlDrHalfPresent() {
  for (int i = 0; i < kVornaHlDrCount; ++i)
    if (!RemoveSpaces(HL_DR[i]).empty() && !HlDrNad50[i]) return false;
  return true;
}

void TVornaRSH::ClearHlDrMarks() {
  for (int i = 0; i < kVornaHlDrCount; ++i) HlDrNad50[i] = HlDrNad75[i] = false;
}

bool TVornaRSH::HasVDr(const std::string& abbreviation) {
  const std::string wanted = RemoveSpaces(abbreviation);
  for (const std::string& v : V_DR)
    if (RemoveSpaces(v) == wanted) return true;
  return false;
}

const TClassInfo& TVornaRSHMN::StaticClass() {
  return rtl::PlainClassInfo<TVornaRSHMN>("TVornaRSHMN", TLesniMnozina::StaticClass(), kParkDirectiveUnit);
}

TVornaRSHMN::TVornaRSHMN() {
  SetElementClass(TVornaRSH::StaticClass());
  PredponaName = "VornaRSH";
}

// Appends to the rows already present, without clearing them, and numbers the new ones onwards
// from the current count. The cast to TVornaRSH relies on the element class set in the
// constructor.
void TVornaRSHMN::LoadFromDataSet(db::TDataSet& dataSet) {
  dataSet.Open();
  while (!dataSet.Eof()) {
    SetNovyPrvekVzdy(std::to_string(GetPocetPrvku() + 1));
    auto* row = static_cast<TVornaRSH*>(GetAktualniPrvek());
    row->TVL = dataSet.FieldByName("TVL").AsInteger();
    // Column names count from 1 and the arrays from 0, hence i + 1 here and in the loops below.
    for (int i = 0; i < kVornaMngCount; ++i)
      row->MNG[i] = DigitsToInt(VornaFieldText(dataSet, "MNG" + std::to_string(i + 1)));
    for (int i = 0; i < kVornaHlDrCount; ++i) {
      row->ZAST_DR[i] = DigitsToInt(VornaFieldText(dataSet, "ZAST_DR" + std::to_string(i + 1)));
      row->HL_DR[i] = FirstThree(VornaFieldText(dataSet, "HL_DR" + std::to_string(i + 1)));
    }
    for (int i = 0; i < kVornaVDrCount; ++i)
      row->V_DR[i] = FirstThree(VornaFieldText(dataSet, "V_DR" + std::to_string(i + 1)));
    for (int i = 0; i < kVornaLtCount; ++i)
      row->SLT_LT[i] = FirstThree(VornaFieldText(dataSet, "SLT_LT" + std::to_string(i + 1)));
    dataSet.Next();
  }
  dataSet.Close();
}

TVornaRSH* TVornaRSHMN::FindVornaRow(int32_t tvl, const std::string& lt, int32_t mng) {
  // Only the first two characters of the type count, so "4K1" is looked up as "4K"; shorter texts
  // are used whole.
  const std::string key = lt.size() < 3 ? lt : lt.substr(0, 2);
  TVornaRSH* found = nullptr;
  for (TElement* e : Prvky()) {
    auto* row = dynamic_cast<TVornaRSH*>(e);
    if (!row || row->TVL != tvl) continue;
    // A row whose MNG entries are all 0 holds for every mng; one non-zero entry limits it to the
    // groups it lists.
    bool anyGroup = true, groupMatches = false;
    for (int32_t g : row->MNG) {
      if (g != 0) anyGroup = false;
      if (g == mng) groupMatches = true;
    }
    if (!anyGroup && !groupMatches) continue;
    for (const std::string& type : row->SLT_LT)
      if (type.substr(0, 2) == key) {
        found = row;
        // Leaves only the loop over the types. The search goes on through the rows, so a later
        // match replaces an earlier one.
        break;
      }
  }
  return found;
}

const TClassInfo& TKodPlocha::StaticClass() {
  using T = TKodPlocha;
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TKodPlocha", &TObecnyLesniPrvek::StaticClass(), kParkDirectiveUnit)
          .field("Kod", &T::Kod)
          .field("Plocha", &T::Plocha);
  return info;
}

const TClassInfo& TKodPlochaZAST::StaticClass() {
  // Names TKodPlocha as parent and therefore registers only the one field that is added to Kod and
  // Plocha.
  static const TClassInfo info =
      rtl::ClassBuilder<TKodPlochaZAST>("TKodPlochaZAST", &TKodPlocha::StaticClass(), kParkDirectiveUnit)
          .field("ZastPl", &TKodPlochaZAST::ZastPl);
  return info;
}

const TClassInfo& TKodPlochaZASTMN::StaticClass() {
  return rtl::PlainClassInfo<TKodPlochaZASTMN>("TKodPlochaZASTMN", TLesniMnozina::StaticClass(),
                                               kParkDirectiveUnit);
}

TKodPlochaZASTMN::TKodPlochaZASTMN() {
  SetElementClass(TKodPlochaZAST::StaticClass());
  PredponaName = "PloZast";
}

const TClassInfo& TKodPlochaMN::StaticClass() {
  return rtl::PlainClassInfo<TKodPlochaMN>("TKodPlochaMN", TLesniMnozina::StaticClass(), kParkDirectiveUnit);
}

TKodPlochaMN::TKodPlochaMN() {
  SetElementClass(TKodPlocha::StaticClass());
  PredponaName = "KodPloch";
}
