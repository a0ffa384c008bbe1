#include <gtest/gtest.h>

#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "unit/FolderOperations.h"

TEST(FolderOperations, NumberedNameSkipsExistingFolders) {
  rtl::test::TempDir dir;
  const std::string base = dir.Path() + "zdroj";
  EXPECT_EQ(MakeNumberedDirName(base), base + "(1)");
  ASSERT_TRUE(rtl::ForceDirectories(base + "(1)"));
  ASSERT_TRUE(rtl::ForceDirectories(base + "(2)"));
  EXPECT_EQ(MakeNumberedDirName(base), base + "(3)");
}

TEST(FolderOperations, CopyOverwritesAndDeleteKeepsSubfolders) {
  rtl::test::TempDir dir;
  ASSERT_TRUE(rtl::ForceDirectories(dir.Path() + "src/sub"));
  ASSERT_TRUE(rtl::ForceDirectories(dir.Path() + "dst"));
  dir.Write("src/A.DB", "new");
  dir.Write("src/B.PX", "index");
  dir.Write("dst/A.DB", "old contents");
  EXPECT_TRUE(CopyFolderFiles(dir.Path() + "src", dir.Path() + "dst"));
  EXPECT_EQ(dir.Read("dst/A.DB"), "new");
  EXPECT_EQ(dir.Read("dst/B.PX"), "index");
  EXPECT_FALSE(rtl::DirectoryExists(dir.Path() + "dst/sub"));

  EXPECT_TRUE(DeleteAllFilesInDir(dir.Path() + "src"));
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "src/A.DB"));
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "src/B.PX"));
  EXPECT_TRUE(rtl::DirectoryExists(dir.Path() + "src/sub"));
}
