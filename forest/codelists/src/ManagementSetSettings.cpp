// The management-set settings tables and the thinning rows.
#include "codelists/ManagementSetSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"

namespace {

constexpr const char* kSettingsUnit = "CiselNerion";

// "Name0" .. "Name<count-1>" (or from 1), kept for the class registry.
const std::vector<std::string>& NumberedNames(const std::string& stem, int count, int first) {
  // Static because the class builders are given c_str() pointers into these strings. Growing the
  // outer vector moves the inner vectors but not their strings, so those pointers stay valid. The
  // returned reference itself may not survive the next call, so use it before asking for more
  // names.
  static std::vector<std::vector<std::string>> all;
  std::vector<std::string> names;
  // With first = 1 and count = 3 the stem "ProcTV" gives ProcTV1, ProcTV2 and ProcTV3.
  for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i + first));
  all.push_back(std::move(names));
  return all.back();
}

// Empty text passes. With slashes allowed their position is not checked, so "1//2" passes too.
bool PhsDigitsOnly(const std::string& text, bool slashes) {
  for (char c : text)
    if (!(c >= '0' && c <= '9') && !(slashes && c == '/')) return false;
  return true;
}

// A protected-area column: stored only when its check accepts the value.
template <class T>
void AddCheckedColumn(rtl::ClassBuilder<T>& builder, const char* name, std::string TDrKtgPhsFields::*member,
                      const char* label, bool list) {
  builder.template propT<std::string>(
      name, [member](T& row) { return row.*member; },
      [member, label, list](T& row, const std::string& value) {
        // The check tidies its argument in place, so it works on a copy and the row receives the
        // tidied text. After a refusal the row keeps its former value.
        std::string checked = value;
        if (list ? CheckNumbersOrV(checked, label) : CheckNumberOrV(checked, label)) row.*member = checked;
      });
}

// Works like AddCheckedColumn, but takes a member pointer of TDrKtgPhs itself instead of
// TDrKtgPhsFields and accepts a single number only.
template <class T>
void AddCheckedZone(rtl::ClassBuilder<T>& builder, const char* name, std::string TDrKtgPhs::*member,
                    const char* label) {
  builder.template propT<std::string>(
      name, [member](T& row) { return row.*member; },
      [member, label](T& row, const std::string& value) {
        std::string checked = value;
        if (CheckNumberOrV(checked, label)) row.*member = checked;
      });
}

}  // namespace

// ---------------------------------------------------------------- THospSoubPhs

const TClassInfo& THospSoubPhs::StaticClass() {
  using T = THospSoubPhs;
  // Built once, on the first call; the lambda makes room for the loop that registers the numbered
  // columns.
  static const TClassInfo info = [] {
    rtl::ClassBuilder<T> b("THospSoubPhs", &TObecnyLesniPrvek::StaticClass(), kSettingsUnit);
    b.field("CisRad1", &T::CisRad1);
    const std::vector<std::string>& names = NumberedNames("SlHospSoub", kPhsColumnCount, 0);
    // The index is captured by value, which ties each getter and setter to its own column after
    // the loop has ended.
    for (int i = 0; i < kPhsColumnCount; ++i)
      b.propT<std::string>(
          names[static_cast<size_t>(i)].c_str(), [i](T& row) { return row.SlHospSoub[i]; },
          [i](T& row, const std::string& value) { row.SlHospSoub[i] = value; });
    return TClassInfo(b);
  }();
  return info;
}

const TClassInfo& THospSoubPhsMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<THospSoubPhsMN>("THospSoubPhsMN", &TLesniMnozina::StaticClass(), kSettingsUnit);
  return info;
}

THospSoubPhsMN::THospSoubPhsMN() {
  SetElementClass(THospSoubPhs::StaticClass());
  PredponaName = "HospSoubPhs";
}

