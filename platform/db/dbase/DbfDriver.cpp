/*
 * Creates, opens, lists, deletes, restructures and recognises dBase tables, leaving the records
 * themselves to DbfTable. Create builds the header from the field definitions, adds an empty memo
 * file where one is needed and opens the result. Restructure reads the old rows into memory, has
 * Create make the new table in a work folder, then moves its files into place. Delete and Family
 * share one list of extensions, so a table is handled together with its companions. IdentifyDbase
 * needs no open table: it judges by a file's first bytes and its size.
 */
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "../src/Drivers.h"
#include "DbfTable.h"
#include "db/Errors.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db::dbase {

using detail::PutLe16;
using detail::PutLe32;

namespace {

// Gives the header's code page byte, 0 for a page not listed. Restructure has the reverse switch,
// so a page added here must be added there too.
uint8_t CodePageMark(int codePage) {
  switch (codePage) {
    case 1250: return 0xC8;
    case 1252: return 0x03;
    case 852: return 0x64;
    case 437: return 0x01;
    case 850: return 0x02;
    default: return 0;
  }
}

// Gives the dBase type letter, width and decimals of a field, or throws. Create calls it for every
// field before it touches the disk.
DbfField LayoutOf(const FieldDef& f, const std::string& shown) {
  DbfField d;
  auto bad = [&]() { throw EDatabaseError("Invalid field size: " + f.name + ".\nTable: " + shown); };
  switch (f.type) {
    case FieldType::Alpha:
      d.type = 'C';
      d.length = f.size;
      if (f.size < 1 || f.size > 254) bad();
      break;
    case FieldType::Number: case FieldType::Currency: case FieldType::BCD:
      d.type = 'N';
      // Size 0 asks for the default of 20 places, and then the definition's own decimals are
      // ignored: Currency gets 2, the others 4.
      d.length = f.size ? f.size : 20;
      d.decimals = f.size ? f.decimals : (f.type == FieldType::Currency ? 2 : 4);
      // Decimals need two more places, for the point and a digit before it: 4 decimals fit in a
      // width of 6 but not of 5.
      if (d.length < 1 || d.length > 20 || d.decimals < 0 || d.decimals > 15 || (d.decimals && d.decimals + 2 > d.length)) bad();
      break;
    // Numbers are stored as text: six characters hold -32768, and the eleven of a Long hold
    // -2147483648.
    case FieldType::Short: d.type = 'N'; d.length = 6; break;
    case FieldType::Long: case FieldType::AutoInc: d.type = 'N'; d.length = 11; break;
    case FieldType::Logical: d.type = 'L'; d.length = 1; break;
    case FieldType::Date: d.type = 'D'; d.length = 8; break;
    // The record holds only a ten-character block number; the contents lie in the memo file.
    case FieldType::Memo: case FieldType::FmtMemo: case FieldType::Blob: d.type = 'M'; d.length = 10; break;
    default:
      throw EDatabaseError("Field type not supported by dBase tables: " + f.name + ".\nTable: " + shown);
  }
  return d;
}

}  // namespace

// Load may throw; the unique_ptr then frees the table.
std::unique_ptr<TableFile> Open(const std::string& shown, const std::string& native, OpenMode mode) {
  auto t = std::make_unique<DbfTable>(shown, native, mode);
  t->Load();
  return t;
}

namespace {

// The extensions of a table's files: the table, its memo file, its indexes.
constexpr const char* kFamily[] = {".DBF", ".DBT", ".FPT", ".MDX", ".NDX", ".CDX"};

}  // namespace

// Expects the extension in upper case with its dot: .DBF matches, .dbf does not.
bool IsFamilyExtension(const std::string& upperExt) {
  for (const char* ext : kFamily)
    if (upperExt == ext) return true;
  return false;
}

// Lists only the files that exist, the table itself first when it is there.
std::vector<std::string> Family(const std::string& native) {
  std::vector<std::string> family;
  for (const char* ext : kFamily) {
    std::string p = detail::CompanionPath(native, ext);
    if (detail::NativeExists(p)) family.push_back(p);
  }
  return family;
}

