#pragma once
// The class registry: one record per registered class, kept sorted by class
// name, with the published-property metadata of each class.
#include <string>
#include <string_view>

#include "framework/Element.h"
#include "rtl/Exception.h"

class EClassNotFound : public Exception {
 public:
  using Exception::Exception;
};

// One property of a class record.
class TNerionClassProperty : public TNameElement {
  SX_CLASS(TNerionClassProperty)
 public:
  int32_t PropIndex = 0;
  uint8_t LostTypeKind = 0;
  bool LostProperty = false;
  bool TypeMishmash = false;
  int32_t GetTypeKind();
  // The record whose property this is (set by ListProperties).
  const TClassInfo* OfClass = nullptr;
};

// Whether a stored property name names a property: the two compare equal by
// the Czech collation without case (AnsiCompareText). Names made only of
// ASCII letters, digits and '_' are compared without the collation: for
// them it says equal exactly when they differ at most in case.
bool SamePropName(std::string_view stored, std::string_view name);

class TNerionClass : public TOwnerEntity {
  SX_CLASS(TNerionClass)
 public:
  TNerionClass() = default;
  explicit TNerionClass(const TClassInfo& cls) { SetElementClass(&cls); }

  void SetElementClass(const TClassInfo* cls);
  const TClassInfo* ElementClass() const { return cls_; }

  std::string GetElementClassName();
  std::string GetAncestorClassName();
  int32_t GetPropCount() { return propCount_; }
  std::string GetUnitName();

  virtual bool IsPropStored(int index);
  virtual void ListProperties();
  virtual int IndexOfProp(const std::string& name);

  std::string GetPropName(int index);
  rtl::TypeKind GetPropertyKind(int index);
  bool IsReadOrWriteOnly(int index);
  const TClassInfo* GetPropClass(int index);
  const TPropInfo* PropInfo(int index);

 protected:
  const TClassInfo* cls_ = nullptr;
  int32_t propCount_ = 0;
};

// A class record bound to one object (not owned).
class TNerionInstance : public TNerionClass {
  SX_CLASS(TNerionInstance)
 public:
  void SetObject(TObject* object);
  TObject* Object() const { return object_; }
  bool IsPropStored(int index) override;
  bool GetPropValue(int index, rtl::PropValue& value);
  void SetPropValue(int index, const rtl::PropValue& value);
  // A new object of the bound object's class with its read-write stored properties.
  TObject* CreateCopy();

 private:
  TObject* object_ = nullptr;
};

class TNerionClasses : public TOwnerEntity {
  SX_CLASS(TNerionClasses)
 public:
  bool ShowProperties = false;
  bool GetSortByName() { return false; }
  void SetSortByName(bool) {}

  virtual void AddClassRecord(TNerionClass* record);
  virtual TNerionClass* RegisterClass(const TClassInfo& cls);
  virtual TNerionClass* FindClassRecord(const std::string& name);
  virtual const TClassInfo* FindClass(const std::string& name);
  virtual const TClassInfo& GetClass(const std::string& name);

 private:
  int32_t counter_ = 0;
};

// The process's class registry, created on first use with ShowProperties on.
TNerionClasses& GlobalClassRegistry();
void RegisterElementClass(const TClassInfo& cls);
const TClassInfo* FindElementClass(const std::string& className);
const TClassInfo& RequireElementClass(const std::string& className);
// A copy of the element made property by property; in no container; the caller owns it.
TElement* CloneElement(TElement* element);
// Creates an element of a registered class by name; nullptr when none.
TElement* CreateElementByName(const std::string& className);

// Registers every class of the framework, once, in the order of its units.
void RegisterFrameworkClasses();
