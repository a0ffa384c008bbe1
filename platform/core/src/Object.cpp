#include "rtl/Object.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "rtl/CodePage.h"
#include "rtl/ErrorTexts.h"
#include "rtl/Exception.h"
#include "rtl/NamePlaces.h"

namespace {

// The live-object table: reference numbers are handed out on first request and
// never reused, so a stale number finds nothing instead of a freed object.
// Numbers are handed out in order, so the objects stand in pages of
// consecutive numbers; a page goes when its last object dies and no further
// number of it can be handed out.
struct LiveTable {
  static constexpr int32_t kPageBits = 9;
  static constexpr int32_t kPageSize = int32_t(1) << kPageBits;
  struct Page {
    TObject* objects[kPageSize] = {};
    int32_t living = 0;
  };
  std::vector<std::unique_ptr<Page>> pages;  // page i: numbers i * kPageSize ... (i + 1) * kPageSize - 1
  int32_t next = 1;

  void Add(int32_t number, TObject* object) {
    const size_t p = static_cast<size_t>(number) >> kPageBits;
    if (p >= pages.size()) pages.resize(p + 1);
    if (!pages[p]) pages[p] = std::make_unique<Page>();
    pages[p]->objects[number & (kPageSize - 1)] = object;
    ++pages[p]->living;
  }
  TObject* Find(int32_t number) const {
    const size_t p = static_cast<size_t>(number) >> kPageBits;
    if (p >= pages.size() || !pages[p]) return nullptr;
    return pages[p]->objects[number & (kPageSize - 1)];
  }
  void Remove(int32_t number) {
    const size_t p = static_cast<size_t>(number) >> kPageBits;
    if (p >= pages.size() || !pages[p]) return;
    TObject*& slot = pages[p]->objects[number & (kPageSize - 1)];
    if (!slot) return;
    slot = nullptr;
    // Every number of the page handed out and none living: the page goes.
    if (--pages[p]->living == 0 && static_cast<int64_t>(next) > (static_cast<int64_t>(p) + 1) * kPageSize - 1) pages[p].reset();
  }
};

LiveTable& Live() {
  static LiveTable* table = new LiveTable;  // outlives every static object
  return *table;
}

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

}  // namespace

TObject::~TObject() {
  if (ref_ != 0) Live().Remove(ref_);
}

int32_t TObject::RefNumber() const {
  if (ref_ == 0) {
    LiveTable& t = Live();
    if (t.next == std::numeric_limits<int32_t>::max()) throw Exception(rtl::Utf8ToCp1250("Čísla prvků jsou vyčerpána."));
    ref_ = t.next++;
    t.Add(ref_, const_cast<TObject*>(this));
  }
  return ref_;
}

TObject* TObject::FromRefNumber(int64_t number) {
  if (number <= 0 || number > std::numeric_limits<int32_t>::max()) return nullptr;
  return Live().Find(static_cast<int32_t>(number));
}

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info = [] {
    TClassInfo c;
    c.Name = "TObject";
    c.UnitName = "System";
    return c;
  }();
  return info;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

int TClassInfo::IndexOfProp(std::string_view name) const {
  // Property names are unique without regard to case (a builder replaces a
  // property of the same name), so a position found earlier is the answer
  // whenever the name there still matches; positions are kept per thread,
  // by the name text's address first, then by the name.
  rtl::TNamePlace& place = rtl::NamePlaceOf(this, name.data());
  if (place.Holds(this, name.data(), Props.size()) && AsciiEqualNoCase(Props[place.Index].Name, name))
    return static_cast<int>(place.Index);
  struct Key {
    const TClassInfo* cls;
    std::string name;
    bool operator==(const Key& other) const { return cls == other.cls && name == other.name; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<std::string>()(k.name) ^ std::hash<const void*>()(k.cls); }
  };
  thread_local std::unordered_map<Key, int, KeyHash> found;
  Key key{this, std::string(name)};
  if (auto it = found.find(key); it != found.end() && static_cast<size_t>(it->second) < Props.size() &&
                                 AsciiEqualNoCase(Props[it->second].Name, name)) {
    place = {this, name.data(), static_cast<size_t>(it->second)};
    return it->second;
  }
  for (size_t i = 0; i < Props.size(); ++i)
    if (AsciiEqualNoCase(Props[i].Name, name)) {
      if (found.size() > 65536) found.clear();  // classes made at run time leave entries behind
      found[std::move(key)] = static_cast<int>(i);
      place = {this, name.data(), i};
      return static_cast<int>(i);
    }
  return -1;
}

const TPropInfo* TClassInfo::FindProp(std::string_view name) const {
  int i = IndexOfProp(name);
  return i < 0 ? nullptr : &Props[i];
}

bool TPropInfo::IsStoredFor(TObject& obj) const {
  switch (StoredFlag) {
    case rtl::Stored::Always: return true;
    case rtl::Stored::Never: return false;
    case rtl::Stored::Predicate: return StoredPredicate ? StoredPredicate(obj) : true;
  }
  return true;
}

namespace rtl {

int64_t AsOrdinal(const PropValue& v) {
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
  if (auto p = std::get_if<TObject*>(&v)) return *p ? (*p)->RefNumber() : 0;
  return 0;
}

double AsFloat(const PropValue& v) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
  return 0.0;
}

std::string AsString(const PropValue& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  return {};
}

std::string AsString(PropValue&& v) {
  if (auto p = std::get_if<std::string>(&v)) return std::move(*p);
  return {};
}

TObject* AsObject(const PropValue& v) {
  if (auto p = std::get_if<TObject*>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return TObject::FromRefNumber(*p);
  return nullptr;
}

namespace detail {
const std::vector<std::string>& BooleanNames() {
  static const std::vector<std::string> names{"False", "True"};
  return names;
}
}  // namespace detail

namespace {
UserErrorTextFn& InstalledUserErrorText() {
  static UserErrorTextFn fn = nullptr;
  return fn;
}
}  // namespace

void SetUserErrorText(UserErrorTextFn fn) { InstalledUserErrorText() = fn; }

std::string ListIndexText(long long index) {
  return Utf8ToCp1250("Index seznamu je mimo rozsah (") + std::to_string(index) + ").";
}

std::string ErrorMessage(const std::exception& e) {
  std::string text;
  if (UserErrorTextFn fn = InstalledUserErrorText(); fn && fn(e, text)) return text;
  if (auto ex = dynamic_cast<const Exception*>(&e)) return ex->Message();
  return e.what();
}

}  // namespace rtl