// Gives true if at least one file was there. Finding none is no error, so Create can call it
// without looking first.
bool Delete(const std::string& native) {
  bool any = false;
  // Through the file layer: a save keeps what it removes in its journal.
  for (const char* ext : kFamily) {
    std::string p = detail::CompanionPath(native, ext);
    if (!detail::NativeExists(p)) continue;
    detail::RemoveNative(p);
    any = true;
  }
  return any;
}

std::unique_ptr<TableFile> Create(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                                  const CreateOptions& o) {
  std::vector<DbfField> layout;
  bool memo = false;
  // Starts at 1 for the deletion flag that opens each record: fields of 10 and 6 characters make a
  // record of 17 bytes.
  int recLen = 1;
  for (const auto& f : fields) {
    // The descriptor has 11 bytes for the name, and the last must stay zero to end it.
    if (f.name.empty() || f.name.size() > 10) throw EDatabaseError("Invalid field name: " + f.name + ".\nTable: " + shown);
    layout.push_back(LayoutOf(f, shown));
    memo = memo || layout.back().type == 'M';
    recLen += layout.back().length;
  }
  if (recLen > 65535) throw EDatabaseError("Record size is too big for the table.\nTable: " + shown);
  uint8_t version = 0x03;
  // The variant shows in the version byte only when there is a memo field; without one every table
  // is 0x03.
  if (memo) version = o.dbfVariant == DbfVariant::FoxPro ? 0xF5 : (o.dbfVariant == DbfVariant::DBase4 ? 0x8B : 0x83);
  // 32 fixed bytes, 32 for each field and one end mark: three fields give 129. The zero fill also
  // leaves the record count at 0.
  size_t headerLen = 32 + 32 * fields.size() + 1;
  std::string h(headerLen, '\0');
  h[0] = char(version);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Years count from 1900, so 2024 is stored as 124.
  h[1] = char(tm.tm_year % 256);
  h[2] = char(tm.tm_mon + 1);
  h[3] = char(tm.tm_mday);
  PutLe16(h, 8, uint32_t(headerLen));
  PutLe16(h, 10, uint32_t(recLen));
  h[29] = char(CodePageMark(o.codePage));
  // Field offsets also start after the deletion flag. Only the FoxPro variant writes them to the
  // header.
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t at = 32 + 32 * i;
    std::string name = rtl::UpperCase(fields[i].name);
    std::memcpy(&h[at], name.data(), name.size());
    h[at + 11] = layout[i].type;
    if (o.dbfVariant == DbfVariant::FoxPro) PutLe32(h, at + 12, uint32_t(offset));
    h[at + 16] = char(layout[i].length);
    h[at + 17] = char(layout[i].decimals);
    offset += layout[i].length;
  }
  h[headerLen - 1] = 0x0D;
  fs::path p(native);
  std::error_code ec;
  if (!p.parent_path().empty() && !fs::is_directory(p.parent_path(), ec))
    throw EDatabaseError("Directory does not exist.\nTable: " + shown);
  // The field and folder checks come first, so a refused definition leaves an existing table
  // alone. Old memo and index files go as well, since they would not belong to the new table.
  Delete(native);
  if (!detail::WriteWhole(native, h + "\x1A")) throw EDatabaseError("Cannot create table.\nTable: " + shown);
  if (memo) {
    bool fpt = o.dbfVariant == DbfVariant::FoxPro;
    std::string m(512, '\0');
    if (fpt) {
      m[3] = 8;  // next free block (of 64 bytes) after the header
      m[7] = 64;
    } else {
      // The next free block, low byte first: block 0 is this 512-byte header, so memos begin at
      // block 1. The FoxPro header above keeps its numbers high byte first.
      m[0] = 1;
      if (o.dbfVariant == DbfVariant::DBase4) PutLe16(m, 20, 512);
    }
    detail::WriteWhole(detail::CompanionPath(native, fpt ? ".FPT" : ".DBT"), m);
  }
  return Open(shown, native, OpenMode::Shared);
}

