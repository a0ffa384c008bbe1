/*
 * Gives each kind of value a class of its own under one common base, so code can hold a base
 * pointer, ask for the kind number and read or write the value in whichever form it needs. The
 * base answers each request with a neutral value and drops each write; a subclass overrides just
 * the conversions it supports, and the rest fall through to the base. Integer and pointer elements
 * build their conversions on a central getter, so a change there reaches the other forms too. The
 * list classes stand outside this hierarchy: they are owner entities that work on items by index
 * or by name and offer no conversions of their own.
 */
#pragma once
// Typed value elements: named elements holding one value of one of seven
// kinds (0 boolean, 1 char, 2 byte, 3 float, 4 string, 5 integer, 6 element
// pointer), converting it on request into every other kind. No conversion
// raises: a value that does not fit is ignored on writing.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Element.h"

// A forward declaration is enough because the list is passed only by pointer here; code that uses
// its members needs the full header.
class TStringList;

// A conversion that a subclass leaves out is silent. A char element, for example, does not
// override the float pair, so GetAsFloat answers 0 and SetAsFloat leaves the character unchanged.
// A caller cannot tell that 0 from a real zero without checking GetTyp first.
class TTypeElement : public TOwnerElement {
  SX_CLASS(TTypeElement)
 public:
  // 7 lies outside the kinds 0 to 6, so a class that does not override this reads as having no
  // kind. Code that branches on the number needs a case for it.
  virtual int32_t GetTyp() { return 7; }
  virtual std::string GetTypeAsString() { return ""; }
  virtual uint8_t GetAsByte() { return 0; }
  virtual void SetAsByte(uint8_t) {}
  virtual int32_t GetAsInteger() { return 0; }
  virtual void SetAsInteger(int32_t) {}
  virtual char GetAsChar() { return '\0'; }
  virtual void SetAsChar(char) {}
  virtual std::string GetAsString() { return ""; }
  virtual void SetAsString(const std::string&) {}
  virtual double GetAsFloat() { return 0; }
  virtual void SetAsFloat(double) {}
  virtual bool GetAsBoolean() { return false; }
  virtual void SetAsBoolean(bool) {}
  // The ordinal: the integer of an integer element, the reference of a pointer element.
  virtual int64_t GetAsOrdinal() { return 0; }
  virtual void SetAsOrdinal(int64_t) {}
  virtual std::string GetUpperName();
  // A copy with the same value and name; in no container; the caller owns it.
  virtual TTypeElement* Clone() { return nullptr; }

 protected:
  // Names the clone as this element is named.
  TTypeElement* Named(TTypeElement* clone);
};

class TBooleanElement : public TTypeElement {
  SX_CLASS(TBooleanElement)
 public:
  TBooleanElement() = default;
  explicit TBooleanElement(bool v) : value_(v) {}
  bool GetValue() { return value_; }
  void SetValue(bool v) { value_ = v; }
  int32_t GetTyp() override { return 0; }
  std::string GetTypeAsString() override { return "boolean"; }
  bool GetAsBoolean() override { return value_; }
  void SetAsBoolean(bool v) override { value_ = v; }
  uint8_t GetAsByte() override { return value_ ? 1 : 0; }
  // Any non-zero byte counts as true and the number itself is lost: writing 2 reads back as 1.
  void SetAsByte(uint8_t v) override { value_ = v != 0; }
  // Lower case here, while a string element given a boolean stores "TRUE" or "FALSE". Code
  // comparing the texts of both classes must ignore case.
  std::string GetAsString() override { return value_ ? "true" : "false"; }
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 private:
  bool value_ = false;
};

class TCharElement : public TTypeElement {
  SX_CLASS(TCharElement)
 public:
  TCharElement() = default;
  explicit TCharElement(char v) : value_(v) {}
  char GetValue() { return value_; }
  void SetValue(char v) { value_ = v; }
  int32_t GetTyp() override { return 1; }
  std::string GetTypeAsString() override { return "char"; }
  char GetAsChar() override { return value_; }
  void SetAsChar(char v) override { value_ = v; }
  uint8_t GetAsByte() override { return static_cast<uint8_t>(value_); }
  void SetAsByte(uint8_t v) override { value_ = static_cast<char>(v); }
  // The cast through uint8_t keeps the result in 0 to 255. Where char is signed, the character
  // 0xE1 would otherwise widen to -31 instead of 225.
  int32_t GetAsInteger() override { return static_cast<uint8_t>(value_); }
  void SetAsInteger(int32_t v) override;
  // The text has length one for any value, so an element still holding '\0' gives a string with
  // one zero byte, not an empty string.
  std::string GetAsString() override { return std::string(1, value_); }
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 private:
  char value_ = '\0';
};

