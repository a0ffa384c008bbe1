#include "ParadoxTable.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "ParadoxCrypt.h"
#include "db/Errors.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db::paradox {

using detail::Le16;
using detail::Le32;
using detail::PutLe16;
using detail::PutLe32;

namespace {

bool IsBlobType(uint8_t t) { return t >= 0x0C && t <= 0x10; }

bool AllBytesZero(const unsigned char* p, int len) {
  for (int i = 0; i < len; ++i)
    if (p[i]) return false;
  return true;
}

}  // namespace

ParadoxTable::ParadoxTable(std::string shown, std::string native, OpenMode mode)
    : TableFile(std::move(shown), mode), native_(std::move(native)) {}

ParadoxTable::~ParadoxTable() {
  // Data sets close their tables explicitly (the session flushes them and
  // reports errors); a file object its owner lets go without a flush is
  // written here, unless a write of it failed before.
  try {
    if (mode_ != OpenMode::ReadOnly && !abandoned_) Flush();
  } catch (...) {
    // Not written again: the owner that skipped the flush sees no error.
  }
}

void ParadoxTable::Load() {
  file_.Open(native_, path_, mode_);
  // The header, then the blocks the chain reaches through a window of the
  // file: their rows stay in the file, read again when asked for.
  uint64_t fileSize = file_.Size();
  std::string f;
  file_.ReadAt(0, size_t(std::min<uint64_t>(fileSize, 0x10000)), f);
  h_ = ParseHeader(f, path_);
  if (h_.fileType != kIndexedDb && h_.fileType != kPlainDb)
    throw EDatabaseError("Not a Paradox table.\nTable: " + path_, DbError::NotATable);
  if (h_.names.size() != h_.types.size()) throw ECorruptFile("Corrupt table/index header.\nTable: " + path_);
  blockSize_ = h_.BlockSize();
  recSize_ = h_.recordSize;
  capacity_ = int((blockSize_ - 6) / uint32_t(recSize_));
  keyFieldCount_ = h_.fileType == kIndexedDb ? h_.keyFields : 0;
  int off = 0;
  for (size_t i = 0; i < h_.types.size(); ++i) {
    FieldDef d;
    DefFromRaw(h_.types[i], h_.sizes[i], d);
    d.name = h_.names[i];
    fields_.push_back(d);
    offsets_.push_back(off);
    lengths_.push_back(RawFieldLength(h_.types[i], h_.sizes[i]));
    if (IsBlobType(h_.types[i])) hasBlobs_ = true;
    else
      // The way a value of its kind is written inline; an auto-increment
      // field's values move the table's counter (EncodeSlot).
      slots_.push_back({int(i), off, lengths_.back(), d.decimals, h_.types[i],
                        h_.types[i] == 0x16 ? HeldWay::None : HeldWayOf(h_.types[i], lengths_.back())});
    off += lengths_.back();
    if (int(i) < keyFieldCount_) keyLength_ = off;
  }
  std::string so = rtl::LowerCase(h_.sortOrderName);
  czechCollation_ = !(so.empty() || so == "ascii") || (so.empty() && h_.sortOrder != 0);
  keyAsBytes_ = true;
  for (int i = 0; i < keyFieldCount_; ++i)
    if (h_.types[size_t(i)] == 0x01 && czechCollation_) keyAsBytes_ = false;
  if (h_.encryption) {
    bool ok = false;
    for (const auto& pw : RegisteredPasswords())
      if (PasswordChecksum(pw) == h_.encryption) ok = true;
    if (!ok) throw EDatabaseError("Invalid password.\nTable: " + path_);
    key_ = h_.encryption;
  }
  // Blocks in key order: the chain from the first block.
  fileBlocks_ = h_.fileBlocks;
  // The whole blocks in the file: fewer than the header counts when free
  // blocks at its end were not written yet; more when a flush was cut short
  // after writing new blocks.
  uint64_t inFile = (fileSize - h_.headerSize) / blockSize_;
  // The header is written after the blocks it leads to: the blocks of its
  // chain are in the file whatever flush was cut short. One that lies beyond
  // the file's end is a damaged header, which must not be read short (and
  // then written back short). Free blocks are written after the header and
  // may be missing.
  const bool chained = h_.numRecords || h_.fileBlocks;
  if (chained && (h_.firstBlock > inFile || h_.lastBlock > inFile))
    throw ECorruptFile("Corrupt table/index header: blocks declared beyond the end of the file.\nTable: " + path_);
  if (inFile != fileBlocks_) fileBlocks_ = uint16_t(std::min<uint64_t>(inFile, 0xFFFF));
  std::vector<bool> used(size_t(fileBlocks_) + 1, false);
  blocks_.reserve(fileBlocks_);
  // What the walk takes from the rows on the way: the extent of the memo file
  // they refer to, and the first keys of a table to be written (its .PX is
  // checked against them).
  uint64_t blobs = 0, extent = 0;
  const bool keys = mode_ != OpenMode::ReadOnly && keyFieldCount_ > 0;
  uint16_t n = chained ? h_.firstBlock : 0;
  bool first = true;
  std::string buf(key_ ? blockSize_ : 0, '\0');
  const uint32_t windowBlocks = std::max<uint32_t>(1, uint32_t(detail::kReadWindow / blockSize_));
  f.clear();
  f.swap(window_);  // one buffer for the walk and for the rows read later
  uint32_t windowFirst = 0, windowCount = 0;
  while (n != 0) {
    if (n > fileBlocks_ || used[n]) throw ECorruptFile("Block pointer out of range.\nTable: " + path_);
    used[n] = true;
    if (n < windowFirst || n >= windowFirst + windowCount) {
      windowFirst = n;
      windowCount = std::min<uint32_t>(windowBlocks, uint32_t(fileBlocks_) - n + 1);
      file_.ReadAt(h_.headerSize + uint64_t(n - 1) * blockSize_, size_t(windowCount) * blockSize_, f);
      if (f.size() != size_t(windowCount) * blockSize_) throw ECorruptFile("Block pointer out of range.\nTable: " + path_);
    }
    // The block as read, or decrypted into a copy of its own.
    const char* block = f.data() + size_t(n - windowFirst) * blockSize_;
    if (key_) {
      std::memcpy(buf.data(), block, blockSize_);
      DecryptDataBlock(reinterpret_cast<unsigned char*>(buf.data()), key_, blockSize_, n);
      block = buf.data();
    }
    auto le16 = [&](size_t o) { return uint16_t(uint8_t(block[o]) | (uint8_t(block[o + 1]) << 8)); };
    // Nothing comes before the first block: a header that points into the
    // middle of the chain would read the rows from there on only.
    if (first && le16(2) != 0)
      throw ECorruptFile("Corrupt table/index header: the first block is not the start of the chain.\nTable: " + path_);
    first = false;
    int add = int16_t(le16(4));
    int count = add < 0 ? 0 : add / recSize_ + 1;
    if (add >= 0 && (add % recSize_ != 0 || count > capacity_))
      throw ECorruptFile("Corrupt data block " + std::to_string(n) + ".\nTable: " + path_);
    uint16_t next = le16(0);
    if (count > 0) {
      Block b;
      b.number = n;
      b.rows = uint16_t(count);
      b.opened = uint32_t(blocks_.size());
      blocks_.push_back(std::move(b));
      const auto* rows = reinterpret_cast<const unsigned char*>(block + 6);
      if (keys) openKeys_.append(block + 6, size_t(keyLength_));
      if (hasBlobs_)
        for (int r = 0; r < count; ++r)
          for (int i = 0; i < FieldCount(); ++i) {
            if (!IsBlobType(h_.types[size_t(i)])) continue;
            const unsigned char* q = rows + size_t(r) * size_t(recSize_) + offsets_[size_t(i)] + lengths_[size_t(i)] - 10;
            const uint32_t ptr = uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16) | (uint32_t(q[3]) << 24);
            const uint32_t length = uint32_t(q[4]) | (uint32_t(q[5]) << 8) | (uint32_t(q[6]) << 16) | (uint32_t(q[7]) << 24);
            if (ptr == 0 || length == 0) continue;
            ++blobs;
            extent = std::max(extent, MemoFile::End(ptr, length));
          }
    } else if (mode_ != OpenMode::ReadOnly) {
      // An empty block in the chain is unlinked on the next write.
      if (!blocks_.empty()) MarkDirty(blocks_.size() - 1);
      headerDirty_ = true;
    }
    n = next;
  }
  f.swap(window_);
  windowCount_ = 0;  // what the walk left there is not decrypted
  for (uint32_t i = 1; i <= fileBlocks_; ++i)
    if (!used[i]) free_.push_back(uint16_t(i));
  std::reverse(free_.begin(), free_.end());
  for (auto& b : blocks_) total_ += int64_t(Rows(b));
  if (!blocks_.empty() && headerDirty_) MarkDirty(0);
  if (hasBlobs_) {
    mbNative_ = detail::CompanionPath(native_, ".MB");
    // The memo file is read up to the end of the furthest blob a row refers to.
    mb_.Load(mbNative_, path_.substr(0, path_.size() - rtl::ExtractFileExt(path_).size()) + ".MB", key_, extent,
             detail::MemoFileBound(blobs));
  }
  if (keyFieldCount_ > 0) {
    IndexDef pk;
    pk.primary = true;
    pk.unique = true;
    for (int i = 0; i < keyFieldCount_; ++i) pk.fields.push_back(i);
    indexes_.push_back(pk);
    pxNative_ = detail::CompanionPath(native_, ".PX");
    LoadSecondaryDefs();
    if (mode_ != OpenMode::ReadOnly) {
      // A flush cut short may have left the .PX behind the rows: one that is
      // not what the rows give is written anew (in place where it can be)
      // on the next flush, at the latest when the table is closed.
      // The .PX is read only when its size is the one the rows give.
      std::string expected;
      bool laidOut = true;
      try {
        expected = PrimaryIndexBytes(openKeys_);
      } catch (const EDatabaseError&) {
        laidOut = false;  // more blocks than an index of ours may hold: the .PX stays as found
      }
      std::string px;
      const bool read = laidOut && detail::ReadWholeOfSize(pxNative_, expected.size(), px);
      if (laidOut) indexDirty_ = !read || px != expected;
      if (read) pxOnDisk_ = std::move(px);
      // The same for the secondary indexes.
      for (auto& s : secondary_)
        if (!SecondaryFilesCurrent(s)) indexDirty_ = true;
    }
  }
  loaded_ = true;
}

