#pragma once
// The root object, class identity and published-property metadata.
//
// Every class that is created by name or whose properties are read and written
// by name declares one TClassInfo beside the class, with SX_CLASS in the class
// body and a ClassBuilder table in its .cpp file. The property list of a class
// starts with its base class's list; a property declared again keeps its place.
//
// Objects are referred to in texts by reference numbers: positive 31-bit
// numbers handed out on first request, never reused in a run. A number that
// names no living object yields no object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "rtl/ShortText.h"

class TObject;
struct TClassInfo;

namespace rtl {

// Type kinds, numbered as model files store them.
enum TypeKind : uint8_t {
  tkUnknown = 0, tkInteger = 1, tkChar = 2, tkEnumeration = 3, tkFloat = 4,
  tkString = 5, tkSet = 6, tkClass = 7, tkMethod = 8, tkWChar = 9,
  tkLString = 10, tkWString = 11, tkVariant = 12, tkArray = 13, tkRecord = 14,
  tkInterface = 15, tkInt64 = 16, tkDynArray = 17
};

// A method value: a code and a data reference, both numbers.
struct MethodRef {
  int64_t Code = 0;
  int64_t Data = 0;
  bool operator==(const MethodRef&) const = default;
};

// A raw property value. Ordinal kinds (integer, char, enumeration, set) and
// 64-bit integers travel as int64_t, floats as double, strings as std::string,
// objects as TObject*.
using PropValue = std::variant<std::monostate, int64_t, double, std::string, TObject*, MethodRef>;

int64_t AsOrdinal(const PropValue& v);
double AsFloat(const PropValue& v);
std::string AsString(const PropValue& v);
// The text of a value no longer needed, taken without a copy.
std::string AsString(PropValue&& v);
TObject* AsObject(const PropValue& v);

// Bit mask of a set-typed property.
struct SetMask {
  uint32_t Bits = 0;
};

// Names of the values of an enumeration used as a property type:
// specialise with `static const std::vector<std::string>& Names()`.
template <class E>
struct EnumNames;

enum class Stored : uint8_t { Always, Never, Predicate };

}  // namespace rtl

struct TPropInfo {
  std::string Name;
  rtl::TypeKind Kind = rtl::tkUnknown;
  const char* TypeName = "";                         // "Byte", "Boolean", ...; "" when not told
  const TClassInfo& (*PropClassFn)() = nullptr;      // class-typed properties
  const std::vector<std::string>* EnumValues = nullptr;  // enumerations
  std::function<rtl::PropValue(TObject&)> Get;       // empty: no read access
  std::function<void(TObject&, const rtl::PropValue&)> Set;  // empty: no write access
  rtl::Stored StoredFlag = rtl::Stored::Always;
  std::function<bool(TObject&)> StoredPredicate;
  std::optional<int32_t> Default;

  bool Readable() const { return static_cast<bool>(Get); }
  bool Writable() const { return static_cast<bool>(Set); }
  const TClassInfo* PropClass() const { return PropClassFn ? &PropClassFn() : nullptr; }
  // The stored flag for one object (a predicate is asked).
  bool IsStoredFor(TObject& obj) const;
};

struct TClassInfo {
  std::string Name;
  const TClassInfo* Parent = nullptr;
  std::string UnitName;
  TObject* (*Construct)() = nullptr;  // nullptr for classes not created by name
  size_t InstanceSize = 0;
  std::vector<TPropInfo> Props;       // base class first

  bool InheritsFrom(const TClassInfo& other) const;
  // Position of the property whose name equals `name` without regard to ASCII case.
  int IndexOfProp(std::string_view name) const;
  const TPropInfo* FindProp(std::string_view name) const;
  TObject* Create() const { return Construct ? Construct() : nullptr; }
};

#define SX_CLASS(Cls)                                         \
 public:                                                      \
  static const TClassInfo& StaticClass();                     \
  const TClassInfo& ClassType() const override { return Cls::StaticClass(); }

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType().Name; }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
  template <class T>
  bool Is() const { return InheritsFrom(T::StaticClass()); }

  // The object's reference number, handed out on first request.
  int32_t RefNumber() const;
  // The living object with that reference number, nullptr for any other number.
  static TObject* FromRefNumber(int64_t number);

 private:
  mutable int32_t ref_ = 0;
};

