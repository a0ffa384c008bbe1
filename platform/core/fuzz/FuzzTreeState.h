#pragma once
// What stands in a scratch folder tree, entry by entry, for the fuzz targets
// that check that an input changed nothing it must not: each entry's kind,
// mode, size, time and bytes (or a link's target). Two states compare equal
// only when nothing was created, changed, renamed or removed.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace fuzz {

// The state of every entry below `root`; an entry `skip` names is left out,
// and a folder it names is not entered.
inline std::map<std::string, std::string> TreeState(const std::string& root,
                                                    const std::function<bool(const std::string&)>& skip = {}) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string p = it->path().string();
    if (skip && skip(p)) {
      if (it->is_directory() && !it->is_symlink()) it.disable_recursion_pending();
      continue;
    }
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                       std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(p, ec).string();
    if (S_ISREG(st.st_mode)) {
      std::ifstream f(p, std::ios::binary);
      what += " " + std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    out[p] = what;
  }
  return out;
}

}  // namespace fuzz
