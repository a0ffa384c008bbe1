#pragma once
// Case and comparison of code-page-1250 texts.
#include <string>
#include <string_view>

namespace rtl {

// Locale-aware case (the letters of code page 1250, Czech included).
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
// ASCII letters only.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);

// Ordinal comparison without regard to ASCII letter case.
bool SameText(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
// Equal after locale-aware upper-casing.
bool AnsiSameText(std::string_view a, std::string_view b);
// Czech collation: without regard to letter case (<0, 0, >0) and with it.
int AnsiCompareText(std::string_view a, std::string_view b);
int AnsiCompareStr(std::string_view a, std::string_view b);

// Without leading and trailing characters up to the blank (control characters included).
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

bool StartsText(std::string_view prefix, std::string_view text);  // ASCII case-insensitive

}  // namespace rtl
