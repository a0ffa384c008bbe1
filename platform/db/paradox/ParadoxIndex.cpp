// Index files of Paradox tables: the primary index (.PX), and secondary
// indexes (.Xnn/.Ynn for one field, .XGn/.YGn for named and compound ones),
// each an index-ordered copy of the keys (.X) with a primary index over it (.Y).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <numeric>

#include "ParadoxCrypt.h"
#include "ParadoxTable.h"
#include "db/Errors.h"
#include "rtl/CodePage.h"
#include "rtl/DirectoryNames.h"
#include "rtl/Files.h"
#include "rtl/FolderNames.h"
#include "rtl/Text.h"

namespace fs = std::filesystem;

namespace db::paradox {

using detail::Le16;
using detail::Le32;
using detail::PutLe16;
using detail::PutLe32;

namespace {

// Stores the low 16 bits of v high byte first with the top bit flipped, so 5 becomes the bytes 80
// 05 and 0 becomes 80 00. Higher bits are dropped without notice, so a value that must survive has
// to be checked before it gets here.
void PutShortBe(std::string& s, size_t at, uint32_t v) {
  uint16_t u = uint16_t((v & 0xffff) ^ 0x8000);
  s[at] = char(u >> 8);
  s[at + 1] = char(u & 0xff);
}

// Overwrites the counts in an existing header. The block count goes to several fields that must
// agree, and the field at 0x0E is 1 when there are blocks and 0 for an empty file. The header must
// already reach past 0x4E.
void PatchCounts(std::string& h, uint32_t records, uint16_t blocks) {
  PutLe32(h, 6, records);
  PutLe16(h, 0x0A, blocks);
  PutLe16(h, 0x0C, blocks);
  PutLe16(h, 0x0E, blocks ? 1 : 0);
  PutLe16(h, 0x10, blocks);
  PutLe16(h, 0x3A, blocks);
  PutLe16(h, 0x4D, 0);
}

}  // namespace

// Lays out the zero-based block b as a full block image, numbered b + 1 in its links and for
// encryption. With blocks of 2048 bytes and records of 20, per is 2042 / 20 = 102; 250 records
// need 3 blocks, and b = 2 takes the 46 records from 204 on. The caller must keep b below the
// block count, or the subtraction in count wraps.
std::string LayBlock(const std::vector<std::string>& records, size_t recSize, uint32_t blockSize, uint32_t key, size_t b) {
  size_t per = (blockSize - 6) / recSize;
  size_t nblocks = (records.size() + per - 1) / per;
  size_t first = b * per, count = std::min(per, records.size() - first);
  std::string blk(blockSize, '\0');
  // The six-byte block head: next block, previous block, and the offset of the last record from
  // the first. Zero ends the chain at either side. 46 records of 20 bytes give 45 * 20 = 900, so
  // one record gives 0.
  PutLe16(blk, 0, b + 1 < nblocks ? uint32_t(b + 2) : 0);
  PutLe16(blk, 2, b > 0 ? uint32_t(b) : 0);
  PutLe16(blk, 4, uint32_t(int(count * recSize) - int(recSize)) & 0xffff);
  for (size_t r = 0; r < count; ++r) std::memcpy(&blk[6 + r * recSize], records[first + r].data(), recSize);
  // Encryption comes last because it covers the links and records just written, and it takes the
  // block number, so a block cannot be moved to another place without being encrypted again.
  if (key) EncryptDataBlock(reinterpret_cast<unsigned char*>(blk.data()), key, blockSize, uint32_t(b + 1));
  return blk;
}

void PatchBlockFileCounts(std::string& header, uint32_t records, uint16_t blocks) { PatchCounts(header, records, blocks); }

namespace {

// Lays out records in consecutive blocks 1..n, chained in order.
std::string LayBlocks(const std::vector<std::string>& records, size_t recSize, uint32_t blockSize, uint32_t key,
                      std::vector<BlockRun>* runs, int keyLength) {
  // Must be the same arithmetic as in LayBlock, or the runs would name other first records than
  // the blocks hold.
  size_t per = (blockSize - 6) / recSize;
  size_t nblocks = (records.size() + per - 1) / per;
  std::string out;
  out.reserve(nblocks * blockSize);
  for (size_t b = 0; b < nblocks; ++b) {
    size_t first = b * per, count = std::min(per, records.size() - first);
    // A run records what the index above needs to know of this block: its first key, its number
    // from 1 and its number of records. The key is the leading keyLength bytes of the record; the
    // rest of the record is left out.
    if (runs) runs->push_back({records[first].substr(0, size_t(keyLength)), uint16_t(b + 1), uint16_t(count)});
    out += LayBlock(records, recSize, blockSize, key, b);
  }
  return out;
}

}  // namespace

// Writes header and blocks as one new file and returns the runs from which the index over it is
// built. Record size and block size come from the header itself, at offset 0 and as kilobytes in
// byte 5, so the records must have exactly that size. The header is a copy: the caller's own does
// not get the new counts.
std::vector<BlockRun> WriteBlockFile(const std::string& native, std::string header, const std::vector<std::string>& records,
                                     int keyLength, uint32_t key, const std::string& shown) {
  size_t recSize = Le16(header, 0);
  uint32_t blockSize = uint32_t(uint8_t(header[5])) * 0x400;
  std::vector<BlockRun> runs;
  std::string body = LayBlocks(records, recSize, blockSize, key, &runs, keyLength);
  // The blocks of an .Xnn are pointed to by its .Ynn.
  if (runs.size() > kMaxIndexedBlock) throw EDatabaseError("Index is full.\nTable: " + shown);
  // Comes after the limit check, since the block count is narrowed to 16 bits here. Nothing has
  // been written if the check throws.
  PatchCounts(header, uint32_t(records.size()), uint16_t(runs.size()));
  if (!detail::WriteWhole(native, header + body)) throw EDatabaseError("Cannot write index file.\nTable: " + shown);
  return runs;
}

void WriteIndexFile(const std::string& native, const NewHeader& layout, const std::vector<BlockRun>& blocks,
                    int keyLength, uint32_t key, const std::string& shown) {
  if (!detail::WriteWhole(native, BuildIndexFile(layout, blocks, keyLength, key, shown)))
    throw EDatabaseError("Cannot write index file.\nTable: " + shown);
}

std::string BuildIndexFile(const NewHeader& layout, const std::vector<BlockRun>& blocks, int keyLength, uint32_t key,
                           const std::string& shown) {
  std::vector<IndexEntry> leaves;
  leaves.reserve(blocks.size());
  // The entries point into the keys held by blocks instead of copying them, so blocks must stay
  // unchanged until the build returns.
  for (const auto& b : blocks) leaves.push_back({b.firstKey.data(), b.firstKey.size(), b.number, b.count});
  return BuildIndexFile(layout, leaves, keyLength, key, shown);
}

// Builds the whole index file in memory as a tree of levels. With a key of 14 bytes an entry takes
// 20, so a 2048-byte block holds 102; 250 leaves then give a bottom level of 250 entries in 3
// blocks and a root level of 3 entries in 1 block. No leaves give a header without blocks.
std::string BuildIndexFile(const NewHeader& layout, const std::vector<IndexEntry>& leaves, int keyLength, uint32_t key,
                           const std::string& shown) {
  NewHeader n = layout;
  n.encryption = key;
  std::string header = BuildHeader(n);
  // An entry is the key followed by three 16-bit values: the block it points to, the rows below
  // it, and zero.
  size_t recSize = size_t(keyLength) + 6;
  PutLe16(header, 0, uint32_t(recSize));
  uint32_t blockSize = uint32_t(n.blockCode) * 0x400;
  size_t per = (blockSize - 6) / recSize;

  // Levels from the bottom: entry = (first key, block it points to, rows
  // below). Block numbers are 16 bits with the top bit flipped; this table's
  // own blocks stay below kMaxIndexedBlock, so readers taking them as signed agree.
  std::vector<std::vector<IndexEntry>> levels{leaves};
  while (levels.back().size() > per) {
    // low refers into levels, so the push that may move the vectors has to wait until up is
    // complete.
    const auto& low = levels.back();
    std::vector<IndexEntry> up;
    up.reserve((low.size() + per - 1) / per);
    for (size_t i = 0; i < low.size(); i += per) {
      uint32_t sum = 0;
      for (size_t j = i; j < std::min(low.size(), i + per); ++j) sum += low[j].count;
      // The target stays 0 for now: the number of the block below is known only after the blocks
      // of all levels are counted.
      up.push_back({low[i].key, low[i].keySize, 0, sum});
    }
    levels.push_back(std::move(up));
  }
  // Block numbers: the root first, then each lower level.
  std::vector<uint32_t> firstBlock(levels.size());
  uint32_t next = 1;
  // In the example the root level gets block 1 and the bottom level blocks 2 to 4, leaving next at
  // 5. The bottom level thus lies at the end of the file, which is what lets PatchIndexLeaves
  // append to it without moving anything.
  for (size_t l = levels.size(); l-- > 0;) {
    firstBlock[l] = next;
    next += uint32_t((levels[l].size() + per - 1) / per);
  }
  for (size_t l = 1; l < levels.size(); ++l)
    for (size_t i = 0; i < levels[l].size(); ++i) levels[l][i].target = firstBlock[l - 1] + uint32_t(i);
  // Each level starts a new block.
  const uint32_t blockCount = next - 1;
  // Checked before the buffer grows and before block numbers are written, as those are stored in
  // 16 bits.
  if (blockCount > kMaxIndexedBlock) throw EDatabaseError("Index is full.\nTable: " + shown);
  std::string out = header;
  const size_t headerSize = out.size();
  // The zero fill also pads keys shorter than keyLength and the unused end of each block.
  out.resize(headerSize + size_t(blockCount) * blockSize, '\0');
  size_t records = 0;
  for (size_t l = levels.size(); l-- > 0;) {
    const auto& level = levels[l];
    // The record count in the header covers the entries of all levels, 253 for the 250 leaves
    // above. PatchIndexLeaves relies on this sum to recognise the layout.
    records += level.size();
    size_t nb = (level.size() + per - 1) / per;
    for (size_t b = 0; b < nb; ++b) {
      uint32_t number = firstBlock[l] + uint32_t(b);
      size_t at = headerSize + size_t(number - 1) * blockSize;
      size_t first = b * per, c = std::min(per, level.size() - first);
      // The links run through the blocks of all levels in number order, so the last block of one
      // level points on to the first of the level below.
      PutLe16(out, at, number < blockCount ? number + 1 : 0);
      PutLe16(out, at + 2, number > 1 ? number - 1 : 0);
      PutLe16(out, at + 4, uint32_t(int(c * recSize) - int(recSize)) & 0xffff);
      for (size_t r = 0; r < c; ++r) {
        const IndexEntry& e = level[first + r];
        size_t rec = at + 6 + r * recSize;
        std::memcpy(&out[rec], e.key, std::min(e.keySize, size_t(keyLength)));
        PutShortBe(out, rec + size_t(keyLength), e.target);
        // Only the low 16 bits of a row count are kept, so sums in the upper levels are counted
        // modulo 65536.
        PutShortBe(out, rec + size_t(keyLength) + 2, e.count);
        PutShortBe(out, rec + size_t(keyLength) + 4, 0);
      }
      // After the entries and the block head are in place, with the block's own number.
      if (key) EncryptDataBlock(reinterpret_cast<unsigned char*>(&out[at]), key, blockSize, number);
    }
  }
  PatchCounts(out, uint32_t(records), uint16_t(blockCount));
  // The root is block 1 and the next byte holds the number of levels; both are 0 when there is
  // nothing to index.
  PutLe16(out, 0x1E, blockCount ? 1 : 0);
  out[0x20] = char(blockCount ? levels.size() : 0);
  return out;
}

// Brings an image from BuildIndexFile up to date without building it again: given leaves get new
// keys and counts, and leaves may be added at the end. The entries are read and written as plain
// bytes, so the image must have been built with key 0. Each false return comes before the first
// change, leaving built and changedBlocks as they were, so the caller can build afresh. The
// offsets of touched blocks are added to changedBlocks; the header is not among them, though it
// changes when leaves are added. The first keys must not point into built.
bool PatchIndexLeaves(std::string& built, size_t builtLeafCount, size_t leafCount, const std::vector<IndexLeaf>& leaves,
                      int keyLength, std::vector<size_t>& changedBlocks) {
  // Fewer leaves than before, or an image without leaves, cannot be patched in place.
  if (built.size() < 6 || builtLeafCount == 0 || leafCount < builtLeafCount) return false;
  const size_t headerSize = Le16(built, 2);
  const uint32_t blockSize = uint32_t(uint8_t(built[5])) * 0x400;
  const size_t recSize = size_t(keyLength) + 6;
  // Makes per at least 1, which the divisions below need.
  if (blockSize <= 6 + recSize || headerSize > built.size()) return false;
  const size_t per = (blockSize - 6) / recSize;
  // The entries of every level, from the bottom, and the first block of each
  // (the root first), as BuildIndexFile lays them out.
  auto levelSizes = [per](size_t bottom) {
    std::vector<size_t> sizes{bottom};
    while (sizes.back() > per) sizes.push_back((sizes.back() + per - 1) / per);
    return sizes;
  };
  // With 102 entries to a block, growing from 300 to 310 leaves is accepted: the bottom goes from
  // 3 to 4 blocks and the root level from 3 to 4 entries in its one block. Growing from 102 to 103
  // is refused, as it needs a new root.
  auto blocksFor = [per](size_t entries) { return (entries + per - 1) / per; };
  const std::vector<size_t> was = levelSizes(builtLeafCount);
  const std::vector<size_t> sizes = levelSizes(leafCount);
  // Blocks appended at the end of the table add bottom entries; the levels
  // above must keep their blocks, so that every level stays where it is and
  // only the bottom one (the last in the file) grows.
  if (was.size() != sizes.size()) return false;
  for (size_t l = 1; l < sizes.size(); ++l)
    if (blocksFor(was[l]) != blocksFor(sizes[l])) return false;
  std::vector<size_t> first(sizes.size());
  size_t next = 0;
  // These positions count from 0, one less than the block numbers stored in the file. At the end
  // next is the number of blocks the image holds now.
  for (size_t l = sizes.size(); l-- > 0;) {
    first[l] = next;
    next += blocksFor(was[l]);
  }
  // The image must have exactly the size and the entry count that builtLeafCount leads to;
  // otherwise the offsets worked out below would hit the wrong bytes.
  if (headerSize + next * blockSize != built.size() || Le32(built, 6) != std::accumulate(was.begin(), was.end(), size_t(0)))
    return false;
  // Every appended block is among the leaves given.
  std::vector<const IndexLeaf*> added(leafCount - builtLeafCount, nullptr);
  // An appended leaf is filed by its position, so the leaves may come in any order. A null left
  // over means a new entry nobody described.
  for (const IndexLeaf& leaf : leaves) {
    if (leaf.position >= leafCount) return false;
    if (leaf.position >= builtLeafCount) added[leaf.position - builtLeafCount] = &leaf;
  }
  if (std::find(added.begin(), added.end(), nullptr) != added.end()) return false;
  auto blockOf = [&](size_t l, size_t j) { return headerSize + (first[l] + j / per) * blockSize; };
  auto entryOf = [&](size_t l, size_t j) { return blockOf(l, j) + 6 + (j % per) * recSize; };
  // Undoes PutShortBe: joins the two bytes and flips the top bit back.
  auto countAt = [&](size_t at) {
    return uint32_t(((uint32_t(uint8_t(built[at])) << 8) | uint8_t(built[at + 1])) ^ 0x8000);
  };
  const size_t countAtKey = size_t(keyLength) + 2;
  const size_t before = changedBlocks.size();
  for (const IndexLeaf& leaf : leaves) {
    // Appended leaves have no entry yet; they are written after the image has grown.
    if (leaf.position >= builtLeafCount) continue;
    size_t j = leaf.position;
    size_t at = entryOf(0, j);
    // The difference is taken modulo 65536 like the stored counts. Going from 10 rows to 7 gives
    // 0xFFFD, and adding that to a parent count of 200 gives 197.
    uint32_t delta = (uint32_t(leaf.count) - countAt(at + countAtKey)) & 0xffff;
    bool keyChanged = std::memcmp(built.data() + at, leaf.firstKey, size_t(keyLength)) != 0;
    // Up from the bottom: the counts above take the change, and an entry
    // that leads its block passes its first key up.
    for (size_t l = 0; delta != 0 || keyChanged; ++l) {
      if (keyChanged) std::memcpy(built.data() + at, leaf.firstKey, size_t(keyLength));
      if (delta != 0) PutShortBe(built, at + countAtKey, countAt(at + countAtKey) + delta);
      changedBlocks.push_back(blockOf(l, j));
      // The root level has no entry above it to adjust.
      if (l + 1 == sizes.size()) break;
      // Tested with the child's j, before the division turns it into the parent's. With per 102,
      // entry 204 leads its block, so its key goes to entry 2 above; that one does not lead its
      // own block, so the key goes no further.
      keyChanged = keyChanged && j % per == 0;
      j /= per;
      at = entryOf(l + 1, j);
    }
  }
  if (leafCount > builtLeafCount) {
    // Only the bottom level grows: for 300 to 310 leaves the old total of 4 blocks becomes 4 - 3 +
    // 4 = 5.
    const size_t blockCount = next - blocksFor(was[0]) + blocksFor(sizes[0]);
    // The buffer may move here. The helpers above work out offsets each time and hold no pointers,
    // so they remain usable.
    built.resize(headerSize + blockCount * blockSize, '\0');
    // The appended blocks' entries at the bottom, then at each level above
    // the entries over the blocks that took new entries: each the first key
    // and the rows of the entries below it, as a new build gives them.
    for (size_t j = builtLeafCount; j < leafCount; ++j) {
      const IndexLeaf& leaf = *added[j - builtLeafCount];
      const size_t at = entryOf(0, j);
      std::memcpy(built.data() + at, leaf.firstKey, size_t(keyLength));
      PutShortBe(built, at + size_t(keyLength), leaf.number);
      PutShortBe(built, at + countAtKey, leaf.count);
      PutShortBe(built, at + size_t(keyLength) + 4, 0);
    }
    size_t from = builtLeafCount;  // the first entry of the level that changed
    // Runs from the bottom up because each level's keys and row sums are read from the finished
    // entries of the level below.
    for (size_t l = 0; l < sizes.size(); ++l) {
      if (l > 0) {
        // From 300 leaves, from becomes 2 on the level above. Entry 2 is redone because its block
        // took entries 300 to 305, and entry 3 is new and covers 306 to 309.
        from /= per;
        for (size_t j = from; j < sizes[l]; ++j) {
          const size_t at = entryOf(l, j);
          const size_t low = j * per, high = std::min(sizes[l - 1], low + per);
          uint32_t rows = 0;
          for (size_t k = low; k < high; ++k) rows += countAt(entryOf(l - 1, k) + countAtKey);
          std::memcpy(built.data() + at, built.data() + entryOf(l - 1, low), size_t(keyLength));
          // Turns the zero-based position of the child block into its number in the file. With the
          // root alone in block 1, entry 2 points to 1 + 2 + 1 = block 4.
          PutShortBe(built, at + size_t(keyLength), uint32_t(first[l - 1] + j + 1));
          PutShortBe(built, at + countAtKey, rows);
          PutShortBe(built, at + size_t(keyLength) + 4, 0);
        }
      }
      // The links and entry counts of the level's blocks from the one that
      // changed first; at the bottom from the last block written before at
      // the latest, whose next block is now an appended one.
      size_t b = from / per;
      // Needed when the old last block was exactly full: 306 leaves at 102 to a block give b = 3,
      // a new block, while block 2 still says that nothing follows it.
      if (l == 0) b = std::min(b, blocksFor(was[0]) - 1);
      for (; b < blocksFor(sizes[l]); ++b) {
        const size_t number = first[l] + b + 1;
        const size_t at = headerSize + (number - 1) * blockSize;
        const size_t entries = std::min(per, sizes[l] - b * per);
        PutLe16(built, at, number < blockCount ? uint32_t(number + 1) : 0);
        PutLe16(built, at + 2, number > 1 ? uint32_t(number - 1) : 0);
        PutLe16(built, at + 4, uint32_t(int(entries * recSize) - int(recSize)) & 0xffff);
        changedBlocks.push_back(at);
      }
    }
    // The root block and the number of levels need no change, since the level checks above refuse
    // anything that would alter them.
    PatchCounts(built, uint32_t(std::accumulate(sizes.begin(), sizes.end(), size_t(0))), uint16_t(blockCount));
  }
  // Sorts and removes duplicates only among this call's offsets, leaving those the caller had
  // before. Leaves in the same block or under the same parents report it several times.
  std::sort(changedBlocks.begin() + std::ptrdiff_t(before), changedBlocks.end());
  changedBlocks.erase(std::unique(changedBlocks.begin() + std::ptrdiff_t(before), changedBlocks.end()), changedBlocks.end());
  return true;
}

// Makes the file equal to bytes, writing as little as it can. onDisk is the caller's record of
// what the file holds: empty means unknown and forces a whole write. It is cleared before writing
// and set again only on success, so after an exception the next call does not compare against a
// file that may be half written.
void SyncIndexFile(const std::string& native, std::string bytes, std::string& onDisk, detail::InPlaceFile& out,
                   const std::string& shown) {
  if (onDisk == bytes) return;
  std::string known = std::move(onDisk);
  onDisk.clear();  // unknown until this write is done
  // Accepts an image only if it is a header followed by whole blocks, so that the comparison below
  // cannot run past its end.
  auto layoutOf = [](const std::string& b, size_t& headerSize, uint32_t& blockSize) {
    if (b.size() < 6) return false;
    headerSize = Le16(b, 2);
    blockSize = uint32_t(uint8_t(b[5])) * 0x400;
    return blockSize > 0 && headerSize <= b.size() && (b.size() - headerSize) % blockSize == 0;
  };
  size_t headerSize = 0, knownHeader = 0;
  uint32_t blockSize = 0, knownBlock = 0;
  if (!known.empty() && layoutOf(bytes, headerSize, blockSize) && layoutOf(known, knownHeader, knownBlock) &&
      headerSize == knownHeader && blockSize == knownBlock) {
    // Blocks that differ or are new, the header last (its counts describe the
    // blocks written before it), then the file is cut to its new size.
    detail::WriteParts parts;
    // The parts are views into bytes, so bytes may be moved from only after the write has
    // returned.
    std::string_view now(bytes);
    for (size_t at = headerSize; at < bytes.size(); at += blockSize)
      if (at + blockSize > known.size() || std::memcmp(known.data() + at, bytes.data() + at, blockSize) != 0)
        parts.emplace_back(at, now.substr(at, blockSize));
    if (std::memcmp(known.data(), bytes.data(), headerSize) != 0) parts.emplace_back(0, now.substr(0, headerSize));
    // A failed write in place is not an error yet: the whole file is written below instead, after
    // the open handle is closed.
    if (out.Write(native, known.size(), parts, bytes.size())) {
      onDisk = std::move(bytes);
      return;
    }
  }
  out.Close();
  if (!detail::WriteWhole(native, bytes)) throw EDatabaseError("Cannot write index file.\nTable: " + shown);
  onDisk = std::move(bytes);
}

std::string ParadoxTable::SecondaryBase() const {
  fs::path p(native_);
  return (p.parent_path() / p.stem()).string();
}

// Finds the secondary index files beside the table and reads their definitions from the headers
// alone. The records are not loaded here; BuildSecondary makes them from the rows, or
// SecondaryFilesCurrent takes them from the file. A file that cannot be read, or does not fit this
// table, is passed over.
void ParadoxTable::LoadSecondaryDefs() {
  fs::path p(native_);
  std::string stem = rtl::AnsiUpperCase(rtl::Utf8ToCp1250(p.stem().string()));
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::vector<fs::path> found;
  std::string room;
  bool whole = true;
  // Four more characters than the stem means a dot and three others, as in .X05 or .XG0, so longer
  // extensions with the same beginning are left out. Length is compared in the code page, where
  // the stem was converted too.
  for (const std::string& name : rtl::EntriesStartingWith(folder.string(), stem + ".X", &whole))
    if (rtl::EntryNameCp1250(name, room).size() == stem.size() + 4) found.push_back(folder / name);
  if (!whole) {
    // A folder of more entries than a listing reads: the index files are
    // looked for by the names they are written under.
    const std::string base = p.stem().string();
    // The case of the table's own extension decides the case of the names tried.
    const bool lower = !p.extension().string().empty() && std::islower(static_cast<unsigned char>(p.extension().string().back()));
    const char* digits = "0123456789ABCDEF";
    std::vector<std::string> exts;
    for (int n = 1; n < 256; ++n) exts.push_back(std::string(".X") + digits[n / 16] + digits[n % 16]);
    for (int n = 0; n < 36; ++n) exts.push_back(std::string(".XG") + "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n]);
    for (std::string ext : exts) {
      if (lower) ext = rtl::AnsiLowerCase(ext);
      const fs::path x = folder / (base + ext);
      std::error_code ec;
      // The partial listing may already have found some of these names, and an index must not be
      // loaded twice.
      if (fs::is_regular_file(x, ec) && std::find(found.begin(), found.end(), x) == found.end()) found.push_back(x);
    }
  }
  // Gives the indexes a fixed order that does not depend on how the folder lists them.
  std::sort(found.begin(), found.end());
  // Only the header of each index is read: its size is a 16-bit field.
  constexpr size_t kMostHeader = 0x10000;
  for (const auto& x : found) {
    std::string bytes;
    if (!detail::ReadStart(x.string(), kMostHeader, bytes)) continue;
    Header xh;
    try {
      xh = ParseHeader(bytes, x.string());
    } catch (const ECorruptFile&) {
      continue;  // a damaged index is rebuilt from its definition when one can be read; this one cannot
    }
    if (xh.fileType != kSecondaryX && xh.fileType != kSecondaryXInc && xh.fileType != kSecondaryXG &&
        xh.fileType != kSecondaryXGInc)
      continue;
    // A record holds the index fields, then the table's primary key, then the block hint. Five
    // fields in a file over a table with two key fields leave 5 - 2 - 1 = 2 index fields.
    int m = int(xh.types.size()) - keyFieldCount_ - 1;
    if (m < 1 || int(xh.fieldNumbers.size()) < m) continue;
    Secondary s;
    bool ok = true;
    for (int i = 0; i < m; ++i) {
      // Field numbers in the file count from 1, those in the definition from 0. A number the table
      // does not have means the index belongs to another structure.
      int f = xh.fieldNumbers[size_t(i)] - 1;
      if (f < 0 || f >= FieldCount()) ok = false;
      else s.def.fields.push_back(f);
    }
    if (!ok) continue;
    bool grouped = rtl::UpperCase(x.extension().string()).rfind(".XG", 0) == 0;
    // A one-field index carries no name of its own and goes by its field; a grouped one falls back
    // to its first field when the header has no name.
    s.def.name = grouped && !xh.indexName.empty() ? xh.indexName : fields_[size_t(s.def.fields[0])].name;
    s.def.descending = uint8_t(xh.raw[0x55]) == 0x11;
    s.xNative = x.string();
    std::string ext = x.extension().string();
    ext[1] = ext[1] == 'x' ? 'y' : 'Y';
    s.yNative = detail::CompanionPath(native_, rtl::UpperCase(ext));
    // Kept so that SecondaryHeader can write the same header back, and the record count so that
    // SecondaryFilesCurrent can compare it with the rows.
    s.xHeader = xh.raw;
    s.xRecords = xh.numRecords;
    std::string ybytes;
    // A missing or damaged .Ynn does not drop the index: the .Xnn alone defines it, and yHeader is
    // then not filled in.
    if (detail::ReadStart(s.yNative, kMostHeader, ybytes) && ybytes.size() >= 0x58) {
      try {
        s.yHeader = ParseHeader(ybytes, s.yNative).raw;
      } catch (const ECorruptFile&) {
      }
    }
    indexes_.push_back(s.def);
    secondary_.push_back(std::move(s));
  }
}

// Describes the index file as a table of its own: index fields, primary key fields, then a
// two-byte Hint for the block of the row. s.recSize must be set first, as it decides whether the
// header read from the file can be used again. The counts in the result may be old; callers patch
// them.
std::string ParadoxTable::SecondaryHeader(const Secondary& s) const {
  const auto& f = s.def.fields;
  int m = int(f.size());
  NewHeader xl;
  bool grouped = s.xNative.size() >= 3 && rtl::UpperCase(fs::path(s.xNative).extension().string()).rfind(".XG", 0) == 0;
  xl.fileType = grouped ? kSecondaryXG : kSecondaryX;
  // Table versions from 0x0C give 7, 0x0A and 0x0B give 5, 5 to 9 give 4, and anything lower gives
  // 3. SecondaryIndexBytes uses the same steps, so change both together.
  xl.version = h_.versionId >= 0x0C ? 7 : (h_.versionId >= 0x0A ? 5 : (h_.versionId >= 5 ? 4 : 3));
  xl.blockCode = h_.blockCode;
  xl.codePage = h_.codePage ? h_.codePage : 1250;
  xl.sortOrderName = h_.sortOrderName.empty() ? "ascii" : h_.sortOrderName;
  xl.tableName = StoredTableName();
  xl.indexName = grouped ? s.def.name : std::string();
  xl.indexFieldNumber = grouped ? 0 : uint8_t(f[0] + 1);
  // All fields except the Hint form the key of the index file.
  xl.keyFields = m + keyFieldCount_;
  auto addField = [&](int i, const std::string& name, int number) {
    xl.types.push_back(h_.types[size_t(i)]);
    xl.sizes.push_back(h_.sizes[size_t(i)]);
    xl.names.push_back(name);
    xl.fieldNumbers.push_back(number);
  };
  for (int k = 0; k < m; ++k) addField(f[size_t(k)], m == 1 && !grouped ? "Sec Key" : fields_[size_t(f[size_t(k)])].name, f[size_t(k)] + 1);
  for (int k = 0; k < keyFieldCount_; ++k) addField(k, fields_[size_t(k)].name, k + 1);
  xl.types.push_back(0x03);
  xl.sizes.push_back(2);
  xl.names.push_back("Hint");
  xl.fieldNumbers.push_back(0);
  xl.encryption = key_;
  // An existing file keeps its header while it still fits the table.
  if (!s.xHeader.empty() && Le16(s.xHeader, 0) == s.recSize) return s.xHeader;
  return BuildHeader(xl);
}

// Puts together an index record from a table row, copying the field bytes as stored. An index over
// a 10-byte field with a 4-byte primary key has 16-byte records with the hint at offset 14.
// s.recSize must have been set by BuildSecondary or SecondaryFilesCurrent.
std::string ParadoxTable::SecondaryRecord(const Secondary& s, const unsigned char* rec, uint16_t block) const {
  std::string r(s.recSize, '\0');
  size_t at = 0;
  for (int k : s.def.fields) {
    std::memcpy(&r[at], rec + offsets_[size_t(k)], size_t(lengths_[size_t(k)]));
    at += size_t(lengths_[size_t(k)]);
  }
  // The primary key is made of the table's first fields, so its bytes are simply the start of the
  // row.
  std::memcpy(&r[at], rec, size_t(keyLength_));
  at += size_t(keyLength_);
  PutShortBe(r, at, block);
  return r;
}

// Index fields as the table orders their values (descending when the index
// is), then the primary key: one place for every row.
int ParadoxTable::CompareSecondary(const Secondary& s, const std::string& a, const std::string& b) const {
  const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
  const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
  const auto& f = s.def.fields;
  for (size_t k = 0; k < f.size(); ++k) {
    int field = f[k];
    uint8_t t = h_.types[size_t(field)];
    int off = s.fieldOffsets[k], len = lengths_[size_t(field)];
    int c;
    if (t >= 0x0C && t <= 0x10) {  // blobs: the leader bytes
      c = std::memcmp(pa + off, pb + off, size_t(len));
      c = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else {
      int dec = fields_[size_t(field)].decimals;
      c = CompareField(field, DecodeField(t, pa + off, len, dec), DecodeField(t, pb + off, len, dec), s.def.caseInsensitive);
    }
    // Descending order turns round only the index fields; rows with equal values still follow the
    // primary key upwards.
    if (c) return s.def.descending ? -c : c;
  }
  // The comparison stops before the two hint bytes. A row can therefore be found without knowing
  // the block it was indexed under.
  size_t pk = s.recSize - 2 - size_t(keyLength_);
  return CompareKeyRaw(pa + pk, pb + pk);
}

// Binary search for the first record not below xrec. That is both where a new record goes and
// where an existing one must be; the result may be the end, so callers check it before reading.
size_t ParadoxTable::FindSecondary(const Secondary& s, const std::string& xrec) const {
  auto it = std::lower_bound(s.recs.begin(), s.recs.end(), xrec,
                             [&](const std::string& a, const std::string& b) { return CompareSecondary(s, a, b) < 0; });
  return size_t(it - s.recs.begin());
}

// Makes the index from all rows of the table and sorts it in memory. Fields of 10 and 4 bytes get
// offsets 0 and 10, and with a 4-byte primary key keyLength is 18 and recSize 20. The offsets must
// be ready before the sort, because CompareSecondary reads them.
void ParadoxTable::BuildSecondary(Secondary& s) {
  s.fieldOffsets.clear();
  int at = 0;
  for (int k : s.def.fields) {
    s.fieldOffsets.push_back(at);
    at += lengths_[size_t(k)];
  }
  s.keyLength = at + keyLength_;
  s.recSize = size_t(s.keyLength) + 2;
  s.recs.clear();
  s.recs.reserve(size_t(total_));
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const unsigned char* rows = BlockRows(b);
    for (size_t r = 0; r < Rows(blocks_[b]); ++r)
      s.recs.push_back(SecondaryRecord(s, rows + r * size_t(recSize_), blocks_[b].number));
  }
  std::sort(s.recs.begin(), s.recs.end(), [&](const std::string& a, const std::string& b) { return CompareSecondary(s, a, b) < 0; });
  s.built = true;
  // Everything counts as changed, from the first record on.
  s.dirtyFrom = 0;
}

// Indexes without a file name are left unbuilt, and the row updates below then pass over them.
void ParadoxTable::EnsureSecondaries() {
  for (auto& s : secondary_)
    if (!s.built && !s.xNative.empty()) BuildSecondary(s);
}

// Adds a new row to each built index at its sorted place. An unbuilt index is skipped, as building
// it later reads all the rows anyway.
void ParadoxTable::SecondaryInsert(const unsigned char* rec, uint16_t block) {
  for (auto& s : secondary_) {
    if (!s.built) continue;
    std::string x = SecondaryRecord(s, rec, block);
    size_t at = FindSecondary(s, x);
    s.recs.insert(s.recs.begin() + std::ptrdiff_t(at), std::move(x));
    // Every later record moves by one, so the blocks from this position to the end must be written
    // again. The lowest position since the last write is the one that counts.
    s.dirtyFrom = std::min(s.dirtyFrom, at);
  }
}

// Takes a row out of each built index. rec must hold the values the row was indexed with, since
// they are what the search goes by.
void ParadoxTable::SecondaryRemove(const unsigned char* rec) {
  for (auto& s : secondary_) {
    if (!s.built) continue;
    // The block is not known here and need not be: 0 stands in for a hint that the comparison
    // ignores.
    std::string x = SecondaryRecord(s, rec, 0);
    size_t at = FindSecondary(s, x);
    if (at < s.recs.size() && CompareSecondary(s, s.recs[at], x) == 0) {
      s.recs.erase(s.recs.begin() + std::ptrdiff_t(at));
      s.dirtyFrom = std::min(s.dirtyFrom, at);
    } else {
      s.built = false;  // not where it belongs: built afresh from the rows
    }
  }
}

// Records that a row now lies in another table block. Values and key are unchanged, so the record
// can be replaced where it stands without disturbing the order.
void ParadoxTable::SecondaryRehint(const unsigned char* rec, uint16_t block) {
  for (auto& s : secondary_) {
    if (!s.built) continue;
    std::string x = SecondaryRecord(s, rec, block);
    size_t at = FindSecondary(s, x);
    if (at < s.recs.size() && CompareSecondary(s, s.recs[at], x) == 0) {
      // Compares all bytes, hint included, so a row that kept its block does not mark the index as
      // changed.
      if (s.recs[at] != x) {
        s.recs[at] = std::move(x);
        s.dirtyFrom = std::min(s.dirtyFrom, at);
      }
    } else {
      s.built = false;
    }
  }
}

// Writes each file-backed index that has changed: the sorted records to the .Xnn, then the index
// over its blocks to the .Ynn. The .Xnn is patched in place while its number of blocks stays the
// same, and written whole otherwise.
void ParadoxTable::WriteSecondaryIndexes() {
  EnsureSecondaries();
  uint32_t blockSize = blockSize_;
  for (auto& s : secondary_) {
    if (s.xNative.empty()) continue;  // kept in memory only
    if (!s.built) BuildSecondary(s);
    // SIZE_MAX means no change since the last write. An empty xHead means that what the file holds
    // is not known, so it is written even then.
    if (s.dirtyFrom == SIZE_MAX && !s.xHead.empty()) continue;
    size_t per = (blockSize - 6) / s.recSize;
    size_t nblocks = (s.recs.size() + per - 1) / per;
    // Block numbers are narrowed to 16 bits in the runs below and would wrap past this.
    if (nblocks > 0xFFFF) throw EDatabaseError("Index is full.\nTable: " + path_);
    std::vector<BlockRun> runs;
    runs.reserve(nblocks);
    for (size_t b = 0; b < nblocks; ++b)
      runs.push_back({s.recs[b * per].substr(0, size_t(s.keyLength)), uint16_t(b + 1),
                      uint16_t(std::min(per, s.recs.size() - b * per))});
    if (s.xHead.empty() || nblocks != s.xBlocks || nblocks == 0) {
      // A new layout of blocks: the whole file anew.
      std::string header = SecondaryHeader(s);
      // Cleared first, so that if the write throws, the next call takes the whole-file path again.
      s.xHead.clear();
      s.xOut.Close();
      WriteBlockFile(s.xNative, header, s.recs, s.keyLength, key_, path_);
      s.xHead = header;
      // Repeats on the kept copy what WriteBlockFile did to its own, so that xHead matches the
      // header in the file.
      PatchBlockFileCounts(s.xHead, uint32_t(s.recs.size()), uint16_t(nblocks));
      s.xBlocks = nblocks;
    } else {
      // The same blocks: those from the first changed record on, then the header.
      std::string header = s.xHead;
      PatchBlockFileCounts(header, uint32_t(s.recs.size()), uint16_t(nblocks));
      // The change may lie past the last block. With 100 records to a block and 200 records,
      // adding one at the end and removing it leaves dirtyFrom at 200, which is block 2 of 0 and
      // 1; the last block is taken instead.
      size_t first = std::min(s.dirtyFrom / per, nblocks - 1);
      // Owns the bytes the parts only view. It is filled completely before any view is taken, as
      // growing it could move them.
      std::vector<std::string> laid;
      for (size_t b = first; b < nblocks; ++b) laid.push_back(LayBlock(s.recs, s.recSize, blockSize, key_, b));
      std::vector<std::pair<uint64_t, std::string_view>> parts;
      for (size_t i = 0; i < laid.size(); ++i) parts.emplace_back(header.size() + (first + i) * blockSize, laid[i]);
      // Last, so that the counts follow the blocks they describe. When only hints changed the
      // header is the same and is not written.
      if (header != s.xHead) parts.emplace_back(0, header);
      uint64_t size = header.size() + uint64_t(nblocks) * blockSize;
      std::string known = std::move(s.xHead);
      s.xHead.clear();
      if (s.xOut.Write(s.xNative, size, parts)) {
        s.xHead = std::move(header);
      } else {
        std::string fresh = known;
        WriteBlockFile(s.xNative, fresh, s.recs, s.keyLength, key_, path_);
        s.xHead = std::move(header);
      }
    }
    s.dirtyFrom = SIZE_MAX;
    SyncIndexFile(s.yNative, SecondaryIndexBytes(s, runs), s.yOnDisk, s.yOut, path_);
  }
}

// Gives the bytes the .Ynn should have for these runs. The same result serves for writing and, in
// SecondaryFilesCurrent, for checking the file found. Its fields are the index fields and the
// primary key, without the Hint.
std::string ParadoxTable::SecondaryIndexBytes(const Secondary& s, const std::vector<BlockRun>& runs) const {
  NewHeader yl;
  bool grouped = rtl::UpperCase(fs::path(s.xNative).extension().string()).rfind(".XG", 0) == 0;
  yl.fileType = grouped ? kSecondaryYG : kSecondaryY;
  yl.version = h_.versionId >= 0x0C ? 7 : (h_.versionId >= 0x0A ? 5 : (h_.versionId >= 5 ? 4 : 3));
  yl.blockCode = h_.blockCode;
  yl.tableName = StoredTableName();
  for (int k : s.def.fields) {
    yl.types.push_back(h_.types[size_t(k)]);
    yl.sizes.push_back(h_.sizes[size_t(k)]);
  }
  for (int k = 0; k < keyFieldCount_; ++k) {
    yl.types.push_back(h_.types[size_t(k)]);
    yl.sizes.push_back(h_.sizes[size_t(k)]);
  }
  return BuildIndexFile(yl, runs, s.keyLength, key_, path_);
}

// Tells whether the index files match the rows and, if so, takes them over as the built index. The
// checks go from cheap to costly: record count, file size, header, order, content, then the exact
// bytes of each block.
bool ParadoxTable::SecondaryFilesCurrent(Secondary& s) {
  // A flush cut short between the rows and this index leaves it counting
  // other rows, or holding the old values of a changed row.
  if (s.xRecords != total_) return false;
  // SecondaryHeader, SecondaryRecord and CompareSecondary depend on these sizes and offsets, so
  // they are worked out before anything is compared.
  s.fieldOffsets.clear();
  int at = 0;
  for (int k : s.def.fields) {
    s.fieldOffsets.push_back(at);
    at += lengths_[size_t(k)];
  }
  s.keyLength = at + keyLength_;
  s.recSize = size_t(s.keyLength) + 2;
  size_t per = (blockSize_ - 6) / s.recSize;
  size_t nblocks = (size_t(total_) + per - 1) / per;
  if (nblocks > kMaxIndexedBlock) return true;  // more than our writer lays out: left as found
  std::string header = SecondaryHeader(s);
  PatchBlockFileCounts(header, uint32_t(total_), uint16_t(nblocks));
  // Read only when its size is the one the rows give.
  std::string x;
  if (!detail::ReadWholeOfSize(s.xNative, header.size() + nblocks * blockSize_, x)) return false;
  if (x.compare(0, header.size(), header) != 0) return false;
  // The records as the file holds them, which must be in index order and
  // be those the rows give (block hints included): then they are the index
  // built from the rows, without sorting the rows.
  std::vector<std::string> recs;
  recs.reserve(size_t(total_));
  std::string blk;
  for (size_t b = 0; b < nblocks; ++b) {
    // Decrypted in a copy, because x is compared later in the form the file has.
    blk.assign(x, header.size() + b * blockSize_, blockSize_);
    if (key_) DecryptDataBlock(reinterpret_cast<unsigned char*>(blk.data()), key_, blockSize_, uint32_t(b + 1));
    size_t count = std::min(per, size_t(total_) - b * per);
    for (size_t r = 0; r < count; ++r) recs.push_back(blk.substr(6 + r * s.recSize, s.recSize));
  }
  // Two equal neighbours are refused as well: the primary key in each record should make every one
  // different.
  for (size_t r = 1; r < recs.size(); ++r)
    if (CompareSecondary(s, recs[r - 1], recs[r]) >= 0) return false;
  std::vector<std::string> fromRows;
  fromRows.reserve(size_t(total_));
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const unsigned char* rows = BlockRows(b);
    for (size_t r = 0; r < Rows(blocks_[b]); ++r)
      fromRows.push_back(SecondaryRecord(s, rows + r * size_t(recSize_), blocks_[b].number));
  }
  // Both sides are sorted by plain bytes, not by index order. This only asks whether they are the
  // same set of records, and avoids decoding fields for each comparison.
  std::vector<std::string> sorted = recs;
  std::sort(sorted.begin(), sorted.end());
  std::sort(fromRows.begin(), fromRows.end());
  if (sorted != fromRows) return false;
  std::vector<BlockRun> runs;
  for (size_t b = 0; b < nblocks; ++b) {
    // Laying the records out again and comparing bytes also checks the links, the counts and the
    // unused space, which the comparison of records does not see.
    if (LayBlock(recs, s.recSize, blockSize_, key_, b) != std::string_view(x).substr(header.size() + b * blockSize_, blockSize_))
      return false;
    runs.push_back({recs[b * per].substr(0, size_t(s.keyLength)), uint16_t(b + 1),
                    uint16_t(std::min(per, recs.size() - b * per))});
  }
  // From here on the .Xnn is accepted and its records serve as the built index, even if the .Ynn
  // below turns out not to match.
  s.recs = std::move(recs);
  s.built = true;
  s.xHead = std::move(header);
  s.xBlocks = nblocks;
  std::string y;
  const std::string yExpected = SecondaryIndexBytes(s, runs);
  if (!detail::ReadWholeOfSize(s.yNative, yExpected.size(), y) || y != yExpected) {
    s.dirtyFrom = 0;  // the .Xnn as it is, its .Ynn written anew
    return false;
  }
  // With the file's bytes known and nothing marked as changed, WriteSecondaryIndexes leaves this
  // index alone until a row changes, and SyncIndexFile can then write single blocks.
  s.yOnDisk = std::move(y);
  s.dirtyFrom = SIZE_MAX;
  return true;
}

// Defines a new secondary index and flushes the table. The definition is checked before any state
// changes, so a refused index leaves the lists as they were. On a table without a primary key the
// index gets no file names and is kept in memory only.
void ParadoxTable::AddIndex(const IndexDef& index) {
  CheckWritable();
  if (index.fields.empty()) throw EDatabaseError("An index needs at least one field.\nTable: " + path_);
  for (int f : index.fields)
    if (f < 0 || f >= FieldCount()) throw EDatabaseError("Field index out of range.\nTable: " + path_);
  if (index.primary) throw EDatabaseError("The primary index is defined when the table is created.\nTable: " + path_);
  for (const auto& d : indexes_)
    if (!d.primary && rtl::AnsiSameText(d.name, index.name)) throw EDatabaseError("Index already exists: " + index.name + ".\nTable: " + path_);
  Secondary s;
  s.def = index;
  if (s.def.name.empty()) s.def.name = fields_[size_t(index.fields[0])].name;
  if (keyFieldCount_ > 0) {
    // Only a plain ascending index on one field, named after that field, can be an .Xnn: the file
    // name tells its field and nothing else. The number is hexadecimal and counts from 1, so field
    // 9 gives .X0A.
    bool single = index.fields.size() == 1 && !index.caseInsensitive && !index.descending &&
                  rtl::AnsiSameText(s.def.name, fields_[size_t(index.fields[0])].name);
    std::string ext;
    if (single) {
      char buf[8];
      std::snprintf(buf, sizeof buf, ".X%02X", index.fields[0] + 1);
      ext = buf;
    } else {
      const char* digits = "0123456789ABCDEF";
      for (int d = 0; d < 16 && ext.empty(); ++d) {
        std::string e = std::string(".XG") + digits[d];
        // An extension is taken if a file has it or if an index in memory does, since the latter
        // may not have been written yet.
        bool taken = detail::NativeExists(detail::CompanionPath(native_, e));
        for (const auto& o : secondary_)
          if (rtl::SameText(fs::path(o.xNative).extension().string(), e)) taken = true;
        if (!taken) ext = e;
      }
      if (ext.empty()) throw EDatabaseError("Too many indexes.\nTable: " + path_);
    }
    s.xNative = detail::CompanionPath(native_, ext);
    std::string yext = ext;
    yext[1] = 'Y';
    s.yNative = detail::CompanionPath(native_, yext);
  }
  indexes_.push_back(s.def);
  secondary_.push_back(std::move(s));
  indexDirty_ = true;
  ++changes_;
  Flush();
}

// Removes the first secondary index with this name, its files included, and throws if there is
// none. An index kept in memory only has no files to remove.
void ParadoxTable::DeleteIndex(std::string_view name) {
  CheckWritable();
  for (size_t i = 0; i < secondary_.size(); ++i) {
    if (!rtl::AnsiSameText(secondary_[i].def.name, name)) continue;
    if (!secondary_[i].xNative.empty()) {
      detail::RemoveNative(secondary_[i].xNative);
      detail::RemoveNative(secondary_[i].yNative);
    }
    secondary_.erase(secondary_.begin() + std::ptrdiff_t(i));
    // indexes_ may also hold the primary index, so positions in the two lists need not agree and
    // the definition is looked up by name. The primary one is passed over even if its name
    // matches.
    for (size_t k = 0; k < indexes_.size(); ++k)
      if (!indexes_[k].primary && rtl::AnsiSameText(indexes_[k].name, name)) {
        indexes_.erase(indexes_.begin() + std::ptrdiff_t(k));
        break;
      }
    ++changes_;
    return;
  }
  throw EDatabaseError("Index does not exist: " + std::string(name) + ".\nTable: " + path_);
}

}  // namespace db::paradox
