#pragma once
// The published properties of any object, read and written by index or by
// name through the class registry's tables and the framework's text forms;
// and an element whose properties are named child values.
#include <cstdint>
#include <string>

#include "framework/TypeElements.h"

// One published property of one object (the object is not owned).
class TProperty : public TNameElement {
  SX_CLASS(TProperty)
 public:
  TProperty() = default;
  TProperty(TObject* instance, int index);

  TObject* GetInstance() const;
  void SetInstance(TObject* instance);
  const TPropInfo* Descriptor() const { return descriptor_; }
  int32_t GetPropIndex() const { return index_; }
  void SetPropIndex(int32_t index);
  bool GetIsStored();
  int32_t GetTypeKind();
  int32_t GetPropLongInt();
  std::string GetPropString();
  void SetPropString(const std::string& text);

 private:
  void Bind();
  int32_t instance_ = 0;  // reference number of the object
  TObject* raw_ = nullptr;
  const TPropInfo* descriptor_ = nullptr;
  int32_t index_ = -1;
};

// The published properties of one object, one of them current.
class TInstanceProperties : public TPropertyList {
  SX_CLASS(TInstanceProperties)
 public:
  ~TInstanceProperties() override;

  TObject* GetInstance() const { return instance_; }
  void SetInstance(TObject* object);
  std::string GetInstClassName();
  int32_t GetPropCount() const { return propCount_; }
  std::string GetPropName();
  void SetPropName(const std::string& name);
  int32_t GetPropIndex();
  void SetPropIndex(int32_t index);
  TProperty* GetActualProperty() { return actual_; }
  std::string GetPropString();
  void SetPropString(const std::string& text);
  int32_t GetPropKind();
  void SetIsList(bool value);
  int FindPropIndex(const std::string& name);

  std::string GetPropValue(const std::string& name) override;
  void SetPropValue(const std::string& name, const std::string& value) override;

 private:
  void ReleaseList();
  bool IsOwnProperty(const std::string& name);

  TObject* instance_ = nullptr;
  const std::vector<TPropInfo>* list_ = nullptr;  // the descriptors of the object's class
  int32_t propCount_ = 0;
  TProperty* actual_ = nullptr;                   // owned
};

class TProperties : public TOwnerEntity {
  SX_CLASS(TProperties)
};

// Properties held as named children, so that a script or a stream can keep
// any number of values in one element.
class TDynamicProperties : public TProperties {
  SX_CLASS(TDynamicProperties)
 public:
  bool HasProperty(const std::string& name) override;
  std::string GetPropValue(const std::string& name) override;
  void SetPropValue(const std::string& name, const std::string& value) override;
  int32_t GetPropInteger(const std::string& name) override;
  void SetPropInteger(const std::string& name, int32_t value) override;
  bool GetPropBoolean(const std::string& name) override;
  void SetPropBoolean(const std::string& name, bool value) override;

 private:
  TTypeElement* Child(const std::string& name);
};
