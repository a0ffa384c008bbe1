/*
 * Builds trees of models that describe elements, their properties and the links between them, and
 * a second kind of tree that sorts models by class inheritance. Containers such as LINKS or
 * ELEMENTS are child entities made on first access, so reading one can change the tree, while the
 * matching "No" getter only looks. ApplyModelLink resolves both ends of a link to real elements,
 * then passes on a value or adds one element to the other. The inheritance side remembers a
 * current item by reference number: creating or finding a class sets it, later calls act on it,
 * and Error reports the outcome.
 */
#include "framework/Models.h"

#include "framework/NerionClasses.h"
#include "framework/PropertyAccess.h"
#include "framework/SystemRegister.h"
#include "rtl/Text.h"

namespace {

// The child named `name`, or nullptr; nothing is created.
TEntity* ChildEntity(TEntity* parent, const char* name) { return dynamic_cast<TEntity*>(parent->FindByName(name)); }

// Returns the child only if both the name and the type C match; otherwise a new C is named and
// appended to the parent. Callers therefore never get nullptr, but merely asking may add a child.
template <class C>
C* ChildOrNew(TEntity* parent, const char* name) {
  if (auto* found = dynamic_cast<C*>(parent->FindByName(name))) return found;
  auto* c = new C;
  c->SetName(name);
  parent->SetNextElement(c);
  return c;
}

// A child that was never created counts as empty. This lets the "No" getters be polled without
// bringing the container into being, which the plain getters would do.
bool EmptyChild(TEntity* parent, const char* name) {
  TEntity* c = ChildEntity(parent, name);
  return !c || c->GetCount() == 0;
}

}  // namespace

// ---------------------------------------------------------------- TPropertyModel

const TClassInfo& TPropertyModel::StaticClass() {
  // The function-local static is built on the first call, and its base argument builds the
  // parent's info first. No start-up order between source files is relied on, and the one shared
  // object lets ApplyModelLink compare class infos by address.
  static const TClassInfo info = rtl::ClassBuilder<TPropertyModel>("TPropertyModel", &TOwnerEntity::StaticClass(), "E_Models")
      .field("Alias", &TPropertyModel::Alias)
      .field("Value", &TPropertyModel::Value)
      .field("LinkOnly", &TPropertyModel::LinkOnly)
      .read("Links", &TPropertyModel::GetLinks)
      .read("NoLinks", &TPropertyModel::GetNoLinks)
      .write("NewSourceLink", &TPropertyModel::SetNewSourceLink)
      .write("NewDestinationLink", &TPropertyModel::SetNewDestinationLink);
  return info;
}

TEntity* TPropertyModel::GetLinks() { return ChildOrNew<TOwnerEntity>(this, "LINKS"); }
bool TPropertyModel::GetNoLinks() { return EmptyChild(this, "LINKS"); }

// The given model becomes the source and this model the destination, because TSourceModelLink
// finds its destination by climbing from the link through LINKS to the owning property model. A
// null model adds nothing.
void TPropertyModel::SetNewSourceLink(TElement* model) {
  if (!model) return;
  auto* link = new TSourceModelLink;
  link->SetLinkedModel(model);
  GetLinks()->SetNextElement(link);
}

// The mirror case: this model is the source, found by climbing from the link, and the given model
// is held inside the link.
void TPropertyModel::SetNewDestinationLink(TElement* model) {
  if (!model) return;
  auto* link = new TDestinationModelLink;
  link->SetLinkedModel(model);
  GetLinks()->SetNextElement(link);
}

// A property model has no element of its own, so it asks the element model above it. Outside any
// element model the result is nullptr, which makes ApplyModelLink skip the link.
TElement* TPropertyModel::GetModelElement() {
  auto* em = dynamic_cast<TElementModel*>(FindAncestorByClass(TElementModel::StaticClass()));
  return em ? em->GetModelElement() : nullptr;
}

// ---------------------------------------------------------------- TElementModel

