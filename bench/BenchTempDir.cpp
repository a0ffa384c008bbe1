// The store fixture's temporary folder for the benchmarks, which link the
// fixture without the test programs' main().
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "rtl/TestSupport.h"

namespace rtl::test {
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sxbenchXXXXXX").string();
  char* made = ::mkdtemp(pattern.data());
  path_ = std::string(made ? made : pattern.c_str()) + "/";
}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
}  // namespace rtl::test
