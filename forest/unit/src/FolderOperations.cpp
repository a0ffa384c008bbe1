#include "unit/FolderOperations.h"

#include "framework/FileElements.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"

bool CopyFolderFiles(const std::string& source, const std::string& target) {
  const std::string from = rtl::IncludeTrailingPathDelimiter(source);
  const std::string to = rtl::IncludeTrailingPathDelimiter(target);
  bool all = true;
  for (const TSearchRec& rec : FindFiles(from + "*.*")) {
    if (rec.Attr & faDirectory) continue;
    if (!rtl::CopyFile(from + rec.Name, to + rec.Name, false)) all = false;
  }
  return all;
}

bool DeleteAllFilesInDir(const std::string& dir) {
  const std::string folder = rtl::IncludeTrailingPathDelimiter(dir);
  bool all = true;
  for (const TSearchRec& rec : FindFiles(folder + "*.*")) {
    if (rec.Attr & faDirectory) continue;
    if (!rtl::DeleteFile(folder + rec.Name)) all = false;
  }
  return all;
}

std::string MakeNumberedDirName(const std::string& base) {
  for (int64_t n = 1;; ++n) {
    std::string name = base + "(" + rtl::IntToStr(n) + ")";
    if (!rtl::DirectoryExists(name)) return name;
  }
}
