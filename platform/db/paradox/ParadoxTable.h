#pragma once
// A Paradox table held open: the chain of the .DB's blocks in key order,
// their rows read through a window of the file; a block whose rows the table
// changes is held in memory and written back block by block. Once the file
// holds what a flush wrote (FlushWritten), the blocks held that the table
// has not used lately are let go, and read from the file again when asked
// for. The .PX, the secondary indexes and the .MB are brought up to date on
// every Flush().
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "../src/FileIO.h"
#include "ParadoxBlob.h"
#include "ParadoxFormat.h"
#include "db/TableFile.h"

namespace db::paradox {

// Rows laid out in blocks for a new block file (.DB rebuilt, .Xnn): the
// blocks' first records and counts come back for the index above them.
// The highest block number an index may point to (stored in 15 bits).
constexpr uint32_t kMaxIndexedBlock = 0x7FFF;

struct BlockRun {
  std::string firstKey;
  uint16_t number = 0;
  uint16_t count = 0;
};

// Writes a whole block file: `header` (patched with the counts), then the
// records filling blocks in order. Returns the blocks written.
std::vector<BlockRun> WriteBlockFile(const std::string& native, std::string header, const std::vector<std::string>& records,
                                     int keyLength, uint32_t key, const std::string& shown);
// Writes a primary-index file (.PX, or .Ynn over an .Xnn) for the blocks of a data file.
void WriteIndexFile(const std::string& native, const NewHeader& layout, const std::vector<BlockRun>& blocks,
                    int keyLength, uint32_t key, const std::string& shown);

// The bytes of a primary-index file (as WriteIndexFile writes them).
std::string BuildIndexFile(const NewHeader& layout, const std::vector<BlockRun>& blocks, int keyLength, uint32_t key,
                           const std::string& shown);
// An entry of an index level: the first key below it (keySize bytes, padded
// with zeros to the key length), the block it points to and the rows below it.
struct IndexEntry {
  const char* key = nullptr;
  size_t keySize = 0;
  uint32_t target = 0;
  uint32_t count = 0;
};
// The same from the bottom entries, whose keys stay valid during the call.
std::string BuildIndexFile(const NewHeader& layout, const std::vector<IndexEntry>& leaves, int keyLength, uint32_t key,
                           const std::string& shown);
// Block `b` (from 0) of a block file laid out by WriteBlockFile, as written.
std::string LayBlock(const std::vector<std::string>& records, size_t recSize, uint32_t blockSize, uint32_t key, size_t b);
// Sets the record and block counts of a block file's header.
void PatchBlockFileCounts(std::string& header, uint32_t records, uint16_t blocks);
// A data block's entry in the bottom level of a primary index.
struct IndexLeaf {
  size_t position = 0;              // of the block in key order
  const char* firstKey = nullptr;   // keyLength bytes
  uint16_t count = 0;               // rows in the block
  uint16_t number = 0;              // of the block in the table's file
};
// Sets the first keys and counts of the bottom entries `leaves` in an
// unencrypted index file that BuildIndexFile wrote for the first
// `builtLeafCount` of `leafCount` blocks, and the entries above them as a new
// build would; blocks after those (appended since, each among `leaves`) get
// their entries, as long as the levels above the bottom keep their blocks.
// The offsets of the index blocks that changed are added to `changedBlocks`;
// when blocks were appended the header changed too (its counts). False
// (nothing changed) when `built` is not laid out for `builtLeafCount` blocks
// or the levels above would need other blocks.
bool PatchIndexLeaves(std::string& built, size_t builtLeafCount, size_t leafCount, const std::vector<IndexLeaf>& leaves,
                      int keyLength, std::vector<size_t>& changedBlocks);
// Brings an index file written before to `bytes`; `onDisk` holds its bytes
// as last written (empty when not known). The blocks that differ or are new
// are written in place through `out`, the header last, then the file is cut
// to its size; a file not known is written whole to a new file renamed over
// the old one. `onDisk` is empty while a write is under way, so a failed one
// is followed by a whole write.
void SyncIndexFile(const std::string& native, std::string bytes, std::string& onDisk, detail::InPlaceFile& out,
                   const std::string& shown);

class ParadoxTable final : public TableFile {
 public:
  ParadoxTable(std::string shown, std::string native, OpenMode mode);
  ~ParadoxTable() override;
  void Load();

