/*
 * Species codes are looked up in one table by their first three characters, which yields a
 * position, a species group and an admixture rule. The thinning percentage builds on that: the
 * group, with the site data, picks a row of the model, stocking and age pick the cells, and the
 * admixture rule may then adjust the result. Unknown codes get fallback values instead of an
 * error. The model object at the end offers the same calculation through the interface that
 * SetThinningModel takes.
 */
#include "unit/SpeciesLookups.h"

#include <array>

#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"

namespace {

struct TSpeciesEntry {
  // Three characters and the terminating null. Two-letter codes carry a trailing space, because
  // the lookup compares three characters and pads its input the same way.
  char code[4];
  // Runs from 0 to 13 in the table; SpeciesGroup returns 14 for a code that is not there.
  int8_t group;
  TAdmixtureClass admixture;
};

constexpr TAdmixtureClass kThird = TAdmixtureClass::DividedByThree;
constexpr TAdmixtureClass kHalf = TAdmixtureClass::Halved;
constexpr TAdmixtureClass kDouble = TAdmixtureClass::Doubled;
constexpr TAdmixtureClass kSame = TAdmixtureClass::Unchanged;

// In table order: the position of an entry is its index + 1.
constexpr std::array<TSpeciesEntry, 82> kSpeciesTable = {{
    {"SM ", 0, kThird},  {"SMP", 0, kThird},  {"SMC", 0, kThird},  {"SMS", 0, kThird},
    {"SMO", 0, kThird},  {"SME", 0, kThird},  {"SMX", 0, kThird},  {"JD ", 3, kThird},
    {"JDO", 3, kThird},  {"JDJ", 3, kThird},  {"JDK", 3, kThird},  {"JDV", 3, kThird},
    {"JDX", 3, kThird},  {"DG ", 12, kThird}, {"BO ", 1, kThird},  {"BOC", 1, kThird},
    {"BKS", 1, kSame},   {"VJ ", 1, kThird},  {"LMB", 1, kThird},  {"BOP", 1, kThird},
    {"BOX", 1, kThird},  {"KOS", 13, kSame},  {"BL ", 1, kThird},  {"MD ", 2, kThird},
    {"MDX", 2, kThird},  {"TS ", 13, kSame},  {"JAL", 13, kSame},  {"JX ", 13, kThird},
    {"DB ", 4, kHalf},   {"DBS", 4, kHalf},   {"DBZ", 4, kHalf},   {"DBC", 4, kHalf},
    {"DBP", 4, kHalf},   {"DBB", 4, kHalf},   {"DBX", 4, kHalf},   {"CER", 4, kHalf},
    {"BK ", 5, kHalf},   {"HB ", 10, kHalf},  {"JV ", 5, kHalf},   {"KL ", 5, kHalf},
    {"BB ", 5, kHalf},   {"JVJ", 5, kHalf},   {"JVX", 5, kHalf},   {"JS ", 6, kHalf},
    {"JSA", 6, kHalf},   {"JSU", 6, kHalf},   {"JL ", 4, kHalf},   {"JLH", 4, kHalf},
    {"JLV", 4, kHalf},   {"AK ", 11, kDouble}, {"BR ", 7, kDouble}, {"BRP", 7, kDouble},
    {"JR ", 7, kDouble}, {"BRK", 7, kDouble}, {"MK ", 7, kDouble}, {"OR ", 4, kThird},
    {"ORC", 4, kThird},  {"PL ", 4, kSame},   {"TR ", 5, kDouble}, {"STR", 5, kDouble},
    {"HR ", 5, kDouble}, {"JB ", 5, kDouble}, {"LTX", 5, kHalf},   {"LP ", 5, kHalf},
    {"LPV", 5, kHalf},   {"LPS", 5, kHalf},   {"OL ", 8, kHalf},   {"OLS", 8, kHalf},
    {"OLZ", 8, kHalf},   {"OS ", 9, kDouble}, {"TP ", 9, kHalf},   {"TPC", 9, kHalf},
    {"TPX", 9, kSame},   {"TPS", 9, kSame},   {"JIV", 9, kDouble}, {"VR ", 9, kDouble},
    {"KS ", 5, kSame},   {"KJ ", 13, kSame},  {"PJ ", 9, kSame},   {"LMX", 9, kSame},
    {"KR ", 13, kSame},  {"SOU", 0, kSame},
}};

// [row 1..5][stocking 7..10][decade 1..9]
constexpr int8_t kThinningModel[5][4][9] = {
    {{0, 1, 2, 2, 2, 2, 2, 2, 2}, {0, 2, 3, 3, 2, 2, 2, 2, 2}, {0, 7, 4, 3, 3, 3, 3, 2, 2}, {0, 14, 12, 11, 9, 8, 7, 6, 6}},
    {{10, 4, 4, 4, 3, 2, 2, 2, 2}, {29, 4, 4, 4, 4, 3, 3, 3, 2}, {38, 16, 7, 5, 4, 4, 3, 3, 3}, {47, 24, 17, 12, 10, 8, 7, 6, 6}},
    {{4, 4, 5, 5, 4, 3, 3, 3, 2}, {6, 4, 6, 6, 5, 4, 3, 3, 3}, {14, 7, 7, 6, 6, 5, 4, 3, 3}, {19, 15, 14, 12, 11, 10, 9, 8, 8}},
    {{0, 2, 1, 2, 2, 2, 1, 1, 1}, {0, 10, 4, 2, 2, 2, 2, 1, 1}, {0, 16, 13, 10, 6, 4, 2, 1, 1}, {0, 21, 21, 18, 16, 13, 11, 10, 9}},
    {{0, 3, 3, 3, 3, 2, 2, 2, 2}, {0, 8, 3, 4, 3, 3, 2, 2, 2}, {0, 17, 9, 3, 3, 3, 2, 2, 2}, {0, 26, 17, 12, 10, 8, 7, 6, 6}},
};

// The normalised form of the first three characters, without a message.
struct TNormalisedCode {
  char text[3] = {};
  size_t length = 0;
};

// Spaces are dropped but still count towards the three characters read, so "s m" gives "SM " while
// "  SM" gives just "S". Only ASCII letters are upper-cased. The length is never 2 on return, so a
// length other than 3 means too few characters.
TNormalisedCode NormaliseSpeciesCodeSilently(std::string_view code) {
  TNormalisedCode n;
  for (size_t i = 0; i < code.size() && i < 3; ++i) {
    char c = code[i];
    if (c == ' ') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    n.text[n.length++] = c;
  }
  if (n.length == 2) n.text[n.length++] = ' ';
  return n;
}

// The result points into the constant table, so it stays valid and SpeciesIndex can derive a
// position from it. Null means the code is too short or unknown.
const TSpeciesEntry* FindSpecies(std::string_view code) {
  const TNormalisedCode n = NormaliseSpeciesCodeSilently(code);
  if (n.length != 3) return nullptr;
  for (const TSpeciesEntry& e : kSpeciesTable)
    if (e.code[0] == n.text[0] && e.code[1] == n.text[1] && e.code[2] == n.text[2]) return &e;
  return nullptr;
}

}  // namespace

