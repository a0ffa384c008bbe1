#include "ElementStorage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SX_STORAGE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SX_STORAGE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SX_STORAGE_POISON(p, n) ((void)(p), (void)(n))
#define SX_STORAGE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace element_storage {

namespace {

// A block starts with its head: the objects living in it, plus one while a
// thread still takes new ones from it. Blocks are plain allocations of one
// size, so that the room of freed ones serves the program's other
// allocations; the blocks in use are known by their addresses, and an
// object's block is the last one starting at or before it: an object costs
// its size and nothing more. An object larger than a quarter of a block's
// room gets a block of its own.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
// The objects kept here (forest elements, their descriptors and colours)
// hold nothing aligned beyond a pointer: each is aligned as a pointer, and
// none loses room to a larger alignment.
constexpr std::size_t kAlign = alignof(void*);

struct alignas(kAlign) TBlockHead {
  std::atomic<uint32_t> Refs{1};
  std::size_t Bytes = kBlockBytes;
};

// The blocks in use, by address. Kept for the program's life: objects may
// be freed while it ends.
struct TBlocks {
  std::mutex Lock;
  std::vector<char*> Starts;
};
TBlocks& Blocks() {
  static TBlocks* blocks = new TBlocks;
  return *blocks;
}

// The whole pages of a fresh block are made present and writable at once,
// in one call, instead of one fault at a time as the objects taken from it
// are first written: a unit being read fills its blocks one after another.
// Pages present already cost a look each; where the system cannot do it
// (an older kernel), the pages come as they are first written, as before.
void MakePresent(char* block, std::size_t bytes) noexcept {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = [] {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? uintptr_t(size) : uintptr_t(4096);
  }();
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  const uintptr_t from = (start + page - 1) & ~(page - 1), to = (start + bytes) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

char* NewBlock(std::size_t bytes) {
  char* block = static_cast<char*>(std::malloc(bytes));
  if (!block) throw std::bad_alloc();
  MakePresent(block, bytes);
  {
    TBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> lock(blocks.Lock);
    try {
      blocks.Starts.insert(std::upper_bound(blocks.Starts.begin(), blocks.Starts.end(), block), block);
    } catch (...) {
      std::free(block);
      throw;
    }
  }
  new (block) TBlockHead{};
  reinterpret_cast<TBlockHead*>(block)->Bytes = bytes;
  SX_STORAGE_POISON(block + sizeof(TBlockHead), bytes - sizeof(TBlockHead));
  return block;
}

// The block holding an object.
char* BlockOf(const void* object) noexcept {
  TBlocks& blocks = Blocks();
  std::lock_guard<std::mutex> lock(blocks.Lock);
  auto after = std::upper_bound(blocks.Starts.begin(), blocks.Starts.end(), static_cast<const char*>(object),
                                [](const char* p, const char* start) { return p < start; });
  return after == blocks.Starts.begin() ? nullptr : *(after - 1);
}

void Release(char* block) noexcept {
  if (!block) return;
  auto* head = reinterpret_cast<TBlockHead*>(block);
  if (head->Refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const std::size_t bytes = head->Bytes;
  head->~TBlockHead();
  {
    TBlocks& blocks = Blocks();
    std::lock_guard<std::mutex> lock(blocks.Lock);
    auto at = std::lower_bound(blocks.Starts.begin(), blocks.Starts.end(), block);
    if (at != blocks.Starts.end() && *at == block) blocks.Starts.erase(at);
  }
  SX_STORAGE_UNPOISON(block, bytes);
  std::free(block);
}

// The block a thread takes new objects from.
struct TCursor {
  char* Block = nullptr;
  char* Next = nullptr;
  char* End = nullptr;
  ~TCursor() { Release(Block); }
};

thread_local TCursor cursor;

// The room of an object at `slot`.
void* Place(char* slot, std::size_t size) {
  SX_STORAGE_UNPOISON(slot, size);
  return slot;
}

}  // namespace

void* Take(std::size_t size) {
  const std::size_t slot = (size + kAlign - 1) & ~(kAlign - 1);
  constexpr std::size_t kRoom = kBlockBytes - sizeof(TBlockHead);
  if (slot > kRoom / 4) {
    // A block of its own (its head counts the one object).
    char* block = NewBlock(sizeof(TBlockHead) + slot);
    return Place(block + sizeof(TBlockHead), size);
  }
  TCursor& c = cursor;
  if (static_cast<std::size_t>(c.End - c.Next) < slot) {
    char* block = NewBlock(kBlockBytes);
    Release(c.Block);
    c.Block = block;
    c.Next = block + sizeof(TBlockHead);
    c.End = block + kBlockBytes;
  }
  char* p = c.Next;
  c.Next += slot;
  reinterpret_cast<TBlockHead*>(c.Block)->Refs.fetch_add(1, std::memory_order_relaxed);
  return Place(p, size);
}

void Give(void* object, std::size_t size) noexcept {
  if (!object) return;
  char* block = BlockOf(object);
  // The room once given is not taken again: under the address sanitizer any
  // later use of it is reported.
  SX_STORAGE_POISON(object, size);
  Release(block);
}

}  // namespace element_storage