  TableFormat Format() const override { return TableFormat::Paradox; }
  int64_t RecordCount() const override { return total_; }
  Value Get(int64_t pos, int field) const override;
  void ReadInto(int64_t pos, Record& row) const override;
  void ReadIntoKeeping(int64_t pos, Record& row, std::string& raw) const override;
  bool RecordIs(int64_t pos, const std::string& raw) const override;
  bool StoredAsGiven(int64_t pos, const Record& row, std::string& raw) const override;
  // Order of the row at `pos` against a (partial) key: the first of the first
  // `n` fields of `fields` whose stored value differs from key[k] decides, as
  // CompareField orders Get(pos, field) and key[k]; 0 when they all agree.
  int CompareKeyAt(int64_t pos, const std::vector<int>& fields, const std::vector<Value>& key, size_t n,
                   bool caseInsensitive) const;
  int64_t Insert(const Record& row) override;
  int64_t Update(int64_t pos, const Record& row) override;
  void Delete(int64_t pos) override;
  void Empty() override;
  void Flush() override;
  void FlushWritten() override;
  void AddIndex(const IndexDef& index) override;
  void DeleteIndex(std::string_view name) override;

  const Header& FileHeader() const { return h_; }
  uint32_t EncryptionKey() const { return key_; }
  // The raw record at a position (for the index builders).
  const unsigned char* RawRecord(int64_t pos) const {
    size_t b, r;
    Locate(pos, b, r);
    return BlockRows(b) + r * size_t(recSize_);
  }
  // The table's name as its index files record it: the file's own name on
  // disk, however the caller spelt it, so rewriting an index keeps it.
  std::string StoredTableName() const;
  // Brings the secondary-index files up to date with the rows.
  void WriteSecondaryIndexes();

 private:
  static constexpr uint32_t kNoKey = UINT32_MAX;
  struct Block {
    uint16_t number = 0;
    uint16_t rows = 0;  // of a block read through the window, as the file holds them
    // The place of its first key in openKeys_ (kNoKey: none), for when it
    // is not held: its place in the chain at the opening, or the place a
    // block let go took.
    uint32_t opened = kNoKey;
    std::string data;  // of a block held: count * record size bytes
    bool held = false;  // its rows are `data`, not the file's
    bool dirty = false;
    bool fresh = false;  // not in the chain on disk yet
    bool shrunk = false; // holds fewer of the rows it had on disk
    // Held and not dirty: `data` is what the file holds (read from it, or
    // written by a flush the file is known to hold).
    bool filed = false;
    uint64_t used = 0;  // when it was last held (holdClock_)
  };
  // The blocks a table keeps held after a flush the file holds, besides
  // those it has to write: the ones it used last.
  static constexpr size_t kKeptBlocks = 8;
  struct Secondary {
    IndexDef def;
    std::string xNative, yNative;
    std::string xHeader;  // the header read from an existing .Xnn, reused when rewritten
    std::string yHeader;
    int64_t xRecords = -1;  // the records the existing .Xnn's header counts
    // The .Xnn records in index order, built from the rows once and then kept
    // with every change: index fields, primary key, the row's block (hint).
    bool built = false;
    std::vector<std::string> recs;
    std::vector<int> fieldOffsets;  // of the index fields in a record
    int keyLength = 0;              // index fields and primary key
    size_t recSize = 0;
    size_t dirtyFrom = SIZE_MAX;    // first record changed since the files were written
    // What the files hold as this table last wrote them (xBlocks 0 and an empty
    // header: not known, so written whole).
    std::string xHead;
    size_t xBlocks = 0;
    std::string yOnDisk;
    detail::InPlaceFile xOut, yOut;
  };

