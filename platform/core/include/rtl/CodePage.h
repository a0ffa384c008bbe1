#pragma once
// Texts of the system are code-page-1250 bytes. The platform converts them at
// its boundary: file names, the console, Qt, xlsx and PDF speak UTF-8 or UTF-16.
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// One code-page-1250 byte as a Unicode code point (bytes that the code page
// leaves undefined map to the C1 control of the same number, as Windows does).
char32_t Cp1250ToUnicode(unsigned char byte);
// The code-page-1250 byte of a code point; `fallback` when it has none.
unsigned char UnicodeToCp1250(char32_t cp, unsigned char fallback = '?');

std::string Cp1250ToUtf8(std::string_view text);
std::string Utf8ToCp1250(std::string_view text, char fallback = '?');
std::u16string Cp1250ToUtf16(std::string_view text);
std::string Utf16ToCp1250(std::u16string_view text, char fallback = '?');

// Upper and lower case of one code-page-1250 byte (Czech and the other
// letters of the code page included).
unsigned char UpperCp1250(unsigned char c);
unsigned char LowerCp1250(unsigned char c);

}  // namespace rtl
