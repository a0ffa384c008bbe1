#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/FileEntries.h"
#include "rtl/Files.h"
#include "rtl/FolderNames.h"
#include "rtl/IniFiles.h"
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

// A path that stands as written is given as written, however it is spelled
// on the way: through "..", a linked folder, with a closing separator or
// with backslashes.
TEST(Files, APathThatStandsAsWrittenIsGivenAsWritten) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "Data/CISELNIK");
  dir.Write("Data/navrh.px", "exact");
  dir.Write("Data/NAVRH.PX", "other");
  std::filesystem::create_directory_symlink(dir.Path() + "Data", dir.Path() + "Odkaz");
  const struct {
    const char* written;
    const char* given;
  } cases[] = {
      {"Data/navrh.px", "Data/navrh.px"},
      {"Data/NAVRH.PX", "Data/NAVRH.PX"},
      {"Data\\CISELNIK\\", "Data/CISELNIK/"},
      {"Data/CISELNIK/../navrh.px", "Data/CISELNIK/../navrh.px"},
      {"Odkaz/navrh.px", "Odkaz/navrh.px"},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalPath(dir.Path() + c.written), dir.Path() + c.given) << c.written;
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

namespace {

namespace fs = std::filesystem;

// A received folder beside a folder of the user's: links in the received one
// point out, absolutely or relatively, at a file that exists or does not.
struct LinkCase {
  const char* what;
  bool relative;
  bool targetExists;
};
const LinkCase kLinkCases[] = {
    {"absolute, target there", false, true},
    {"absolute, no target", false, false},
    {"relative, target there", true, true},
    {"relative, no target", true, false},
};

void MakeLink(const test::TempDir& dir, const LinkCase& c, const std::string& name) {
  const std::string target = c.targetExists ? "user/doc.txt" : "user/new.desktop";
  fs::create_symlink(c.relative ? "../" + target : dir.File(target), dir.File("data/" + name));
}

void ExpectUserFolderUntouched(const test::TempDir& dir) {
  EXPECT_EQ(dir.Read("user/doc.txt"), "the user's");
  EXPECT_FALSE(fs::exists(dir.File("user/new.desktop")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("user")), fs::directory_iterator()), 1);
}

}  // namespace

// A name of a folder that stands for a link is neither read nor written
// through: a read and a whole write are refused, a copy or a new file put
// at the name replaces the link itself.
TEST(Files, LinksAtTheLastNameAreNeverFollowed) {
  for (const LinkCase& c : kLinkCases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    fs::create_directories(dir.File("data"));
    fs::create_directories(dir.File("user"));
    dir.Write("user/doc.txt", "the user's");
    dir.Write("data/VybPozn.QAV", "received");
    MakeLink(dir, c, "PHS.INI");
    MakeLink(dir, c, "VybPozn1.QAV");
    MakeLink(dir, c, "NEW.DB");
    std::string bytes = "left";
    EXPECT_FALSE(ReadFileBytes(dir.File("data/PHS.INI"), bytes));
    EXPECT_FALSE(WriteFileBytes(dir.File("data/PHS.INI"), "written"));
    EXPECT_TRUE(fs::is_symlink(dir.File("data/PHS.INI")));
    EXPECT_EQ(EntryKindAt(dir.File("data/PHS.INI")), EntryKind::Other);
    bool refused = false;
    EXPECT_LT(OpenRegularFile(dir.File("data/PHS.INI"), O_RDWR, &refused), 0);
    EXPECT_TRUE(refused);
    // A copy refuses a link as its source, and replaces one under its name.
    EXPECT_FALSE(CopyFile(dir.File("data/PHS.INI"), dir.File("data/kopie.txt")));
    EXPECT_FALSE(fs::exists(dir.File("data/kopie.txt")));
    EXPECT_FALSE(CopyFile(dir.File("data/VybPozn.QAV"), dir.File("data/VybPozn1.QAV"), true));
    EXPECT_TRUE(CopyFile(dir.File("data/VybPozn.QAV"), dir.File("data/VybPozn1.QAV")));
    EXPECT_EQ(EntryKindAt(dir.File("data/VybPozn1.QAV")), EntryKind::Regular);
    EXPECT_EQ(dir.Read("data/VybPozn1.QAV"), "received");
    EXPECT_TRUE(WriteNewFile(dir.File("data/NEW.DB"), "new"));
    EXPECT_EQ(EntryKindAt(dir.File("data/NEW.DB")), EntryKind::Regular);
    // A link at the name a whole write is made under is removed, not followed.
    MakeLink(dir, c, "VybPozn.QAV.~sx" + std::to_string(::getpid()));
    EXPECT_TRUE(WriteFileBytes(dir.File("data/VybPozn.QAV"), "saved"));
    EXPECT_EQ(dir.Read("data/VybPozn.QAV"), "saved");
    ExpectUserFolderUntouched(dir);
  }
  // Folders on the way may be links: a data directory kept elsewhere.
  test::TempDir dir;
  fs::create_directories(dir.File("elsewhere"));
  dir.Write("elsewhere/PHS.INI", "[a]\r\n");
  fs::create_directory_symlink(dir.File("elsewhere"), dir.File("data"));
  std::string bytes;
  EXPECT_TRUE(ReadFileBytes(dir.File("data/PHS.INI"), bytes));
  EXPECT_TRUE(WriteFileBytes(dir.File("data/PHS.INI"), "[b]\r\n"));
  EXPECT_TRUE(CopyFile(dir.File("data/PHS.INI"), dir.File("data/PHS1.INI")));
  EXPECT_EQ(dir.Read("elsewhere/PHS1.INI"), "[b]\r\n");
}

