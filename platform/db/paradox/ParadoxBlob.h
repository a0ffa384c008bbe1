#pragma once
// The .MB file of a Paradox table: memo and blob data outside the rows, in
// 4 KB chunks. Small blobs share sub-allocated chunks (up to 64 slots of 16-byte
// units each), larger ones take runs of whole chunks; freed space is reused.
#include <cstdint>
#include <string>
#include <vector>

#include "../src/FileIO.h"

namespace db::paradox {

class MemoFile {
 public:
  // Reads the file up to `extent` bytes (the end of the furthest blob the
  // rows refer to, End(); at least the header), decrypting it with `key`
  // when non-zero; a missing file is empty. What lies after is no row's and
  // is not read (it is cut at the next flush). An extent past `bound` is not
  // read: ECorruptFile.
  void Load(const std::string& native, const std::string& shown, uint32_t key, uint64_t extent, uint64_t bound);
  // Where the blob behind a row's pointer and length ends in the file (at
  // the end of its chunk).
  static uint64_t End(uint32_t pointer, uint32_t length);
  // A new, empty memo file (written whole on the next Flush()).
  void Reset(const std::string& native, const std::string& shown, uint32_t key);
  bool Exists() const { return !data_.empty(); }

  // Blob data behind a row's pointer (offset with its index byte, length).
  std::string Read(uint32_t pointer, uint32_t length) const;
  // Stores a blob; returns the pointer for the row.
  uint32_t Write(const std::string& blob);
  // Gives a blob's space back. The space stays as it is on disk until
  // Release(): rows written before may still point to it.
  void Free(uint32_t pointer);
  // Called once the rows that pointed to freed blobs are written: their space
  // is marked free (written by the next Flush()) and may be reused. False
  // when nothing was freed.
  bool Release();
  uint16_t ModCount() const;
  // Writes what changed: new chunks appended and changed chunks in place, the
  // header last; the whole file (a new file renamed over the old one) when it
  // is new or not as this object last saw it.
  void Flush();

  // Blobs of at most this many bytes go into sub-allocated chunks.
  static constexpr uint32_t kSmallBlob = 2048;

 private:
  uint32_t WriteSmall(const std::string& blob);
  uint32_t WriteLarge(const std::string& blob);
  // Puts a small blob into a free slot of sub-allocated chunk `base`; `spent`
  // when the chunk has no slot or hardly any room left.
  bool TrySlot(uint32_t base, const std::string& blob, uint32_t& pointer, bool& spent);
  uint32_t AppendChunks(uint32_t chunks);
  // Chunks for a new blob: a free run when one is long enough, else appended.
  uint32_t TakeChunks(uint32_t chunks);
  void ScanChunks();
  void Touch(uint64_t from, uint64_t size);

  std::string native_, shown_;
  uint32_t key_ = 0;
  std::string data_;
  bool plainHeader_ = false;
  // What the file on disk holds: its size (0: unknown, written whole) and the
  // chunks changed since it was written (a chunk may be listed more than once).
  uint64_t diskSize_ = 0;
  // The file was read only up to the end of the furthest blob (readShort_),
  // and whether anything changed since: a file read short is written (cut
  // to what was read) only once something changed.
  bool readShort_ = false;
  bool changed_ = false;
  std::vector<uint32_t> dirty_;
  // Room for the parts of a flush, kept from one flush to the next.
  std::vector<std::string> scrambledParts_;
  detail::WriteParts parts_;
  detail::InPlaceFile out_;
  // Free runs of whole chunks (start, chunks), and sub-allocated chunks that may
  // have room; pointers freed but not released.
  std::vector<std::pair<uint32_t, uint32_t>> freeRuns_;
  std::vector<uint32_t> roomy_;
  std::vector<uint32_t> pending_;
};

}  // namespace db::paradox
