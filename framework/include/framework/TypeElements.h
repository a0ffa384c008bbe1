#pragma once
// Typed value elements: named elements holding one value of one of seven
// kinds, converting it on request into every other kind.
#include <cstdint>
#include <string>

#include "framework/Element.h"

class TTypeElement : public TOwnerElement {
  SX_CLASS(TTypeElement)
 public:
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
  virtual int64_t GetAsOrdinal() { return 0; }
  virtual void SetAsOrdinal(int64_t) {}
  virtual std::string GetUpperName();
  virtual TTypeElement* Clone() { return nullptr; }
};

class TIntegerElement : public TTypeElement {
  SX_CLASS(TIntegerElement)
 public:
  TIntegerElement() = default;
  explicit TIntegerElement(int32_t value) : value_(value) {}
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
