#pragma once
// The common body of the table-reader fuzz targets: the input becomes a table
// file (and its memo file), which is opened and read whole. Damaged input must
// end in an engine error, never in a crash.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "../src/Drivers.h"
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

// Opens a table read-only and reads every row and every index.
inline void ReadWhole(const std::string& table) {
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
  // Every driver looks at the bytes, as the opening of a table does.
  std::string_view head(reinterpret_cast<const char*>(data + 2), std::min(split, db::detail::kIdentifyBytes));
  for (const auto& d : db::detail::TableDrivers()) d.identify(head, split);
  ReadWhole(table);
}

// Sound tables made once for the companion targets: a keyed Paradox table with
// memos and two secondary indexes, and dBase tables of each memo variant.
inline const std::vector<std::string>& BaseTables() {
  static const std::vector<std::string> tables = [] {
    namespace fs = std::filesystem;
    std::string base = Folder() + "base/";
    fs::create_directories(base);
    auto field = [](const char* name, db::FieldType type, int size = 0) {
      db::FieldDef f;
      f.name = name;
      f.type = type;
      f.size = size;
      return f;
    };
    std::vector<std::string> out;
    auto memo = [](int i) { return "poznamka " + std::to_string(i) + std::string(size_t((i * 397) % 5000), 'm'); };
    {
      db::CreateOptions o;
      o.keyFieldCount = 1;
      o.blockSizeKB = 1;
      out.push_back(base + "p.db");
      auto t = db::TableFile::Create(out.back(), {field("ID", db::FieldType::Long), field("VAZBA", db::FieldType::Long),
                                                  field("NAZEV", db::FieldType::Alpha, 20), field("POZN", db::FieldType::Memo, 10)},
                                     o);
      t->AddIndex({"VAZBA", {1}});
      t->AddIndex({"VAZNAZ", {1, 2}});
      for (int i = 0; i < 60; ++i)
        t->Insert({db::Value::Int(i), db::Value::Int(i % 7), db::Value::Text("radek " + std::to_string(i)), db::Value::Text(memo(i))});
    }
    for (auto [name, variant] : {std::pair{"d3.dbf", db::DbfVariant::DBase3}, std::pair{"d4.dbf", db::DbfVariant::DBase4},
                                 std::pair{"fx.dbf", db::DbfVariant::FoxPro}}) {
      db::CreateOptions o;
      o.dbfVariant = variant;
      out.push_back(base + name);
      auto t = db::TableFile::Create(out.back(), {field("ID", db::FieldType::Long), field("POZN", db::FieldType::Memo)}, o);
      for (int i = 0; i < 40; ++i) t->Insert({db::Value::Int(i), db::Value::Text(memo(i))});
    }
    return out;
  }();
  return tables;
}

enum class Companion { ParadoxIndex, ParadoxMemo, DbaseMemo };

// The base table and companion file that the selector byte picks; `files`
// gets every file of that table. False when there is none.
inline bool PickCompanion(Companion kind, uint8_t selector, std::string& table, std::filesystem::path& chosen,
                          std::vector<std::filesystem::path>& files) {
  namespace fs = std::filesystem;
  const auto& tables = BaseTables();
  table = kind == Companion::DbaseMemo ? tables[1 + selector % 3] : tables[0];
  fs::path base = fs::path(table).parent_path();
  std::string stem = fs::path(table).stem().string();
  std::vector<fs::path> companions;
  files.clear();
  for (const auto& e : fs::directory_iterator(base)) {
    if (e.path().stem().string() != stem) continue;
    files.push_back(e.path());
    std::string ext = e.path().extension().string();
    bool memo = ext == ".mb" || ext == ".dbt" || ext == ".fpt";
    bool index = ext == ".px" || (ext.size() == 4 && (ext[1] == 'x' || ext[1] == 'y'));
    if (kind == Companion::ParadoxIndex ? index : memo) companions.push_back(e.path());
  }
  if (companions.empty()) return false;
  std::sort(companions.begin(), companions.end());
  chosen = companions[selector % companions.size()];
  return true;
}

// The size a memo file's header claims (its next free block): a .DBT or
// .FPT by its next block and block size, a .MB by the 32-bit number after
// its first byte taken as chunks. At most 4 GiB.
inline uint64_t ClaimedMemoSize(const std::string& ext, const uint8_t* b, size_t n) {
  if (n < 24) return 0;
  uint64_t size = 0;
  if (ext == ".dbt") size = uint64_t(b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24)) * 512;
  else if (ext == ".fpt")
    size = uint64_t((uint32_t(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3]) * uint64_t((b[6] << 8) | b[7]);
  else if (ext == ".mb") size = uint64_t(b[1] | (b[2] << 8) | (b[3] << 16) | (uint32_t(b[4]) << 24)) * 4096;
  return std::min<uint64_t>(size, uint64_t(4) << 30);
}

// The first byte picks a companion file of a base table, the rest replaces
// it; with the first byte's high bit set a memo file is then grown (without
// blocks) to the size its header claims. The table is read whole, then
// changed and flushed: damaged companions must end in an engine error,
// never in a crash, and a claimed size must never be read whole.
inline void ReadWithCompanion(const uint8_t* data, size_t size, Companion kind) {
  namespace fs = std::filesystem;
  if (size < 1) return;
  std::string table;
  fs::path chosen;
  std::vector<fs::path> files;
  if (!PickCompanion(kind, data[0], table, chosen, files)) return;
  fs::path work = fs::path(Folder()) / "work";
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directories(work);
  for (const auto& f : files) fs::copy_file(f, work / f.filename(), ec);
  std::ofstream((work / chosen.filename()).string(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  if (kind != Companion::ParadoxIndex && (data[0] & 0x80)) {
    const uint64_t claimed = ClaimedMemoSize(chosen.extension().string(), data + 1, size - 1);
    if (claimed > size - 1) fs::resize_file(work / chosen.filename(), claimed, ec);
  }
  std::string path = (work / fs::path(table).filename()).string();
  ReadWhole(path);
  try {
    auto t = db::TableFile::Open(path, db::OpenMode::Exclusive);
    if (t->RecordCount() > 1) {
      db::Record r = t->Read(0);
      r.back() = db::Value::Text(std::string(3000, 'z'));
      t->Update(0, r);
      t->Delete(1);
    }
    db::Record add;
    for (int f = 0; f < t->FieldCount(); ++f)
      add.push_back(f == 0 ? db::Value::Int(100000) : (f == 2 ? db::Value::Text("novy") : db::Value::Int(3)));
    if (t->Fields().back().type == db::FieldType::Memo) add.back() = db::Value::Text("kratka");
    t->Insert(add);
    t->Flush();
  } catch (const db::EDatabaseError&) {
  } catch (const Exception&) {
  }
  ReadWhole(path);
}

}  // namespace fuzz