const TClassInfo& TElementModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TElementModel>("TElementModel", &TPropertyModel::StaticClass(), "E_Models")
      .field("ElementClassName", &TElementModel::ElementClassName)
      .field("AttachToPropertyName", &TElementModel::AttachToPropertyName)
      .field("Comment", &TElementModel::Comment)
      .field("ImageIndex", &TElementModel::ImageIndex)
      .read("ModelProperties", &TElementModel::GetModelProperties)
      .read("Properties", &TElementModel::GetModelProperties)
      .read("ModelElements", &TElementModel::GetModelElements)
      .read("Images", &TElementModel::GetImages)
      .read("NoModelProperties", &TElementModel::GetNoModelProperties)
      .read("NoModelElements", &TElementModel::GetNoModelElements)
      .read("NoImages", &TElementModel::GetNoImages)
      .write("NewPropertyName", &TElementModel::SetNewPropertyName)
      .read("LastPropertyModel", &TElementModel::GetLastPropertyModel)
      .write("NewElementName", &TElementModel::SetNewElementName)
      .write("NewImage", &TElementModel::SetNewImage);
  return info;
}

// PROPERTIES is made as a TModelProperties rather than a plain TOwnerEntity, so that the container
// itself can look up or create property models by name.
TModelProperties* TElementModel::GetModelProperties() { return ChildOrNew<TModelProperties>(this, "PROPERTIES"); }
TEntity* TElementModel::GetModelElements() { return ChildOrNew<TOwnerEntity>(this, "ELEMENTS"); }
TStringListElement* TElementModel::GetImages() { return ChildOrNew<TStringListElement>(this, "IMAGES"); }
bool TElementModel::GetNoModelProperties() { return EmptyChild(this, "PROPERTIES"); }
bool TElementModel::GetNoModelElements() { return EmptyChild(this, "ELEMENTS"); }
bool TElementModel::GetNoImages() { return EmptyChild(this, "IMAGES"); }

// Appends without checking whether the name is already there, unlike TModelProperties::Item, which
// reuses a match.
void TElementModel::SetNewPropertyName(const std::string& name) {
  auto* p = new TPropertyModel;
  p->SetName(name);
  GetModelProperties()->SetNextElement(p);
}

// Looks the container up directly instead of through GetModelProperties, so reading creates
// nothing. The count test must come first, since back() on an empty list is undefined.
TPropertyModel* TElementModel::GetLastPropertyModel() {
  TEntity* props = ChildEntity(this, "PROPERTIES");
  if (!props || props->GetCount() == 0) return nullptr;
  return dynamic_cast<TPropertyModel*>(props->Items().back());
}

void TElementModel::SetNewElementName(const std::string& name) {
  auto* e = new TElementModel;
  e->SetName(name);
  GetModelElements()->SetNextElement(e);
}

void TElementModel::SetNewImage(const std::string& text) { GetImages()->SetNextValue(text); }

// The described element is expected among this model's owners. It must share the model's name and
// have exactly the class named in ElementClassName, both compared without regard to case: a model
// "Edit1" for "TEdit" matches an owner "EDIT1" of class TEdit, but not one of a class derived from
// TEdit. The first match wins, and nullptr means that no element is attached.
TElement* TElementModel::GetModelElement() {
  std::string name = GetName();
  for (int i = 0; i < GetOwnersCount(); ++i) {
    TElement* o = GetOwner(i);
    if (o && rtl::AnsiCompareText(o->GetName(), name) == 0 && rtl::SameText(o->ClassName(), ElementClassName)) return o;
  }
  return nullptr;
}

// ---------------------------------------------------------------- TToolModel

const TClassInfo& TToolModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TToolModel>("TToolModel", &TElementModel::StaticClass(), "E_Models")
      .field("DynamicTool", &TToolModel::DynamicTool)
      .field("ShortCut", &TToolModel::ShortCut)
      .read("ModelTools", &TToolModel::GetModelTools)
      .read("NoModelTools", &TToolModel::GetNoModelTools)
      .write("NewToolName", &TToolModel::SetNewToolName)
      .read("LastTool", &TToolModel::GetLastTool);
  return info;
}

TEntity* TToolModel::GetModelTools() { return ChildOrNew<TOwnerEntity>(this, "TOOLS"); }
bool TToolModel::GetNoModelTools() { return EmptyChild(this, "TOOLS"); }

// Nested tools are full TToolModel objects kept under TOOLS, apart from the plain element models
// that the inherited NewElementName puts under ELEMENTS. Each can hold tools of its own, so menus
// of any depth can be described.
void TToolModel::SetNewToolName(const std::string& name) {
  auto* t = new TToolModel;
  t->SetName(name);
  GetModelTools()->SetNextElement(t);
}

