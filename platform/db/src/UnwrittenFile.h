#pragma once
// What a routine has written into one file of its folder and not yet into
// the file itself (SaveJournal.cpp): a division's writes, once the journal
// holds them, are kept here rather than made, and made in the file when
// the memory the routine keeps is full and at its checkpoint. The writes
// and cuts are kept as they leave the file: the bytes written, the
// shortest length a cut gave the file and the length the last cut gave
// it. The file as they leave it is the file on the disk with them made in
// the order they came, and reads see it so.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace db::detail {

class UnwrittenFile {
 public:
  UnwrittenFile() = default;
  ~UnwrittenFile() { Clear(); }
  UnwrittenFile(const UnwrittenFile&) = delete;
  UnwrittenFile& operator=(const UnwrittenFile&) = delete;
  UnwrittenFile(UnwrittenFile&&) = default;
  UnwrittenFile& operator=(UnwrittenFile&&) = default;

  bool Empty() const { return chunks_.empty() && !cut_; }
  // The memory the writes take.
  size_t Bytes() const { return chunks_.size() * kChunk; }
  // The parts written one after another from `offset`.
  void Write(uint64_t offset, std::span<const std::string_view> parts);
  void Write(uint64_t offset, std::string_view bytes) { Write(offset, std::span<const std::string_view>(&bytes, 1)); }
  // The file cut (or grown with zeros) to `size`.
  void Cut(uint64_t size);
  // The length of the file as the writes leave it, `diskSize` bytes long on
  // the disk.
  uint64_t Size(uint64_t diskSize) const;
  // Up to `size` bytes of the file from `offset` as the writes leave it
  // (fewer at its end): the bytes kept, the rest read through `fd` from the
  // file on the disk (`diskSize` bytes long), zeros where a cut or a write
  // past the end left a gap. -1 when a read of the disk fails.
  int64_t Read(int fd, uint64_t diskSize, uint64_t offset, char* out, size_t size) const;
  // Makes the writes in the file through `fd` (`diskSize` bytes long on the
  // disk): the shortest cut first, then the bytes written (those that meet
  // in one write), then the length the writes leave. `mayWrite` is asked
  // before each write and cut (false: it is not made, and neither is any
  // after it). False when a write fails or is refused; what was made stays
  // made. Keeps the writes.
  bool WriteTo(int fd, uint64_t diskSize, const std::function<bool()>& mayWrite) const;
  // Drops the writes; their memory is kept for the next writes of any file
  // (a fresh page costs the system more than a copy into one in use) until
  // ReleaseMemory.
  void Clear();
  static void ReleaseMemory();

 private:
  // The bytes are kept in chunks of the file, each allocated once (never
  // moved as the file grows), with the stretches of it written.
  static constexpr uint64_t kChunk = 16 * 1024;
  struct Chunk {
    std::unique_ptr<char[]> bytes;
    // [begin, end) within the chunk, in order, apart and not touching.
    std::vector<std::pair<uint32_t, uint32_t>> written;
  };
  // By the chunk's number (its offset / kChunk).
  std::map<uint64_t, Chunk> chunks_;
  bool cut_ = false;
  uint64_t shortest_ = 0;  // the shortest length a cut gave the file (cut_)
  uint64_t lastCut_ = 0;   // the length the last cut gave it (cut_)
  // Where the last stretch written ends (0: none).
  uint64_t End() const;
};

}  // namespace db::detail
