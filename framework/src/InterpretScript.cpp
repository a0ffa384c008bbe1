/*
 * Keeps the rules that say which interpreter draws which element. The rules form a tree: class
 * nodes hold further nodes and leaves bound to single elements, and the script at the root has one
 * list of children for each pass. New items are filed by class inheritance, so a lookup goes from
 * general to specific and takes the interpreter of the last node reached. Editing works on one
 * current item, remembered by reference number; rebinding it takes it out of its list, changes it
 * and files it anew. Error holds a number for the outcome of script operations.
 */
#include "framework/InterpretScript.h"

#include "framework/Device.h"
#include "framework/NerionClasses.h"
#include "rtl/Application.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

namespace {

TISClass* AsClassNode(TElement* e) { return dynamic_cast<TISClass*>(e); }

// The list's items as they stand now (filing may change the list).
std::vector<TISInstance*> ScriptItemsOf(TEntity* list) {
  // The result is a copy, so AddClassNode can move items between lists while it loops. A null list
  // gives an empty result.
  std::vector<TISInstance*> items;
  if (!list) return items;
  for (TElement* e : list->Items())
    if (auto* item = dynamic_cast<TISInstance*>(e)) items.push_back(item);
  return items;
}

// The instance item bound to the element, searched through the class nodes
// the element is of; nullptr when there is none.
TISInstance* FindBoundItem(TISClass* node, TElement* element) {
  // A leaf in this list that matches ends the search at once. A hit below a class node is just
  // remembered, so a later leaf here, or a later class node with a hit, takes its place.
  TISInstance* found = nullptr;
  for (TISInstance* item : ScriptItemsOf(node->GetItems())) {
    if (TISClass* sub = AsClassNode(item)) {
      if (sub->MatchesElement(element))
        if (TISInstance* deeper = FindBoundItem(sub, element)) found = deeper;
    } else if (item->MatchesElement(element)) {
      return item;
    }
  }
  return found;
}

// Depth first: the first item whose interpreter is named so.
TISInstance* FindByInterpretName(TISInstance* item, const std::string& name) {
  // The item's own interpreter is tested before its children, so a parent wins over a descendant
  // with the same name. Letter case does not matter.
  if (TInterpret* interpret = item->GetInterpret(); interpret && rtl::SameText(interpret->GetName(), name))
    return item;
  if (TISClass* node = AsClassNode(item))
    for (TISInstance* sub : ScriptItemsOf(node->GetItems()))
      if (TISInstance* found = FindByInterpretName(sub, name)) return found;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- TISInstances

const TClassInfo& TISInstances::StaticClass() {
  return rtl::PlainClassInfo<TISInstances>("TISInstances", TOwnerEntity::StaticClass(), "InterpretScript");
}

// ---------------------------------------------------------------- TISInstance

const TClassInfo& TISInstance::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TISInstance>("TISInstance", &TOwnerEntity::StaticClass(), "InterpretScript")
      .prop("Element", static_cast<TElement* (TISInstance::*)()>(&TISInstance::GetElement), &TISInstance::SetElement)
      .prop("Interpret", &TISInstance::GetInterpret, &TISInstance::SetInterpret);
  return info;
}

// The element is bound by number and not owned. Once it is deleted the number no longer resolves,
// and the item matches nothing.
TElement* TISInstance::GetElement() {
  return elementRef_ ? dynamic_cast<TElement*>(TObject::FromRefNumber(elementRef_)) : nullptr;
}

void TISInstance::SetElement(TElement* element) {
  elementRef_ = element ? element->RefNumber() : 0;
  // The item's name is built from the element, so it has to follow each new binding.
  Rename();
}

// The interpreter is one of this item's own elements; checking the list first keeps a removed one
// from being used.
TInterpret* TISInstance::GetInterpret() {
  if (interpret_ && IndexOf(interpret_) < 0) interpret_ = nullptr;  // taken away meanwhile
  return interpret_;
}

// A replaced interpreter is freed. Setting the same one again keeps it and just renews the item's
// name, which is useful when the interpreter was renamed.
void TISInstance::SetInterpret(TInterpret* interpret) {
  TInterpret* old = GetInterpret();
  if (old != interpret) {
    if (old) FreeElement(old);
    interpret_ = interpret;
    if (interpret) SetNextElement(interpret);
  }
  Rename();
}

// The null test comes first because a lost binding also reads as nullptr; without it, a null
// element would match an item whose element is gone.
bool TISInstance::MatchesElement(TElement* element) { return element && element == GetElement(); }

// A leaf compares the exact class of its element. The version in TISClass accepts derived classes
// as well.
bool TISInstance::MatchesClass(const TClassInfo* cls) {
  TElement* element = GetElement();
  return cls && element && &element->ClassType() == cls;
}

TInterpret* TISInstance::FindInterpret(TElement* element) {
  return MatchesElement(element) ? GetInterpret() : nullptr;
}

void TISInstance::OpenItem(TDevice* device) {
  if (TInterpret* interpret = GetInterpret()) interpret->Open(device);
}

void TISInstance::CloseItem() {
  if (TInterpret* interpret = GetInterpret()) interpret->Close();
}

std::string TISInstance::InterpretPart() {
  TInterpret* interpret = GetInterpret();
  return interpret ? interpret->GetName() : std::string();
}

// An element named Road of class TEntity with an interpreter named Pen gives Road(TEntity):Pen.
// Without an element the name is just the interpreter part.
void TISInstance::Rename() {
  std::string name;
  if (TElement* element = GetElement()) name = element->GetName() + "(" + element->ClassName() + "):";
  SetName(name + InterpretPart());
}

// ---------------------------------------------------------------- TISClass

const TClassInfo& TISClass::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TISClass>("TISClass", &TISInstance::StaticClass(), "InterpretScript")
      .prop("ElementClassName", &TISClass::GetElementClassName, &TISClass::SetElementClassName)
      .read("Items", &TISClass::GetItems).stored(false)
      .write("NextInstance", &TISClass::SetNextInstance)
      .write("NextClass", &TISClass::SetNextClass);
  return info;
}

