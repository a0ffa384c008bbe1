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

#include "db/TableFile.h"
#include "exchange/PrenasecZeStandarduData.h"
#include "framework/ModelStreams.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"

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
      value = rtl::TIniFile(dir + "PHS59.INI", rtl::kDataFolderIniBound).ReadString("U1", "Aktual_ODDELENI", "<default>");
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

  fs::remove_all(root);
  return 0;
}