// Returns a position in Prvky(), or -1 when no row has the number. The loop runs to the end, so
// the last of several equal numbers wins.
int32_t THospSoubPhsMN::IndexOfCisRad1(int32_t number) {
  int32_t found = -1;
  std::vector<TElement*> rows = Prvky();
  for (size_t i = 0; i < rows.size(); ++i)
    if (auto* row = dynamic_cast<THospSoubPhs*>(rows[i]); row && row->CisRad1 == number)
      found = static_cast<int32_t>(i);
  return found;
}

// An index out of range, or an element of another class, gives empty text.
std::string THospSoubPhsMN::LastNonEmptyText(int32_t index, int32_t column) {
  std::vector<TElement*> rows = Prvky();
  if (index < 0 || index >= static_cast<int32_t>(rows.size())) return {};
  auto* row = dynamic_cast<THospSoubPhs*>(rows[static_cast<size_t>(index)]);
  std::string text;
  // The leading :: is required, since the method hides the free function of the same name.
  if (row) ::LastNonEmptyText(*row, column, text);
  return text;
}

// Walks left from the column to the nearest text that is not empty. For "A", "", "" and column 2
// the result is "A"; if nothing is found, the text of column 0 is returned, even when empty.
void LastNonEmptyText(const THospSoubPhs& row, int32_t column, std::string& text) {
  // A column past the end starts at the last one; a negative column skips the loop and is raised
  // to 0 below.
  int32_t c = std::min(column, kPhsColumnCount - 1);
  while (c > 0 && row.SlHospSoub[c].empty()) --c;
  text = row.SlHospSoub[std::max(c, 0)];
}

// ---------------------------------------------------------------- TLesTypPhs

const TClassInfo& TLesTypPhs::StaticClass() {
  using T = TLesTypPhs;
  static const TClassInfo info = [] {
    rtl::ClassBuilder<T> b("TLesTypPhs", &TObecnyLesniPrvek::StaticClass(), kSettingsUnit);
    const std::vector<std::string>& names = NumberedNames("SlLesTyp", kPhsColumnCount, 0);
    for (int i = 0; i < kPhsColumnCount; ++i)
      b.propT<std::string>(
          names[static_cast<size_t>(i)].c_str(), [i](T& row) { return row.SlLesTyp[i]; },
          [i](T& row, const std::string& value) { row.SlLesTyp[i] = value; });
    return TClassInfo(b);
  }();
  return info;
}

const TClassInfo& TLesTypPhsMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TLesTypPhsMN>("TLesTypPhsMN", &TLesniMnozina::StaticClass(), kSettingsUnit);
  return info;
}

TLesTypPhsMN::TLesTypPhsMN() {
  SetElementClass(TLesTypPhs::StaticClass());
  PredponaName = "LesTypPhs";
}

// Looks for the whole code first and then for its first two characters: "1k2" is sought as "1K2"
// and, failing that, as "1K". Returns the column, or -1 when neither is found.
int32_t TLesTypPhsMN::FindLesTypColumn(const std::string& lt) {
  const std::vector<TElement*> rows = Prvky();
  // Goes through every row without stopping, so the last matching cell decides the column.
  auto scan = [&rows](const std::string& wanted) {
    int32_t found = -1;
    for (TElement* e : rows)
      if (auto* row = dynamic_cast<TLesTypPhs*>(e))
        for (int c = 0; c < kPhsColumnCount; ++c)
          if (row->SlLesTyp[c] == wanted) found = c;
    return found;
  };
  // Only the wanted code is tidied; the stored cells are compared exactly as they are.
  const std::string wanted = UpperCaseAscii(RemoveSpaces(lt));
  int32_t found = scan(wanted);
  if (found < 0) found = scan(wanted.substr(0, 2));
  return found;
}

// ---------------------------------------------------------------- TDrKtgPhs

bool CheckNumberOrV(std::string& value, const std::string& label) {
  // The caller's value is replaced by the tidied text only on success, so " v" comes back as "V"
  // while refused text stays untouched. Empty text is accepted.
  std::string v = UpperCaseAscii(RemoveSpaces(value));
  if (v.empty() || v == "V" || PhsDigitsOnly(v, false)) {
    value = v;
    return true;
  }
  rtl::ShowMessage(label + " může být jen číslo nebo písmeno \"V\".");
  return false;
}

