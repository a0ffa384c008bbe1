#pragma once
// Snapshots of tables and folders for the tests of structure changes: the
// rows of a table by ID with every column's value as text, and the bytes of
// every file of a folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "db/TableFile.h"
#include "rtl/Files.h"

namespace store::test {

using TableRows = std::map<std::string, std::map<std::string, std::string>>;

inline TableRows ReadTableRows(const std::string& path) {
  auto file = db::TableFile::Open(path, db::OpenMode::ReadOnly);
  int id = file->FindField("ID");
  TableRows rows;
  for (int64_t i = 0; i < file->RecordCount(); ++i) {
    std::map<std::string, std::string> row;
    for (int f = 0; f < file->FieldCount(); ++f) {
      db::Value v = file->Get(i, f);
      row[file->Fields()[size_t(f)].name] = v.IsNull() ? "<null>" : v.AsText();
    }
    rows[id >= 0 ? file->Get(i, id).AsText() : std::to_string(i)] = row;
  }
  return rows;
}

inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(rtl::LocalPath(folder))) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    out[e.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return out;
}

// The files of `after` that `before` lacks or holds with other bytes.
inline int64_t FilesChanged(const std::map<std::string, std::string>& before,
                            const std::map<std::string, std::string>& after) {
  int64_t changed = 0;
  for (const auto& [name, bytes] : after)
    if (!before.count(name) || before.at(name) != bytes) ++changed;
  return changed;
}

}  // namespace store::test
