/*
 * Creates, opens, deletes and rebuilds Paradox tables, each a family of files with one stem, and
 * tells from a file's first bytes whether it is such a table. Create checks the definition before
 * it removes or writes anything, then writes the data file, its primary index and its memo file as
 * needed, and opens the result. Restructure reads the old rows into memory, fills a new table made
 * by Create in a work folder, and replaces the old family only once the new one is flushed and
 * closed.
 */
#include <algorithm>
#include <filesystem>

#include "../src/Drivers.h"
#include "ParadoxCrypt.h"
#include "ParadoxTable.h"
#include "db/Errors.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/FolderNames.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db::paradox {

std::unique_ptr<TableFile> Open(const std::string& shown, const std::string& native, OpenMode mode) {
  auto t = std::make_unique<ParadoxTable>(shown, native, mode);
  t->Load();
  return t;
}

// Expects the extension upper-cased and with its dot, as Family() cuts it.
bool IsFamilyExtension(const std::string& upperExt) {
  static const char* exts[] = {".DB", ".PX", ".MB", ".VAL", ".TV", ".FAM"};
  for (const char* e : exts)
    if (upperExt == e) return true;
  // Secondary indexes: .Xnn, .Ynn, .XGn, .YGn
  return upperExt.size() == 4 && (upperExt[1] == 'X' || upperExt[1] == 'Y');
}

std::vector<std::string> Family(const std::string& native) {
  fs::path p(native);
  std::string stem = rtl::AnsiUpperCase(rtl::Utf8ToCp1250(p.stem().string()));
  std::error_code ec;
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::vector<std::string> family;
  for (const std::string& name : rtl::EntriesStartingWith(folder.string(), stem + ".")) {
    if (!fs::is_regular_file(folder / name, ec)) continue;
    // Code page 1250 has one byte per character, so the stem's length cuts the name at its dot:
    // ORDERS.X02 gives ".X02". ORDERS.OLD.DB gives ".OLD.DB", which is no family extension, so
    // another table's file is left out.
    std::string ext = rtl::AnsiUpperCase(rtl::Utf8ToCp1250(name)).substr(stem.size());
    // Built on the path as given, so a bare file name comes back bare although "." was searched.
    if (IsFamilyExtension(ext)) family.push_back((p.parent_path() / name).string());
  }
  std::sort(family.begin(), family.end());
  return family;
}

bool Delete(const std::string& native) {
  bool any = false;
  // Through the file layer: a save keeps what it removes in its journal.
  for (const auto& d : Family(native)) {
    detail::RemoveNative(d);
    any = true;
  }
  return any;
}

namespace {

// The block size (KB) from `kb` up that holds `rows` rows of `recSize` bytes
// in at most half the block numbers a table may use, leaving room for blocks
// that splits leave part full (a keyed table's indexes address fewer blocks
// than a plain table may have). 32 KB when none does.
int BlockSizeFor(int kb, int recSize, int64_t rows, bool keyed) {
  const uint64_t limit = keyed ? kMaxIndexedBlock : 0xFFFF;
  // Each block gives 6 bytes to its head. Records of 100 bytes fit 40 to a 4 KB block, so
  // 1,000,000 rows need 25001 blocks, within the 32767 allowed a plain table; 2,000,000 need 50001
  // and a larger size is tried. The inner max avoids a division by zero when a record is longer
  // than the block.
  auto blocksFor = [&](int k) { return uint64_t(std::max<int64_t>(rows, 0)) / uint64_t(std::max(1, (k * 1024 - 6) / recSize)) + 1; };
  while (blocksFor(kb) > limit / 2 && kb < 32) kb = LargerBlockCode(kb);
  return kb;
}

}  // namespace

