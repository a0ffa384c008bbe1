#pragma once
// What the tests of the forms layer share: the test driver with the Qt
// application (offscreen), and the conversions of the texts the tests write.
#include <QString>
#include <string>

#include "rtl/CodePage.h"
#include "ui/TestDriver.h"

// A Czech text written in UTF-8 (or UTF-16) as the code-page-1250 bytes the
// forms take, and a UTF-8 text as Qt holds it.
inline std::string W(const char* utf8) { return rtl::Utf8ToCp1250(utf8); }
inline std::string Cz(const char16_t* text) { return rtl::Utf16ToCp1250(text); }
inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