namespace rtl {
namespace detail {

template <class T> struct PropType;
template <> struct PropType<int32_t> { static constexpr TypeKind kind = tkInteger; };
template <> struct PropType<uint32_t> { static constexpr TypeKind kind = tkInteger; };
template <> struct PropType<int16_t> { static constexpr TypeKind kind = tkInteger; };
template <> struct PropType<uint16_t> { static constexpr TypeKind kind = tkInteger; };
template <> struct PropType<uint8_t> { static constexpr TypeKind kind = tkInteger; };
template <> struct PropType<int64_t> { static constexpr TypeKind kind = tkInt64; };
template <> struct PropType<char> { static constexpr TypeKind kind = tkChar; };
template <> struct PropType<bool> { static constexpr TypeKind kind = tkEnumeration; };
template <> struct PropType<double> { static constexpr TypeKind kind = tkFloat; };
template <> struct PropType<std::string> { static constexpr TypeKind kind = tkLString; };
template <> struct PropType<TShortText> { static constexpr TypeKind kind = tkLString; };
template <> struct PropType<SetMask> { static constexpr TypeKind kind = tkSet; };
template <> struct PropType<MethodRef> { static constexpr TypeKind kind = tkMethod; };

template <class T>
constexpr TypeKind KindOf() {
  if constexpr (std::is_pointer_v<T>) return tkClass;
  else if constexpr (std::is_enum_v<T>) return tkEnumeration;
  else return PropType<T>::kind;
}

const std::vector<std::string>& BooleanNames();

// The name of a property's value type, as the system's own types are named.
template <class T>
constexpr const char* TypeNameOf() {
  if constexpr (std::is_same_v<T, uint8_t>) return "Byte";
  else if constexpr (std::is_same_v<T, int32_t>) return "Integer";
  else if constexpr (std::is_same_v<T, uint32_t>) return "Cardinal";
  else if constexpr (std::is_same_v<T, int16_t>) return "SmallInt";
  else if constexpr (std::is_same_v<T, uint16_t>) return "Word";
  else if constexpr (std::is_same_v<T, int64_t>) return "Int64";
  else if constexpr (std::is_same_v<T, char>) return "Char";
  else if constexpr (std::is_same_v<T, bool>) return "Boolean";
  else if constexpr (std::is_same_v<T, double>) return "Double";
  else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TShortText>) return "string";
  else return "";
}

template <class T>
PropValue ToValue(const T& v) {
  if constexpr (std::is_pointer_v<T>) return PropValue(static_cast<TObject*>(const_cast<std::remove_const_t<std::remove_pointer_t<T>>*>(v)));
  else if constexpr (std::is_same_v<T, double>) return PropValue(v);
  else if constexpr (std::is_same_v<T, std::string>) return PropValue(v);
  else if constexpr (std::is_same_v<T, TShortText>) return PropValue(v.str());
  else if constexpr (std::is_same_v<T, SetMask>) return PropValue(static_cast<int64_t>(v.Bits));
  else if constexpr (std::is_same_v<T, MethodRef>) return PropValue(v);
  else if constexpr (std::is_enum_v<T>) return PropValue(static_cast<int64_t>(v));
  else return PropValue(static_cast<int64_t>(v));
}

// A text a getter gives away is moved into the value, not copied.
template <class T>
  requires std::is_same_v<T, std::string>
PropValue ToValue(std::string&& v) {
  return PropValue(std::move(v));
}

template <class T>
T FromValue(const PropValue& v) {
  if constexpr (std::is_pointer_v<T>) {
    using Obj = std::remove_pointer_t<T>;
    TObject* o = AsObject(v);
    if (!o) return nullptr;
    // An object of another class is no value for this property.
    return o->InheritsFrom(Obj::StaticClass()) ? dynamic_cast<T>(o) : nullptr;
  } else if constexpr (std::is_same_v<T, double>) return AsFloat(v);
  else if constexpr (std::is_same_v<T, std::string>) return AsString(v);
  else if constexpr (std::is_same_v<T, TShortText>) return TShortText(AsString(v));
  else if constexpr (std::is_same_v<T, SetMask>) return SetMask{static_cast<uint32_t>(AsOrdinal(v))};
  else if constexpr (std::is_same_v<T, MethodRef>) return std::holds_alternative<MethodRef>(v) ? std::get<MethodRef>(v) : MethodRef{};
  else if constexpr (std::is_same_v<T, bool>) return AsOrdinal(v) != 0;
  else if constexpr (std::is_enum_v<T>) return static_cast<T>(AsOrdinal(v));
  else return static_cast<T>(AsOrdinal(v));
}

// Hands the value as T to `put`; a text value is handed as it is held, not
// as a copy.
template <class T, class Put>
void PutValue(const PropValue& v, Put&& put) {
  if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, TShortText>) {
    if (const auto* s = std::get_if<std::string>(&v)) {
      put(*s);
      return;
    }
  }
  put(FromValue<T>(v));
}