std::string TISClass::GetElementClassName() { return class_ ? class_->Name : std::string(); }

void TISClass::SetElementClassName(const std::string& name) {
  // If the name is not found, class_ becomes null, and the node then matches no element and no
  // class.
  class_ = FindElementClass(name);
  Rename();
}

bool TISClass::MatchesElement(TElement* element) { return element && class_ && element->InheritsFrom(*class_); }

bool TISClass::MatchesClass(const TClassInfo* cls) { return cls && class_ && cls->InheritsFrom(*class_); }

// The list is made on first use and made again if it was removed, so callers can use the result
// without a null test. Even HasItems creates it.
TISInstances* TISClass::GetItems() {
  auto* items = itemsRef_ ? dynamic_cast<TISInstances*>(TObject::FromRefNumber(itemsRef_)) : nullptr;
  if (items && IndexOf(items) >= 0) return items;
  items = new TISInstances;
  SetNextElement(items);
  itemsRef_ = items->RefNumber();
  return items;
}

bool TISClass::HasItems() { return GetItems()->GetCount() > 0; }

// The first child that matches decides, even if it has no interpreter; the element then goes
// undrawn. This node's own interpreter serves when no child matches. With A on this node and B on
// a child for a derived class, elements of the derived class get B and the others get A.
TInterpret* TISClass::FindInterpret(TElement* element) {
  if (!MatchesElement(element)) return nullptr;
  // An exact class match with no children needs no search, so the node's own interpreter is the
  // answer.
  if (&element->ClassType() == class_ && !HasItems()) return GetInterpret();
  for (TISInstance* item : ScriptItemsOf(GetItems()))
    if (item->MatchesElement(element)) return item->FindInterpret(element);
  return GetInterpret();
}

// An item that cannot be opened is reported and the rest are still opened. An exception from this
// node's own interpreter is not caught here and goes to the caller.
void TISClass::OpenItem(TDevice* device) {
  TISInstance::OpenItem(device);
  for (TISInstance* item : ScriptItemsOf(GetItems())) {
    try {
      item->OpenItem(device);
    } catch (const std::exception& e) {
      rtl::ShowMessage(rtl::ErrorMessage(e));
      Application().SetCursor(crDefault);
    }
  }
}