// A FIFO, a device or a folder under a file's name is refused without
// waiting (in a child process with a deadline: a regression fails rather
// than hangs) and without being opened for what it is.
TEST(Files, SpecialFilesAreRefusedWithoutWaiting) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("ODDELENI.PX").c_str(), 0666), 0);
  fs::create_directories(dir.File("SLOZKA.DB"));
  fs::create_symlink("/dev/zero", dir.File("NULY.DB"));
  const int status = test::InChildProcess([&] {
    ::alarm(120);
    int wrong = 0;
    for (const char* name : {"ODDELENI.PX", "SLOZKA.DB", "NULY.DB"}) {
      std::string bytes;
      bool refused = false;
      wrong += ReadFileBytes(dir.File(name), bytes);
      wrong += WriteFileBytes(dir.File(name), "x");
      wrong += OpenRegularFile(dir.File(name), O_RDONLY, &refused) >= 0 || !refused;
      wrong += OpenRegularFile(dir.File(name), O_WRONLY, &refused) >= 0 || !refused;
      wrong += CopyFile(dir.File(name), dir.File("kopie"));
    }
    return wrong;
  });
  EXPECT_EQ(status, 0);
  struct stat st {};
  ASSERT_EQ(::lstat(dir.File("ODDELENI.PX").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(fs::exists(dir.File("kopie")));
  EXPECT_EQ(NotRegularFileText("C:\\LHP\\U1\\ODDELENI.PX"),
            Utf8ToCp1250("Soubor \"C:\\LHP\\U1\\ODDELENI.PX\" není obyčejný soubor (je to odkaz, složka nebo zvláštní "
                         "soubor); nebyl čten ani zapsán."));
}

namespace {

// A file of `size` bytes holding no block (its apparent size only).
void MakeSparse(const std::string& path, int64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t(size)), 0);
  ::close(fd);
}

int64_t BlocksOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_blocks) : -1;
}

}  // namespace

// A whole read refuses a file over its bound before reading it, and says
// so in the user's words; a file at the bound is read.
TEST(Files, WholeReadsAreBoundedBeforeReading) {
  test::TempDir dir;
  dir.Write("deset.txt", "0123456789");
  dir.Write("jedenact.txt", "0123456789\n");
  struct Case {
    const char* name;
    int64_t bound;
    bool read;
    bool tooLarge;
  };
  const Case cases[] = {
      {"deset.txt", 10, true, false},
      {"jedenact.txt", 10, false, true},
      {"chybi.txt", 10, false, false},
      {"jedenact.txt", kWholeFileBound, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bound));
    std::string bytes, refusal = "left";
    std::vector<std::string> lines;
    EXPECT_EQ(ReadFileBytes(dir.File(c.name), bytes, c.bound, &refusal), c.read);
    EXPECT_EQ(refusal.empty(), !c.tooLarge);
    if (c.tooLarge) {
      EXPECT_EQ(refusal, TooLargeFileText(dir.File(c.name), 11));
      EXPECT_TRUE(bytes.empty());
    }
    EXPECT_EQ(ReadTextLines(dir.File(c.name), lines, c.bound, &refusal), c.read);
    EXPECT_EQ(refusal.empty(), !c.tooLarge);
  }
  // A link is refused with its own words.
  fs::create_symlink(dir.File("deset.txt"), dir.File("odkaz.txt"));
  std::string bytes, refusal;
  EXPECT_FALSE(ReadFileBytes(dir.File("odkaz.txt"), bytes, kWholeFileBound, &refusal));
  EXPECT_EQ(refusal, NotRegularFileText(dir.File("odkaz.txt")));
  EXPECT_EQ(TooLargeFileText("C:\\LHP\\PHS\\HsPhs.QAV", 2147483648),
            Utf8ToCp1250("Soubor \"C:\\LHP\\PHS\\HsPhs.QAV\" je příliš velký (2147483648 bajtů); nebyl načten."));
}

