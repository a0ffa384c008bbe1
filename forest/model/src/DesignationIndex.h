#pragma once
// The index a forest set keeps of its children, so that a designation is
// found without walking the set: by name (upper-cased, as names are compared
// without regard to case) and, for a set whose elements are also found by the
// value of a property (a stand group by its PSK), by that value trimmed and
// upper-cased. It gives what a walk over the children in their order gives:
// the first child of a name, the last element of a value.
//
// Invariant: while Valid(), the index holds every child of the set once, under
// the keys its name and value have now, and the children of one key in the
// order they stand in the set (each child's stamp grows with its place).
// The set tells it every change of its list (ListChanged); the index stays
// valid through one change only when that change was an append it was told of
// (Appended), and is built anew when next asked otherwise. A child tells the
// sets holding it of a new name or value (TElement::ChildRenamed), and the
// index moves it to its new keys. A child that could not tell (one without an
// owner link to the set, or whose name is no text it holds) makes the build
// fail: the set then walks.
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

class TElement;
class TLesniMnozina;

class TDesignationIndex {
 public:
  explicit TDesignationIndex(bool byValue) : byValue_(byValue) {}

  bool Valid() const { return validAt_ == changes_; }
  // The build failed for the list as it stands.
  bool FailedNow() const { return failedAt_ == changes_; }
  void ListChanged() { ++changes_; }
  uint64_t Changes() const { return changes_; }

  // Takes every child of the set; false (the index not valid) when a child
  // cannot be followed.
  bool Build(TLesniMnozina& set);
  // The list changed once since `seen`: when the index was valid then and
  // the change appended `element`, it is valid again with the element taken.
  void Appended(TLesniMnozina& set, TElement* element, uint64_t seen);
  // A child's name or value has changed.
  void Renamed(TLesniMnozina& set, TElement* element);

  // The first child named `key` (upper-cased); nullptr when none.
  TElement* FirstNamed(const std::string& key) const;
  // The last element whose value is `key` (trimmed and upper-cased); the
  // number of such elements.
  TElement* LastOfValue(const std::string& key) const;
  int32_t CountOfValue(const std::string& key) const;

 private:
  // The children of one key, by stamp: the first held in place (most keys
  // have one child), the others after it.
  class TBucket {
   public:
    using TMember = std::pair<uint64_t, TElement*>;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const TMember& front() const { return first_; }
    const TMember& back() const { return rest_.empty() ? first_ : rest_.back(); }
    // Placed by its stamp, after the members of smaller stamps.
    void Insert(const TMember& member);
    void Erase(TElement* element);

   private:
    TMember first_{};
    std::vector<TMember> rest_;
    size_t count_ = 0;
  };
  // The keys of one kind (names or values), each with its bucket, kept in
  // one array in the order they came (the room of a removed key taken by the
  // next new one) and found through an open table of their places. Freeing
  // the index frees a few arrays, whatever number of keys it held.
  class TKeys {
   public:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    // The place of `key`; kNone when it has none.
    uint32_t Find(const std::string& key) const;
    // The place of `key`, made (with an empty bucket) when it has none.
    uint32_t Add(std::string&& key);
    // Gives up the place of a key whose bucket is empty.
    void Erase(uint32_t at);
    const std::string& Key(uint32_t at) const { return keys_[at].key; }
    TBucket& Bucket(uint32_t at) { return keys_[at].bucket; }
    const TBucket& Bucket(uint32_t at) const { return keys_[at].bucket; }
    void Clear();

   private:
    struct TKey {
      std::string key;
      size_t hash = 0;
      TBucket bucket;
    };
    uint32_t Find(const std::string& key, size_t hash) const;
    // The table's cell holding place `at` of a key of `hash`.
    size_t CellOf(uint32_t at, size_t hash) const;
    // Puts place `at` into the first free cell from its key's first one.
    void Place(uint32_t at);
    void Grow();

    std::vector<TKey> keys_;
    std::vector<uint32_t> unused_;  // places of removed keys
    std::vector<uint32_t> table_;   // a place + 1 in each used cell, 0 in a free one
    size_t count_ = 0;              // the keys held
  };
  struct TEntry {
    uint32_t name = TKeys::kNone;
    uint32_t value = TKeys::kNone;  // kNone: not an element of the set's class
    uint64_t stamp = 0;
  };
  // Each child followed, with its keys, in an open table by the child's
  // address; a child leaves it only when the whole index is cleared.
  class TEntries {
   public:
    // The entry of `element`; nullptr when it has none.
    TEntry* Find(TElement* element);
    // The entry of `element`, made from `entry` when it has none; whether it
    // was made.
    std::pair<TEntry*, bool> Add(TElement* element, const TEntry& entry);
    // Room for `count` entries without the table growing.
    void Reserve(size_t count);
    void Clear();

   private:
    struct TCell {
      TElement* element = nullptr;
      TEntry entry;
    };
    size_t Home(TElement* element) const;
    // Puts the cell into the first free one from its element's first one.
    TEntry* Place(const TCell& cell);
    void Rehash(size_t cells);

    std::vector<TCell> cells_;
    size_t count_ = 0;
  };

  bool Take(TLesniMnozina& set, TElement* element, uint64_t stamp);
  void Clear();
  static uint32_t Put(TKeys& keys, std::string&& key, TElement* element, uint64_t stamp);
  static void Remove(TKeys& keys, uint32_t at, TElement* element);

  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
  bool byValue_;
  uint64_t changes_ = 0;
  uint64_t validAt_ = kNever;
  uint64_t failedAt_ = kNever;
  uint64_t nextStamp_ = 0;
  TKeys names_;
  TKeys values_;
  TEntries entries_;
};