// The argument is overwritten even when the code is too short: a lone "s" becomes "S" and the
// message appears.
void NormaliseSpeciesCode(std::string& code) {
  const TNormalisedCode n = NormaliseSpeciesCodeSilently(code);
  code.assign(n.text, n.length);
  if (n.length < 3) rtl::ShowMessage("Chybné zadání dřeviny");
}

// Positions start at 1, so "SMP", the second entry, gives 2. The value 83, one past the last
// entry, stands for a code not found.
int32_t SpeciesIndex(std::string_view code) {
  const TSpeciesEntry* e = FindSpecies(code);
  return e ? static_cast<int32_t>(e - kSpeciesTable.data()) + 1 : 83;
}

int32_t SpeciesGroup(std::string_view code) {
  const TSpeciesEntry* e = FindSpecies(code);
  return e ? e->group : 14;
}

// Unlike NormaliseSpeciesCode, this reads on past spaces until it has three characters, so "  SM"
// becomes "SM ".
void NormalizeDrevinaZkratka(std::string& zkratka) {
  std::string result;
  for (char c : zkratka) {
    if (result.size() == 3) break;
    if (c == ' ') continue;
    UpCaseAsciiChar(c);
    result += c;
  }
  if (result.size() == 2) result += ' ';
  if (result.size() < 3) rtl::ShowMessage("Chybné zadání dřeviny");
  zkratka = result;
}

namespace {

// Cutting to three characters first makes the result agree with the silent lookup; what this adds
// is the message for a code that is too short.
std::string NormalizedFirstThree(std::string_view zkratka) {
  std::string code(zkratka.substr(0, 3));
  NormalizeDrevinaZkratka(code);
  return code;
}

}  // namespace

int32_t IndexOfDrevinaZkratka(std::string_view zkratka) { return SpeciesIndex(NormalizedFirstThree(zkratka)); }

int32_t DrevinaSkupinaZTabulky(std::string_view zkratka) { return SpeciesGroup(NormalizedFirstThree(zkratka)); }

