#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FuzzIniFile.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/TestSupport.h"

using namespace rtl;

namespace {
const char* kPhs =
    "; nastaveni\r\n"
    "[ObecneParametry]\r\n"
    "VerzeProNarodniPark=NE\r\n"
    "  Cesta = \"C:\\pqm\\data\" \r\n"
    "Prazdny=\r\n"
    "BezRovnitka\r\n"
    "verzepronarodnipark=ANO\r\n"
    "\r\n"
    "[Hosp_Kniha]\r\n"
    "Sirka=$1F\r\n"
    "Vyska=abc\r\n";
}

TEST(IniFiles, ReadsSectionsAndKeysWithoutRegardToCase) {
  test::TempDir dir;
  dir.Write("PHS.INI", kPhs);
  TIniFile ini(dir.File("phs.ini"));
  EXPECT_EQ(ini.ReadString("OBECNEPARAMETRY", "VerzeProNarodniPark", "?"), "NE");  // the first one wins
  EXPECT_EQ(ini.ReadString("obecneparametry", "cesta", "?"), "C:\\pqm\\data");    // blanks and quotes dropped
  EXPECT_EQ(ini.ReadString("ObecneParametry", "Prazdny", "?"), "");
  EXPECT_EQ(ini.ReadString("ObecneParametry", "Chybi", "def"), "def");
  EXPECT_EQ(ini.ReadString("Chybi", "Cesta", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Hosp_Kniha", "Sirka", 0), 31);
  EXPECT_EQ(ini.ReadInteger("Hosp_Kniha", "Vyska", -1), -1);
  EXPECT_TRUE(ini.SectionExists("hosp_kniha"));
  EXPECT_FALSE(ini.SectionExists("Hosp"));
  EXPECT_EQ(ini.ReadSection("ObecneParametry"),
            (std::vector<std::string>{"VerzeProNarodniPark", "Cesta", "Prazdny", "BezRovnitka"}));
  EXPECT_EQ(ini.ReadSectionValues("ObecneParametry"),
            (std::vector<std::string>{"VerzeProNarodniPark=NE", "Cesta=C:\\pqm\\data", "Prazdny=", "BezRovnitka="}));
  EXPECT_TRUE(ini.ReadSectionValues("Chybi").empty());

  TIniFile missing(dir.File("none.ini"));
  EXPECT_EQ(missing.ReadString("a", "b", "d"), "d");
  EXPECT_TRUE(missing.ReadSection("a").empty());
}

TEST(IniFiles, CzechKeysCompareInCodePage1250) {
  test::TempDir dir;
  dir.Write("a.ini", "[\xC8\xC1ST]\r\n\x9A\xED\xF8ka=5\r\n");  // [ČÁST] šířka=5
  TIniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadInteger("\xE8\xE1st", "\x8A\xCD\xD8KA", 0), 5);  // část, ŠÍŘKA
}

TEST(IniFiles, WritesKeepEverythingElse) {
  test::TempDir dir;
  dir.Write("PHS.INI", kPhs);
  TIniFile ini(dir.File("PHS.INI"));
  ini.WriteString("obecneparametry", "VERZEPRONARODNIPARK", "ANO");  // first line replaced, its spelling kept
  ini.WriteString("ObecneParametry", "Nova", "1");                   // added after the last entry, before the blank
  ini.WriteInteger("Posledni", "ODD", 12);                            // a new section at the end
  EXPECT_EQ(dir.Read("PHS.INI"),
            "; nastaveni\r\n"
            "[ObecneParametry]\r\n"
            "VerzeProNarodniPark=ANO\r\n"
            "  Cesta = \"C:\\pqm\\data\" \r\n"
            "Prazdny=\r\n"
            "BezRovnitka\r\n"
            "verzepronarodnipark=ANO\r\n"
            "Nova=1\r\n"
            "\r\n"
            "[Hosp_Kniha]\r\n"
            "Sirka=$1F\r\n"
            "Vyska=abc\r\n"
            "[Posledni]\r\n"
            "ODD=12\r\n");
  ini.EraseSection("HOSP_KNIHA");
  EXPECT_FALSE(ini.SectionExists("Hosp_Kniha"));
  EXPECT_EQ(ini.ReadInteger("Posledni", "odd", 0), 12);
  EXPECT_EQ(ini.ReadString("ObecneParametry", "Cesta", ""), "C:\\pqm\\data");
}

TEST(IniFiles, WriteCreatesTheFileEraseDoesNot) {
  test::TempDir dir;
  TIniFile erased(dir.File("none.ini"));
  erased.EraseSection("X");
  EXPECT_FALSE(FileExists(dir.File("none.ini")));
  TIniFile ini(dir.File("new.ini"));
  ini.WriteString("DATABASE", "DATA", "C:\\pqm");
  EXPECT_EQ(dir.Read("new.ini"), "[DATABASE]\r\nDATA=C:\\pqm\r\n");
}

TEST(IniFiles, AFailedWriteRaisesAndLeavesTheFile) {
  test::TempDir dir;
  TIniFile noFolder(dir.File("missing/x.ini"));
  EXPECT_THROW(noFolder.WriteString("a", "b", "c"), Exception);
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  std::filesystem::create_directory(dir.File("ro"));
  dir.Write("ro/x.ini", "[a]\r\nb=1\r\n");
  ::chmod(dir.File("ro").c_str(), 0555);
  TIniFile ro(dir.File("ro/x.ini"));
  EXPECT_THROW(ro.WriteString("a", "b", "2"), Exception);
  ::chmod(dir.File("ro").c_str(), 0755);
  EXPECT_EQ(dir.Read("ro/x.ini"), "[a]\r\nb=1\r\n");
}

// A write that would give the file the bytes it has leaves the file alone
// (a write replaces the file: a new one would have another inode); a file
// whose lines end otherwise than CR LF is written out with its new ends.
TEST(IniFiles, AWriteOfTheBytesThereLeavesTheFile) {
  test::TempDir dir;
  auto inode = [&](const char* name) {
    struct stat st {};
    ::stat(dir.File(name).c_str(), &st);
    return st.st_ino;
  };
  dir.Write("a.ini", "[DATABASE]\r\nLUVENA=C:\\gis\\P0110.dbf\r\n");
  const auto before = inode("a.ini");
  TIniFile a(dir.File("a.ini"));
  a.WriteString("database", "LUVENA", "C:\\gis\\P0110.dbf");
  EXPECT_EQ(inode("a.ini"), before);
  a.WriteString("DATABASE", "LUVENA", "C:\\gis\\P0135.dbf");
  EXPECT_EQ(dir.Read("a.ini"), "[DATABASE]\r\nLUVENA=C:\\gis\\P0135.dbf\r\n");
  dir.Write("b.ini", "[DATABASE]\nLUVENA=C:\\gis\\P0110.dbf");
  TIniFile b(dir.File("b.ini"));
  b.WriteString("DATABASE", "LUVENA", "C:\\gis\\P0110.dbf");
  EXPECT_EQ(dir.Read("b.ini"), "[DATABASE]\r\nLUVENA=C:\\gis\\P0110.dbf\r\n");
}

// A settings file of a received folder that is a link is neither read nor
// written through: reads give the defaults, a write raises the message
// naming it, and the file it points to keeps its bytes.
TEST(IniFiles, ALinkIsRefusedNamingIt) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.File("PHS"));
  std::filesystem::create_directories(dir.File("user"));
  dir.Write("user/secret.ini", "[DATABASE]\r\nHESLO=tajne\r\n");
  std::filesystem::create_symlink("../user/secret.ini", dir.File("PHS/PHS.INI"));
  TIniFile phs(dir.File("PHS/PHS.INI"));
  EXPECT_EQ(phs.ReadString("DATABASE", "HESLO", "nic"), "nic");
  EXPECT_FALSE(phs.SectionExists("DATABASE"));
  try {
    phs.WriteString("U1", "Aktual_ODDELENI", "1");
    ADD_FAILURE() << "written through a link";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), NotRegularFileText(dir.File("PHS/PHS.INI")));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("PHS/PHS.INI")));
  EXPECT_EQ(dir.Read("user/secret.ini"), "[DATABASE]\r\nHESLO=tajne\r\n");
}

