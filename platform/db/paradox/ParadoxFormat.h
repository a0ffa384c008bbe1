#pragma once
// The Paradox file header (.DB, .PX, .Xnn, .Ynn), the field codecs of the
// data records, and the builders of new headers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "db/TableFile.h"

namespace db::paradox {

enum FileType : uint8_t {
  kIndexedDb = 0, kPrimaryIndex = 1, kPlainDb = 2, kSecondaryX = 3, kSecondaryY = 4,
  kSecondaryXInc = 5, kSecondaryXG = 6, kSecondaryYG = 7, kSecondaryXGInc = 8,
};

struct Header {
  uint16_t recordSize = 0;
  uint16_t headerSize = 0;
  uint8_t fileType = 0;
  uint8_t blockCode = 0;
  uint32_t numRecords = 0;
  uint16_t usedBlocks = 0;
  uint16_t fileBlocks = 0;
  uint16_t firstBlock = 0;
  uint16_t lastBlock = 0;
  uint16_t firstFree = 0;
  uint8_t indexFieldNumber = 0;
  int keyFields = 0;
  uint8_t versionId = 0;
  uint32_t encryption = 0;
  bool dataHeader = false;  // the 4.0+ part at 0x58..0x77
  uint16_t codePage = 0;
  uint8_t sortOrder = 0;
  std::string sortOrderName;
  std::string indexName;  // .XGn: the name of the index
  uint32_t autoInc = 0;
  std::vector<uint8_t> types, sizes;  // raw field descriptors
  std::vector<std::string> names;
  std::vector<int> fieldNumbers;
  std::string raw;  // the header bytes as read

