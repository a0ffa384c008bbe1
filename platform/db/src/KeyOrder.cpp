#include "db/KeyOrder.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "../paradox/ParadoxTable.h"

namespace db {

KeyOrder::KeyOrder(const TableFile& table, int index)
    : table_(table), def_(table.Indexes().at(size_t(index))), paradox_(dynamic_cast<const paradox::ParadoxTable*>(&table)) {}

void KeyOrder::Refresh() const {
  // The primary index is the table's own order: nothing to build.
  if (def_.primary) return;
  if (builtAt_ == table_.ChangeCount() && rows_.size() == size_t(table_.RecordCount())) return;
  if (builtAt_ != ~uint64_t(0) && Follow()) return;
  rows_.resize(size_t(table_.RecordCount()));
  std::iota(rows_.begin(), rows_.end(), int64_t(0));
  if (!def_.primary) {
    // Secondary order: the index fields, then the row's place in key order.
    std::vector<std::vector<Value>> keys(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r)
      for (int f : def_.fields) keys[r].push_back(table_.Get(int64_t(r), f));
    std::stable_sort(rows_.begin(), rows_.end(), [&](int64_t a, int64_t b) {
      for (size_t k = 0; k < def_.fields.size(); ++k) {
        int c = table_.CompareField(def_.fields[k], keys[size_t(a)][k], keys[size_t(b)][k], def_.caseInsensitive);
        if (c) return def_.descending ? c > 0 : c < 0;
      }
      return false;
    });
  }
  builtAt_ = table_.ChangeCount();
}

bool KeyOrder::Follow() const {
  // Rows removed, then at most one added: positions of the rows in between
  // shift, and the added row is placed by its key in the table as it is now.
  std::vector<TableFile::RowChange> changes;
  if (!table_.ChangesSince(builtAt_, changes)) return false;
  for (size_t i = 0; i < changes.size(); ++i)
    if (changes[i].inserted && i + 1 != changes.size()) return false;
  for (const auto& c : changes) {
    if (c.inserted) {
      for (auto& r : rows_)
        if (r >= c.pos) ++r;
      std::vector<Value> key;
      for (int f : def_.fields) key.push_back(table_.Get(c.pos, f));
      // After the rows with a smaller key, and after equal keys at earlier positions.
      auto it = std::partition_point(rows_.begin(), rows_.end(), [&](int64_t r) {
        int k = CompareRow(r, key);
        return k < 0 || (k == 0 && r < c.pos);
      });
      rows_.insert(it, c.pos);
    } else {
      auto it = std::find(rows_.begin(), rows_.end(), c.pos);
      if (it == rows_.end()) return false;
      rows_.erase(it);
      for (auto& r : rows_)
        if (r > c.pos) --r;
    }
  }
  if (rows_.size() != size_t(table_.RecordCount())) return false;
  builtAt_ = table_.ChangeCount();
  return true;
}

int64_t KeyOrder::Count() const {
  if (def_.primary) return table_.RecordCount();
  Refresh();
  return int64_t(rows_.size());
}

int64_t KeyOrder::RowInOrder(int64_t i) const {
  if (def_.primary) {
    if (i < 0 || i >= table_.RecordCount()) throw std::out_of_range("KeyOrder::RowAt");
    return i;
  }
  Refresh();
  return rows_.at(size_t(i));
}

int64_t KeyOrder::PlaceOf(int64_t pos) const {
  if (def_.primary) return pos >= 0 && pos < table_.RecordCount() ? pos : -1;
  Refresh();
  auto it = std::find(rows_.begin(), rows_.end(), pos);
  return it == rows_.end() ? -1 : int64_t(it - rows_.begin());
}

int KeyOrder::CompareRow(int64_t pos, const std::vector<Value>& key) const {
  size_t n = std::min(key.size(), def_.fields.size());
  if (paradox_) {
    int c = paradox_->CompareKeyAt(pos, def_.fields, key, n, def_.caseInsensitive);
    return def_.descending ? -c : c;
  }
  return CompareValuesAt(pos, key, n);
}

int KeyOrder::CompareValuesAt(int64_t pos, const std::vector<Value>& key, size_t n) const {
  for (size_t k = 0; k < n; ++k) {
    int f = def_.fields[k];
    int c = table_.CompareField(f, table_.Get(pos, f), key[k], def_.caseInsensitive);
    if (c) return def_.descending ? -c : c;
  }
  return 0;
}

int64_t KeyOrder::LowerBound(const std::vector<Value>& key) const {
  int64_t lo = 0, hi = Count();
  while (lo < hi) {
    int64_t mid = (lo + hi) / 2;
    if (CompareRow(RowAt(mid), key) < 0) lo = mid + 1; else hi = mid;
  }
  return lo;
}

int64_t KeyOrder::UpperBound(const std::vector<Value>& key) const {
  int64_t lo = 0, hi = Count();
  while (lo < hi) {
    int64_t mid = (lo + hi) / 2;
    if (CompareRow(RowAt(mid), key) <= 0) lo = mid + 1; else hi = mid;
  }
  return lo;
}

std::optional<int64_t> KeyOrder::Find(const std::vector<Value>& key) const {
  int64_t i = LowerBound(key);
  if (i < Count() && CompareRow(RowAt(i), key) == 0) return i;
  return std::nullopt;
}

std::pair<int64_t, int64_t> KeyOrder::Range(const std::vector<Value>& start, const std::vector<Value>& end) const {
  int64_t a = LowerBound(start);
  int64_t b = UpperBound(end);
  if (b < a) b = a;
  return {a, b};
}

std::pair<int64_t, int64_t> KeyOrder::RangeNear(const std::vector<Value>& start, const std::vector<Value>& end,
                                                int64_t near) const {
  const int64_t n = Count();
  if (near < 0 || near > n) return Range(start, end);
  // First place not below `start`: steps of growing length from `near`
  // (up or down) bracket it, then halving finds it. Places before `lo` are
  // below the key, places from `hi` on are not.
  int64_t lo = 0, hi = n, step = 1;
  if (near < n && CompareRow(RowAt(near), start) < 0) {
    lo = near + 1;
    // A key past the last row (a new row's key, mostly) is found at once.
    if (lo < hi && CompareRow(RowAt(n - 1), start) < 0) lo = n;
    while (lo < hi) {
      int64_t probe = std::min(lo + step - 1, hi - 1);
      if (CompareRow(RowAt(probe), start) >= 0) {
        hi = probe;
        break;
      }
      lo = probe + 1;
      step *= 2;
    }
  } else {
    hi = near;
    while (lo < hi) {
      int64_t probe = std::max(hi - step, lo);
      if (CompareRow(RowAt(probe), start) < 0) {
        lo = probe + 1;
        break;
      }
      hi = probe;
      step *= 2;
    }
  }
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (CompareRow(RowAt(mid), start) < 0) lo = mid + 1; else hi = mid;
  }
  const int64_t a = lo;
  // First place above `end`, from `a` on (the places before `a` lie below
  // `start`): ranges are short, so again steps of growing length first.
  hi = n;
  step = 1;
  while (lo < hi) {
    int64_t probe = std::min(lo + step - 1, hi - 1);
    if (CompareRow(RowAt(probe), end) > 0) {
      hi = probe;
      break;
    }
    lo = probe + 1;
    step *= 2;
  }
  while (lo < hi) {
    int64_t mid = lo + (hi - lo) / 2;
    if (CompareRow(RowAt(mid), end) <= 0) lo = mid + 1; else hi = mid;
  }
  return {a, lo};
}

}  // namespace db