TToolModel* TToolModel::GetLastTool() {
  TEntity* tools = ChildEntity(this, "TOOLS");
  if (!tools || tools->GetCount() == 0) return nullptr;
  return dynamic_cast<TToolModel*>(tools->Items().back());
}

// ---------------------------------------------------------------- TModelProperties

const TClassInfo& TModelProperties::StaticClass() {
  return rtl::PlainClassInfo<TModelProperties>("TModelProperties", TOwnerEntity::StaticClass(), "E_Models");
}

// Finds or creates, so the result is never nullptr and an unknown name leaves a new, named
// property model behind.
TPropertyModel* TModelProperties::Item(const std::string& name) {
  if (auto* p = dynamic_cast<TPropertyModel*>(FindByName(name))) return p;
  auto* p = new TPropertyModel;
  p->SetName(name);
  SetNextElement(p);
  return p;
}

// Gives the property model's reference number as decimal text, not its Value, so the caller
// receives a handle to the object. As it goes through Item, reading an unknown name adds that
// property.
std::string TModelProperties::GetPropValue(const std::string& name) { return std::to_string(Item(name)->RefNumber()); }

void TModelProperties::SetPropValue(const std::string& name, const std::string& value) { Item(name)->Value = value; }

// ---------------------------------------------------------------- links

const TClassInfo& TModelLink::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TModelLink>("TModelLink", &TOwnerEntity::StaticClass(), "E_Models")
      .read("Source", &TModelLink::GetSource)
      .read("Destination", &TModelLink::GetDestination);
  return info;
}

const TClassInfo& TSourceModelLink::StaticClass() {
  return rtl::PlainClassInfo<TSourceModelLink>("TSourceModelLink", TModelLink::StaticClass(), "E_Models");
}

const TClassInfo& TDestinationModelLink::StaticClass() {
  return rtl::PlainClassInfo<TDestinationModelLink>("TDestinationModelLink", TModelLink::StaticClass(), "E_Models");
}

// Emptying the link first keeps it at one model at most, which is why LinkedModel can simply take
// index 0.
void TModelLink::SetLinkedModel(TElement* model) {
  FreeAll();
  SetNextElement(model);
}

TElement* TModelLink::LinkedModel() { return GetCount() > 0 ? Items()[0] : nullptr; }

TElement* TSourceModelLink::GetDestination() { return FindAncestorByClass(TPropertyModel::StaticClass()); }

TElement* TDestinationModelLink::GetSource() { return FindAncestorByClass(TPropertyModel::StaticClass()); }

// Carries out one link. It does nothing if either end is missing, has an unsuitable class or
// resolves to no element, so a partly built model tree can be passed in.
void ApplyModelLink(TModelLink* link) {
  if (!link) return;
  TElement* src = link->GetSource();
  TElement* dst = link->GetDestination();
  if (!src || !dst) return;
  // Accepts a plain TPropertyModel, compared by exact class, or any TElementModel including
  // derived ones such as TToolModel. Other classes derived from TPropertyModel are turned down,
  // and the static_cast relies on this test having passed.
  auto endOf = [](TElement* e) -> TPropertyModel* {
    if (&e->ClassType() == &TPropertyModel::StaticClass() || e->Is<TElementModel>()) return static_cast<TPropertyModel*>(e);
    return nullptr;
  };
  TPropertyModel* s = endOf(src);
  TPropertyModel* d = endOf(dst);
  if (!s || !d) return;
  TElement* se = s->GetModelElement();
  TElement* de = d->GetModelElement();
  if (!se || !de) return;
  bool srcIsElement = s->Is<TElementModel>();
  // An element as source is passed on by reference number, a property by its current value. If the
  // source element has number 42 and the destination is a property "Target", the call below
  // becomes SetPropValue("Target", "42").
  std::string value = srcIsElement ? std::to_string(se->RefNumber()) : se->GetPropValue(s->GetName());
  if (!d->Is<TElementModel>()) {
    // With an element as destination the value is not used: the source's element itself is added
    // as a child. The IndexOf test keeps a link that is applied twice from adding it again.
    de->SetPropValue(d->GetName(), value);
  } else if (auto* entity = dynamic_cast<TEntity*>(de); entity && entity->IndexOf(se) < 0) {
    entity->SetNextElement(se);
  }
}

// ---------------------------------------------------------------- inheritance models

