#include "ElementStorage.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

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
// thread still takes new ones from it. Blocks are aligned to their size, so
// that an object's block is its address with the low bits cleared: an object
// costs its size and nothing more. An object larger than a quarter of a
// block's room gets a block of its own, of whole blocks' size and aligned
// alike (the object starts in its first block's room).
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
// The objects kept here (forest elements, their descriptors and colours)
// hold nothing aligned beyond a pointer: each is aligned as a pointer, and
// none loses room to a larger alignment.
constexpr std::size_t kAlign = alignof(void*);

struct alignas(kAlign) TBlockHead {
  std::atomic<uint32_t> Refs{1};
  std::size_t Bytes = kBlockBytes;
};

// A block's pages are mapped for it alone (aligned to its size: more is
// mapped and the rest given back at once) and given back when it is freed.
char* NewBlock(std::size_t bytes) {
  bytes = (bytes + kBlockBytes - 1) & ~(kBlockBytes - 1);
  void* mapped = ::mmap(nullptr, bytes + kBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(mapped);
  char* block = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kBlockBytes - 1) & ~uintptr_t{kBlockBytes - 1});
  if (block > start) ::munmap(start, static_cast<std::size_t>(block - start));
  if (char* after = block + bytes; after < start + bytes + kBlockBytes)
    ::munmap(after, static_cast<std::size_t>(start + bytes + kBlockBytes - after));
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
  ::munmap(block, bytes);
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
  char* block = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(object) & ~uintptr_t{kBlockBytes - 1});
  // The room once given is not taken again: under the address sanitizer any
  // later use of it is reported.
  SX_STORAGE_POISON(object, size);
  Release(block);
}

}  // namespace element_storage