// Errors are dropped for each item separately, so one failure does not leave the items after it
// open.
void TISClass::CloseItem() {
  TISInstance::CloseItem();
  for (TISInstance* item : ScriptItemsOf(GetItems())) {
    try {
      item->CloseItem();
    } catch (const std::exception&) {
    }
  }
}

void TISClass::Rename() { SetName("(" + GetElementClassName() + "):" + InterpretPart()); }

// Files a leaf under the most specific class node that can be reached. Each matching node passes
// it further down, and it stays in the list where no child node matches. Nodes are tried from the
// newest to the oldest, so the newest match is taken.
void TISClass::SetNextInstance(TISInstance* instance) {
  if (!instance) return;
  TElement* element = instance->GetElement();
  std::vector<TISInstance*> items = ScriptItemsOf(GetItems());
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (TISClass* node = AsClassNode(*it); node && node != instance && node->MatchesElement(element)) {
      node->SetNextInstance(instance);
      return;
    }
  GetItems()->SetNextElement(instance);
}

// Places a class node so that general classes stay above derived ones. If the list holds a node
// for B and one for its base A is added, B moves below A and A joins the list. Added the other way
// round, B goes down into A. An existing node of the same class also moves below the new one.
void TISClass::AddClassNode(TISClass* node) {
  if (!node || node == this) return;
  TISInstances* list = GetItems();
  bool filed = false;
  std::vector<TISInstance*> items = ScriptItemsOf(list);
  for (auto it = items.rbegin(); it != items.rend() && !filed; ++it) {
    TISInstance* item = *it;
    if (item == node) continue;
    if (TISClass* sub = AsClassNode(item)) {
      if (node->MatchesClass(sub->ElementClass())) {
        // A more specific node goes below the new one.
        node->GetItems()->SetNextElement(sub);
        // Removed after the new node has taken it in, so the item has an owner throughout the
        // move.
        list->SetElementToRemove(sub);
      } else if (sub->MatchesClass(node->ElementClass())) {
        // The more general node takes over the filing and may pass the new node further down; the
        // search at this level then ends.
        sub->AddClassNode(node);
        filed = true;
      }
    } else if (node->MatchesElement(item->GetElement())) {
      // Leaves bound to elements of the new node's class move below it too, so lookups that enter
      // the node still find them.
      node->GetItems()->SetNextElement(item);
      list->SetElementToRemove(item);
    }
  }
  if (!filed) list->SetNextElement(node);
}

void TISClass::SetNextClass(TISClass* node) { AddClassNode(node); }

// ---------------------------------------------------------------- TInterpretScript

const TClassInfo& TInterpretScript::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TInterpretScript>("TInterpretScript", &TISClass::StaticClass(), "InterpretScript")
      .prop("PassesCount", &TInterpretScript::GetPassesCount, &TInterpretScript::SetPassesCount)
      .prop("Pass", &TInterpretScript::GetPass, &TInterpretScript::SetPass)
      .read("ActualItem", &TInterpretScript::GetActualItem).stored(false)
      .write("NewElement", &TInterpretScript::SetNewElement)
      .write("NewClassName", &TInterpretScript::SetNewClassName)
      .write("FindElement", &TInterpretScript::SetFindElement)
      .write("FindClassName", &TInterpretScript::SetFindClassName)
      .write("FindInterpretName", &TInterpretScript::SetFindInterpretName)
      .prop("ActualElement", &TInterpretScript::GetActualElement, &TInterpretScript::SetActualElement).stored(false)
      .prop("ActualClassName", &TInterpretScript::GetActualClassName, &TInterpretScript::SetActualClassName).stored(false)
      .prop("ActualInterpret", &TInterpretScript::GetActualInterpret, &TInterpretScript::SetActualInterpret).stored(false)
      .prop("ActualInterpretName", &TInterpretScript::GetActualInterpretName, &TInterpretScript::SetActualInterpretName).stored(false)
      .write("DeleteActualItem", &TInterpretScript::SetDeleteActualItem)
      .read("IsError", &TInterpretScript::GetIsError).stored(false)
      .field("Error", &TInterpretScript::Error).stored(false)
      .field("NoRect", &TInterpretScript::NoRect);
  return info;
}

TInterpretScript::TInterpretScript() {
  // With TElement as its class, the root accepts elements of every derived class, so lookups and
  // filing can start from it.
  SetElementClassName("TElement");
  Rename();
}