// Argument type of a setter.
template <class F> struct SetterArg;
template <class C, class A> struct SetterArg<void (C::*)(A)> { using type = std::decay_t<A>; };
template <class C, class A, class R> struct SetterArg<R (C::*)(A)> { using type = std::decay_t<A>; };
template <class C, class A> struct SetterArg<A C::*> { using type = A; };

template <class C, class F>
auto MakeGetter(F f) {
  if constexpr (std::is_member_object_pointer_v<F>) {
    return [f](C& obj) -> decltype(auto) { return (obj.*f); };
  } else {
    return [f](C& obj) { return std::invoke(f, obj); };
  }
}

}  // namespace detail

// Builds the TClassInfo of class C, one short line per published property:
//   .field("ID", &TElement::ID)               read/write field
//   .prop("Name", &T::GetName, &T::SetName)   getter and setter
//   .read("Count", &TEntity::GetCount)        read-only
//   .write("NextElement", &TEntity::SetNextElement)   write-only (a command)
//   .alias("PSK_P0", "Plocha0")               a second name of a declared property
//   .stored(false) / .stored(&T::IsNameStored) / .def(-1) modify the last one;
//   .storedByDefault(false) makes the following ones not stored unless marked.
template <class C>
class ClassBuilder {
 public:
  ClassBuilder(const char* name, const TClassInfo* parent, const char* unit = "") {
    info_.Name = name;
    info_.Parent = parent;
    info_.UnitName = unit;
    info_.InstanceSize = sizeof(C);
    if (parent) info_.Props = parent->Props;
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      info_.Construct = [] { return static_cast<TObject*>(new C()); };
  }

  // A class that must not be created by name.
  ClassBuilder& noConstructor() { info_.Construct = nullptr; return *this; }

  // The member may belong to C or to one of its bases (a second name of an inherited field).
  template <class M, class B>
  ClassBuilder& field(const char* name, M B::*member) {
    static_assert(std::is_base_of_v<B, C> && !std::is_function_v<M>, "field: a data member of C or of a base");
    TPropInfo p = base<M>(name);
    p.Get = [member](TObject& o) { return detail::ToValue<M>(static_cast<C&>(o).*member); };
    p.Set = [member](TObject& o, const PropValue& v) {
      detail::PutValue<M>(v, [&](auto&& x) { static_cast<C&>(o).*member = std::forward<decltype(x)>(x); });
    };
    return add(std::move(p));
  }

  // A second name of a property declared before, here or in a base class:
  // the same type and accessors. The stored flag is the builder's default.
  ClassBuilder& alias(const char* name, const char* of) {
    const TPropInfo* src = info_.FindProp(of);
    if (!src) throw std::logic_error(std::string("ClassBuilder::alias: no property ") + of);
    TPropInfo p = *src;
    p.Name = name;
    p.StoredFlag = Stored::Always;
    p.StoredPredicate = nullptr;
    p.Default.reset();
    return add(std::move(p));
  }

  // The stored flag of the properties declared after this call (true when
  // never called); `.stored(...)` still sets it per property.
  ClassBuilder& storedByDefault(bool flag) { storedByDefault_ = flag; return *this; }

  template <class G, class S>
  ClassBuilder& prop(const char* name, G getter, S setter) {
    using T = std::decay_t<decltype(detail::MakeGetter<C>(getter)(std::declval<C&>()))>;
    TPropInfo p = base<T>(name);
    auto g = detail::MakeGetter<C>(getter);
    p.Get = [g](TObject& o) { return detail::ToValue<T>(g(static_cast<C&>(o))); };
    p.Set = makeSetter<T>(setter);
    return add(std::move(p));
  }

  template <class G>
  ClassBuilder& read(const char* name, G getter) {
    using T = std::decay_t<decltype(detail::MakeGetter<C>(getter)(std::declval<C&>()))>;
    TPropInfo p = base<T>(name);
    auto g = detail::MakeGetter<C>(getter);
    p.Get = [g](TObject& o) { return detail::ToValue<T>(g(static_cast<C&>(o))); };
    return add(std::move(p));
  }

