/*
 * Holds the used part of a memo file in memory as unscrambled bytes and hands out space in it by 4
 * KB chunks. Load or Reset fills the buffer; reads, writes and frees then work on it alone, and
 * blob changes reach the disk only through Flush. Small blobs become slots of a shared chunk,
 * larger ones get their own run of chunks, and both look for free space before the file grows. A
 * freed blob stays pending until Release, so the caller writes the rows that dropped it first,
 * then calls Release, then Flush.
 */
#include "ParadoxBlob.h"

#include <algorithm>
#include <cstring>

#include "../src/FileIO.h"
#include "ParadoxCrypt.h"
#include "db/Errors.h"

namespace db::paradox {

using detail::Le16;
using detail::Le32;
using detail::PutLe16;
using detail::PutLe32;

namespace {
constexpr uint32_t kChunk = 0x1000;
// Memo chunks are scrambled in units of this many bytes.
constexpr uint32_t kHeaderUnit = 0x100;

// Built unscrambled like the rest of the buffer; Flush scrambles it on the way out. Byte 0 must be
// zero for Load to accept the file, and the word at 3 is the mod count, which the first Flush
// raises from 1 to 2.
std::string NewMemoHeader() {
  std::string h(kChunk, '\0');
  h[0] = 0;
  PutLe16(h, 1, 1);
  PutLe16(h, 3, 1);
  const unsigned char fixed[] = {0x82, 0x73, 0x02, 0x00, 0x29};
  std::memcpy(&h[5], fixed, sizeof fixed);
  PutLe16(h, 0x0B, 0x1000);
  PutLe16(h, 0x0D, 0x1000);
  h[0x10] = 0x10;
  PutLe16(h, 0x11, 0x40);
  PutLe16(h, 0x13, 0x800);
  PutLe16(h, 0x29, 0x02A1);
  return h;
}
}  // namespace

// A low byte of 0xff means a blob with its own run: pointer 0x20FF and length 5000 give 8192 + 9 +
// 5000 = 13201, rounded up to 16384. Any other low byte is a slot number, and a slot never leaves
// its chunk, so the length does not matter.
uint64_t MemoFile::End(uint32_t pointer, uint32_t length) {
  const uint64_t base = pointer & 0xffffff00u;
  const uint64_t end = (pointer & 0xff) == 0xff ? base + 9 + length : base + kChunk;
  return (end + kChunk - 1) / kChunk * kChunk;
}

void MemoFile::Load(const std::string& native, const std::string& shown, uint32_t key, uint64_t extent,
                    uint64_t bound) {
  out_.Close();
  native_ = native;
  shown_ = shown;
  key_ = key;
  data_.clear();
  dirty_.clear();
  freeRuns_.clear();
  roomy_.clear();
  pending_.clear();
  diskSize_ = 0;
  detail::PartReader file(native);
  // A missing file leaves the buffer empty, which Exists() and Read() take as no file and Write()
  // answers with a new header.
  if (!file.IsOpen()) return;
  // At least the header chunk, at most what the file holds. The bound is checked before the read,
  // so a wild pointer in a row cannot make this allocate a huge buffer.
  const uint64_t most = std::min(file.Size(), std::max<uint64_t>(extent, kChunk));
  if (most > bound) throw ECorruptFile("Memo file larger than its table can hold.\nFile: " + shown_);
  file.ReadAt(0, size_t(most), data_);
  readShort_ = data_.size() < file.Size();
  changed_ = false;
  if (key_) {
    // Our memo files are scrambled whole; a file whose header reads plainly
    // keeps its header plain and only the blocks after it scrambled.
    plainHeader_ = data_.size() >= kChunk && data_[0] == 0 && Le16(data_, 1) == 1 && uint8_t(data_[5]) == 0x82;
    size_t from = plainHeader_ ? kChunk : 0;
    if (data_.size() > from)
      DecryptMemoChunks(reinterpret_cast<unsigned char*>(data_.data()) + from, key_, uint32_t(data_.size() - from));
  }
  if (data_.size() < kChunk || data_[0] != 0) throw ECorruptFile("Corrupt memo file header.\nFile: " + shown_);
  // A file of whole chunks, read whole, is changed in place; any other is
  // written whole once.
  if (data_.size() % kChunk == 0 && data_.size() == file.Size()) diskSize_ = data_.size();
  ScanChunks();
}

void MemoFile::ScanChunks() {
  // The chunks after the header: blobs (2), sub-allocated chunks (3) and free
  // runs (4), each with its length in chunks. Anything else ends the walk:
  // space after it is never reused.
  uint64_t at = kChunk;
  while (at + kChunk <= data_.size()) {
    uint8_t type = uint8_t(data_[at]);
    uint32_t chunks = type == 3 ? 1 : Le16(data_, size_t(at) + 1);
    // A length of zero would keep the walk on the same chunk for ever, and a run reaching past the
    // buffer cannot be reused.
    if (chunks == 0 || at + uint64_t(chunks) * kChunk > data_.size()) break;
    if (type == 3) roomy_.push_back(uint32_t(at));
    else if (type == 4) freeRuns_.emplace_back(uint32_t(at), chunks);
    else if (type != 2) break;
    at += uint64_t(chunks) * kChunk;
  }
}

void MemoFile::Reset(const std::string& native, const std::string& shown, uint32_t key) {
  out_.Close();
  native_ = native;
  shown_ = shown;
  key_ = key;
  data_ = NewMemoHeader();
  readShort_ = false;
  dirty_.clear();
  freeRuns_.clear();
  roomy_.clear();
  pending_.clear();
  diskSize_ = 0;
}

// Chunks at or past diskSize_ are not listed, since Flush writes that tail as one part. With
// diskSize_ 0x4000, Touch(0x3000, 0x2000) lists chunk 3 and leaves out chunk 4. Only a repeat of
// the last entry is skipped here; Flush sorts out the others.
void MemoFile::Touch(uint64_t from, uint64_t size) {
  changed_ = true;
  for (uint64_t c = from / kChunk; c * kChunk < from + size; ++c)
    if (c * kChunk < diskSize_ && (dirty_.empty() || dirty_.back() != uint32_t(c))) dirty_.push_back(uint32_t(c));
}

uint16_t MemoFile::ModCount() const { return data_.size() >= 5 ? Le16(data_, 3) : 1; }

std::string MemoFile::Read(uint32_t pointer, uint32_t length) const {
  auto bad = [&]() -> std::string { throw ECorruptFile("Blob pointer out of range.\nFile: " + shown_); };
  if (data_.empty()) throw ECorruptFile("Memo file is missing.\nFile: " + shown_);
  uint32_t index = pointer & 0xff;
  uint64_t base = pointer & 0xffffff00u;
  // No blob lives in the header chunk, and the 12 bytes of a chunk's head must be there before its
  // type is read.
  if (base < kChunk || base + 12 > data_.size()) return bad();
  uint8_t type = uint8_t(data_[base]);
  if (index == 0xff) {
    if (type != 2) return bad();
    // The shorter of the row's length and the stored one counts, so a row cannot read beyond its
    // blob into what follows.
    uint32_t stored = Le32(data_, base + 3);
    if (stored < length) length = stored;
    if (base + 9 + length > data_.size()) return bad();
    return data_.substr(base + 9, length);
  }
  if (type != 3 || index >= 64) return bad();
  // A slot entry has 5 bytes: offset in 16-byte units, number of units, a mod count word, and the
  // bytes used in the last unit. Offset 21, 7 units and 4 last bytes mean data at byte 336 of the
  // chunk, 6 * 16 + 4 = 100 bytes long.
  size_t entry = base + 12 + 5 * size_t(index);
  if (entry + 5 > data_.size()) return bad();
  uint32_t off = uint8_t(data_[entry]) * 16u;
  uint32_t chunks = uint8_t(data_[entry + 1]);
  uint32_t last = uint8_t(data_[entry + 4]);
  if (off == 0 || chunks == 0 || last == 0 || last > 16) return bad();
  uint32_t len = (chunks - 1) * 16 + last;
  if (off + len > kChunk || base + off + len > data_.size()) return bad();
  return data_.substr(base + off, std::min(len, length));
}

uint32_t MemoFile::Write(const std::string& blob) {
  if (data_.empty()) Reset(native_, shown_, key_);
  return blob.size() <= kSmallBlob ? WriteSmall(blob) : WriteLarge(blob);
}

namespace {
constexpr uint32_t kUnit = 16;
constexpr uint32_t kSlots = 64;
// The head and slot table take 12 + 320 = 332 bytes, so data starts at unit 21 (byte 336) and 235
// of the 256 units are left for blobs. Unit numbers stay below 256 and so fit the one-byte offset
// of an entry.
constexpr uint32_t kFirstUnit = (12 + 5 * kSlots + kUnit - 1) / kUnit;  // data after the slot table
constexpr uint32_t kUnits = kChunk / kUnit;
}  // namespace

// First fit: marks the units held by live slots, then walks the chunk for a gap of enough units.
// When it fails the walk has covered the whole chunk, so `largest` is the true longest gap by the
// time `spent` is set from it.
bool MemoFile::TrySlot(uint32_t base, const std::string& blob, uint32_t& pointer, bool& spent) {
  // Units in use: the slot table and every live slot (freed ones count until released).
  bool used[kUnits] = {};
  for (uint32_t u = 0; u < kFirstUnit; ++u) used[u] = true;
  int freeSlot = -1;
  for (uint32_t i = 0; i < kSlots; ++i) {
    size_t e = size_t(base) + 12 + 5 * i;
    uint32_t off = uint8_t(data_[e]), units = uint8_t(data_[e + 1]), last = uint8_t(data_[e + 4]);
    // Zero bytes in the last unit is the mark of a free slot; Release() clears an entry to get it.
    if (last == 0) {
      if (freeSlot < 0) freeSlot = int(i);
      continue;
    }
    for (uint32_t u = off; u < off + units && u < kUnits; ++u) used[u] = true;
  }
  uint32_t need = uint32_t((blob.size() + kUnit - 1) / kUnit);
  uint32_t run = 0, start = 0, largest = 0;
  for (uint32_t u = kFirstUnit; u < kUnits; ++u) {
    if (used[u]) {
      run = 0;
      continue;
    }
    if (run++ == 0) start = u;
    largest = std::max(largest, run);
    if (run < need || freeSlot < 0) continue;
    size_t at = size_t(base) + size_t(start) * kUnit;
    std::memset(&data_[at], 0, size_t(need) * kUnit);
    std::memcpy(&data_[at], blob.data(), blob.size());
    size_t e = size_t(base) + 12 + 5 * size_t(freeSlot);
    data_[e] = char(start);
    data_[e + 1] = char(need);
    PutLe16(data_, e + 2, ModCount());
    // A blob of 100 bytes takes 7 units with 4 bytes in the last; one of 96 takes 6 with 16 in the
    // last. A full unit is stored as 16, not 0, which would make the slot look free.
    data_[e + 4] = char(blob.size() - size_t(need - 1) * kUnit);
    Touch(base, kChunk);
    pointer = base | uint32_t(freeSlot);
    return true;
  }
  // Under 8 units (128 bytes) in the longest gap the chunk is not worth trying again until
  // Release() gives something back.
  spent = freeSlot < 0 || largest < 8;
  return false;
}

uint32_t MemoFile::AppendChunks(uint32_t chunks) {
  // New chunks start on a chunk boundary (a file written elsewhere may end between).
  uint64_t base = (data_.size() + kChunk - 1) / kChunk * kChunk;
  // Pointers keep the offset in their upper 24 bits and the slot in the low byte, so a base must
  // fit 32 bits; a run's length is stored in 16 bits.
  if (base + uint64_t(chunks) * kChunk > 0xFFFFFF00u || chunks > 0xFFFF)
    throw EDatabaseError("Memo file is full.\nFile: " + shown_);
  // Growing may move the buffer, so chunks are passed around as offsets and not as pointers into
  // data_.
  data_.resize(size_t(base) + size_t(chunks) * kChunk, '\0');
  return uint32_t(base);
}

uint32_t MemoFile::TakeChunks(uint32_t chunks) {
  // The first free run long enough; what is left of it stays free.
  for (size_t i = 0; i < freeRuns_.size(); ++i) {
    auto& [start, count] = freeRuns_[i];
    if (count < chunks) continue;
    // Copied before `start`, a reference into the list, moves on or its entry is erased. One chunk
    // taken from a run of 4 at 0x5000 returns 0x5000 and leaves 3 at 0x6000.
    uint32_t base = start;
    if (count == chunks) {
      freeRuns_.erase(freeRuns_.begin() + std::ptrdiff_t(i));
    } else {
      start += chunks * kChunk;
      count -= chunks;
      // The rest needs a head of its own, or ScanChunks could not step over it at the next load.
      data_[start] = 4;
      PutLe16(data_, size_t(start) + 1, count);
      Touch(start, kChunk);
    }
    // Zeroing also empties the slot table, so a chunk that becomes a shared one starts with 64
    // free slots.
    std::memset(&data_[base], 0, size_t(chunks) * kChunk);
    return base;
  }
  return AppendChunks(chunks);
}

uint32_t MemoFile::WriteSmall(const std::string& blob) {
  uint32_t pointer = 0;
  // The most recently used sub-allocated chunks first; one that cannot take
  // even a small blob is no longer tried.
  for (size_t tries = 0; tries < 4 && tries < roomy_.size();) {
    // Erasing a spent chunk does not count as a try: the same `tries` then points at the next
    // older chunk.
    size_t i = roomy_.size() - 1 - tries;
    bool spent = false;
    if (TrySlot(roomy_[i], blob, pointer, spent)) return pointer;
    if (spent) roomy_.erase(roomy_.begin() + std::ptrdiff_t(i));
    else ++tries;
  }
  uint32_t base = TakeChunks(1);
  data_[base] = 3;
  PutLe16(data_, size_t(base) + 1, 1);
  Touch(base, kChunk);
  roomy_.push_back(base);
  bool spent = false;
  // A fresh chunk has 235 free units and the largest small blob needs 128, so a failure here means
  // that these constants no longer agree.
  if (!TrySlot(base, blob, pointer, spent)) throw EDatabaseError("Cannot write memo file.\nFile: " + shown_);
  return pointer;
}

uint32_t MemoFile::WriteLarge(const std::string& blob) {
  // The 9 bytes are the blob's head: type, chunk count, length and mod count. A blob of 4087 bytes
  // still fits one chunk; 4096 bytes make 4105 and take two.
  uint64_t chunks = (9 + uint64_t(blob.size()) + kChunk - 1) / kChunk;
  if (chunks > 0xFFFF) throw EDatabaseError("Memo file is full.\nFile: " + shown_);
  uint32_t base = TakeChunks(uint32_t(chunks));
  data_[base] = 2;
  PutLe16(data_, size_t(base) + 1, uint32_t(chunks));
  PutLe32(data_, size_t(base) + 3, uint32_t(blob.size()));
  PutLe16(data_, size_t(base) + 7, ModCount());
  std::memcpy(&data_[size_t(base) + 9], blob.data(), blob.size());
  Touch(base, chunks * kChunk);
  // 0xff cannot be mistaken for a slot, as those stop at 63.
  return base | 0xff;
}

void MemoFile::Free(uint32_t pointer) {
  uint32_t index = pointer & 0xff;
  uint64_t base = pointer & 0xffffff00u;
  if (base < kChunk || base + kChunk > data_.size()) return;
  bool live = index == 0xff ? data_[base] == 2 : (data_[base] == 3 && index < kSlots && data_[base + 12 + 5 * index + 4] != 0);
  // A pointer listed twice would put the same run into the free list twice and give it to two
  // blobs.
  if (live && std::find(pending_.begin(), pending_.end(), pointer) == pending_.end()) pending_.push_back(pointer);
}

bool MemoFile::Release() {
  if (pending_.empty()) return false;
  for (uint32_t pointer : pending_) {
    uint32_t index = pointer & 0xff;
    uint32_t base = pointer & 0xffffff00u;
    if (index == 0xff) {
      if (data_[base] != 2) continue;
      // Only the type changes; the run's length stays in the word after it, where ScanChunks looks
      // for it.
      data_[base] = 4;
      Touch(base, kChunk);
      freeRuns_.emplace_back(base, Le16(data_, base + 1));
      continue;
    }
    if (data_[base] != 3) continue;
    std::memset(&data_[base + 12 + 5 * index], 0, 5);
    Touch(base, kChunk);
    bool empty = true;
    for (uint32_t i = 0; i < kSlots && empty; ++i) empty = data_[base + 12 + 5 * i + 4] == 0;
    auto at = std::find(roomy_.begin(), roomy_.end(), base);
    if (empty) {
      // A sub-allocated chunk with no slot left in use is a free chunk.
      if (at != roomy_.end()) roomy_.erase(at);
      // Already listed by the Touch above: Flush takes a chunk's bytes when it writes, not when it
      // is touched.
      data_[base] = 4;
      PutLe16(data_, base + 1, 1);
      freeRuns_.emplace_back(base, 1);
    } else if (at == roomy_.end()) {
      // At the front, so that WriteSmall, which starts from the back, comes to it last.
      roomy_.insert(roomy_.begin(), base);
    }
  }
  pending_.clear();
  return true;
}

void MemoFile::Flush() {
  if (data_.empty() || (readShort_ && !changed_) || (diskSize_ != 0 && diskSize_ == data_.size() && dirty_.empty()))
    return;
  readShort_ = changed_ = false;
  // The mod count tells readers that the file changed.
  PutLe16(data_, 3, uint32_t(ModCount() + 1) & 0xffff);
  auto scrambled = [&](size_t from, size_t size) {
    std::string out = data_.substr(from, size);
    // With a plain header, no part of the first chunk is scrambled: the 256-byte header part of a
    // flush falls wholly within the 4096 plain bytes and goes out as it is.
    size_t plain = plainHeader_ && from < kChunk ? kChunk - from : 0;
    if (key_ && out.size() > plain)
      EncryptMemoChunks(reinterpret_cast<unsigned char*>(out.data()) + plain, key_, uint32_t(out.size() - plain));
    return out;
  };
  uint64_t known = diskSize_;
  diskSize_ = 0;  // unknown until this write is done
  if (known != 0 && known <= data_.size()) {
    // Data first (new chunks, then changed ones), the header last. An
    // unscrambled file is written straight from the bytes held.
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    std::vector<std::string>& bytes = scrambledParts_;
    bytes.clear();
    detail::WriteParts& parts = parts_;
    parts.clear();
    auto add = [&](size_t from, size_t size) {
      if (key_) {
        bytes.push_back(scrambled(from, size));
        // The view is filled in once all parts are scrambled: `bytes` may move its strings while
        // it grows, which would leave earlier views dangling.
        parts.emplace_back(from, std::string_view());
      } else {
        parts.emplace_back(from, std::string_view(data_).substr(from, size));
      }
    };
    if (data_.size() > known) add(size_t(known), data_.size() - size_t(known));
    for (uint32_t c : dirty_)
      if (c != 0) add(size_t(c) * kChunk, kChunk);
    // Past the mod count the header chunk stays as first written; its first
    // scrambling unit holds the count.
    add(0, kHeaderUnit);
    if (key_)
      for (size_t i = 0; i < parts.size(); ++i) parts[i].second = bytes[i];
    if (out_.Write(native_, known, parts)) {
      diskSize_ = data_.size();
      dirty_.clear();
      return;
    }
  }
  // Reached for a new file or when the write in place did not succeed. The handle is closed first
  // because the file under it is about to be replaced.
  out_.Close();
  if (!detail::WriteWhole(native_, scrambled(0, data_.size()))) throw EDatabaseError("Cannot write memo file.\nFile: " + shown_);
  diskSize_ = data_.size();
  dirty_.clear();
}

}  // namespace db::paradox
