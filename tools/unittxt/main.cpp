// sx_unittxt SOURCE TARGETDIR: writes the data directory of the 1998 layout
// that a tree-shaped unit source describes.
#include <cstdio>
#include <filesystem>

#include "TableSource.h"
#include "UnitSource.h"
#include "rtl/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sx_unittxt SOURCE.unit.txt TARGETDIR\n");
    return 2;
  }
  std::vector<std::string> lines;
  if (!rtl::ReadTextLines(argv[1], lines)) {
    std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
    return 1;
  }
  db::SetFixedCreationTime(dbtxt::kSampleDataTime);  // the same source gives the same bytes
  try {
    std::filesystem::create_directories(argv[2]);
    unittxt::WriteUnit(lines, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