class TByteElement : public TTypeElement {
  SX_CLASS(TByteElement)
 public:
  TByteElement() = default;
  explicit TByteElement(uint8_t v) : value_(v) {}
  uint8_t GetValue() { return value_; }
  void SetValue(uint8_t v) { value_ = v; }
  int32_t GetTyp() override { return 2; }
  std::string GetTypeAsString() override { return "byte"; }
  uint8_t GetAsByte() override { return value_; }
  void SetAsByte(uint8_t v) override { value_ = v; }
  bool GetAsBoolean() override { return value_ != 0; }
  void SetAsBoolean(bool v) override { value_ = v ? 1 : 0; }
  char GetAsChar() override { return static_cast<char>(value_); }
  // Keeps the bit pattern, so a character above 0x7F becomes a byte from 128 to 255 and GetAsChar
  // returns the same character.
  void SetAsChar(char v) override { value_ = static_cast<uint8_t>(v); }
  int32_t GetAsInteger() override { return value_; }
  void SetAsInteger(int32_t v) override;
  double GetAsFloat() override { return value_; }
  void SetAsFloat(double v) override;
  // The byte is promoted to int, so the text is the decimal number: 65 gives "65", not "A".
  std::string GetAsString() override { return std::to_string(value_); }
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 private:
  uint8_t value_ = 0;
};

class TFloatElement : public TTypeElement {
  SX_CLASS(TFloatElement)
 public:
  TFloatElement() = default;
  explicit TFloatElement(double v) : value_(v) {}
  double GetValue() { return value_; }
  void SetValue(double v) { value_ = v; }
  int32_t GetTyp() override { return 3; }
  std::string GetTypeAsString() override { return "float"; }
  double GetAsFloat() override { return value_; }
  void SetAsFloat(double v) override { value_ = v; }
  int32_t GetAsInteger() override;
  // Exact for every input, because a double holds any 32-bit integer without rounding.
  void SetAsInteger(int32_t v) override { value_ = v; }
  // The fixed scientific form of width 23: " 1.50000000000000E+0000".
  std::string GetAsString() override;
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 private:
  double value_ = 0;
};

class TStringElement : public TTypeElement {
  SX_CLASS(TStringElement)
 public:
  TStringElement() = default;
  // Taken by value and moved, so a temporary string is handed over without copying its characters.
  explicit TStringElement(std::string v) : value_(std::move(v)) {}
  TStringElement(const std::string& name, std::string v) : value_(std::move(v)) { SetName(name); }
  // Made from a "name=value" text as NameIsValue takes it.
  static TStringElement* FromNameIsValue(const std::string& text);

  std::string GetValue() { return value_; }
  // The value without a copy (what this class's GetValue and GetAsString give).
  const std::string& Value() const { return value_; }
  void SetValue(const std::string& v) { value_ = v; }
  // The value taken from a text in place (e.g. a reader's buffer), with no
  // string made for it on the way. Only a view itself chooses it: a literal
  // or a string goes to the overload above as before.
  template <class V>
    requires std::is_same_v<V, std::string_view>
  void SetValue(V v) {
    // The length is passed explicitly because a view need not end in a zero byte; zero bytes
    // inside it are kept as well.
    value_.assign(v.data(), v.size());
  }
  int32_t GetTyp() override { return 4; }
  std::string GetTypeAsString() override { return "string"; }
  std::string GetAsString() override { return value_; }
  void SetAsString(const std::string& text) override { value_ = text; }
  int32_t GetAsInteger() override;
  void SetAsInteger(int32_t v) override { value_ = std::to_string(v); }
  double GetAsFloat() override;
  void SetAsFloat(double v) override;
  bool GetAsBoolean() override;
  void SetAsBoolean(bool v) override { value_ = v ? "TRUE" : "FALSE"; }
  std::string GetNameIsValue() { return GetName() + "=" + value_; }
  void SetNameIsValue(const std::string& text);
  TTypeElement* Clone() override;

 protected:
  std::string value_;
};

// Adds no state and keeps kind number 4, so GetTyp cannot tell a path from an ordinary string;
// only the class can.
class TPathElement : public TStringElement {
  SX_CLASS(TPathElement)
 public:
  using TStringElement::TStringElement;
};

// The inline conversions go through the virtual GetValue and SetValue, not the field. A subclass
// that overrides those two therefore changes the inline conversions as well, and a new conversion
// should follow the same route.
class TIntegerElement : public TTypeElement {
  SX_CLASS(TIntegerElement)
 public:
  TIntegerElement() = default;
  explicit TIntegerElement(int32_t value) : value_(value) {}
  // Sets the field directly: a virtual SetValue called from this constructor would not reach a
  // subclass's override.
  TIntegerElement(const std::string& name, int32_t value) : value_(value) { SetName(name); }