  uint32_t BlockSize() const { return uint32_t(blockCode) * 0x400; }
};

// The block sizes (in KB, as the header's byte 5 holds them) a table or index
// file may have: 1 to 4 KB, and 8, 16 or 32 KB in the larger tables.
inline bool IsBlockCode(int kb) { return (kb >= 1 && kb <= 4) || kb == 8 || kb == 16 || kb == 32; }
// The size twice as large (from 3 KB: 4 KB; 32 KB stays).
inline int LargerBlockCode(int kb) { return kb == 3 ? 4 : (kb < 32 ? kb * 2 : 32); }

// Parses and checks a header; ECorruptFile naming `shown` when it does not fit the file.
Header ParseHeader(const std::string& file, const std::string& shown);

// Size in the record of a field with raw type and size byte.
int RawFieldLength(uint8_t type, uint8_t size);
// The raw type byte of a field type, and the FieldDef of a raw descriptor.
uint8_t RawType(FieldType type);
bool DefFromRaw(uint8_t type, uint8_t size, FieldDef& def);
// The raw size byte for a FieldDef (checks the limits of the format).
uint8_t RawSize(const FieldDef& def, const std::string& shown);

struct NewHeader {
  uint8_t fileType = kIndexedDb;
  int version = 7;
  uint8_t blockCode = 4;
  std::vector<uint8_t> types, sizes;
  std::vector<std::string> names;      // empty for .PX / .Ynn
  std::vector<int> fieldNumbers;       // empty: 1..n
  int keyFields = 0;
  uint16_t codePage = 1250;
  std::string sortOrderName = "ascii";
  uint32_t encryption = 0;
  std::string tableName;
  std::string indexName;               // .XGn
  uint8_t indexFieldNumber = 0;
  uint16_t recordSize = 0;             // 0: sum of the fields
};
std::string BuildHeader(const NewHeader& h);

// Codecs of the fixed-size field types ("modified big endian": the sign bit
// flipped so that the bytes sort as the numbers do; all zeros is blank).
Value DecodeField(uint8_t type, const unsigned char* p, int len, int decimals);
constexpr double kDateDelta = 693594.0;  // Paradox day 1 = 1 January 0001

namespace stored {
// Fixed-width reads of the stored numbers (big endian, sign bit flipped).
inline uint16_t Be16At(const unsigned char* p) { return uint16_t((uint16_t(p[0]) << 8) | p[1]); }
inline uint32_t Be32At(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return __builtin_bswap32(v);
}
inline uint64_t Be64At(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}
inline int64_t Stored16(uint16_t raw) { return int16_t(uint16_t(raw ^ 0x8000u)); }
inline int64_t Stored32(uint32_t raw) { return int32_t(raw ^ 0x80000000u); }
inline double StoredDouble(uint64_t v) {
  if (v & (uint64_t(1) << 63)) v ^= uint64_t(1) << 63;
  else v = ~v;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}
// The writes: `len` bytes of `v`, big endian.
inline void WriteBe(unsigned char* p, int len, uint64_t v) {
  // The widths the fields have, each in one store.
  if (len == 8) {
    const uint64_t be = __builtin_bswap64(v);
    std::memcpy(p, &be, 8);
    return;
  }
  if (len == 4) {
    const uint32_t be = __builtin_bswap32(uint32_t(v));
    std::memcpy(p, &be, 4);
    return;
  }
  if (len == 2) {
    const uint16_t be = __builtin_bswap16(uint16_t(v));
    std::memcpy(p, &be, 2);
    return;
  }
  for (int i = len - 1; i >= 0; --i) {
    p[i] = static_cast<unsigned char>(v & 0xff);
    v >>= 8;
  }
}
inline void EncodeInt(unsigned char* p, int len, int64_t v) {
  WriteBe(p, len, uint64_t(v) ^ (uint64_t(1) << (8 * len - 1)));
}
inline void EncodeDouble(unsigned char* p, double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  if (v & (uint64_t(1) << 63)) v = ~v;
  else v ^= uint64_t(1) << 63;
  WriteBe(p, 8, v);
}
}  // namespace stored

// A BCD (0x17) field's value.
Value DecodeBcd(const unsigned char* p, int decimals);

// DecodeField into `out`, keeping the room its text has (a row read again and
// again); inline, as a reader calls it for every field of every row.
[[gnu::always_inline]] inline void DecodeFieldInto(uint8_t type, const unsigned char* p, int len, int decimals, Value& out) {
  switch (type) {
    case 0x01: {  // Alpha: zero-padded text
      const void* end = std::memchr(p, 0, size_t(len));
      size_t n = end ? size_t(static_cast<const unsigned char*>(end) - p) : size_t(len);
      if (n == 0) return out.SetNull();
      return out.SetText(std::string_view(reinterpret_cast<const char*>(p), n));
    }
    case 0x18:
      for (int i = 0; i < len; ++i)
        if (p[i]) return out.SetBytes(std::string_view(reinterpret_cast<const char*>(p), size_t(len)));
      return out.SetNull();
    case 0x02: {
      uint32_t raw = stored::Be32At(p);
      if (raw == 0) return out.SetNull();
      return out.SetDate(double(stored::Stored32(raw)) - kDateDelta);
    }
    case 0x03: {
      uint16_t raw = stored::Be16At(p);
      if (raw == 0) return out.SetNull();
      return out.SetInt(stored::Stored16(raw));
    }
    case 0x04: case 0x16: {
      uint32_t raw = stored::Be32At(p);
      if (raw == 0) return out.SetNull();
      return out.SetInt(stored::Stored32(raw));
    }
    case 0x05: case 0x06: {
      uint64_t raw = stored::Be64At(p);
      if (raw == 0) return out.SetNull();
      return out.SetFloat(stored::StoredDouble(raw));
    }
    case 0x09:
      if (!p[0]) return out.SetNull();
      return out.SetBool((p[0] & 0x7f) != 0);
    case 0x14: {
      uint32_t raw = stored::Be32At(p);
      if (raw == 0) return out.SetNull();
      return out.SetTime(double(stored::Stored32(raw)) / 86400000.0);
    }
    case 0x15: {
      uint64_t raw = stored::Be64At(p);
      if (raw == 0) return out.SetNull();
      return out.SetDateTime(stored::StoredDouble(raw) / 86400000.0 - kDateDelta);
    }
    case 0x17:
      if (!p[0]) return out.SetNull();
      out = DecodeBcd(p, decimals);
      return;
    default:
      return out.SetNull();
  }
}

// Writes `v` into `len` bytes at p (Alpha texts longer than the field are cut).
// EConvertError when the value does not fit the field type.
void EncodeField(uint8_t type, const Value& v, unsigned char* p, int len, int decimals);
// Whether a text written into an Alpha field of `len` bytes reads back as
// it: not empty (that reads as a blank), not cut, and no zero byte in it.
inline bool TextReadsAs(const std::string& text, int len) {
  return !text.empty() && text.size() <= size_t(len) && std::memchr(text.data(), 0, text.size()) == nullptr;
}
// Copies `n` bytes of a text to `p`, and tells whether one of them is a zero
// byte: a short text (most of a row's) in two loads and two stores, its
// words looked at for a zero byte as they pass.
[[gnu::always_inline]] inline bool CopyTextFindingZero(unsigned char* p, const char* text, size_t n) {
  auto zeroIn = [](uint64_t x) { return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0; };
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, text, 8);
    std::memcpy(&b, text + n - 8, 8);
    std::memcpy(p, &a, 8);
    std::memcpy(p + n - 8, &b, 8);
    return zeroIn(a) || zeroIn(b);
  }
  if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, text, 4);
    std::memcpy(&b, text + n - 4, 4);
    std::memcpy(p, &a, 4);
    std::memcpy(p + n - 4, &b, 4);
    return zeroIn(a | 0xFFFFFFFF00000000ull) || zeroIn(b | 0xFFFFFFFF00000000ull);
  }
  if (n < 4) {
    bool zero = false;
    for (size_t i = 0; i < n; ++i) {
      p[i] = static_cast<unsigned char>(text[i]);
      zero = zero || text[i] == 0;
    }
    return zero;
  }
  std::memcpy(p, text, n);
  return std::memchr(text, 0, n) != nullptr;
}
// EncodeFieldOverZeros for any value, out of line.
bool EncodeAnyOverZeros(uint8_t type, const Value& v, unsigned char* p, int len, int decimals);
// The fields whose values of one kind are written inline (EncodeHeld): an
// Alpha or Bytes field from a text or bytes value; a Short (2 bytes), a Long
// or AutoInc (4 bytes) from an integer within its range; a Money or Number
// field from a number. None: any field of another type or size.
enum class HeldWay : uint8_t { None, Alpha, Bytes, Short, Long, Number };
inline HeldWay HeldWayOf(uint8_t type, int len) {
  switch (type) {
    case 0x01: return HeldWay::Alpha;
    case 0x18: return HeldWay::Bytes;
    case 0x03: return len == 2 ? HeldWay::Short : HeldWay::None;
    case 0x04: case 0x16: return len == 4 ? HeldWay::Long : HeldWay::None;
    case 0x05: case 0x06: return HeldWay::Number;
    default: return HeldWay::None;
  }
}
// A value of the kind its field (of HeldWay `way`) holds, written inline
// into `len` bytes that are all zero already: 1 when the bytes read back as
// `v`, 0 when not; -1 (nothing written) for any other value (a blank, a
// conversion, one out of the field's range), which EncodeAnyOverZeros writes.
[[gnu::always_inline]] inline int EncodeHeld(HeldWay way, const Value& v, unsigned char* p, int len) {
  switch (way) {
    case HeldWay::Short:
      if (v.kind() == Value::Kind::Integer) {
        const int64_t i = v.AsInteger();
        if (i > 32767 || i < -32767) return -1;
        stored::EncodeInt(p, 2, i);
        return stored::Be16At(p) != 0;
      }
      return -1;
    case HeldWay::Long:
      if (v.kind() == Value::Kind::Integer) {
        const int64_t i = v.AsInteger();
        if (i > 2147483647 || i < -2147483647) return -1;
        stored::EncodeInt(p, 4, i);
        return stored::Be32At(p) != 0;
      }
      return -1;
    case HeldWay::Number:
      if (v.kind() == Value::Kind::Float || v.kind() == Value::Kind::Integer) {
        stored::EncodeDouble(p, v.AsFloat());
        return v.kind() == Value::Kind::Float && stored::Be64At(p) != 0;
      }
      return -1;
    case HeldWay::Alpha: case HeldWay::Bytes:
      if (const std::string* chars = v.Chars()) {
        const size_t n = chars->size();
        if (n <= size_t(len)) {
          // The whole text, and whether a zero byte in it cuts it short
          // (as TextReadsAs tells).
          const bool zero = CopyTextFindingZero(p, chars->data(), n);
          return way == HeldWay::Alpha && v.kind() == Value::Kind::Text && n > 0 && !zero;
        }
        std::memcpy(p, chars->data(), size_t(len));
        return 0;
      }
      return -1;
    case HeldWay::None:
      break;
  }
  return -1;
}
// The same into `len` bytes that are all zero already (a record being made).
// Gives whether the bytes written read back as `v` (as a reader tells a
// field whose bytes it compares with a value: a blank, a text, an integer
// or a number), told mostly from the value: a blank is written not at all, a
// text's bytes as they are, an integer or a number in bytes that read back
// as it (an integer within the column's range); only a stored number of
// zero bytes reads as a blank; a value of any other type is not told
// (false). A text, an integer or a number given as the field holds it is
// written inline (EncodeHeld), as a writer calls this for every
// field of every row; any other value is left to EncodeAnyOverZeros.
[[gnu::always_inline]] inline bool EncodeFieldOverZeros(uint8_t type, const Value& v, unsigned char* p, int len,
                                                        int decimals) {
  if (const int written = EncodeHeld(HeldWayOf(type, len), v, p, len); written >= 0) return written;
  return EncodeAnyOverZeros(type, v, p, len, decimals);
}

// The number a Short (0x03), Long (0x04) or AutoInc (0x16) field holds, as
// DecodeField reads it; false when the field is blank.
bool DecodeStoredInteger(uint8_t type, const unsigned char* p, int64_t& value);
// The number a Money (0x05) or Number (0x06) field holds, as DecodeField
// reads it; false when the field is blank.
bool DecodeStoredDouble(const unsigned char* p, double& value);


}  // namespace db::paradox
