#include "framework/Groupper.h"

#include <unordered_set>

#include "framework/NerionClasses.h"
#include "framework/RectEntity.h"
#include "framework/TextFunctions.h"
#include "rtl/Application.h"

const TClassInfo& TPropsAndClass::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPropsAndClass>("TPropsAndClass", &TPropertyList::StaticClass(), "T_Groupper")
          .field("OwnerClassName", &TPropsAndClass::OwnerClassName)
          .field("SocketName", &TPropsAndClass::SocketName)
          .field("SocketClassName", &TPropsAndClass::SocketClassName);
  return info;
}

const TClassInfo& TGroupper::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TGroupper>("TGroupper", &TTool::StaticClass(), "T_Groupper")
      .prop("Criterion", &TGroupper::GetCriterion, &TGroupper::SetCriterion)
      .prop("OwnerClass", &TGroupper::GetOwnerClass, &TGroupper::SetOwnerClass)
      .write("NextAssigment", &TGroupper::SetNextAssigment)
      .field("DoItEmpty", &TGroupper::DoItEmpty);
  return info;
}

void TGroupper::SetCriterion(TEntity* criterion) {
  if (criterion == criterion_) return;
  if (criterion_) FreeElement(criterion_);
  criterion_ = criterion;
  if (criterion_) SetNextElement(criterion_);
}

std::string TGroupper::GetOwnerClass() const { return ownerClass_ ? ownerClass_->Name : std::string(); }

void TGroupper::SetOwnerClass(const std::string& className) { ownerClass_ = FindElementClass(className); }

void TGroupper::SetNextAssigment(const std::string& text) {
  std::string group, element;
  SplitAtEquals(text, group, element);
  assignments_.emplace_back(group, TrimBlanks(element));
}

namespace {

// A new element of the class, or nullptr when the class makes no element.
TElement* NewElement(const TClassInfo* cls, const std::string& name) {
  if (!cls) return nullptr;
  TObject* o = cls->Create();
  auto* e = dynamic_cast<TElement*>(o);
  if (!e) {
    delete o;
    return nullptr;
  }
  e->SetName(name);
  return e;
}

// A group must hold the elements filed in it: a class that is no entity gives an owner entity.
TEntity* NewGroup(const TClassInfo* cls, const std::string& name) {
  TElement* e = NewElement(cls, name);
  if (auto* entity = dynamic_cast<TEntity*>(e)) return entity;
  delete e;
  auto* group = new TOwnerEntity();
  group->SetName(name);
  return group;
}

}  // namespace

TElement* TGroupper::FindOrAddGroup(TEntity* parent, TPropertyList* level) {
  level->SetElement(GetInput());
  std::string key = level->GetCatenation();
  if (key.empty()) key = "___";
  auto* pc = level->As<TPropsAndClass>();
  const TClassInfo* socketClass = pc && !pc->SocketClassName.empty() ? FindElementClass(pc->SocketClassName) : nullptr;

  if (TElement* existing = parent->FindByName(key)) {
    auto* group = existing->As<TEntity>();
    if (!socketClass || !group) return existing;
    if (TElement* socket = group->FindByName(pc->SocketName)) return socket;
    // A group without its socket gets it now; a second group of the same name
    // would split the grouping.
    TElement* socket = NewElement(socketClass, pc->SocketName);
    if (!socket) return existing;
    group->SetNextElement(socket);
    return socket;
  }

  const TClassInfo* cls = nullptr;
  if (pc && !pc->OwnerClassName.empty()) cls = FindElementClass(pc->OwnerClassName);
  if (!cls) cls = ownerClass_;
  if (!cls) cls = &TOwnerEntity::StaticClass();
  TEntity* group = NewGroup(cls, key);
  parent->SetNextElement(group);
  if (!socketClass) return group;
  TElement* socket = NewElement(socketClass, pc->SocketName);
  if (!socket) return group;
  group->SetNextElement(socket);
  return socket;
}

void TGroupper::Execute() {
  Application().ProcessMessages();
  TElement* input = GetInput();
  if (!input || !criterion_) return;
  if (!ownerClass_) ownerClass_ = &TNameEntity::StaticClass();
  auto* output = GetOutput() ? GetOutput()->As<TEntity>() : nullptr;
  if (!output) {
    // The caller takes the new output over, as with every tool's output.
    output = new TOwnerEntity();
    SetOutput(output);
  }

  TElement* group = nullptr;
  if (auto* list = criterion_->As<TPropertyList>()) {
    group = FindOrAddGroup(output, list);
  } else {
    group = output;
    for (TElement* child : std::vector<TElement*>(criterion_->Items())) {
      auto* level = child ? child->As<TPropertyList>() : nullptr;
      if (!level) continue;
      auto* parent = group->As<TEntity>();
      if (!parent) break;  // an element that holds no groups ends the descent
      group = FindOrAddGroup(parent, level);
    }
  }

  for (const auto& [groupProp, elementProp] : assignments_) {
    try {
      if (group->HasProperty(groupProp) && input->HasProperty(elementProp))
        group->SetPropValue(groupProp, input->GetPropValue(elementProp));
    } catch (const std::exception&) {
      // a line that cannot be carried over is skipped
    }
  }

  if (DoItEmpty) return;
  if (auto* entity = group->As<TEntity>()) entity->SetNextElement(input);
  GrowRectangles(group, input);
}

void TGroupper::GrowRectangles(TElement* group, TElement* element) {
  // Owner links form no cycle in a sound tree; the set keeps a damaged one
  // from running for ever and grows a shared owner once.
  std::unordered_set<TElement*> grown;
  std::vector<TElement*> pending{group};
  while (!pending.empty()) {
    TElement* e = pending.back();
    pending.pop_back();
    auto* placed = e ? e->As<TRectEntity>() : nullptr;
    if (!placed || !grown.insert(placed).second) continue;
    placed->SetUpdateByElement(element);
    for (int i = 0, n = placed->GetOwnersCount(); i < n; ++i) pending.push_back(placed->GetOwner(i));
  }
}

void RegisterGroupperClasses() {
  for (const TClassInfo* c : {&TPropsAndClass::StaticClass(), &TGroupper::StaticClass()}) RegisterElementClass(*c);
}
