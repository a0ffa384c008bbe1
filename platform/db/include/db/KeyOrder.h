#pragma once
// Rows of a table in the order of one of its indexes, with key search and
// ranges. Keys may be partial: a key of n values compares the first n fields
// of the index, so a range from (VAZBA, kind1) to (VAZBA, kind2) holds every
// row whose first two key fields lie between the two.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "db/TableFile.h"

namespace db {

namespace paradox {
class ParadoxTable;
}

class KeyOrder {
 public:
  // The order of index `index` of the table (see TableFile::Indexes()).
  KeyOrder(const TableFile& table, int index);

  int64_t Count() const;
  // Table position of the i-th row in index order: in the primary index's
  // order (the table's own) the place itself, told inline.
  int64_t RowAt(int64_t i) const {
    if (def_.primary && i >= 0 && i < table_.RecordCount()) return i;
    return RowInOrder(i);
  }
  // Index-order place of a table position; -1 when not found.
  int64_t PlaceOf(int64_t pos) const;

  // First place whose key is not smaller than `key` (GotoNearest).
  int64_t LowerBound(const std::vector<Value>& key) const;
  // First place whose key is greater than `key`.
  int64_t UpperBound(const std::vector<Value>& key) const;
  // Place of the first row whose key equals `key` (FindKey, GotoKey).
  std::optional<int64_t> Find(const std::vector<Value>& key) const;
  // Places [first, last) of the rows from `start` to `end`, both included.
  std::pair<int64_t, int64_t> Range(const std::vector<Value>& start, const std::vector<Value>& end) const;
  // The same, searched outward from place `near` (where the range is expected
  // to begin): a few comparisons when it begins close by.
  std::pair<int64_t, int64_t> RangeNear(const std::vector<Value>& start, const std::vector<Value>& end,
                                        int64_t near) const;

  // Compares row `pos` with a (partial) key.
  int CompareRow(int64_t pos, const std::vector<Value>& key) const;
  const IndexDef& Index() const { return def_; }

 private:
  void Refresh() const;
  // RowAt of any other place or order.
  int64_t RowInOrder(int64_t i) const;
  // CompareRow of the first `n` fields, each read as a value.
  [[gnu::noinline]] int CompareValuesAt(int64_t pos, const std::vector<Value>& key, size_t n) const;
  // Brings the order up to the table's changes without sorting; false when it cannot.
  bool Follow() const;
  const TableFile& table_;
  IndexDef def_;
  // The table when it is a Paradox table, which compares keys in its records.
  const paradox::ParadoxTable* paradox_ = nullptr;
  mutable std::vector<int64_t> rows_;
  mutable uint64_t builtAt_ = ~uint64_t(0);
};

}  // namespace db
