// Reads a table whole as a program of its own: the whole-process read that
// bench_tables sets beside `cat` of the same files.
//   read_table TABLE
#include <cstdio>

#include "db/Errors.h"
#include "db/TableFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "read_table TABLE\n");
    return 2;
  }
  try {
    auto t = db::TableFile::Open(argv[1], db::OpenMode::ReadOnly);
    int64_t n = t->RecordCount();
    size_t values = 0;
    db::Record row;
    for (int64_t i = 0; i < n; ++i) {
      t->ReadInto(i, row);
      values += row.size();
    }
    return values == size_t(n) * size_t(t->FieldCount()) ? 0 : 1;
  } catch (const db::EDatabaseError& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  }
}
