// sx_dbtxt SOURCE TARGET: writes the Paradox table that a text source describes.
#include <cstdio>

#include "TableSource.h"
#include "rtl/Files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sx_dbtxt SOURCE.DB.txt TARGET.DB\n");
    return 2;
  }
  std::vector<std::string> lines;
  if (!rtl::ReadTextLines(argv[1], lines)) {
    std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
    return 1;
  }
  // The same source gives the same bytes.
  db::SetFixedCreationTime(dbtxt::kSampleDataTime);
  try {
    dbtxt::WriteTable(dbtxt::ParseTableSource(lines), argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
