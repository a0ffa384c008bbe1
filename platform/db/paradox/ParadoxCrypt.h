#pragma once
// Encryption of Paradox tables: the password's checksum stored in the header,
// and the scrambling of data blocks (per block number) and memo files.
#include <cstdint>
#include <string_view>

namespace db::paradox {

uint32_t PasswordChecksum(std::string_view password);
void EncryptDataBlock(unsigned char* block, uint32_t key, uint32_t blockSize, uint32_t blockNumber);
void DecryptDataBlock(unsigned char* block, uint32_t key, uint32_t blockSize, uint32_t blockNumber);
// Memo files are scrambled in 256-byte chunks from the start of the file.
void EncryptMemoChunks(unsigned char* data, uint32_t key, uint32_t size);
void DecryptMemoChunks(unsigned char* data, uint32_t key, uint32_t size);

}  // namespace db::paradox
