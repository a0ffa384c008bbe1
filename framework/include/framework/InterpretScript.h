#pragma once
// Interpret scripts: which interpreter draws which element. A script is a
// tree that follows the class hierarchy: class nodes bind an element class to
// an interpreter, instance items bind one element, and the most specific
// entry wins. Each pass of a script has a tree of its own.
//
// Scripts are built and edited through the script's published properties;
// these never raise, they leave a code in Error:
//   1 nothing found, 2 unknown class, 3 not possible on the current item,
//   4 no element given, 5 the item has no interpreter, 8 no such pass.
#include <cstdint>
#include <string>

#include "framework/Interpret.h"

class TDevice;

// A plain list of script items (also a pass of a script).
class TISInstances : public TOwnerEntity {
  SX_CLASS(TISInstances)
};

// Binds one element to an interpreter. Named "Name(Class):Interpreter".
class TISInstance : public TOwnerEntity {
  SX_CLASS(TISInstance)
 public:
  using TOwnerEntity::GetElement;  // the children by index
  // Held by reference number: a freed element is no longer bound.
  TElement* GetElement();
  void SetElement(TElement* element);

  virtual TInterpret* GetInterpret();
  // Frees the interpreter held before (when it can be freed); the new one is a child.
  virtual void SetInterpret(TInterpret* interpret);
  virtual bool MatchesElement(TElement* element);
  // The element's exact class.
  virtual bool MatchesClass(const TClassInfo* cls);
  virtual TInterpret* FindInterpret(TElement* element);
  virtual void OpenItem(TDevice* device);
  virtual void CloseItem();
  virtual void Rename();

 protected:
  std::string InterpretPart();

 private:
  int32_t elementRef_ = 0;
  TInterpret* interpret_ = nullptr;  // a child while set
};

// Binds an element class to an interpreter and holds the more specific items.
class TISClass : public TISInstance {
  SX_CLASS(TISClass)
 public:
  const TClassInfo* ElementClass() const { return class_; }
  std::string GetElementClassName();
  // An unknown class leaves the node without one.
  void SetElementClassName(const std::string& name);

  bool MatchesElement(TElement* element) override;
  // The class inherits from the node's class.
  bool MatchesClass(const TClassInfo* cls) override;
  TInterpret* FindInterpret(TElement* element) override;
  // Also the items; an item whose interpreter cannot be opened is reported
  // and the others are opened.
  void OpenItem(TDevice* device) override;
  void CloseItem() override;
  void Rename() override;

  // Made on first use.
  virtual TISInstances* GetItems();
  // Files the instance under the class node its element belongs to.
  virtual void SetNextInstance(TISInstance* instance);
  virtual void AddClassNode(TISClass* node);
  virtual void SetNextClass(TISClass* node);

 protected:
  bool HasItems();

 private:
  const TClassInfo* class_ = nullptr;
  int32_t itemsRef_ = 0;  // a child
};

// The root node, for every element; its children are the passes, and the
// items of the current pass are its items.
class TInterpretScript : public TISClass {
  SX_CLASS(TInterpretScript)
 public:
  TInterpretScript();

  int32_t Error = 0;
  bool NoRect = false;

  int32_t GetPassesCount();
  // More appends passes named "Pass <index>"; fewer frees them from the last.
  void SetPassesCount(int32_t count);
  int32_t GetPass() const { return pass_; }
  // Makes a pass when there is none; 8 and pass 0 when out of range.
  void SetPass(int32_t pass);
  TISInstance* GetActualItem();
  void SetNewElement(TElement* element);
  void SetNewClassName(const std::string& name);
  void SetFindElement(TElement* element);
  void SetFindClassName(const std::string& name);
  void SetFindInterpretName(const std::string& name);
  TElement* GetActualElement();
  void SetActualElement(TElement* element);
  std::string GetActualClassName();
  void SetActualClassName(const std::string& name);
  TInterpret* GetActualInterpret();
  void SetActualInterpret(TInterpret* interpret);
  std::string GetActualInterpretName();
  void SetActualInterpretName(const std::string& name);
  void SetDeleteActualItem(bool value);
  bool GetIsError() const { return Error > 0; }

  TISInstances* GetItems() override;
  void Rename() override;

 private:
  TISInstances* PassAt(int32_t index);
  void SetActualItem(TISInstance* item);
  // Takes the item out of the list holding it.
  static void TakeOut(TISInstance* item);

  int32_t pass_ = 0;
  int32_t actualRef_ = 0;
};

void RegisterInterpretScriptClasses();
