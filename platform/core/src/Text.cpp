/*
 * Changes case, compares and trims texts held as code page 1250 bytes. The plain functions fold
 * only ASCII letters and leave accented ones alone, while the Ansi ones fold through the code
 * page's own tables. Ordering by Czech rules goes through Collate with one of two shared ICU
 * collators, and drops to byte order when that collator is null.
 */
#include "rtl/Text.h"

#include <dlfcn.h>
#include <unicode/ucol.h>

#include <memory>

#include "rtl/CodePage.h"

namespace rtl {
namespace {

unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// ICU's collation is loaded with the first comparison that needs it, not at
// every program's start (most runs compare no texts by collation). Its
// functions carry the library's version in their names, as its headers
// spell them.
#define SX_ICU_TEXT2(x) #x
// Two steps are needed: the outer macro lets the argument expand first, so ucol_open becomes its
// versioned name before # turns it into a string.
#define SX_ICU_TEXT(x) SX_ICU_TEXT2(x)

struct Collators {
  UCollator* noCase = nullptr;
  UCollator* withCase = nullptr;
  decltype(&::ucol_strcoll) strcoll = nullptr;
  Collators() {
    void* lib = dlopen("libicui18n.so." SX_ICU_TEXT(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;  // compared by code-page order, as without the Czech rules
    auto open = reinterpret_cast<decltype(&::ucol_open)>(dlsym(lib, SX_ICU_TEXT(ucol_open)));
    auto setStrength = reinterpret_cast<decltype(&::ucol_setStrength)>(dlsym(lib, SX_ICU_TEXT(ucol_setStrength)));
    strcoll = reinterpret_cast<decltype(&::ucol_strcoll)>(dlsym(lib, SX_ICU_TEXT(ucol_strcoll)));
    // The collators are opened only after this check, so a non-null collator implies a usable
    // strcoll; Collate relies on that.
    if (!open || !setStrength || !strcoll) return;
    UErrorCode err = U_ZERO_ERROR;
    noCase = open("cs_CZ", &err);
    // Secondary strength ignores case but still tells accents apart.
    if (U_SUCCESS(err)) setStrength(noCase, UCOL_SECONDARY);
    else noCase = nullptr;
    // ICU functions do nothing when handed a failed status, so a failure of the first open must
    // not reach the second.
    err = U_ZERO_ERROR;
    withCase = open("cs_CZ", &err);
    if (U_SUCCESS(err)) setStrength(withCase, UCOL_TERTIARY);
    else withCase = nullptr;
  }
};

Collators& Coll() {
  static Collators* c = new Collators;  // used until the end of the process
  return *c;
}

int Collate(UCollator* coll, std::string_view a, std::string_view b, bool noCase) {
  if (!coll) {
    // std::string compares its bytes as unsigned, so accented letters come after the ASCII ones
    // here.
    std::string x = noCase ? AnsiUpperCase(a) : std::string(a);
    std::string y = noCase ? AnsiUpperCase(b) : std::string(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // ICU takes UTF-16 with explicit lengths, so a zero byte inside a text does not end it.
  std::u16string ua = Cp1250ToUtf16(a), ub = Cp1250ToUtf16(b);
  UCollationResult r = Coll().strcoll(coll, reinterpret_cast<const UChar*>(ua.data()), static_cast<int32_t>(ua.size()),
                                    reinterpret_cast<const UChar*>(ub.data()), static_cast<int32_t>(ub.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace

std::string AnsiUpperCase(std::string_view text) {
  std::string s(text);
  for (auto& c : s) c = static_cast<char>(UpperCp1250(static_cast<unsigned char>(c)));
  return s;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string s(text);
  for (auto& c : s) c = static_cast<char>(LowerCp1250(static_cast<unsigned char>(c)));
  return s;
}

std::string UpperCase(std::string_view text) {
  std::string s(text);
  for (auto& c : s) c = static_cast<char>(AsciiUpper(static_cast<unsigned char>(c)));
  return s;
}

std::string LowerCase(std::string_view text) {
  std::string s(text);
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Letters are compared as capitals, so "_" (95) comes after "Z" (90) and "ab" sorts before "a_".
// When one text begins the other, the shorter is less.
int CompareText(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = AsciiUpper(a[i]), y = AsciiUpper(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool AnsiSameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && UpperCp1250(a[i]) != UpperCp1250(b[i])) return false;
  return true;
}

// The flag must match the collator, or the fallback would treat case differently.
int AnsiCompareText(std::string_view a, std::string_view b) { return Collate(Coll().noCase, a, b, true); }

int AnsiCompareStr(std::string_view a, std::string_view b) { return Collate(Coll().withCase, a, b, false); }

std::string TrimLeft(std::string_view text) {
  // Everything up to the space is cut, tabs and zero bytes included. The unsigned cast keeps
  // accented letters, which are negative as signed chars.
  size_t b = 0;
  while (b < text.size() && static_cast<unsigned char>(text[b]) <= ' ') ++b;
  return std::string(text.substr(b));
}

std::string TrimRight(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
  return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

// An empty prefix matches any text; the size check keeps a longer prefix from matching.
bool StartsText(std::string_view prefix, std::string_view text) {
  return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace rtl