const TClassInfo& TModelItems::StaticClass() {
  return rtl::PlainClassInfo<TModelItems>("TModelItems", TEnvelopeEntity::StaticClass(), "E_Models");
}

const TClassInfo& TInheritanceModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TInheritanceModel>("TInheritanceModel", &TOwnerEntity::StaticClass(), "E_Models")
      .read("Items", &TInheritanceModel::GetItems)
      .read("NoItems", &TInheritanceModel::GetNoItems)
      .write("NextItem", &TInheritanceModel::SetNextItem)
      .prop("ElementClassName", &TInheritanceModel::GetElementClassName, &TInheritanceModel::SetElementClassName);
  return info;
}

// Found by class rather than by name, so the container is recognised whatever it is called.
TModelItems* TInheritanceModel::GetItems() {
  if (auto* items = FindByClass<TModelItems>()) return items;
  auto* items = new TModelItems;
  SetNextElement(items);
  return items;
}

bool TInheritanceModel::GetNoItems() {
  auto* items = FindByClass<TModelItems>();
  return !items || items->GetCount() == 0;
}

// Places a model so that the tree follows class inheritance. Say B derives from A: adding A where
// B is already listed moves B below A, and adding B where A is listed hands B down to A, which
// repeats the same search among its own items. Models with no class are neither moved nor
// descended into.
void TInheritanceModel::SetNextItem(TInheritanceModel* model) {
  if (!model) return;
  TModelItems* items = GetItems();
  // Running backwards keeps the lower indexes valid when an item is taken out, and the bounds test
  // covers a list that has shrunk during the loop.
  for (int i = items->GetCount() - 1; i >= 0; --i) {
    if (i >= items->GetCount()) continue;
    auto* item = dynamic_cast<TInheritanceModel*>(items->Items()[i]);
    if (!item || item == model) continue;
    const TClassInfo* ic = item->ModelClass();
    const TClassInfo* mc = model->ModelClass();
    if (ic && mc && ic->InheritsFrom(*mc)) {
      // Taken out of this list before it is added below the new model, so the item does not stay
      // listed at both levels.
      items->SetElementToRemove(item);
      model->GetItems()->SetNextElement(item);
    } else if (ic && mc && mc->InheritsFrom(*ic)) {
      item->SetNextItem(model);
    }
  }
  // An owner at this point means that a deeper call has already placed the model; adding it here
  // as well would list it twice.
  if (model->GetOwnersCount() == 0) items->SetNextElement(model);
}

// The model takes its class's name, which also lets it be found by name. Passing nullptr clears
// the class but leaves the previous name.
void TInheritanceModel::SetClass(const TClassInfo* cls) {
  class_ = cls;
  if (cls) SetName(cls->Name);
}

std::string TInheritanceModel::GetElementClassName() { return class_ ? class_->Name : std::string(); }

void TInheritanceModel::SetElementClassName(const std::string& name) { SetClass(FindElementClass(name)); }

// Finds the closest model for a class by following the first item that accepts it, level by level.
// If C derives from B and B from A, and only A has a model, a search for C returns A's. With no
// fitting item the answer is this model, or nullptr if it has no class, as with a bare root.
TInheritanceModel* TInheritanceModel::FindModel(const TClassInfo* cls) {
  // Testing GetNoItems first keeps a search from creating an empty item list in every leaf it
  // reaches.
  if (cls != class_ && !GetNoItems()) {
    for (TElement* e : GetItems()->Items()) {
      auto* item = dynamic_cast<TInheritanceModel*>(e);
      if (item && item->Accepts(cls)) return item->FindModel(cls);
    }
  }
  return class_ ? this : nullptr;
}

TInheritanceModel* TInheritanceModel::FindModelByName(const std::string& className) {
  return FindModel(FindElementClass(className));
}

// A model without a class accepts everything, including nullptr; one with a class needs a class
// that inherits from its own.
bool TInheritanceModel::Accepts(const TClassInfo* cls) {
  if (!class_) return true;
  return cls && cls->InheritsFrom(*class_);
}

