/*
 * Checks three lower limits that split numbers into adjoining ranges, and their round trip through
 * an INI file. Each test first points the Windows folder at a temporary directory, so the file
 * lands there, and resets the folder at its end. The limits are globals shared by both tests, so
 * each test loads or assigns them before use.
 */
#include <gtest/gtest.h>

#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "unit/LowerLimits.h"

TEST(LowerLimits, DefaultsAndRanges) {
  rtl::test::TempDir dir;
  rtl::SetWindowsFolder(dir.Path());
  ReadSpodniMeze();
  EXPECT_EQ(SpodniMezBezlesi, 100);
  EXPECT_EQ(SpodniMezJine, 500);
  EXPECT_EQ(SpodniMezOstatni, 900);
  struct Case {
    const char* text;
    bool bezlesi, jiny, ostatni;
  };
  // Limits are inclusive, so 499 and 500 fall into different ranges; a leading blank is accepted.
  const Case cases[] = {
      {"100", true, false, false},  {"499", true, false, false},    {"500", false, true, false},
      {"899", false, true, false},  {"900", false, false, true},    {"12000", false, false, true},
      {"99", false, false, false},  {" 105", true, false, false},   {"10a", false, false, false},
      {"-5", false, false, false},  {"", false, false, false},      {"99999999999", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsBezlesiNumber(c.text), c.bezlesi) << '"' << c.text << '"';
    EXPECT_EQ(IsJinyPozemekNumber(c.text), c.jiny) << '"' << c.text << '"';
    EXPECT_EQ(IsOstatniNumber(c.text), c.ostatni) << '"' << c.text << '"';
  }
  rtl::SetWindowsFolder({});
}

TEST(LowerLimits, WrittenAndReadBack) {
  rtl::test::TempDir dir;
  rtl::SetWindowsFolder(dir.Path());
  SpodniMezBezlesi = 200;
  SpodniMezJine = 600;
  SpodniMezOstatni = 950;
  WriteSpodniMeze();
  // Zeroed so that the values checked below can only come from the file.
  SpodniMezBezlesi = SpodniMezJine = SpodniMezOstatni = 0;
  ReadSpodniMeze();
  EXPECT_EQ(SpodniMezBezlesi, 200);
  EXPECT_EQ(SpodniMezJine, 600);
  EXPECT_EQ(SpodniMezOstatni, 950);
  EXPECT_TRUE(IsBezlesiNumber("599"));
  EXPECT_TRUE(IsOstatniNumber("950"));
  EXPECT_NE(dir.Read("TERLUVENA.INI").find("[Global]"), std::string::npos);
  rtl::SetWindowsFolder({});
}
