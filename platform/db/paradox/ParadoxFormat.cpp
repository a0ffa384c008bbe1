/*
 * Turns the bytes of Paradox table and index headers into a Header and back, and converts single
 * record fields between stored bytes and Value. ParseHeader walks the header from front to back,
 * passing each type and size pair through DefFromRaw, and gives up with ECorruptFile at the first
 * check that fails. BuildHeader lays out the same sections in the same order, so a change to one
 * layout has to be made in both. Field writing goes from EncodeField through the inline fast path
 * in the header to EncodeAnyOverZeros, which encodes and then tells whether the bytes read back as
 * the value. The codecs share one rule: a field of zero bytes is a blank, so the writers expect
 * memory that is zero already.
 */
#include "ParadoxFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "../src/FileIO.h"
#include "db/Errors.h"
#include "rtl/Exception.h"

namespace db::paradox {

using detail::Le16;
using detail::Le32;
using detail::PutLe16;
using detail::PutLe32;
using stored::EncodeDouble;
using stored::EncodeInt;

namespace {

// Does not return, and ParseHeader counts on that: each of its checks guards the reads after it
// without a return of its own.
[[noreturn]] void Corrupt(const std::string& shown, const std::string& what) {
  throw ECorruptFile("Corrupt table/index header: " + what + ".\nTable: " + shown);
}

// These types carry field names, field numbers and a sort order in the header. The other three (1,
// 4 and 7) carry none, and their records are 6 bytes longer than their fields.
bool IsDataLike(uint8_t t) {
  return t == kIndexedDb || t == kPlainDb || t == kSecondaryX || t == kSecondaryXInc || t == kSecondaryXG ||
         t == kSecondaryXGInc;
}

uint16_t VersionWord(int version) {
  switch (version) {
    case 4: return 0x0109;
    case 5: return 0x010B;
    default: return 0x010C;
  }
}

// ParseHeader judges the layout by this byte: from 5 up a data file has the second header part,
// and from 0x0C up the table name has 261 bytes instead of 79. Version 4 is written as 9, so it
// gets the second part but the short name.
uint8_t VersionId(int version) {
  switch (version) {
    case 3: return 3;
    case 4: return 9;
    case 5: return 0x0B;
    default: return 0x0C;
  }
}

}  // namespace

// The size byte of a BCD field holds its decimals, so its length is fixed here; for other types
// the byte is the length itself.
int RawFieldLength(uint8_t type, uint8_t size) { return type == 0x17 ? 17 : size; }

uint8_t RawType(FieldType t) {
  // Indexed by the numeric value of FieldType, so the order must follow that enum and stay equal
  // to the table in DefFromRaw.
  static const uint8_t raw[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0C, 0x0D,
                                0x0E, 0x0F, 0x10, 0x14, 0x15, 0x16, 0x17, 0x18};
  return raw[static_cast<int>(t)];
}

// False means either an unknown type, with `def` untouched, or a known type with a size it cannot
// have, with `def` already filled in. Callers must look at the result before using `def`.
bool DefFromRaw(uint8_t type, uint8_t size, FieldDef& def) {
  static const uint8_t raw[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x09, 0x0C, 0x0D,
                                0x0E, 0x0F, 0x10, 0x14, 0x15, 0x16, 0x17, 0x18};
  for (int i = 0; i < 17; ++i) {
    if (raw[i] != type) continue;
    def.type = static_cast<FieldType>(i);
    def.size = 0;
    def.decimals = 0;
    switch (def.type) {
      case FieldType::Alpha: case FieldType::Bytes: def.size = size; return size > 0;
      case FieldType::Memo: case FieldType::Blob: case FieldType::FmtMemo: case FieldType::Ole: case FieldType::Graphic:
        // The raw byte counts 10 more than the size in the FieldDef: raw 11 gives size 1, and raw
        // 10 gives 0. RawSize adds the 10 back.
        def.size = size - 10;
        return size >= 10;
      case FieldType::BCD: def.size = 17; def.decimals = size; return size <= 32;
      case FieldType::Date: case FieldType::Long: case FieldType::Time: case FieldType::AutoInc: return size == 4;
      case FieldType::Short: return size == 2;
      case FieldType::Currency: case FieldType::Number: case FieldType::Timestamp: return size == 8;
      case FieldType::Logical: return size == 1;
    }
  }
  return false;
}

uint8_t RawSize(const FieldDef& d, const std::string& shown) {
  // Throws, but is declared to return a byte so that it can stand as the other arm of the
  // conditional expressions below.
  auto bad = [&]() -> uint8_t { throw EDatabaseError("Invalid field size: " + d.name + ".\nTable: " + shown); };
  switch (d.type) {
    case FieldType::Alpha: return d.size >= 1 && d.size <= 255 ? uint8_t(d.size) : bad();
    case FieldType::Bytes: return d.size >= 1 && d.size <= 255 ? uint8_t(d.size) : bad();
    case FieldType::Memo: case FieldType::FmtMemo:
      // A memo with no size given is stored as raw 11, so it reads back with size 1, while a Blob,
      // Ole or Graphic field of size 0 is stored as 10.
      if (d.size == 0) return 11;
      return d.size >= 1 && d.size <= 240 ? uint8_t(d.size + 10) : bad();
    case FieldType::Blob: case FieldType::Ole: case FieldType::Graphic:
      return d.size >= 0 && d.size <= 240 ? uint8_t(d.size + 10) : bad();
    case FieldType::BCD: return d.decimals >= 0 && d.decimals <= 32 ? uint8_t(d.decimals) : bad();
    case FieldType::Date: case FieldType::Long: case FieldType::Time: case FieldType::AutoInc: return 4;
    case FieldType::Short: return 2;
    case FieldType::Currency: case FieldType::Number: case FieldType::Timestamp: return 8;
    case FieldType::Logical: return 1;
  }
  return bad();
}

Header ParseHeader(const std::string& f, const std::string& shown) {
  Header h;
  // The fixed offsets read below all lie under 0x58, so this check has to come before them.
  if (f.size() < 0x58) Corrupt(shown, "the file is shorter than its header");
  h.recordSize = Le16(f, 0);
  h.headerSize = Le16(f, 2);
  h.fileType = uint8_t(f[4]);
  h.blockCode = uint8_t(f[5]);
  h.numRecords = Le32(f, 6);
  h.usedBlocks = Le16(f, 0x0A);
  h.fileBlocks = Le16(f, 0x0C);
  h.firstBlock = Le16(f, 0x0E);
  h.lastBlock = Le16(f, 0x10);
  h.indexFieldNumber = uint8_t(f[0x15]);
  // Read as signed, so a count such as 0xFFFF becomes -1 and fails the range check below.
  int numFields = int16_t(Le16(f, 0x21));
  h.keyFields = int16_t(Le16(f, 0x23));
  h.sortOrder = uint8_t(f[0x29]);
  h.versionId = uint8_t(f[0x39]);
  h.autoInc = Le32(f, 0x49);
  h.firstFree = Le16(f, 0x4D);
  if (h.fileType > 8) Corrupt(shown, "unknown file type");
  if (!IsBlockCode(h.blockCode)) Corrupt(shown, "unknown block size");
  if (h.versionId < 3 || h.versionId > 15) Corrupt(shown, "unknown file version");
  // Needs the block code checked first: with a code of 0 the unsigned BlockSize() - 6 would wrap
  // to a huge number and let any record size through. With code 4 the limit is 4096 - 6 = 4090
  // bytes.
  if (h.recordSize == 0 || h.recordSize > h.BlockSize() - 6) Corrupt(shown, "record size does not fit a block");
  if (h.headerSize < 0x58 || h.headerSize > f.size()) Corrupt(shown, "header size out of range");
  if (numFields <= 0 || numFields > 255) Corrupt(shown, "field count out of range");
  if (h.keyFields < 0 || h.keyFields > numFields) Corrupt(shown, "key field count out of range");
  h.dataHeader = IsDataLike(h.fileType) && h.versionId >= 5;
  h.encryption = Le32(f, 0x25);
  size_t pos = 0x58;
  if (h.dataHeader) {
    pos = 0x78;
    // This value at 0x25 is only a marker that the real one stands at 0x5C; BuildHeader writes it
    // for files with the second part. Without that part the value at 0x25 is used as it is.
    if (h.encryption == 0xFF00FF00u) h.encryption = Le32(f, 0x5C);
    h.codePage = Le16(f, 0x6A);
  }
  if (pos + size_t(numFields) * 2 > h.headerSize) Corrupt(shown, "field count does not fit the header");
  int sum = 0;
  int bad = -1;  // the first field of an unknown type, or of a size its type cannot have
  for (int i = 0; i < numFields; ++i) {
    uint8_t t = uint8_t(f[pos + 2 * size_t(i)]), s = uint8_t(f[pos + 2 * size_t(i) + 1]);
    FieldDef d;
    // Only the first bad field is remembered and the loop goes on, so that types and sizes stay
    // complete for finding and reporting it by name.
    if (!DefFromRaw(t, s, d) && bad < 0) bad = i;
    h.types.push_back(t);
    h.sizes.push_back(s);
    sum += RawFieldLength(t, s);
  }
  // Such a field is named in the error; the names follow the types.
  auto badField = [&]() {
    // The name may be out of reach, as index files have none and the names may break off before
    // this field; the position counted from 1 is given then.
    std::string field = size_t(bad) < h.names.size() ? h.names[size_t(bad)] : "number " + std::to_string(bad + 1);
    char type[8];
    std::snprintf(type, sizeof type, "0x%02X", unsigned(h.types[size_t(bad)]));
    FieldDef d;
    bool known = false;
    // Each known type accepts at least one of these sizes (Alpha 1, Short 2, Long 4, Number 8,
    // Memo 10), so a type refused with all of them is an unknown one.
    for (uint8_t size : {1, 2, 4, 8, 10}) known = known || DefFromRaw(h.types[size_t(bad)], size, d);
    Corrupt(shown, "field " + field + " of " + (known ? "type " : "unknown type ") + type + " has size " +
                       std::to_string(h.sizes[size_t(bad)]));
  };
  // Index records hold 6 bytes after their key fields: a Long and an Alpha of 20 make 24 bytes in
  // a table but 30 in its index.
  int expect = h.fileType == kPrimaryIndex || h.fileType == kSecondaryY || h.fileType == kSecondaryYG ? sum + 6 : sum;
  if (bad < 0 && expect != h.recordSize) Corrupt(shown, "record size disagrees with the fields");
  // From here `pos` steps over parts that are not read, to reach the field names. For a data file
  // of version 0x0C with 3 fields: 120 + 6 + 4 = 130, plus 12 is 142, plus 261 is 403.
  pos += size_t(numFields) * 2 + 4;
  bool named = IsDataLike(h.fileType);
  if (named) pos += size_t(numFields) * 4;
  pos += h.versionId >= 0x0C ? 261 : 79;
  if (named) {
    for (int i = 0; i < numFields; ++i) {
      size_t end = f.find('\0', pos);
      // The search runs over the whole file, so an end past headerSize means the terminator was
      // found in the data blocks. A bad field met earlier is reported in preference, as the
      // likelier cause.
      if (end == std::string::npos || end >= h.headerSize) {
        if (bad >= 0) badField();
        Corrupt(shown, "field names do not fit the header");
      }
      h.names.push_back(f.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  if (bad >= 0) badField();
  if (named) {
    // Field numbers and the sort order follow (an encrypted table may keep a
    // byte per field before them); they are read where they make sense.
    auto tryTail = [&](size_t at) {
      // Accepts a position only if the zero-terminated text after the field numbers is printable,
      // at most 40 characters long and inside the header. The Header is changed only after these
      // tests, so a failed first try leaves nothing behind for the second.
      if (at + size_t(numFields) * 2 >= h.headerSize) return false;
      std::vector<int> nums;
      for (int i = 0; i < numFields; ++i) nums.push_back(int16_t(Le16(f, at + 2 * size_t(i))));
      size_t s = at + size_t(numFields) * 2;
      size_t end = f.find('\0', s);
      if (end == std::string::npos || end >= h.headerSize || end - s > 40) return false;
      for (size_t k = s; k < end; ++k)
        if (uint8_t(f[k]) < 0x20 || uint8_t(f[k]) > 0x7e) return false;
      h.fieldNumbers = nums;
      h.sortOrderName = f.substr(s, end - s);
      size_t iend = f.find('\0', end + 1);
      if (iend != std::string::npos && iend < h.headerSize) h.indexName = f.substr(end + 1, iend - end - 1);
      return true;
    };
    // When neither place fits, the field numbers and sort order stay empty; that is not an error.
    if (!tryTail(pos)) tryTail(pos + size_t(numFields));
  }
  h.raw = f.substr(0, h.headerSize);
  return h;
}

// Gives a header for a file without records: whatever is not set here, such as the record and
// block counts, stays zero. `sizes` must be as long as `types`, and `fieldNumbers` must be empty
// or just as long.
std::string BuildHeader(const NewHeader& n) {
  const int count = int(n.types.size());
  const bool isIndex = n.fileType == kPrimaryIndex || n.fileType == kSecondaryY || n.fileType == kSecondaryYG;
  const bool dataHeader = !isIndex && n.version >= 4;
  const size_t base = dataHeader ? 0x78 : 0x58;
  const size_t nameLen = n.version >= 7 ? 261 : 79;
  size_t namesBytes = 0;
  for (auto& s : n.names) namesBytes += s.size() + 1;
  // Has to add up to exactly what `pos` advances by below, as the copies into the buffer are not
  // checked again. The result is rounded up to a multiple of 0x800: a need of 2100 bytes gives a
  // header of 4096.
  size_t need = base + size_t(count) * 2 + 4 + nameLen;
  if (!isIndex) need += size_t(count) * 4 + namesBytes + size_t(count) * 2 + n.sortOrderName.size() + 1 + n.indexName.size() + 1;
  size_t headerSize = 0x800;
  while (headerSize < need) headerSize += 0x800;
  std::string h(headerSize, '\0');
  int sum = 0;
  for (int i = 0; i < count; ++i) sum += RawFieldLength(n.types[size_t(i)], n.sizes[size_t(i)]);
  // A record size given by the caller is written as it is, though ParseHeader accepts only the sum
  // of the fields, plus 6 for an index.
  uint16_t recordSize = n.recordSize ? n.recordSize : uint16_t(isIndex ? sum + 6 : sum);
  PutLe16(h, 0, recordSize);
  PutLe16(h, 2, uint32_t(headerSize));
  h[4] = char(n.fileType);
  h[5] = char(n.blockCode);
  h[0x15] = char(n.indexFieldNumber);
  PutLe16(h, 0x21, uint32_t(count));
  PutLe16(h, 0x23, uint32_t(n.keyFields));
  h[0x29] = char(n.sortOrderName == "intl" ? 0xB7 : 0);
  h[0x39] = char(VersionId(n.version));
  switch (n.fileType) {
    case kIndexedDb:
      PutLe16(h, 0x12, 12);
      break;
    case kPrimaryIndex:
      PutLe16(h, 0x12, 17);
      h[0x2C] = 102;
      break;
    default:
      break;
  }
  if (!isIndex) {
    h[0x2D] = 2;
    h[0x2E] = 1;
    h[0x3E] = 0x1f;
    h[0x3F] = 0x0f;
    h[0x56] = 0x20;
  }
  if (dataHeader) {
    PutLe32(h, 0x25, 0xFF00FF00u);
    PutLe16(h, 0x58, VersionWord(n.version));
    PutLe16(h, 0x5A, VersionWord(n.version));
    PutLe32(h, 0x5C, n.encryption);
    PutLe32(h, 0x60, TableCreationTime());
    PutLe16(h, 0x64, uint32_t(count + 1));
    PutLe16(h, 0x6A, n.codePage);
    if (n.fileType == kIndexedDb || n.fileType == kPlainDb) {
      h[0x6C] = 1;
      h[0x6D] = 1;
    }
  } else {
    PutLe32(h, 0x25, n.encryption);
  }
  size_t pos = base;
  for (int i = 0; i < count; ++i) {
    h[pos++] = char(n.types[size_t(i)]);
    h[pos++] = char(n.sizes[size_t(i)]);
  }
  pos += 4;  // tableNamePtr (an address in the engine's memory)
  if (!isIndex) pos += size_t(count) * 4;
  // Cut to one byte less than its room, so that a zero from the cleared buffer still ends it. The
  // names and texts below get their terminators the same way, by stepping one byte past each.
  std::memcpy(&h[pos], n.tableName.data(), std::min(n.tableName.size(), nameLen - 1));
  pos += nameLen;
  if (!isIndex) {
    for (auto& s : n.names) {
      std::memcpy(&h[pos], s.data(), s.size());
      pos += s.size() + 1;
    }
    for (int i = 0; i < count; ++i) {
      int num = n.fieldNumbers.empty() ? i + 1 : n.fieldNumbers[size_t(i)];
      PutLe16(h, pos, uint32_t(num));
      pos += 2;
    }
    std::memcpy(&h[pos], n.sortOrderName.data(), n.sortOrderName.size());
    pos += n.sortOrderName.size() + 1;
    std::memcpy(&h[pos], n.indexName.data(), n.indexName.size());
    pos += n.indexName.size() + 1;
  }
  // `pos` is now just past the last byte used. It is stored as an offset from the start of the
  // file and, in the second part, as one from 0x58: 0x1A0 gives 0x148 there.
  PutLe16(h, 0x51, uint32_t(pos));
  if (dataHeader) PutLe16(h, 0x66, uint32_t(pos - 0x58));
  return h;
}

namespace {

// An empty text counts as blank too. The integer, number and BCD encoders use this to store such a
// text as a blank instead of converting it.
bool TextBlank(const Value& v) {
  if (const std::string* chars = v.Chars()) {
    for (char c : *chars)
      if (c != ' ') return false;
    return true;
  }
  for (char c : v.AsText())
    if (c != ' ') return false;
  return true;
}

}  // namespace

// Reads 32 digits, one per half byte, from the 16 bytes after the first. The top bit of the first
// byte is clear for a negative value, whose digits are all flipped with 0x0F: -1.5 with one
// decimal ends in the half bytes E and A, which flip back to 1 and 5, and 15 / 10 gives 1.5. The
// digits gather in a double, so a long number keeps only the precision of a double.
Value DecodeBcd(const unsigned char* p, int decimals) {
  bool negative = !(p[0] & 0x80);
  unsigned flip = negative ? 0x0F : 0;
  double v = 0;
  for (int i = 2; i < 34; ++i) {
    unsigned nib = (i % 2) ? (p[i / 2] & 0x0f) : (p[i / 2] >> 4);
    v = v * 10 + double((nib ^ flip) & 0x0f);
  }
  v /= std::pow(10.0, decimals);
  return Value::Float(negative ? -v : v);
}

namespace {

void EncodeBcd(unsigned char* p, double v, int decimals) {
  bool negative = v < 0;
  if (negative) v = -v;
  char digits[64];
  // Rounds to the field's decimals. Only the digits are kept afterwards, so the decimal mark drops
  // out whatever the locale writes.
  std::snprintf(digits, sizeof digits, "%.*f", decimals, v);
  std::string all;
  for (char* c = digits; *c; ++c)
    if (*c >= '0' && *c <= '9') all += *c;
  // The 32 digits include the decimals, so 2 decimals leave 30 whole digits. A number too long for
  // `digits` is cut by snprintf but still has far more than 32 digits, so it is refused here as
  // well.
  if (all.size() > 32) throw EConvertError("Value does not fit the BCD field");
  all = std::string(32 - all.size(), '0') + all;
  std::memset(p, 0, 17);
  unsigned flip = negative ? 0x0F : 0;
  // The decimals go into the low bits, but DecodeBcd does not read them: it scales by the count
  // its caller passes.
  p[0] = static_cast<unsigned char>((negative ? 0x00 : 0x80) | (decimals & 0x3f));
  for (int i = 2; i < 34; ++i) {
    unsigned nib = (unsigned(all[size_t(i - 2)] - '0') ^ flip) & 0x0f;
    if (i % 2) p[i / 2] = static_cast<unsigned char>(p[i / 2] | nib);
    else p[i / 2] = static_cast<unsigned char>(p[i / 2] | (nib << 4));
  }
}

}  // namespace

// Any type other than 0x03 is read as 4 bytes. `value` is left alone for a blank. The sign bit is
// stored flipped, so 0 is held as 0x8000, 5 as 0x8005 and -1 as 0x7FFF, and none of them looks
// like a blank.
bool DecodeStoredInteger(uint8_t type, const unsigned char* p, int64_t& value) {
  // All zeros is a blank: one load tells it.
  if (type == 0x03) {
    const uint16_t raw = stored::Be16At(p);
    if (raw == 0) return false;
    value = stored::Stored16(raw);
    return true;
  }
  const uint32_t raw = stored::Be32At(p);
  if (raw == 0) return false;
  value = stored::Stored32(raw);
  return true;
}

bool DecodeStoredDouble(const unsigned char* p, double& value) {
  const uint64_t raw = stored::Be64At(p);
  // With the number transform undone, eight zero bytes would be a NaN with all bits set, so no
  // ordinary number is lost to the blank. Zero itself is stored with its top bit set.
  if (raw == 0) return false;
  value = stored::StoredDouble(raw);
  return true;
}

Value DecodeField(uint8_t type, const unsigned char* p, int len, int decimals) {
  Value v;
  DecodeFieldInto(type, p, len, decimals, v);
  return v;
}

void EncodeField(uint8_t type, const Value& v, unsigned char* p, int len, int decimals) {
  // The encoder leaves bytes untouched for a null and after a short text, so old contents would
  // otherwise show through.
  std::memset(p, 0, size_t(len));
  EncodeFieldOverZeros(type, v, p, len, decimals);
}

namespace {

// Returning without writing is how a blank is stored, which holds only while the bytes at `p` are
// zero. The range errors are thrown before anything is written, so a refused value leaves the
// field blank.
void EncodeOverZeros(uint8_t type, const Value& v, unsigned char* p, int len, int decimals) {
  if (v.IsNull()) return;
  switch (type) {
    case 0x01: case 0x18: {
      if (const std::string* chars = v.Chars()) {
        std::memcpy(p, chars->data(), std::min(chars->size(), size_t(len)));
        return;
      }
      std::string s = v.AsText();
      std::memcpy(p, s.data(), std::min(s.size(), size_t(len)));
      return;
    }
    case 0x02: {
      // Only an empty text is a blank here; one of spaces goes on to the date conversion.
      if (v.kind() == Value::Kind::Text && v.AsText().empty()) return;
      // The time of day is dropped and the day count moved to the Paradox one: 45292.75 becomes
      // 45292 + 693594 = 738886, which is 1 January 2024. The upper limit below is 31 December
      // 9999.
      double d = std::floor(v.AsDateTime()) + kDateDelta;
      if (d < 1 || d > 3652059) throw EConvertError("Invalid date");
      EncodeInt(p, 4, int64_t(d));
      return;
    }
    case 0x03: case 0x04: case 0x16: {
      if (v.kind() == Value::Kind::Text && TextBlank(v)) return;
      int64_t i = v.AsInteger();
      // The lowest value of each width is refused too: -32768 in 2 bytes would be stored as all
      // zeros and read back as a blank.
      int64_t lim = len == 2 ? 32767 : 2147483647;
      if (i > lim || i < -lim) throw EConvertError("Value " + std::to_string(i) + " is out of range of the field");
      EncodeInt(p, len, i);
      return;
    }
    case 0x05: case 0x06:
      if (v.kind() == Value::Kind::Text && TextBlank(v)) return;
      EncodeDouble(p, v.AsFloat());
      return;
    case 0x09:
      // False still sets the top bit, which tells it from a blank.
      p[0] = v.AsBoolean() ? 0x81 : 0x80;
      return;
    case 0x14: {
      double ms = std::round(v.AsDateTime() * 86400000.0);
      // Keeps only the time of day: 1.5 is 129600000 ms, and the remainder of 43200000 is noon. A
      // time that rounds up to a full day becomes midnight.
      EncodeInt(p, 4, int64_t(ms) % 86400000);
      return;
    }
    case 0x15:
      // Milliseconds on the Paradox day count, so the delta is added before scaling;
      // DecodeFieldInto divides first and then subtracts it.
      EncodeDouble(p, std::round((v.AsDateTime() + kDateDelta) * 86400000.0));
      return;
    case 0x17:
      if (v.kind() == Value::Kind::Text && TextBlank(v)) return;
      EncodeBcd(p, v.AsFloat(), decimals);
      return;
    default:
      return;
  }
}

// Whether a field just encoded over zeros at `p` from `v` reads back as `v`
// (EncodeFieldOverZeros).
bool EncodedReadsAs(uint8_t t, const unsigned char* p, int len, const Value& v) {
  // Nothing was written for a null, and zero bytes read as one.
  if (v.IsNull()) return true;
  switch (t) {
    case 0x01:
      return v.kind() == Value::Kind::Text && TextReadsAs(*v.Chars(), len);
    case 0x03:
      // The kind must be the one the field decodes to: the text "5" is stored properly in a Short,
      // yet gives false because it reads back as an integer.
      return v.kind() == Value::Kind::Integer && stored::Be16At(p) != 0;
    case 0x04: case 0x16:
      return v.kind() == Value::Kind::Integer && stored::Be32At(p) != 0;
    case 0x05: case 0x06:
      return v.kind() == Value::Kind::Float && stored::Be64At(p) != 0;
    default:
      // False here means not known, not that the bytes are wrong; dates, times, logicals, BCD and
      // Bytes values all end up here.
      return false;
  }
}

}  // namespace

bool EncodeAnyOverZeros(uint8_t type, const Value& v, unsigned char* p, int len, int decimals) {
  // Has to run before the check, which looks at the bytes it wrote. An EConvertError passes
  // straight to the caller.
  EncodeOverZeros(type, v, p, len, decimals);
  return EncodedReadsAs(type, p, len, v);
}

}  // namespace db::paradox
