#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"

using namespace rtl;

TEST(Files, NamesResolveWithoutRegardToCaseExactMatchFirst) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "Data/CISELNIK");
  dir.Write("Data/CISELNIK/NAVRH.DB", "x");
  dir.Write("Data/navrh.px", "exact");
  dir.Write("Data/NAVRH.PX", "other");
  EXPECT_TRUE(FileExists(dir.Path() + "data\\ciselnik\\navrh.db"));
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(dir.Path() + "Data/navrh.px", bytes));
  EXPECT_EQ(bytes, "exact");
  // Letters beyond ASCII are matched without regard to case too.
  dir.Write("Data/Čáp.DB", "czech");
  EXPECT_EQ(LocalPath(dir.Path() + "DATA\\" + Utf8ToCp1250("čÁP.db")), dir.Path() + "Data/Čáp.DB");
  // A new file keeps the name it was given, in the folder found.
  EXPECT_EQ(LocalPath(dir.Path() + "DATA\\Nove.DB"), dir.Path() + "Data/Nove.DB");
}

TEST(Files, DrivePathsLiveInTheHomeFolder) {
  test::TempDir dir;
  SetHomeFolder(dir.Path());
  EXPECT_TRUE(ForceDirectories("C:\\pqm\\data\\zdroj"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "pqm/data/zdroj"));
  EXPECT_TRUE(WriteTextLines("c:\\PQM\\rdz.ini", {"[DATABASE]", Utf8ToCp1250("DATA=path=č")}));
  EXPECT_EQ(dir.Read("pqm/rdz.ini"), "[DATABASE]\r\nDATA=path=\xE8\r\n");
  // A path on the current drive maps the same way; a native path stays itself.
  EXPECT_EQ(LocalPath("\\pqm\\data\\zdroj"), dir.Path() + "pqm/data/zdroj");
  EXPECT_EQ(LocalPath(dir.Path() + "pqm"), dir.Path() + "pqm");
  SetHomeFolder("");
}

TEST(Files, TheHomeFolderComesFromSxHomeUnlessSet) {
  test::TempDir dir;
  const std::string named = dir.Path() + "domov";
  ::setenv("SX_HOME", named.c_str(), 1);
  EXPECT_EQ(HomeFolder(), named + "/");
  SetHomeFolder(dir.Path());
  EXPECT_EQ(HomeFolder(), dir.Path());  // a folder set by the program wins
  SetHomeFolder("");
  ::setenv("SX_HOME", "", 1);
  EXPECT_EQ(HomeFolder(), ProgramFolder());  // empty: not set
  ::unsetenv("SX_HOME");
  EXPECT_EQ(HomeFolder(), ProgramFolder());
}

TEST(Files, TextLinesAcceptBothLineEndsAndALastLineWithoutEnd) {
  test::TempDir dir;
  dir.Write("a.txt", "one\r\ntwo\nthree");
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextLines(dir.File("a.txt"), lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(ReadTextLines(dir.File("missing.txt"), lines));
}

TEST(Files, PathParts) {
  EXPECT_EQ(ExtractFileName("C:\\a\\b.ini"), "b.ini");
  EXPECT_EQ(ExtractFilePath("/x/y/z.db"), "/x/y/");
  EXPECT_EQ(ExtractFileExt("a.b\\c.QAV"), ".QAV");
  EXPECT_EQ(ChangeFileExt("/p/model.qav", ".UZI"), "/p/model.UZI");
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\data"), "C:\\data\\");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/data"), "/data/");
}

TEST(Files, RenameRefusesToReplaceAndDeleteReportsMissingFiles) {
  test::TempDir dir;
  dir.Write("a", "1");
  dir.Write("b", "2");
  EXPECT_FALSE(RenameFile(dir.File("a"), dir.File("b")));
  EXPECT_TRUE(RenameFile(dir.File("a"), dir.File("c")));
  EXPECT_TRUE(DeleteFile(dir.File("c")));
  EXPECT_FALSE(DeleteFile(dir.File("c")));
}
