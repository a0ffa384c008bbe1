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
#include <unordered_map>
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
  using TBuckets = std::unordered_map<std::string, TBucket>;
  struct TEntry {
    TBuckets::value_type* name = nullptr;
    TBuckets::value_type* value = nullptr;  // nullptr: not an element of the set's class
    uint64_t stamp = 0;
  };

  bool Take(TLesniMnozina& set, TElement* element, uint64_t stamp);
  void Clear();
  static TBuckets::value_type* Put(TBuckets& buckets, std::string&& key, TElement* element, uint64_t stamp);
  static void Remove(TBuckets& buckets, TBuckets::value_type* bucket, TElement* element);

  static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
  bool byValue_;
  uint64_t changes_ = 0;
  uint64_t validAt_ = kNever;
  uint64_t failedAt_ = kNever;
  uint64_t nextStamp_ = 0;
  TBuckets names_;
  TBuckets values_;
  std::unordered_map<TElement*, TEntry> entries_;
};