// Sparse files of 2 GiB and 64 GiB (no blocks on the disk): read whole,
// as a settings file, and copied, in a child whose allocations are capped
// so that a read that is not bounded fails instead of taking the memory.
TEST(Files, HugeSparseFilesAreRefusedOrCopiedWithoutTheirSize) {
  SX_RUN_IN_CAPPED_CHILD(256);
  test::TempDir dir;
  for (int64_t size : {int64_t(2) << 30, int64_t(64) << 30}) {
    SCOPED_TRACE(size);
    MakeSparse(dir.File("HsPhs.QAV"), size);
    MakeSparse(dir.File("PHS.INI"), size);
    std::string bytes, refusal;
    EXPECT_FALSE(ReadFileBytes(dir.File("HsPhs.QAV"), bytes, kWholeFileBound, &refusal));
    EXPECT_EQ(refusal, TooLargeFileText(dir.File("HsPhs.QAV"), size));
    std::vector<std::string> lines;
    EXPECT_FALSE(ReadTextLines(dir.File("HsPhs.QAV"), lines));
    // A settings file that large is not read (defaults) nor written.
    TIniFile phs(dir.File("PHS.INI"));
    EXPECT_EQ(phs.ReadString("U1", "Aktual_ODDELENI", "nic"), "nic");
    EXPECT_TRUE(phs.ReadSection("U1").empty());
    try {
      phs.WriteString("U1", "Aktual_ODDELENI", "1");
      ADD_FAILURE() << "a huge settings file written";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), TooLargeFileText(dir.File("PHS.INI"), size));
    }
    EXPECT_EQ(fs::file_size(dir.File("PHS.INI")), uint64_t(size));
    // A copy keeps the holes.
    EXPECT_TRUE(CopyFile(dir.File("HsPhs.QAV"), dir.File("HsPhs1.QAV")));
    EXPECT_EQ(fs::file_size(dir.File("HsPhs1.QAV")), uint64_t(size));
    EXPECT_LE(BlocksOf(dir.File("HsPhs1.QAV")), 64);
  }
}

// A sparse file of tens of megabytes with data here and there (and a
// stretch of zeros written out) is copied with the same bytes and no more
// blocks than it takes, by CopyFile and by CopyRegularFile.
TEST(Files, CopiesKeepTheHolesOfASparseFile) {
  test::TempDir dir;
  const std::string source = dir.File("ODDELENI.DB");
  const int64_t size = int64_t(40) << 20;
  MakeSparse(source, size);
  int fd = ::open(source.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  const std::string data(5000, 'x'), zeros(1 << 20, '\0');
  ASSERT_EQ(::pwrite(fd, data.data(), data.size(), 0), ssize_t(data.size()));
  ASSERT_EQ(::pwrite(fd, data.data(), data.size(), off_t(20) << 20), ssize_t(data.size()));
  ASSERT_EQ(::pwrite(fd, "end", 3, off_t(size - 3)), 3);
  ASSERT_EQ(::pwrite(fd, zeros.data(), zeros.size(), off_t(30) << 20), ssize_t(zeros.size()));
  ::close(fd);
  const int64_t sourceBlocks = BlocksOf(source);
  ASSERT_LT(sourceBlocks, 8192);  // the file system keeps holes
  EXPECT_TRUE(CopyFile(dir.Path() + "ODDELENI.DB", dir.Path() + "KOPIE.DB"));
  EXPECT_TRUE(CopyRegularFile(source, dir.File("KOPIE2.DB")));
  for (const char* copy : {"KOPIE.DB", "KOPIE2.DB"}) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(fs::file_size(dir.File(copy)), uint64_t(size));
    EXPECT_LE(BlocksOf(dir.File(copy)), sourceBlocks);
    EXPECT_LT(BlocksOf(dir.File(copy)), sourceBlocks - 1024);  // the zeros written out are a hole now
    std::ifstream a(source, std::ios::binary), b(dir.File(copy), std::ios::binary);
    std::vector<char> x(1 << 20), y(1 << 20);
    bool same = true;
    while (same && a && b) {
      a.read(x.data(), std::streamsize(x.size()));
      b.read(y.data(), std::streamsize(y.size()));
      same = a.gcount() == b.gcount() && std::memcmp(x.data(), y.data(), size_t(a.gcount())) == 0;
    }
    EXPECT_TRUE(same);
  }
}

