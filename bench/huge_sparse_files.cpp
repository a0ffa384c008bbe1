// Files of a received unit grown to a huge apparent size without blocks (a
// few bytes in an archive): how long each reader takes on them and how much
// memory the process needs. Each case runs in a process of its own; the
// figures are its wall time and peak resident memory.
//   sx_huge_sparse_files [FOLDER]   (a scratch folder on a disk that keeps holes)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "db/Query.h"
#include "db/TableFile.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "framework/ModelStreams.h"
#include "rtl/FolderNames.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

void Grow(const std::string& path, int64_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0 || ::ftruncate(fd, off_t(size)) != 0) std::perror(path.c_str());
  if (fd >= 0) ::close(fd);
}

int64_t Blocks(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? int64_t(st.st_blocks) * 512 : -1;
}

// Runs `body` in a child; prints its outcome, wall time and peak memory.
void Case(const char* name, const std::function<std::string()>& body) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    std::string outcome;
    try {
      outcome = body();
    } catch (const std::exception& e) {
      outcome = "raised: " + rtl::ErrorMessage(e);
    }
    std::printf("  %s\n", rtl::Cp1250ToUtf8(outcome).c_str());
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  rusage use {};
  ::wait4(pid, &status, 0, &use);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-48s %10.1f ms %10.1f MB peak\n", name, ms, double(use.ru_maxrss) / 1024.0);
}