void ParadoxTable::RecountStarts() const {
  // The starts before the first block changed stay as they are.
  const size_t from = std::min({startsKnown_, starts_.size(), blocks_.size()});
  starts_.resize(blocks_.size());
  int64_t s = from == 0 ? 0 : starts_[from - 1] + int64_t(Rows(blocks_[from - 1]));
  for (size_t i = from; i < blocks_.size(); ++i) {
    starts_[i] = s;
    s += int64_t(Rows(blocks_[i]));
  }
  startsKnown_ = blocks_.size();
}

void ParadoxTable::StartsChangeFrom(size_t block) const {
  startsKnown_ = std::min(startsKnown_, block);
  // Rows may have come or gone in the block found last.
  lastFirst_ = lastEnd_ = 0;
}

void ParadoxTable::LocateBlock(int64_t pos, size_t& block, size_t& rec) const {
  if (pos < 0 || pos >= total_) throw EDatabaseError("Record position out of range.\nTable: " + path_);
  Recount();
  // Rows read in order stay in the block found last.
  size_t b = lastBlock_;
  if (b >= starts_.size() || pos < starts_[b] || (b + 1 < starts_.size() && pos >= starts_[b + 1])) {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
    b = size_t(it - starts_.begin()) - 1;
  }
  lastBlock_ = b;
  lastFirst_ = starts_[b];
  lastEnd_ = starts_[b] + int64_t(Rows(blocks_[b]));
  block = b;
  rec = size_t(pos - starts_[block]);
}

const unsigned char* ParadoxTable::FileBlock(uint32_t n) const {
  if (n >= windowFirst_ && n < windowFirst_ + windowCount_)
    return reinterpret_cast<const unsigned char*>(window_.data()) + size_t(n - windowFirst_) * blockSize_;
  const auto placeOf = [&](uint32_t number) {
    return size_t(std::find(jumpNumbers_.begin(), jumpNumbers_.end(), number) - jumpNumbers_.begin());
  };
  if (const size_t k = placeOf(n); k < kJumpBlocks) {
    jumpUsed_[k] = ++jumpClock_;
    return reinterpret_cast<const unsigned char*>(jumps_.data()) + k * blockSize_;
  }
  // A chain read in file order takes a window that doubles with each step
  // onward, up to kReadWindow: a short run after a search reads little, a
  // long one reads in few calls. Any other block (a search's probe, a chain
  // out of file order) is read alone into the least recently used of a few
  // places of its own, and leaves the window as it is: the upper probes of
  // searches one after another are read once.
  uint32_t count = 0;
  if (windowCount_ > 0 && n == windowFirst_ + windowCount_) {
    count = std::min<uint32_t>(std::max<uint32_t>(1, uint32_t(detail::kReadWindow / blockSize_)), 2 * windowCount_);
  } else if (n > 1 && placeOf(n - 1) < kJumpBlocks) {
    count = 2;
  }
  const bool onward = count > 0;
  const size_t slot = size_t(std::min_element(jumpUsed_.begin(), jumpUsed_.end()) - jumpUsed_.begin());
  char* to;
  if (onward) {
    count = std::min<uint32_t>(count, uint32_t(fileBlocks_) - n + 1);
    const size_t size = size_t(count) * blockSize_;
    if (window_.size() < size) window_.resize(size);
    windowCount_ = 0;
    to = window_.data();
  } else {
    count = 1;
    if (jumps_.empty()) jumps_.resize(kJumpBlocks * blockSize_);
    jumpNumbers_[slot] = 0;
    to = jumps_.data() + slot * blockSize_;
  }
  // The read ends where the file does: blocks added since the opening are
  // held, and may not be in the file yet.
  count = uint32_t(file_.ReadInto(h_.headerSize + uint64_t(n - 1) * blockSize_, to, size_t(count) * blockSize_) / blockSize_);
  if (count == 0) throw ECorruptFile("Table changed while it was read.\nTable: " + path_);
  if (key_)
    for (uint32_t k = 0; k < count; ++k)
      DecryptDataBlock(reinterpret_cast<unsigned char*>(to) + size_t(k) * blockSize_, key_, blockSize_, n + k);
  if (onward) {
    windowFirst_ = n;
    windowCount_ = count;
  } else {
    jumpNumbers_[slot] = n;
    jumpUsed_[slot] = ++jumpClock_;
  }
  return reinterpret_cast<const unsigned char*>(to);
}

