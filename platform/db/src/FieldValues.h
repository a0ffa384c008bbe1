#pragma once
// Conversions between field values and table columns.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/DataSet.h"

namespace db::detail {

// Grows whenever a master link, a data source's data set or a data set's
// fields change: what a field change concerns is known again after it.
extern std::atomic<uint64_t> gLinkGeneration;
inline void LinksChanged() { gLinkGeneration.fetch_add(1, std::memory_order_relaxed); }

// Whether a column of the type stores integers (Short, Long, AutoInc), and
// the values it takes; whether it stores numbers (Number, Currency, BCD).
inline bool IsIntegerColumn(FieldType type) {
  return type == FieldType::Short || type == FieldType::Long || type == FieldType::AutoInc;
}
inline std::pair<int64_t, int64_t> IntegerRange(FieldType type) {
  return type == FieldType::Short ? std::pair<int64_t, int64_t>{-32768, 32767}
                                  : std::pair<int64_t, int64_t>{INT32_MIN, INT32_MAX};
}
inline bool IsNumberColumn(FieldType type) {
  return type == FieldType::Number || type == FieldType::Currency || type == FieldType::BCD;
}

// Whether a field of the type holds texts (a number set into it is set as its text).
inline bool IsTextType(TFieldType t) { return t == ftString || t == ftMemo || t == ftFmtMemo; }

// A value converted to what column `def` stores; EConvertError when a text
// does not read as the column's type.
Value ToColumn(const FieldDef& def, const Value& v, const std::string& fieldName);
// The same conversion set into `out` in place (the room of a text kept);
// `out` is left as it was when the value does not convert.
void ToColumnInto(const FieldDef& def, const Value& v, const std::string& fieldName, Value& out);
// The text of a value as the engine renders a field of `type`.
std::string Render(TFieldType type, const Value& v);
// Whether a stored value matches a searched one for Locate.
bool MatchesForLocate(TFieldType type, const TableFile& file, int column, const Value& stored, const Value& wanted,
                      unsigned options);
// Field names joined by ";" as a list.
std::vector<std::string> SplitNames(const std::string& names);
// Calls `f` with each name of names joined by ";", trimmed, without making the list.
template <class F>
void ForEachName(const std::string& names, F f) {
  size_t start = 0;
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string::npos) end = names.size();
    std::string_view part(names.data() + start, end - start);
    while (!part.empty() && static_cast<unsigned char>(part.front()) <= ' ') part.remove_prefix(1);
    while (!part.empty() && static_cast<unsigned char>(part.back()) <= ' ') part.remove_suffix(1);
    if (!part.empty()) f(part);
    start = end + 1;
  }
}

// A copy of a short list kept on the stack (a longer one on the heap), for
// going through a list that handlers called on the way may change.
template <class T, size_t N = 8>
class TListCopy {
 public:
  explicit TListCopy(const std::vector<T>& list) : size_(list.size()) {
    if (size_ <= N)
      std::copy(list.begin(), list.end(), local_);
    else
      heap_ = list;
  }
  const T* begin() const { return size_ <= N ? local_ : heap_.data(); }
  const T* end() const { return begin() + size_; }

 private:
  size_t size_;
  T local_[N]{};
  std::vector<T> heap_;
};

}  // namespace db::detail