TAdmixtureClass AdmixtureClass(std::string_view code) {
  const TSpeciesEntry* e = FindSpecies(code);
  return e ? e->admixture : TAdmixtureClass::Unchanged;
}

int32_t ThinningModelPercent(int32_t row, int32_t stocking, int32_t decade) {
  // This test has to come before the clamps, since the table starts at stocking 7 and anything
  // lower means no thinning.
  if (stocking < 7) return 0;
  // ComputeN_ProcentoTV asks for decade 10 when it interpolates from the ninth column, and gets
  // the ninth again.
  if (decade > 9) decade = 9;
  // Out-of-range rows, stockings and decades are the caller's fault; clamp
  // them so a bad row can never read outside the table.
  if (row < 1) row = 1;
  if (row > 5) row = 5;
  if (stocking > 10) stocking = 10;
  if (decade < 1) decade = 1;
  return kThinningModel[row - 1][stocking - 7][decade - 1];
}

namespace {

// Rows count from 1; 0 means the model has no row for the group, which happens for groups 13 and
// 14. In groups 0, 3 and 12 a nonzero bonA decides alone, and the type letter is used only when it
// is 0.
int32_t ThinningModelRow(int32_t group, int32_t bonA, char typeLetter) {
  switch (group) {
    case 0:
    case 3:
    case 12: {
      if (bonA != 0) return bonA >= 24 ? 2 : 1;
      constexpr std::string_view kRow2Letters = "BDGHLOPQRSTV";
      return kRow2Letters.find(typeLetter) != std::string_view::npos ? 2 : 1;
    }
    case 1:
    case 2:
      return 3;
    case 4:
    case 11:
      return 5;
    case 5: case 6: case 7: case 8: case 9: case 10:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

int32_t ComputeN_ProcentoTV(const TThinningArgs& a) {
  const int32_t row = ThinningModelRow(SpeciesGroup(a.Species), a.BonA, a.TypeLetter);
  // Stays 99 when the group has no model row, and the admixture rule below still applies to it.
  int32_t result = 99;
  if (row != 0) {
    const int32_t stocking = a.Stocking > 10 ? 10 : a.Stocking;
    // Column 1 belongs to age 20 and column 9 to age 100; ages between are interpolated by their
    // last digit. For row 1, stocking 10 and age 47, decade is 3 and rest 7, so 12 * 3 + 11 * 7 =
    // 113 and the result is 11.
    int32_t decade = a.Age / 10 - 1;
    int32_t rest = a.Age % 10;
    // Ages outside the table take the nearest end column in full: from 110 up the ninth, below 20
    // the first.
    if (decade > 9) {
      decade = 9;
      rest = 10;
    } else if (decade < 1) {
      decade = 1;
      rest = 0;
    }
    const int32_t sum = ThinningModelPercent(row, stocking, decade) * (10 - rest) +
                        ThinningModelPercent(row, stocking, decade + 1) * rest;
    result = static_cast<int32_t>(rtl::RoundHalfEven(sum / 10.0));
  }
  // The adjustment is for a species with under 25 of the share beside others with over 75.
  if (!(result > 0 && a.Share < 25 && a.OtherShare > 75)) return result;
  switch (AdmixtureClass(a.Species)) {
    case TAdmixtureClass::DividedByThree:
      // Reductions depend on SpareAdmixtures and drop the remainder, so 11 becomes 3; doubling
      // below applies regardless of it.
      if (a.SpareAdmixtures) result /= 3;
      break;
    case TAdmixtureClass::Halved:
      if (a.SpareAdmixtures) result /= 2;
      break;
    case TAdmixtureClass::Doubled:
      result *= 2;
      break;
    case TAdmixtureClass::Unchanged:
      break;
  }
  return result > 100 ? 100 : result;
}

int32_t TUnitThinningModel::ComputeN_ProcentoTV(const std::string& abbreviation, int32_t zakm, int32_t vek,
                                                bool sparePreciousAdmixtures, char siteLetter, int32_t bonA,
                                                int32_t restShare, int32_t zast) {
  TThinningArgs args;
  args.Species = abbreviation;
  args.Stocking = zakm;
  args.Age = vek;
  args.Share = zast;
  args.OtherShare = restShare;
  args.BonA = bonA;
  args.TypeLetter = siteLetter;
  args.SpareAdmixtures = sparePreciousAdmixtures;
  // The leading :: is needed because this method's own name hides the free function.
  return ::ComputeN_ProcentoTV(args);
}

void InstallUnitThinningModel() {
  // SetThinningModel receives a pointer, so the object is static and outlives this call; repeated
  // calls pass the same one.
  static TUnitThinningModel model;
  SetThinningModel(&model);
}
