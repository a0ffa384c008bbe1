// The index of a forest set's children by name and by value (see the header).
#include "DesignationIndex.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "forest/ForestElement.h"
#include "rtl/Text.h"

namespace {

std::string NameKey(TElement* element) {
  std::string scratch;
  return rtl::AnsiUpperCase(element->NameOf(scratch));
}

}  // namespace

void TDesignationIndex::Clear() {
  names_.Clear();
  values_.Clear();
  entries_.Clear();
  validAt_ = kNever;
}

void TDesignationIndex::TBucket::Insert(const TMember& member) {
  if (count_++ == 0) {
    first_ = member;
    return;
  }
  if (member.first < first_.first) {
    rest_.insert(rest_.begin(), first_);
    first_ = member;
    return;
  }
  // Children come in their order, so the new one is mostly the last.
  auto at = rest_.empty() || rest_.back().first < member.first
                ? rest_.end()
                : std::upper_bound(rest_.begin(), rest_.end(), member.first,
                                   [](uint64_t s, const TMember& m) { return s < m.first; });
  rest_.insert(at, member);
}

void TDesignationIndex::TBucket::Erase(TElement* element) {
  if (count_ == 0) return;
  if (first_.second == element) {
    if (!rest_.empty()) {
      first_ = rest_.front();
      rest_.erase(rest_.begin());
    }
  } else {
    auto at = std::find_if(rest_.begin(), rest_.end(), [&](const TMember& m) { return m.second == element; });
    if (at == rest_.end()) return;
    rest_.erase(at);
  }
  --count_;
}

// ---- the keys

namespace {

// An open table has a power of two cells, at most three quarters of them used.
constexpr size_t kFirstCells = 16;
bool Crowded(size_t count, size_t cells) { return (count + 1) * 4 > cells * 3; }

}  // namespace

uint32_t TDesignationIndex::TKeys::Find(const std::string& key) const {
  return count_ == 0 ? kNone : Find(key, std::hash<std::string>{}(key));
}

uint32_t TDesignationIndex::TKeys::Find(const std::string& key, size_t hash) const {
  const size_t mask = table_.size() - 1;
  for (size_t i = hash & mask; table_[i] != 0; i = (i + 1) & mask) {
    const TKey& k = keys_[table_[i] - 1];
    if (k.hash == hash && k.key == key) return table_[i] - 1;
  }
  return kNone;
}

uint32_t TDesignationIndex::TKeys::Add(std::string&& key) {
  const size_t hash = std::hash<std::string>{}(key);
  if (count_ > 0)
    if (const uint32_t found = Find(key, hash); found != kNone) return found;
  if (Crowded(count_, table_.size())) Grow();
  uint32_t at;
  if (!unused_.empty()) {
    at = unused_.back();
    unused_.pop_back();
    keys_[at].key = std::move(key);
    keys_[at].hash = hash;
  } else {
    at = static_cast<uint32_t>(keys_.size());
    keys_.push_back(TKey{std::move(key), hash, {}});
  }
  Place(at);
  ++count_;
  return at;
}

void TDesignationIndex::TKeys::Place(uint32_t at) {
  const size_t mask = table_.size() - 1;
  size_t i = keys_[at].hash & mask;
  while (table_[i] != 0) i = (i + 1) & mask;
  table_[i] = at + 1;
}

size_t TDesignationIndex::TKeys::CellOf(uint32_t at, size_t hash) const {
  const size_t mask = table_.size() - 1;
  size_t i = hash & mask;
  while (table_[i] != at + 1) i = (i + 1) & mask;
  return i;
}

void TDesignationIndex::TKeys::Erase(uint32_t at) {
  const size_t mask = table_.size() - 1;
  size_t hole = CellOf(at, keys_[at].hash);
  // The cells after the hole, up to a free one, move back into it when the
  // hole lies on their way from their first cell: no key is left behind a
  // free cell.
  for (size_t j = (hole + 1) & mask; table_[j] != 0; j = (j + 1) & mask) {
    const size_t home = keys_[table_[j] - 1].hash & mask;
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      table_[hole] = table_[j];
      hole = j;
    }
  }
  table_[hole] = 0;
  keys_[at].key = std::string();
  unused_.push_back(at);
  --count_;
}

void TDesignationIndex::TKeys::Grow() {
  const size_t cells = std::max(kFirstCells, table_.size() * 2);
  table_.assign(cells, 0);
  // A held key has a member in its bucket (a key is made with its first and
  // given up with its last); a removed key's place has none.
  for (uint32_t at = 0; at < keys_.size(); ++at)
    if (!keys_[at].bucket.empty()) Place(at);
}

void TDesignationIndex::TKeys::Clear() {
  keys_.clear();
  unused_.clear();
  table_.clear();
  count_ = 0;
}

// ---- the entries

size_t TDesignationIndex::TEntries::Home(TElement* element) const {
  // Addresses share their low bits: the product's high half spreads them.
  const uint64_t spread = (reinterpret_cast<uintptr_t>(element) >> 3) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(spread >> 32) & (cells_.size() - 1);
}