// Each entry of sources names the old field that fills the new field at the same position; an
// empty name leaves it without a value. With old fields A and B, the sources B, empty, A give the
// indexes 1, -1, 0.
void Restructure(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                 const std::vector<std::string>& sources) {
  CreateOptions o;
  std::vector<Record> rows;
  {
    // The inner block closes the old table before its files are replaced.
    DbfTable old(shown, native, OpenMode::Exclusive);
    old.Load();
    std::vector<int> from;
    for (const auto& s : sources) {
      int f = s.empty() ? -1 : old.FindField(s);
      if (!s.empty() && f < 0) throw EDatabaseError("Field not found: " + s + ".\nTable: " + shown);
      from.push_back(f);
    }
    uint8_t v = old.Version();
    o.dbfVariant = (v == 0xF5 || v == 0x30 || v == 0x31) ? DbfVariant::FoxPro : (v == 0x8B ? DbfVariant::DBase4 : DbfVariant::DBase3);
    switch (old.CodePageMark()) {
      case 0x03: o.codePage = 1252; break;
      case 0x64: o.codePage = 852; break;
      case 0x01: o.codePage = 437; break;
      case 0x02: o.codePage = 850; break;
      case 0x00: o.codePage = 0; break;
      default: o.codePage = 1250; break;
    }
    for (int64_t i = 0; i < old.RecordCount(); ++i) {
      Record r = old.Read(i);
      Record out;
      for (int f : from) out.push_back(f < 0 ? Value() : r[size_t(f)]);
      rows.push_back(std::move(out));
    }
  }
  fs::path p(native);
  // The work folder lies beside the table, so its files need not cross to another disk. One left
  // by an earlier run is cleared first.
  fs::path work = p.parent_path() / (".~restructure-" + p.stem().string());
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directory(work, ec);
  if (ec) throw EDatabaseError("Cannot restructure table.\nTable: " + shown);
  // The old files stay in place until the new table is filled and flushed; an exception here
  // removes only the work folder. The new table is closed at the end of the block, before its
  // files are moved.
  try {
    auto t = Create(shown, (work / p.filename()).string(), fields, o);
    for (const auto& r : rows) t->Insert(r);
    t->Flush();
  } catch (...) {
    fs::remove_all(work, ec);
    throw;
  }
  Delete(native);
  for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
    rtl::ReplaceFileSynced(it->path().string(), (p.parent_path() / it->path().filename()).string());
  fs::remove_all(work, ec);
}

}  // namespace db::dbase

namespace db::detail {

// No means the bytes rule dBase out; Unsure means there are too few of them or the sizes do not
// add up. An unknown version byte gives No even for a very short head.
Identity IdentifyDbase(std::string_view head, uint64_t fileSize) {
  if (fileSize == 0 || head.empty()) return Identity::Unsure;
  // The version byte: dBase II-V and their memo variants, FoxBase, FoxPro, Visual FoxPro.
  static constexpr uint8_t kVersions[] = {0x02, 0x03, 0x04, 0x05, 0x07, 0x30, 0x31, 0x32, 0x43, 0x63,
                                          0x83, 0x87, 0x8B, 0x8E, 0xCB, 0xE5, 0xF5, 0xFB};
  uint8_t v = uint8_t(head[0]);
  if (std::find(std::begin(kVersions), std::end(kVersions), v) == std::end(kVersions)) return Identity::No;
  // The type letter of the first field is at offset 43 (32 + 11), so 44 bytes are needed to read
  // it.
  if (head.size() < 44) return Identity::Unsure;
  // The first field descriptor's type letter.
  static constexpr std::string_view kTypes = "CNFLDMBGPTIY@+OVWQ0";
  char type = char(std::toupper(static_cast<unsigned char>(head[32 + 11])));
  if (kTypes.find(type) == std::string_view::npos) return Identity::No;
  uint16_t headerLen = uint16_t(uint8_t(head[8]) | (uint8_t(head[9]) << 8));
  uint16_t recordLen = uint16_t(uint8_t(head[10]) | (uint8_t(head[11]) << 8));
  // 33 is the smallest header, 32 fixed bytes and the end mark. A header longer than the file
  // gives Unsure, not No, because the version and type letter have already matched.
  if (headerLen < 33 || headerLen > fileSize || recordLen == 0) return Identity::Unsure;
  return Identity::Yes;
}

}  // namespace db::detail