std::unique_ptr<TableFile> Create(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                                  const CreateOptions& o) {
  if (o.keyFieldCount < 0 || o.keyFieldCount > int(fields.size()))
    throw EDatabaseError("Invalid key field count.\nTable: " + shown);
  int block = o.blockSizeKB;
  if (!IsBlockCode(block)) throw EDatabaseError("Invalid block size.\nTable: " + shown);
  NewHeader n;
  n.fileType = o.keyFieldCount > 0 ? kIndexedDb : kPlainDb;
  n.version = o.paradoxVersion;
  n.blockCode = uint8_t(block);
  n.keyFields = o.keyFieldCount;
  n.codePage = uint16_t(o.codePage);
  n.sortOrderName = o.sortOrder.empty() ? "ascii" : o.sortOrder;
  n.encryption = PasswordChecksum(o.password);
  n.tableName = rtl::ExtractFileName(shown);
  int recSize = 0;
  bool blobs = false;
  for (const auto& f : fields) {
    if (f.name.empty() || f.name.size() > 25) throw EDatabaseError("Invalid field name: " + f.name + ".\nTable: " + shown);
    n.types.push_back(RawType(f.type));
    n.sizes.push_back(RawSize(f, shown));
    n.names.push_back(f.name);
    recSize += RawFieldLength(n.types.back(), n.sizes.back());
    uint8_t t = n.types.back();
    // Field types 0x0C to 0x10 keep their data in the memo file, so one such field is enough to
    // need it.
    if (t >= 0x0C && t <= 0x10) blobs = true;
  }
  // Tested against the block size asked for, before the expected rows may raise it: at 4 KB a
  // record may have 4090 bytes.
  if (recSize > block * 1024 - 6) throw EDatabaseError("Record size is too big for the table.\nTable: " + shown);
  if (o.expectedRows > 0) {
    block = BlockSizeFor(block, recSize, o.expectedRows, o.keyFieldCount > 0);
    n.blockCode = uint8_t(block);
  }
  fs::path p(native);
  std::error_code ec;
  if (!p.parent_path().empty() && !fs::is_directory(p.parent_path(), ec))
    throw EDatabaseError("Directory does not exist.\nTable: " + shown);
  // The whole family goes, so no index or memo file of the former table is left to be taken for
  // the new one's. It comes after the checks, so a refused definition leaves the existing table as
  // it was.
  if (fs::exists(p, ec)) Delete(native);
  std::string header = BuildHeader(n);
  if (!detail::WriteWhole(native, header)) throw EDatabaseError("Cannot create table.\nTable: " + shown);
  // Open() at the end is given no password, so it has to be registered by then.
  if (!o.password.empty()) AddPassword(o.password);
  if (o.keyFieldCount > 0) {
    NewHeader px;
    px.fileType = kPrimaryIndex;
    px.version = n.version;
    px.blockCode = n.blockCode;
    // The index describes the key fields alone, which are the leading fields of the table; it
    // starts with no entries.
    px.types.assign(n.types.begin(), n.types.begin() + o.keyFieldCount);
    px.sizes.assign(n.sizes.begin(), n.sizes.begin() + o.keyFieldCount);
    px.tableName = n.tableName;
    int keyLength = 0;
    for (int i = 0; i < o.keyFieldCount; ++i) keyLength += RawFieldLength(n.types[size_t(i)], n.sizes[size_t(i)]);
    WriteIndexFile(detail::CompanionPath(native, ".PX"), px, {}, keyLength, n.encryption, shown);
  }
  if (blobs) {
    MemoFile mb;
    // Written even before there is a blob. Reset leaves the disk size unknown, which makes Flush
    // write the file whole.
    mb.Reset(detail::CompanionPath(native, ".MB"), shown, n.encryption);
    mb.Flush();
  }
  return Open(shown, native, OpenMode::Shared);
}

