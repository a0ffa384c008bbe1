/*
 * Keeps a table's records in one vector, where a row's index is its position. With key fields,
 * inserts and updates find their place by binary search, so the vector stays sorted and free of
 * equal keys; without them new rows go to the end. Each successful change to rows or indexes adds
 * to changes_, by which an order built from the table can tell that it is out of date.
 */
#include "MemoryTable.h"

#include <algorithm>

#include "db/Errors.h"
#include "rtl/Text.h"

namespace db::detail {

namespace {

class MemoryTable final : public TableFile {
 public:
  MemoryTable(std::string name, const std::vector<FieldDef>& fields, int keyFieldCount)
      : TableFile(std::move(name), OpenMode::Exclusive) {
    fields_ = fields;
    keyFieldCount_ = keyFieldCount;
    czechCollation_ = true;
    if (keyFieldCount_ > 0) {
      IndexDef pk;
      pk.primary = true;
      pk.unique = true;
      for (int i = 0; i < keyFieldCount_; ++i) pk.fields.push_back(i);
      indexes_.push_back(pk);
    }
  }

  TableFormat Format() const override { return TableFormat::Memory; }
  int64_t RecordCount() const override { return int64_t(rows_.size()); }
  // A position outside the table, negative ones included, makes at() throw std::out_of_range; a
  // column outside the row gives an empty Value.
  Value Get(int64_t pos, int field) const override {
    const Record& r = rows_.at(size_t(pos));
    return size_t(field) < r.size() ? r[size_t(field)] : Value();
  }
  void ReadInto(int64_t pos, Record& row) const override {
    row = rows_.at(size_t(pos));
    row.resize(fields_.size());
  }

  // The rows of a table without a key, taken whole (see CreateMemoryTable).
  void Take(std::vector<Record>&& rows) {
    // No order or duplicate check is made here, so this suits only a table with keyFieldCount_ 0.
    rows_ = std::move(rows);
    for (Record& r : rows_) r.resize(fields_.size());
    // Counts one change a row, the total that separate inserts would reach.
    changes_ += rows_.size();
  }

  // With keys 10, 20 and 30, a new 25 lands at position 2 and moves 30 up, 40 skips the search,
  // and a second 20 throws before anything has changed.
  int64_t Insert(const Record& row) override {
    Record r = row;
    r.resize(fields_.size());
    size_t at = rows_.size();
    if (keyFieldCount_ > 0) {
      // Rows added in key order go after the last one without a search.
      at = !rows_.empty() && CompareKey(rows_.back(), r) < 0 ? rows_.size() : Place(r);
      if (at < rows_.size() && CompareKey(rows_[at], r) == 0) throw EKeyViolation("Key violation.\nTable: " + path_);
    }
    rows_.insert(rows_.begin() + std::ptrdiff_t(at), std::move(r));
    ++changes_;
    return int64_t(at);
  }

  int64_t Update(int64_t pos, const Record& row) override {
    Record r = row;
    r.resize(fields_.size());
    size_t p = size_t(pos);
    if (p >= rows_.size()) throw EDatabaseError("Record not found.\nTable: " + path_, DbError::RecordNotFound);
    // Without a key, or with the key unchanged, the row keeps its position.
    if (keyFieldCount_ == 0 || CompareKey(rows_[p], r) == 0) {
      rows_[p] = std::move(r);
      ++changes_;
      return pos;
    }
    // The old row leaves first, so the search neither meets it nor counts it: with keys 10, 20 and
    // 30, changing 10 to 25 searches 20 and 30 and returns 1. It is kept aside to go back to its
    // old position if the new key is taken.
    Record old = std::move(rows_[p]);
    rows_.erase(rows_.begin() + std::ptrdiff_t(p));
    size_t at = Place(r);
    if (at < rows_.size() && CompareKey(rows_[at], r) == 0) {
      rows_.insert(rows_.begin() + std::ptrdiff_t(p), std::move(old));
      throw EKeyViolation("Key violation.\nTable: " + path_);
    }
    rows_.insert(rows_.begin() + std::ptrdiff_t(at), std::move(r));
    ++changes_;
    return int64_t(at);
  }

  // The position must be that of an existing row, as vector::erase checks no range; the rows after
  // it move down by one.
  void Delete(int64_t pos) override {
    rows_.erase(rows_.begin() + std::ptrdiff_t(pos));
    ++changes_;
  }
  void Empty() override {
    rows_.clear();
    ++changes_;
  }
  void Flush() override {}

  void AddIndex(const IndexDef& index) override {
    for (const auto& d : indexes_)
      if (!d.primary && rtl::AnsiSameText(d.name, index.name))
        throw EDatabaseError("Index already exists: " + index.name + ".\nTable: " + path_);
    for (int f : index.fields)
      if (f < 0 || f >= FieldCount()) throw EDatabaseError("Invalid index field.\nTable: " + path_, DbError::FieldNotFound);
    // Only the definition is stored, and rows_ keeps its order; KeyOrder sorts by it when asked.
    IndexDef d = index;
    d.primary = false;
    indexes_.push_back(d);
    ++changes_;
  }
  void DeleteIndex(std::string_view name) override {
    auto it = std::find_if(indexes_.begin(), indexes_.end(),
                           [&](const IndexDef& d) { return !d.primary && rtl::AnsiSameText(d.name, name); });
    if (it == indexes_.end()) throw EDatabaseError("Index does not exist: " + std::string(name) + ".\nTable: " + path_, DbError::NoIndex);
    indexes_.erase(it);
    ++changes_;
  }

 private:
  // The first key field that differs decides. Both rows must hold all key fields, which the resize
  // in Insert and Update ensures.
  int CompareKey(const Record& a, const Record& b) const {
    for (int i = 0; i < keyFieldCount_; ++i)
      if (int c = CompareField(i, a[size_t(i)], b[size_t(i)])) return c;
    return 0;
  }
  // The first position whose key is not below that of r, or rows_.size() when there is none, so
  // callers test the bound before they look at the row there.
  size_t Place(const Record& r) const {
    return size_t(std::lower_bound(rows_.begin(), rows_.end(), r,
                                   [&](const Record& x, const Record& y) { return CompareKey(x, y) < 0; }) -
                  rows_.begin());
  }

  std::vector<Record> rows_;
};

}  // namespace

std::unique_ptr<TableFile> CreateMemoryTable(const std::string& name, const std::vector<FieldDef>& fields,
                                             int keyFieldCount) {
  return std::make_unique<MemoryTable>(name, fields, keyFieldCount);
}

std::unique_ptr<TableFile> CreateMemoryTable(const std::string& name, const std::vector<FieldDef>& fields,
                                             std::vector<Record>&& rows) {
  auto table = std::make_unique<MemoryTable>(name, fields, 0);
  table->Take(std::move(rows));
  return table;
}

}  // namespace db::detail