// A section, key or value holding a line break or another control
// character would become new lines (new keys, new sections): the write is
// refused with its message and the file keeps its bytes.
TEST(IniFiles, ControlCharactersInAWriteAreRefused) {
  test::TempDir dir;
  dir.Write("rdz.ini", "[DATABASE]\r\nDATA=PATH=C:\\pqm\\data\r\n");
  TIniFile rdz(dir.File("rdz.ini"));
  struct Case {
    std::string section, key, value;
  };
  const Case cases[] = {
      {"DATABASE", "DATA", "PATH=C:\\LHP\nMANAGER=NE"},
      {"DATABASE", "DATA", "PATH=C:\\LHP\r[PHS]"},
      {"DATABASE", "DATA", std::string("PATH=C:\\LHP\0x", 14)},
      {"C:\\LHP\nU1", "Aktual_ODDELENI", "1"},
      {"DATABASE", "Popisy\r\nTLH", "C:\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section + "|" + c.key + "|" + c.value);
    try {
      rdz.WriteString(c.section, c.key, c.value);
      ADD_FAILURE() << "written";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), ControlCharacterInIniText(dir.File("rdz.ini")));
    }
    EXPECT_EQ(dir.Read("rdz.ini"), "[DATABASE]\r\nDATA=PATH=C:\\pqm\\data\r\n");
  }
  // A tab is a character of the value.
  rdz.WriteString("DATABASE", "Popisy_TLH", "C:\\a\tb");
  EXPECT_EQ(rdz.ReadString("DATABASE", "Popisy_TLH", ""), "C:\\a\tb");
}