// Sets the record count a dBase file's header holds and grows the file
// (without blocks) to hold that many.
void ClaimRecords(const std::string& path, uint32_t count) {
  int fd = ::open(path.c_str(), O_RDWR);
  unsigned char head[12] = {};
  if (fd < 0 || ::pread(fd, head, sizeof head, 0) != off_t(sizeof head)) return std::perror(path.c_str());
  unsigned char n[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  const uint64_t size = uint64_t(head[8] | (head[9] << 8)) + uint64_t(count) * uint64_t(head[10] | (head[11] << 8)) + 1;
  if (::pwrite(fd, n, 4, 4) != 4 || ::ftruncate(fd, off_t(size)) != 0) std::perror(path.c_str());
  ::close(fd);
}

// Every row of a table read, opened as `mode`; the rows and the memos read.
std::string ReadEveryRow(const std::string& path, db::OpenMode mode) {
  auto t = db::TableFile::Open(path, mode);
  int64_t memos = 0;
  db::Record row;
  for (int64_t i = 0; i < t->RecordCount(); ++i) {
    t->ReadInto(i, row);
    for (const auto& v : row) memos += v.kind() == db::Value::Kind::Text && v.AsText().size() > 20;
  }
  return std::to_string(t->RecordCount()) + " rows read, " + std::to_string(memos) + " memos";
}

std::string CountThroughLocalSql(const std::string& folder, const std::string& table) {
  db::TQuery q;
  q.SetDatabaseName(folder);
  q.SQL.Add("select count(*) from " + table);
  q.Open();
  return "local SQL: " + q.Fields(0).Value().AsText() + " rows";
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path root = fs::path(argc > 1 ? argv[1] : fs::temp_directory_path().string()) / "sx_huge_sparse";
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string dir = root.string() + "/";
  const int64_t twoGiB = int64_t(2) << 30, sixtyFourGiB = int64_t(64) << 30;

  Case("nothing (the process itself)", [] { return std::string("-"); });

  rtl::WriteFileBytes(dir + "HsPhs.QAV", "QAV0");
  Grow(dir + "HsPhs.QAV", twoGiB);
  Case("HsPhs.QAV of 2 GiB loaded (TLoad)", [&] {
    TLoad load(dir + "HsPhs.QAV");
    load.Execute();
    return std::string("loaded");
  });

  Grow(dir + "PHS.INI", twoGiB);
  Case("PHS.INI of 2 GiB read (TIniFile)", [&] {
    return "read: " + rtl::TIniFile(dir + "PHS.INI").ReadString("U1", "Aktual_ODDELENI", "<default>");
  });

  {
    // 59 MiB of comment lines: under the generic bound, far over a data
    // folder's settings file's.
    std::string comments;
    while (comments.size() < (size_t(59) << 20)) comments += "; poznamka k nastaveni jednotky\r\n";
    rtl::WriteFileBytes(dir + "PHS59.INI", comments + "[U1]\r\nAktual_ODDELENI=7\r\n");
  }
  Case("PHS.INI of 59 MiB comments, 100 reads (data-folder bound)", [&] {
    std::string value;
    for (int i = 0; i < 100; ++i)
      value = rtl::DataFolderIniFile(dir + "PHS59.INI").ReadString("U1", "Aktual_ODDELENI", "<default>");
    return "read: " + value;
  });
  Case("PHS.INI of 59 MiB comments, 100 reads (generic bound)", [&] {
    std::string value;
    for (int i = 0; i < 100; ++i) value = rtl::TIniFile(dir + "PHS59.INI").ReadString("U1", "Aktual_ODDELENI", "<default>");
    return "read: " + value;
  });

  Grow(dir + "JP.FST", int64_t(1) << 30);
  Case("JP.FST of a 1 GiB hole opened (exchange reader)", [&] {
    TPrenasecZeStandarduData data(dir + "JP.FST");
    return std::string("opened");
  });

  {
    db::CreateOptions o;
    o.keyFieldCount = 1;
    auto t = db::TableFile::Create(dir + "ODDELENI.DB",
                                   {{"ODD", db::FieldType::Long}, {"NAZEV", db::FieldType::Alpha, 20}}, o);
    for (int i = 0; i < 1000; ++i) t->Insert({db::Value::Int(i), db::Value::Text("oddeleni")});
  }
  const int64_t pxSize = int64_t(fs::file_size(dir + "ODDELENI.PX"));
  Grow(dir + "ODDELENI.PX", sixtyFourGiB);
  Case("ODDELENI.PX of 64 GiB, table opened for writing", [&] {
    auto t = db::TableFile::Open(dir + "ODDELENI.DB");
    const int64_t rows = t->RecordCount();
    t.reset();
    return std::to_string(rows) + " rows; .PX now " + std::to_string(fs::file_size(dir + "ODDELENI.PX")) +
           " bytes (was " + std::to_string(pxSize) + ")";
  });

  Grow(dir + "mapa.tif", twoGiB);
  Case("2 GiB sparse file copied (CopyFile)", [&] {
    bool ok = rtl::CopyFile(dir + "mapa.tif", dir + "mapa1.tif");
    return std::string(ok ? "copied" : "failed") + "; " + std::to_string(Blocks(dir + "mapa1.tif")) +
           " bytes on disk of " + std::to_string(fs::file_size(dir + "mapa1.tif"));
  });

  // A received P0110.dbf whose header claims 100,000 records (a hole) with a
  // memo column, and its memo file grown to 2 GiB; then the same claiming
  // 100,000,000 records. Records in a hole are none: each is refused as
  // damaged at its first records.
  db::CreateOptions plain;
  db::TableFile::Create(dir + "P0110.dbf", {{"KOD", db::FieldType::Alpha, 10}, {"POZN", db::FieldType::Memo}}, plain)
      ->Insert({db::Value::Text("k"), db::Value::Text(std::string(100, 'p'))});
  Grow(dir + "P0110.dbt", twoGiB);
  for (uint32_t claimed : {100000u, 100000000u}) {
    ClaimRecords(dir + "P0110.dbf", claimed);
    std::printf("P0110.dbf claiming %u rows over a hole, .DBT of 2 GiB:\n", claimed);
    Case("  opened for reading (refused)", [&] { return ReadEveryRow(dir + "P0110.dbf", db::OpenMode::ReadOnly); });
    Case("  opened for writing (refused)", [&] { return ReadEveryRow(dir + "P0110.dbf", db::OpenMode::Shared); });
    Case("  through local SQL (refused)", [&] { return CountThroughLocalSql(dir, "P0110"); });
  }

  // A table of 200 filler columns whose records are a hole of 1 GiB behind its first.
  {
    std::vector<db::FieldDef> fields;
    for (int i = 0; i < 200; ++i) fields.push_back({"VYPLN" + std::to_string(i), db::FieldType::Alpha, 20});
    db::TableFile::Create(dir + "P0120.dbf", fields, plain)->Insert({db::Value::Text("prvni")});
    ClaimRecords(dir + "P0120.dbf", uint32_t((uint64_t(1) << 30) / 4001));
  }
  Case("200 columns, records a 1 GiB hole (refused)", [&] { return ReadEveryRow(dir + "P0120.dbf", db::OpenMode::ReadOnly); });
  Case("  the same opened for writing (refused)", [&] { return ReadEveryRow(dir + "P0120.dbf", db::OpenMode::Shared); });
  Case("  the same through local SQL (refused)", [&] { return CountThroughLocalSql(dir, "P0120"); });

  // The backup of a unit holding a 1 GiB hole: the archive holds the file's
  // every byte, deflated (a .TIF) or stored (a .ZIP, packed already).
  for (const char* name : {"mapa.tif", "mapy.zip"}) {
    const fs::path unit = root / "zaloha" / "U1";
    fs::remove_all(root / "zaloha");
    fs::create_directories(unit);
    Grow((unit / name).string(), int64_t(1) << 30);
    Case((std::string("backup of a 1 GiB hole named ") + name).c_str(), [&] {
      rtl::TZipWriter zip;
      zip.CompressionLevel = 9;
      zip.StoreSuffixes = {"ZIP"};
      zip.RootDir = unit.string();
      zip.ZipFileName = (root / "zaloha" / "SilvarexData.zip").string();
      const bool packed = zip.Add("*.*");
      return std::string(packed ? "packed" : "failed") + ": counted " + std::to_string(zip.MostBytes()) +
             " bytes at most, archive " + std::to_string(packed ? fs::file_size(zip.ZipFileName) : 0) + " bytes";
    });
  }
  fs::remove_all(root / "zaloha");

  // A data directory of N and 2N empty files beside a table opened 20 times
  // by a name in another letter case (each open lists the folder once).
  std::printf("\nfolder entries (20 opens of a table with memo and index):\n");
  double last = 0;
  const fs::path many = root / "many";
  fs::create_directories(many);
  {
    db::CreateOptions o;
    o.keyFieldCount = 1;
    auto t = db::TableFile::Create((many / "ODDELENI.DB").string(),
                                   {{"ODD", db::FieldType::Long}, {"POZN", db::FieldType::Memo, 10}}, o);
    t->Insert({db::Value::Int(1), db::Value::Text(std::string(300, 'p'))});
  }
  int made = 0;
  for (int n : {25000, 50000, 100000, 200000}) {
    for (; made < n; ++made) {
      const int fd = ::open((many / ("f" + std::to_string(made) + ".txt")).c_str(), O_CREAT | O_WRONLY, 0644);
      if (fd >= 0) ::close(fd);
    }
    const uint64_t listed = rtl::FolderListingsMade();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
      try {
        db::TableFile::Open((many / "oddeleni.db").string(), db::OpenMode::ReadOnly);
      } catch (const std::exception&) {
      }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("  %7d entries: %8.1f ms, %llu listings%s\n", n, ms,
                static_cast<unsigned long long>(rtl::FolderListingsMade() - listed),
                last > 0 ? (", ratio to N/2 " + std::to_string(ms / last)).c_str() : "");
    last = ms;
  }

  fs::remove_all(root);
  return 0;
}
