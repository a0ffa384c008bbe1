/*
 * Classifies tree species by abbreviation and derives bark conversions and site classes from the
 * result. An abbreviation is first mapped through the alias list to a canonical one, whose entry
 * in the species table supplies the group; the group then selects the bark factor, the site-class
 * row or the decree height. GetSpeciesGroup uses a hash table built once from both lists, so the
 * bark conversions and BonRFromBonA avoid repeated text searches. GetGrowthClass reads the species
 * table directly and does not pass through the aliases. Whole-number results of the mensuration
 * formulas go through RoundMensuration, so that they share one rounding rule.
 */
#include "codelists/SpeciesGroups.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "framework/Utilities.h"
#include "rtl/Text.h"

namespace {

// Canonical abbreviations are listed with themselves as well, because GetSpeciesGroup treats a key
// missing from this list as unknown even if the species table has it, as with SOU.
struct TSpeciesAlias {
  const char* key;
  const char* canonical;
};

// Abbreviation -> canonical abbreviation, searched by exact text.
constexpr TSpeciesAlias kSpeciesAliases[] = {
    {"BKS", "BKS"}, {"BL", "BL"},   {"BOC", "BOC"}, {"KOS", "KOS"}, {"BO", "BO"},   {"LMB", "LMB"}, {"BOX", "BOX"},
    {"BOP", "BOP"}, {"VJ", "VJ"},   {"BR", "BR"},   {"BRP", "BRP"}, {"BK", "BK"},   {"DG", "DG"},   {"DBB", "DBB"},
    {"CER", "CER"}, {"DBC", "DBC"}, {"DB", "DB"},   {"DBS", "DBS"}, {"DBP", "DBP"}, {"DBZ", "DBZ"}, {"DBX", "DBX"},
    {"HB", "HB"},   {"HR", "HR"},   {"JB", "JB"},   {"JAL", "JAL"}, {"JSA", "JSA"}, {"JSU", "JSU"}, {"JS", "JS"},
    {"BB", "BB"},   {"JVJ", "JVJ"}, {"KL", "KL"},   {"JV", "JV"},   {"JVX", "JVX"}, {"JD", "JD"},   {"JDK", "JDK"},
    {"JDO", "JDO"}, {"JDJ", "JDJ"}, {"JDX", "JDX"}, {"JDV", "JDV"}, {"BRK", "BRK"}, {"MK", "MK"},   {"JR", "JR"},
    {"JL", "JL"},   {"JLH", "JLH"}, {"JLV", "JLV"}, {"KS", "KS"},   {"KJ", "KJ"},   {"KR", "KR"},   {"LP", "LP"},
    {"LPS", "LPS"}, {"LPV", "LPV"}, {"MD", "MD"},   {"MDX", "MDX"}, {"OLZ", "OLZ"}, {"OL", "OL"},   {"OLS", "OLS"},
    {"ORC", "ORC"}, {"OR", "OR"},   {"JX", "JX"},   {"LMX", "LMX"}, {"LTX", "LTX"}, {"TPX", "TPX"}, {"PJ", "PJ"},
    {"PL", "PL"},   {"SMC", "SMC"}, {"SME", "SME"}, {"SMO", "SMO"}, {"SMP", "SMP"}, {"SMS", "SMS"}, {"SM", "SM"},
    {"SMX", "SMX"}, {"SOJ", "SOJ"}, {"SOL", "SOL"}, {"STR", "STR"}, {"TS", "TS"},   {"TP", "TP"},   {"TPC", "TPC"},
    {"OS", "OS"},   {"TPS", "TPS"}, {"AK", "AK"},   {"TR", "TR"},   {"VR", "VR"},   {"JIV", "JIV"},
    {"BOB", "BOX"}, {"BOH", "BOX"}, {"BOK", "BOX"}, {"BON", "BOX"}, {"BOM", "BOX"}, {"PIN", "BOX"}, {"BOS", "BOX"},
    {"BRC", "LTX"}, {"JRD", "LTX"}, {"OSK", "LTX"}, {"CDA", "JX"},  {"CDL", "JX"},  {"CES", "DBX"}, {"DBJ", "DBX"},
    {"DBK", "DBX"}, {"DBM", "DBX"}, {"DBT", "DBX"}, {"JDR", "JDX"}, {"JDS", "JDX"}, {"MDJ", "MDX"}, {"MDE", "MDX"},
    {"MDS", "MDX"}, {"SMI", "SMX"}, {"STO", "STR"}, {"TPK", "TPX"}, {"VRC", "LMX"}, {"VRD", "LMX"}, {"VRK", "LMX"},
    {"VRH", "LMX"}, {"VRL", "LMX"}, {"VRN", "LMX"}, {"VRP", "LMX"}, {"VRO", "LMX"}, {"VRS", "LMX"}, {"VRE", "LMX"},
    {"VRT", "LMX"}, {"VRU", "LMX"},
};
static_assert(std::size(kSpeciesAliases) == 120);

struct TSpeciesEntry {
  char abbreviation[4];  // three characters, a two-letter one followed by a blank
  // Index into kGroupCodes. Groups 0 to 12 also index kDecreeHeights and have rows in the
  // site-class table; 13 has neither.
  int8_t group;
  int8_t growthClass;
};

// The species table, searched from the first entry.
constexpr TSpeciesEntry kSpeciesTable[] = {
    {"SM ", 0, 0},  {"SMP", 0, 0},  {"SMC", 0, 0},  {"SMS", 0, 0},  {"SMO", 0, 0},  {"SME", 0, 0},  {"SMX", 0, 0},
    {"JD ", 3, 0},  {"JDO", 3, 0},  {"JDJ", 3, 0},  {"JDK", 3, 0},  {"JDV", 3, 0},  {"JDX", 3, 0},  {"DG ", 12, 0},
    {"BO ", 1, 1},  {"BOC", 1, 1},  {"BKS", 1, 1},  {"VJ ", 1, 1},  {"LMB", 1, 1},  {"BOP", 1, 1},  {"BOX", 1, 1},
    {"KOS", 13, 4}, {"BL ", 1, 1},  {"MD ", 2, 1},  {"MDX", 2, 1},  {"TS ", 13, 4}, {"JAL", 13, 4}, {"JX ", 0, 0},
    {"DB ", 4, 3},  {"DBS", 4, 3},  {"DBZ", 4, 3},  {"DBC", 4, 3},  {"DBP", 4, 3},  {"DBB", 4, 3},  {"DBX", 4, 3},
    {"CER", 4, 3},  {"BK ", 5, 2},  {"HB ", 10, 2}, {"JV ", 5, 2},  {"KL ", 5, 2},  {"BB ", 5, 2},  {"JVJ", 5, 2},
    {"JVX", 5, 2},  {"JS ", 6, 2},  {"JSA", 6, 2},  {"JSU", 6, 2},  {"JL ", 4, 3},  {"JLH", 4, 3},  {"JLV", 4, 3},
    {"AK ", 11, 2}, {"BR ", 7, 2},  {"BRP", 7, 2},  {"JR ", 7, 2},  {"BRK", 7, 2},  {"MK ", 7, 2},  {"OR ", 4, 3},
    {"ORC", 4, 3},  {"PL ", 4, 3},  {"TR ", 5, 2},  {"STR", 5, 2},  {"HR ", 5, 2},  {"JB ", 5, 2},  {"LTX", 5, 2},
    {"LP ", 5, 2},  {"LPV", 5, 2},  {"LPS", 5, 2},  {"OL ", 8, 2},  {"OLS", 8, 2},  {"OLZ", 8, 2},  {"OS ", 9, 2},
    {"TP ", 9, 2},  {"TPC", 9, 2},  {"TPX", 9, 2},  {"TPS", 9, 2},  {"JIV", 9, 2},  {"VR ", 9, 2},  {"KS ", 5, 2},
    {"KJ ", 5, 2},  {"PJ ", 9, 2},  {"LMX", 9, 2},  {"KR ", 13, 4}, {"SOU", 0, 4},  {"SOL", 4, 4},  {"SOJ", 0, 4},
};
static_assert(std::size(kSpeciesTable) == 84);

// Group -> three-character code; the growth-table code is it without trailing blanks.
constexpr const char* kGroupCodes[15] = {"SM ", "BO ", "MD ", "JD ", "DB ", "BK ", "JS ", "BR ",
                                         "OL ", "TP ", "HB ", "AK ", "DG ", "KR ", "XXX"};

// Relative site classes: 25 rows (numbered from 1) x BON_A 10, 12, ..., 40.
constexpr int8_t kSiteClassRows[25][16] = {
    {9, 9, 9, 7, 7, 6, 5, 4, 3, 3, 2, 1, 1, 1, 1, 1},  // 1: group 0, age <= 60
    {9, 9, 9, 8, 7, 6, 5, 5, 4, 3, 2, 1, 1, 1, 1, 1},  // 2: group 0, 61..80
    {9, 9, 9, 8, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},  // 3: group 0, > 80
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 4: group 1, <= 60
    {9, 9, 8, 7, 7, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 5: group 1, 61..80
    {9, 9, 8, 8, 7, 6, 5, 4, 3, 1, 1, 1, 1, 1, 1, 1},  // 6: group 1, > 80
    {9, 9, 9, 9, 7, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 7: group 3, <= 50
    {9, 9, 9, 9, 8, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 8: group 3, > 50
    {9, 9, 8, 7, 6, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 9: group 2, <= 50
    {9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 10: group 2, > 50
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 4, 3},  // 11: group 12
    {9, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1},  // 12: group 5, <= 80
    {9, 9, 9, 8, 7, 6, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},  // 13: group 5, > 80
    {9, 8, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1, 1, 1},  // 14: group 4, <= 60
    {9, 9, 8, 7, 6, 5, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 15: group 4, 61..80
    {9, 9, 8, 7, 7, 6, 5, 4, 2, 1, 1, 1, 1, 1, 1, 1},  // 16: group 4, > 80
    {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1},  // 17: group 6
    {5, 5, 5, 5, 5, 5, 4, 3, 2, 2, 1, 1, 1, 1, 1, 1},  // 18: group 8
    {3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 19: group 7 and OS
    {3, 3, 3, 3, 3, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 20: not used
    {9, 9, 9, 8, 7, 7, 6, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 21: group 11, <= 50
    {9, 8, 8, 7, 6, 6, 5, 4, 1, 1, 1, 1, 1, 1, 1, 1},  // 22: group 11, > 50
    {9, 9, 9, 9, 9, 9, 9, 9, 8, 7, 6, 1, 1, 1, 1, 1},  // 23: group 9
    {9, 9, 8, 7, 6, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 24: group 10, <= 50
    {9, 9, 8, 6, 5, 3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 25: group 10, > 50
};

// The decree height of groups 0..12.
constexpr double kDecreeHeights[13] = {36, 32, 34, 38, 32, 36, 34, 30, 30, 32, 24, 26, 40};

// Multiplying by the factor leads from a value over bark to one under bark, and dividing leads
// back.
constexpr long double kConiferBarkFactor = 0.90909L;
constexpr long double kBroadleafBarkFactor = 0.86956L;

// The choice rests on the group alone, so an alias such as BOS gets the same factor as its
// canonical BOX.
long double BarkFactorOf(const std::string& abbreviation) {
  return IsConiferGroup(GetSpeciesGroup(abbreviation)) ? kConiferBarkFactor : kBroadleafBarkFactor;
}

// Upper case of a-z only, one blank after a two-character text.
std::string SpeciesTableKey(std::string text) {
  text = UpperCaseAscii(text);
  // Two-letter entries are stored with a trailing blank, so "BK" has to become "BK " before the
  // three-character comparison can succeed.
  if (text.size() == 2) text += ' ';
  return text;
}

// Compares exactly three bytes. The length test keeps the comparison inside the key and rejects
// other lengths, so two-letter abbreviations must come through SpeciesTableKey first. Returns null
// for an unknown species.
const TSpeciesEntry* FindSpeciesEntry(const std::string& key) {
  if (key.size() != 3) return nullptr;
  for (const TSpeciesEntry& e : kSpeciesTable)
    if (std::memcmp(e.abbreviation, key.data(), 3) == 0) return &e;
  return nullptr;
}

// The row (1..25) of the site-class table for a group and an age.
int SiteClassRow(int32_t group, int32_t age) {
  // Age limits are inclusive: in group 0 an age of 60 still uses row 1, 61 uses row 2 and 81 row
  // 3. The numbers count from 1, so the caller subtracts one.
  switch (group) {
    case 0: return age <= 60 ? 1 : age <= 80 ? 2 : 3;
    case 1: return age <= 60 ? 4 : age <= 80 ? 5 : 6;
    case 2: return age <= 50 ? 9 : 10;
    case 3: return age <= 50 ? 7 : 8;
    case 4: return age <= 60 ? 14 : age <= 80 ? 15 : 16;
    case 5: return age <= 80 ? 12 : 13;
    case 6: return 17;
    case 7: return 19;
    case 8: return 18;
    case 9: return 23;
    case 10: return age <= 50 ? 24 : 25;
    case 11: return age <= 50 ? 21 : 22;
    // BonRFromBonA turns groups from 13 upwards into 0 before calling, so they do not end up in
    // this row.
    default: return 11;  // group 12
  }
}

}  // namespace

// The common rounding for the mensuration results: 2.5 becomes 2 and 3.5 becomes 4. Replacing it
// with a rounding that moves halves away from zero would change table lookups as well as volumes.
int32_t RoundMensuration(long double value) {
  // A value that is not a number, or lies outside the int32_t range, must not reach the cast
  // below, where the conversion would be undefined. It gives 0 here, and the nearer limit in the
  // next two tests.
  if (std::isnan(value)) return 0;
  constexpr long double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (value <= lo) return std::numeric_limits<int32_t>::min();
  if (value >= hi) return std::numeric_limits<int32_t>::max();
  // rintl rounds in the current mode, which the program leaves at to-nearest
  // (halves to even).
  return static_cast<int32_t>(std::rintl(value));
}

// Blanks are dropped and letters raised before the search, so "bo s" is sought as BOS and yields
// BOX. An abbreviation missing from the list leaves result empty.
void NormalizeSpeciesAbbreviation(const std::string& abbreviation, std::string& result) {
  const std::string key = RemoveSpaces(UpperCaseAscii(abbreviation));
  // The key is a separate copy made beforehand, so the caller may pass one string as both input
  // and output.
  result.clear();
  for (const TSpeciesAlias& a : kSpeciesAliases)
    if (key == a.key) {
      result = a.canonical;
      return;
    }
}

namespace {

// Up to three characters and their count in one number, so that keys
// compare as one value.
constexpr uint32_t PackedKey(const char* chars, size_t count) {
  // The count sits in the top byte and the characters fill the bytes below, the first one lowest:
  // "BK" packs to 0x02004B42. More than three characters would run into the count, so count must
  // not exceed 3.
  uint32_t key = uint32_t(count) << 24;
  for (size_t i = 0; i < count; ++i) key |= uint32_t(static_cast<unsigned char>(chars[i])) << (8 * i);
  return key;
}

// Each alias's key with the group of its canonical abbreviation, worked
// out once from kSpeciesAliases and the species table, in an open-addressed
// table by key; of two aliases with one key, the earlier in kSpeciesAliases
// gives the group.
struct TAliasGroups {
  // The spare room keeps probe runs short and guarantees free slots, which both probing loops need
  // in order to end.
  static constexpr size_t kSlots = 512;  // more than twice the aliases
  static_assert(kSlots > 2 * std::size(kSpeciesAliases));
  // Real keys have a count of at least 1 in the top byte and so are never 0. The key of an empty
  // abbreviation is 0; GroupOf then walks to a free slot and reports it as unknown.
  uint32_t keys[kSlots] = {};  // 0: a free slot (a packed key holds its count)
  int8_t groups[kSlots] = {};
  // The product wraps to 32 bits, and the shift by 23 leaves its top 9 bits, a number from 0 to
  // 511. The shift and kSlots therefore have to change together.
  static size_t Slot(uint32_t key) { return (key * 0x9E3779B1u) >> 23; }
  // Inserts by linear probing: from its home slot a key moves on, wrapping at the end, until it
  // meets itself or a free slot. GroupOf follows the same path, so the two must step alike.
  TAliasGroups() {
    for (const TSpeciesAlias& a : kSpeciesAliases) {
      const uint32_t key = PackedKey(a.key, std::strlen(a.key));
      size_t i = Slot(key);
      while (keys[i] != 0 && keys[i] != key) i = (i + 1) % kSlots;
      // Keeping the first entry agrees with NormalizeSpeciesAbbreviation, which also stops at the
      // first match.
      if (keys[i] == key) continue;
      const TSpeciesEntry* e = FindSpeciesEntry(SpeciesTableKey(std::string(a.canonical).substr(0, 3)));
      keys[i] = key;
      // Groups are stored in one byte, so the unknown marker has to fit into int8_t as well.
      groups[i] = int8_t(e ? e->group : kSpeciesGroupUnknown);
    }
  }
  // A free slot proves the key absent, because insertion would have used it. This holds as long as
  // entries are never removed.
  int32_t GroupOf(uint32_t key) const {
    for (size_t i = Slot(key); keys[i] != 0; i = (i + 1) % kSlots)
      if (keys[i] == key) return groups[i];
    return kSpeciesGroupUnknown;
  }
};

}  // namespace

int32_t GetSpeciesGroup(const std::string& abbreviation) {
  // The first three characters in upper case without blanks, looked up
  // among the aliases (as NormalizeSpeciesAbbreviation does) without a text
  // made for it.
  static const TAliasGroups aliases;
  char key[3];
  size_t count = 0;
  // The limit of three applies before blanks are skipped, so "D BZ" is read as DB and not as DBZ.
  for (size_t i = 0; i < abbreviation.size() && i < 3; ++i) {
    char c = abbreviation[i];
    if (c == ' ') continue;
    UpCaseAsciiChar(c);
    key[count++] = c;
  }
  return aliases.GroupOf(PackedKey(key, count));
}

// Group 12, which holds DG, lies apart from the other conifers 0 to 3 and needs its own test.
bool IsConiferGroup(int32_t group) { return group < 4 || group == 12; }

// Only the table's own abbreviations are recognised, in either case and with the blank optional.
// Anything else gets 4, the class that entries such as KR and TS carry.
int32_t GetGrowthClass(const std::string& abbreviation) {
  const TSpeciesEntry* e = FindSpeciesEntry(SpeciesTableKey(abbreviation));
  return e ? e->growthClass : 4;
}

// Picks one representative group per class, so it does not undo GetGrowthClass: BR has group 7 and
// class 2, and class 2 leads to group 5.
int32_t GrowthClassToGroup(int32_t growthClass) {
  switch (growthClass) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 5;
    case 3: return 4;
    default: return kSpeciesGroupUnknown;
  }
}

// Numbers outside 0..14 get the last code, XXX. Codes of two letters keep their trailing blank.
void SpeciesGroupCode(int32_t group, std::string& code) {
  code = group >= 0 && group <= 14 ? kGroupCodes[group] : kGroupCodes[14];
}

// For SM, 100 gives 90.909 and so 91; for BK it gives 86.956 and so 87.
int32_t ToUnderBark(int32_t value, const std::string& abbreviation) {
  return RoundMensuration(static_cast<long double>(value) * BarkFactorOf(abbreviation));
}

double ToUnderBarkReal(const std::string& abbreviation, double value) {
  return static_cast<double>(static_cast<long double>(value) * BarkFactorOf(abbreviation));
}

// Rounding makes the round trip inexact for small values: 5 of SM becomes 5 under bark, and 5 /
// 0.90909 is just over 5.5, which comes back as 6.
int32_t FromUnderBark(int32_t value, const std::string& abbreviation) {
  return RoundMensuration(static_cast<long double>(value) / BarkFactorOf(abbreviation));
}

// For BK at age 90 and bonA 25 the group is 5, the row 13 and the column 17 / 2 = 8, which gives
// class 5. A result of 0 means that bonA lies outside the table.
int32_t BonRFromBonA(const std::string& abbreviation, int32_t age, int32_t bonA) {
  int32_t group = GetSpeciesGroup(abbreviation);
  // Groups without site-class rows of their own are rated by the rows of group 0.
  if (group >= 13) group = 0;
  // OS belongs to group 9, whose row is 23, but is rated by the row of group 7, so it has to be
  // told apart by its abbreviation.
  const int row = rtl::Trim(abbreviation) == "OS" ? 19 : SiteClassRow(group, age);
  // Odd values share the column of the even number below, so 25 is read as 24. Values from 10 to
  // 41 find a column.
  const int32_t column = (bonA - 8) / 2;
  if (column < 1 || column > 16) return 0;
  return kSiteClassRows[row - 1][column - 1];
}

// One class corresponds to 2 units of height below the decree height: group 0 with bonA 30 gives
// (36 - 30) / 2 = 3. Fractions are kept, and real results lie in 1..9, so 0 can stand for a group
// outside the table.
double BonRVyhlFromBonA(int32_t group, double bonA) {
  if (group < 0 || group > 12) return 0;
  double r = (kDecreeHeights[group] - bonA) / 2;
  if (r > 9) r = 9;
  if (r < 1) r = 1;
  return r;
}

// Reverses BonRVyhlFromBonA, here 36 - 2 * 3 = 30, as long as no clamping took place. A bonA of 38
// in group 0 was raised to class 1 and comes back as 34.
double BonAFromBonRVyhl(int32_t group, double bonR) {
  if (group < 0 || group > 12) return 0;
  return kDecreeHeights[group] - 2 * bonR;
}

int32_t CalcCilHSzHS(int32_t hs) {
  // Drops the thousands and the last digit, so 1451 becomes 451 and then 45.
  const int32_t a = (hs % 1000) / 10;
  return a / 2 <= 0 ? a + 1 : a;
}