// The writes of one operation tell the first refusal only, skip the keys
// refused and make the others.
TEST(IniFiles, ToldWritesTellARefusalOnceAndGoOn) {
  test::TempDir dir;
  dir.Write("rdz.ini", "[DATABASE]\r\nMANAGER=ANO\r\n");
  test::Responder().Expect(mrOk, "nebylo nic zap");
  TToldIniWrites writes(dir.File("rdz.ini"));
  EXPECT_FALSE(writes.WriteString("DATABASE", "DATA", "PATH=C:\\LHP\nU1"));
  EXPECT_FALSE(writes.WriteString("DATABASE", "DATA_OBECNE", "C:\\LHP\nU1"));
  EXPECT_TRUE(writes.WriteString("DATABASE", "MANAGER", "NE"));
  EXPECT_EQ(test::Responder().Shown.size(), 1u);
  EXPECT_EQ(dir.Read("rdz.ini"), "[DATABASE]\r\nMANAGER=NE\r\n");
}

// The fuzz target's seeds: the sample's settings files and damaged ones.
TEST(IniFiles, TheFuzzSeedsReadAndWriteBack) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(SX_INI_CORPUS_DIR)) {
    std::ifstream f(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(fuzz::IniFileOnce(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

// A file's parsed form serves later reads until the file changes on disk
// (its bytes rewritten with the same size, a new file put in its place) or
// is written through another TIniFile.
TEST(IniFiles, AReadSeesTheFileAsItNowStandsOnDisk) {
  test::TempDir dir;
  const std::string path = dir.File("PHS.INI");
  dir.Write("PHS.INI", "[A]\r\nK=1\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "K", "?"), "1");
  // The same size, another time.
  dir.Write("PHS.INI", "[A]\r\nK=2\r\n");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(ini.ReadString("A", "K", "?"), "2");
  // Another file renamed over it, with the same size and time.
  dir.Write("new.ini", "[A]\r\nK=3\r\n");
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("new.ini").c_str(), times, 0), 0);
  std::filesystem::rename(dir.File("new.ini"), path);
  EXPECT_EQ(ini.ReadString("A", "K", "?"), "3");
  // Written through another object.
  TIniFile(path).WriteString("A", "K", "4");
  EXPECT_EQ(ini.ReadString("A", "K", "?"), "4");
  EXPECT_EQ(ini.ReadSectionValues("A"), std::vector<std::string>{"K=4"});
  std::filesystem::remove(path);
  EXPECT_EQ(ini.ReadString("A", "K", "?"), "?");
  EXPECT_FALSE(ini.SectionExists("A"));
}

// A section of 20,000 records, each key twice and in another case the
// second time: each key once, with its first value, in file order; a key
// read alone finds its first value.
TEST(IniFiles, ASectionOfManyKeysKeepsEachKeysFirstValue) {
  test::TempDir dir;
  std::string text = "[UlozeniOddeleni]\r\n";
  constexpr int kKeys = 20000;
  for (int i = 0; i < kKeys; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + ";a;b\r\n";
  for (int i = 0; i < kKeys; ++i) text += "K" + std::to_string(i) + "=second record of the key, longer\r\n";
  dir.Write("Sdileni.ini", text);
  TIniFile ini(dir.File("Sdileni.ini"));
  const std::vector<std::string> values = ini.ReadSectionValues("ulozenioddeleni");
  ASSERT_EQ(values.size(), size_t(kKeys));
  EXPECT_EQ(values.front(), "k0=0;a;b");
  EXPECT_EQ(values.back(), "k" + std::to_string(kKeys - 1) + "=" + std::to_string(kKeys - 1) + ";a;b");
  EXPECT_EQ(ini.ReadSection("UlozeniOddeleni").size(), size_t(kKeys));
  EXPECT_EQ(ini.ReadString("UlozeniOddeleni", "K77", "?"), "77;a;b");
  // A data folder's settings file is read with its own bound: this one is
  // larger than that and reads as missing, and no write goes into it.
  TIniFile bounded(dir.File("Sdileni.ini"), kDataFolderIniBound);
  EXPECT_GT(text.size(), size_t(kDataFolderIniBound));
  EXPECT_EQ(bounded.ReadString("UlozeniOddeleni", "K77", "?"), "?");
  EXPECT_TRUE(bounded.ReadSectionValues("UlozeniOddeleni").empty());
  EXPECT_THROW(bounded.WriteString("Sdileno", "Prihlasen", "NENI"), Exception);
  EXPECT_EQ(dir.Read("Sdileni.ini"), text);
}
