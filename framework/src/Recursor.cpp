/*
 * Walks an element tree depth first, starting from the input element. For the input and then for
 * each child the walk asks VisitBefore, GoInside and VisitAfter, in that order. A true answer from
 * either visit hook runs ProcessElement, and a true answer from GoInside leads to WalkEntity,
 * which recurses. TRecursorWithTools answers the three hooks by running tools on the element.
 */
#include "framework/Recursor.h"

#include "framework/NerionClasses.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace {

// The element as an entity. A walk asks this of every element it passes, so
// the run-time check is made once per dynamic class and its answer kept, in
// a slot chosen by the class (two classes sharing a slot take turns).
TEntity* AsEntity(TElement* element) {
  if (!element) return nullptr;
  struct TKnown {
    const std::type_info* type = nullptr;
    bool isEntity = false;
  };
  // One table per thread, so lookups need no lock.
  thread_local std::array<TKnown, 256> known{};
  const std::type_info* type = &typeid(*element);
  // The low four address bits are dropped before the modulo: address 0x1230 gives 0x123, which is
  // 291, and so slot 35. A slot not used yet holds a null type and cannot match.
  TKnown& slot = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size()];
  if (slot.type == type) return slot.isEntity ? static_cast<TEntity*>(element) : nullptr;
  auto* entity = dynamic_cast<TEntity*>(element);
  slot = {type, entity != nullptr};
  return entity;
}

}  // namespace

const TClassInfo& TRecursor::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRecursor>("TRecursor", &TTechnology::StaticClass(), "T_Recursor")
      .field("NotInside", &TRecursor::NotInside)
      .field("Level", &TRecursor::Level);
  return info;
}

void TRecursor::Execute() {
  Level = 1;
  TElement* input = GetInput();
  if (!input) return;
  BeginWalk();
  if (VisitBefore(input)) ProcessElement(input);
  if (GoInside(input)) WalkEntity(input);
  if (VisitAfter(input)) ProcessElement(input);
}

void TRecursor::WalkEntity(TElement* element) {
  TEntity* entity = AsEntity(element);
  if (NotInside || !entity) return;
  // The input is visited at level 1, its children at 2, their children at 3. The decrement at the
  // end gives VisitAfter the same level that VisitBefore saw.
  ++Level;
  // Read once, so elements that the hooks append during the loop are not visited.
  int count = entity->GetCount();
  for (int i = 0; i < count; ++i) {
    if (i >= entity->GetCount()) break;  // the walk's own hooks may shorten the list
    TElement* child = entity->GetElement(i);
    if (!child) continue;
    if (VisitBefore(child)) ProcessElement(child);
    if (GoInside(child)) WalkEntity(child);
    if (VisitAfter(child)) ProcessElement(child);
  }
  --Level;
}

bool TRecursor::GoInside(TElement* element) { return element && element->Is<TEntity>(); }

const TClassInfo& TRecursorWithTools::StaticClass() {
  static const TClassInfo info = rtl::ClassBuilder<TRecursorWithTools>("TRecursorWithTools", &TRecursor::StaticClass(), "T_Recursor")
      .prop("BeforeTool", &TRecursorWithTools::GetBeforeTool, &TRecursorWithTools::SetBeforeTool)
      .prop("AfterTool", &TRecursorWithTools::GetAfterTool, &TRecursorWithTools::SetAfterTool)
      .prop("QGoInsideTool", &TRecursorWithTools::GetQGoInsideTool, &TRecursorWithTools::SetQGoInsideTool);
  return info;
}

bool TRecursorWithTools::GoInside(TElement* element) {
  // True for a non-entity leads nowhere, as WalkEntity returns at once for it.
  if (!element || !element->Is<TEntity>()) return true;
  TTool* tool = GetQGoInsideTool();
  if (!tool) return true;
  tool->SetInput(element);
  tool->Execute();
  // A null output keeps the walk out of this entity's children.
  return tool->GetOutput() != nullptr;
}

bool TRecursorWithTools::VisitBefore(TElement* element) {
  if (TTool* tool = GetBeforeTool()) {
    tool->SetInput(element);
    tool->Execute();
  }
  // False makes the walk skip ProcessElement: here the tool's run is the whole visit.
  return false;
}

bool TRecursorWithTools::VisitAfter(TElement* element) {
  if (TTool* tool = GetAfterTool()) {
    tool->SetInput(element);
    tool->Execute();
  }
  return false;
}

void RegisterRecursorClasses() {
  RegisterElementClass(TRecursor::StaticClass());
  RegisterElementClass(TRecursorWithTools::StaticClass());
}
