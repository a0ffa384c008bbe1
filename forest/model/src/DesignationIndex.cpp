// The index of a forest set's children by name and by value (see the header).
#include "DesignationIndex.h"

#include <algorithm>

#include "forest/ForestElement.h"
#include "rtl/Text.h"

namespace {

std::string NameKey(TElement* element) {
  std::string scratch;
  return rtl::AnsiUpperCase(element->NameOf(scratch));
}

}  // namespace

void TDesignationIndex::Clear() {
  names_.clear();
  values_.clear();
  entries_.clear();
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

TDesignationIndex::TBuckets::value_type* TDesignationIndex::Put(TBuckets& buckets, std::string&& key,
                                                                 TElement* element, uint64_t stamp) {
  auto& bucket = *buckets.try_emplace(std::move(key)).first;
  bucket.second.Insert({stamp, element});
  return &bucket;
}

void TDesignationIndex::Remove(TBuckets& buckets, TBuckets::value_type* bucket, TElement* element) {
  TBucket& members = bucket->second;
  members.Erase(element);
  if (members.empty()) buckets.erase(std::string(bucket->first));  // a key of its own, not the one erased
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
  auto [at, added] = entries_.try_emplace(element, entry);
  if (!added) {
    // A child held twice: the walk finds it where it stands first.
    if (entry.value) Remove(values_, entry.value, element);
    return false;
  }
  at->second.name = Put(names_, NameKey(element), element, stamp);
  return true;
}

bool TDesignationIndex::Build(TLesniMnozina& set) {
  Clear();
  const std::vector<TElement*>& items = set.Items();
  entries_.reserve(items.size());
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
  const std::vector<TElement*>& items = set.Items();
  if (!element || items.empty() || items.back() != element) return;
  if (Take(set, element, nextStamp_++)) validAt_ = changes_;
  else Clear();
}

void TDesignationIndex::Renamed(TLesniMnozina& set, TElement* element) {
  if (!Valid()) return;
  auto found = entries_.find(element);
  if (found == entries_.end()) return;  // no child of the set
  TEntry& entry = found->second;
  std::string name = NameKey(element);
  if (entry.name->first != name) {
    Remove(names_, entry.name, element);
    entry.name = Put(names_, std::move(name), element, entry.stamp);
  }
  if (!entry.value) return;
  std::string value;
  try {
    set.IndexedValueKey(element, value);
  } catch (...) {
    Clear();
    return;
  }
  if (entry.value->first != value) {
    Remove(values_, entry.value, element);
    entry.value = Put(values_, std::move(value), element, entry.stamp);
  }
}

TElement* TDesignationIndex::FirstNamed(const std::string& key) const {
  auto found = names_.find(key);
  return found == names_.end() ? nullptr : found->second.front().second;
}

TElement* TDesignationIndex::LastOfValue(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : found->second.back().second;
}

int32_t TDesignationIndex::CountOfValue(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? 0 : static_cast<int32_t>(found->second.size());
}
