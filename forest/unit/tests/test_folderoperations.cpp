/*
 * Runs the folder helpers on real files in temporary directories: choosing a free numbered name,
 * copying and deleting the files of a folder, and filling a new data source from the templates
 * under the home folder. The filling depends on two global settings, the home folder and the
 * question window, which the last test replaces and puts back at its end. Its question window
 * records each request, so a silent fill can be told from one the user agreed to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/QuestionWindow.h"
#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "unit/FolderOperations.h"

// Numbering starts at 1 when nothing is there; with (1) and (2) on disk the first free name is
// (3).
TEST(FolderOperations, NumberedNameSkipsExistingFolders) {
  rtl::test::TempDir dir;
  const std::string base = dir.Path() + "zdroj";
  EXPECT_EQ(MakeNumberedDirName(base), base + "(1)");
  ASSERT_TRUE(rtl::ForceDirectories(base + "(1)"));
  ASSERT_TRUE(rtl::ForceDirectories(base + "(2)"));
  EXPECT_EQ(MakeNumberedDirName(base), base + "(3)");
}

// Both helpers work on the files directly in the folder: the copy replaces A.DB and does not
// create "sub" in the target, and the deletion leaves "sub" standing in the source.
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

namespace {

// Answers the overwrite question and remembers its lines.
class TOverwriteAnswer : public TQuestionWindow {
 public:
  explicit TOverwriteAnswer(TQuestionAnswer answer) : answer_(answer) {}
  TQuestionAnswer Ask(const TQuestionRequest& request) override {
    // Caption and lines are joined with "|" so that one comparison covers the whole question. The
    // request must carry at least two lines.
    Asked.push_back(request.Caption + "|" + request.Lines[0] + "|" + request.Lines[1]);
    return answer_;
  }
  std::vector<std::string> Asked;

 private:
  TQuestionAnswer answer_;
};

}  // namespace

TEST(FolderOperations, ANewDataSourceIsFilledFromTheTemplatesOnlyWhenAllowed) {
  rtl::test::TempDir dir;
  const std::string savedHome = rtl::HomeFolder();
  rtl::SetHomeFolder(dir.Path());
  ASSERT_TRUE(rtl::ForceDirectories(dir.Path() + "PRAZDDATA/ZDROJ"));
  ASSERT_TRUE(rtl::ForceDirectories(dir.Path() + "LHP/PHS"));
  ASSERT_TRUE(rtl::ForceDirectories(dir.Path() + "LHP/U1"));
  dir.Write("PRAZDDATA/ZDROJ/oddeleni.db", "empty");
  const std::string target = dir.Path() + "LHP/U1";
  // A fresh folder is filled without a question.
  TOverwriteAnswer no(TQuestionAnswer::No);
  SetQuestionWindow(&no);
  CreateNewDataSource(target);
  EXPECT_EQ(dir.Read("LHP/U1/oddeleni.db"), "empty");
  // An empty list proves that the first fill asked nothing, so the single entry counted below
  // belongs to the second call.
  EXPECT_TRUE(no.Asked.empty());
  // A folder with data: "Ne" keeps them, "Ano" overwrites them.
  dir.Write("LHP/U1/oddeleni.db", "data");
  CreateNewDataSource(target);
  EXPECT_EQ(dir.Read("LHP/U1/oddeleni.db"), "data");
  ASSERT_EQ(no.Asked.size(), 1u);
  EXPECT_EQ(no.Asked[0], "Dotaz na přepsání zdroje|Adresář " + target + " už obsahuje .DB soubory.|Mám je přepsat ?");
  // The answer is fixed when the object is made, so "Ano" needs a second object.
  TOverwriteAnswer yes(TQuestionAnswer::Yes);
  SetQuestionWindow(&yes);
  CreateNewDataSource(target);
  EXPECT_EQ(dir.Read("LHP/U1/oddeleni.db"), "empty");
  // The window is unset while both answer objects still exist, as the setting is a pointer to a
  // local variable.
  SetQuestionWindow(nullptr);
  rtl::SetHomeFolder(savedHome);
}