const unsigned char* ParadoxTable::FileBlockRows(size_t block) const {
  const Block& b = blocks_[block];
  const uint32_t n = b.number;
  const unsigned char* p = FileBlock(n);
  // The block as the opening found it, its rows counted in its head: one
  // damaged since is refused as the opening refuses it, and one whose rows
  // another program's save changed in number is no longer this chain's.
  const int add = int16_t(uint16_t(p[4] | (p[5] << 8)));
  const int count = add < 0 ? 0 : add / recSize_ + 1;
  if (add >= 0 && (add % recSize_ != 0 || count > capacity_))
    throw ECorruptFile("Corrupt data block " + std::to_string(n) + ".\nTable: " + path_);
  if (count != int(b.rows)) throw ECorruptFile("Table changed while it was read.\nTable: " + path_);
  return p + 6;
}

ParadoxTable::Block& ParadoxTable::Hold(size_t block) {
  heldFrom_ = std::min(heldFrom_, block);
  Block& b = blocks_[block];
  if (!b.held) {
    const unsigned char* rows = BlockRows(block);
    GiveRoom(b.data);
    b.data.assign(reinterpret_cast<const char*>(rows), size_t(b.rows) * size_t(recSize_));
    b.held = true;
    b.filed = true;
  }
  b.used = ++holdClock_;
  return b;
}

void ParadoxTable::LetGo(size_t block) {
  Block& b = blocks_[block];
  b.rows = uint16_t(Rows(b));
  if (mode_ != OpenMode::ReadOnly && keyFieldCount_ > 0) {
    // Its first key stays for the primary index, at the place it had.
    if (b.opened == kNoKey) {
      b.opened = uint32_t(openKeys_.size() / size_t(keyLength_));
      openKeys_.resize(openKeys_.size() + size_t(keyLength_));
    }
    std::memcpy(openKeys_.data() + size_t(b.opened) * size_t(keyLength_), b.data.data(), size_t(keyLength_));
  }
  // Its room goes to the next block held.
  if (b.data.capacity() >= size_t(capacity_) * size_t(recSize_) && rooms_.size() < kKeptBlocks) {
    b.data.clear();
    rooms_.push_back(std::move(b.data));
  }
  std::string().swap(b.data);
  b.held = false;
  b.filed = false;
  // A copy of the block read before the flush wrote it is not what the file holds.
  const uint32_t n = b.number;
  if (n >= windowFirst_ && n < windowFirst_ + windowCount_) windowCount_ = 0;
  for (uint32_t& j : jumpNumbers_)
    if (j == n) j = 0;
}

void ParadoxTable::GiveRoom(std::string& data) {
  const size_t full = size_t(capacity_) * size_t(recSize_);
  if (data.capacity() >= full) return;
  if (rooms_.empty()) {
    data.reserve(full);
    return;
  }
  std::string& room = rooms_.back();
  room.assign(data);
  data.swap(room);
  rooms_.pop_back();
}

void ParadoxTable::FlushWritten() {
  // Only after a flush that ended, no row changed since.
  if (!flushEnded_ || abandoned_ || flushedAt_ != ChangeCount()) return;
  flushEnded_ = false;
  // The blocks the flush wrote are what the file holds now (no row having
  // changed, they stand where the flush found them); of the blocks held as
  // the file holds them, all but the ones used last go.
  for (size_t i : dirtyBlocks_) blocks_[i].filed = true;
  std::vector<size_t>& clean = letGo_;
  clean.clear();
  for (size_t i = heldFrom_; i < blocks_.size(); ++i) {
    const Block& b = blocks_[i];
    if (b.held && !b.dirty && b.filed && !b.data.empty()) clean.push_back(i);
  }
  if (clean.size() > kKeptBlocks) {
    const auto keptFrom = clean.end() - std::ptrdiff_t(kKeptBlocks);
    std::nth_element(clean.begin(), keptFrom, clean.end(),
                     [&](size_t a, size_t b) { return blocks_[a].used < blocks_[b].used; });
    for (auto it = clean.begin(); it != keptFrom; ++it) LetGo(*it);
  }
  // The blocks before the first one still held or to be written are
  // passed over from now on.
  while (heldFrom_ < blocks_.size() && !blocks_[heldFrom_].held && !blocks_[heldFrom_].dirty) ++heldFrom_;
}

void ParadoxTable::ReadyToChange(int64_t pos) {
  EnsureSecondaries();
  if (blocks_.empty()) return;
  size_t bi = blocks_.size() - 1, ri;
  if (pos < total_) Locate(pos, bi, ri);
  for (size_t k = bi > 0 ? bi - 1 : 0; k <= bi + 1 && k < blocks_.size(); ++k) Hold(k);
}

void ParadoxTable::FirstKeys(std::string& keys, const std::vector<size_t>* at) const {
  const size_t n = at ? at->size() : blocks_.size();
  keys.assign(n * size_t(keyLength_), '\0');
  for (size_t k = 0; k < n; ++k) {
    const Block& b = blocks_[at ? (*at)[k] : k];
    const char* first = b.held ? b.data.data() : openKeys_.data() + size_t(b.opened) * size_t(keyLength_);
    std::memcpy(keys.data() + k * size_t(keyLength_), first, std::min(Rows(b) * size_t(recSize_), size_t(keyLength_)));
  }
}

Value ParadoxTable::DecodeAt(const unsigned char* rec, int field) const {
  uint8_t t = h_.types[size_t(field)];
  const unsigned char* p = rec + offsets_[size_t(field)];
  int len = lengths_[size_t(field)];
  if (!IsBlobType(t)) return DecodeField(t, p, len, fields_[size_t(field)].decimals);
  int leader = len - 10;
  uint32_t ptr = uint32_t(p[leader]) | (uint32_t(p[leader + 1]) << 8) | (uint32_t(p[leader + 2]) << 16) |
                 (uint32_t(p[leader + 3]) << 24);
  uint32_t length = uint32_t(p[leader + 4]) | (uint32_t(p[leader + 5]) << 8) | (uint32_t(p[leader + 6]) << 16) |
                    (uint32_t(p[leader + 7]) << 24);
  if (length == 0) return {};
  std::string data;
  if (ptr == 0) {
    if (length > uint32_t(leader)) throw ECorruptFile("Blob length out of range.\nTable: " + path_);
    data.assign(reinterpret_cast<const char*>(p), length);
  } else {
    data = mb_.Read(ptr, length);
  }
  if (t == 0x0C || t == 0x0E) return Value::Text(std::move(data));
  return Value::Bytes(std::move(data));
}