const TClassInfo& TInheritanceModelEntity::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TInheritanceModelEntity>("TInheritanceModelEntity", &TInheritanceModel::StaticClass(), "E_Models")
      .prop("ItemClassName", &TInheritanceModelEntity::GetItemClassName, &TInheritanceModelEntity::SetItemClassName)
      .read("ActualItem", &TInheritanceModelEntity::GetActualItem)
      .write("NewClassName", &TInheritanceModelEntity::SetNewClassName)
      .write("FindClassName", &TInheritanceModelEntity::SetFindClassName)
      .prop("ActualClassName", &TInheritanceModelEntity::GetActualClassName, &TInheritanceModelEntity::SetActualClassName)
      .write("DeleteActualItem", &TInheritanceModelEntity::SetDeleteActualItem)
      .read("IsError", &TInheritanceModelEntity::GetIsError)
      .field("Error", &TInheritanceModelEntity::Error);
  return info;
}

std::string TInheritanceModelEntity::GetItemClassName() {
  return itemClass_ ? itemClass_->Name : DefaultItemClass().Name;
}

// An unknown class, or one not derived from TInheritanceModel, falls back to TInheritanceModel
// itself, so SetNewClassName gets a class whose objects can be placed in the tree.
void TInheritanceModelEntity::SetItemClassName(const std::string& name) {
  const TClassInfo* c = FindElementClass(name);
  itemClass_ = c && c->InheritsFrom(TInheritanceModel::StaticClass()) ? c : &TInheritanceModel::StaticClass();
}

// The current item is kept as a number and looked up on each use instead of being held as a
// pointer. Callers must allow for nullptr.
TInheritanceModel* TInheritanceModelEntity::GetActualItem() {
  return dynamic_cast<TInheritanceModel*>(TObject::FromRefNumber(actualRef_));
}

const TClassInfo& TInheritanceModelEntity::DefaultItemClass() { return TInheritanceModel::StaticClass(); }

// Creates a model for the named class, sorts it into the tree and makes it current. The old
// selection is dropped first, so a failure leaves none; an empty name is a plain way to deselect
// and is not an error.
void TInheritanceModelEntity::SetNewClassName(const std::string& name) {
  Error = ErrNone;
  actualRef_ = 0;
  if (name.empty()) return;
  const TClassInfo* cls = FindElementClass(name);
  if (!cls) {
    Error = ErrNoClass;
    return;
  }
  const TClassInfo& itemClass = itemClass_ ? *itemClass_ : DefaultItemClass();
  auto* item = dynamic_cast<TInheritanceModel*>(itemClass.Create());
  if (!item) item = new TInheritanceModel;
  // The class has to be set before SetNextItem, which compares classes to decide where the model
  // belongs.
  item->SetClass(cls);
  SetNextItem(item);
  actualRef_ = item->RefNumber();
}

// Selects the closest model, which may stand for an ancestor of the named class rather than that
// class itself.
void TInheritanceModelEntity::SetFindClassName(const std::string& name) {
  Error = ErrNone;
  actualRef_ = 0;
  const TClassInfo* cls = FindElementClass(name);
  if (!cls) {
    Error = ErrNoClass;
    return;
  }
  TInheritanceModel* found = FindModel(cls);
  // FindModel falls back to the object it was called on. This object is the container and not an
  // item, so that answer counts as not found and cannot become current, where a later delete would
  // free the container.
  if (found == this) found = nullptr;
  if (!found) Error = ErrNoModel;
  else actualRef_ = found->RefNumber();
}

// Reading this also rewrites Error, so an earlier error code must be fetched before it. Without a
// current item the text is "NIL", not an empty string.
std::string TInheritanceModelEntity::GetActualClassName() {
  Error = ErrNone;
  TInheritanceModel* actual = GetActualItem();
  if (!actual) {
    Error = ErrNoActual;
    return "NIL";
  }
  return actual->GetElementClassName();
}

namespace {

// Frees through the first owner when that is an entity, so the owner's list is handled along with
// the object. Only an item without such an owner is deleted directly.
void FreeFromItsOwner(TElement* item) {
  auto* owner = dynamic_cast<TEntity*>(item->GetOwner(0));
  if (owner) owner->FreeElement(item);
  else delete item;
}

}  // namespace

// Replaces the current item instead of renaming it: the old one is freed and a new one is created
// and placed afresh, with none of the old item's contents carried over. An empty name therefore
// just deletes, ending with ErrNone and no current item.
void TInheritanceModelEntity::SetActualClassName(const std::string& name) {
  Error = ErrNone;
  TInheritanceModel* actual = GetActualItem();
  if (!actual) {
    Error = ErrNoActual;
    return;
  }
  // Cleared before the item is freed, so the number never refers to an object that is already
  // gone.
  actualRef_ = 0;
  FreeFromItsOwner(actual);
  SetNewClassName(name);
}