  template <class S>
  ClassBuilder& write(const char* name, S setter) {
    using T = typename detail::SetterArg<S>::type;
    TPropInfo p = base<T>(name);
    p.Set = makeSetter<T>(setter);
    return add(std::move(p));
  }

  // Explicitly typed forms, for getters and setters given as lambdas on C&.
  template <class T, class G, class S>
  ClassBuilder& propT(const char* name, G getter, S setter) {
    TPropInfo p = base<T>(name);
    p.Get = [getter](TObject& o) { return detail::ToValue<T>(getter(static_cast<C&>(o))); };
    p.Set = [setter](TObject& o, const PropValue& v) { setter(static_cast<C&>(o), detail::FromValue<T>(v)); };
    return add(std::move(p));
  }
  template <class T, class G>
  ClassBuilder& readT(const char* name, G getter) {
    TPropInfo p = base<T>(name);
    p.Get = [getter](TObject& o) { return detail::ToValue<T>(getter(static_cast<C&>(o))); };
    return add(std::move(p));
  }
  template <class T, class S>
  ClassBuilder& writeT(const char* name, S setter) {
    TPropInfo p = base<T>(name);
    p.Set = [setter](TObject& o, const PropValue& v) { setter(static_cast<C&>(o), detail::FromValue<T>(v)); };
    return add(std::move(p));
  }

  ClassBuilder& stored(bool flag) {
    last().StoredFlag = flag ? Stored::Always : Stored::Never;
    last().StoredPredicate = nullptr;
    return *this;
  }
  template <class P>
  ClassBuilder& stored(P pred) {
    last().StoredFlag = Stored::Predicate;
    last().StoredPredicate = [pred](TObject& o) { return static_cast<bool>(std::invoke(pred, static_cast<C&>(o))); };
    return *this;
  }
  // Selects a property of the base class so that the modifiers apply to it.
  ClassBuilder& again(const char* name) {
    lastIndex_ = info_.IndexOfProp(name);
    return *this;
  }
  ClassBuilder& def(int32_t value) { last().Default = value; return *this; }
  ClassBuilder& enumValues(const std::vector<std::string>& names) { last().EnumValues = &names; return *this; }

  TClassInfo build() { return std::move(info_); }
  operator TClassInfo() { return build(); }

 private:
  template <class T>
  static TPropInfo base(const char* name) {
    TPropInfo p;
    p.Name = name;
    p.Kind = detail::KindOf<T>();
    p.TypeName = detail::TypeNameOf<T>();
    if constexpr (std::is_pointer_v<T>) {
      p.PropClassFn = &std::remove_pointer_t<T>::StaticClass;
    } else if constexpr (std::is_same_v<T, bool>) {
      p.EnumValues = &detail::BooleanNames();
    } else if constexpr (std::is_enum_v<T>) {
      p.EnumValues = &EnumNames<T>::Names();
    }
    return p;
  }

  template <class T, class S>
  static std::function<void(TObject&, const PropValue&)> makeSetter(S setter) {
    if constexpr (std::is_member_object_pointer_v<S>) {
      return [setter](TObject& o, const PropValue& v) {
        detail::PutValue<T>(v, [&](auto&& x) { static_cast<C&>(o).*setter = std::forward<decltype(x)>(x); });
      };
    } else {
      return [setter](TObject& o, const PropValue& v) {
        detail::PutValue<T>(v, [&](auto&& x) { std::invoke(setter, static_cast<C&>(o), std::forward<decltype(x)>(x)); });
      };
    }
  }

  ClassBuilder& add(TPropInfo p) {
    if (!storedByDefault_ && p.StoredFlag == Stored::Always) p.StoredFlag = Stored::Never;
    int idx = info_.IndexOfProp(p.Name);
    if (idx >= 0) {
      info_.Props[idx] = std::move(p);
      lastIndex_ = idx;
    } else {
      info_.Props.push_back(std::move(p));
      lastIndex_ = static_cast<int>(info_.Props.size()) - 1;
    }
    return *this;
  }
  TPropInfo& last() { return info_.Props.at(lastIndex_); }

  TClassInfo info_;
  int lastIndex_ = -1;
  bool storedByDefault_ = true;
};

// The class record of a class that publishes nothing beyond its base.
template <class C>
const TClassInfo& PlainClassInfo(const char* name, const TClassInfo& parent, const char* unit) {
  static const TClassInfo info = ClassBuilder<C>(name, &parent, unit);
  return info;
}

}  // namespace rtl
