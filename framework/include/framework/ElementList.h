#pragma once
// A list of element pointers in one word, for the child lists of entities.
//
// The word holds the address of a heap block (its size and capacity, then
// room for the elements), or nothing while the list has never held
// anything; the block's address (from malloc) leaves its three lowest bits
// free, and the list lends them to its holder as three flags of its own
// (Flag, SetFlag), which no list operation changes. The operations are those of std::vector that
// the entities and their callers use, with the same meaning; iterators are
// plain pointers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

class TElement;

// The heap block of a list of element pointers: its head, then room for
// Capacity pointers. Shared by TElementList and the owner lists.
struct TElementBlock {
  uint32_t Size;
  uint32_t Capacity;

  TElement** Items() { return reinterpret_cast<TElement**>(this + 1); }
  // A block with room for at least `needed` pointers holding the first
  // Size of `block` (which is freed; null: none), grown at least to twice
  // its capacity, or to exactly `needed` when `exact`.
  static TElementBlock* Grow(TElementBlock* block, size_t needed, bool exact);
};

class TElementList {
 public:
  using value_type = TElement*;
  using size_type = size_t;
  using difference_type = ptrdiff_t;
  using reference = TElement*&;
  using const_reference = TElement* const&;
  using pointer = TElement**;
  using const_pointer = TElement* const*;
  using iterator = TElement**;
  using const_iterator = TElement* const*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  TElementList() = default;
  // A copy holds the same elements and flags; an assignment gives the
  // elements only, the flags staying with the holder they belong to.
  TElementList(const TElementList& other) : word_(other.word_ & kFlags) { assign(other.begin(), other.end()); }
  TElementList& operator=(const TElementList& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  ~TElementList() { std::free(Block()); }
  // A copy of the elements as a vector, asked for by name only.
  explicit operator std::vector<TElement*>() const { return std::vector<TElement*>(begin(), end()); }

  iterator begin() { return Block() ? Block()->Items() : nullptr; }
  iterator end() { return begin() + size(); }
  const_iterator begin() const { return const_cast<TElementList*>(this)->begin(); }
  const_iterator end() const { return const_cast<TElementList*>(this)->end(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  size_t size() const { return Block() ? Block()->Size : 0; }
  size_t capacity() const { return Block() ? Block()->Capacity : 0; }
  bool empty() const { return size() == 0; }
  TElement** data() { return begin(); }
  TElement* const* data() const { return begin(); }
  TElement*& operator[](size_t i) { return begin()[i]; }
  TElement* operator[](size_t i) const { return begin()[i]; }
  TElement*& front() { return *begin(); }
  TElement* front() const { return *begin(); }
  TElement*& back() { return end()[-1]; }
  TElement* back() const { return end()[-1]; }

  void reserve(size_t n) {
    if (n > capacity()) SetBlock(TElementBlock::Grow(Block(), n, true));
  }
  void push_back(TElement* element) {
    const size_t n = size();
    if (n == capacity()) SetBlock(TElementBlock::Grow(Block(), n + 1, false));
    Block()->Items()[Block()->Size++] = element;
  }
  void pop_back() { --Block()->Size; }
  iterator insert(const_iterator at, TElement* element) {
    const size_t index = at - begin();
    push_back(element);
    TElement** items = begin();
    for (size_t i = size() - 1; i > index; --i) items[i] = items[i - 1];
    items[index] = element;
    return items + index;
  }
  // Inserts [first, last), which must not lie in this list.
  template <class It>
  iterator insert(const_iterator at, It first, It last) {
    const size_t index = at - begin();
    const size_t count = static_cast<size_t>(std::distance(first, last));
    const size_t n = size();
    if (n + count > capacity()) SetBlock(TElementBlock::Grow(Block(), n + count, false));
    if (count == 0) return begin() + index;
    TElement** items = begin();
    for (size_t i = n; i > index; --i) items[i - 1 + count] = items[i - 1];
    for (size_t i = index; first != last; ++first, ++i) items[i] = *first;
    Block()->Size = static_cast<uint32_t>(n + count);
    return items + index;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    TElement** items = begin();
    const size_t from = first - items, to = last - items, n = size();
    if (from == to) return items + from;
    for (size_t i = to; i < n; ++i) items[from + i - to] = items[i];
    Block()->Size = static_cast<uint32_t>(n - (to - from));
    return items + from;
  }
  // Empties the list; its room stays, as a vector's does.
  void clear() {
    if (Block()) Block()->Size = 0;
  }
  template <class It>
  void assign(It first, It last) {
    clear();
    insert(end(), first, last);
  }
  void swap(TElementList& other) {
    const uintptr_t mine = word_ & kBlockMask, theirs = other.word_ & kBlockMask;
    word_ = (word_ & kFlags) | theirs;
    other.word_ = (other.word_ & kFlags) | mine;
  }

  // The holder's flags 0 to 2.
  bool Flag(int which) const { return (word_ >> which) & 1; }
  void SetFlag(int which, bool value) {
    word_ = value ? word_ | (uintptr_t{1} << which) : word_ & ~(uintptr_t{1} << which);
  }

 private:
  static constexpr uintptr_t kFlags = 7;
  static constexpr uintptr_t kBlockMask = ~kFlags;
  TElementBlock* Block() const { return reinterpret_cast<TElementBlock*>(word_ & kBlockMask); }
  void SetBlock(TElementBlock* block) { word_ = (word_ & kFlags) | reinterpret_cast<uintptr_t>(block); }

  uintptr_t word_ = 0;
};

inline bool operator==(const TElementList& a, const TElementList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
