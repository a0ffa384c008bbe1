// sx_dbtxt [--empty] SOURCE TARGET: writes the Paradox table that a text
// source describes; with --empty the table gets its fields and indexes but
// no rows (the empty templates of new data). A target ending in ".dbf" is
// written as a dBase table.
#include <cstdio>
#include <string>

#include "TableSource.h"
#include "rtl/Files.h"

int main(int argc, char** argv) {
  const bool empty = argc == 4 && std::string(argv[1]) == "--empty";
  if (argc != 3 && !empty) {
    std::fprintf(stderr, "usage: sx_dbtxt [--empty] SOURCE.DB.txt TARGET.DB (or SOURCE.dbf.txt TARGET.dbf)\n");
    return 2;
  }
  if (empty) ++argv;
  std::vector<std::string> lines;
  if (!rtl::ReadTextLines(argv[1], lines)) {
    std::fprintf(stderr, "%s: cannot read the file\n", argv[1]);
    return 1;
  }
  // The same source gives the same bytes.
  db::SetFixedCreationTime(dbtxt::kSampleDataTime);
  try {
    dbtxt::TTableSource source = dbtxt::ParseTableSource(lines, dbtxt::IsDBaseTarget(argv[2]));
    if (empty) source.Rows.clear();
    dbtxt::WriteTable(source, argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