// Accepts a list of numbers, with backslashes turned into slashes and one slash removed from each
// end: "/1\2/" becomes "1/2". As in CheckNumberOrV, the value changes only on success.
bool CheckNumbersOrV(std::string& value, const std::string& label) {
  std::string v = UpperCaseAscii(RemoveSpaces(value));
  if (!v.empty()) {
    for (char& c : v)
      if (c == '\\') c = '/';
    if (!v.empty() && v.front() == '/') v.erase(0, 1);
    // The emptiness test is repeated because the line above may have removed the only character,
    // and back() needs one.
    if (!v.empty() && v.back() == '/') v.pop_back();
  }
  // A lone slash ends up empty and is stored as no requirement.
  if (v.empty() || v == "V" || PhsDigitsOnly(v, true)) {
    value = v;
    return true;
  }
  rtl::ShowMessage(label + " může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\".");
  return false;
}

const TClassInfo& TDrKtgPhs::StaticClass() {
  using T = TDrKtgPhs;
  using F = TDrKtgPhsFields;
  static const TClassInfo info = [] {
    rtl::ClassBuilder<T> b("TDrKtgPhs", &TObecnyLesniPrvek::StaticClass(), kSettingsUnit);
    // These columns are plain fields and take values without a check, unlike the ones registered
    // through the helpers below.
    b.field("CisRadku", &T::CisRadku).field("Ktg_ZvlSt", &T::Ktg_ZvlSt).field("KtgPhs", &T::KtgPhs);
    b.field("ZvlStPHS", &T::ZvlStPHS);
    // The last argument selects the check: EVLphs, NPPphs and NPRphs accept several numbers
    // separated by slashes, the other checked columns only one.
    AddCheckedColumn(b, "EVLphs", &F::EVLphs, "EVL", true);
    AddCheckedColumn(b, "POphs", &F::POphs, "PO", false);
    AddCheckedColumn(b, "CHKOphs", &F::CHKOphs, "CHKO", false);
    AddCheckedZone(b, "CHKO_Zphs", &T::CHKO_Zphs, "CHKO_Z");
    AddCheckedColumn(b, "NPphs", &F::NPphs, "NP", false);
    AddCheckedZone(b, "NP_Zphs", &T::NP_Zphs, "NP_Z");
    AddCheckedColumn(b, "NPPphs", &F::NPPphs, "NPP", true);
    AddCheckedColumn(b, "NPRphs", &F::NPRphs, "NPR", true);
    AddCheckedColumn(b, "PPphs", &F::PPphs, "PP", false);
    AddCheckedColumn(b, "PRphs", &F::PRphs, "PR", false);
    AddCheckedColumn(b, "SCHUphs", &F::SCHUphs, "SCHU", false);
    b.field("SpecPodminka", &T::SpecPodminka).field("ZkrDrev", &T::ZkrDrev).field("DrevPodpur", &T::DrevPodpur);
    return TClassInfo(b);
  }();
  return info;
}

const TClassInfo& TDrKtgPhsMN::StaticClass() {
  using T = TDrKtgPhsMN;
  static const TClassInfo info = rtl::ClassBuilder<T>("TDrKtgPhsMN", &TLesniMnozina::StaticClass(), kSettingsUnit)
      .field("iKTGaZvlStDohromady", &T::iKTGaZvlStDohromady)
      .prop("KTGaZvlStDohromady", &T::GetKTGaZvlStDohromady, &T::SetKTGaZvlStDohromady).stored(false);
  return info;
}

TDrKtgPhsMN::TDrKtgPhsMN() {
  SetElementClass(TDrKtgPhs::StaticClass());
  PredponaName = "DrKtgPhs";
  // A new set starts with this option on, applied through the setter instead of by writing the
  // field.
  SetKTGaZvlStDohromady(true);
}

