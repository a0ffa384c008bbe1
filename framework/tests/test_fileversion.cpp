/*
 * Checks how version data is read from a text record stored beside a program, under the program's
 * name with ".version" appended. SetFileName does the loading; the getters then report numbers,
 * strings or an error text. The error cases reuse one object for a good record, a bad one and the
 * good one again, since stale values after a failed load are the main thing to guard against.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/FileVersion.h"
#include "rtl/TestSupport.h"

namespace {

// The string section is named after the translation with its blank removed: "0405 04E2" leads to
// 040504E2. CompanyName is present but empty and ProductName is absent, two cases that read
// differently.
const char* kRecord =
    "[FixedFileInfo]\r\n"
    "FileVersion=14.0.1.0\r\n"
    "FileFlagsMask=0x3F\r\n"
    "FileFlags=2\r\n"
    "[VarFileInfo]\r\n"
    "Translation=0405 04E2\r\n"
    "[StringFileInfo\\040504E2]\r\n"
    "CompanyName=\r\n"
    "FileDescription=Hospod\xC3\xA1\xC5\x99sk\xC3\xA1 kniha\r\n"  // UTF-8 in the record
    "FileVersion=14.0.1.0\r\n";

}  // namespace

TEST(FileVersion, ReadsTheRecordBesideTheProgram) {
  rtl::test::TempDir dir;
  dir.Write("folimark", "ELF");
  dir.Write("folimark.version", kRecord);
  TFileVersion v;
  v.SetFileName(dir.File("folimark"));
  EXPECT_EQ(v.GetError(), "");
  EXPECT_EQ(v.GetMajorVersion(), 14);
  EXPECT_EQ(v.GetMinorVersion(), 0);
  EXPECT_EQ(v.GetRelease(), 1);
  EXPECT_EQ(v.GetBuild(), 0);
  EXPECT_EQ(v.GetFileFlagsMask(), 0x3Fu);
  EXPECT_EQ(v.GetFileFlags(), 2u);
  EXPECT_EQ(v.GetFileVersion(), "14.0.1.0");
  EXPECT_EQ(v.GetFileDescription(), "Hospodářská kniha");  // held in code page 1250
  // An empty value is replaced by "No " and its key, while a key missing from the record gives an
  // empty string.
  EXPECT_EQ(v.GetCompanyName(), "No CompanyName");
  EXPECT_EQ(v.GetProductName(), "");
  EXPECT_EQ(v.GetLanguage(), "Čeština");
}

TEST(FileVersion, ErrorsLeaveNumbersAndStringsEmpty) {
  rtl::test::TempDir dir;
  TFileVersion fresh;
  EXPECT_EQ(fresh.GetError(), "Empty FileName");
  EXPECT_EQ(fresh.GetMajorVersion(), 0);

  // A null record means that no file is written, which must report the same as an empty file. A
  // version needs four parts that each fit in 16 bits, so 14.0.1 and 70000.0.1.0 both fail, and a
  // translation needs both of its halves. In the language rows the fixed part is good, yet the
  // numbers must still be 0.
  struct { const char* name; const char* record; const char* error; } cases[] = {
      {"none", nullptr, "InfoSize=0"},
      {"empty", "", "InfoSize=0"},
      {"nofixed", "[VarFileInfo]\r\nTranslation=0405 04E2\r\n", "No FixedInfo"},
      {"emptyfixed", "[FixedFileInfo]\r\n[VarFileInfo]\r\nTranslation=0405 04E2\r\n", "No FixedInfo"},
      {"badfixed", "[FixedFileInfo]\r\nFileVersion=14.0.1\r\n", "Bad size of FixedInfo"},
      {"bignumber", "[FixedFileInfo]\r\nFileVersion=70000.0.1.0\r\n", "Bad size of FixedInfo"},
      {"nolanguage", "[FixedFileInfo]\r\nFileVersion=14.0.1.0\r\n", "No Language Info"},
      {"badlanguage", "[FixedFileInfo]\r\nFileVersion=14.0.1.0\r\n[VarFileInfo]\r\nTranslation=0405\r\n",
       "No Language Info"},
  };
  for (const auto& c : cases) {
    if (c.record) dir.Write(std::string(c.name) + ".version", c.record);
    // Each file is loaded after a good one: nothing of the good one may stay.
    dir.Write("good.version", kRecord);
    TFileVersion v;
    v.SetFileName(dir.File("good"));
    ASSERT_EQ(v.GetError(), "");
    v.SetFileName(dir.File(c.name));
    EXPECT_EQ(v.GetError(), c.error) << c.name;
    EXPECT_EQ(v.GetMajorVersion(), 0) << c.name;
    EXPECT_EQ(v.GetRelease(), 0) << c.name;
    EXPECT_EQ(v.GetFileVersion(), "") << c.name;
    EXPECT_EQ(v.GetLanguage(), "") << c.name;
    // A complete record loaded next clears the error.
    v.SetFileName(dir.File("good"));
    EXPECT_EQ(v.GetError(), "") << c.name;
    EXPECT_EQ(v.GetMajorVersion(), 14) << c.name;
  }
  TFileVersion v;
  v.SetFileName("");
  // Setting an empty name counts as a failed load, unlike the "Empty FileName" of an object that
  // was never given one.
  EXPECT_EQ(v.GetError(), "InfoSize=0");
}

TEST(FileVersion, PublishedPropertiesInOrder) {
  const char* names[] = {"FileName", "MajorVersion", "MinorVersion", "Release", "Build", "FileFlagsMask",
                         "FileFlags", "Error", "Language", "CompanyName", "FileDescription", "FileVersion",
                         "InternalName", "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
  const auto& props = TFileVersion::StaticClass().Props;
  ASSERT_EQ(props.size(), std::size(names));
  for (size_t i = 0; i < props.size(); ++i) {
    EXPECT_EQ(props[i].Name, names[i]);
    // Only FileName, the first, can be written; the rest are results of loading it.
    EXPECT_EQ(props[i].Writable(), i == 0) << names[i];
  }
}
