#include "ElementStorage.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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
// thread still takes new ones from it. Each object follows the address of
// its block. Blocks are plain allocations of one size, so that the room of
// freed ones serves the program's other allocations. An object larger than
// a quarter of a block's room gets a block of its own.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
// The objects kept here (forest elements, their descriptors and colours)
// hold nothing aligned beyond a pointer: each is aligned as a pointer, and
// none loses room to a larger alignment.
constexpr std::size_t kAlign = alignof(void*);
constexpr std::size_t kPrefix = sizeof(char*);

struct alignas(kAlign) TBlockHead {
  std::atomic<uint32_t> Refs{1};
  std::size_t Bytes = kBlockBytes;
};

char* NewBlock(std::size_t bytes) {
  char* block = static_cast<char*>(std::malloc(bytes));
  if (!block) throw std::bad_alloc();
  new (block) TBlockHead{};
  reinterpret_cast<TBlockHead*>(block)->Bytes = bytes;
  SX_STORAGE_POISON(block + sizeof(TBlockHead), bytes - sizeof(TBlockHead));
  return block;
}

void Release(char* block) noexcept {
  if (!block) return;
  auto* head = reinterpret_cast<TBlockHead*>(block);
  if (head->Refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  const std::size_t bytes = head->Bytes;
  head->~TBlockHead();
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

// The room of an object at `slot` in `block`.
void* Place(char* block, char* slot, std::size_t size) {
  SX_STORAGE_UNPOISON(slot, kPrefix + size);
  std::memcpy(slot, &block, sizeof block);
  return slot + kPrefix;
}

}  // namespace

void* Take(std::size_t size) {
  // The object at an address aligned as a pointer, its block's address
  // just before it.
  const std::size_t slot = (kPrefix + size + kAlign - 1) & ~(kAlign - 1);
  constexpr std::size_t kRoom = kBlockBytes - sizeof(TBlockHead);
  if (slot > kRoom / 4) {
    // A block of its own (its head counts the one object), the object
    // aligned after its block's address as in a shared block.
    char* block = NewBlock(sizeof(TBlockHead) + kAlign - kPrefix + slot);
    return Place(block, block + sizeof(TBlockHead) + kAlign - kPrefix, size);
  }
  TCursor& c = cursor;
  if (static_cast<std::size_t>(c.End - c.Next) < slot) {
    char* block = NewBlock(kBlockBytes);
    Release(c.Block);
    c.Block = block;
    // The first object aligned: its prefix takes the room before it.
    c.Next = block + sizeof(TBlockHead) + kAlign - kPrefix;
    c.End = block + kBlockBytes;
  }
  char* p = c.Next;
  c.Next += slot;
  reinterpret_cast<TBlockHead*>(c.Block)->Refs.fetch_add(1, std::memory_order_relaxed);
  return Place(c.Block, p, size);
}

void Give(void* object, std::size_t size) noexcept {
  if (!object) return;
  char* slot = static_cast<char*>(object) - kPrefix;
  char* block = nullptr;
  std::memcpy(&block, slot, sizeof block);
  // The room once given is not taken again: under the address sanitizer any
  // later use of it is reported.
  SX_STORAGE_POISON(slot, kPrefix + size);
  Release(block);
}

}  // namespace element_storage