// The written value is ignored: writing either true or false deletes. Success ends with
// ErrNoActual, since nothing is current any more; if nothing was current to begin with, Error
// stays as it was.
void TInheritanceModelEntity::SetDeleteActualItem(bool) {
  TInheritanceModel* actual = GetActualItem();
  if (!actual) return;
  actualRef_ = 0;
  FreeFromItsOwner(actual);
  Error = ErrNoActual;
}

// ---------------------------------------------------------------- register

const TClassInfo& TRegisterClassModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRegisterClassModel>("TRegisterClassModel", &TInheritanceModel::StaticClass(), "E_Register")
      .field("Alias", &TRegisterClassModel::Alias)
      .field("Editor", &TRegisterClassModel::Editor)
      .field("Interpret", &TRegisterClassModel::Interpret)
      .field("SubClass", &TRegisterClassModel::SubClass)
      .field("ImageIndex", &TRegisterClassModel::ImageIndex)
      .field("ImageSelectedIndex", &TRegisterClassModel::ImageSelectedIndex)
      .read("PropertyModels", &TRegisterClassModel::GetPropertyModels)
      .read("Shell", &TRegisterClassModel::GetShell);
  return info;
}

TOwnerEntity* TRegisterClassModel::GetPropertyModels() { return ChildOrNew<TOwnerEntity>(this, "PROPERTY MODELS"); }
TOwnerEntity* TRegisterClassModel::GetShell() { return ChildOrNew<TOwnerEntity>(this, "SHELL"); }

const TClassInfo& TRegisterClassModels::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRegisterClassModels>("TRegisterClassModels", &TInheritanceModelEntity::StaticClass(), "E_Register")
      .read("ActualClassModel", &TRegisterClassModels::GetActualClassModel);
  return info;
}

const TClassInfo& TRegisterPropertyModel::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRegisterPropertyModel>("TRegisterPropertyModel", &TOwnerEntity::StaticClass(), "E_Register")
      .field("Alias", &TRegisterPropertyModel::Alias)
      .field("Editor", &TRegisterPropertyModel::Editor)
      .field("ImageIndex", &TRegisterPropertyModel::ImageIndex);
  return info;
}

const TClassInfo& TSystemRegister::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TSystemRegister>("TSystemRegister", &TOwnerEntity::StaticClass(), "E_Register")
      .read("Images", &TSystemRegister::GetImages)
      .read("Cursors", &TSystemRegister::GetCursors)
      .read("ClassModels", &TSystemRegister::GetClassModels);
  return info;
}

namespace {

// Tries the remembered reference number before searching by name, so a container stays reachable
// even after being renamed. If the number no longer yields a C, the child is found or created by
// name and the number is refreshed for the next call.
template <class C>
C* Remembered(TEntity* reg, int32_t& ref, const char* name) {
  if (auto* c = dynamic_cast<C*>(TObject::FromRefNumber(ref))) return c;
  C* c = ChildOrNew<C>(reg, name);
  ref = c->RefNumber();
  return c;
}

}  // namespace

TStringListElement* TSystemRegister::GetImages() { return Remembered<TStringListElement>(this, images_, "IMAGES"); }
TStringListElement* TSystemRegister::GetCursors() { return Remembered<TStringListElement>(this, cursors_, "CURSORS"); }
TRegisterClassModels* TSystemRegister::GetClassModels() {
  return Remembered<TRegisterClassModels>(this, classModels_, "CLASS MODELS");
}

// The order of the list does not matter for building the class infos, as each StaticClass call
// builds its base first: asking for TSourceModelLink also builds TModelLink.
void RegisterModelClasses() {
  for (const TClassInfo* c :
       {&TModelLink::StaticClass(), &TSourceModelLink::StaticClass(), &TDestinationModelLink::StaticClass(),
        &TPropertyModel::StaticClass(), &TModelProperties::StaticClass(), &TElementModel::StaticClass(),
        &TToolModel::StaticClass(), &TSystemRegister::StaticClass(), &TRegisterClassModel::StaticClass(),
        &TRegisterClassModels::StaticClass(), &TRegisterPropertyModel::StaticClass()})
    RegisterElementClass(*c);
}
