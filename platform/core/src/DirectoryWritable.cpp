#include "rtl/DirectoryWritable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "rtl/Files.h"

namespace rtl {

bool DirectoryWritable(std::string_view path) {
  const std::string local = LocalPath(path);
  struct stat st {};
  if (::stat(local.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // access() answers for the real user and knows read-only file systems.
  if (::access(local.c_str(), W_OK) != 0) return false;
  if (::geteuid() == 0) return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return true;
}

}  // namespace rtl
