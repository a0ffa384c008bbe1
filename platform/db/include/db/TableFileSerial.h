#pragma once
// A number for each table file object of the process, never given to
// another: what a reader keeps of a file (keyed by the number and the file's
// ChangeCount) is never taken for a later file object made where that one
// stood.
#include <cstdint>

namespace db {

class TableFile;

uint64_t SerialOf(const TableFile& file);

}  // namespace db