// Names are found by their exact name without a listing, in another letter
// case from one listing per scope; a link is found as itself.
TEST(FolderNames, ExactNamesFirstAndOneListingPerScope) {
  test::TempDir dir;
  dir.Write("ODDELENI.DB", "x");
  dir.Write("oddeleni.mb", "x");
  dir.Write("Oddeleni.X02", "x");
  dir.Write("ODDELENI.X03", "x");
  ASSERT_EQ(::symlink("/nonexistent", dir.File("odkaz.px").c_str()), 0);
  const std::string folder = dir.Path();
  uint64_t before = FolderListingsMade();
  EXPECT_EQ(EntryNamedNoCase(folder, "ODDELENI.DB"), "ODDELENI.DB");
  EXPECT_EQ(EntryNamedNoCase(folder, "odkaz.px"), "odkaz.px");
  EXPECT_EQ(FolderListingsMade(), before);
  {
    TFolderListings scope;
    EXPECT_EQ(EntryNamedNoCase(folder, "ODDELENI.MB"), "oddeleni.mb");
    EXPECT_EQ(EntryNamedNoCase(folder, std::vector<std::string>{"ODKAZ.PX", "odkaz.PX"}), "odkaz.px");
    EXPECT_EQ(EntryNamedNoCase(folder, "ODDELENI.VAL"), "");
    bool whole = false;
    EXPECT_EQ(EntriesStartingWith(folder, "ODDELENI.X", &whole), (std::vector<std::string>{"Oddeleni.X02", "ODDELENI.X03"}));
    EXPECT_TRUE(whole);
    EXPECT_EQ(FolderListingsMade(), before + 1);
  }
  EXPECT_EQ(EntryNamedNoCase(folder, "oddeleni.db"), "ODDELENI.DB");
  EXPECT_EQ(FolderListingsMade(), before + 2);
}

// Why a file cannot be written or read, in the user's words: a missing
// folder or one that takes no files is named; either separator is shown "/".
TEST(Files, AFileThatCannotBeWrittenOrReadIsToldWithItsFolder) {
  test::TempDir dir;
  dir.Write("soubor.txt", "x");
  const std::string folder = ExcludeTrailingPathDelimiter(dir.Path());
  struct Case {
    std::string path;
    std::string refusal;  // of a new file there ("" when one can be made)
  } cases[] = {
      {dir.File("chybi\\kniha.pdf"),
       Utf8ToCp1250("Adresář \"") + folder + Utf8ToCp1250("/chybi\" neexistuje; soubor \"kniha.pdf\" v něm nelze vytvořit.")},
      {dir.File("soubor.txt/kniha.pdf"), Utf8ToCp1250("Do adresáře \"") + folder +
                                              Utf8ToCp1250("/soubor.txt\" nelze zapisovat; soubor \"kniha.pdf\" v něm nelze vytvořit.")},
      {dir.File("kniha.pdf"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NewFileRefusal(c.path), c.refusal);
    EXPECT_EQ(FileNotWrittenText(c.path),
              c.refusal.empty() ? Utf8ToCp1250("Soubor \"") + folder + Utf8ToCp1250("/kniha.pdf\" nelze vytvořit.")
                                : c.refusal);
  }
  EXPECT_EQ(FileNotReadText(dir.File("chybi.txt")), Utf8ToCp1250("Soubor \"") + folder + Utf8ToCp1250("/chybi.txt\" neexistuje."));
  EXPECT_EQ(FileNotReadText(dir.File("soubor.txt")),
            Utf8ToCp1250("Soubor \"") + folder + Utf8ToCp1250("/soubor.txt\" nelze otevřít."));
}
