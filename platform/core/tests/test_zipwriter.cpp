#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "rtl/Files.h"
#include "rtl/TestSupport.h"
#include "rtl/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kStored = {"GIF", "PNG", "Z",  "ZIP", "ZOO", "ARC", "LZH", "ARJ", "TAZ",
                                          "TGZ", "LHA", "RAR", "ACE", "CAB", "GZ",  "GZIP", "JAR"};

// Lists "name method" per member and checks the archive with Python's zipfile.
std::string Describe(const std::string& zip) {
  return rtl::test::RunCapture("/usr/bin/python3 -c \"import sys,zipfile\n"
                               "z=zipfile.ZipFile(sys.argv[1])\n"
                               "print(z.testzip())\n"
                               "for i in z.infolist(): print(i.filename, i.compress_type, 'utf8' if i.flag_bits & 0x800 else '')\" " +
                               zip);
}

struct Folder {
  rtl::test::TempDir dir;
  Folder() {
    fs::create_directories(dir.File("root/sub"));
    std::string text(4000, 'a');
    dir.Write("root/a.txt", text);
    dir.Write("root/b.GIF", text);
    dir.Write("root/c.zip", text);
    dir.Write("root/sub/d.txt", "d\xc5\xa1" + text);
    dir.Write("root/sub/\xc4\x8d\xc3\xad\x73lo.txt", text);  // a Czech name, in UTF-8 on disk
  }
};

TEST(ZipWriter, PacksTheFolderStoringPackedKinds) {
  Folder f;
  rtl::TZipWriter zw;
  zw.RootDir = f.dir.File("root");
  zw.ZipFileName = f.dir.File("backup.zip");
  zw.CompressionLevel = 9;
  zw.StoreSuffixes = kStored;
  EXPECT_TRUE(zw.Add("*.*"));
  EXPECT_EQ(zw.ErrCode(), 0);
  EXPECT_EQ(Describe(zw.ZipFileName),
            "None\na.txt 8 \nb.GIF 0 \nc.zip 0 \nsub/d.txt 8 \nsub/\xc4\x8d\xc3\xads\x6co.txt 8 utf8\n");
  EXPECT_EQ(rtl::test::RunCapture("cd " + f.dir.Path() + " && /usr/bin/python3 -m zipfile -t backup.zip && "
                                  "/usr/bin/python3 -m zipfile -e backup.zip out && diff -r root out && echo same"),
            "Done testing\nsame\n");
}

TEST(ZipWriter, MaskSelectsFilesWithoutRegardToCase) {
  Folder f;
  rtl::TZipWriter zw;
  zw.RootDir = f.dir.File("root");
  zw.ZipFileName = f.dir.File("texts.zip");
  EXPECT_TRUE(zw.Add("*.TXT"));
  EXPECT_EQ(Describe(zw.ZipFileName), "None\na.txt 8 \nsub/d.txt 8 \nsub/\xc4\x8d\xc3\xads\x6co.txt 8 utf8\n");
  EXPECT_TRUE(zw.Add("b.gif"));
  EXPECT_EQ(Describe(zw.ZipFileName), "None\na.txt 8 \nb.GIF 8 \nsub/d.txt 8 \nsub/\xc4\x8d\xc3\xads\x6co.txt 8 utf8\n");
}

TEST(ZipWriter, UnreadableFileKeepsTheEarlierArchive) {
  Folder f;
  f.dir.Write("backup.zip", "earlier archive");
  // A file whose contents cannot be read, whoever runs the test.
  fs::create_symlink("/proc/self/mem", f.dir.File("root/sub/locked.txt"));
  rtl::TZipWriter zw;
  zw.RootDir = f.dir.File("root");
  zw.ZipFileName = f.dir.File("backup.zip");
  EXPECT_FALSE(zw.Add("*.*"));
  EXPECT_EQ(zw.ErrCode(), rtl::TZipWriter::zeRead);
  EXPECT_EQ(f.dir.Read("backup.zip"), "earlier archive");
  int files = 0;
  for (const auto& e : fs::directory_iterator(f.dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // no temporary left behind
}

TEST(ZipWriter, ArchiveThatCannotBeCreatedGivesItsCode) {
  Folder f;
  rtl::TZipWriter zw;
  zw.RootDir = f.dir.File("root");
  zw.ZipFileName = f.dir.File("missing/backup.zip");
  EXPECT_FALSE(zw.Add("*.*"));
  EXPECT_EQ(zw.ErrCode(), rtl::TZipWriter::zeCreate);
}

// The space an archive may take is counted by what it holds: every byte of
// each file (a hole's zeros too), stored or at worst what deflate leaves of
// bytes that do not compress. Random bytes, deflated and stored, and a
// hole: the archive written is never larger than the bound, and a disk with
// a byte less than the bound is refused before anything is written.
TEST(ZipWriter, TheArchiveIsWeighedByTheBytesItHolds) {
  rtl::test::TempDir dir;
  fs::create_directories(dir.File("root"));
  std::mt19937 random(7);
  std::string noise(3 << 20, '\0');
  for (char& c : noise) c = char(random());
  dir.Write("root/sum.bin", noise);
  dir.Write("root/sum.zip", noise);
  dir.Write("root/dira.txt", "");
  ASSERT_EQ(::truncate(dir.File("root/dira.txt").c_str(), off_t(64) << 20), 0);
  rtl::TZipWriter zw;
  zw.RootDir = dir.File("root");
  zw.ZipFileName = dir.File("backup.zip");
  zw.CompressionLevel = 9;
  zw.StoreSuffixes = kStored;
  ASSERT_TRUE(zw.Check("*.*"));
  ASSERT_EQ(zw.Members().size(), 3u);
  EXPECT_EQ(zw.Members()[0].Name, "dira.txt");
  EXPECT_EQ(zw.Members()[0].Size, int64_t(64) << 20);  // its size, though it takes no blocks
  EXPECT_GT(zw.Members()[0].MostBytes, int64_t(64) << 20);
  EXPECT_GT(zw.Members()[1].MostBytes, zw.Members()[2].MostBytes);  // deflated beyond stored
  const int64_t most = zw.MostBytes();
  EXPECT_GT(most, (int64_t(64) << 20) + 2 * int64_t(noise.size()));
  struct Case { int64_t free; bool packed; };
  for (const Case c : {Case{most - 1, false}, Case{int64_t(1) << 20, false}, Case{most, true}, Case{-1, true}}) {
    SCOPED_TRACE(c.free);
    fs::remove(zw.ZipFileName);
    rtl::SetFreeSpaceQuery([&](const std::string&) { return c.free; });
    rtl::TZipWriter add;
    add.RootDir = zw.RootDir;
    add.ZipFileName = zw.ZipFileName;
    add.CompressionLevel = 9;
    add.StoreSuffixes = kStored;
    EXPECT_EQ(add.Add("*.*"), c.packed);
    EXPECT_EQ(add.ErrCode(), c.packed ? 0 : int(rtl::TZipWriter::zeNoRoom));
    EXPECT_EQ(add.MostBytes(), most);
    EXPECT_EQ(add.FreeBytes(), c.free);
    if (c.packed) {
      EXPECT_LE(int64_t(fs::file_size(add.ZipFileName)), most);
      EXPECT_GT(int64_t(fs::file_size(add.ZipFileName)), 2 * int64_t(noise.size()));
    }
    // Refused: nothing was written beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), c.packed ? 2 : 1);
  }
  rtl::SetFreeSpaceQuery({});
}

}  // namespace
