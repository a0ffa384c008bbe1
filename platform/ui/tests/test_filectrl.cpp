// Drive boxes, folder lists and file lists linked together.
#include <gtest/gtest.h>

#include <filesystem>

#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "ui/FileCtrl.h"
#include "ui/TestDriver.h"

namespace {

// Strips trailing slashes so that paths built here compare equal to what Directory() returns:
// "/t/data//" gives "/t/data". The size check keeps a lone "/" from becoming empty.
std::string NoSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// The three controls are chained: the drive box drives the folder list, which drives the file
// list, so a test sets a folder once and reads the result from the file list. Deleting the form in
// TearDown takes the controls with it, while dir is a member and outlives them.
struct FileCtrlTest : ::testing::Test {
  void SetUp() override {
    ui::test::EnsureApplication();
    std::filesystem::create_directories(dir.File("data/Lhc"));
    std::filesystem::create_directories(dir.File("data/archiv"));
    // The mixed case tests matching and sorting; porost.db lies one level down and shows only once
    // Lhc is opened.
    for (const char* f : {"data/LHC.DB", "data/oddeleni.db", "data/lhc.txt", "data/p0110.dbf", "data/Lhc/porost.db"})
      dir.Write(f, "x");
    form = new TForm(nullptr);
    drive = new TDriveComboBox(form);
    drive->SetParent(form);
    folders = new TDirectoryListBox(form);
    folders->SetParent(form);
    files = new TFileListBox(form);
    files->SetParent(form);
    drive->SetDirList(folders);
    folders->SetFileList(files);
  }
  void TearDown() override { delete form; }
  std::string Data() const { return NoSlash(dir.File("data")); }
  // Keeps the order of the list, so comparing the result checks the sorting as well as the names.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int i = 0; i < files->Count(); ++i) out.push_back(files->Items(i));
    return out;
  }
  rtl::test::TempDir dir;
  TForm* form = nullptr;
  TDriveComboBox* drive = nullptr;
  TDirectoryListBox* folders = nullptr;
  TFileListBox* files = nullptr;
};

TEST_F(FileCtrlTest, MasksMatchWithoutRegardToCase) {
  folders->SetDirectory(Data());
  // "*.db" must not take p0110.dbf: the mask has to cover the whole name. A semicolon separates
  // alternatives, and their matches come merged in one sorted list.
  struct Case {
    const char* mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*.db", {"LHC.DB", "oddeleni.db"}},
      {"P0110.DBF", {"p0110.dbf"}},
      {"*.txt;*.DBF", {"lhc.txt", "p0110.dbf"}},
      {"*.*", {"LHC.DB", "lhc.txt", "oddeleni.db", "p0110.dbf"}},
  };
  for (const auto& c : cases) {
    files->SetMask(c.mask);
    EXPECT_EQ(Names(), c.names) << c.mask;
  }
}

TEST_F(FileCtrlTest, ChoosingAFolderMovesTheFileListAndTheDriveBoxQuietly) {
  int driveChanges = 0, folderChanges = 0;
  drive->OnChange = [&](TObject*) { ++driveChanges; };
  folders->OnChange = [&](TObject*) { ++folderChanges; };
  // No drive letter, also with the system's "C:\..." paths mapped into the
  // home folder: the box shows the root first and every entry as a path.
  rtl::SetHomeFolder(dir.Path());
  // The box was created in SetUp, before the home folder was set, so its entries are built here.
  drive->BuildList();
  ASSERT_GT(drive->Items().Count(), 0);
  EXPECT_EQ(drive->Items().Strings(0), "/");
  for (int i = 0; i < drive->Items().Count(); ++i) EXPECT_EQ(drive->Items().Strings(i).front(), '/') << i;
  folders->SetDirectory(Data());
  EXPECT_EQ(folderChanges, 1);
  EXPECT_EQ(files->Directory(), Data());
  // The entry that holds the folder: the root, or the home folder above it.
  const std::string shown = drive->Drive();
  // A prefix test; the added slash keeps "/home/a" from passing as a parent of "/home/ab". The
  // root is compared apart, since "//" would match nothing.
  EXPECT_TRUE(shown == "/" || Data().rfind(shown + "/", 0) == 0) << shown;
  EXPECT_EQ(driveChanges, 0);
  // The path's folders, then the subfolders sorted without regard to case.
  int n = folders->Count();
  // At least one path folder plus the two subfolders. The entries are counted from the end because
  // the number of path folders depends on where the temporary folder lies.
  ASSERT_GE(n, 3);
  EXPECT_EQ(folders->Items(n - 2), "archiv");
  EXPECT_EQ(folders->Items(n - 1), "Lhc");
  folders->SetItemIndex(n - 1);
  folders->OpenCurrent();
  EXPECT_EQ(files->Directory(), Data() + "/Lhc");
  EXPECT_EQ(Names(), std::vector<std::string>{"porost.db"});

  // A folder that does not exist leaves every list where it was.
  EXPECT_THROW(folders->SetDirectory(Data() + "/chybi"), EFolderNotFound);
  EXPECT_THROW(files->SetDirectory(Data() + "/chybi"), EFolderNotFound);
  EXPECT_EQ(folders->Directory(), Data() + "/Lhc");
  EXPECT_EQ(files->Directory(), Data() + "/Lhc");
  EXPECT_EQ(Names(), std::vector<std::string>{"porost.db"});
  // TearDown does not undo this setting, so the test resets it itself.
  rtl::SetHomeFolder("");
}

TEST_F(FileCtrlTest, MultiSelectionGivesTheChosenFilesInListOrder) {
  folders->SetDirectory(Data());
  files->SetMultiSelect(true);
  // Selected as 3, 0, 2, but returned as 0, 2, 3; lhc.txt at index 1 is left out.
  files->SetSelected(3, true);
  files->SetSelected(0, true);
  files->SetSelected(2, true);
  EXPECT_EQ(files->SelectedFileNames(),
            (std::vector<std::string>{Data() + "/LHC.DB", Data() + "/oddeleni.db", Data() + "/p0110.dbf"}));
  files->SetItemIndex(1);
  EXPECT_EQ(files->FileName(), Data() + "/lhc.txt");
  int dbl = 0;
  files->OnDblClick = [&](TObject*) { ++dbl; };
  form->SetBounds(0, 0, 300, 300);
  // Gives the list a known size, so that the point (20, 8) clicked below lies inside it.
  files->SetBounds(0, 0, 200, 200);
  form->Show();
  ui::test::DoubleClick(files, 20, 8);
  EXPECT_EQ(dbl, 1);
}

}  // namespace