void TInterpretScript::Rename() { SetName("Interpret Script"); }

// Counts just the pass lists, because the root's own interpreter sits among the same elements.
// With an interpreter followed by two lists, index 1 is the third element. Outside the range the
// result is nullptr.
TISInstances* TInterpretScript::PassAt(int32_t index) {
  int32_t n = 0;
  for (TElement* e : Items())
    if (auto* pass = dynamic_cast<TISInstances*>(e)) {
      if (n == index) return pass;
      ++n;
    }
  return nullptr;
}

int32_t TInterpretScript::GetPassesCount() {
  int32_t n = 0;
  for (TElement* e : Items())
    if (e->Is<TISInstances>()) ++n;
  return n;
}

// Going from one pass to three adds Pass 1 and Pass 2, as numbering starts at 0; going back frees
// them from the end. Zero or a negative count removes every pass.
void TInterpretScript::SetPassesCount(int32_t count) {
  for (int32_t n = GetPassesCount(); n < count; ++n) {
    auto* pass = new TISInstances;
    pass->SetName("Pass " + rtl::IntToStr(n));
    SetNextElement(pass);
  }
  for (int32_t n = GetPassesCount(); n > count && n > 0; --n) FreeElement(PassAt(n - 1));
  // The selected pass may have been cut off, so the selection falls back to the first.
  if (pass_ >= GetPassesCount()) pass_ = 0;
}

// A script without passes gets one here. A number out of range selects pass 0 and sets Error to 8,
// which lets RunPasses stop instead of drawing pass 0 again.
void TInterpretScript::SetPass(int32_t pass) {
  Error = 0;
  if (GetPassesCount() == 0) SetPassesCount(1);
  if (pass < 0 || pass >= GetPassesCount()) {
    Error = 8;
    pass = 0;
  }
  pass_ = pass;
}

// Gives the list of the selected pass, so the methods inherited from TISClass file, find, open and
// close items in that pass alone. Select the pass before editing.
TISInstances* TInterpretScript::GetItems() {
  if (GetPassesCount() == 0) SetPassesCount(1);
  TISInstances* pass = PassAt(pass_);
  return pass ? pass : PassAt(0);
}

// The root itself means that no item is current, which is why callers compare the result with
// this. A current item that was deleted also reads as the root.
TISInstance* TInterpretScript::GetActualItem() {
  auto* item = actualRef_ ? dynamic_cast<TISInstance*>(TObject::FromRefNumber(actualRef_)) : nullptr;
  return item ? item : this;
}

void TInterpretScript::SetActualItem(TISInstance* item) { actualRef_ = item && item != this ? item->RefNumber() : 0; }

// Takes the item out of one list, searching its owners from the last to the first, and does not
// delete it. An item in no list is left as it is.
void TInterpretScript::TakeOut(TISInstance* item) {
  for (int i = item->GetOwnersCount() - 1; i >= 0; --i)
    if (auto* list = dynamic_cast<TISInstances*>(item->GetOwner(i))) {
      list->SetElementToRemove(item);
      return;
    }
}

void TInterpretScript::SetNewElement(TElement* element) {
  if (!element) return;
  auto* item = new TISInstance;
  // The binding comes before the filing, because SetNextInstance chooses the place by the item's
  // element.
  item->SetElement(element);
  SetActualItem(item);
  SetNextInstance(item);
}

void TInterpretScript::SetNewClassName(const std::string& name) {
  Error = 0;
  // The name is checked before a node is made, so an unknown one leaves the tree and the current
  // item as they were.
  if (!FindElementClass(name)) {
    Error = 2;
    return;
  }
  auto* node = new TISClass;
  node->SetElementClassName(name);
  SetActualItem(node);
  SetNextClass(node);
}

// When nothing is bound to the element, Error becomes 1 and no item is current.
void TInterpretScript::SetFindElement(TElement* element) {
  Error = 0;
  TISInstance* item = element ? FindBoundItem(this, element) : nullptr;
  if (!item) Error = 1;
  SetActualItem(item);
}

