#include "ParadoxBlob.h"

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

void MemoFile::Load(const std::string& native, const std::string& shown, uint32_t key) {
  native_ = native;
  shown_ = shown;
  key_ = key;
  data_.clear();
  dirty_ = false;
  if (!detail::ReadWhole(native, data_)) {
    data_.clear();
    return;
  }
  if (key_) {
    // Our memo files are scrambled whole; a file whose header reads plainly
    // keeps its header plain and only the blocks after it scrambled.
    plainHeader_ = data_.size() >= kChunk && data_[0] == 0 && Le16(data_, 1) == 1 && uint8_t(data_[5]) == 0x82;
    size_t from = plainHeader_ ? kChunk : 0;
    if (data_.size() > from)
      DecryptMemoChunks(reinterpret_cast<unsigned char*>(data_.data()) + from, key_, uint32_t(data_.size() - from));
  }
  if (data_.size() < kChunk || data_[0] != 0) throw ECorruptFile("Corrupt memo file header.\nFile: " + shown_);
}

void MemoFile::Reset(const std::string& native, const std::string& shown, uint32_t key) {
  native_ = native;
  shown_ = shown;
  key_ = key;
  data_ = NewMemoHeader();
  dirty_ = true;
}

uint16_t MemoFile::ModCount() const { return data_.size() >= 5 ? Le16(data_, 3) : 1; }

std::string MemoFile::Read(uint32_t pointer, uint32_t length) const {
  auto bad = [&]() -> std::string { throw ECorruptFile("Blob pointer out of range.\nFile: " + shown_); };
  if (data_.empty()) throw ECorruptFile("Memo file is missing.\nFile: " + shown_);
  uint32_t index = pointer & 0xff;
  uint64_t base = pointer & 0xffffff00u;
  if (base < kChunk || base + 12 > data_.size()) return bad();
  uint8_t type = uint8_t(data_[base]);
  if (index == 0xff) {
    if (type != 2) return bad();
    uint32_t stored = Le32(data_, base + 3);
    if (stored < length) length = stored;
    if (base + 9 + length > data_.size()) return bad();
    return data_.substr(base + 9, length);
  }
  if (type != 3 || index >= 64) return bad();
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
  if (data_.empty()) data_ = NewMemoHeader();
  uint64_t base = data_.size();
  uint32_t chunks = uint32_t((9 + blob.size() + kChunk - 1) / kChunk);
  if (base + uint64_t(chunks) * kChunk > 0xFFFFFF00u || chunks > 0xFFFF)
    throw EDatabaseError("Memo file is full.\nFile: " + shown_);
  data_.resize(size_t(base) + size_t(chunks) * kChunk, '\0');
  data_[base] = 2;
  PutLe16(data_, size_t(base) + 1, chunks);
  PutLe32(data_, size_t(base) + 3, uint32_t(blob.size()));
  PutLe16(data_, size_t(base) + 7, ModCount());
  std::memcpy(&data_[size_t(base) + 9], blob.data(), blob.size());
  dirty_ = true;
  return uint32_t(base) | 0xff;
}

void MemoFile::Free(uint32_t pointer) {
  uint32_t index = pointer & 0xff;
  uint64_t base = pointer & 0xffffff00u;
  if (base < kChunk || base + 12 > data_.size()) return;
  if (index == 0xff) {
    if (data_[base] == 2) data_[base] = 4;
  } else if (data_[base] == 3 && index < 64) {
    data_[base + 12 + 5 * index + 4] = 0;
  }
  dirty_ = true;
}

void MemoFile::Flush() {
  if (!dirty_) return;
  std::string out = data_;
  // Blobs never change in place: the mod count tells readers that the file changed.
  PutLe16(out, 3, uint32_t(ModCount() + 1) & 0xffff);
  PutLe16(data_, 3, Le16(out, 3));
  if (key_) {
    size_t from = plainHeader_ ? kChunk : 0;
    EncryptMemoChunks(reinterpret_cast<unsigned char*>(out.data()) + from, key_, uint32_t(out.size() - from));
  }
  if (!detail::WriteWhole(native_, out)) throw EDatabaseError("Cannot write memo file.\nFile: " + shown_);
  dirty_ = false;
}

}  // namespace db::paradox
