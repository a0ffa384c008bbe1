/*
 * Declares two families of owner entities. In the first, a property model holds a value and links,
 * and element and tool models extend it by inheritance with a class name and nested models. A link
 * keeps one end as its linked model and has its own override for the other, so ApplyModelLink can
 * take either direction through the base type. In the second, nodes of an inheritance tree each
 * hold a class pointer, and TInheritanceModelEntity adds an error code and a current item for work
 * by class name.
 */
#pragma once
// Models: elements that describe other elements (the class to create, the
// property values to set, the elements to create inside and the links along
// which values flow), and class trees of inheritance models.
#include <string>

#include "framework/Element.h"
#include "framework/TypeElements.h"

class TModelProperties;
class TElementModel;
class TToolModel;

class TPropertyModel : public TOwnerEntity {
  SX_CLASS(TPropertyModel)
 public:
  std::string Alias;
  std::string Value;
  bool LinkOnly = false;
  TEntity* GetLinks();
  bool GetNoLinks();
  void SetNewSourceLink(TElement* model);
  void SetNewDestinationLink(TElement* model);
  // The element this model describes.
  virtual TElement* GetModelElement();
};

// An element model is also a property model, with Alias, Value and links of its own, so a
// TPropertyModel pointer may refer to one; GetModelElement is virtual so that such a pointer
// reaches the override here.
class TElementModel : public TPropertyModel {
  SX_CLASS(TElementModel)
 public:
  // Held as text, unlike the class pointer of TInheritanceModel, so the field itself does not
  // ensure that such a class is registered.
  std::string ElementClassName;
  std::string AttachToPropertyName;
  std::string Comment;
  int32_t ImageIndex = 0;
  TModelProperties* GetModelProperties();
  TEntity* GetModelElements();
  TStringListElement* GetImages();
  bool GetNoModelProperties();
  bool GetNoModelElements();
  bool GetNoImages();
  void SetNewPropertyName(const std::string& name);
  TPropertyModel* GetLastPropertyModel();
  void SetNewElementName(const std::string& name);
  void SetNewImage(const std::string& text);
  TElement* GetModelElement() override;
};

class TToolModel : public TElementModel {
  SX_CLASS(TToolModel)
 public:
  bool DynamicTool = false;
  std::string ShortCut;
  TEntity* GetModelTools();
  bool GetNoModelTools();
  void SetNewToolName(const std::string& name);
  TToolModel* GetLastTool();
};

// Property models addressable as properties of the container.
class TModelProperties : public TOwnerEntity {
  SX_CLASS(TModelProperties)
 public:
  TPropertyModel* Item(const std::string& name);  // found or created
  std::string GetPropValue(const std::string& name) override;
  void SetPropValue(const std::string& name, const std::string& value) override;
};

class TModelLink : public TOwnerEntity {
  SX_CLASS(TModelLink)
 public:
  // The base link has neither end: both calls give nullptr until a subclass overrides them.
  virtual TElement* GetDestination() { return nullptr; }
  virtual TElement* GetSource() { return nullptr; }
  void SetLinkedModel(TElement* model);
  TElement* LinkedModel();
};

class TSourceModelLink : public TModelLink {
  SX_CLASS(TSourceModelLink)
 public:
  // The linked model is the source here; TDestinationModelLink mirrors this and returns it as the
  // destination.
  TElement* GetSource() override { return LinkedModel(); }
  TElement* GetDestination() override;
};

class TDestinationModelLink : public TModelLink {
  SX_CLASS(TDestinationModelLink)
 public:
  TElement* GetDestination() override { return LinkedModel(); }
  TElement* GetSource() override;
};

// Carries a value along one link.
void ApplyModelLink(TModelLink* link);

class TModelItems : public TEnvelopeEntity {
  SX_CLASS(TModelItems)
 public:
  // The name is fixed by this override, whatever name was stored in the element.
  std::string GetName() override { return "ITEMS"; }
};

class TInheritanceModel : public TOwnerEntity {
  SX_CLASS(TInheritanceModel)
 public:
  const TClassInfo* ModelClass() const { return class_; }
  virtual TModelItems* GetItems();
  virtual bool GetNoItems();
  virtual void SetNextItem(TInheritanceModel* model);
  virtual void SetClass(const TClassInfo* cls);
  std::string GetElementClassName();
  virtual void SetElementClassName(const std::string& name);
  virtual TInheritanceModel* FindModel(const TClassInfo* cls);
  virtual TInheritanceModel* FindModelByName(const std::string& className);
  virtual bool Accepts(const TClassInfo* cls);

 private:
  // Null until a class is set, so callers of ModelClass must allow for nullptr.
  const TClassInfo* class_ = nullptr;
};

class TInheritanceModelEntity : public TInheritanceModel {
  SX_CLASS(TInheritanceModelEntity)
 public:
  // Failure codes must stay above zero, because GetIsError tests Error > 0: ErrNoClass (2) counts
  // as an error, ErrNone (0) does not.
  enum : int32_t { ErrNone = 0, ErrNoModel = 1, ErrNoClass = 2, ErrNoActual = 3 };
  int32_t Error = 0;

  std::string GetItemClassName();
  void SetItemClassName(const std::string& name);
  TInheritanceModel* GetActualItem();
  virtual std::string GetActualClassName();
  virtual bool GetIsError() { return Error > 0; }
  virtual void SetNewClassName(const std::string& name);
  virtual void SetActualClassName(const std::string& name);
  virtual void SetFindClassName(const std::string& name);
  virtual void SetDeleteActualItem(bool);
  virtual const TClassInfo& DefaultItemClass();

 protected:
  const TClassInfo* itemClass_ = nullptr;
  // A number, not a pointer; 0 at the start.
  int32_t actualRef_ = 0;
};

class TRegisterClassModel : public TInheritanceModel {
  SX_CLASS(TRegisterClassModel)
 public:
  std::string Alias, Editor, Interpret, SubClass;
  int32_t ImageIndex = 0;
  int32_t ImageSelectedIndex = 0;
  TOwnerEntity* GetPropertyModels();
  TOwnerEntity* GetShell();
};

class TRegisterClassModels : public TInheritanceModelEntity {
  SX_CLASS(TRegisterClassModels)
 public:
  // Gives nullptr both when there is no actual item and when that item is not a
  // TRegisterClassModel.
  TRegisterClassModel* GetActualClassModel() { return dynamic_cast<TRegisterClassModel*>(GetActualItem()); }
  const TClassInfo& DefaultItemClass() override { return TRegisterClassModel::StaticClass(); }
};

class TRegisterPropertyModel : public TOwnerEntity {
  SX_CLASS(TRegisterPropertyModel)
 public:
  std::string Alias, Editor;
  int32_t ImageIndex = 0;
};

// CreateElementByName gives nullptr for an unregistered class, so a model class has to be
// registered before it can be created by name.
void RegisterModelClasses();