void TInterpretScript::SetFindClassName(const std::string& name) {
  Error = 0;
  const TClassInfo* cls = FindElementClass(name);
  if (!cls) {
    Error = 2;
    return;
  }
  // Goes down while a child node covers the class. If there is no exact node, the closest more
  // general one becomes current without an error: with a node for A alone, asking for its derived
  // class B selects A.
  TISClass* node = this;
  for (;;) {
    if (node->ElementClass() == cls || !node->GetItems()->GetCount()) break;
    TISClass* next = nullptr;
    for (TISInstance* item : ScriptItemsOf(node->GetItems()))
      if (TISClass* sub = AsClassNode(item); sub && sub->MatchesClass(cls)) {
        next = sub;
        break;
      }
    if (!next) break;
    node = next;
  }
  if (node == this) Error = 1;
  SetActualItem(node);
}

void TInterpretScript::SetFindInterpretName(const std::string& name) {
  Error = 0;
  TISInstance* item = FindByInterpretName(this, name);
  if (!item) Error = 1;
  SetActualItem(item);
}

TElement* TInterpretScript::GetActualElement() {
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return nullptr;
  }
  return item->GetElement();
}

void TInterpretScript::SetActualElement(TElement* element) {
  Error = 0;
  TISInstance* item = GetActualItem();
  // Class nodes have no element to rebind, so they are refused with 3, like the root. Both
  // refusals come before TakeOut, so the item stays filed.
  if (item == this || AsClassNode(item)) {
    Error = 3;
    return;
  }
  if (!element) {
    Error = 4;
    return;
  }
  // The new element may belong under another class node, so the item is filed again from the root.
  // Its number does not change, and it stays the current item.
  TakeOut(item);
  item->SetElement(element);
  SetNextInstance(item);
}

std::string TInterpretScript::GetActualClassName() {
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return "";
  }
  TISClass* node = AsClassNode(item);
  // NIL marks a leaf, which has no class node behind it.
  return node ? node->GetElementClassName() : "NIL";
}

void TInterpretScript::SetActualClassName(const std::string& name) {
  Error = 0;
  TISClass* node = AsClassNode(GetActualItem());
  // The root is refused, so its class stays TElement and it goes on covering everything below it.
  if (!node || node == this) {
    Error = 3;
    return;
  }
  if (!FindElementClass(name)) {
    Error = 2;
    return;
  }
  TakeOut(node);
  node->SetElementClassName(name);
  SetNextClass(node);
}

TInterpret* TInterpretScript::GetActualInterpret() {
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return nullptr;
  }
  return item->GetInterpret();
}

void TInterpretScript::SetActualInterpret(TInterpret* interpret) {
  Error = 0;
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return;
  }
  // The script's setting is copied at this moment; changing NoRect later does not reach
  // interpreters already assigned.
  if (interpret) interpret->NoRect = NoRect;
  item->SetInterpret(interpret);
}

std::string TInterpretScript::GetActualInterpretName() {
  Error = 0;
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return "";
  }
  TInterpret* interpret = item->GetInterpret();
  if (!interpret) {
    // 5 means that there is a current item but no interpreter on it, while 3 means that there is
    // no current item.
    Error = 5;
    return "";
  }
  return interpret->GetName();
}

void TInterpretScript::SetActualInterpretName(const std::string& name) {
  Error = 0;
  TISInstance* item = GetActualItem();
  if (item == this) {
    Error = 3;
    return;
  }
  TElement* made = CreateElementByName(name);
  auto* interpret = dynamic_cast<TInterpret*>(made);
  // An object of the wrong class is deleted at once. Error becomes 2, and the item is left without
  // an interpreter, since nullptr is still set below.
  if (made && !interpret) delete made;
  if (!interpret) Error = 2;
  else interpret->NoRect = NoRect;
  item->SetInterpret(interpret);
}

void TInterpretScript::SetDeleteActualItem(bool) {
  TISInstance* item = GetActualItem();
  if (item != this) {
    // The item leaves its list before the owners are counted, so it is deleted when no other owner
    // remains and lives on when one does.
    TakeOut(item);
    if (item->GetOwnersCount() == 0) delete item;
    Error = 3;
  }
  SetActualItem(nullptr);
}

void RegisterInterpretScriptClasses() {
  RegisterElementClass(TISInstance::StaticClass());
  RegisterElementClass(TISClass::StaticClass());
  RegisterElementClass(TInterpretScript::StaticClass());
}
