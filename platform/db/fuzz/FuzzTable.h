#pragma once
// The common body of the table-reader fuzz targets: the input becomes a table
// file (and its memo file), which is opened and read whole. Damaged input must
// end in an engine error, never in a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "db/Errors.h"
#include "db/KeyOrder.h"
#include "db/TableFile.h"

namespace fuzz {

inline std::string Folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/sxfuzzXXXXXX";
    const char* d = ::mkdtemp(tmpl);
    return std::string(d ? d : "/tmp") + "/";
  }();
  return dir;
}

// The first two bytes give the length of the table part; the rest is the memo file.
inline void ReadTable(const uint8_t* data, size_t size, const char* tableExt, const char* memoExt,
                      const char* otherMemoExt = nullptr) {
  if (size < 2) return;
  size_t split = size_t(data[0]) | (size_t(data[1]) << 8);
  split = split * 8;
  if (split > size - 2) split = size - 2;
  std::string table = Folder() + "t" + tableExt;
  std::string memo = Folder() + "t" + memoExt;
  std::ofstream(table, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 2), std::streamsize(split));
  std::ofstream(memo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 2 + split), std::streamsize(size - 2 - split));
  if (otherMemoExt)
    std::ofstream(Folder() + "t" + otherMemoExt, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data + 2 + split), std::streamsize(size - 2 - split));
  try {
    auto t = db::TableFile::Open(table, db::OpenMode::ReadOnly);
    for (int64_t i = 0; i < t->RecordCount() && i < 5000; ++i) t->Read(i);
    for (size_t k = 0; k < t->Indexes().size(); ++k) {
      db::KeyOrder order(*t, int(k));
      order.LowerBound({db::Value::Int(1)});
    }
  } catch (const db::EDatabaseError&) {
  } catch (const Exception&) {
  }
}

}  // namespace fuzz