  // The block of the row at `pos` and its place there.
  void Locate(int64_t pos, size_t& block, size_t& rec) const {
    if (pos >= lastFirst_ && pos < lastEnd_) {
      block = lastBlock_;
      rec = size_t(pos - lastFirst_);
      return;
    }
    LocateBlock(pos, block, rec);
  }
  // The same looked up in starts_ (counted again where they changed).
  void LocateBlock(int64_t pos, size_t& block, size_t& rec) const;
  // Makes starts_ right for every block: told at once where it is already.
  void Recount() const {
    if (startsKnown_ < blocks_.size() || starts_.size() != blocks_.size()) RecountStarts();
  }
  void RecountStarts() const;
  // The blocks from `block` on may start elsewhere now.
  void StartsChangeFrom(size_t block) const;
  int Count(size_t block) const { return int(Rows(blocks_[block])); }
  size_t Rows(const Block& b) const { return b.held ? b.data.size() / size_t(recSize_) : b.rows; }
  // The first record of a block: valid until the next call.
  const unsigned char* BlockRows(size_t block) const {
    const Block& b = blocks_[block];
    return b.held ? reinterpret_cast<const unsigned char*>(b.data.data()) : FileBlockRows(block);
  }
  // The same of a block not held.
  const unsigned char* FileBlockRows(size_t block) const;
  // Block `n` of the file as it holds it (decrypted), read when not kept:
  // valid until the next call.
  const unsigned char* FileBlock(uint32_t n) const;
  // The block's rows held in memory, to be changed: read from the file the
  // first time.
  Block& Hold(size_t block);
  // Marks the block to be written by the next flush, which looks at it
  // (heldFrom_).
  void MarkDirty(size_t block) {
    blocks_[block].dirty = true;
    heldFrom_ = std::min(heldFrom_, block);
  }
  // Lets the rows of a block held go (the file holds them as they are): the
  // block is then as an opening of the file finds it.
  void LetGo(size_t block);
  // Gives `data` room for a full block, its bytes kept: the room of a block
  // let go where there is one.
  void GiveRoom(std::string& data);
  // Before a row at `pos` is added, changed or removed: the secondary
  // indexes built and the blocks the change may write held (the row's, and
  // its neighbours, whose links may change), so that a block refused when
  // read refuses the change before anything of it is made.
  void ReadyToChange(int64_t pos);
  // The first keys (keyLength_ bytes, fewer for a shorter block) of the blocks
  // at `at` of blocks_ (all when null), one after another in `keys`: a block
  // not held has the key it had at the opening.
  void FirstKeys(std::string& keys, const std::vector<size_t>* at) const;
  // The first key of a block of rows (keyLength_ bytes), as FirstKeys has
  // it; null when not known (a table opened for reading, a block not held
  // without a first key kept).
  const char* FirstKey(const Block& b) const {
    if (b.held) return Rows(b) > 0 ? b.data.data() : nullptr;
    if (b.opened == kNoKey || b.rows == 0 || (size_t(b.opened) + 1) * size_t(keyLength_) > openKeys_.size()) return nullptr;
    return openKeys_.data() + size_t(b.opened) * size_t(keyLength_);
  }
  Value DecodeAt(const unsigned char* rec, int field) const;
  // The record of `row`; encodedAsGiven_ tells whether each of its fields
  // reads back as the row's value.
  std::string EncodeRow(const Record& row, bool forInsert);
  struct Slot;
  // Writes `v` into the field of slot `f` of the record `rec` (EncodeRow):
  // whether it reads back as `v`.
  [[gnu::noinline]] bool EncodeSlot(const Slot& f, const Value& v, unsigned char* rec);
  // Keeps the record the last Insert or Update stored at `pos`, and the row
  // it was encoded from (StoredAsGiven).
  void NoteWritten(int64_t pos, std::string&& rec, const Record& row);
  void StoreBlobs(const Record& row, std::string& rec, const unsigned char* old);
  void FreeBlobs(const unsigned char* rec);
  int CompareKey(const unsigned char* rec, const std::string& newRec) const;
  int CompareKeyRaw(const unsigned char* a, const unsigned char* b) const;
  // The same field by field (a key of Czech-ordered texts).
  [[gnu::noinline]] int CompareKeyFields(const unsigned char* a, const unsigned char* b) const;
  void BuildSecondary(Secondary& s);
  void EnsureSecondaries();
  std::string SecondaryRecord(const Secondary& s, const unsigned char* rec, uint16_t block) const;
  int CompareSecondary(const Secondary& s, const std::string& a, const std::string& b) const;
  size_t FindSecondary(const Secondary& s, const std::string& xrec) const;
  // Keep the built .Xnn records with a row added, removed, or moved to another block.
  void SecondaryInsert(const unsigned char* rec, uint16_t block);
  void SecondaryRemove(const unsigned char* rec);
  void SecondaryRehint(const unsigned char* rec, uint16_t block);
  std::string SecondaryHeader(const Secondary& s) const;
  // The .Ynn over the .Xnn blocks `runs` of a secondary index.
  std::string SecondaryIndexBytes(const Secondary& s, const std::vector<BlockRun>& runs) const;
  // Whether the .Xnn and .Ynn files of `s` are what the rows give. When they
  // are, they are known as written (later changes go in place); when not,
  // they are written whole on the next flush.
  bool SecondaryFilesCurrent(Secondary& s);
  // The .PX the rows give, from the blocks' first keys (FirstKeys).
  std::string PrimaryIndexBytes(const std::string& firstKeys) const;
  void WritePrimaryIndex();
  // Writes only the entries of the blocks at pxPending_; false when the index
  // has to be built anew.
  bool PatchPrimaryIndex();
  // Blocks were inserted before others, removed or split: the index is built
  // anew on the next flush.
  void BlocksRestructured();
  // Whether the row at `pos` with the key of `rec` still sorts at `pos`.
  bool KeyStaysAt(int64_t pos, const std::string& rec) const;
  int64_t FindInsertPos(const std::string& rec, bool& duplicate, int64_t ignore) const;
  int64_t InsertRaw(int64_t pos, const std::string& rec);
  void RemoveRaw(int64_t pos);
  uint16_t NewBlockNumber();
  // The highest block number the table may use.
  uint32_t BlockLimit() const;
  // Whether a row added at `pos` starts a new block; "Table is full" when it
  // would and none is left, before anything is changed.
  bool NeedsNewBlock(int64_t pos) const;
  void CheckRoomFor(int64_t pos) const;
  void MarkChanged();
  void LoadSecondaryDefs();
  std::string SecondaryBase() const;

