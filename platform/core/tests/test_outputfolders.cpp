#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "FuzzTreeState.h"
#include "rtl/CodePage.h"
#include "rtl/Dialogs.h"
#include "rtl/OutputFolders.h"
#include "rtl/TestSupport.h"

using namespace rtl;
namespace fs = std::filesystem;

namespace {

// What may stand at an output folder's name in a data directory "U1".
enum class OutputEntry { Nothing, Folder, FolderOtherCase, LinkToUserFolder, DanglingLink, File, Fifo, LinkToFile };

struct OutputCase {
  const char* what;
  OutputEntry at;
  OutputFolderUse use;
  bool given;     // the folder is given (not refused)
  bool realAfter; // a real folder stands at the name afterwards
};

const OutputCase kCases[] = {
    {"nothing, to write: made", OutputEntry::Nothing, OutputFolderUse::Write, true, true},
    {"nothing, to read: not made", OutputEntry::Nothing, OutputFolderUse::Read, true, false},
    {"a real folder", OutputEntry::Folder, OutputFolderUse::Write, true, true},
    {"a real folder named in other letter case", OutputEntry::FolderOtherCase, OutputFolderUse::Write, true, true},
    {"a link to a folder of the user's, to write", OutputEntry::LinkToUserFolder, OutputFolderUse::Write, false, false},
    {"a link to a folder of the user's, to read", OutputEntry::LinkToUserFolder, OutputFolderUse::Read, false, false},
    {"a link to nowhere", OutputEntry::DanglingLink, OutputFolderUse::Write, false, false},
    {"a plain file", OutputEntry::File, OutputFolderUse::Write, false, false},
    {"a plain file, to read", OutputEntry::File, OutputFolderUse::Read, false, false},
    {"a FIFO", OutputEntry::Fifo, OutputFolderUse::Write, false, false},
    {"a link to a file of the user's", OutputEntry::LinkToFile, OutputFolderUse::Write, false, false},
};

void PlaceOutputEntry(const test::TempDir& dir, OutputEntry at) {
  const std::string name = dir.File("U1/vypocty");
  switch (at) {
    case OutputEntry::Nothing: break;
    case OutputEntry::Folder: fs::create_directory(name); dir.Write("U1/vypocty/Pror.xlsx", "old results"); break;
    case OutputEntry::FolderOtherCase: fs::create_directory(dir.File("U1/VYPOCTY")); break;
    case OutputEntry::LinkToUserFolder: fs::create_directory_symlink("../user", name); break;
    case OutputEntry::DanglingLink: fs::create_directory_symlink("../user/novy", name); break;
    case OutputEntry::File: dir.Write("U1/vypocty", "a file of the unit"); break;
    case OutputEntry::Fifo: ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0); break;
    case OutputEntry::LinkToFile: fs::create_symlink("../user/Pror.xlsx", name); break;
  }
}

bool IsRealFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The folder is given only where a real folder stands or could be made; a
// refusal names the folder once and leaves the user's files and whatever
// stands at the name as they were.
TEST(OutputFolders, OnlyARealFolderOfTheDataDirectoryIsGiven) {
  for (const OutputCase& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir.File("U1"));
    fs::create_directories(dir.File("user"));
    dir.Write("user/Pror.xlsx", "the user's own workbook");
    PlaceOutputEntry(dir, c.at);
    const auto user = fuzz::TreeState(dir.File("user"));
    const auto unit = fuzz::TreeState(dir.File("U1"));
    auto& responder = test::Responder();
    responder.Clear();
    const std::string dataDir = dir.File("U1");
    if (!c.given) responder.Expect(mrOk, Utf8ToCp1250("není adresář, do kterého lze zapisovat"));
    const std::string folder = OutputFolder(dataDir, "vypocty", c.use);
    EXPECT_TRUE(responder.AllAnswered());
    EXPECT_EQ(folder, c.given ? dataDir + "\\vypocty" : "");
    if (!c.given) {
      ASSERT_EQ(responder.Shown.size(), 1u);
      EXPECT_EQ(responder.Shown[0], OutputFolderRefusedText(dataDir + "\\vypocty"));
      EXPECT_EQ(fuzz::TreeState(dir.File("U1")), unit);
    }
    EXPECT_EQ(IsRealFolder(LocalPath(dataDir + "\\vypocty")), c.realAfter);
    // One entry at most: a folder is never made beside one of another case.
    EXPECT_LE(std::distance(fs::directory_iterator(dir.File("U1")), fs::directory_iterator()), 1);
    EXPECT_EQ(fuzz::TreeState(dir.File("user")), user);
  }
  EXPECT_EQ(OutputFolderRefusedText("C:\\LHP\\U1\\XLS"),
            Utf8ToCp1250("\"C:/LHP/U1/XLS\" není adresář, do kterého lze zapisovat; nic se do něj nezapisuje."));
}

// The data directory itself may be a link (kept on another disk): its
// output folder is made in the folder it leads to. A data directory that
// is a file gives no folder to write into.
TEST(OutputFolders, TheDataDirectoryMayBeALink) {
  test::TempDir dir;
  fs::create_directories(dir.File("disk/U1"));
  fs::create_directory_symlink(dir.File("disk/U1"), dir.File("U1"));
  EXPECT_EQ(OutputFolder(dir.File("U1") + "\\", "XLS"), dir.File("U1") + "\\XLS");
  EXPECT_TRUE(IsRealFolder(dir.File("disk/U1/XLS")));

  auto& responder = test::Responder();
  dir.Write("U2", "a file");
  responder.Expect(mrOk, "U2/RTF\"");
  EXPECT_EQ(OutputFolder(dir.File("U2"), "RTF"), "");
  EXPECT_EQ(dir.Read("U2"), "a file");
}