  virtual int32_t GetValue() { return value_; }
  virtual void SetValue(int32_t value) { value_ = value; }

  int32_t GetTyp() override { return 5; }
  std::string GetTypeAsString() override { return "integer"; }
  int32_t GetAsInteger() override { return GetValue(); }
  void SetAsInteger(int32_t v) override { SetValue(v); }
  int64_t GetAsOrdinal() override { return GetValue(); }
  void SetAsOrdinal(int64_t v) override { SetValue(static_cast<int32_t>(v)); }
  bool GetAsBoolean() override { return GetValue() != 0; }
  void SetAsBoolean(bool v) override { SetValue(v ? 1 : 0); }
  uint8_t GetAsByte() override;
  void SetAsByte(uint8_t v) override { SetValue(v); }
  double GetAsFloat() override { return GetValue(); }
  void SetAsFloat(double v) override;
  std::string GetAsString() override { return std::to_string(GetValue()); }
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 protected:
  int32_t value_ = 0;
};

// A reference to an element, not owned. A referenced element freed elsewhere
// reads as nil; numbers are reference numbers, never addresses.
class TPointerElement : public TTypeElement {
  SX_CLASS(TPointerElement)
 public:
  TPointerElement() = default;
  explicit TPointerElement(TElement* e) { SetElement(e); }
  std::string aClassName;
  TElement* GetElement() const;
  void SetElement(TElement* e);
  int32_t GetTyp() override { return 6; }
  std::string GetTypeAsString() override { return "pointer"; }
  // The element is looked up before its number is given out, so once the element is gone this
  // answers 0 and not the stale number. The integer and text forms build on this and then give 0
  // and "0".
  int64_t GetAsOrdinal() override { return GetElement() ? ref_ : 0; }
  void SetAsOrdinal(int64_t v) override;
  // The narrowing loses nothing, since the ordinal is either 0 or the 32-bit reference number.
  int32_t GetAsInteger() override { return static_cast<int32_t>(GetAsOrdinal()); }
  void SetAsInteger(int32_t v) override { SetAsOrdinal(v); }
  std::string GetAsString() override { return std::to_string(GetAsOrdinal()); }
  void SetAsString(const std::string& text) override;
  TTypeElement* Clone() override;

 private:
  // Starts at 0, the same number that GetAsOrdinal reports when there is no element.
  int32_t ref_ = 0;
};

class TIntegerListElement : public TOwnerEntity {
  SX_CLASS(TIntegerListElement)
 public:
  // A plain field like Unique below: assigning it runs no code, so values already in the list are
  // not rearranged or checked at that moment.
  bool SortedList = false;
  bool Unique = false;
  void AddValue(int32_t value);
  bool Contains(int32_t value);
  void SetValuesString(const std::string& text);
};

// Items are handled as string elements, each with a name and a value. The index methods and the
// name methods are two routes to the same items.
class TStringListElement : public TOwnerEntity {
  SX_CLASS(TStringListElement)
 public:
  TStringListElement() = default;
  explicit TStringListElement(const std::vector<std::string>& lines) { AddLines(lines); }

  bool Simple = false;

  void SetNextValue(const std::string& text);
  void SetNextName(const std::string& text);
  void SetNextNameIsValue(const std::string& text);
  void SetNextStringList(TStringList* list);
  void AddLines(const std::vector<std::string>& lines);
  void SetLoadFromFile(const std::string& fileName);
  void SetSaveToFile(const std::string& fileName);
  std::string GetNamesString();
  void SetNamesString(const std::string& text);

  std::string GetStrings(int index);
  void SetStrings(int index, const std::string& text);
  std::string GetNames(int index);
  std::string GetUpperNames(int index);
  void SetItemName(int index, const std::string& name);
  TStringElement* FindItem(const std::string& name);
  std::string ValueOfName(const std::string& name);
  int32_t IntegerOfName(const std::string& name);
  void SetValueOfName(const std::string& name, const std::string& value);
  TStringElement* AddNameValue(const std::string& name, const std::string& value);

  // Items read and written as if they were properties.
  std::string GetPropValue(const std::string& name) override;
  // Overrides the general property access, so code that knows only the base class and a property
  // name reaches the items through it.
  void SetPropValue(const std::string& name, const std::string& value) override;

 private:
  TStringElement* ItemAt(int index);
};

// Item names are property names of an element given to it.
class TPropertyList : public TStringListElement {
  SX_CLASS(TPropertyList)
 public:
  std::string Delimiter;
  void SetElement(TElement* element);
  std::string GetCatenation();
};

void RegisterTypeElementClasses();
