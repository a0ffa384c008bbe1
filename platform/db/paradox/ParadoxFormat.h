#pragma once
// The Paradox file header (.DB, .PX, .Xnn, .Ynn), the field codecs of the
// data records, and the builders of new headers.
#include <cstdint>
#include <string>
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
// Writes `v` into `len` bytes at p (Alpha texts longer than the field are cut).
// EConvertError when the value does not fit the field type.
void EncodeField(uint8_t type, const Value& v, unsigned char* p, int len, int decimals);

// The number a Short (0x03), Long (0x04) or AutoInc (0x16) field holds, as
// DecodeField reads it; false when the field is blank.
bool DecodeStoredInteger(uint8_t type, const unsigned char* p, int64_t& value);
// The number a Money (0x05) or Number (0x06) field holds, as DecodeField
// reads it; false when the field is blank.
bool DecodeStoredDouble(const unsigned char* p, double& value);

constexpr double kDateDelta = 693594.0;  // Paradox day 1 = 1 January 0001

}  // namespace db::paradox
