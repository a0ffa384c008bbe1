// Rdz.ini [DATABASE] settings of the main window and the shared-login marker.
#include <gtest/gtest.h>

#include "db/Value.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"
#include "silvarex/MainSettings.h"
#include "unit/ComboBoxMujOdd.h"

namespace {

// The file has only a [monitor] section, so every value checked here comes from the defaults.
// Granularity 0 goes with "Oddeleni".
TEST(MainSettings, DefaultsWithoutTheSection) {
  rtl::test::TempDir dir;
  dir.Write("Rdz.ini", "[monitor]\r\nSirkaHlavnihoFormulare=800\r\n");
  TMainSettings s = ReadMainSettings(dir.File("Rdz.ini"));
  EXPECT_EQ(s.UkladatNaDiskPo, "Oddeleni");
  EXPECT_EQ(s.Granularity(), 0);
  EXPECT_TRUE(s.PtatSeNaUkladani);
  EXPECT_FALSE(s.kontrolovatSdileni);
  EXPECT_EQ(s.JmenoProSdileni, "Neuvedeno");
  EXPECT_EQ(s.UrovenNacitaniPloch, 0);
}

TEST(MainSettings, ReadComparisonsAndWriteBack) {
  struct Case {
    const char* key;
    const char* value;
    const char* written;  // what the close writes for the key (nullptr: not written)
  } cases[] = {
      {"UkladatNaDiskPo", "porostu", "porostu"},        // names none of the five: kept as it was
      {"UkladatNaDiskPo", "Porostu", "Porostu"},
      {"NacitatPlochyNajednouDo", "skupina", "skupina"},
      {"NacitatPlochyNajednouDo", "Skupina", "oddeleni"},
      {"kontrolovatSdileni", "a n o", nullptr},
      {"PtatSeNaUkladani", "ne", "NE"},
      {"UkladatMZD999", "ano", "ANO"},
      {"NacitatOddeleni", "PostupneRychle", "NarazCele"},
  };
  // Each case gets a fresh directory and a file with one key under test plus JmenoProSdileni, so
  // no case sees what another wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    rtl::test::TempDir dir;
    dir.Write("Rdz.ini", std::string("[DATABASE]\r\n") + c.key + "=" + c.value + "\r\nJmenoProSdileni=Jan\r\n");
    TMainSettings s = ReadMainSettings(dir.File("Rdz.ini"));
    if (std::string(c.key) == "UkladatNaDiskPo") {
      // The name is matched with its case: "Porostu" gives level 2, while "porostu" matches
      // nothing and gives -1.
      EXPECT_EQ(s.Granularity(), c.value[0] == 'P' ? 2 : -1);
    }
    // "a n o" still counts as yes, spaces included, and that switch is what lets the name Jan be
    // read.
    if (std::string(c.key) == "kontrolovatSdileni") {
      EXPECT_TRUE(s.kontrolovatSdileni);
      EXPECT_EQ(s.JmenoProSdileni, "Jan");
    } else {
      EXPECT_FALSE(s.kontrolovatSdileni);
      EXPECT_EQ(s.JmenoProSdileni, "Neuvedeno");  // read only when the check is on
    }
    WriteMainSettings(dir.File("Rdz.ini"), s);
    rtl::TIniFile ini(dir.File("Rdz.ini"));
    if (c.written) {
      EXPECT_EQ(ini.ReadString("DATABASE", c.key, "?"), c.written);
    }
    // None of the cases puts this key in the file, so finding NE shows that the write also stores
    // settings left at their defaults.
    EXPECT_EQ(ini.ReadString("DATABASE", "doplnujTextyZKategPor", "?"), "NE");
  }
}

TEST(MainSettings, AppliedToTheDivisionSwitch) {
  TMainSettings s;
  s.UkladatNaDiskPo = "JenTlacit";
  s.PtatSeNaUkladani = false;
  ApplyMainSettings(s);
  EXPECT_EQ(UkladaniSettings().UkladatNaDiskPo, "JenTlacit");
  EXPECT_FALSE(UkladaniSettings().PtatSeNaUkladani);
  // The applied settings outlive the test, so the defaults are put back for whatever runs next in
  // the process.
  ApplyMainSettings(TMainSettings{});
}

TEST(MainSettings, LoginMarkerWithoutLeadingZeros) {
  // A moment is a day number plus a fraction of a day: 9:05 is 32700 seconds, divided by 86400.
  // The text shows it unpadded as 9:5:0.
  TDateTime moment = db::EncodeDate(2011, 3, 7) + (9 * 3600 + 5 * 60) / 86400.0;
  EXPECT_EQ(LoginMarkerText(moment, "Jan"), "Čas přihlášení: 7.3.2011   9:5:0    Uzivatel: Jan");
  // The last second of the year catches rounding: a fraction rounded up would show the next day,
  // one cut off would show second 58.
  TDateTime late = db::EncodeDate(2024, 12, 31) + (23 * 3600 + 59 * 60 + 59) / 86400.0;
  EXPECT_EQ(LoginMarkerText(late, "X"), "Čas přihlášení: 31.12.2024   23:59:59    Uzivatel: X");
}

}  // namespace