Value ParadoxTable::Get(int64_t pos, int field) const {
  if (field < 0 || field >= FieldCount()) throw EDatabaseError("Field index out of range.\nTable: " + path_);
  return DecodeAt(RawRecord(pos), field);
}

int ParadoxTable::CompareKeyAt(int64_t pos, const std::vector<int>& fields, const std::vector<Value>& key, size_t n,
                               bool caseInsensitive) const {
  // The record is found once for all the key's fields; numbers and texts
  // compared byte by byte are read straight from the record, without a
  // value made for them (the order is CompareField's).
  const unsigned char* rec = nullptr;
  auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  for (size_t k = 0; k < n; ++k) {
    const int f = fields[k];
    if (f < 0 || f >= FieldCount()) throw EDatabaseError("Field index out of range.\nTable: " + path_);
    if (!rec) rec = RawRecord(pos);
    const uint8_t t = h_.types[size_t(f)];
    const FieldType ft = fields_[size_t(f)].type;
    const Value& v = key[k];
    const unsigned char* p = rec + offsets_[size_t(f)];
    int c;
    if (v.IsNull() && (t == 0x01 || t == 0x03 || t == 0x04 || t == 0x16 || t == 0x05 || t == 0x06)) {
      // A blank key: equal to a blank field, below any other.
      c = t == 0x01 ? (p[0] ? 1 : 0) : (AllBytesZero(p, t == 0x03 ? 2 : (t == 0x05 || t == 0x06 ? 8 : 4)) ? 0 : 1);
    } else if ((t == 0x03 || t == 0x04 || t == 0x16) &&
        (ft == FieldType::Short || ft == FieldType::Long || ft == FieldType::AutoInc) && v.kind() == Value::Kind::Integer) {
      int64_t stored;
      c = DecodeStoredInteger(t, p, stored) ? sign(stored, v.AsInteger()) : -1;  // a blank sorts first
    } else if ((t == 0x05 || t == 0x06) && (ft == FieldType::Currency || ft == FieldType::Number) && v.IsNumber()) {
      double stored;
      c = DecodeStoredDouble(p, stored) ? CompareNumbers(stored, v.AsFloat()) : -1;
    } else if (t == 0x01 && ft == FieldType::Alpha && v.kind() == Value::Kind::Text && !caseInsensitive &&
               !czechCollation_) {
      const int len = lengths_[size_t(f)];
      int m = 0;
      while (m < len && p[m]) ++m;
      const std::string y = v.AsText();
      if (m == 0 || y.empty()) {
        c = (m == 0) == y.empty() ? 0 : (m == 0 ? -1 : 1);
      } else {
        c = std::string_view(reinterpret_cast<const char*>(p), size_t(m)).compare(y);
        c = c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
    } else {
      c = CompareField(f, DecodeAt(rec, f), v, caseInsensitive);
    }
    if (c) return c;
  }
  return 0;
}

void ParadoxTable::ReadInto(int64_t pos, Record& row) const {
  const unsigned char* rec = RawRecord(pos);
  row.resize(fields_.size());
  // Each value set in place: the row's texts keep their room from row to row.
  for (size_t i = 0; i < fields_.size(); ++i) {
    const uint8_t t = h_.types[i];
    if (IsBlobType(t)) row[i] = DecodeAt(rec, int(i));
    else DecodeFieldInto(t, rec + offsets_[i], lengths_[i], fields_[i].decimals, row[i]);
  }
}

void ParadoxTable::ReadIntoKeeping(int64_t pos, Record& row, std::string& raw) const {
  ReadInto(pos, row);
  // A memo's text lives in the memo file: the record does not tell it.
  if (hasBlobs_) raw.clear();
  else raw.assign(reinterpret_cast<const char*>(RawRecord(pos)), size_t(recSize_));
}

bool ParadoxTable::RecordIs(int64_t pos, const std::string& raw) const {
  if (hasBlobs_ || raw.size() != size_t(recSize_)) return false;
  return std::memcmp(RawRecord(pos), raw.data(), raw.size()) == 0;
}

namespace {
// Whether the field bytes at `p` (type `t`, `len` bytes) read as `v`, told
// without reading them: a blank, a text, an integer or a number; other
// types are not told (false).
bool FieldReadsAs(uint8_t t, const unsigned char* p, int len, const Value& v) {
  if (v.IsNull()) {
    // Blank as the reader tells it: a leading zero byte, or a zero number.
    switch (t) {
      case 0x01: case 0x09: case 0x17: return p[0] == 0;
      case 0x03: return stored::Be16At(p) == 0;
      case 0x02: case 0x04: case 0x14: case 0x16: return stored::Be32At(p) == 0;
      case 0x05: case 0x06: case 0x15: return stored::Be64At(p) == 0;
      default:
        for (int i = 0; i < len; ++i)
          if (p[i]) return false;
        return true;
    }
  }
  switch (t) {
    case 0x01: {
      if (v.kind() != Value::Kind::Text) return false;
      const std::string& c = *v.Chars();
      return !c.empty() && c.size() <= size_t(len) && std::memchr(c.data(), 0, c.size()) == nullptr &&
             std::memcmp(p, c.data(), c.size()) == 0 && (c.size() == size_t(len) || p[c.size()] == 0);
    }
    case 0x03:
      return v.kind() == Value::Kind::Integer && stored::Be16At(p) != 0 &&
             stored::Stored16(stored::Be16At(p)) == v.AsInteger();
    case 0x04: case 0x16:
      return v.kind() == Value::Kind::Integer && stored::Be32At(p) != 0 &&
             stored::Stored32(stored::Be32At(p)) == v.AsInteger();
    case 0x05: case 0x06: {
      if (v.kind() != Value::Kind::Float || stored::Be64At(p) == 0) return false;
      const double d = stored::StoredDouble(stored::Be64At(p)), given = v.AsFloat();
      return std::memcmp(&d, &given, sizeof d) == 0;
    }
    default:
      return false;
  }
}

}  // namespace

bool ParadoxTable::StoredAsGiven(int64_t pos, const Record& row, std::string& raw) const {
  if (hasBlobs_ || writtenAt_ != ChangeCount() || writtenPos_ != pos || pos < 0 || pos >= RecordCount() ||
      row.size() != fields_.size() || written_.size() != size_t(recSize_))
    return false;
  const unsigned char* rec = RawRecord(pos);
  if (std::memcmp(rec, written_.data(), written_.size()) != 0) return false;
  // The row the record was encoded from was told field by field then.
  if (&row != writtenRow_ || !writtenAsGiven_)
    for (size_t i = 0; i < fields_.size(); ++i)
      if (!FieldReadsAs(h_.types[i], rec + offsets_[i], lengths_[i], row[i])) return false;
  raw = written_;
  return true;
}

void ParadoxTable::NoteWritten(int64_t pos, std::string&& rec, const Record& row) {
  spare_ = std::move(written_);
  written_ = std::move(rec);
  writtenPos_ = pos;
  writtenAt_ = ChangeCount();
  writtenRow_ = &row;
  writtenAsGiven_ = encodedAsGiven_;
}

std::string ParadoxTable::EncodeRow(const Record& row, bool forInsert) {
  // Made in the room of the record stored before the last one.
  std::string rec = std::move(spare_);
  rec.assign(size_t(recSize_), '\0');
  auto* p = reinterpret_cast<unsigned char*>(rec.data());
  // The row's values as locals: the record's bytes written below are not
  // taken to change them.
  const Value* values = row.data();
  const size_t count = row.size();
  bool asGiven = count == fields_.size();
  // The slots of the fields the row reaches (all of them mostly: the
  // slots are in field order); those after them are blank.
  const Slot* const first = slots_.data();
  const Slot* const end = first + slots_.size();
  const Slot* reached = end;
  if (!asGiven) reached = std::find_if(first, end, [count](const Slot& f) { return size_t(f.field) >= count; });
  // An empty auto-increment field of a row inserted takes a new number,
  // which does not read as the blank given.
  const auto numberBlank = [this, p](const Slot& f) { EncodeSlot(f, Value::Int(int64_t(h_.autoInc) + 1), p); };
  for (const Slot* f = first; f != reached; ++f) {
    const Value& v = values[f->field];
    if (v.IsNull()) {
      // A blank is left as the zeros it is stored as (and reads as).
      if (f->type == 0x16 && forInsert) {
        numberBlank(*f);
        asGiven = false;
      }
      continue;
    }
    // A text, an integer or a number given as its field holds it (nearly
    // every field of the rows) inline; any other value, and any value of an
    // auto-increment field (which moves the table's counter), out of line.
    if (const int written = EncodeHeld(f->held, v, p + f->offset, f->length); written >= 0) {
      asGiven = asGiven && written;
      continue;
    }
    asGiven = EncodeSlot(*f, v, p) && asGiven;
  }
  // The fields the row does not reach are blank.
  if (forInsert)
    for (const Slot* f = reached; f != end; ++f)
      if (f->type == 0x16) {
        numberBlank(*f);
        asGiven = false;
      }
  encodedAsGiven_ = asGiven;
  return rec;
}

bool ParadoxTable::EncodeSlot(const Slot& f, const Value& v, unsigned char* rec) {
  bool readsAs;
  try {
    readsAs = EncodeFieldOverZeros(f.type, v, rec + f.offset, f.length, f.decimals);
  } catch (const EConvertError& e) {
    throw EDatabaseError(e.Message() + ": " + fields_[size_t(f.field)].name + ".\nTable: " + path_);
  }
  if (f.type == 0x16) {
    int64_t a = v.AsInteger();
    if (a > int64_t(h_.autoInc)) {
      h_.autoInc = uint32_t(a);
      headerDirty_ = true;
    }
  }
  return readsAs;
}

void ParadoxTable::StoreBlobs(const Record& row, std::string& rec, const unsigned char* old) {
  if (!hasBlobs_) return;
  auto* p = reinterpret_cast<unsigned char*>(rec.data());
  for (int i = 0; i < FieldCount(); ++i) {
    uint8_t t = h_.types[size_t(i)];
    if (!IsBlobType(t)) continue;
    unsigned char* q = p + offsets_[size_t(i)];
    int leader = lengths_[size_t(i)] - 10;
    Value v = size_t(i) < row.size() ? row[size_t(i)] : Value();
    std::string data = v.IsNull() ? std::string() : v.AsText();
    if (old) {
      // An unchanged blob keeps its place in the memo file.
      Value before = DecodeAt(old, i);
      if (before.AsText() == data && before.IsNull() == data.empty()) {
        std::memcpy(q, old + offsets_[size_t(i)], size_t(lengths_[size_t(i)]));
        continue;
      }
      uint32_t optr = Le32(std::string(reinterpret_cast<const char*>(old + offsets_[size_t(i)] + leader), 4), 0);
      if (optr) mb_.Free(optr);
    }
    if (data.empty()) continue;
    std::memcpy(q, data.data(), std::min(data.size(), size_t(leader)));
    uint32_t ptr = 0;
    if (data.size() > size_t(leader)) {
      if (mbNative_.empty()) mbNative_ = detail::CompanionPath(native_, ".MB");
      if (!mb_.Exists()) mb_.Reset(mbNative_, path_, key_);
      ptr = mb_.Write(data);
    }
    uint32_t len = uint32_t(data.size());
    uint16_t mod = mb_.Exists() ? mb_.ModCount() : 1;
    for (int k = 0; k < 4; ++k) q[leader + k] = static_cast<unsigned char>(ptr >> (8 * k));
    for (int k = 0; k < 4; ++k) q[leader + 4 + k] = static_cast<unsigned char>(len >> (8 * k));
    q[leader + 8] = static_cast<unsigned char>(mod & 0xff);
    q[leader + 9] = static_cast<unsigned char>(mod >> 8);
  }
}

void ParadoxTable::FreeBlobs(const unsigned char* rec) {
  for (int i = 0; i < FieldCount(); ++i) {
    if (!IsBlobType(h_.types[size_t(i)])) continue;
    int leader = lengths_[size_t(i)] - 10;
    const unsigned char* q = rec + offsets_[size_t(i)] + leader;
    uint32_t ptr = uint32_t(q[0]) | (uint32_t(q[1]) << 8) | (uint32_t(q[2]) << 16) | (uint32_t(q[3]) << 24);
    if (ptr) mb_.Free(ptr);
  }
}

int ParadoxTable::CompareKey(const unsigned char* rec, const std::string& newRec) const {
  return CompareKeyRaw(rec, reinterpret_cast<const unsigned char*>(newRec.data()));
}

int ParadoxTable::CompareKeyRaw(const unsigned char* rec, const unsigned char* n) const {
  // Key fields of fixed widths one after another from the record's start:
  // their bytes taken together sort as the fields do one by one. A key is
  // a few bytes: compared here in words read big-endian (which order as
  // their bytes do), without a call.
  if (keyAsBytes_) {
    size_t k = 0;
    const size_t length = size_t(keyLength_);
    for (; k + 8 <= length; k += 8) {
      const uint64_t a = stored::Be64At(rec + k), b = stored::Be64At(n + k);
      if (a != b) return a < b ? -1 : 1;
    }
    if (k + 4 <= length) {
      const uint32_t a = stored::Be32At(rec + k), b = stored::Be32At(n + k);
      if (a != b) return a < b ? -1 : 1;
      k += 4;
    }
    for (; k < length; ++k)
      if (rec[k] != n[k]) return rec[k] < n[k] ? -1 : 1;
    return 0;
  }
  return CompareKeyFields(rec, n);
}

int ParadoxTable::CompareKeyFields(const unsigned char* rec, const unsigned char* n) const {
  for (int i = 0; i < keyFieldCount_; ++i) {
    int off = offsets_[size_t(i)], len = lengths_[size_t(i)];
    uint8_t t = h_.types[size_t(i)];
    if (t == 0x01 && czechCollation_) {
      int c = CompareField(i, DecodeAt(rec, i), DecodeAt(n, i));
      if (c) return c;
      continue;
    }
    // The stored bytes of every other key type sort as their values do.
    int c = std::memcmp(rec + off, n + off, size_t(len));
    if (c) return c < 0 ? -1 : 1;
  }
  return 0;
}

bool ParadoxTable::KeyStaysAt(int64_t pos, const std::string& rec) const {
  // Strictly between its neighbours: no other row has the key, and the row
  // sorts where it stands.
  return (pos == 0 || CompareKey(RawRecord(pos - 1), rec) < 0) &&
         (pos + 1 >= total_ || CompareKey(RawRecord(pos + 1), rec) > 0);
}

int64_t ParadoxTable::FindInsertPos(const std::string& rec, bool& duplicate, int64_t ignore) const {
  duplicate = false;
  if (keyFieldCount_ == 0) return total_;
  // Rows that come in key order go to the end without a search; a row that
  // follows the one written last (strictly between it and the next) goes
  // there.
  if (total_ > 0 && CompareKey(RawRecord(total_ - 1), rec) < 0) return total_;
  if (writtenAt_ == ChangeCount() && writtenPos_ >= 0 && writtenPos_ + 1 < total_) {
    const int64_t after = writtenPos_ + 1;
    if (CompareKey(RawRecord(after - 1), rec) < 0 && CompareKey(RawRecord(after), rec) > 0) return after;
  }
  int64_t lo = 0, hi = total_;
  // The blocks' first keys tell the block the row goes to (after the last
  // block that starts below it), without a row of the others read; the
  // rows of that block after its first are searched.
  size_t bl = 0, bh = blocks_.size();
  while (bl < bh) {
    const size_t mid = (bl + bh) / 2;
    const char* first = FirstKey(blocks_[mid]);
    if (!first) break;
    if (CompareKeyRaw(reinterpret_cast<const unsigned char*>(first), reinterpret_cast<const unsigned char*>(rec.data())) < 0)
      bl = mid + 1;
    else
      bh = mid;
  }
  if (bl == bh) {
    Recount();
    lo = bl == 0 ? 0 : starts_[bl - 1] + 1;
    hi = bl < blocks_.size() ? starts_[bl] : total_;
  }
  while (lo < hi) {
    int64_t mid = (lo + hi) / 2;
    if (CompareKey(RawRecord(mid), rec) < 0) lo = mid + 1; else hi = mid;
  }
  for (int64_t p = lo; p < total_ && CompareKey(RawRecord(p), rec) == 0; ++p)
    if (p != ignore) duplicate = true;
  return lo;
}

uint32_t ParadoxTable::BlockLimit() const {
  // An index stores block numbers in 15 bits: a keyed table stays below them.
  return keyFieldCount_ > 0 ? kMaxIndexedBlock : 0xFFFF;
}

bool ParadoxTable::NeedsNewBlock(int64_t pos) const {
  if (blocks_.empty()) return true;
  size_t bi, ri;
  if (pos >= total_) {
    bi = blocks_.size() - 1;
  } else {
    Locate(pos, bi, ri);
    if (ri == 0 && bi > 0 && Count(bi - 1) < capacity_) --bi;
  }
  return Count(bi) >= capacity_;
}

void ParadoxTable::CheckRoomFor(int64_t pos) const {
  if (free_.empty() && fileBlocks_ >= BlockLimit() && NeedsNewBlock(pos))
    throw EDatabaseError("Table is full.\nTable: " + path_);
}

uint16_t ParadoxTable::NewBlockNumber() {
  if (!free_.empty()) {
    uint16_t n = free_.back();
    free_.pop_back();
    freeDirty_.erase(std::remove(freeDirty_.begin(), freeDirty_.end(), n), freeDirty_.end());
    return n;
  }
  if (fileBlocks_ >= BlockLimit()) throw EDatabaseError("Table is full.\nTable: " + path_);
  ++fileBlocks_;
  return fileBlocks_;
}

void ParadoxTable::MarkChanged() {
  ++changes_;
  headerDirty_ = true;
  indexDirty_ = true;
}

int64_t ParadoxTable::InsertRaw(int64_t pos, const std::string& rec) {
  EnsureSecondaries();
  size_t bi, ri;
  if (blocks_.empty()) {
    Block b;
    b.number = NewBlockNumber();
    b.held = true;
    b.fresh = true;
    blocks_.push_back(b);
    BlocksRestructured();
    StartsChangeFrom(0);
    bi = 0;
    ri = 0;
  } else if (pos >= total_) {
    bi = blocks_.size() - 1;
    ri = size_t(Count(bi));
  } else {
    Locate(pos, bi, ri);
    // A row that starts a block goes to the end of the block before it when there is room.
    if (ri == 0 && bi > 0 && Count(bi - 1) < capacity_) {
      --bi;
      ri = size_t(Count(bi));
    }
  }
  if (Count(bi) >= capacity_) {
    Block nb;
    nb.number = NewBlockNumber();
    nb.held = true;
    nb.dirty = true;
    nb.fresh = true;
    if (bi == blocks_.size() - 1 && ri == size_t(Count(bi))) {
      // Appending at the end starts a new block; the full one stays as it is
      // (and so do the index entries written for the blocks before).
      blocks_.push_back(std::move(nb));
      MarkDirty(bi);
      ++bi;
      ri = 0;
    } else {
      int half = Count(bi) / 2;
      Hold(bi);
      GiveRoom(nb.data);
      nb.data.assign(blocks_[bi].data, size_t(half) * size_t(recSize_));
      blocks_[bi].data.resize(size_t(half) * size_t(recSize_));
      MarkDirty(bi);
      blocks_[bi].shrunk = true;
      blocks_.insert(blocks_.begin() + std::ptrdiff_t(bi) + 1, std::move(nb));
      BlocksRestructured();
      StartsChangeFrom(bi + 1);
      const Block& moved = blocks_[bi + 1];
      for (size_t at = 0; at < moved.data.size(); at += size_t(recSize_))
        SecondaryRehint(reinterpret_cast<const unsigned char*>(moved.data.data()) + at, moved.number);
      if (bi + 2 < blocks_.size()) MarkDirty(bi + 2);
      if (ri > size_t(half)) {
        ++bi;
        ri -= size_t(half);
      }
    }
  }
  Block& b = Hold(bi);
  // A block taking rows gets room for a full block at once, not step by step.
  GiveRoom(b.data);
  b.data.insert(ri * size_t(recSize_), rec);
  MarkDirty(bi);
  SecondaryInsert(reinterpret_cast<const unsigned char*>(rec.data()), b.number);
  ++total_;
  MarkChanged();
  // Only the blocks after this one start further on.
  StartsChangeFrom(bi + 1);
  Recount();
  // The row is found where it went (the row just stored is read next, mostly).
  lastBlock_ = bi;
  lastFirst_ = starts_[bi];
  lastEnd_ = starts_[bi] + int64_t(Rows(b));
  NoteRowChange(starts_[bi] + int64_t(ri), true);
  return starts_[bi] + int64_t(ri);
}

void ParadoxTable::RemoveRaw(int64_t pos) {
  EnsureSecondaries();
  size_t bi, ri;
  Locate(pos, bi, ri);
  Block& b = Hold(bi);
  SecondaryRemove(reinterpret_cast<const unsigned char*>(b.data.data()) + ri * size_t(recSize_));
  b.data.erase(ri * size_t(recSize_), size_t(recSize_));
  MarkDirty(bi);
  b.shrunk = true;
  --total_;
  StartsChangeFrom(bi + 1);
  if (b.data.empty()) {
    free_.push_back(b.number);
    freeDirty_.push_back(b.number);
    // The block before it no longer leads to its rows.
    if (bi > 0) {
      MarkDirty(bi - 1);
      blocks_[bi - 1].shrunk = true;
    }
    if (bi + 1 < blocks_.size()) MarkDirty(bi + 1);
    blocks_.erase(blocks_.begin() + std::ptrdiff_t(bi));
    BlocksRestructured();
    StartsChangeFrom(bi);
  }
  MarkChanged();
  NoteRowChange(pos, false);
}

int64_t ParadoxTable::Insert(const Record& row) {
  CheckWritable();
  std::string rec = EncodeRow(row, true);
  bool dup = false;
  int64_t pos = FindInsertPos(rec, dup, -1);
  if (dup) throw EKeyViolation("Key violation.\nTable: " + path_);
  CheckRoomFor(pos);
  ReadyToChange(pos);
  if (hasBlobs_) StoreBlobs(row, rec, nullptr);
  const int64_t at = InsertRaw(pos, rec);
  NoteWritten(at, std::move(rec), row);
  return at;
}

int64_t ParadoxTable::Update(int64_t pos, const Record& row) {
  CheckWritable();
  const unsigned char* old = RawRecord(pos);
  replaced_.assign(reinterpret_cast<const char*>(old), size_t(recSize_));
  std::string rec = EncodeRow(row, false);
  const auto* o = reinterpret_cast<const unsigned char*>(replaced_.data());
  if (keyFieldCount_ == 0 || CompareKey(o, rec) == 0 || KeyStaysAt(pos, rec)) {
    ReadyToChange(pos);
    if (hasBlobs_) StoreBlobs(row, rec, o);
    size_t bi, ri;
    Locate(pos, bi, ri);
    SecondaryRemove(o);
    // The same size in the same place.
    std::memcpy(Hold(bi).data.data() + ri * size_t(recSize_), rec.data(), size_t(recSize_));
    MarkDirty(bi);
    SecondaryInsert(reinterpret_cast<const unsigned char*>(rec.data()), blocks_[bi].number);
    MarkChanged();
    NoteRowChange(pos, false);
    NoteRowChange(pos, true);
    NoteWritten(pos, std::move(rec), row);
    return pos;
  }
  bool dup = false;
  int64_t target = FindInsertPos(rec, dup, pos);
  if (dup) throw EKeyViolation("Key violation.\nTable: " + path_);
  // Refused before anything changes (the row still counted where it was).
  CheckRoomFor(target);
  ReadyToChange(pos);
  ReadyToChange(target);
  if (hasBlobs_) StoreBlobs(row, rec, o);
  RemoveRaw(pos);
  // The rows after the one removed come one place sooner.
  const int64_t at = InsertRaw(target > pos ? target - 1 : target, rec);
  NoteWritten(at, std::move(rec), row);
  return at;
}

void ParadoxTable::Delete(int64_t pos) {
  CheckWritable();
  ReadyToChange(pos);
  FreeBlobs(RawRecord(pos));
  RemoveRaw(pos);
}

void ParadoxTable::Empty() {
  CheckWritable();
  blocks_.clear();
  heldFrom_ = 0;
  openKeys_.clear();
  BlocksRestructured();
  StartsChangeFrom(0);
  free_.clear();
  freeDirty_.clear();
  fileBlocks_ = 0;
  total_ = 0;
  for (auto& s : secondary_) {
    s.built = false;
    s.recs.clear();
  }
  if (hasBlobs_) {
    if (mbNative_.empty()) mbNative_ = detail::CompanionPath(native_, ".MB");
    memoReset_ = true;
  }
  MarkChanged();
  // Written at once: the header first, then the file is cut to it, then the
  // memo file starts anew.
  truncatedTo_ = -1;
  Flush();
}

std::string ParadoxTable::StoredTableName() const {
  return rtl::Utf8ToCp1250(std::filesystem::path(native_).filename().string());
}

std::string ParadoxTable::PrimaryIndexBytes(const std::string& firstKeys) const {
  std::vector<IndexEntry> leaves;
  leaves.reserve(blocks_.size());
  for (size_t i = 0; i < blocks_.size(); ++i) {
    const size_t rows = Rows(blocks_[i]);
    leaves.push_back({firstKeys.data() + i * size_t(keyLength_), std::min(rows * size_t(recSize_), size_t(keyLength_)),
                      blocks_[i].number, uint32_t(rows)});
  }
  NewHeader px;
  px.fileType = kPrimaryIndex;
  px.version = h_.versionId >= 0x0C ? 7 : (h_.versionId >= 0x0A ? 5 : (h_.versionId >= 5 ? 4 : 3));
  px.blockCode = h_.blockCode;
  for (int i = 0; i < keyFieldCount_; ++i) {
    px.types.push_back(h_.types[size_t(i)]);
    px.sizes.push_back(h_.sizes[size_t(i)]);
  }
  px.tableName = StoredTableName();
  return BuildIndexFile(px, leaves, keyLength_, key_, path_);
}

void ParadoxTable::BlocksRestructured() {
  pxLayoutKept_ = false;
  pxPending_.clear();
}

bool ParadoxTable::PatchPrimaryIndex() {
  if (!pxLayoutKept_ || key_ != 0 || pxOnDisk_.empty()) return false;
  std::sort(pxPending_.begin(), pxPending_.end());
  pxPending_.erase(std::unique(pxPending_.begin(), pxPending_.end()), pxPending_.end());
  for (size_t at : pxPending_)
    if (at >= blocks_.size()) return false;
  std::string keys;
  FirstKeys(keys, &pxPending_);
  std::vector<IndexLeaf> leaves;
  leaves.reserve(pxPending_.size());
  for (size_t k = 0; k < pxPending_.size(); ++k) {
    const size_t at = pxPending_[k];
    leaves.push_back({at, keys.data() + k * size_t(keyLength_), uint16_t(Count(at)), blocks_[at].number});
  }
  std::vector<size_t> changed;
  const size_t known = pxOnDisk_.size();
  if (!PatchIndexLeaves(pxOnDisk_, pxLeaves_, blocks_.size(), leaves, keyLength_, changed)) return false;
  pxPending_.clear();
  const bool appended = blocks_.size() > pxLeaves_;
  pxLeaves_ = blocks_.size();
  if (changed.empty()) return true;
  // The index blocks that changed, in place; with blocks appended the
  // header last (its counts describe the blocks written before it).
  const uint32_t blockSize = uint32_t(uint8_t(pxOnDisk_[5])) * 0x400;
  detail::WriteParts parts;
  std::string_view all(pxOnDisk_);
  for (size_t offset : changed) parts.emplace_back(offset, all.substr(offset, blockSize));
  if (appended) parts.emplace_back(0, all.substr(0, Le16(pxOnDisk_, 2)));
  if (pxOut_.Write(pxNative_, known, parts, pxOnDisk_.size())) return true;
  // Not known what the file holds now: it is written whole.
  pxOnDisk_.clear();
  pxLayoutKept_ = false;
  return false;
}

void ParadoxTable::WritePrimaryIndex() {
  // Most flushes change only the rows of some blocks: their entries (and the
  // counts above them) are patched in the index as last written. Otherwise
  // (blocks added, removed or split, or the file not known) the index is
  // built anew and the blocks of it that differ are written.
  if (PatchPrimaryIndex()) return;
  pxLayoutKept_ = false;
  pxPending_.clear();
  std::string keys;
  FirstKeys(keys, nullptr);
  SyncIndexFile(pxNative_, PrimaryIndexBytes(keys), pxOnDisk_, pxOut_, path_);
  pxLayoutKept_ = key_ == 0;
  pxLeaves_ = blocks_.size();
}

namespace {
// The header bytes a flush changes (counts, block numbers, auto-increment, first free block).
constexpr size_t kHeaderPatched = 0x4F;
}  // namespace

void ParadoxTable::Flush() {
  // A table whose loading failed has nothing of its own to write; one
  // abandoned writes nothing more.
  if (mode_ == OpenMode::ReadOnly || !loaded_ || abandoned_) return;
  flushEnded_ = false;
  // Every block to be written is read before anything is written.
  std::vector<size_t>& dirty = dirtyBlocks_;
  dirty.clear();
  for (size_t i = heldFrom_; i < blocks_.size(); ++i)
    if (blocks_[i].dirty) {
      Hold(i);
      dirty.push_back(i);
    }
  // Blob data before the rows that point to it: an interrupted flush leaves
  // the rows on disk pointing to blobs that are still there.
  mb_.Flush();
  // One block's bytes as written, every byte set for each block: after its
  // rows, the zeros that are not there already.
  std::string& buf = blockBuf_;
  if (buf.size() != blockSize_) {
    buf.assign(blockSize_, '\0');
    blockBufZeroFrom_ = 0;
  }
  auto writeBlock = [&](size_t i) {
    Block& b = blocks_[i];
    const size_t size = b.data.size();
    std::memcpy(buf.data() + 6, b.data.data(), size);
    PutLe16(buf, 0, i + 1 < blocks_.size() ? blocks_[i + 1].number : 0);
    PutLe16(buf, 2, i > 0 ? blocks_[i - 1].number : 0);
    PutLe16(buf, 4, uint32_t(int(size) - recSize_) & 0xffff);
    if (6 + size < blockBufZeroFrom_) std::memset(buf.data() + 6 + size, 0, blockBufZeroFrom_ - 6 - size);
    blockBufZeroFrom_ = 6 + size;
    if (key_) {
      EncryptDataBlock(reinterpret_cast<unsigned char*>(buf.data()), key_, blockSize_, b.number);
      blockBufZeroFrom_ = blockSize_;
    }
    file_.WriteAt(uint64_t(h_.headerSize) + uint64_t(b.number - 1) * blockSize_, buf.data(), buf.size());
    b.dirty = false;
    b.fresh = false;
    b.shrunk = false;
    // What the file holds once the write is made (FlushWritten).
    b.filed = false;
    headerDirty_ = true;
    if (pxLayoutKept_) pxPending_.push_back(i);
  };
  // Blocks the chain on disk does not reach yet first, then the blocks that
  // link them in or gained rows, then the blocks that lost rows, then the
  // header; a flush cut short between any two writes leaves a chain of whole
  // blocks, and a row moved to another block (its key changed) is at worst
  // in both blocks, never in neither.
  for (size_t i : dirty)
    if (blocks_[i].dirty && blocks_[i].fresh) writeBlock(i);
  for (size_t i : dirty)
    if (blocks_[i].dirty && !blocks_[i].shrunk) writeBlock(i);
  for (size_t i : dirty)
    if (blocks_[i].dirty) writeBlock(i);
  bool wroteHeader = false;
  if (headerDirty_) {
    std::string& h = h_.raw;
    PutLe32(h, 6, uint32_t(total_));
    PutLe16(h, 0x0A, uint32_t(blocks_.size()));
    PutLe16(h, 0x0C, fileBlocks_);
    PutLe16(h, 0x0E, blocks_.empty() ? 0 : blocks_.front().number);
    PutLe16(h, 0x10, blocks_.empty() ? 0 : blocks_.back().number);
    PutLe16(h, 0x3A, fileBlocks_);
    PutLe32(h, 0x49, h_.autoInc);
    PutLe16(h, 0x4D, free_.empty() ? 0 : *std::min_element(free_.begin(), free_.end()));
    // The rest of the header stays as read.
    file_.WriteAt(0, h.data(), std::min(h.size(), kHeaderPatched));
    headerDirty_ = false;
    wroteHeader = true;
  }
  // Free blocks form a list of their own (next pointers only), written once
  // the chain no longer reaches them.
  std::sort(free_.begin(), free_.end(), std::greater<uint16_t>());
  for (uint16_t n : freeDirty_) {
    std::fill(buf.begin(), buf.end(), '\0');
    auto it = std::find(free_.begin(), free_.end(), n);
    uint16_t next = (it != free_.end() && it != free_.begin()) ? *(it - 1) : 0;
    PutLe16(buf, 0, next);
    PutLe16(buf, 4, uint32_t(-recSize_) & 0xffff);
    blockBufZeroFrom_ = 6;
    if (key_) {
      EncryptDataBlock(reinterpret_cast<unsigned char*>(buf.data()), key_, blockSize_, n);
      blockBufZeroFrom_ = blockSize_;
    }
    file_.WriteAt(uint64_t(h_.headerSize) + uint64_t(n - 1) * blockSize_, buf.data(), buf.size());
  }
  freeDirty_.clear();
  int64_t size = int64_t(h_.headerSize) + int64_t(fileBlocks_) * int64_t(blockSize_);
  if (wroteHeader && size != truncatedTo_) {
    file_.Truncate(uint64_t(size));
    truncatedTo_ = size;
  }
  if (indexDirty_) {
    if (keyFieldCount_ > 0) {
      WritePrimaryIndex();
      WriteSecondaryIndexes();
    }
    indexDirty_ = false;
  }
  if (memoReset_) {
    // Emptied, and the empty table is written: no row points to a blob any more.
    mb_.Reset(mbNative_, path_, key_);
    memoReset_ = false;
    mb_.Flush();
  }
  // The rows on disk no longer point to the blobs freed before: their space is
  // marked free now and reused from here on.
  if (mb_.Release()) mb_.Flush();
  flushEnded_ = true;
  flushedAt_ = ChangeCount();
}

}  // namespace db::paradox
