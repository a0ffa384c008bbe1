#pragma once
// The .MB file of a Paradox table: memo and blob data outside the rows.
#include <cstdint>
#include <string>

namespace db::paradox {

class MemoFile {
 public:
  // Reads the file (decrypting it with `key` when non-zero); a missing file is empty.
  void Load(const std::string& native, const std::string& shown, uint32_t key);
  // A new, empty memo file (written on the next Flush()).
  void Reset(const std::string& native, const std::string& shown, uint32_t key);
  bool Exists() const { return !data_.empty(); }

  // Blob data behind a row's pointer (offset with its index byte, length).
  std::string Read(uint32_t pointer, uint32_t length) const;
  // Stores a blob in a block of its own; returns the pointer for the row.
  uint32_t Write(const std::string& blob);
  void Free(uint32_t pointer);
  uint16_t ModCount() const;
  void Flush();

 private:
  std::string native_, shown_;
  uint32_t key_ = 0;
  std::string data_;
  bool dirty_ = false;
  bool plainHeader_ = false;
};

}  // namespace db::paradox
