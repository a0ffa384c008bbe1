#pragma once
// Writes a zip archive of the files under a folder. The archive is built under
// a temporary name beside ZipFileName and takes that name only when complete,
// so a failed run leaves no half archive and an earlier archive stays. Before
// a byte is written, the most the archive can take is weighed against the
// free space of its disk: a disk is never filled by an archive.
#include <cstdint>
#include <string>
#include <vector>

namespace rtl {

class TZipWriter {
 public:
  // ErrCode values.
  enum : int { zeNone = 0, zeCreate = 1, zeRead = 2, zeWrite = 3, zeNoRoot = 4, zeNoRoom = 5 };

  // A file the archive holds: its name there ("/" separated, as the file
  // system spells it), its size (every byte, a hole's zeros included) and
  // the bytes it takes in the archive at most, its headers included.
  struct TMember {
    std::string Name;
    int64_t Size = 0;
    int64_t MostBytes = 0;
  };

  TZipWriter();
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  // The folder whose files are packed; member names are relative to it.
  std::string RootDir;
  std::string ZipFileName;
  // 0 (stored) to 9 (smallest).
  int CompressionLevel = 6;
  // Extensions (without the dot) stored without compression, compared
  // without regard to case: files that are packed already.
  std::vector<std::string> StoreSuffixes;

  // Lists the files Add(mask) would pack and weighs the most their archive
  // can take against the free space where it is written; writes nothing.
  // False, with ErrCode set, when Add would fail before writing (zeNoRoot,
  // zeRead, zeNoRoom).
  bool Check(const std::string& mask);
  // Packs every file under RootDir whose name matches the mask, recursively,
  // and writes the archive; a further Add writes it again with the files of
  // every mask added so far. False, with ErrCode set, when it failed;
  // zeNoRoom (nothing written) when the archive might not fit its disk.
  bool Add(const std::string& mask);
  int ErrCode() const { return errCode_; }
  // The files of the last Check or Add in the archive's order, the bytes
  // their archive takes at most, and the free space found for it (-1 when
  // the disk does not tell).
  const std::vector<TMember>& Members() const { return members_; }
  int64_t MostBytes() const { return mostBytes_; }
  int64_t FreeBytes() const { return freeBytes_; }

 private:
  struct TFile {
    std::string path;  // native
    bool store = false;
  };
  bool Plan(const std::vector<std::string>& masks, std::vector<TFile>& files);

  std::vector<std::string> masks_;
  std::vector<TMember> members_;
  int64_t mostBytes_ = 0;
  int64_t freeBytes_ = -1;
  int errCode_ = zeNone;
};

}  // namespace rtl
