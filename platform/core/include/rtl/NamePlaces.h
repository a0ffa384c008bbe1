#pragma once
// Where a name was last found among an owner's items (a data set's fields, a
// class's properties): a small per-thread table indexed by the owner's and
// the name text's addresses, since callers ask with the same literal texts
// again and again. A place is only a hint: the caller takes it while the
// item there still bears the name, so an owner that changed, or another text
// at the same address, is simply searched again; a clash costs a search.
#include <cstddef>
#include <cstdint>

namespace rtl {

struct TNamePlace {
  const void* Owner = nullptr;
  const char* Name = nullptr;
  size_t Index = 0;

  // The place remembered for this owner and name text, if any.
  bool Holds(const void* owner, const char* name, size_t count) const {
    return Owner == owner && Name == name && Index < count;
  }
};

inline TNamePlace& NamePlaceOf(const void* owner, const char* name) {
  constexpr unsigned kBits = 12;
  thread_local TNamePlace places[size_t(1) << kBits];
  const auto o = reinterpret_cast<uintptr_t>(owner), n = reinterpret_cast<uintptr_t>(name);
  const uint64_t h = uint64_t(o >> 4) * 0x9E3779B97F4A7C15ull ^ uint64_t(n) * 0xC2B2AE3D27D4EB4Full;
  return places[h >> (64 - kBits)];
}

}  // namespace rtl
