#pragma once
// Writes a zip archive of the files under a folder. The archive is built under
// a temporary name beside ZipFileName and takes that name only when complete,
// so a failed run leaves no half archive and an earlier archive stays.
#include <string>
#include <vector>

namespace rtl {

class TZipWriter {
 public:
  // ErrCode values.
  enum : int { zeNone = 0, zeCreate = 1, zeRead = 2, zeWrite = 3, zeNoRoot = 4 };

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

  // Packs every file under RootDir whose name matches the mask, recursively,
  // and writes the archive; a further Add writes it again with the files of
  // every mask added so far. False, with ErrCode set, when it failed.
  bool Add(const std::string& mask);
  int ErrCode() const { return errCode_; }

 private:
  std::vector<std::string> masks_;
  int errCode_ = zeNone;
};

}  // namespace rtl