TDesignationIndex::TEntry* TDesignationIndex::TEntries::Find(TElement* element) {
  if (count_ == 0) return nullptr;
  const size_t mask = cells_.size() - 1;
  for (size_t i = Home(element); cells_[i].element; i = (i + 1) & mask)
    if (cells_[i].element == element) return &cells_[i].entry;
  return nullptr;
}

std::pair<TDesignationIndex::TEntry*, bool> TDesignationIndex::TEntries::Add(TElement* element,
                                                                            const TEntry& entry) {
  if (TEntry* found = Find(element)) return {found, false};
  if (Crowded(count_, cells_.size())) Rehash(std::max(kFirstCells, cells_.size() * 2));
  ++count_;
  return {Place(TCell{element, entry}), true};
}

TDesignationIndex::TEntry* TDesignationIndex::TEntries::Place(const TCell& cell) {
  const size_t mask = cells_.size() - 1;
  size_t i = Home(cell.element);
  while (cells_[i].element) i = (i + 1) & mask;
  cells_[i] = cell;
  return &cells_[i].entry;
}

void TDesignationIndex::TEntries::Reserve(size_t count) {
  size_t cells = kFirstCells;
  while (Crowded(count, cells)) cells *= 2;
  if (cells > cells_.size()) Rehash(cells);
}

void TDesignationIndex::TEntries::Rehash(size_t cells) {
  std::vector<TCell> old = std::move(cells_);
  cells_.assign(cells, TCell{});
  for (const TCell& c : old)
    if (c.element) Place(c);
}

void TDesignationIndex::TEntries::Clear() {
  cells_.clear();
  count_ = 0;
}

// ---- the index

uint32_t TDesignationIndex::Put(TKeys& keys, std::string&& key, TElement* element, uint64_t stamp) {
  const uint32_t at = keys.Add(std::move(key));
  keys.Bucket(at).Insert({stamp, element});
  return at;
}

void TDesignationIndex::Remove(TKeys& keys, uint32_t at, TElement* element) {
  TBucket& members = keys.Bucket(at);
  members.Erase(element);
  if (members.empty()) keys.Erase(at);
}

bool TDesignationIndex::Take(TLesniMnozina& set, TElement* element, uint64_t stamp) {
  // Only a child that tells the set of its new names is followed: one linked
  // to the set as its owner, holding its name as a text.
  if (!element->HasOwner(&set) || !element->NameText()) return false;
  TEntry entry;
  entry.stamp = stamp;
  if (byValue_) {
    std::string value;
    try {
      if (set.IndexedValueKey(element, value)) entry.value = Put(values_, std::move(value), element, stamp);
    } catch (...) {
      return false;  // the walk tells the failure
    }
  }
  auto [at, added] = entries_.Add(element, entry);
  if (!added) {
    // A child held twice: the walk finds it where it stands first.
    if (entry.value != TKeys::kNone) Remove(values_, entry.value, element);
    return false;
  }
  at->name = Put(names_, NameKey(element), element, stamp);
  return true;
}

bool TDesignationIndex::Build(TLesniMnozina& set) {
  Clear();
  const TElementList& items = set.Items();
  entries_.Reserve(items.size());
  nextStamp_ = 0;
  for (TElement* e : items) {
    if (!e) continue;
    if (!Take(set, e, nextStamp_++)) {
      Clear();
      failedAt_ = changes_;
      return false;
    }
  }
  validAt_ = changes_;
  return true;
}

void TDesignationIndex::Appended(TLesniMnozina& set, TElement* element, uint64_t seen) {
  if (validAt_ != seen || changes_ != seen + 1) return;
  const TElementList& items = set.Items();
  if (!element || items.empty() || items.back() != element) return;
  if (Take(set, element, nextStamp_++)) validAt_ = changes_;
  else Clear();
}

void TDesignationIndex::Renamed(TLesniMnozina& set, TElement* element) {
  if (!Valid()) return;
  TEntry* entry = entries_.Find(element);
  if (!entry) return;  // no child of the set
  std::string name = NameKey(element);
  if (names_.Key(entry->name) != name) {
    Remove(names_, entry->name, element);
    entry->name = Put(names_, std::move(name), element, entry->stamp);
  }
  if (entry->value == TKeys::kNone) return;
  std::string value;
  try {
    set.IndexedValueKey(element, value);
  } catch (...) {
    Clear();
    return;
  }
  if (values_.Key(entry->value) != value) {
    Remove(values_, entry->value, element);
    entry->value = Put(values_, std::move(value), element, entry->stamp);
  }
}

TElement* TDesignationIndex::FirstNamed(const std::string& key) const {
  const uint32_t at = names_.Find(key);
  return at == TKeys::kNone ? nullptr : names_.Bucket(at).front().second;
}

TElement* TDesignationIndex::LastOfValue(const std::string& key) const {
  const uint32_t at = values_.Find(key);
  return at == TKeys::kNone ? nullptr : values_.Bucket(at).back().second;
}

int32_t TDesignationIndex::CountOfValue(const std::string& key) const {
  const uint32_t at = values_.Find(key);
  return at == TKeys::kNone ? 0 : static_cast<int32_t>(values_.Bucket(at).size());
}