  std::string native_;
  // The record the last Insert or Update stored, where, and at which change count.
  std::string written_;
  // Room reused from record to record: the one stored before written_ (the
  // next record is encoded there) and the copy of a record Update replaces.
  std::string spare_, replaced_;
  int64_t writtenPos_ = -1;
  uint64_t writtenAt_ = ~uint64_t(0);
  // The row it was encoded from, and whether each field of it reads back as
  // that row's value (found as it was encoded).
  const Record* writtenRow_ = nullptr;
  bool writtenAsGiven_ = false;
  bool encodedAsGiven_ = false;
  Header h_;
  detail::LockedFile file_;
  uint32_t blockSize_ = 0;
  int recSize_ = 0;
  int capacity_ = 0;
  int keyLength_ = 0;
  uint32_t key_ = 0;
  std::vector<int> offsets_, lengths_;
  // The fields a record's bytes hold (all but blobs) in field order, with
  // what encoding each of them needs.
  struct Slot {
    int field = 0;
    int offset = 0;
    int length = 0;
    int decimals = 0;
    uint8_t type = 0;
    HeldWay held = HeldWay::None;
  };
  std::vector<Slot> slots_;
  std::vector<Block> blocks_;
  // No block before this one is held or to be written (flushes and
  // FlushWritten look from here on): lowered where a block is held (Hold)
  // or marked to be written (MarkDirty), raised past the blocks let go.
  size_t heldFrom_ = 0;
  std::vector<uint16_t> free_;
  std::vector<uint16_t> freeDirty_;
  uint16_t fileBlocks_ = 0;
  int64_t total_ = 0;
  mutable std::vector<int64_t> starts_;
  // starts_[i] is right for the blocks before startsKnown_; Recount makes
  // the rest right from there.
  mutable size_t startsKnown_ = 0;
  // Where Locate found the last row: the block, and the positions of its
  // rows from lastFirst_ to before lastEnd_ (none after the rows' starts may
  // have changed).
  mutable size_t lastBlock_ = 0;
  mutable int64_t lastFirst_ = 0, lastEnd_ = 0;
  bool hasBlobs_ = false;
  // Whether the key's bytes sort as its fields do (no Czech-ordered text in it).
  bool keyAsBytes_ = true;
  std::string mbNative_;
  MemoFile mb_;
  std::vector<Secondary> secondary_;
  bool headerDirty_ = false;
  bool indexDirty_ = false;
  // The .PX as last written by this table (empty: not known, written whole).
  std::string pxNative_;
  std::string pxOnDisk_;
  // pxOnDisk_ was written for the first pxLeaves_ blocks of blocks_ as they
  // are now, apart from the rows and first keys of the blocks at pxPending_
  // (written since), and blocks appended after them since: those entries
  // alone are patched on the next flush. Cleared when blocks are inserted
  // before others, removed or split.
  bool pxLayoutKept_ = false;
  size_t pxLeaves_ = 0;
  std::vector<size_t> pxPending_;
  detail::InPlaceFile pxOut_;
  // Room a flush reuses: a block's bytes, the blocks to write (after the
  // flush, the blocks it wrote).
  std::string blockBuf_;
  // blockBuf_ holds zeros from here to its end.
  size_t blockBufZeroFrom_ = 0;
  std::vector<size_t> dirtyBlocks_;
  // Whether the last flush ended at change count flushedAt_ (FlushWritten
  // lets blocks go only after it).
  bool flushEnded_ = false;
  uint64_t flushedAt_ = 0;
  uint64_t holdClock_ = 0;
  // The blocks FlushWritten may let go (room kept from one flush to the next).
  std::vector<size_t> letGo_;
  // The rooms of blocks let go (each a full block's), for the next blocks held.
  std::vector<std::string> rooms_;
  int64_t truncatedTo_ = -1;
  bool memoReset_ = false;
  bool loaded_ = false;
  // The rows of blocks not held are read on demand, blocks windowFirst_ to
  // windowFirst_ + windowCount_ - 1 kept (decrypted) in window_.
  mutable std::string window_;
  // The first keys of the blocks not held (a keyed table opened for
  // writing), at their places (Block::opened): those of the opening in
  // chain order, then those of blocks let go since. Its primary index is
  // built from them.
  std::string openKeys_;
  mutable uint32_t windowFirst_ = 0, windowCount_ = 0;
  // Blocks read alone (FileBlock), each kept in a place of jumps_ with its
  // number (0: none) and when it was last asked for.
  static constexpr size_t kJumpBlocks = 4;
  mutable std::string jumps_;
  mutable std::array<uint32_t, kJumpBlocks> jumpNumbers_{};
  mutable std::array<uint64_t, kJumpBlocks> jumpUsed_{};
  mutable uint64_t jumpClock_ = 0;
};

}  // namespace db::paradox