// sources[i] names the old field that fills new field i, an empty name a new, blank one. With old
// fields ID and NAME, the sources ID, "", NAME give `from` = 0, -1, 1.
void Restructure(const std::string& shown, const std::string& native, const std::vector<FieldDef>& fields,
                 const std::vector<std::string>& sources) {
  std::vector<IndexDef> secondary;
  CreateOptions o;
  std::vector<Record> rows;
  std::vector<int> from;
  {
    // Held exclusively while the rows are read, and gone at the end of this block, before its
    // files are replaced.
    ParadoxTable old(shown, native, OpenMode::Exclusive);
    old.Load();
    const Header& h = old.FileHeader();
    for (const auto& s : sources) {
      int f = s.empty() ? -1 : old.FindField(s);
      if (!s.empty() && f < 0) throw EDatabaseError("Field not found: " + s + ".\nTable: " + shown);
      from.push_back(f);
    }
    // The key stays: its fields must remain the leading fields, in order.
    int k = old.KeyFieldCount();
    for (int i = 0; i < k; ++i)
      if (i >= int(from.size()) || from[size_t(i)] != i)
        throw EDatabaseError("The key fields must stay the leading fields of the table.\nTable: " + shown);
    o.keyFieldCount = k;
    o.paradoxVersion = h.versionId >= 0x0C ? 7 : (h.versionId >= 0x0A ? 5 : (h.versionId >= 5 ? 4 : 3));
    o.blockSizeKB = h.blockCode;
    int recSize = 0;
    for (const auto& f : fields) recSize += RawFieldLength(RawType(f.type), RawSize(f, shown));
    while (recSize > o.blockSizeKB * 1024 - 6 && o.blockSizeKB < 32) o.blockSizeKB = LargerBlockCode(o.blockSizeKB);
    // The size must first hold the longer record, then enough rows, since new fields may lower the
    // rows per block.
    o.blockSizeKB = BlockSizeFor(o.blockSizeKB, recSize, old.RecordCount() + 1, k > 0);
    o.codePage = h.codePage ? h.codePage : 1250;
    o.sortOrder = h.sortOrderName.empty() ? "ascii" : h.sortOrderName;
    if (h.encryption)
      for (const auto& pw : RegisteredPasswords())
        if (PasswordChecksum(pw) == h.encryption) o.password = pw;
    for (const auto& idx : old.Indexes()) {
      if (idx.primary) continue;
      IndexDef d = idx;
      d.fields.clear();
      bool keep = true;
      for (int f : idx.fields) {
        // Field numbers change from old to new: old field 3 standing at position 1 of `from`
        // becomes 1. An index that loses one of its fields is dropped whole, as a shorter one
        // would be a different index.
        auto it = std::find(from.begin(), from.end(), f);
        if (it == from.end()) keep = false;
        else d.fields.push_back(int(it - from.begin()));
      }
      if (keep) secondary.push_back(d);
    }
    rows.reserve(size_t(old.RecordCount()));
    for (int64_t i = 0; i < old.RecordCount(); ++i) {
      Record r = old.Read(i);
      Record out;
      for (int f : from) out.push_back(f < 0 ? Value() : r[size_t(f)]);
      rows.push_back(std::move(out));
    }
  }
  // The new table is built beside the old one and moved over it only when complete.
  fs::path p(native);
  // Within the table's own folder, so the finished files are moved and not copied across volumes.
  // Anything left there by an earlier run is cleared first.
  fs::path work = p.parent_path() / (".~restructure-" + p.stem().string());
  std::error_code ec;
  fs::remove_all(work, ec);
  fs::create_directory(work, ec);
  if (ec) throw EDatabaseError("Cannot restructure table.\nTable: " + shown);
  std::string tmpNative = (work / p.filename()).string();
  try {
    auto t = Create(shown, tmpNative, fields, o);
    for (auto r : rows) {
      // Values that do not fit the new type become blank, as they would on the engine.
      for (size_t i = 0; i < r.size(); ++i) {
        uint8_t type = RawType(fields[i].type);
        // Memo types have no trial here: their data lies outside the row.
        if (type >= 0x0C && type <= 0x10) continue;
        unsigned char buf[256];
        try {
          // Only the exception matters; the encoded bytes in buf are thrown away and Insert gets
          // the value itself.
          EncodeField(type, r[i], buf, RawFieldLength(type, RawSize(fields[i], shown)), fields[i].decimals);
        } catch (const EConvertError&) {
          r[i] = Value();
        }
      }
      t->Insert(r);
    }
    t->Flush();
    // Added once the rows are in and flushed, with field numbers already those of the new table.
    for (const auto& d : secondary) t->AddIndex(d);
    // Closes the new table before its files are moved.
    t.reset();
  } catch (...) {
    // The old table has not been touched yet, so dropping the work folder undoes everything.
    fs::remove_all(work, ec);
    throw;
  }
  // Removing the family also takes files the new table has no counterpart for, such as a dropped
  // index.
  Delete(native);
  for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec))
    rtl::ReplaceFileSynced(it->path().string(), (p.parent_path() / it->path().filename()).string());
  fs::remove_all(work, ec);
}

}  // namespace db::paradox

namespace db::detail {

// No means that the bytes contradict a table, Unsure that there are too few to tell. Type 2 with
// version 12 is Unsure in a head of 0x40 bytes and Yes from 0x58 on.
Identity IdentifyParadox(std::string_view head, uint64_t fileSize) {
  // A data file: type 0 (keyed) or 2 (plain) at byte 4, its file version at 0x39.
  if (fileSize < 6 || head.size() < 6) return Identity::Unsure;
  uint8_t type = uint8_t(head[4]);
  if (type != paradox::kIndexedDb && type != paradox::kPlainDb) return Identity::No;
  if (head.size() <= 0x39) return Identity::Unsure;
  uint8_t version = uint8_t(head[0x39]);
  if (version < 3 || version > 15) return Identity::No;
  return head.size() >= 0x58 ? Identity::Yes : Identity::Unsure;
}

}  // namespace db::detail