int32_t TDrKtgPhsMN::RowCount() { return static_cast<int32_t>(Prvky().size()); }

// The index must lie between 0 and RowCount() - 1, and the element there must be a TDrKtgPhs,
// since neither is checked. The reference points into the element and is valid only as long as
// that element lives.
const TDrKtgPhsFields& TDrKtgPhsMN::Row(int32_t index) {
  return *static_cast<TDrKtgPhs*>(Prvky()[static_cast<size_t>(index)]);
}

// ---------------------------------------------------------------- TSpecPodHSPhs

const TClassInfo& TSpecPodHSPhs::StaticClass() {
  using T = TSpecPodHSPhs;
  // Of these four fields only ZastoupHS is marked as not stored.
  static const TClassInfo info =
      rtl::ClassBuilder<T>("TSpecPodHSPhs", &TObecnyLesniPrvek::StaticClass(), kSettingsUnit)
          .field("UrciHS", &T::UrciHS)
          .field("PodminHS", &T::PodminHS)
          .field("ZastoupHS", &T::ZastoupHS).stored(false)
          .field("MinZastoupHS", &T::MinZastoupHS);
  return info;
}

const TClassInfo& TSpecPodHSPhsMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TSpecPodHSPhsMN>("TSpecPodHSPhsMN", &TLesniMnozina::StaticClass(), kSettingsUnit);
  return info;
}

TSpecPodHSPhsMN::TSpecPodHSPhsMN() {
  SetElementClass(TSpecPodHSPhs::StaticClass());
  PredponaName = "SpecPodHSPhs";
}

// ---------------------------------------------------------------- TProbirkaPhs

const TClassInfo& TProbirkaPhs::StaticClass() {
  using T = TProbirkaPhs;
  static const TClassInfo info = [] {
    rtl::ClassBuilder<T> b("TProbirkaPhs", &TObecnyLesniPrvek::StaticClass(), kSettingsUnit);
    b.field("Drevina", &T::Drevina).field("Podminka", &T::Podminka);
    // The names count from 1 but the array from 0, so ProcTV1 is ProcTV[0].
    const std::vector<std::string>& names = NumberedNames("ProcTV", kProcTVCount, 1);
    for (int i = 0; i < kProcTVCount; ++i)
      b.propT<int32_t>(
          names[static_cast<size_t>(i)].c_str(), [i](T& row) { return row.ProcTV[i]; },
          [i](T& row, int32_t value) { row.ProcTV[i] = value; });
    return TClassInfo(b);
  }();
  return info;
}

// The step counts from 1. Values outside the range take the first or last entry, which lets
// InterpolateByFiveYears ask for i + 1 without a bounds test.
int32_t TProbirkaPhs::ProcTVAt(int32_t step) const {
  return ProcTV[std::clamp(step, 1, kProcTVCount) - 1];
}

const TClassInfo& TProbirkaPhsMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TProbirkaPhsMN>("TProbirkaPhsMN", &TLesniMnozina::StaticClass(), kSettingsUnit);
  return info;
}

TProbirkaPhsMN::TProbirkaPhsMN() {
  SetElementClass(TProbirkaPhs::StaticClass());
  PredponaName = "ProbirkaPhs";
}

// Step n holds the value for age 5n + 5, and ages between two steps are weighted linearly. Age 23
// gives a = 18, i = 3, f = 3; with 10 at step 3 and 20 at step 4 the result is (2 * 10 + 3 * 20) /
// 5 = 16. Below age 10 both neighbours are step 1, so the value is constant.
int32_t InterpolateByFiveYears(const TProbirkaPhs& row, int32_t age) {
  const int32_t a = age - 5;
  const int32_t i = a / 5;
  const int32_t f = a % 5;
  const double low = row.ProcTVAt(i);
  const double high = row.ProcTVAt(i + 1);
  // The weighted sum is a whole number, so the quotient moves in fifths and a tie at one half
  // cannot occur.
  return static_cast<int32_t>(std::nearbyint(((5 - f) * low + f * high) / 5.0));
}
